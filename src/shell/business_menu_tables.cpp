/*
 * Builds what the business menus have in common: step lists that open a window and prepare it,
 * rows of controls for the picture board and the menu bar, and the handlers behind the backup and
 * restore entries. A menu takes the rows, and a row's route yields the steps to run when it is
 * pressed. Values for the next window go through ProcessState, so the step that sets one stands
 * before the step that opens the window, and steps that touch a window's controls stand after it.
 * Which window opens often depends on the settings in g and on installationKind(). The backup
 * handlers ask first whether a server makes the backups, then leave the file work to
 * business_menu_backup and shell/backup_rotation and turn the outcome into a message.
 */
#include "shell/business_menu_tables.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "shell/backup_rotation.h"
#include "shell/business_menu_backup.h"
#include "shell/menu_document.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace BizMenu {

using namespace Qt::StringLiterals;

namespace {
// The stock listing is reached from stockListing(), from salesWindow() and from the STOCK1 and
// STOCK2 buttons; one name keeps them on the same window.
const WindowName kListing = Win::frmlistado2;

// Takes a pointer to the ProcessState field, so one helper serves all the text fields. It only
// makes the step: the field changes when the step runs, which is why its place in a list matters.
Step handOver(QString ProcessState::*var, const char* value) { return setVar(var, QString::fromUtf8(value)); }

// The hidden "Consulta de productos" entries name no window: they open the
// product search with prices, as the "Consulta" button of the "Almacen" panel does.
Route productQuery()
{
    return go({busy(), handOver(&ProcessState::consulta_busqueda, "precios"), showWindow(Win::frm_kardex2)});
}

// The hidden "Nueva" entries of the sales menu name no window either: each opens
// the document window of its kind, and the Boleta, note and guide entries then
// fix the document as the menu says (type choice hidden, label of the kind).
// The document window just shown takes one kind of document only, named by `caption`
// when it is not empty.
Steps fixedDocument(const WindowName& window, const QString& caption = {})
{
    // The step's name carries the window and, when there is one, the caption, so the note step's
    // name ends in "NOTA". Both are captured by value because the step runs after this function
    // has returned.
    return {call(u"fixed kind "_s + window.str() + (caption.isEmpty() ? QString() : u" "_s + caption),
                 [window, caption](Form&) {
                     // The cast gives null when the window is not loaded or is not a
                     // MenuFixedDocument, and then nothing is fixed. The step must therefore
                     // follow the one that shows the window, as it does in classicMenuBar().
                     if (auto* target = dynamic_cast<MenuFixedDocument*>(Forms::loaded(window)))
                         target->fixKindFromMenu(caption);
                 })};
}

// Opens both failure messages of restoreFromCopy(): a copy that findCopy refuses and a restore
// that did not succeed. It ends in a line break so that the reasons start on a line of their own.
const QString kRestoreFailed =
    u"No se pudo recuperar los datos desde el backup; los datos actuales no se modificaron.\n"_s;
}  // namespace

// Turns a plain step function into a route. f is called each time the route is asked for its
// steps, so the settings it reads are those of that moment; steps written inside go({...}) are
// built once, together with the table.
Route flow(Steps (*f)())
{
    return [f](const Form&) { return f(); };
}

// The kind of installation is tested before the inventory mode: with kind 1 and modo_inventario 2
// the listing opens at once and Frame5 is not used. Both paths to the listing write
// listado_desde_venta again, because salesWindow() sets that same field to "BUS".
Steps stockListing()
{
    if (installationKind() > 0) return {busy(), handOver(&ProcessState::listado_desde_venta, ""), showWindow(kListing)};
    // Nothing is handed over here: the panel's two buttons, SSCommand42 and SSCommand41, set
    // listado_stock and listado_desde_venta themselves before they show the listing.
    if (g.modo_inventario == 2) return {openPanel(u"Frame5"_s, u"SSCommand42"_s)};
    return {handOver(&ProcessState::listado_desde_venta, ""), showWindow(kListing)};
}

// The first test that holds decides. With variante_ventas 4 and alerta_stock_minimo 1,
// frm_busq_venta2 is shown and the listing is not loaded; the alert counts only for variants other
// than 4 and 5.
Steps salesWindow()
{
    if (g.variante_ventas == 4) return {showWindow(Win::frm_busq_venta2)};
    if (g.variante_ventas == 5) return {showWindow(Win::frm_busq_venta3)};
    // Loads the listing instead of showing it, and opens no sales window in this list. "BUS" is
    // set before the load, and it is the value that tells this opening from those of
    // stockListing().
    if (g.alerta_stock_minimo == 1) return {handOver(&ProcessState::listado_desde_venta, "BUS"), loadWindow(kListing)};
    return {showWindow(Win::frm_busq_venta)};
}

// Opens the purchase window and then the product picker over it. The changes to each window follow
// the step that shows it, and destino_busqueda and consulta_busqueda are set before the picker
// appears. The search button is pressed next to last, so that the focus goes to the grid once the
// search has been started.
Steps purchaseWithPicker()
{
    const WindowName purchase = Win::FRMFACTUR1;
    const WindowName picker = Win::frm_kardex2;
    return {showWindow(purchase),
            hideIn(purchase, u"Label46"_s),
            captionIn(purchase, u"Text38"_s, u"agregar"_s),
            handOver(&ProcessState::destino_busqueda, "compra"),
            handOver(&ProcessState::consulta_busqueda, "precios"),
            showWindow(picker),
            hideIn(picker, u"Frame1"_s),
            hideIn(picker, u"Command11"_s),
            pressIn(picker, u"cmdbuscar"_s),
            focusIn(picker, u"MSFlexGrid3"_s)};
}

// Kinds 2 and above get the purchase window with the picker; 0 and 1 get the window alone. With
// withHourglass the busy step goes in front of either list, so the wait shows while the windows
// open.
Steps newPurchase(bool withHourglass)
{
    Steps s;
    if (withHourglass) s << busy();
    if (installationKind() > 1) return s + purchaseWithPicker();
    return s << showWindow(Win::FRMFACTUR1);
}

// Marks the movement type as sales. It stands ahead of the window in the sales lists below, and
// salesRegister() and salesRegisterListed() put it first whichever window they then choose.
Step forSales() { return handOver(&ProcessState::tipo_movimiento, "ventas"); }

Steps salesDetail() { return {forSales(), busy(), showWindow(Win::frmcontrol3)}; }

// Pairs of control name and replacement caption. The names are those of the pictureBoard() buttons
// captioned "&Edicion de Produc." and "Compras", so renaming a button there means changing it here
// too. The list alone changes no caption; the caller applies it.
QVector<Caption> businessCaptions()
{
    return {{u"SSCommand8"_s, u"Nuevos productos"_s}, {u"SSCommand9"_s, u"Compras"_s}};
}

namespace {
// On a server the backups are pg_dump's: a backup entry says so and copies nothing.
bool toldBackupsAreTheServers()
{
    // A message means the server makes the backups. It has been shown by the time true is
    // returned, so a caller just stops, without a text of its own. The handlers call this before
    // they ask for a folder or touch a file.
    const std::optional<QString> message = Db::serverBackupMessage();
    if (message) msgbox(*message);
    return message.has_value();
}
}  // namespace

// Rotates the copies of the data folder for today's date, taken from Clock, and shows the outcome
// whether it went well or not. It does not ask about the server itself; copyBackupEntry() does
// that before calling it. The unused Form gives it the signature that call() takes.
void runDailyRotation(Form&) { showOutcome(copiar_backup(g.ruta_datos, Clock::today())); }

Step dailyRotation() { return call(u"rotation"_s, runDailyRotation); }

// The server question is asked when the step runs, not when the menu is built, so the answer is
// that of the moment the user picks the entry.
Step copyBackupEntry()
{
    return call(u"copy backup"_s, [](Form& menu) {
        if (!toldBackupsAreTheServers()) runDailyRotation(menu);
    });
}

namespace {
// The folder the last copy of this session went to: where "Recuperar" looks first.
QString gLastCopyFolder;

// The databases copied now into `typed`, and what the menu says of it.
InstallationCopy copyNow(const QString& typed)
{
    // Declared outside the inner block so that the result outlives the wait cursor.
    InstallationCopy r;
    {
        // The block ends the wait cursor as soon as the copy is done, before the caller opens its
        // message box.
        WaitCursor wait;
        // A relative folder is resolved against the program's folder: a typed "copias" means the
        // one below g.carpeta_programa, not one below the data folder.
        r = copyInstallationTo(g.ruta_datos, typed, g.carpeta_programa, Clock::now());
    }
    // Only a copy that succeeded changes the remembered folder; after a failed try, the input
    // boxes still propose the last good one. What is kept is r.folder, the folder the copy
    // reports, not the text as typed.
    if (r.ok) gLastCopyFolder = r.folder;
    return r;
}

// Meant for a copy that succeeded, since the description needs its time and folder. "A esa hora"
// points back to the hour that copyDescription() has just given, so the order of the parts
// matters.
QString copiedMessage(const InstallationCopy& r)
{
    return u"Se hizo "_s + copyDescription(r) + u": "_s + copiedDatabases() +
           u", como estaban a esa hora."_s;
}
}  // namespace

// Handler of the menu bar's "Generar Backup". The folder comes from the menu's own Text5 box,
// which the picture board keeps hidden until now, and its text is read after the message has been
// closed. A menu without that box passes an empty folder on to copyNow().
void copyToTypedFolder(Form& menu)
{
    if (toldBackupsAreTheServers()) return;
    auto* box = menu.control<QLineEdit>(u"Text5"_s);
    if (box) box->show();
    msgbox(u"escriba en la caja de texto la ruta en la cual se va grabar el backup"_s);
    // The folder belongs to this copy only; the room database stays where it is.
    const InstallationCopy r = copyNow(box ? box->text() : QString());
    // The reasons go to the error log because the message shown next is the general
    // rotationFailureMessage(), which does not carry r.messages.
    if (!r.ok) ErrorLog::write(u"Generar Backup: "_s + r.messages.join(u'\n'));
    msgbox(r.ok ? copiedMessage(r) : rotationFailureMessage());
}

// Handler of the utilities panel's "Generar Backup". It asks for the folder in an input box that
// proposes the last copy's folder, and on failure shows the reasons to the user, where
// copyToTypedFolder() logs them.
void copyToAskedFolder(Form&)
{
    if (toldBackupsAreTheServers()) return;
    const std::optional<QString> typed =
        messageService().inputbox(u"Escriba la carpeta en la que se grabará la copia de seguridad CopiadeDatos.afx:"_s,
                                  u"Generar Backup"_s, gLastCopyFolder, false);
    // A cancelled box gives no value, and a blank text is treated the same way: the handler ends
    // without a copy or a message. The trimming serves this test only; copyNow() gets the text as
    // typed.
    if (!typed || typed->trimmed().isEmpty()) return;
    const InstallationCopy r = copyNow(*typed);
    if (r.ok)
        msgbox(copiedMessage(r));
    else
        msgbox(u"No se pudo hacer la copia de seguridad: "_s + r.messages.join(u'\n'), Msg::Exclamation);
}

// Shared by the utilities panel and the menu bar. The order is fixed: server, user level, folder,
// check of the copy, question, restore. Until the user answers Yes, each way out leaves the
// databases untouched.
void restoreFromCopy(Form&)
{
    if (toldBackupsAreTheServers()) return;
    // Both entries that lead here are also marked level1(). The test is repeated in the handler so
    // that the rule holds for another entry that calls it without that mark.
    if (g.nivel_usuario != 1) {
        msgbox(u" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION"_s);
        return;
    }
    // The proposed folder is empty until a copy has succeeded in this session; gLastCopyFolder is
    // not stored between runs.
    const std::optional<QString> typed = messageService().inputbox(
        u"Escriba la carpeta de la copia de seguridad CopiadeDatos.afx que se recuperará:"_s,
        u"Recuperar Datos desde el Backup"_s, gLastCopyFolder, false);
    if (!typed || typed->trimmed().isEmpty()) return;
    // A copy that is not whole, or not of this program, is refused before anything is asked.
    const InstallationCopy copy = findCopy(*typed, g.carpeta_programa);
    // The copy's own reasons follow the common opening, so the user learns which file or database
    // was refused. Past this point, copy holds the folder, time and hashes that the restore works
    // from.
    if (!copy) {
        msgbox(kRestoreFailed + copy.messages.join(u'\n'), Msg::Exclamation);
        return;
    }
    // The folder's name is settled before the question, because the question shows it and the
    // restore must use that same one. Asking keptFolderName() again after the answer would read a
    // later clock and could give a different name.
    const QString kept = QDir::toNativeSeparators(g.ruta_datos + u'/' + keptFolderName(g.ruta_datos, Clock::now()));
    const QString question = u"Se reemplazarán los datos actuales ("_s + copiedDatabases() + u") por "_s +
                             copyDescription(copy) +
                             u". Lo guardado después de esa hora no estará en los datos recuperados.\n"
                             u"Los datos actuales se guardarán en la carpeta "_s +
                             kept + u".\n¿Desea continuar?"_s;
    // The second button, No, is the default, so pressing Enter without reading does not replace
    // the data. Any answer but Yes ends here, a closed box included.
    if (msgbox(question, Msg::YesNo | Msg::Question | Msg::DefaultButton2, u"Recuperar Datos desde el Backup"_s) !=
        Msg::Yes)
        return;
    // Lives outside the block for the same reason as in copyNow(): the wait cursor must be gone
    // before the result is shown.
    RestoreOutcome r;
    {
        WaitCursor wait;
        // restoreInstallation() puts the folder below the data folder itself, so it gets only the
        // last part of the path: of <ruta_datos>/antes-de-recuperar-..., the part from "antes" on.
        // Passing the full path would repeat the data folder.
        r = restoreInstallation(g.ruta_datos, copy, QFileInfo(kept).fileName());
    }
    // The success text takes the folder from the outcome, the full path the restore reports,
    // rather than from the name proposed before it.
    if (r.ok)
        msgbox(u"operacion completada: los datos son los de "_s + copyDescription(copy) +
               u". Los datos que se reemplazaron quedaron en la carpeta "_s +
               QDir::toNativeSeparators(r.keptFolder) + u'.');
    else
        msgbox(kRestoreFailed + r.messages.join(u'\n'), Msg::Exclamation);
}

// Inventory mode 1 wins over the kind of installation: mode 1 with kind 2 shows frmcontrol2a. In
// other modes only kind 2 itself gets frmcontrol; kinds 0, 1 and 3 get frmcontrol2. Note that the
// test is for exactly 2, not for "above 1" as in newPurchase().
Steps salesRegister()
{
    Steps s{forSales()};
    if (g.modo_inventario == 1)
        s << showWindow(Win::frmcontrol2a);
    else if (installationKind() != 2)
        s << showWindow(Win::frmcontrol2);
    else
        s << showWindow(Win::frmcontrol);
    return s;
}

// Makes the same choice as salesRegister() except in the middle case, where it opens
// frm_repventas1 with its list already asked for. A change to the conditions of one most likely
// belongs in the other.
Steps salesRegisterListed()
{
    const WindowName reg = Win::frm_repventas1;
    Steps s{forSales()};
    if (g.modo_inventario == 1) {
        s << showWindow(Win::frmcontrol2a);
    } else if (installationKind() != 2) {
        // Option1 is selected before the four options are hidden, and Command23 is pressed last,
        // so it runs with Option1 in force and the user has no option left on screen to change.
        s << showWindow(reg) << selectIn(reg, u"Option1"_s);
        for (const char* o : {"Option1", "Option2", "Option3", "Option4"}) s << hideIn(reg, QString::fromLatin1(o));
        s << pressIn(reg, u"Command23"_s);
    } else {
        s << showWindow(Win::frmcontrol);
    }
    return s;
}

// Reduces frm_kardex1 to its category part: the window is shown first, then set to its normal
// state, rearranged and stripped of the frames not needed. With categoriesOnly, Frame3 goes too.
Steps categoryEditor(bool categoriesOnly)
{
    const WindowName w = Win::frm_kardex1;
    Steps s{showWindow(w), normalState(w), placeBelowFrame(w, u"Command1(3)"_s, u"Frame2"_s)};
    for (const char* c : {"Frame1", "MSFlexGrid3", "Frame4", "opc"}) s << hideIn(w, QString::fromLatin1(c));
    if (categoriesOnly) s << hideIn(w, u"Frame3"_s);
    return s;
}

// Undoes an opened panel. It hides all the panels named, whichever is open, so one "Volver" route
// serves them all; a new panel must be added to the caller's list or it stays on screen. The names
// are copied into QStrings, so the list need not outlive the call.
Steps closePanels(std::initializer_list<const char*> panels)
{
    Steps s;
    for (const char* f : panels) s << hideOwn(QString::fromLatin1(f));
    // Includes the four buttons that openUtilities() disables, plus SSCommand8. A button disabled
    // there but left out here would stay disabled after "Volver".
    for (const char* b : {"SSCommand8", "SSCommand3", "SSCommand6", "SSCommand5", "SSCommand1"})
        s << enableOwn(QString::fromLatin1(b));
    // SSCommand4 is the "Volver" button itself: with the panels closed there is nothing to go back
    // from.
    s << disableOwn(u"SSCommand4"_s);
    return s;
}

// SSCommand16 is the button that administration() makes, so the panel named here should be the one
// given to administration(). The four main buttons stay disabled until closePanels() enables them
// again.
Steps openUtilities(const QString& panelName)
{
    Steps s{openPanel(panelName, u"SSCommand16"_s)};
    for (const char* b : {"SSCommand5", "SSCommand3", "SSCommand6", "SSCommand1"})
        s << disableOwn(QString::fromLatin1(b));
    return s;
}

// tabla_edicion is set before frm_usuarios is shown, since other entries open that window with
// "servicio" or "local". The two labels belong to the window and can only be shown once it is
// there.
Control administration(const QString& panelName)
{
    const WindowName users = Win::frm_usuarios;
    return button(u"SSCommand16"_s, u"Administracion"_s, panelName)
        .does(go({setVar(&ProcessState::tabla_edicion, u"usuario"_s), busy(), showWindow(users),
                  showIn(users, u"Label1(0)"_s), showIn(users, u"Label2(0)"_s)}));
}

// The route comes from the caller because each menu has its own panels to close; it is usually
// built with closePanels(). The button is out of the tab order, like the exit button.
Control backButton(Route route)
{
    return button(u"SSCommand4"_s, u"&Volver"_s, kBottom).noTabStop().does(std::move(route));
}

Control exitButton() { return button(u"SSCommand2"_s, u"&Salir"_s, kBottom).noTabStop().does(go({unloadMenu()})); }

// Rows for the utilities panel that several entries tell apart only by a ProcessState value:
// SSCommand24 and SSCommand25 both open frm_alma3b, with modo_edicion "4" and "3". That value must
// be set before the window is shown, and Command2 disabled after. The hidden rows keep their
// routes, so showing one is enough to bring it back.
QVector<Control> setupButtons(const QString& util)
{
    const auto tabla = &ProcessState::tabla_edicion;
    return {
        button(u"SSCommand15"_s, u"Servicios"_s, util)
            .hidden()
            .does(go({busy(), setVar(tabla, u"servicio"_s), showWindow(Win::frm_usuarios)})),
        button(u"SSCommand17"_s, u"Local  Predeterminado"_s, util)
            .hidden()
            .does(go({setVar(tabla, u"local"_s), showWindow(Win::frm_usuarios)})),
        button(u"SSCommand18"_s, u"Flujo de Caja"_s, util).hidden().does(opensBusy(Win::frmcaja)),
        button(u"SSCommand24"_s, u"Usos"_s, util)
            .hidden()
            .does(go({setVar(&ProcessState::modo_edicion, u"4"_s), showWindow(Win::frm_alma3b),
                      disableIn(Win::frm_alma3b, u"Command2"_s)})),
        // Shown: it is the one screen where a shop makes its second place (a store or
        // warehouse) for the transfers between places.
        button(u"SSCommand25"_s, u"Locales"_s, util)
            .does(go({setVar(&ProcessState::modo_edicion, u"3"_s), showWindow(Win::frm_alma3b),
                      disableIn(Win::frm_alma3b, u"Command2"_s)})),
    };
}

// Rows for the store panel whose name is given. pictureBoard() places them right after
// SSCommand12, so they follow that panel's own buttons.
QVector<Control> storeExtras(const QString& store)
{
    return {
        label(u"Label8"_s, u"Para consultar el stock de los productos"_s, store),
        label(u"Label7(0)"_s, u"Para agregar, modificar o borrar productos del Listado "_s, store),
        button(u"SSCommand13"_s, u"Consulta"_s, store).hidden().does(productQuery()),
        button(u"SSCommand14"_s, u"Proveedores"_s, store)
            .hidden()
            .does(go({message(u"EL MODULO ESTA EN DESARROLLO"_s), showWindow(Win::frmproveedores1)})),
    };
}

// Two panels with the same title, told apart only by their names, Frame4 and Frame7. Each panel's
// row comes before its buttons. SSCommand31 has no route and opens nothing.
QVector<Control> salesQueryPanels()
{
    const QString sales4 = u"Frame4"_s;
    const QString sales7 = u"Frame7"_s;
    return {
        panel(sales4, u"Consultas de ventas"_s),
        button(u"SSCommand31"_s, u"Proveedores"_s, sales4),
        button(u"SSCommand33"_s, u"Clientes"_s, sales4).does(opens(Win::frm_clientes)),
        button(u"SSCommand32"_s, u"Datos"_s, sales4).does(opens(Win::frm_proveedores)),

        panel(sales7, u"Consultas de ventas"_s),
        button(u"SSCommand19"_s, u"Estado facturas"_s, sales7).does(opensBusy(Win::frmcontrol1)),
        button(u"SSCommand20"_s, u"Otros Docum."_s, sales7).does(go({message(u"EL MODULO ESTA EN DESARROLLO"_s)})),
        button(u"SSCommand21"_s, u"Factur. detalladas"_s, sales7).does(opensBusy(Win::frmcontrol)),
        button(u"SSCommand22"_s, u"Estado clientes"_s, sales7).does(opensBusy(Win::frmclientes_e)),
    };
}

// Builds the picture menu's whole table of controls: head, main buttons, bottom row, then each
// panel followed by its buttons. Routes given as functions or lambdas read the settings when
// pressed; those given with go() are the same at each press. The shared rows are woven in at the
// end.
QVector<Control> pictureBoard()
{
    const QString util = u"Frame1"_s;
    const QString reps = u"Frame2"_s;
    const QString store = u"Frame3"_s;
    const QString stockBooks = u"Frame5"_s;
    const auto tabla = &ProcessState::tabla_edicion;

    QVector<Control> rows = {
        banner(u"Label6"_s, u"ORVANE"_s),
        label(u"Label7(1)"_s, u"Sistema de gestión comercial"_s, kHead),
        label(u"Label7(2)"_s, u"Ventas, compras y almacén"_s, kHead),
        label(u"Label7(3)"_s, u"Caja, cuentas y reportes"_s, kHead),
        label(u"Label7(4)"_s, QString(), kHead).hidden(),
        label(u"Label7(5)"_s, QString(), kHead).hidden(),

        mainButton(u"SSCommand1"_s, u"Listado"_s).does(flow(stockListing)),
        mainButton(u"SSCommand3"_s, u"Ventas"_s).notLevel3().does(flow(salesWindow)),
        mainButton(u"SSCommand8"_s, u"&Edicion de Produc."_s).does([](const Form&) {
            // From kind 1 on, the button presses SSCommand12 instead of opening Frame3, so the
            // catalogue opens by that button's own route and a change to it holds for both ways
            // in.
            if (installationKind() > 0) return Steps{pressOwn(u"SSCommand12"_s)};
            return Steps{openPanel(u"Frame3"_s, u"SSCommand12"_s)};
        }),
        mainButton(u"SSCommand9"_s, u"Compras"_s).level1().does([](const Form&) { return newPurchase(true); }),
        mainButton(u"SSCommand7"_s, u"&Reportes"_s)
            .first([](const Form&) {
                // The detail buttons follow the settings also for a user who is then refused.
                Steps s;
                // The three tests run in this order and the later one wins. With modo_inventario
                // 0, rubro_negocio 2 and kind 1, both buttons are hidden, then both shown, then
                // SSCommand38 is hidden again: only the sales detail remains. Moving the last test
                // up would bring SSCommand38 back.
                if (g.modo_inventario == 0) s << hideOwn(u"SSCommand30"_s) << hideOwn(u"SSCommand38"_s);
                if (g.rubro_negocio == 2) s << showOwn(u"SSCommand30"_s) << showOwn(u"SSCommand38"_s);
                if (installationKind() > 0) s << hideOwn(u"SSCommand38"_s);
                return s;
            })
            .level1()
            .does(go({openPanel(reps, u"SSCommand29"_s)})),
        mainButton(u"SSCommand10"_s, u"Utilidades"_s).level1().does([util](const Form&) {
            // For kinds 2 and above the two buttons are rearranged before the panel opens, so the
            // user sees it already in its final layout.
            Steps s;
            if (installationKind() > 1) s << takePlace(u"SSCommand23"_s, u"SSCommand39"_s);
            return s + openUtilities(util);
        }),
        backButton(go(closePanels({"Frame1", "Frame2", "Frame3", "Frame4", "Frame7", "Frame5"}))),
        exitButton(),
        picture(u"Image1"_s, kBottom).hidden().tip(u"Caja chica"_s).does(opens(Win::frmgastos2)),
        textBox(u"Text5"_s, u"Text5"_s, kBottom).hidden(),
        mainButton(u"SSCommand5"_s, u"C&onsulta de Prod"_s).hidden().does(productQuery()),
        mainButton(u"SSCommand6"_s, u"&Reportes"_s).hidden().does(opensBusy(Win::frmcontrol)),
        button(u"Command1"_s, u"Command1"_s, kWindow).hidden().does(opens(Win::mensaj3)),
        // "Command2" names no window and has no caption that hints at one: it does nothing.
        button(u"Command2"_s, u"Command2"_s, kWindow).hidden(),
        button(u"Command5"_s, u"flujo de caja"_s, kWindow).hidden().does(opens(Win::frmcaja)),
        button(u"Command6"_s, u"anglo"_s, kWindow).hidden(),

        panel(util, u"Utilidades"_s),
        administration(util),
        button(u"SSCommand23"_s, u"Caja chica"_s, util).does(opens(Win::frmgastos)),
        button(u"SSCommand35"_s, u"Clientes"_s, util).does(opens(Win::frm_clientesEditar)),
        button(u"SSCommand36"_s, u"Proveedores"_s, util)
            .does(go({setVar(tabla, u"proveedores"_s), busy(), showWindow(Win::frm_usuarios3)})),
        button(u"SSCommand37"_s, u"Empleados"_s, util)
            .does(go({setVar(tabla, u"vendedores"_s), busy(), showWindow(Win::frm_usuarios3)})),
        button(u"SSCommand39"_s, u"Pago de cuotas"_s, util).does(opens(Win::frm_credito)),
        button(u"SSCommand40"_s, u"Valor del Dolar"_s, util).does(opens(Win::frmpassw)),
        // The stock of every place and the transfers between places: a shop's "Edicion de
        // Produc." goes straight to its catalogue, past the panel that holds them.
        button(u"SSCommand44"_s, u"Almacenes y traslados"_s, util).does(go({busy(), showWindow(Win::frm_kardex3)})),
        // The switches of param.txt, with their meanings, checked and written from the screen.
        button(u"SSCommand45"_s, u"Ajustes de la instalacion"_s, util).does(opens(Win::frm_param)),
        // The cash register (its movements, and its table to correct) and the owner's
        // cash-flow workbook, which no other entry a shop sees opens.
        button(u"SSCommand46"_s, u"Flujo de caja"_s, util).does(opensBusy(Win::frmcaja)),
        button(u"SSCommand47"_s, u"Caja de almacen"_s, util).does(opensBusy(Win::CAJA_ALMACEN)),
        button(u"SSCommand48"_s, u"Libro de flujo de caja"_s, util).does(opensBusy(Win::frm_caja)),
        // The copy of the installation's databases and its restore, whose entries in the
        // menu bar a shop's main menu does not show.
        button(u"SSCommand49"_s, u"Generar Backup"_s, util).does(go({call(u"manual copy"_s, copyToAskedFolder)})),
        button(u"SSCommand50"_s, u"Recuperar Datos desde el Backup"_s, util)
            .level1()
            .does(go({call(u"restore"_s, restoreFromCopy)})),

        panel(reps, u"Reportes"_s),
        button(u"SSCommand27"_s, u"Docs de Compras"_s, reps).does(opensBusy(Win::frmcontrol_compra)),
        button(u"SSCommand28"_s, u"KARDEX"_s, reps).does(opens(Win::frm_mov3anglo2)),
        button(u"SSCommand29"_s, u"Docs de Ventas"_s, reps).does([](const Form&) {
            // Written as a lambda because salesRegister() picks its window from the settings,
            // which must be read at the press and not when the table is built.
            return Steps{busy()} + salesRegister();
        }),
        button(u"SSCommand30"_s, u"Detalle de ventas"_s, reps).does(flow(salesDetail)),
        button(u"SSCommand26"_s, u"Existencias"_s, reps).does(opensBusy(Win::frmlistado1)),
        button(u"SSCommand38"_s, u"Detalle de compras"_s, reps).does(opensBusy(Win::frm_mov2)),
        // The month's stock book ("Generar libro") of a shop, whose menu has no other way to it.
        button(u"SSCommand43"_s, u"Libro del mes"_s, reps).does(opensBusy(Win::frm_repgerencia2)),
        button(u"SSCommand34"_s, u"Ingresos de Caja"_s, reps).hidden().does(opensBusy(Win::frm_mov4a)),

        panel(store, u"Almacen"_s).closedByDoubleClick(),
        button(u"SSCommand11"_s, u"Mantenimiento de Almacen"_s, store)
            .level1()
            .does(go({busy(), showWindow(Win::frm_kardex3), hideOwn(store)})),
        button(u"SSCommand12"_s, u"Nuevos Productos"_s, store)
            .level1()
            .does(go({busy(), showWindow(Win::frm_kardex1b), hideOwn(store)})),

        panel(stockBooks, u"Listado"_s),
        button(u"SSCommand42"_s, u"STOCK1"_s, stockBooks)
            .does(go({setVar(&ProcessState::listado_stock, u"STOCK1"_s),
                      setVar(&ProcessState::listado_desde_venta, QString()), showWindow(kListing)})),
        button(u"SSCommand41"_s, u"STOCK2"_s, stockBooks)
            .does(go({setVar(&ProcessState::listado_stock, u"STOCK2"_s),
                      setVar(&ProcessState::listado_desde_venta, QString()), showWindow(kListing)})),

    };
    // Panel rows in panel order: the shared ones join their panels.
    QVector<Control> out;
    // Copies the rows in order and inserts each shared group right after its anchor row: the setup
    // buttons after SSCommand40, ahead of SSCommand44, and the store extras after SSCommand12. The
    // anchors are found by exact name, so renaming one of those two rows would drop its group
    // without an error.
    for (const Control& c : rows) {
        out << c;
        if (c.name == u"SSCommand40"_s) out += setupButtons(util);
        if (c.name == u"SSCommand12"_s) out += storeExtras(store);
    }
    // These panels depend on no row above and go last, after the Frame5 buttons.
    return out + salesQueryPanels();
}

// Builds the whole classic bar, then leaves visible only the first `shown` top-level menus. The
// third argument of an entry or submenu is the name of its parent, so renaming a menu means
// renaming it in its children. Rows without does() have no action; they are there as captions
// only.
QVector<Control> classicMenuBar(int shown)
{
    QVector<Control> bar = {
        menu(u"tablas"_s, u"Tablas"_s),
        entry(u"prod1"_s, u"Productos"_s, u"tablas"_s).does(opens(Win::frm_kardex1)),
        entry(u"almac1"_s, u"Almacen - stock"_s, u"tablas"_s).does(opens(Win::frm_kardex3)),
        entry(u"provee1"_s, u"Proveedores"_s, u"tablas"_s).does(opens(Win::frm_proveedores)),
        entry(u"client1"_s, u"Clientes"_s, u"tablas"_s),

        menu(u"movim"_s, u"Movimientos"_s),
        entry(u"vent1"_s, u"Ventas"_s, u"movim"_s).does(opens(Win::frm_busq_venta)),
        entry(u"comp1"_s, u"Compras"_s, u"movim"_s).does(opens(Win::FRMFACTUR1)),
        entry(u"serv1"_s, u"Servicios"_s, u"movim"_s).does(opens(Win::frm_servicios)),

        menu(u"consul"_s, u"consultas"_s),
        entry(u"exist"_s, u"Existencias valorizadas"_s, u"consul"_s).does(opens(Win::frmlistado1)),
        entry(u"prod2"_s, u"Productos"_s, u"consul"_s).does(opens(Win::frm_kardex1)),
        entry(u"movdeprod"_s, u"Mov de productos"_s, u"consul"_s).does(opens(Win::frm_mov3)),
        entry(u"almac5"_s, u"Almacen"_s, u"consul"_s).does(opens(Win::frm_kardex3)),
        entry(u"dat1"_s, u"Datos de Empresa"_s, u"consul"_s).does(opens(Win::frm_contactos)),
        // An outside program started from the shared data folder would run whatever
        // any PC put there: the entry stays out of reach and starts nothing.
        entry(u"cotiz1"_s, u"Cotizar Computador"_s, u"consul"_s).hidden(),
        entry(u"preciosmer"_s, u"Ver precios del Mercado"_s, u"consul"_s).does(opens(Win::frm_kardex1)),

        menu(u"repor"_s, u"Reportes"_s),
        entry(u"almac2"_s, u"Almacen"_s, u"repor"_s).does(opens(Win::frmlistado)),
        entry(u"comp3"_s, u"Compras"_s, u"repor"_s).does(opens(Win::frm_mov2)),
        entry(u"vent3"_s, u"Ventas"_s, u"repor"_s).does(go({forSales(), showWindow(Win::frmcontrol)})),

        menu(u"mente"_s, u"Mantenimiento"_s),
        entry(u"exist1"_s, u"Existencias"_s, u"mente"_s).does(opens(Win::frmlistado1)),
        entry(u"docvv1"_s, u"Doc ventas"_s, u"mente"_s).does(go({forSales(), showWindow(Win::frmcontrol)})),

        menu(u"opciones1"_s, u"Opciones"_s),
        entry(u"generarba"_s, u"Generar Backup"_s, u"opciones1"_s)
            .does(go({call(u"manual copy"_s, copyToTypedFolder)})),
        entry(u"rec"_s, u"Recuperar Datos desde el Backup"_s, u"opciones1"_s)
            .level1()
            .does(go({call(u"restore"_s, restoreFromCopy)})),
        entry(u"desdeexcel"_s, u"Trasladar desde Excel"_s, u"opciones1"_s).does(opens(Win::frm_traslado)),
        entry(u"tras"_s, u"Trasladar BD"_s, u"opciones1"_s).does(opens(Win::MATRIZ)),
        entry(u"CAJ1"_s, u"CAJA DE ALMACEN"_s, u"opciones1"_s).does(opens(Win::CAJA_ALMACEN)),
        entry(u"valore"_s, u"Valores iniciales"_s, u"opciones1"_s).does(opens(Win::frm_iniciales)),

        menu(u"consul1"_s, u"Consultas"_s),
        submenu(u"deventas1"_s, u"De ventas"_s, u"consul1"_s),
        entry(u"deprecios1"_s, u"De precios"_s, u"deventas1"_s),
        entry(u"destock1"_s, u"De stock"_s, u"deventas1"_s),

        menu(u"ventas"_s, u"Ventas"_s),
        entry(u"consulta_p"_s, u"Consulta de productos"_s, u"ventas"_s).does(productQuery()),
        entry(u"kardex"_s, u"Kardex"_s, u"ventas"_s),
        submenu(u"facturas"_s, u"Facturas"_s, u"ventas"_s),
        entry(u"nueva_f"_s, u"Nueva"_s, u"facturas"_s)
            .does(go({busy(), setVar(&ProcessState::tipo_doc_menu, u"Factura"_s), showWindow(Win::frm_busq_venta)})),
        entry(u"consiltas_f"_s, u"Consultas"_s, u"facturas"_s).does(opensBusy(Win::frmcontrol)),
        entry(u"anulaciones_f"_s, u"Anulaciones"_s, u"facturas"_s)
            .does(go({busy(), showWindow(Win::frmcontrol), captionIn(Win::frmcontrol, u"Command7"_s, u"Anular"_s)})),
        entry(u"cancelaciones_f"_s, u"Cancelaciones"_s, u"facturas"_s).does(opensBusy(Win::frmcuentas)),
        entry(u"relacion_f"_s, u"Relacion"_s, u"facturas"_s).does(opensBusy(Win::frmcontrol1)),
        submenu(u"boletas"_s, u"Boletas"_s, u"ventas"_s),
        entry(u"nueva_b"_s, u"Nueva"_s, u"boletas"_s)
            .does(go(Steps{busy(), setVar(&ProcessState::tipo_doc_menu, u"Boleta"_s), showWindow(Win::frm_busq_venta)} +
                     fixedDocument(Win::frm_busq_venta))),
        entry(u"consultas_b"_s, u"Consultas"_s, u"boletas"_s).does(go({message(u"NO EXISTEN BOLETAS EMITIDAS"_s)})),
        entry(u"anulaciones_b"_s, u"Anulaciones"_s, u"boletas"_s),
        entry(u"relacion_b"_s, u"Relacion"_s, u"boletas"_s),
        submenu(u"notas_v"_s, u"Notas de venta"_s, u"ventas"_s),
        entry(u"nueva_n"_s, u"Nueva"_s, u"notas_v"_s)
            .does(go(Steps{busy(), showWindow(Win::frm_busq_guia)} + fixedDocument(Win::frm_busq_guia, u"NOTA"_s))),
        entry(u"consultas_n"_s, u"Consultas"_s, u"notas_v"_s),
        entry(u"anulaciones_n"_s, u"Anulaciones"_s, u"notas_v"_s),
        entry(u"relacion_n"_s, u"Relacion"_s, u"notas_v"_s),
        submenu(u"gurias_r"_s, u"Guias de remision"_s, u"ventas"_s),
        entry(u"nueva_g"_s, u"Nueva"_s, u"gurias_r"_s)
            .does(go(Steps{busy(), showWindow(Win::frm_GR_ALMACEN)} + fixedDocument(Win::frm_GR_ALMACEN, u"G/REM"_s))),
        entry(u"consultas_g"_s, u"Consultas"_s, u"gurias_r"_s),
        entry(u"anulaciones_g"_s, u"Anulaciones"_s, u"gurias_r"_s),
        entry(u"relacion_g"_s, u"Relacion"_s, u"gurias_r"_s),

        menu(u"st"_s, u"stock"_s),
        entry(u"entradas"_s, u"Entradas al almacen"_s, u"st"_s),
        entry(u"ordenes_c"_s, u"Ordenes de compra"_s, u"st"_s),
        entry(u"notas_c"_s, u"Nota de Crédito"_s, u"st"_s),
        entry(u"notas_d"_s, u"Notas de Débito"_s, u"st"_s),

        menu(u"finanzas"_s, u"Finanzas"_s),
        submenu(u"estado_cuentas"_s, u"Estado de Cuentas"_s, u"finanzas"_s),
        entry(u"por_cliente"_s, u"Por Cliente"_s, u"estado_cuentas"_s).does(opens(Win::frmclientes_e)),
        entry(u"por_doc"_s, u"Por Documento"_s, u"estado_cuentas"_s),
        entry(u"flujo_caja"_s, u"Flujo de Caja"_s, u"finanzas"_s).does(opens(Win::frmcaja)),

        menu(u"utilid"_s, u"Utilidades"_s),
        entry(u"codigospos"_s, u"Codigos Postales"_s, u"utilid"_s),
        entry(u"calendario"_s, u"Calendario"_s, u"utilid"_s),

        menu(u"salir"_s, u"Salir"_s),
        entry(u"acerca"_s, u"Acerca de"_s, u"salir"_s),
        entry(u"salirdel"_s, u"&Salir del Sistema"_s, u"salir"_s).does(go({unloadMenu()})),
    };
    // Only rows of Kind::Menu are counted, since && stops before ++menus for the others. With
    // shown 2, "tablas" and "movim" stay and the menus from "consul" on are hidden; with 0 none is
    // left. The order of the menus above therefore decides which ones a smaller bar keeps. Entries
    // below a hidden menu keep their own flag.
    int menus = 0;
    for (Control& c : bar)
        if (c.kind == Kind::Menu && ++menus > shown) c.visible = false;
    return bar;
}

}  // namespace BizMenu
