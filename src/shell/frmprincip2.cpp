#include "shell/frmprincip2.h"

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

frmprincip2::frmprincip2() : BusinessMenu(frmprincip2Config()) {}
