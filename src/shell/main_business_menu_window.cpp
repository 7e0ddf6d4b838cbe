#include "shell/main_business_menu_window.h"

#include "shell/business_menu_tables.h"

using namespace BizMenu;
using namespace Qt::StringLiterals;

Config frmprincip2Config()
{
    return {
        .name = Win::frmprincip2,
        .businessCaptions = businessCaptions(),
        .backButton = u"SSCommand4"_s,
        .controls = classicMenuBar(0) + pictureBoard(),
    };
}

MainBusinessMenuWindow::MainBusinessMenuWindow() : BusinessMenu(frmprincip2Config()) {}
