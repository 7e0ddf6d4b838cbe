#include "shell/frmprincip2.h"

#include "shell/business_menu_tables.h"

using namespace BizMenu;
using namespace Qt::StringLiterals;

Config frmprincip2Config()
{
    Config c;
    c.name = u"frmprincip2"_s;
    c.relabelsForBusiness = true;
    c.controls = classicMenuBar(0) + pictureBoard();
    return c;
}

frmprincip2::frmprincip2() : BusinessMenu(frmprincip2Config()) {}
