// The members of the grid-dialog family: one row each, naming what differs.
#include "base/state.h"
#include "catalog/hotel_marks.h"
#include "catalog/product_picker.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "office/grid_dialog.h"
#include "office/petty_cash.h"
#include "office/petty_cash_list.h"
#include "office/room_sale.h"
#include "office/supplies.h"
#include "values/values.h"

namespace {

// Product grid columns: 0 code, 3 name, 5 unit price, 7 stock; the rest hidden.
constexpr int kCode = 0, kName = 3, kPrice = 5;

// Positions follow the column order of almacen_artic, since the list selects *; kCode, kName and
// kPrice depend on the same order. At 15 twips to a pixel, 2000 is about 133 pixels, while a width
// of 2 leaves a column practically invisible but still readable through cell().
std::vector<GridDialogConfig::Column> productColumns()
{
    return {{0, 2}, {1, 2}, {2, 2}, {3, 2000}, {4, 2}, {5, 1000}, {6, 2}, {7, 1000}, {8, 2}};
}

// The headings of the products' columns: name, price and stock as the dialog names
// them, the columns after the stock as the product picker heads them.
Headings productHeadings()
{
    // Headings are matched by field name, not by position, so their order here is free.
    Headings headings{{QStringLiteral("articulo"), QStringLiteral("Producto")},
                      {QStringLiteral("PV"), QStringLiteral("Precio")},
                      {QStringLiteral("stock_actual"), QStringLiteral("Stock")},
                      {QStringLiteral("observacion"), QStringLiteral("Observación")},
                      {QStringLiteral("descripcion2"), QStringLiteral("Descripción 2")},
                      {QStringLiteral("orden"), QStringLiteral("Orden")}};
    for (const char* column : {"marca", "modelo", "cod_local", "cod_u", "PV_unidad", "stock_min"})
        headings.emplace_back(QString::fromLatin1(column), ProductPicker::headingOf(QString::fromLatin1(column)));
    return headings;
}

// The products of one sub-category mark with their stock in the current store.
GridDialogConfig roomSales(const WindowName& name, const QString& mark, RoomSale::Ledger ledger, QString helpFile)
{
    // Shared by sale and return, so both book from the same fields. It runs at the click: product,
    // store and user are those of that moment, while the day is the one on which the dialog
    // opened. The quantity is passed on as typed text, and the unit price is parsed from the text
    // in the grid.
    auto request = [ledger](GridDialog& d) {
        RoomSale::Request r;
        r.ledger = ledger;
        r.idArticulo = d.cell(kCode);
        r.articulo = d.cell(kName);
        r.unitPrice = Val(d.cell(kPrice));
        r.quantityText = d.amountText();
        r.maquina = d.room();
        r.cliente = d.client();
        r.codLocal = g.cod_local_predefinido;
        r.usuario = g.nombre_usuario;
        r.dateKey = d.dateKey();
        return r;
    };
    const QString what = QStringLiteral("la venta");
    return {
        .name = name,
        .title = QStringLiteral("Ventas"),
        .listSql = QStringLiteral("SELECT * FROM almacen_artic WHERE descripcion2 = ? AND cod_local = ? "
                                  "AND cod_u = '1' ORDER BY articulo"),
        .listParams =
            [mark] {
                // The order must match the placeholders: the mark for descripcion2, then the store
                // for cod_local. The mark is captured by copy because the function's parameter is
                // gone by the time the list is filled.
                return QVariantList{mark, g.cod_local_predefinido};
            },
        .columns = productColumns(),
        .headings = productHeadings(),
        .amountInitial = QStringLiteral("1"),
        .roomFromBoard = true,
        .helpFile = std::move(helpFile),
        .actions = {{.control = QStringLiteral("Command2"),
                     .caption = QStringLiteral("Aceptar"),
                     .run = [request](GridDialog& d) -> Outcome { return RoomSale::sell(request(d)); },
                     .what = what},
                    {.control = QStringLiteral("Command7"),
                     .caption = QStringLiteral("Devolucion"),
                     .run = [request](GridDialog& d) -> Outcome { return RoomSale::giveBack(request(d)); },
                     .what = QStringLiteral("la devolucion")},
                    {.control = QStringLiteral("Command5"),
                     .caption = QStringLiteral("Servicios"),
                     .run =
                         [](GridDialog&) {
                             // Opened from a sale, it lists no petty-cash window again.
                             PettyCashLists::openedBy(Win::frm_cartucho, nullptr);
                             // False asks for an expense. The action keeps the default `closes`,
                             // so the done outcome makes run() close the sale dialog once the
                             // petty-cash entry has been shown.
                             showPettyCashEntry(false);
                             return Outcome::done();
                         },
                     .opens = &Win::frm_cartucho,
                     .opensWhat = QStringLiteral("los gastos e ingresos de caja chica")}},
        .doubleClickAccepts = true,
    };
}

// These words are the mode itself: they are written to the dialog's Label4 and compared again in
// pettyCashEntry(), so both sides must use the constants.
const QString kExpense = QStringLiteral("gastos");
const QString kIncome = QStringLiteral("ingresos");

// The petty-cash window that opened the dialog lists its rows again; a failure to read
// them leaves the stored row for its next reading.
void listAgain(const WindowName& dialog)
{
    // Called after the movement has been posted. If the error went on to run(), the user would be
    // told that the movement could not be saved, and might enter it a second time.
    try {
        PettyCashLists::listAgainFor(dialog);
    } catch (const DbError&) {
    }
}

// The fields of a petty-cash movement taken from the dialog.
PettyCash::Entry pettyCashEntry(GridDialog& d)
{
    PettyCash::Entry e;
    e.amountText = d.amountText();
    // The typed text wins; with none, the expense type in the current row describes the movement.
    // In the dialog with the hidden list that is row 1, the type with the lowest rid.
    e.descripcion = d.description().isEmpty() ? d.cell(0) : d.description();
    e.usuario = g.nombre_usuario;
    // Any mode other than kIncome counts as an expense.
    e.income = d.mode() == kIncome;
    e.dateKey = d.dateKey();
    // Read from the current row even when the description was typed by hand.
    e.quien = d.cell(1);
    return e;
}

// A movement of petty cash described by an expense type of the list (the first one
// when nothing else describes it), listing again the petty-cash window that opened it.
GridDialogConfig pettyCash(const WindowName& name, Outcome (*post)(const PettyCash::Entry&), bool extended)
{
    // `extended` picks between two forms. False hides the list, shows the user and lets Enter go
    // from the amount to the comment. True shows the list, lets it be edited and returns from the
    // description to the grid. Column 2 has width 0 but must stay in the query, because renaming
    // and deleting find their record by the rid it holds.
    return {
        .name = name,
        .title = QStringLiteral("Gastos / Ingresos"),
        .listSql = QStringLiteral("SELECT servicio, quien, rid FROM tipos_gastos ORDER BY rid"),
        .columns = {{0, 6000}, {1, 3000}, {2, 0}},
        .headings = {{QStringLiteral("servicio"), QStringLiteral("Tipo de gasto")},
                     {QStringLiteral("quien"), QStringLiteral("Quién")}},
        .amountCaption = extended ? QStringLiteral("Precio :") : QStringLiteral("Monto :"),
        .listVisible = extended,
        .descriptionCaption = extended ? QStringLiteral("Descripcion") : QStringLiteral("Comentario"),
        .amountLeadsToDescription = !extended,
        .showsUser = !extended,
        .modeInitial = kExpense,
        .edits = extended ? std::optional<GridDialogConfig::ListEdits>(
                                GridDialogConfig::ListEdits{.table = QStringLiteral("tipos_gastos"),
                                                            .nameColumn = QStringLiteral("servicio"),
                                                            .keyColumn = QStringLiteral("rid"),
                                                            .keyCol = 2})
                          : std::nullopt,
        .actions = {{.control = QStringLiteral("Command2"),
                     .caption = QStringLiteral("Aceptar"),
                     .run =
                         [post, name](GridDialog& d) {
                             const Outcome o = post(pettyCashEntry(d));
                             // Only a posted movement changes the other window's rows, so a
                             // refusal leaves it alone. The name is captured by copy because the
                             // lambda outlives this call.
                             if (o.ok) listAgain(name);
                             return o;
                         },
                     .what = QStringLiteral("el movimiento de caja chica")}},
    };
}

// The office supplies: "NO" records the chosen supply in the inventory the
// petty-cash window lists; "SI" edits the list in its cells and saves it whole.
GridDialogConfig officeSupplies()
{
    // The quantity is left empty here because Supplies::record() receives the amount box's text as
    // a separate argument.
    auto chosen = [](const GridDialog& d) {
        return Supplies::Item{.nombre = d.description().isEmpty() ? d.cell(0) : d.description(),
                              .observacion = d.cell(1),
                              .ubicacion = d.cell(2),
                              .cantidad = {}};
    };
    // The quantity column is 2 twips wide and rid has width 0, yet both are read: "Grabar Cambios"
    // sends the quantity back and Delete finds its record by rid. Cell edits wait in the grid for
    // that button, whereas a confirmed Delete goes to the table at once.
    return {
        .name = Win::frm_cartucho1,
        .title = QStringLiteral("Inventario de utiles"),
        .listSql = QStringLiteral("SELECT nombre, observacion, ubicacion, cantidad, rid FROM inventario_utiles1 "
                                  "ORDER BY nombre, rid"),
        .columns = {{0, 2000}, {1, 1500}, {3, 2}, {4, 0}},
        .headings = {{QStringLiteral("nombre"), QStringLiteral("Nombre")},
                     {QStringLiteral("observacion"), QStringLiteral("Observación")},
                     {QStringLiteral("ubicacion"), QStringLiteral("Ubicación")},
                     {QStringLiteral("cantidad"), QStringLiteral("Cantidad")}},
        .amountCaption = QStringLiteral("Cantidad:"),
        .amountInitial = QStringLiteral("1"),
        .descriptionCaption = QStringLiteral("Descripcion"),
        .edits = GridDialogConfig::ListEdits{.table = QStringLiteral("inventario_utiles1"),
                                             .nameColumn = QStringLiteral("nombre"),
                                             .keyColumn = QStringLiteral("rid"),
                                             .keyCol = 4,
                                             .inCells = true},
        .actions = {{.control = QStringLiteral("Command2"),
                     .caption = QStringLiteral("Aceptar"),
                     .run =
                         [chosen](GridDialog& d) {
                             // Records one supply; the petty-cash window is listed again only when
                             // that succeeded.
                             const Outcome o = Supplies::record(chosen(d), d.amountText());
                             if (o.ok) listAgain(Win::frm_cartucho1);
                             return o;
                         },
                     .what = QStringLiteral("el inventario de utiles"),
                     .shown = GridDialogConfig::Action::Picking},
                    {.control = QStringLiteral("Command1"),
                     .caption = QStringLiteral("Grabar Cambios"),
                     .run =
                         [](GridDialog& d) {
                             // Collects the whole grid in its shown order, the empty last row
                             // included. The rid is not passed on, so Supplies::rewrite() gets the
                             // rows without their keys. QStringList::value() gives empty text for
                             // a missing column instead of failing.
                             std::vector<Supplies::Item> items;
                             for (const QStringList& r : d.rows())
                                 items.push_back({.nombre = r.value(0),
                                                  .observacion = r.value(1),
                                                  .ubicacion = r.value(2),
                                                  .cantidad = r.value(3)});
                             // As `closes` is false, an ok outcome makes run() read the list
                             // again, and the grid then shows what was stored.
                             return Supplies::rewrite(items);
                         },
                     .what = QStringLiteral("la lista de utiles"),
                     .shown = GridDialogConfig::Action::Editing,
                     .closes = false}},
    };
}

}  // namespace

// The mode is set after showing, because Form_Load puts modeInitial, the expense, back into the
// label; set earlier, an income would be lost. If the dialog cannot be found, no mode is set.
void showPettyCashEntry(bool income)
{
    Forms::show(Win::frm_cartucho);
    if (auto* entry = Forms::get<GridDialog>(Win::frm_cartucho)) entry->setMode(income ? kIncome : kExpense);
}

// Each lambda builds its config and dialog only when it is called, so registering creates no
// window and runs no query. The name given to the registry and the one inside the config must be
// the same, since the config's name is what listAgain() passes on.
void registerGridDialogs()
{
    Forms::registerForm(Win::frm_almacen, [] {
        return new GridDialog(roomSales(Win::frm_almacen, HotelMarks::kRoomSale, RoomSale::Ledger::PerSale,
                                        QStringLiteral("\\ayuda3.rtf")));
    });
    // Same dialog as the room sale with another mark and ledger; the empty last argument leaves
    // out the help button.
    Forms::registerForm(Win::frm_almacen1, [] {
        return new GridDialog(
            roomSales(Win::frm_almacen1, HotelMarks::kRoomImplements, RoomSale::Ledger::RunningCount, {}));
    });
    Forms::registerForm(Win::frm_cartucho, [] {
        return new GridDialog(pettyCash(Win::frm_cartucho, PettyCash::post, false));
    });
    Forms::registerForm(Win::frm_cartucho1, [] { return new GridDialog(officeSupplies()); });
    // Differs from frm_cartucho in the posting function and in the flag that brings the visible,
    // editable list.
    Forms::registerForm(Win::frm_cartucho2, [] {
        return new GridDialog(pettyCash(Win::frm_cartucho2, PettyCash::postExtended, true));
    });
}
