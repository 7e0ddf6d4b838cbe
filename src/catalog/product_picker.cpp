/*
 * Builds the SQL and bound values of the product searches, turns a listed row into the pick a
 * purchase line takes, and opens one package of stock into loose units. The query functions run
 * nothing: they hand back a Query for the window's data source. Of the picker functions only a
 * loose pick and the unpacking touch the database, and only the unpacking writes. The stock book
 * read from the purchase window decides both the view and the stock column of the main search, so
 * the two must be asked for with one book number. The PurchaseLines part holds the single resolver
 * through which this code reaches a purchase window without knowing its class; until one is set,
 * no window is found.
 */
#include "catalog/product_picker.h"

#include "base/clock.h"
#include "forms/headings.h"
#include "values/values.h"

#include <QSqlQuery>
#include <QVariant>

namespace PurchaseLines {

namespace {
// Kept inside the function so that it exists, empty, from the first call on, whichever code makes
// that call. It is returned by reference because setResolver replaces it in place.
Resolver& installed()
{
    static Resolver resolver;
    return resolver;
}
}  // namespace

// Hands back the resolver it replaces, so a caller that sets one for a while can put the former
// one back. An empty resolver may be set too: resolve then answers null.
Resolver setResolver(Resolver resolver)
{
    Resolver previous = std::move(installed());
    installed() = std::move(resolver);
    return previous;
}

// Null means either that no resolver is set or that the resolver found no line for the window; the
// caller cannot tell which and has to test. The resolver set by the windows layer answers with the
// loaded window itself, so the pointer is not the caller's to delete or to keep once that window
// is unloaded.
PurchaseLine* resolve(const WindowName& w, bool show) { return installed() ? installed()(w, show) : nullptr; }

// Asks without showing, so that a mere search does not open the purchase window. With no line to
// ask, the answer is book 1, the same default as Search::stockBook.
int currentStockBook()
{
    const PurchaseLine* line = resolve(Win::FRMFACTUR1, false);
    return line ? line->stockBook() : 1;
}

}  // namespace PurchaseLines

namespace ProductPicker {

namespace {

const QString kAlmacen = QStringLiteral("almacen");

// The list's columns after the stock column, as the two stock books name them.
const char* const kColumnsAfterStock =
    "PC, PV, stock_min, local, uso, cod_local, cod_u, medida_compra, descripcion AS medida, moneda_compra, "
    "PREDEFINIDO, ubicacion, fecha_compra, mostrar, marca, igv";

// The column a field search matches on.
QString fieldColumn(FieldSearch field)
{
    // The name goes into the SQL text itself, where a bound value cannot stand, so it has to come
    // from this fixed list and not from anything typed.
    switch (field) {
        case FieldSearch::Code:
            return QStringLiteral("id_articulo");
        case FieldSearch::Articulo:
            return QStringLiteral("articulo");
        case FieldSearch::Subgrupo:
            return QStringLiteral("subgrupo");
        case FieldSearch::Grupo:
            return QStringLiteral("grupo");
    }
    return QStringLiteral("articulo");
}

QString text(const QSqlRecord& row, const QString& column) { return Db::text(row, column); }

// Stock rows by their product's name, then by code, store and use: rows of one name in a
// fixed order, so that a refresh finds the current row where it was. A search by name
// lists no row without one. The views start from the stock rows: the database sorts the
// rows found for each page.
KeyedPages::Order storeRowsByName(bool nameless)
{
    return {{QStringLiteral("articulo"), QStringLiteral("id_articulo"), QStringLiteral("cod_local"),
             QStringLiteral("cod_u")},
            nameless,
            false};
}

}  // namespace

// Goes together with stockColumnOf for the same book: STK2 is selected from consulta_para_ventas2,
// stock_actual from consulta_para_compras.
QString sourceOf(int stockBook)
{
    return stockBook == 2 ? QStringLiteral("consulta_para_ventas2") : QStringLiteral("consulta_para_compras");
}

QString stockColumnOf(int stockBook)
{
    return stockBook == 2 ? QStringLiteral("STK2") : QStringLiteral("stock_actual");
}

// Names (column, view, condition) are placed in the text by arg(), while what the user typed and
// the store stay as placeholders. The values must follow the order of the question marks: pattern,
// store, then category. For book 2, store "CENTRO" and allCategories false, STK2 is read from
// consulta_para_ventas2 with the pattern, "CENTRO" and "INSUMOS" bound.
Query searchQuery(const Search& search)
{
    // Both searches go through the stock rows' own code, so the database finds the
    // matching products by their indexes instead of reading every stock row of the query.
    const QString match = search.field == SearchField::Code ? QStringLiteral("id_articulo LIKE ? ESCAPE '\\'")
                                                            : QStringLiteral(
                                                                  "id_articulo IN (SELECT id_articulo FROM articulos "
                                                                  "WHERE articulo LIKE ? ESCAPE '\\')");
    QString sql =
        QStringLiteral("SELECT id_articulo, grupo, subgrupo, articulo, %1, %2 FROM %3 WHERE %4 AND local = ?")
            .arg(stockColumnOf(search.stockBook), QLatin1String(kColumnsAfterStock), sourceOf(search.stockBook), match);
    QVariantList params{Db::likePrefix(search.text), search.local};
    // The condition is added at the end of the text, so its value must also be the last one bound.
    if (!search.allCategories) {
        sql += QStringLiteral(" AND GRUPO = ?");
        params << QStringLiteral("INSUMOS");
    }
    // A search by code can match a stock row whose product name is missing, so such rows keep a
    // place in the order, as they do for an empty text. A typed name leaves them out, since a
    // missing name satisfies no LIKE.
    return {sql, params, storeRowsByName(search.field == SearchField::Code || search.text.isEmpty())};
}

// The window's setListWidth gives these numbers their meaning: 2 hides the column, -1 shows it
// without setting a width, and the larger ones are divided by 15, so the code's 1400 twips become
// 93 pixels. The code column is shown only when the search was by code.
int columnWidth(int column, SearchField field)
{
    switch (column) {
        case ColCode:
            return field == SearchField::Code ? 1400 : 2;
        case ColArticulo:
            return 4000;
        case ColStock:
            return 1000;
        case ColMedida:
        case ColPredefinido:
        case ColFechaCompra:
        case ColMostrar:
        case ColMarca:
        case ColIgv:
            return -1;
        default:
            return 2;
    }
}

// The comparison is exact, case included. An unknown value gives nothing, and the window then
// drops the pick without opening anything. The two pickers read the same global differently:
// "compra" leads to another window in earlierTargetOf, and "compras" is known only there.
std::optional<WindowName> targetOf(const QString& destino)
{
    if (destino == QLatin1String("compra")) return Win::FRMFACTUR1;
    if (destino == QLatin1String("compraD")) return Win::FRMFACTUR1D;
    if (destino == QLatin1String("venta")) return Win::FRMFACTURa;
    return std::nullopt;
}

std::optional<WindowName> earlierTargetOf(const QString& destino)
{
    if (destino == QLatin1String("compra")) return Win::frmcompras2;
    if (destino == QLatin1String("compras")) return Win::frmcompras;
    return std::nullopt;
}

QString msgNoPermission() { return QStringLiteral(" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION"); }

// Reads the fields by name, so the column order of the list does not matter. A row without a code
// ends here, before any query is run.
std::optional<PurchasePick> pickOf(const QSqlRecord& row, const QString& stockColumn, PickUnit unit, QSqlDatabase db)
{
    const QString code = text(row, QStringLiteral("id_articulo"));
    if (code.isEmpty()) return std::nullopt;
    PurchasePick pick;
    pick.id_articulo = code;
    pick.articulo = text(row, QStringLiteral("articulo"));
    // Only the first character is kept: "SOLES" gives "S", and an empty text stays empty.
    pick.moneda = text(row, QStringLiteral("moneda_compra")).left(1);
    pick.cod_local = text(row, QStringLiteral("cod_local"));
    pick.cod_u = text(row, QStringLiteral("cod_u"));
    // Compared with zero rather than with 1, so a flag stored as -1 counts as set too.
    pick.incluido_igv = Val(text(row, QStringLiteral("igv"))) != 0;
    // The main search does not select the loose stock, so it is read from almacen by the row's own
    // code, store and use. If several stock rows match, the lowest id_almacen is taken, the same
    // choice unpack makes. The price is not set in this branch.
    if (unit == PickUnit::Loose) {
        pick.unidad = QStringLiteral("unidades");
        pick.stock = Db::scalar(db,
                                QStringLiteral("SELECT stock_actual_unid FROM almacen WHERE id_articulo = ? AND "
                                               "cod_local = ? AND cod_u = ? ORDER BY id_almacen LIMIT 1"),
                                {code, pick.cod_local, pick.cod_u}, kAlmacen)
                         .toString();
    } else {
        // The window keeps the stock column of its last main search, even when a field search or
        // the stock view has since filled the list. A kept STK2 may therefore be missing from this
        // row, and stock_actual is read instead.
        pick.stock = text(row, row.contains(stockColumn) ? stockColumn : QStringLiteral("stock_actual"));
        pick.precio = PurchaseLines::priceOfCost(text(row, QStringLiteral("PC")));
    }
    return pick;
}

// The "precios" test comes first, so that listing has no store condition whatever the field.
// Otherwise the store is matched in two ways, which is why both its code and its name are passed:
// code and name searches compare cod_local and use "1", a sub-group search compares the store's
// name, and a group search binds the pattern alone.
Query fieldQuery(FieldSearch field, const QString& consulta, const QString& text, const QString& codLocal,
                 const QString& local)
{
    const QString column = fieldColumn(field);
    const QVariant like = Db::likePrefix(text);
    if (consulta == QLatin1String("precios"))
        return {QStringLiteral("SELECT * FROM consulta_de_precios WHERE %1 LIKE ? ESCAPE '\\'").arg(column), {like}};
    switch (field) {
        case FieldSearch::Code:
        case FieldSearch::Articulo:
            return {QStringLiteral("SELECT * FROM consulta_para_ventas WHERE %1 LIKE ? ESCAPE '\\' AND cod_local = ? "
                                   "AND cod_u = ?")
                        .arg(column),
                    {like, codLocal, QStringLiteral("1")}};
        case FieldSearch::Subgrupo:
            return {QStringLiteral("SELECT * FROM consulta_para_ventas WHERE subgrupo LIKE ? ESCAPE '\\' AND local = ?"),
                    {like, local}, storeRowsByName(true)};
        case FieldSearch::Grupo:
            break;
    }
    return {QStringLiteral("SELECT * FROM consulta_para_ventas WHERE grupo LIKE ? ESCAPE '\\'"), {like}};
}

Query descriptionQuery(const QString& text)
{
    // The quotes make articulos.descripcion one column name with a dot in it, not a column of a
    // table articulos. The extra percent sign before the prefix pattern turns "begins with" into
    // "contains": "tor" finds "motor" as well as "tornillo".
    return {QStringLiteral("SELECT * FROM articulos2 WHERE \"articulos.descripcion\" LIKE ? ESCAPE '\\'"),
            {QStringLiteral("%") + Db::likePrefix(text)}};
}

Query articulos2Query(FieldSearch field, const QString& text)
{
    return {QStringLiteral("SELECT * FROM articulos2 WHERE %1 LIKE ? ESCAPE '\\'").arg(fieldColumn(field)),
            {Db::likePrefix(text)}};
}

Query articulos2All() { return {QStringLiteral("SELECT * FROM articulos2"), {}}; }

QString headingOf(const QString& column)
{
    // The keys are the names as the result set gives them, aliases included: "medida" is what the
    // main search calls descripcion.
    static const Headings headings = {
        {QStringLiteral("id_articulo"), QStringLiteral("Código")},
        {QStringLiteral("grupo"), QStringLiteral("Grupo")},
        {QStringLiteral("subgrupo"), QStringLiteral("Subgrupo")},
        {QStringLiteral("articulo"), QStringLiteral("Artículo")},
        {QStringLiteral("stock_actual"), QStringLiteral("Stock")},
        {QStringLiteral("STK2"), QStringLiteral("Stock 2")},
        {QStringLiteral("local"), QStringLiteral("Local")},
        {QStringLiteral("uso"), QStringLiteral("Uso")},
        {QStringLiteral("cod_local"), QStringLiteral("Cód. local")},
        {QStringLiteral("cod_u"), QStringLiteral("Cód. uso")},
        {QStringLiteral("medida_venta"), QStringLiteral("Medida venta")},
        {QStringLiteral("medida"), QStringLiteral("Medida")},
        {QStringLiteral("stock_min"), QStringLiteral("Stock mín.")},
        {QStringLiteral("PV"), QStringLiteral("P. Venta")},
        {QStringLiteral("PV_unidad"), QStringLiteral("P. Venta unid.")},
        {QStringLiteral("PV1"), QStringLiteral("P. Venta 1")},
        {QStringLiteral("PV2"), QStringLiteral("P. Venta 2")},
        {QStringLiteral("PC"), QStringLiteral("P. Compra")},
        {QStringLiteral("marca"), QStringLiteral("Marca")},
        {QStringLiteral("modelo"), QStringLiteral("Modelo")},
        {QStringLiteral("moneda_venta"), QStringLiteral("Moneda venta")},
        {QStringLiteral("moneda_compra"), QStringLiteral("Moneda compra")},
        {QStringLiteral("PREDEFINIDO"), QStringLiteral("Predefinido")},
        {QStringLiteral("stock_actual_unid"), QStringLiteral("Stock unid.")},
        {QStringLiteral("medida_compra"), QStringLiteral("Medida compra")},
        {QStringLiteral("ubicacion"), QStringLiteral("Ubicación")},
        {QStringLiteral("mostrar"), QStringLiteral("Mostrar")},
        {QStringLiteral("descripcion"), QStringLiteral("Descripción")},
        {QStringLiteral("articulos.descripcion"), QStringLiteral("Descripción")},
        {QStringLiteral("medidas_ventas.descripcion"), QStringLiteral("Medida venta")},
        {QStringLiteral("igv"), QStringLiteral("IGV")},
        {QStringLiteral("fecha_compra"), QStringLiteral("Fecha compra")}};
    // The leading :: is needed to reach the shared two-argument lookup, because inside this
    // namespace the plain name finds this function first.
    return ::headingOf(headings, column);
}

Query stockViewQuery(const QString& idArticulo)
{
    return {QStringLiteral("SELECT * FROM consulta_para_ventas WHERE id_articulo = ? AND PREDEFINIDO <> 0"),
            {idArticulo}};
}

QString msgUnpacked()
{
    return QStringLiteral(
        " EL ARTICULO SELECCIONADO HA SIDO DESEMPACADO, ESTO AUMENTA EL STOCK DE UNIDADES Y "
        "DISMINUYE EN UNO EL STOCK DE CAJAS");
}

// Each refusal returns before the first write. With 5 packages, 3 loose units and 12 units per
// package, the stock row becomes 4 and 15, and the movement row records 1 package, 12 units and
// the resulting stock of 4 and 15.
UnpackOutcome unpack(QSqlDatabase db, const Unpack& request)
{
    UnpackOutcome out;
    if (request.nivel != 1) {
        out.fail(msgNoPermission());
        return out;
    }
    const QString use = QStringLiteral("1");
    // Opened before the stock is read, because the update stores totals worked out from the values
    // read, not a difference. The read and both writes belong to one unit.
    Transaction tx(db);
    QSqlQuery row = Db::exec(db,
                             QStringLiteral("SELECT id_almacen, stock_actual, stock_actual_unid FROM almacen "
                                            "WHERE id_articulo = ? AND cod_local = ? AND cod_u = ? "
                                            "ORDER BY id_almacen LIMIT 1"),
                             {request.id_articulo, request.cod_local, use}, kAlmacen);
    if (!row.next()) {
        out.fail(QStringLiteral("EL PRODUCTO NO TIENE STOCK EN ESTE LOCAL"));
        return out;
    }
    const QVariant idAlmacen = row.value(0);
    const double packages = row.value(1).toDouble();
    const double units = row.value(2).toDouble();
    // A part of a package cannot be opened: 0.5 is refused, while 1.5 passes and leaves 0.5. A
    // null stock converts to 0 and is refused as well.
    if (packages < 1) {
        out.fail(QStringLiteral("NO HAY UNA CAJA COMPLETA PARA DESEMPACAR"));
        return out;
    }
    // The units per package are those of the product's sub-category sale unit.
    const double perPackage = Db::scalar(db, QStringLiteral("SELECT cantidad FROM medida_artic WHERE id_articulo = ?"),
                                         {request.id_articulo}, QStringLiteral("medidas_ventas"))
                                  .toDouble();
    // Without this test a null or zero quantity would take away a package and add no loose units.
    if (perPackage <= 0) {
        out.fail(QStringLiteral("LA MEDIDA DE VENTA DEL SUBGRUPO NO INDICA CUANTAS UNIDADES TRAE LA CAJA"));
        return out;
    }
    out.packages = packages - 1;
    out.units = units + perPackage;
    // Addressed by the id read above, so only that row changes even if several match the product,
    // store and use.
    Db::exec(db, QStringLiteral("UPDATE almacen SET stock_actual = ?, stock_actual_unid = ? WHERE id_almacen = ?"),
             {out.packages, out.units, idAlmacen}, kAlmacen);
    // Read once, so that the text date and the numeric date of the movement cannot fall on
    // different days around midnight.
    const QDate today = Clock::today();
    Db::exec(db,
             QStringLiteral("INSERT INTO MOVIMIENTOS (id_artic, tipo, articulo, local_o, uso_o, local_d, uso_d, "
                            "cantidad, cantidad_unid, fecha_tex, hora, usuario, fecha_num, stock, stock_unidades) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {request.id_articulo, QStringLiteral("desempaque"), request.articulo, request.cod_local, use,
              QStringLiteral("V"), QStringLiteral("V"), 1.0, perPackage, fmtDateShort(today), fmtTime(Clock::time()),
              request.usuario, fecha_num(today), out.packages, out.units},
             QStringLiteral("movimientos"));
    // Comes after both writes, so the stock never changes without its movement row, and the done
    // message is set only once both are committed.
    tx.commit();
    out.notice(msgUnpacked());
    return out;
}

}  // namespace ProductPicker
