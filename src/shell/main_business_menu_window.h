#pragma once
// The business main menu: a board of picture buttons and panels; its menu bar is
// carried but hidden.
#include "shell/business_menu.h"

BizMenu::Config frmprincip2Config();

class MainBusinessMenuWindow : public BusinessMenu {
    Q_OBJECT
public:
    MainBusinessMenuWindow();
};
