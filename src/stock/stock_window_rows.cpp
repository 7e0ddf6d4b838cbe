// The members of the stock-by-location family, one row each: what each window shows
// and what its controls, keys and clicks run.
#include "base/state.h"
#include "stock/count_window.h"
#include "stock/stock_location.h"
#include "stock/stock_window.h"

#include <QLineEdit>

using namespace StockSteps;
using Row = StockWindowRow;
namespace L = StockLocation;

namespace {

const QString kHint = QStringLiteral(
    "Puede poner las iniciales, y puede escribir en varios de estos cuadros, si quiere que busque tambien en medio "
    "de la palabra entopnces ponga el signo * al comienzo");

// "Stock por Ubic" of the maintenance view: the stock rows, the store's columns hidden.
StockStep stockPerRow()
{
    return [](StockWindow& w) {
        g.modo_edicion = QStringLiteral("2");
        w.showListing(L::stockRows(), L::nameOrder(), false, L::widths({{3, 2}, {5, 2}}));
    };
}

// "Stock por Artículos": the stock summed per article; "Stock por Ubic" enabled.
StockStep stockPerArticle()
{
    return [](StockWindow& w) {
        w.showTable(L::stockPerArticle(Db::get(QStringLiteral("daz"))), L::widths({{3, 1500}}));
        w.setControlEnabled(QStringLiteral("Command8"), true);
    };
}

// "Stock por Ubic" of the hotel's stock control: the sub-group's rows, "&Traslados" enabled.
StockStep hotelStockPerPlace()
{
    return [](StockWindow& w) {
        g.modo_edicion = QStringLiteral("2");
        w.listSubgroupRows(L::stockView(), true, L::hotelSubgroupLook());
        w.setControlEnabled(QStringLiteral("Command9"), true);
    };
}

Row stockByLocation()
{
    const QString v = L::stockView();
    return {
        .name = Win::frm_kardex3,
        .subgroupChosen = subgroupRows(v, true, L::subgroupLook()),
        .verificationBoxes = true,
        .entryPanel = true,
        .entrySave = annotate(),
        .productEnter = openEntryPanel(),
        .productDoubleClick = pressControl(QStringLiteral("Command9")),
        .buttons = {{QStringLiteral("Command9"), QStringLiteral("&Traslados"), transfer()},
                    {QStringLiteral("Command11"), QStringLiteral("E / S de Almacen"), openWindow(Win::frm_GR_ALMACEN)},
                    {QStringLiteral("Command16"), QStringLiteral("Vender"), sell()},
                    {QStringLiteral("Command10"), QStringLiteral("&Salir"), closeWindow()}},
        .searches = {{QStringLiteral("Command15"), QStringLiteral("Codigo"), QStringLiteral("Text7"),
                      search(QStringLiteral("Text7"), v, QStringLiteral("id_articulo"))},
                     {QStringLiteral("Command2"), QStringLiteral("Artículo"), QStringLiteral("Text2"),
                      search(QStringLiteral("Text2"), v, QStringLiteral("articulo"), false, {}, true,
                             L::widths({{3, 1200}, {7, 1200}, {8, 1500}}))},
                     {QStringLiteral("Command4"), QStringLiteral("subgrupo"), QStringLiteral("Text4"),
                      search(QStringLiteral("Text4"), v, QStringLiteral("subgrupo"), false, {}, true,
                             L::widths({{3, 1200}, {8, 1500}}))},
                     {QStringLiteral("Command5"), QStringLiteral("grupo"), QStringLiteral("Text5"),
                      search(QStringLiteral("Text5"), v, QStringLiteral("grupo"), false, L::nameOrder(), true,
                             L::widths({{3, 1200}, {7, 2000}, {8, 1500}}))}},
        .searchHint = kHint,
        .menu = {{QStringLiteral("tras1"), QStringLiteral("Traslado"), pressControl(QStringLiteral("Command9"))},
                 {QStringLiteral("edicavan"), QStringLiteral("Edicion avanzada"), editFrame(false)},
                 {QStringLiteral("verk"), QStringLiteral("Ver kardex"), openWindow(Win::frm_mov3anglo2)},
                 {QStringLiteral("codlocalver"), QStringLiteral("ver codigo del local"), widen(9, 800)},
                 {QStringLiteral("xodverp"), QStringLiteral("ver codigo de producto"), widen(0, 1200)},
                 {QStringLiteral("impri1"), QStringLiteral("Imprimir"), print()},
                 {QStringLiteral("vstounid"), QStringLiteral("ver stock de unidades"), widen(4, 1200)},
                 {QStringLiteral("almacenes"), QStringLiteral("almacenes"), openAndClose(Win::frm_kardex4), true,
                  Win::frm_kardex4, QStringLiteral("el conteo del almacen")}},
    };
}

Row roomLinen()
{
    return {
        .name = Win::frm_kardex3b,
        .productEnter = pressControl(QStringLiteral("Command9")),
        .productDoubleClick = sortProducts(),
        .layoutTakesFocus = false,
        .transferFromKardex = false,
        .afterTransfer = pressControl(QStringLiteral("Clavand")),
        .linenListing = linen(L::linenLook()),
        .buttons = {{QStringLiteral("Command9"), QStringLiteral("&Traslados"), transfer()},
                    {QStringLiteral("Command11"), QStringLiteral("&Imprimir"), print()},
                    {QStringLiteral("Command10"), QStringLiteral("&Salir"), closeWindow()}},
        .menu = {{QStringLiteral("verpr"), QStringLiteral("Ver precios "), prices({})},
                 {QStringLiteral("cop4"), QStringLiteral("Copiar todo a Excel"), copyAll()},
                 {QStringLiteral("tras1"), QStringLiteral("Traslado"), pressControl(QStringLiteral("Command9"))},
                 {QStringLiteral("edicavan"), QStringLiteral("Edicion avanzada"), editFrame(false)}},
    };
}

Row hotelStockControl()
{
    const QString v = L::stockView();
    const StockStep inks = openAndClose(Win::frm_tintas);
    return {
        .name = Win::frm_kardex3c,
        .maximized = true,
        .subgroupChosen = subgroupRows(v, true, L::hotelSubgroupLook()),
        .productEnter = pressControl(QStringLiteral("Command9")),
        .productDoubleClick = pressControl(QStringLiteral("Command9")),
        .roomLabelBox = true,
        .transferDestination = 3,
        .linenListing = linen(L::hotelLinenLook()),
        .buttons = {{QStringLiteral("Command9"), QStringLiteral("&Traslados"), transfer()},
                    {QStringLiteral("Command11"), QStringLiteral("&Imprimir"), print()},
                    {QStringLiteral("Command10"), QStringLiteral("&Salir"), closeWindow()},
                    {QStringLiteral("Command14"), QStringLiteral("Copiar a Excel"), copyByOption(), false},
                    {QStringLiteral("Command12"), QStringLiteral("Movimientos"), transfer(), false},
                    {QStringLiteral("Command7"), QStringLiteral("Editar stock"), editFrame(true), false},
                    {QStringLiteral("Command1_3"), QStringLiteral("&Salir"), inks, false},
                    {QStringLiteral("Command1_0"), QStringLiteral("&Modificar Stock"), inks, false},
                    {QStringLiteral("Command1_1"), QStringLiteral("ver tintas"), inks, false},
                    {QStringLiteral("Command8"), QStringLiteral("Stock por Ubic"), hotelStockPerPlace(), false, false}},
        .searches = {{QStringLiteral("Command15"), QStringLiteral("Codigo"), QStringLiteral("Text7"),
                      search(QStringLiteral("Text7"), v, QStringLiteral("id_articulo"))},
                     {QStringLiteral("Command2"), QStringLiteral("Artículo"), QStringLiteral("Text2"),
                      search(QStringLiteral("Text2"), v, QStringLiteral("articulo"))},
                     {QStringLiteral("Command4"), QStringLiteral("subgrupo"), QStringLiteral("Text4"),
                      search(QStringLiteral("Text4"), v, QStringLiteral("subgrupo"))},
                     {QStringLiteral("Command5"), QStringLiteral("grupo"), QStringLiteral("Text5"),
                      search(QStringLiteral("Text5"), v, QStringLiteral("grupo"), false, L::nameOrder(), true,
                             L::widths({{7, 2000}}))},
                     {QStringLiteral("Command13"), QStringLiteral("Marcas"), QStringLiteral("Text6"),
                      search(QStringLiteral("Text6"), L::brandView(), QStringLiteral("marca"), false,
                             QStringLiteral("marca"), true, L::widths({{12, 2000}})),
                      false},
                     {QStringLiteral("Command6"), QStringLiteral("Código"), QStringLiteral("Text1"),
                      search(QStringLiteral("Text1"), v, QStringLiteral("id_articulo")), true, true, true},
                     {QStringLiteral("Command3"), QStringLiteral("Descripcion"), QStringLiteral("Text3"), {}, true,
                      true, true}},
        .searchRowShown = false,
        .menu = {{QStringLiteral("subg"), QStringLiteral("Ver subGrupos"), widen(10, 2000), false},
                 {QStringLiteral("verpr"), QStringLiteral("Ver precios "), prices(QStringLiteral("Text2"))},
                 {QStringLiteral("copaexc"), QStringLiteral("copiar solo precios a excel"), copyColumns({0, 1, 2}),
                  false},
                 {QStringLiteral("cop2"), QStringLiteral("Copiar a Excel"), pressControl(QStringLiteral("Command14")),
                  false},
                 {QStringLiteral("cop4"), QStringLiteral("Copiar todo a Excel"), copyAll()},
                 {QStringLiteral("tras1"), QStringLiteral("Traslado"), pressControl(QStringLiteral("Command9"))},
                 {QStringLiteral("edicavan"), QStringLiteral("Edicion avanzada"), editFrame(false)}},
        .copyOptions = true,
    };
}

Row maintenance()
{
    const QString v = L::articleView();
    const auto find = [&](const char* box, const char* column) {
        return search(QString::fromLatin1(box), v, QString::fromLatin1(column), true, {}, false);
    };
    return {
        .name = Win::frm_kardex3a,
        .title = QStringLiteral("Mantenimiento"),
        .categoryClicks = false,
        .subgroupsAtLoad = true,
        .subgroupChosen = subgroupRows(v, false, {}),
        .productEnter = pressControl(QStringLiteral("Command9")),
        .productDoubleClick = widenAll({{3, 1500}, {5, 1500}}),
        .transferFromKardex = false,
        .atLoad = [](StockWindow& w) {
            w.showListing(L::stockRows(), L::nameOrder(), false, L::widths({{3, 2}, {5, 2}}));
        },
        .buttons = {{QStringLiteral("Command7"), QStringLiteral("Stock por Artículos"), stockPerArticle()},
                    {QStringLiteral("Command8"), QStringLiteral("Stock por Ubic"), stockPerRow(), true, false},
                    {QStringLiteral("Command9"), QStringLiteral("mov interno"), transfer()},
                    {QStringLiteral("Command1_0"), QStringLiteral("&Modificar Stock"), editFrame(false)},
                    {QStringLiteral("Command1_3"), QStringLiteral("&Salir"), closeWindow()}},
        .searches = {{QStringLiteral("Command6"), QStringLiteral("Código"), QStringLiteral("Text1"),
                      find("Text1", "id_articulo")},
                     {QStringLiteral("Command2"), QStringLiteral("Artículo"), QStringLiteral("Text2"),
                      find("Text2", "articulo")},
                     {QStringLiteral("Command3"), QStringLiteral("Descripcion"), QStringLiteral("Text3"),
                      find("Text3", "articulos.descripcion")},
                     {QStringLiteral("Command5"), QStringLiteral("grupo"), QStringLiteral("Text5"),
                      find("Text5", "grupo")},
                     {QStringLiteral("Command4"), QStringLiteral("subgrupo"), QStringLiteral("Text4"),
                      find("Text4", "subgrupo")}},
    };
}

}  // namespace

std::vector<StockWindowRow> stockWindowRows()
{
    return {stockByLocation(), roomLinen(), hotelStockControl(), maintenance()};
}

// The hotel's stock control takes the room board's room.
class HotelStockWindow : public StockWindow, public StockHandover::RoomStockTaker {
public:
    explicit HotelStockWindow(const StockWindowRow& row) : StockWindow(row) {}
    void takeRoom(const QString& roomLabel) override
    {
        if (Text8_) Text8_->setText(roomLabel);
    }
};

void registerStockWindows()
{
    for (const StockWindowRow& r : stockWindowRows()) {
        if (r.roomLabelBox) {
            Forms::registerForm(r.name, [r] { return new HotelStockWindow(r); });
        } else {
            Forms::registerForm(r.name, [r] { return new StockWindow(r); });
        }
    }
    // The count window: a member with panels of its own (count_window.cpp).
    Forms::registerForm(Win::frm_kardex4, [] { return new CountWindow(countWindowRow()); });
}
