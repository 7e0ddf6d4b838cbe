#pragma once
// The help-mode copy of the full business menu: the same window with five menus
// hidden, three entries shown, no hotel buttons, its own "Ayuda" that only shows
// its message, and "Docs de Ventas" opening the plain sales register.
#include "shell/business_menu.h"

BizMenu::Config frmprincip1ayudaConfig();

class HelpBusinessMenuWindow : public BusinessMenu {
    Q_OBJECT
public:
    HelpBusinessMenuWindow();
};
