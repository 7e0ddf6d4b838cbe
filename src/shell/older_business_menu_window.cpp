#include "shell/older_business_menu_window.h"

#include "forms/dialogs.h"
#include "shell/business_menu_tables.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace BizMenu;
using namespace Qt::StringLiterals;

namespace {
const QString kSelector = u"Frame8"_s;
const char* const kRangeAndBoxes[] = {"Label2", "Label3", "Text2", "Text3", "Text1", "Text4"};

// The invoice-query options show the boxes they need and hide the others.
Route showOnly(std::initializer_list<const char*> wanted)
{
    Steps s;
    for (const char* c : kRangeAndBoxes) {
        bool show = false;
        for (const char* w : wanted) show = show || qstrcmp(c, w) == 0;
        s << (show ? showOwn(QString::fromLatin1(c)) : hideOwn(QString::fromLatin1(c)));
    }
    return go(s);
}

QVector<Control> olderBoard()
{
    const QString util = u"Frame1"_s;
    const QString reps = u"Frame2"_s;
    const QString store = u"Frame3"_s;

    QVector<Control> controls = {
        banner(u"Label6"_s, u"ORVANE"_s),
        label(u"Label7(1)"_s, u"Sistema de gestión comercial"_s, kHead),

        mainButton(u"SSCommand1"_s, u"Listado"_s).does(opensBusy(Win::frmlistado2)),
        mainButton(u"SSCommand3"_s, u"Ventas"_s).notLevel3().does(opensBusy(Win::frm_busq_venta)),
        mainButton(u"SSCommand7"_s, u"Reportes"_s).does(go({openPanel(reps, u"SSCommand27"_s)})),
        mainButton(u"SSCommand8"_s, u"&Almacen"_s).does(go({openPanel(store, u"SSCommand12"_s)})),
        mainButton(u"SSCommand9"_s, u"&Compras"_s).level1().does(opensBusy(Win::FRMFACTUR1)),
        mainButton(u"SSCommand37"_s, u"Caja chica"_s).does(opens(Win::frmgastos2)),
        mainButton(u"SSCommand36"_s, u"Servicios / Tipeos"_s).does(opens(Win::frm_caja)),
        mainButton(u"SSCommand35"_s, u"Datos de empresa"_s).does(opens(Win::frm_contactos)),
        mainButton(u"SSCommand10"_s, u"Utilidades"_s).level1().does(go(openUtilities(util))),
        backButton([](const Form& m) {
            // With the invoice selector open, back closes only the selector.
            const auto* selector = m.control<QWidget>(kSelector);
            if (selector && !selector->isHidden()) return Steps{hideOwn(kSelector), focusOwn(u"SSCommand29"_s)};
            return closePanels({"Frame1", "Frame2", "Frame3", "Frame4", "Frame7"});
        }),
        exitButton(),
        picture(u"Image1"_s, kBottom).tip(u"Caja chica"_s).does(opens(Win::frmgastos2)),
        textBox(u"Text5"_s, u"Text5"_s, kBottom).hidden(),
        mainButton(u"SSCommand6"_s, u"&Reportes"_s).hidden().does(opensBusy(Win::frmcontrol)),
        // "C&onsulta de Prod" names no window: the product search with prices.
        mainButton(u"SSCommand5"_s, u"C&onsulta de Prod"_s)
            .hidden()
            .does(go({busy(), setVar(&ProcessState::consulta_busqueda, u"precios"_s), showWindow(Win::frm_kardex2)})),
        // "Command2" names no window: it does nothing.
        button(u"Command2"_s, u"Command2"_s, kWindow).hidden(),

        panel(util, u"Utilidades"_s),
        administration(util),
    };
    QVector<Control> setup = setupButtons(util);
    setup[0].visible = true;  // "Servicios" is offered here
    controls << setup[0];
    controls << button(u"SSCommand23"_s, u"Tareas"_s, util).does(opens(Win::frm_acciones));
    controls += setup.mid(1);
    controls += {
        panel(reps, u"Reportes"_s),
        button(u"SSCommand27"_s, u"Reporte de Compras"_s, reps).does(opensBusy(Win::frm_mov2)),
        button(u"SSCommand28"_s, u"Movimientos"_s, reps).does(opensBusy(Win::frm_mov3)),
        button(u"SSCommand29"_s, u"Reporte de Ventas"_s, reps)
            .does(go({forSales(), busy(), showWindow(Win::frmcontrol)})),
        button(u"SSCommand26"_s, u"Almacen"_s, reps).does(opens(Win::frmlistado)),
        button(u"SSCommand30"_s, u"Reporte de Ventas"_s, reps)
            .hidden()
            .does(go({forSales(), busy(), showWindow(Win::frm_mov)})),

        panel(store, u"Almacen"_s).closedByDoubleClick(),
        button(u"SSCommand12"_s, u"Nuevos Productos"_s, store).level1().does(opensBusy(Win::frm_kardex1)),
        button(u"SSCommand11"_s, u"Mantenimiento de Almacen"_s, store).level1().does(opensBusy(Win::frm_kardex3)),
    };
    controls += storeExtras(store);
    controls += salesQueryPanels();

    controls += {
        panel(kSelector, u"Facturas Emitidas "_s),
        option(u"Option1"_s, u"Seleccionar todas"_s, kSelector).does(showOnly({})),
        option(u"Option2"_s, u"Por rango de fecha"_s, kSelector).does(showOnly({"Label2", "Label3", "Text2", "Text3"})),
        option(u"Option3"_s, u"Por cliente"_s, kSelector).does(showOnly({"Text4"})),
        option(u"Option4"_s, u"Por # de factura"_s, kSelector).does(showOnly({"Text1"})),
        option(u"Option5"_s, u"Ultima factura emitida"_s, kSelector).does(showOnly({})),
        checkBox(u"Check1"_s, u"Mantener esta configuracion la proxima vez"_s, kSelector),
        label(u"Label2"_s, u"Desde:"_s, kSelector).hidden(),
        textBox(u"Text2"_s, u"12/11/1999"_s, kSelector).hidden(),
        label(u"Label3"_s, u"Hasta:"_s, kSelector).hidden(),
        textBox(u"Text3"_s, u"02/02/2000"_s, kSelector).hidden(),
        textBox(u"Text1"_s, QString(), kSelector)
            .hidden()
            .tip(u"Cuadro para seleccionar cliente o numero de factura"_s),
        textBox(u"Text4"_s, QString(), kSelector).hidden().tip(u"Puede poner las iniciales del cliente"_s),
        // The selection is not handed over: the register opens as it always does.
        button(u"Command4"_s, u"&Aceptar"_s, kSelector).does(opensBusy(Win::frmcontrol)),
        button(u"Command1"_s, u"&Regresar"_s, kSelector).does(go({hideOwn(kSelector)})),
    };
    return controls;
}
}  // namespace

Config frmprincip3Config()
{
    return {
        .name = Win::frmprincip3,
        .boardColumns = 3,
        .clientHeight = 6465,
        .readsMargin = false,
        .atLoad = {dailyRotation()},
        .backButton = u"SSCommand4"_s,
        .controls = classicMenuBar(6) + olderBoard(),
    };
}

OlderBusinessMenuWindow::OlderBusinessMenuWindow() : BusinessMenu(frmprincip3Config())
{
    for (const char* name : {"Option1", "Option2", "Option3", "Option4", "Option5", "Text1", "Text4"})
        if (QObject* o = findChild<QObject*>(QString::fromLatin1(name))) o->installEventFilter(this);
}

bool OlderBusinessMenuWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    const QString accept = u"Command4"_s;
    if (event->type() == QEvent::MouseButtonDblClick && name.startsWith(u"Option"_s)) {
        runHandler(accept);
        if (name == u"Option1"_s)
            for (const char* c : {"Label2", "Label3", "Text2", "Text3", "Text1"})
                if (auto* w = findChild<QWidget*>(QString::fromLatin1(c))) w->hide();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (name == u"Text1"_s && key == Qt::Key_F1) {
            msgbox(QStringLiteral(
                "SI NO RECUERDA EL NOMBRE DEL CLIENTE PULSE ENTER EN ESTE RECUADRO PARA VER EL LISTADO DE CLIENTES"));
            return true;
        }
        if (enter) {
            if (name == u"Option3"_s) {
                if (auto* w = findChild<QWidget*>(u"Text4"_s)) w->setFocus();
            } else if (name == u"Option4"_s) {
                if (auto* w = findChild<QWidget*>(u"Text1"_s)) w->setFocus();
                runHandler(accept);
            } else if (name == u"Text1"_s) {
                auto* box = static_cast<QLineEdit*>(watched);
                if (box->text().isEmpty())
                    msgbox(u"debe escribir un numero de factura"_s);
                else
                    runHandler(accept);
            } else {
                runHandler(accept);
            }
            return true;
        }
    }
    return BusinessMenu::eventFilter(watched, event);
}
