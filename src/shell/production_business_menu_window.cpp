/*
 * Describes the window frmprincip4 as data and passes that description to BusinessMenu, which the
 * window class extends with nothing but its constructor. The list of controls is put together from
 * three parts: the menu with its entries, the classic menu bar and the controls of the window's
 * body. What a control does is attached to its description, either as a window to open or as a
 * list of steps to run.
 */
#include "shell/production_business_menu_window.h"

#include "shell/business_menu_tables.h"

using namespace BizMenu;
using namespace Qt::StringLiterals;

namespace {
// Each control has a name, a text and, for most kinds, the place that holds it: the window, a
// named area or another control. The two labels placed in "Frame3" come after that panel. Every
// button, picture and text box here is marked hidden, while the banner, labels and panels are not.
QVector<Control> productionControls()
{
    const QString w = kWindow;
    return {
        banner(u"Label6"_s, u"ORVANE"_s),
        label(u"Label7(1)"_s, u"Sistema de gestión para talleres de producción"_s, kHead),
        label(u"Label7(2)"_s, u"Use el menú \"Menu\" para copiar el backup, ver la ayuda y el diagrama de procesos"_s,
              kHead),
        button(u"Command1"_s, u"Command1"_s, w).hidden().does(opens(Win::mensaj3)),
        // "Command2" names no window: it does nothing.
        button(u"Command2"_s, u"Command2"_s, w).hidden(),
        button(u"Command3"_s, u"EGRESOS DE INSUMOS"_s, w).hidden().does(opens(Win::frm_INSUMO)),
        button(u"Command4"_s, u"INGRESO DE PINTURAS"_s, w).hidden().does(opens(Win::frm_PINTURA)),
        button(u"Command5"_s, u"flujo de caja"_s, w).hidden().does(opens(Win::frmcaja)),
        button(u"Command6"_s, u"anglo"_s, w).hidden(),
        button(u"Command7"_s, u"ORDEN DE PRODUCCION"_s, w).hidden().does(opens(Win::frm_PRODUC)),
        button(u"Command8"_s, u"ORD COMPRA"_s, w).hidden().does(opens(Win::frm_busq_guia)),
        button(u"Command9"_s, u"BUSCAR ORD. COMP"_s, w).hidden().does(opens(Win::frmcontrolORD)),
        panel(u"Frame5"_s, u"Listado"_s),
        panel(u"Frame1"_s, u"Utilidades"_s),
        panel(u"Frame4"_s, u"Consultas de ventas"_s),
        panel(u"Frame2"_s, u"Reportes"_s),
        panel(u"Frame7"_s, u"Consultas de ventas"_s),
        panel(u"Frame3"_s, u"Almacen"_s).closedByDoubleClick(),
        label(u"Label8"_s, u"Para consultar el stock de los productos"_s, u"Frame3"_s),
        label(u"Label7(0)"_s, u"Para agregar, modificar o borrar productos del Listado "_s, u"Frame3"_s),
        textBox(u"Text5"_s, u"Text5"_s, kBottom).hidden(),
        picture(u"Image1"_s, kBottom).hidden().tip(u"Caja chica"_s).does(opens(Win::frmgastos2)),
        picture(u"Image2"_s, kBottom).hidden().tip(u"Diagrama de procesos"_s).does(opens(Win::ayuda)),
    };
}
}  // namespace

Config frmprincip4Config()
{
    // The entries name "menu" as their parent, the control declared first in the list. Backup
    // steps go through go(), which takes a list; entries that just open a window use opens(). Only
    // the restore carries level1().
    const QVector<Control> menuMenu = {
        menu(u"menu"_s, u"Menu"_s),
        // The one daily rotation: cop.txt, daz.db and the backups all in the data folder.
        entry(u"cop1"_s, u"COPIAR BACKUP"_s, u"menu"_s).does(go({copyBackupEntry()})),
        // The copy of every database as it is now and its restore (those of the menu bar below
        // are not shown).
        entry(u"copiadatos"_s, u"Generar Backup"_s, u"menu"_s).does(go({call(u"manual copy"_s, copyToAskedFolder)})),
        entry(u"recuperadatos"_s, u"Recuperar Datos desde el Backup"_s, u"menu"_s)
            .level1()
            .does(go({call(u"restore"_s, restoreFromCopy)})),
        // The help file named by the last window that set it.
        entry(u"ayuda1"_s, u"Ayuda"_s, u"menu"_s).does(opens(Win::frmayud)),
        entry(u"diagrama"_s, u"Diagrama"_s, u"menu"_s).does(opens(Win::ayuda)),
    };
    // Adding the vectors joins them in this order into one list, with the visible menu ahead of
    // the classic bar and the body.
    return {
        .name = Win::frmprincip4,
        .controls = menuMenu + classicMenuBar(0) + productionControls(),
    };
}

ProductionBusinessMenuWindow::ProductionBusinessMenuWindow() : BusinessMenu(frmprincip4Config()) {}
