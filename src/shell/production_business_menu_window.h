#pragma once
// The production business menu: one visible menu (manual run of the daily backup
// rotation, help, process diagram); the rest of the window is carried hidden.
#include "shell/business_menu.h"

BizMenu::Config frmprincip4Config();

class ProductionBusinessMenuWindow : public BusinessMenu {
    Q_OBJECT
public:
    ProductionBusinessMenuWindow();
};
