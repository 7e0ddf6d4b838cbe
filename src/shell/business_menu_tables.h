#pragma once
// Pieces that several business menus share: the flows that depend on the
// settings, the board of picture buttons and panels of the business main menu,
// and the classic menu bar of twelve menus.
#include "shell/business_menu.h"

namespace BizMenu {

// Stock listing: a business installation lists at once (with the hourglass);
// two stock books offer the "Listado" panel; otherwise the plain listing.
Steps stockListing();
// Sales window by the settings: the sales-window variant first, then the
// low-stock warning (the listing loaded hidden lists what is below its minimum,
// or opens the sales window when nothing is), else the sales window.
Steps salesWindow();
// The purchase window; from installation kind 2 on, a new purchase is started
// there as its own "&Agregar" does, with the product picker searched at once.
Steps newPurchase(bool withHourglass);
// "Docs de Ventas" of the business main menu: by stock mode and installation kind.
Steps salesRegister();
// The same register choice with the sales register window listed at once.
Steps salesRegisterListed();
// The product browser reduced to the category editor.
Steps categoryEditor(bool categoriesOnly);
// Route of a flow that depends only on the settings.
Route flow(Steps (*f)());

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

// The twelve menus ("Tablas" ... "Salir") of the classic menu bar; the first
// `shown` of them are offered, the others stay hidden.
QVector<Control> classicMenuBar(int shown);

}  // namespace BizMenu
