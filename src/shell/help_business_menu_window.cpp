/*
 * Derives the help-mode menu from the full business menu's configuration: the list of controls is
 * copied, some are rerouted, hidden, shown or dropped by name, and the window passes the result to
 * its base class. A change to the full menu's table therefore reaches this menu too, as long as
 * the names matched here stay the same.
 */
#include "shell/help_business_menu_window.h"

#include "shell/business_menu_tables.h"
#include "shell/full_business_menu_window.h"

using namespace BizMenu;
using namespace Qt::StringLiterals;

namespace {
// The full menu's controls with the help-mode differences.
QVector<Control> helpMode(QVector<Control> controls)
{
    QVector<Control> out;
    for (Control c : controls) {
        // A reference into c, so after c is reassigned below it reads the new value's name.
        const QString& n = c.name;
        if (n == u"ayuda"_s)
            c = c.shown().does(
                go({message(u"A CONTINUACION ENTRE A CUALQUIER OPCION DEL MENU PARA OBTENER AYUDA SOBRE ESE TEMA"_s)}));
        if (n == u"SSCommand29"_s) c.route = [](const Form&) { return Steps{busy()} + salesRegister(); };
        for (const char* m : {"almac", "compraa", "ventas", "clientess"})
            if (n == QLatin1String(m)) c.visible = false;
        for (const char* e : {"gurias_r", "clientee", "acerca"})
            if (n == QLatin1String(e)) c.visible = true;
        bool gone = false;
        for (const char* g : {"Command3", "Command4", "Command7", "Command8", "versionLabel"})
            gone = gone || n == QLatin1String(g);
        // Dropped controls are absent from the configuration, not hidden; the rest keep their
        // order.
        if (!gone) out << c;
    }
    return out;
}
}  // namespace

Config frmprincip1ayudaConfig()
{
    const Config full = frmprincip1Config();
    return {
        .name = Win::frmprincip1ayuda,
        .maximized = full.maximized,
        .businessCaptions = full.businessCaptions,
        .backButton = full.backButton,
        .controls = helpMode(full.controls),
    };
}

HelpBusinessMenuWindow::HelpBusinessMenuWindow() : BusinessMenu(frmprincip1ayudaConfig()) {}
