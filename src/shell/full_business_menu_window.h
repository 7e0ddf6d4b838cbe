#pragma once
// The full business menu: the board of the business main menu, a menu bar that
// reaches the back office, and four buttons to the hotel side. Nothing in the
// program opens it; it stands ready all the same.
#include "shell/business_menu.h"

BizMenu::Config frmprincip1Config();

class FullBusinessMenuWindow : public BusinessMenu {
    Q_OBJECT
public:
    FullBusinessMenuWindow();
};
