#pragma once
// The older business menu: nine picture buttons, panels of further buttons, an
// invoice-query selector and a menu bar whose first six menus are offered. When
// it loads it runs the daily backup rotation. Nothing in the program opens it.
#include "shell/business_menu.h"

BizMenu::Config frmprincip3Config();

class OlderBusinessMenuWindow : public BusinessMenu {
    Q_OBJECT
public:
    OlderBusinessMenuWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
