#include "shell/frmprincip1ayuda.h"

#include "shell/business_menu_tables.h"
#include "shell/frmprincip1.h"

using namespace BizMenu;
using namespace Qt::StringLiterals;

Config frmprincip1ayudaConfig()
{
    Config c = frmprincip1Config();
    c.name = u"frmprincip1ayuda"_s;

    Control* help = c.find(u"ayuda"_s);
    help->visible = true;
    help->route =
        go({message(u"A CONTINUACION ENTRE A CUALQUIER OPCION DEL MENU PARA OBTENER AYUDA SOBRE ESE TEMA"_s)});
    c.find(u"SSCommand29"_s)->route = [](const BusinessMenu&) { return Steps{busy()} + salesRegister(); };
    for (const char* m : {"almac", "compraa", "ventas", "clientess"}) c.find(QString::fromLatin1(m))->visible = false;
    for (const char* e : {"gurias_r", "clientee", "acerca"}) c.find(QString::fromLatin1(e))->visible = true;
    for (const char* gone : {"Command3", "Command4", "Command7", "Command8", "versionLabel"})
        c.remove(QString::fromLatin1(gone));
    return c;
}

frmprincip1ayuda::frmprincip1ayuda() : BusinessMenu(frmprincip1ayudaConfig()) {}
