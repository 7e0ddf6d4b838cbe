/*
 * Builds the queries behind the stock listings, works out the value and net profit of the stock,
 * and holds the edits of a grid until they are saved. Most functions here only return a Query: a
 * view, its columns, a condition and the values bound to it. read runs one and gives back a table
 * of text, which value can total. EditModel::open runs an EditSource with the key columns put in
 * front, setData keeps what the user types beside the stored values, and submitRow checks one row
 * and writes it. Until submitRow succeeds, typed changes live in the model alone.
 */
#include "stock/stock_lists.h"

#include "forms/column_sort.h"
#include "stock/catalogue_listing.h"
#include "stock/quantity_limits.h"
#include "stock/stock_transfer.h"
#include "values/values.h"

#include <QSqlRecord>
#include <algorithm>
#include <optional>
#include <cmath>

namespace StockLists {

namespace {

// These two names also choose the list of writable columns in writesBack; a query on another view
// gets the sub-category list there.
const QString kStoreView = QStringLiteral("almacen_artic1");
const QString kCatalogueView = QStringLiteral("almacen_artic2");

// Quoting makes a name with a dot, such as articulos.DESCRIPCION, one column name instead of a
// table and its column. A quote inside the name is doubled so that it does not end the name early.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// An empty list means every column, in the view's own order. Code that reads cells by position
// depends on that order.
QString columnList(const QStringList& columns)
{
    if (columns.isEmpty()) return QStringLiteral("*");
    QStringList out;
    for (const QString& c : columns) out << quoted(c);
    return out.join(QStringLiteral(", "));
}

// The keys come first so that EditModel::open can cut them off by count. For subgrupos2 with its
// key, no columns and the order subgrupo, the result is SELECT "id_subgrupo", * FROM "subgrupos2"
// ORDER BY subgrupo. The condition and the order go into the text as they are, so values belong in
// q.params behind a ? and not in q.where.
QString selectSql(const Query& q, const QStringList& keys, const QString& orderBy)
{
    QStringList select;
    for (const QString& k : keys) select << quoted(k);
    select << columnList(q.columns);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), quoted(q.view));
    if (!q.where.isEmpty()) sql += QStringLiteral(" WHERE ") + q.where;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

// The key columns that find one row of an edited view.
QStringList keysOf(const QString& view)
{
    // The number of keys matters as well as their names: submitRow takes a row with three keys for
    // a stock row. Any other view opened for editing must therefore have these three columns.
    if (view == QLatin1String("subgrupos2")) return {QStringLiteral("id_subgrupo")};
    return {QStringLiteral("id_articulo"), QStringLiteral("cod_local"), QStringLiteral("cod_u")};
}

// Decides which typed cells submitRow checks and stores as numbers; the rest are bound as text.
// Case is ignored because the views spell some names in two ways, such as PV_unidad and pv_unidad.
bool isNumberColumn(const QString& column)
{
    static const QStringList numbers{QStringLiteral("stock_actual"),
                                     QStringLiteral("stock_min"),
                                     QStringLiteral("stock_actual_unid"),
                                     QStringLiteral("stock_actual1"),
                                     QStringLiteral("stock_actual_unid1"),
                                     QStringLiteral("en_transito"),
                                     QStringLiteral("PV"),
                                     QStringLiteral("PV_unidad"),
                                     QStringLiteral("PC"),
                                     QStringLiteral("PV1"),
                                     QStringLiteral("PV2"),
                                     QStringLiteral("stk2"),
                                     QStringLiteral("stk3"),
                                     QStringLiteral("mostrar"),
                                     QStringLiteral("cantidad"),
                                     QStringLiteral("con_formula")};
    return numbers.contains(column, Qt::CaseInsensitive);
}

// The columns each edited view writes back to its tables (its INSTEAD OF trigger); any
// other column of the grid is shown read-only, so no change is taken that would not
// be stored (category, sub-category and code move through the product's own editors).
bool writesBack(const QString& view, const QString& column)
{
    static const QStringList storeView{
        "stock_actual", "stock_actual_unid",    "stock_actual1", "stock_actual_unid1", "en_transito",
        "ubicacion",    "FECHA_COMPRA",         "articulo",      "stock_min",          "PV",
        "PV_unidad",    "articulos.DESCRIPCION"};
    static const QStringList catalogueView{"articulo",     "PC",
                                           "PV",           "PV1",
                                           "PV2",          "pv_unidad",
                                           "stock_min",    "mostrar",
                                           "observacion",  "marca",
                                           "modelo",       "articulos.descripcion",
                                           "stock_actual", "stock_actual_unid",
                                           "stk2",         "stk3"};
    static const QStringList subcategoryView{"subgrupo",     "grupo",         "moneda_compra",
                                             "moneda_venta", "medida_compra", "medida_venta",
                                             "descripcion2", "con_formula",   "formula"};
    if (view == kStoreView) return storeView.contains(column, Qt::CaseInsensitive);
    if (view == kCatalogueView) return catalogueView.contains(column, Qt::CaseInsensitive);
    return subcategoryView.contains(column, Qt::CaseInsensitive);
}

// Prices are amounts; every other number column a count.
bool isAmountColumn(const QString& column)
{
    // Picks the upper limit submitRow applies: kMaxAmount for these columns, kMaxCount for the
    // other numbers.
    static const QStringList amounts{"PV", "PV_unidad", "PC", "PV1", "PV2"};
    return amounts.contains(column, Qt::CaseInsensitive);
}

// A number as plain text, without the noise a sum of binary fractions leaves.
QString plainText(double value) { return QString::number(roundHalfAway(value, 2), 'g', 15); }

// Rounds to two decimals but keeps a number, for totals that are formatted afterwards.
double cents(double value) { return roundHalfAway(value, 2); }

// A row too short to have the column counts as zero, so one incomplete row does not stop a total.
double cellNumber(const QStringList& row, int column) { return column < row.size() ? Val(row[column]) : 0.0; }

// The valued listing's purchase currency (column 9) and sale currency (column 11): a
// sub-category may buy in one currency and sell in the other.
constexpr int kPurchaseCurrency = 9;
constexpr int kSaleCurrency = 11;

bool isDollar(const QStringList& row, int currencyColumn)
{
    // value() gives an empty text for a column the row lacks, which is not a dollar row, so its
    // price is used without conversion.
    return row.value(currencyColumn).compare(u"Dolares", Qt::CaseInsensitive) == 0;
}

// Called without arguments it lists the whole catalogue. A condition passed in needs one entry in
// params for each ? it holds, in the same order.
Query catalogueColumns(const QString& where = {}, const QVariantList& params = {})
{
    return {kCatalogueView,
            {QStringLiteral("id_articulo"), QStringLiteral("articulo"), QStringLiteral("subgrupo"),
             QStringLiteral("grupo"), QStringLiteral("stock_actual"), QStringLiteral("PV"), QStringLiteral("PC"),
             QStringLiteral("pv_unidad"), QStringLiteral("stock_actual_unid")},
            where,
            params};
}

// The layout shared by the category and sub-category views. It leaves out id_articulo and PC,
// unlike catalogueColumns.
QStringList categoryColumns()
{
    return {QStringLiteral("grupo"),
            QStringLiteral("subgrupo"),
            QStringLiteral("articulo"),
            QStringLiteral("stock_actual"),
            QStringLiteral("PV"),
            QStringLiteral("pv_unidad"),
            QStringLiteral("stock_actual_unid")};
}

// The leading % lets the text match anywhere in the value, not just at its start. The conditions
// that bind this pattern must keep their ESCAPE '\' clause.
QString contains(const QString& text) { return QStringLiteral("%") + Db::likePrefix(text); }

// Takes the first column of each row, so the statement must select the wanted name first.
QStringList names(QSqlDatabase db, const QString& sql, const QString& table)
{
    QSqlQuery q = Db::exec(db, sql, {}, table);
    QStringList out;
    while (q.next()) out << Db::text(q, 0);
    return out;
}

}  // namespace

// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 comes out as 0.3. NULL
// becomes an empty text. EditModel::setData compares typed text with this form to tell whether a
// cell really changed.
QString cellText(const QVariant& value)
{
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

Table read(QSqlDatabase db, const Query& query, const QString& orderBy)
{
    // Straight from SQLite as text, each value as cellText writes it: the stock views
    // list thousands of rows of twenty-five columns.
    Table t;
    Db::TextRead how;
    how.params = query.params;
    how.columns = &t.columns;
    // Must stay the same format as in cellText, or a number would read differently in the list and
    // in the editing grid.
    how.realText = [](double v) { return QString::number(v, 'g', 15); };
    Db::readText(db, selectSql(query, {}, orderBy), query.view, how, [&t](const Db::TextRow& row) {
        QStringList cells;
        const int n = row.count();
        cells.reserve(n);
        for (int c = 0; c < n; ++c) cells << row.text(c);
        t.rows << cells;
    });
    return t;
}

void sortRows(QList<QStringList>& rows, int column) { ColumnSort::sortRows(rows, column); }

Query storeRows(const QString& codLocal) { return {kStoreView, {}, QStringLiteral("cod_local = ?"), {codLocal}}; }

// The values are bound by position: the store code for the first ?, the name pattern for the
// second.
Query storeRowsByName(const QString& codLocal, const QString& articulo)
{
    return {kStoreView,
            {},
            QStringLiteral("cod_local = ? AND articulo LIKE ? ESCAPE '\\'"),
            {codLocal, Db::likePrefix(articulo)}};
}

Query storeRowsByCode(const QString& codLocal, const QString& idArticulo)
{
    return {kStoreView,
            {},
            QStringLiteral("cod_local = ? AND id_articulo LIKE ? ESCAPE '\\'"),
            {codLocal, Db::likePrefix(idArticulo)}};
}

Query belowMinimum() { return {kStoreView, {}, CatalogueListing::belowMinimumCondition()}; }

// Takes its condition from the same place as belowMinimum, so both pick the same rows; only the
// columns are narrowed to six.
Query belowMinimumShort()
{
    return {kStoreView,
            {QStringLiteral("grupo"), QStringLiteral("subgrupo"), QStringLiteral("articulo"),
             QStringLiteral("stock_actual"), QStringLiteral("stock_min"), QStringLiteral("stock_actual_unid")},
            CatalogueListing::belowMinimumCondition()};
}

Query stores() { return {QStringLiteral("locales")}; }

// If several stores are marked as predefinido, the one with the lowest rid is taken. No valid code
// gives nullopt, which callers must handle apart from a real code.
std::optional<QString> ownStore(QSqlDatabase db)
{
    const QVariant code =
        Db::scalar(db, QStringLiteral("SELECT cod_local FROM locales WHERE predefinido <> 0 ORDER BY rid LIMIT 1"), {},
                   QStringLiteral("locales"));
    if (!code.isValid()) return std::nullopt;
    return code.toString();
}
Query subcategories() { return {QStringLiteral("subgrupos2")}; }

// The entries go by column position, not by name, so they hold only while the listed columns keep
// their order. A column without an entry, such as 5 or 8, is not mentioned at all.
const std::vector<ColumnLook>& storeListLook()
{
    static const std::vector<ColumnLook> look{{1, 2},
                                              {2, 2},
                                              {3, 3000},
                                              {4, -1, QStringLiteral("stock tienda")},
                                              {6, 2},
                                              {7, -1, QStringLiteral("PV paqt")},
                                              {9, -1, QStringLiteral("stock unid")},
                                              {10, 2},
                                              {11, 2000},
                                              {12, 2},
                                              {13, 2000},
                                              {14, 2},
                                              {15, 2},
                                              {16, 2, QStringLiteral("medida")},
                                              {17, 2, QStringLiteral("cant. paqt")}};
    return look;
}

QString msgNoProduct() { return QStringLiteral("Debe escribir un producto"); }
QString msgNoCode() { return QStringLiteral("Debe escribir un codigo"); }
QString msgNotAllowed() { return QStringLiteral("operacion no permitida"); }

// The valued queries ask for all the view's columns because value reads its cells by position; a
// shorter column list would shift them.
Query valuedAll() { return {kCatalogueView}; }
Query valuedBySubcategory(const QString& subgrupo)
{
    return {kCatalogueView, {}, QStringLiteral("subgrupo = ?"), {subgrupo}};
}
Query valuedByCategory(const QString& grupo) { return {kCatalogueView, {}, QStringLiteral("grupo = ?"), {grupo}}; }

QStringList subcategoryNames(QSqlDatabase db)
{
    return names(db, QStringLiteral("SELECT subgrupo FROM subgrupos ORDER BY subgrupo"), QStringLiteral("subgrupos"));
}

// Keeps the order of rid, while subcategoryNames sorts by name.
QStringList categoryNames(QSqlDatabase db)
{
    return names(db, QStringLiteral("SELECT grupo FROM grupos ORDER BY rid"), QStringLiteral("grupos"));
}

// In the same order as the three cells value adds to computed for each row.
QStringList Valuation::headings()
{
    return {QStringLiteral("TOT_COMPRA "), QStringLiteral("TOT_VENTA "), QStringLiteral("ganancia ")};
}

// Takes prices from columns 6 and 10, the stock from 4 and the minimum from 5. With tipoCambio
// 3.5, a purchase price of 10 in Dolares, a sale price of 50 in another currency, stock 4 and
// minimum 2, the purchase price becomes 35, and the row adds 140 to compra, 200 to venta and 70 to
// minimo. No rows give zero totals and an empty computed list.
Valuation value(const QList<QStringList>& rows, double tipoCambio)
{
    Valuation v;
    double compra = 0, venta = 0, minimo = 0;
    for (const QStringList& row : rows) {
        // Each price has its own currency column, so the purchase side may be converted while the
        // sale side of the same row is not.
        const double pc = cellNumber(row, 6) * (isDollar(row, kPurchaseCurrency) ? tipoCambio : 1.0);
        const double pv = cellNumber(row, 10) * (isDollar(row, kSaleCurrency) ? tipoCambio : 1.0);
        const double rowCompra = pc * cellNumber(row, 4);
        const double rowVenta = pv * cellNumber(row, 4);
        compra += rowCompra;
        venta += rowVenta;
        minimo += pc * cellNumber(row, 5);
        const QString shownCompra = Format(rowCompra, QStringLiteral("###0.000"));
        const QString shownVenta = Format(rowVenta, QStringLiteral("###0.000"));
        // The profit is taken from the two rounded texts so that the three cells agree. For 1.0004
        // and 2.0006 the row shows 1.000, 2.001 and 1.001, where the unrounded difference would
        // show 1.000.
        v.computed << QStringList{shownCompra, shownVenta,
                                  Format(Val(shownVenta) - Val(shownCompra), QStringLiteral("###0.000"))};
    }
    // The totals are rounded once, after the sum. Three rows of 0.004 make 0.012 and show 0.01;
    // rounding each row first would lose them all.
    v.compra = cents(compra);
    v.venta = cents(venta);
    v.minimo = cents(minimo);
    v.textCompra = fmtMoney(v.compra);
    v.textVenta = fmtMoney(v.venta);
    v.textMinimo = fmtMoney(v.minimo);
    // Worked out from the formatted totals, so it is the difference of the two figures on show.
    v.textGanancia = plainText(Val(v.textVenta) - Val(v.textCompra));
    return v;
}

QString msgBadIgv() { return QStringLiteral("EL VALOR DEL IGV NO ES VALIDO"); }

NetProfit netProfit(const QString& t4, const QString& t10, const QString& igv, const QString& renta)
{
    NetProfit out;
    const double rate = Val(igv);
    // A rate of -1 would make the divisor zero. Testing the reciprocal catches that before any
    // amount is filled in.
    if (!std::isfinite(1.0 / (1.0 + rate))) {
        out.fail(msgBadIgv());
        return out;
    }
    out.igvAmount = fmtMoney(rate * (Val(t4) / (1.0 + rate)));
    out.rentaAmount = fmtMoney(Val(t10) * Val(renta));
    out.net = plainText(Val(t4) - (Val(out.rentaAmount) + Val(out.igvAmount)));
    return out;
}

// Code and name searches return the product layout with its id; the other two return the category
// layout.
Query catalogueSearch(Search by, const QString& text)
{
    const QVariantList pattern{contains(text)};
    switch (by) {
        case Search::Code:
            return catalogueColumns(QStringLiteral("id_articulo LIKE ? ESCAPE '\\'"), pattern);
        case Search::Name:
            return catalogueColumns(QStringLiteral("articulo LIKE ? ESCAPE '\\'"), pattern);
        case Search::Subcategory:
            return {kCatalogueView, categoryColumns(), QStringLiteral("subgrupo LIKE ? ESCAPE '\\'"), pattern};
        case Search::Category:
            // Leaves the switch for the return below it, which gives the function a result on
            // every path.
            break;
    }
    return {kCatalogueView, categoryColumns(), QStringLiteral("grupo LIKE ? ESCAPE '\\'"), pattern};
}

Query catalogueAll() { return catalogueColumns(); }
Query categoryView(const QString& grupo)
{
    return {kCatalogueView, categoryColumns(), QStringLiteral("grupo = ?"), {grupo}};
}
// An exact match with all the view's columns, as the valuation needs them, where categoryView
// narrows the same rows to seven.
Query chosenCategory(const QString& grupo) { return valuedByCategory(grupo); }
// Adds orden as the eighth column, the one newestOrder sorts by.
Query newestFirst() { return {kCatalogueView, categoryColumns() << QStringLiteral("orden")}; }

// id_articulo, grupo and subgrupo tell the user which product a row is; writesBack does not list
// them for this view, so they are not written through it.
Query advancedEdit()
{
    return {kCatalogueView,
            {QStringLiteral("id_articulo"), QStringLiteral("grupo"), QStringLiteral("subgrupo"),
             QStringLiteral("articulo"), QStringLiteral("PC"), QStringLiteral("PV"), QStringLiteral("stock_actual"),
             QStringLiteral("stock_min"), QStringLiteral("stk2"), QStringLiteral("stk3")}};
}

QString catalogueOrder() { return QStringLiteral("grupo, subgrupo, articulo"); }
QString newestOrder() { return QStringLiteral("orden DESC"); }
QString stockOrder() { return QStringLiteral("stock_actual DESC"); }

// Every column named here is also in the store list of writesBack. A column added here alone would
// appear in the grid but take no edits.
EditSource storeEdit(const QString& codLocal, const QString& articulo)
{
    return {{kStoreView,
             {QStringLiteral("articulo"), QStringLiteral("stock_actual"), QStringLiteral("stock_min"),
              QStringLiteral("stock_actual_unid"), QStringLiteral("PV"), QStringLiteral("PV_unidad"),
              QStringLiteral("articulos.DESCRIPCION"), QStringLiteral("FECHA_COMPRA"), QStringLiteral("ubicacion"),
              QStringLiteral("stock_actual1"), QStringLiteral("stock_actual_unid1"), QStringLiteral("en_transito")},
             QStringLiteral("cod_local = ? AND articulo LIKE ? ESCAPE '\\'"),
             {codLocal, Db::likePrefix(articulo)}},
            QStringLiteral("articulo")};
}

// The query selects all columns, and open adds id_subgrupo in front as the hidden key that finds
// the row again.
EditSource subcategoryEdit() { return {subcategories(), QStringLiteral("subgrupo")}; }

// The final true sets stockColumnsOnly, so isWritable lets only stock columns be edited, whatever
// else the listing shows. The listing's view must have the key columns from keysOf.
EditSource stockEdit(const Query& listing, const QString& orderBy) { return {listing, orderBy, true}; }

// submitRow asks this before it writes; flags and setData do not, so another user can type in a
// cell but the save is refused.
bool mayEdit(int nivelUsuario) { return nivelUsuario == 1; }
QString msgEditLevel() { return QStringLiteral("SOLO UN USUARIO DE NIVEL 1 PUEDE EDITAR EL ALMACEN"); }
QString msgNotNumber(const QString& column) { return QStringLiteral("%1 DEBE SER UN NUMERO").arg(column); }

// --- EditModel ---

EditModel::EditModel(QObject* parent) : QAbstractTableModel(parent) {}

// Replaces all rows and drops any edits still pending, so save or revert those first.
void EditModel::open(QSqlDatabase db, const EditSource& source)
{
    beginResetModel();
    source_ = source;
    rows_.clear();
    const QStringList keys = keysOf(source.query.view);
    try {
        const QString sql = selectSql(source.query, keys, source.orderBy);
        QSqlQuery q = Db::exec(db, sql, source.query.params, source.query.view);
        const QSqlRecord rec = q.record();
        // Replaces the requested columns with the names the query really returned, which is what
        // resolves an empty list. The keys are cut off the front, so column numbers in the model
        // count from the first shown column.
        source_.query.columns = Db::columnNames(db, sql, rec).mid(keys.size());
        while (q.next()) {
            Row r;
            // With three keys, result columns 0 to 2 go to r.keys and column 3 becomes the model's
            // column 0.
            for (int c = 0; c < rec.count(); ++c) (c < keys.size() ? r.keys : r.values) << q.value(c);
            // One invalid entry per value means nothing typed yet. The list must stay as long as
            // values, because setData and submitRow index it directly.
            r.typed = QVariantList(r.values.size());
            rows_.push_back(r);
        }
    } catch (...) {
        // A reset that was begun must be ended on failure too, or attached views stay waiting for
        // it. The caller still receives the error.
        endResetModel();
        throw;
    }
    endResetModel();
}

int EditModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int EditModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(source_.query.columns.size());
}

QVariant EditModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const Row& r = rows_[size_t(index.row())];
    // Typed text hides the stored value until the row is saved or reverted. An emptied cell holds
    // a valid empty text, so it counts as an edit as well.
    const QVariant typed = r.typed.value(index.column());
    return typed.isValid() ? typed.toString() : cellText(r.values.value(index.column()));
}

QVariant EditModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows get no heading; only the columns do.
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return headingOf(section);
    return QVariant();
}

void EditModel::headColumns(QString (*heading)(const QString& column))
{
    headingOf_ = heading;
    // With no columns the last index would be -1, an invalid range for the signal.
    if (columnCount() > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// submitRow uses this in its messages as well, so an error names the column as the grid does.
// Without a heading function the plain column name is shown.
QString EditModel::headingOf(int column) const
{
    const QString name = source_.query.columns.value(column);
    return headingOf_ ? headingOf_(name).trimmed() : name;
}

Qt::ItemFlags EditModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return isWritable(index.column()) ? shown | Qt::ItemIsEditable : shown;
}

// flags and setData both ask this, so a cell the view offers for editing is one the model accepts.
bool EditModel::isWritable(int column) const
{
    if (source_.stockColumnsOnly) return StockTransfer::isStockColumn(source_.query.columns.value(column));
    return writesBack(source_.query.view, source_.query.columns.value(column));
}

bool EditModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !isWritable(index.column())) return false;
    Row& r = rows_[size_t(index.row())];
    // Typing the old value back withdraws the edit: a cell showing 12 that is changed to 15 and
    // then to 12 is no longer pending. The comparison is by text, so 12.0 over 12 remains an edit.
    if (value.toString() == cellText(r.values.value(index.column()))) {
        r.typed[index.column()] = QVariant();
    } else {
        r.typed[index.column()] = value.toString();
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

// A row number out of range counts as not pending, so submitRow can be called with -1 and does
// nothing.
bool EditModel::isPending(int row) const
{
    if (row < 0 || row >= int(rows_.size())) return false;
    const QVariantList& typed = rows_[size_t(row)].typed;
    return std::any_of(typed.begin(), typed.end(), [](const QVariant& v) { return v.isValid(); });
}

// Gives the first row with unsaved edits, or -1 if there is none.
int EditModel::pendingRow() const
{
    for (int r = 0; r < int(rows_.size()); ++r)
        if (isPending(r)) return r;
    return -1;
}

void EditModel::revertRow(int row)
{
    if (row < 0 || row >= int(rows_.size())) return;
    Row& r = rows_[size_t(row)];
    // Fresh invalid entries uncover the stored values again; nothing is read from the database.
    r.typed = QVariantList(r.values.size());
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Checks every typed cell before the transaction opens, so a refusal for a bad value writes
// nothing. On any refusal or failed save the typed text stays pending, and the user can correct it
// and try again.
Outcome EditModel::submitRow(QSqlDatabase db, int row, int nivelUsuario, const QString& usuario)
{
    if (!isPending(row)) return {};
    if (!mayEdit(nivelUsuario)) return Outcome::refused(msgEditLevel());
    Row& r = rows_[size_t(row)];
    const QStringList& columns = source_.query.columns;
    const QStringList keys = keysOf(source_.query.view);
    // Three keys mean a product in one store, where stock columns must go through correctStock. A
    // subgrupos2 row has one key and takes the plain update for all its columns.
    const bool stockRow = keys.size() == 3;
    QStringList sets;
    QVariantList params;
    std::vector<StockTransfer::ColumnCorrection> counts;
    // Is -1 when the listing has no articulo column; the correction then carries an empty name.
    const int nameColumn = int(columns.indexOf(QStringLiteral("articulo")));
    for (int c = 0; c < columns.size(); ++c) {
        if (!r.typed[c].isValid()) continue;
        const QString text = r.typed[c].toString().trimmed();
        QVariant bound = text;
        if (isNumberColumn(columns[c])) {
            if (!text.isEmpty() && !isNumeric(text)) return Outcome::refused(msgNotNumber(headingOf(c)));
            const double max = isAmountColumn(columns[c]) ? QuantityLimits::kMaxAmount : QuantityLimits::kMaxCount;
            if (!text.isEmpty() && !QuantityLimits::within(Val(text), max))
                return Outcome::refused(QuantityLimits::msgOutOfRange(headingOf(c), max));
            // An emptied number cell is stored as NULL, not as zero.
            bound = text.isEmpty() ? QVariant() : QVariant(Val(text));
        }
        // A stock count is a correction with its movement row, never a bare write.
        if (stockRow && StockTransfer::isStockColumn(columns[c])) {
            // A stock count cannot be emptied this way: a correction needs a number, so a blank is
            // refused.
            if (!bound.isValid()) return Outcome::refused(msgNotNumber(headingOf(c)));
            // The name comes through data(), so a new name typed in the same row is the one passed
            // on. The store and unit come from the keys, in the order keysOf lists them.
            counts.push_back(
                {r.keys.value(0).toString(), nameColumn >= 0 ? data(index(row, nameColumn)).toString() : QString(),
                 r.keys.value(1).toString(), r.keys.value(2).toString(), columns[c], bound.toDouble(), usuario});
            continue;
        }
        // sets and params grow together, one ? for each value, so their order must stay the same.
        sets << quoted(columns[c]) + QStringLiteral(" = ?");
        params << bound;
    }
    const QString what = QStringLiteral("la fila de %1").arg(cellText(r.keys.value(0)));
    try {
        // Stock corrections and the update of the other columns share one transaction, so a row is
        // not meant to be saved in part.
        Transaction tx(db);
        for (const StockTransfer::ColumnCorrection& count : counts) {
            const Outcome corrected = StockTransfer::correctStock(db, count);
            // Returns before the commit and before the other columns are updated.
            if (!corrected) return corrected;
        }
        if (!sets.isEmpty()) {
            QStringList where;
            // IS also matches a key that is NULL, where = would find no row.
            for (const QString& k : keys) where << quoted(k) + QStringLiteral(" IS ?");
            // The keys are added after the new values because the WHERE placeholders follow those
            // of SET.
            params << r.keys;
            Db::exec(db,
                     QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(quoted(source_.query.view), sets.join(QStringLiteral(", ")),
                              where.join(QStringLiteral(" AND "))),
                     params, source_.query.view);
        }
        tx.commit();
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, what);
    }
    // Runs only after the commit. The saved cells take over the typed text without a new query:
    // 12.50 typed in PV becomes the number 12.5 and shows as 12.5. Clearing typed ends the row's
    // pending state.
    for (int c = 0; c < columns.size(); ++c) {
        if (!r.typed[c].isValid()) continue;
        const QString text = r.typed[c].toString().trimmed();
        r.values[c] = isNumberColumn(columns[c]) && !text.isEmpty() ? QVariant(Val(text)) : QVariant(text);
        r.typed[c] = QVariant();
    }
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    return {};
}

}  // namespace StockLists
