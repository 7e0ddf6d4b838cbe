#pragma once
// Pieces that several business menus share (and the hotel menu too, where it
// repeats them): the flows that depend on the settings, the actions on the main
// database's copies, the board of picture buttons and panels of the business main
// menu, and the classic menu bar of twelve menus.
#include "shell/business_menu.h"

namespace BizMenu {

// Stock listing: a business installation lists at once (with the hourglass);
// two stock books offer the "Listado" panel; otherwise the plain listing.
Steps stockListing();
// Sales window by the settings: the sales-window variant first, then the
// low-stock warning (the listing loaded hidden lists what is below its minimum,
// or opens the sales window when nothing is), else the sales window.
Steps salesWindow();
// The purchase window with a new purchase started there as its own "&Agregar"
// does, and the product picker searched at once.
Steps purchaseWithPicker();
// The purchase window; from installation kind 2 on, with the new purchase and picker.
Steps newPurchase(bool withHourglass);
// "Docs de Ventas" of the business main menu: by stock mode and installation kind.
Steps salesRegister();
// The same register choice with the sales register window listed at once.
Steps salesRegisterListed();
// tipo_movimiento := "ventas": the movement reports that open later list sales.
Step forSales();
// The sales detail register.
Steps salesDetail();
// The product browser reduced to the category editor.
Steps categoryEditor(bool categoriesOnly);
// Route of a flow that depends only on the settings.
Route flow(Steps (*f)());

// The captions the board's product and purchase buttons take in a business installation.
QVector<Caption> businessCaptions();

// Actions on the copies of the main database, with their messages.
// The daily backup rotation of the main database (nothing on a server).
void runDailyRotation(Form& menu);
// "Generar Backup": the installation's databases as they are now, copied together to the
// folder typed in the menu's box `Text5` (copyInstallationTo). This and the restore say on
// a server that its backups are pg_dump's, and do nothing.
void copyToTypedFolder(Form& menu);
// The same copy to a folder asked for in an input box, for a menu without the box: what
// was copied and when, the reason when refused; nothing when cancelled.
void copyToAskedFolder(Form& menu);
// "Recuperar Datos desde el Backup" (level 1): the copy of a folder asked for, named by its
// day and hour, replaces every database after a question, keeping the replaced ones in a
// folder beside them (restoreInstallation).
void restoreFromCopy(Form& menu);
Step dailyRotation();
// The menu entry that asks for the daily rotation: on a server it says that the
// backups are pg_dump's (Db::serverBackupMessage) and copies nothing.
Step copyBackupEntry();

// The board of the business main menu: banner, six main buttons, "&Volver",
// "&Salir", the panels "Utilidades", "Reportes", "Almacen", "Listado" and the two
// "Consultas de ventas", and the hidden buttons and path box.
QVector<Control> pictureBoard();

// Rows that several boards share: the hidden set-up buttons of the "Utilidades"
// panel (services, local store, cash flow, uses, stores), the hidden buttons and
// hint labels of the "Almacen" panel, and the two "Consultas de ventas" panels.
QVector<Control> setupButtons(const QString& panelName);
QVector<Control> storeExtras(const QString& panelName);
QVector<Control> salesQueryPanels();
// "&Volver" and "&Salir" below the board; "&Volver" usually closes `panels`,
// enables the main buttons again and disables itself.
Control backButton(Route route);
Control exitButton();
Steps closePanels(std::initializer_list<const char*> panels);
// The "Utilidades" panel opened: the main buttons it covers are disabled.
Steps openUtilities(const QString& panelName);
// "Administracion": the users editor, with its level hints shown.
Control administration(const QString& panelName);

// The twelve menus ("Tablas" ... "Salir") of the classic menu bar; the first
// `shown` of them are offered, the others stay hidden.
QVector<Control> classicMenuBar(int shown);

}  // namespace BizMenu
