/*
 * Builds the catalogue's listings as SQL, reads them into tables of text, fills the report's table
 * and saves single edited cells. The query builders return a statement with its bound values and
 * mostly leave the order to a separate function, so a caller joins the two through read. Typed
 * search text travels as bound values, whereas display filters and stock columns are pieces of SQL
 * pasted in, which must come from displayLevel and stockColumn. For editing, readForEdit adds the
 * row's keys, editedColumn maps a heading to a real column and writeCell saves the value.
 */
#include "stock/catalogue_listing.h"

#include "stock/quantity_limits.h"
#include "stock/stock_transfer.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace CatalogueListing {

namespace {

// The spaces at both ends let this piece stand directly between a column list and a condition.
const QString kFrom = QStringLiteral(" from almacen_artic2 ");
// Takes one bound pattern. The escape clause lets a pattern hold a percent sign or an underscore
// as a plain character after a backslash.
const QString kLike = QStringLiteral(" LIKE ? ESCAPE '\\' ");

// The column lists, column 0 first.
const QString kOpeningColumns = QStringLiteral(
    "select grupo, subgrupo, id_articulo, articulo, stock_actual, \"medidas_ventas.descripcion\", PV, PC, "
    "stock_actual_unid, stock_min, mostrar");
// Inside double quotes the dot belongs to the name: this is one column of the view, not a column
// of a table called articulos.
const QString kSerialOpeningColumns = QStringLiteral(
    "select grupo, subgrupo, id_articulo, articulo, stock_actual, PV, PC, pv_unidad, stock_actual_unid, "
    "stock_min, mostrar, \"articulos.DESCRIPCION\"");
const QString kSearchColumns = QStringLiteral(
    "select grupo, subgrupo, id_articulo, articulo, stock_actual, \"medidas_ventas.descripcion\", PV, "
    "moneda_venta, PC, pv_unidad, stock_actual_unid, stock_min, mostrar");
// Positions matter here: the sale price is column 5 and the minimum column 9, the places
// writeReportRows assumes when it gets no headings.
const QString kStockColumns = QStringLiteral(
    "select grupo, subgrupo, id_articulo, articulo, stock_actual, PV, PC, pv_unidad, stock_actual_unid, "
    "stock_min, mostrar");
// The second book's stock, stk2, takes the place of stock_actual in column 4, so the columns
// around it keep their positions.
const QString kSecondGroupColumns = QStringLiteral(
    "select grupo, subgrupo, id_articulo, articulo, stk2, PV, PC, pv_unidad, stock_actual_unid, stock_min");
// Built from the constant above it, so it has to stay below: constants in one file are initialised
// from top to bottom.
const QString kSecondNameColumns = kSecondGroupColumns + QStringLiteral(", mostrar");
const QString kBrandColumns = kStockColumns + QStringLiteral(", marca, modelo");
const QString kSecondBrandColumns = QStringLiteral(
    "select grupo, subgrupo, id_articulo, articulo, stk2, PV, PC, pv_unidad, stock_actual_unid, stock_min, "
    "mostrar, marca, modelo");
// The names given with "as" become the headings, so code that looks a column up by heading must
// know them: editedColumn and writeReportRows hold their own lists.
const QString kByNameColumns = QStringLiteral(
    "select grupo, subgrupo, id_articulo, articulo, stock_actual as Stock, pv_unidad, PV as Prec_V, "
    "stock_actual_unid, PC as Prec_C, stock_min");

// The stars are added before the conversion, so a star typed inside the text is converted along
// with them. An empty text leaves nothing but wildcards.
QString contains(const QString& text) { return Db::likeFromWildcards(u'*' + text + u'*'); }
QString prefix(const QString& text) { return Db::likeFromWildcards(text + u'*'); }

// The column goes into the statement as text, so it is chosen from fixed names and not taken from
// what the user types.
QString conditionColumn(Search by)
{
    switch (by) {
        case Search::Category:
            return QStringLiteral("grupo");
        case Search::Subcategory:
            return QStringLiteral("subgrupo");
        case Search::Product:
            return QStringLiteral("articulo");
        case Search::Code:
            return QStringLiteral("id_articulo");
    }
    return {};
}

// Group and sub-group are looked for inside the name; name and code at its start.
QString pattern(Search by, const QString& text)
{
    // A category search for "beb" looks for *beb*, while a code search for "10" looks for 10*,
    // which finds 10 and 105 but not 210.
    return by == Search::Category || by == Search::Subcategory ? contains(text) : prefix(text);
}

QStringList firstColumn(QSqlDatabase db, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    QSqlQuery q = Db::exec(db, sql, params);
    while (q.next()) out << Db::text(q, 0);
    return out;
}

// The spelling here is the one editedColumn returns, and writeCell compares it exactly with "PC",
// "PV" and "mostrar"; a change of case here would break those tests.
const QStringList kEditable = {QStringLiteral("articulo"),     QStringLiteral("PC"),        QStringLiteral("PV"),
                               QStringLiteral("stock_actual"), QStringLiteral("stock_min"), QStringLiteral("stk2"),
                               QStringLiteral("stk3"),         QStringLiteral("mostrar")};

}  // namespace

QString cellText(const QVariant& value)
{
    // A NULL and an empty text look the same in the table.
    if (value.isNull()) return {};
    return value.toString();
}

Table read(QSqlDatabase db, const Query& query, const QString& orderBy)
{
    const QString sql = query.withOrder(orderBy);
    QSqlQuery q = Db::exec(db, sql, query.params, QStringLiteral("almacen_artic2"));
    Table t;
    const QSqlRecord rec = q.record();
    // The headings are taken before the first row, so a listing without rows still has its
    // columns.
    t.columns = Db::columnNames(db, sql, rec);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < rec.count(); ++i) row << cellText(q.value(i));
        t.rows << row;
    }
    return t;
}

// Each level has two forms of one filter: the first opens a WHERE, the second continues a
// condition already there. Level "0" gives blanks, which filter nothing. The text must match
// exactly; anything else gives no value, so the caller can tell a bad level from no filter.
std::optional<DisplayLevel> displayLevel(const QString& text)
{
    if (text == u"0") return DisplayLevel{QStringLiteral(" "), QStringLiteral(" ")};
    if (text == u"1") return DisplayLevel{QStringLiteral(" WHERE  mostrar = 1 "), QStringLiteral(" and  mostrar = 1 ")};
    if (text == u"2") return DisplayLevel{QStringLiteral(" WHERE  mostrar = 2 "), QStringLiteral(" and  mostrar = 2 ")};
    return std::nullopt;
}

// The piece brings its own trailing comma because stockBook puts it in the middle of a column
// list. The names are compared with their case.
std::optional<QString> stockColumn(const QString& book)
{
    if (book == u"STOCK1") return QStringLiteral(" stock_actual, ");
    if (book == u"STOCK2") return QStringLiteral(" STK2, ");
    return std::nullopt;
}

Query opening(const QString& filtroMuestra, bool serials)
{
    // No condition comes before the filter, so it must be the WHERE form of displayLevel or blank.
    return {(serials ? kSerialOpeningColumns : kOpeningColumns) + kFrom + filtroMuestra};
}

QString openingOrder(int busquedaProducto)
{
    switch (busquedaProducto) {
        case 0:
            return groupOrder();
        case 1:
            return QStringLiteral(" order by id_articulo");
        case 2:
            return nameOrder();
        // An unknown setting adds no order, and the rows come as the database gives them.
        default:
            return {};
    }
}

// With STOCK2 the list reads articulo, STK2, PV and so on. The column is pasted in as SQL, so only
// a result of stockColumn belongs here.
Query stockBook(const QString& columnaStock, const QString& filtroMuestra)
{
    return {QStringLiteral("select grupo, subgrupo, id_articulo, articulo, ") + columnaStock +
            QStringLiteral(" PV, PC, pv_unidad, stock_actual_unid, stock_min, mostrar") + kFrom + filtroMuestra};
}

Query displayLevelList(const QString& filtroMuestra) { return {kStockColumns + kFrom + filtroMuestra}; }

// With minimums of 5 and 20 the highest is 20: a stock of 12 with a minimum of 5 passes the second
// comparison and fails the first, so it stays out.
QString belowMinimumCondition()
{
    // The second comparison holds for every row the first one keeps (a NULL minimum keeps
    // none, and max() ranks numbers and text as the row comparison does), so the rows are
    // the same; it lets the stock index pick the few low rows instead of visiting them all.
    return QStringLiteral("stock_actual < stock_min AND stock_actual < (SELECT max(stock_min) FROM articulos)");
}

Query lowStock()
{
    // The order is already part of this statement, so it is read with an empty order; a second
    // ORDER BY would not be valid SQL.
    return {QStringLiteral("select * from almacen_artic1 where ") + belowMinimumCondition() +
            QStringLiteral(" ORDER BY stock_actual")};
}

Query belowMinimum()
{
    // Unlike lowStock, this ends in a space and without an order, which belowMinimumOrder
    // supplies.
    return {QStringLiteral("select grupo, subgrupo, id_articulo, articulo, stock_actual, "
                           "\"medidas_ventas.descripcion\", PV, PC, stock_actual_unid, stock_min") +
            kFrom + QStringLiteral(" where ") + belowMinimumCondition() + u' '};
}

QString belowMinimumOrder() { return QStringLiteral(" ORDER BY stock_actual"); }

Query search(Search by, const QString& text, bool serials)
{
    return {(serials ? kSerialOpeningColumns : kSearchColumns) + kFrom + QStringLiteral("where ") +
                conditionColumn(by) + kLike,
            {pattern(by, text)}};
}

Query secondBookSearch(Search by, const QString& text, const QString& filtroMuestraAnd)
{
    // Searches by name or code also show mostrar and apply the filter. Searches by group or
    // sub-group do neither, and the filter passed in is ignored.
    const bool byName = by == Search::Product || by == Search::Code;
    return {(byName ? kSecondNameColumns : kSecondGroupColumns) + kFrom + QStringLiteral("where ") +
                conditionColumn(by) + kLike + (byName ? filtroMuestraAnd : QString()),
            {pattern(by, text)}};
}

// The order follows what was searched: group searches keep the products of a group together, the
// others sort by the column looked in.
QString searchOrder(Search by)
{
    switch (by) {
        case Search::Category:
        case Search::Subcategory:
            return groupOrder();
        case Search::Product:
            return nameOrder();
        case Search::Code:
            return QStringLiteral(" order by id_articulo");
    }
    return {};
}

Query brandModel(const QString& marca, const QString& modelo, const QString& filtroMuestraAnd)
{
    // Both conditions must hold, and the values follow the order of the question marks. A NULL
    // brand or model matches no pattern, so such rows do not appear even when the box is empty.
    return {kBrandColumns + kFrom + QStringLiteral("where marca") + kLike + QStringLiteral("and modelo") + kLike +
                filtroMuestraAnd,
            {contains(marca), contains(modelo)}};
}

Query secondBookBrandModel(bool byBrand, const QString& marca, const QString& modelo, const QString& filtroMuestraAnd)
{
    // Only the text of the chosen column is used; the other one is ignored.
    return {kSecondBrandColumns + kFrom + QStringLiteral("where ") +
                (byBrand ? QStringLiteral("marca") : QStringLiteral("modelo")) + kLike + filtroMuestraAnd,
            {contains(byBrand ? marca : modelo)}};
}

Query nameWithStrings(const QString& name, const QString& first, const QString& second, const QString& filtroMuestraAnd)
{
    // The name must start with the first text and contain the other two in either order: "cable",
    // "rojo" and "2m" find "cable 2m rojo".
    return {kBrandColumns + kFrom + QStringLiteral("where articulo") + kLike + QStringLiteral("and articulo") + kLike +
                QStringLiteral("and articulo") + kLike + filtroMuestraAnd,
            {prefix(name), contains(first), contains(second)}};
}

Query oneGroup(const QString& grupo)
{
    // Compared for equality, so a star in the group's name is a plain character here.
    return {QStringLiteral("select grupo, subgrupo, articulo, stock_actual, PV, pv_unidad, stock_actual_unid") + kFrom +
                QStringLiteral("where grupo = ? "),
            {grupo}};
}

Query storeRows(const QString& codLocal)
{
    return {QStringLiteral("select * from almacen_artic1 where cod_local = ? "), {codLocal}};
}

QString groupOrder() { return QStringLiteral(" order by grupo, subgrupo, articulo"); }
QString nameOrder() { return QStringLiteral(" order by articulo"); }

// Keeps the order of rid, unlike groupsWithoutSupplies, which sorts by name.
QStringList groups(QSqlDatabase db) { return firstColumn(db, QStringLiteral("select grupo from grupos order by rid")); }

QStringList subgroupsOf(QSqlDatabase db, const QString& grupo)
{
    // No wildcard is added, so a plain name matches the whole group name; one that brings its own
    // star can match several groups.
    return firstColumn(
        db, QStringLiteral("select subgrupo from subgrupos where grupo LIKE ? ESCAPE '\\' order by subgrupo"),
        {Db::likeFromWildcards(grupo)});
}

namespace {
// The code-first list starts with id_articulo, while the group-first list does not carry it at
// all. A caller that needs the code of a row cannot take it from the second.
const QString kCodeFirst =
    QStringLiteral("select id_articulo, articulo, subgrupo, grupo, stock_actual, PV, pv_unidad, stock_actual_unid");
const QString kGroupFirst =
    QStringLiteral("select grupo, subgrupo, articulo, stock_actual, PV, pv_unidad, stock_actual_unid");
}  // namespace

Query codeFirstList() { return {kCodeFirst + kFrom}; }

Query shortSearch(Search by, const QString& text)
{
    const bool codeFirst = by == Search::Code || by == Search::Product;
    // Here the text is looked for anywhere in the column, codes included, so "10" also finds 210,
    // which search would not.
    return {(codeFirst ? kCodeFirst : kGroupFirst) + kFrom + QStringLiteral("where ") + conditionColumn(by) + kLike,
            {contains(text)}};
}

// The column orden is added at the end but nothing is sorted here; the order is left to the
// caller.
Query newestShortList() { return {kGroupFirst + QStringLiteral(", orden") + kFrom}; }

Query shortLowStock()
{
    return {QStringLiteral("select grupo, subgrupo, articulo, stock_actual, stock_min, stock_actual_unid from "
                           "almacen_artic1 where ") +
            belowMinimumCondition() + QStringLiteral(" ORDER BY stock_actual")};
}

QString stockDescendingOrder() { return QStringLiteral(" order by stock_actual DESC"); }

Query tabbedOpening(const QString& filtroMuestra, bool serials)
{
    // The description goes last, so the first eleven columns keep their positions with or without
    // serials.
    return {kStockColumns + (serials ? QStringLiteral(", \"articulos.DESCRIPCION\"") : QString()) + kFrom +
            filtroMuestra};
}

namespace {
const QString kProductsTab = QStringLiteral(
    "select grupo, subgrupo, articulo, stock_actual as Stock, \"medidas_ventas.descripcion\" as medida, "
    "id_articulo as id_artic, PV, PC, moneda_venta, moneda_compra, pv_unidad, stock_actual_unid, stock_min, mostrar");
// The quotes are part of the piece, which is pasted into the statements as a literal and not
// bound.
const QString kSupplies = QStringLiteral("'INSUMOS'");
}  // namespace

Query productsTab() { return {kProductsTab + kFrom + QStringLiteral("where GRUPO <> ") + kSupplies}; }

Query suppliesTab(bool iqpf)
{
    // The observation must be exactly one of the two texts, so a supply with any other observation
    // appears in neither list.
    return {QStringLiteral("select grupo, subgrupo, id_articulo, articulo, stock_actual, PV, PC, moneda_venta, "
                           "moneda_compra, pv_unidad, stock_actual_unid, stock_min, mostrar, "
                           "\"medidas_ventas.descripcion\" as medida") +
                kFrom + QStringLiteral("where GRUPO = ") + kSupplies + QStringLiteral(" AND observacion = ? "),
            {iqpf ? QStringLiteral("IQPF") : QStringLiteral("NO IQPF")}};
}

Query productsTabSearch(const QString& name, const QString& grupo, const QString& subgrupo)
{
    // The statement already has its WHERE with the name, so the optional conditions below can each
    // begin with "and".
    Query q{
        kProductsTab + kFrom + QStringLiteral("where articulo") + kLike + QStringLiteral("and GRUPO <> ") + kSupplies,
        {contains(name)}};
    // An empty group or sub-group adds neither condition nor value. Each value is appended
    // together with its question mark, which keeps them in step: with a group and no sub-group
    // there are two values, the name and the group.
    if (!grupo.isEmpty()) {
        q.select += QStringLiteral(" and grupo = ?");
        q.params << grupo;
    }
    if (!subgrupo.isEmpty()) {
        q.select += QStringLiteral(" and subgrupo = ?");
        q.params << subgrupo;
    }
    q.select += u' ';
    return q;
}

Query codeSearch(const QString& code, const QString& filtroMuestraAnd, bool secondBook)
{
    // The filter must be the form that starts with "and", as a condition precedes it. It applies
    // to both books, whose difference lies in the column list.
    return {(secondBook ? kSecondNameColumns : kStockColumns) + kFrom + QStringLiteral("where id_articulo") + kLike +
                filtroMuestraAnd,
            {prefix(code)}};
}

QString codeOrder() { return QStringLiteral(" order by id_articulo"); }

QStringList groupsWithoutSupplies(QSqlDatabase db)
{
    return firstColumn(db, QStringLiteral("select grupo from grupos where grupo <> 'INSUMOS' order by grupo"));
}

QStringList subgroupsWithoutSupplies(QSqlDatabase db)
{
    return firstColumn(db, QStringLiteral("select subgrupo from subgrupos where grupo <> 'INSUMOS' order by subgrupo"));
}

// The code is matched whole unless it brings its own wildcards, and only rows with est equal to 0
// are listed.
Query serialPrices(const QString& code)
{
    return {
        QStringLiteral("select id_articulo, articulo, precio_unit, importe, serie, proveedor, fecha_tex, garantia, "
                       "nro_doc, est, id_detc from consul_detcompra where id_articulo LIKE ? ESCAPE '\\' and est = 0 "),
        {Db::likeFromWildcards(code)}};
}

Query sorted(Sort by)
{
    switch (by) {
        // This is the one sort that also filters: it lists only products with mostrar equal to 1,
        // the others list every row of the view.
        case Sort::ByStock:
            return {
                QStringLiteral("select grupo, subgrupo, id_articulo, articulo, stock_actual as Stock, "
                               "\"medidas_ventas.descripcion\", PV as Prec_V, moneda_venta, PC as Prec_C, pv_unidad, "
                               "stock_actual_unid, stock_min, mostrar") +
                kFrom + QStringLiteral(" WHERE  mostrar = 1 ")};
        case Sort::ByName:
        // Both use the same columns and differ only in sortOrder. The newest-first order sorts by
        // orden, which is not among the columns shown.
        case Sort::Newest:
            return {kByNameColumns + kFrom};
        case Sort::ByCode:
            return {QStringLiteral("select grupo, subgrupo, id_articulo, articulo, stock_actual, PV, PC, pv_unidad, "
                                   "stock_actual_unid, stock_min") +
                    kFrom};
    }
    return {};
}

QString sortOrder(Sort by)
{
    switch (by) {
        case Sort::ByStock:
            // Products with equal stock are put in order of name.
            return QStringLiteral(" order by stock_actual DESC, articulo");
        case Sort::ByName:
            return nameOrder();
        case Sort::ByCode:
            return QStringLiteral(" order by id_articulo");
        case Sort::Newest:
            return QStringLiteral(" order by orden DESC");
    }
    return {};
}

Query serialDetails(const QString& code)
{
    // The same columns and rows as serialPrices in another order, with the serial number and dates
    // ahead of the prices. Code that reads cells by position must know which of the two it has.
    return {QStringLiteral("select id_articulo, articulo, serie, fecha_tex, garantia, proveedor, nro_doc, "
                           "precio_unit, importe, est, id_detc from consul_detcompra "
                           "where id_articulo LIKE ? ESCAPE '\\' and est = 0 "),
            {Db::likeFromWildcards(code)}};
}

QString serialOrder() { return QStringLiteral(" order by nro_doc"); }

// Replaces the whole content of impres2 with the rows given; an empty list leaves the table empty.
// The delete and the inserts share one transaction, so a failed insert does not reach the commit
// with half a listing.
Outcome writeReportRows(QSqlDatabase db, const QList<QStringList>& rows, const QStringList& fields)
{
    // The layouts name the stock and the sale price in several ways ("Stock", "Prec_V", the
    // second book's "stk2"): the first name the listing has gives the column.
    static const QStringList kNames[] = {
        {"grupo"},        {"subgrupo"}, {"id_articulo"}, {"articulo"}, {"stock_actual", "Stock", "stk2"},
        {"PV", "Prec_V"}, {"stock_min"}};
    // Positions used when no headings come: the first six columns and the minimum in column 9, as
    // in the plain stock list.
    int columns[] = {0, 1, 2, 3, 4, 5, 9};
    if (!fields.isEmpty()) {
        for (int i = 0; i < 7; ++i) {
            // Starting from -1 marks a field as not found, and the search stops at the first
            // heading that fits. Headings grupo, articulo and Prec_V give 0, -1, -1, 1, -1, 2, -1.
            columns[i] = -1;
            for (int c = 0; c < fields.size() && columns[i] < 0; ++c)
                for (const QString& name : kNames[i])
                    if (fields[c].compare(name, Qt::CaseInsensitive) == 0) columns[i] = c;
        }
    }
    // The seven targets follow the order of kNames: the group goes to "5", the product's name to
    // "18" and the minimum to "2". Reordering one list without the other would put values in the
    // wrong fields.
    const QString insert = QStringLiteral(
        "INSERT INTO impres2 (\"5\", \"6\", \"7\", \"18\", \"9\", \"10\", \"2\") VALUES (?, ?, ?, ?, ?, ?, ?)");
    try {
        Transaction tx(db);
        Db::exec(db, QStringLiteral("DELETE FROM impres2"), {}, QStringLiteral("impres2"));
        for (const QStringList& row : rows) {
            QVariantList values;
            // A field that was not found, or that lies beyond the end of a short row, is written
            // as empty text.
            for (int col : columns) values << (col >= 0 && col < row.size() ? row[col] : QString());
            Db::exec(db, insert, values, QStringLiteral("impres2"));
        }
        tx.commit();
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("el listado para el reporte"));
    }
    return Outcome::done();
}

QString reportFile() { return QStringLiteral("\\impalmacenhotel.RPT"); }

Query editList()
{
    // Shows every column that kEditable allows, together with the code and the two group columns,
    // which cannot be edited.
    return {QStringLiteral("select id_articulo, grupo, subgrupo, articulo, PC, PV, stock_actual, stock_min, stk2, "
                           "stk3, mostrar") +
            kFrom};
}

QString editOrder() { return groupOrder(); }

Table readForEdit(QSqlDatabase db, const Query& shown, const QString& orderBy)
{
    static const QString kSelect = QStringLiteral("select ");
    // The keys are inserted right after the word select. A statement that begins otherwise is read
    // as it stands, and its rows carry no keys at the end.
    if (!shown.select.startsWith(kSelect, Qt::CaseInsensitive)) return read(db, shown, orderBy);
    // Both listing views carry the stock row's key whatever columns the listing names.
    const Query keyed{kSelect + QStringLiteral("id_articulo, cod_local, cod_u, ") + shown.select.mid(kSelect.size()),
                      shown.params};
    Table t = read(db, keyed, orderBy);
    // Moves the keys from the front to the end, so the shown columns keep the positions they had
    // without them: id_articulo, cod_local, cod_u, A, B becomes A, B, id_articulo, cod_local,
    // cod_u. kEditKeys has to equal the number of names inserted above.
    const auto keysLast = [](QStringList& cells) { cells = cells.mid(kEditKeys) + cells.mid(0, kEditKeys); };
    keysLast(t.columns);
    for (QStringList& row : t.rows) keysLast(row);
    return t;
}

std::optional<QString> editedColumn(const QString& heading)
{
    // The listings that rename a column name the one they show.
    static const std::pair<const char*, const char*> kAliases[] = {
        {"Stock", "stock_actual"}, {"Prec_V", "PV"}, {"Prec_C", "PC"}};
    // A heading that is no alias is looked up as it is. "prec_v" becomes PV, "pc" comes back as
    // PC, and "grupo" gives nothing because it is not editable.
    QString column = heading;
    for (const auto& [alias, name] : kAliases)
        if (heading.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0) column = QLatin1String(name);
    for (const QString& c : kEditable)
        if (c.compare(column, Qt::CaseInsensitive) == 0) return c;
    return std::nullopt;
}

bool isEditable(const QString& column) { return editedColumn(column).has_value(); }

// Saves one cell after checking, in this order, the user's level, the column and the value;
// nothing is written until all three pass. Stock columns go through StockTransfer, the others
// through a direct update of articulos.
Outcome writeCell(QSqlDatabase db, int nivelUsuario, const QString& idArticulo, const QString& codLocal,
                  const QString& codU, const QString& column, const QString& text, const QString& usuario,
                  const QString& caption)
{
    const QString named = caption.trimmed().isEmpty() ? column : caption.trimmed();
    if (nivelUsuario != 1) return Outcome::refused(msgNoPermission());
    // The column name put into the statement comes from the fixed list, never from the grid.
    const std::optional<QString> name = editedColumn(column);
    if (!name) return Outcome::refused(QStringLiteral("operacion no permitida"));
    // The product's name is stored just as typed. The other columns replace this value with a
    // number below.
    QVariant value = text;
    double number = 0;
    if (name->compare(u"articulo", Qt::CaseInsensitive) != 0) {
        bool ok = false;
        number = text.trimmed().toDouble(&ok);
        if (!ok) return Outcome::refused(QStringLiteral("Debe escribir un numero en ") + named);
        // The two prices have the limit for amounts, and every other numeric column, mostrar
        // included, the one for counts.
        const bool amount = *name == u"PC" || *name == u"PV";
        const double max = amount ? QuantityLimits::kMaxAmount : QuantityLimits::kMaxCount;
        // Checked while still a floating number: only a value in range becomes an integer.
        if (!QuantityLimits::within(number, max)) return Outcome::refused(QuantityLimits::msgOutOfRange(named, max));
        value = *name == u"mostrar" ? QVariant(qint64(number)) : QVariant(number);
    }
    try {
        Transaction tx(db);
        if (StockTransfer::isStockColumn(*name)) {
            // A stock count is a correction with its movement row, on the listed stock row.
            const Outcome corrected =
                StockTransfer::correctStock(db, {idArticulo, {}, codLocal, codU, *name, number, usuario});
            // Returning here skips the commit, so a refused correction is not made permanent.
            if (!corrected) return corrected;
        } else {
            // The update finds the product by its code alone; the store and unit keys only matter
            // for stock columns.
            const QSqlQuery q = Db::exec(
                db, QStringLiteral("UPDATE articulos SET ") + *name + QStringLiteral(" = ? WHERE id_articulo = ?"),
                {value, idArticulo}, QStringLiteral("articulos"));
            // No row changed means that no product has this code. That is reported as a refusal,
            // since the statement itself raises no error.
            if (q.numRowsAffected() < 1) return Outcome::refused(StockTransfer::msgDirectChangeFailed());
        }
        tx.commit();
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("el cambio del producto ") + idArticulo);
    }
    return Outcome::done();
}

QString msgNoPermission() { return QStringLiteral(" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION"); }

}  // namespace CatalogueListing
