/*
 * Turns what the stock windows ask for into StockLists::Query values, plus the steps a plain query
 * cannot express: a listing summed per article, the write of the verification mark and a move
 * between two cells on screen. Typed text reaches the SQL only as bound values, mostly through
 * matching(), while view and column names are spliced into the statement. Functions that take a
 * listed row find its cells with columnOf, but the layouts address columns by index and so depend
 * on the order of the view's columns. No state is kept between calls.
 */
#include "stock/stock_location.h"

#include "values/quantity_text.h"
#include "values/values.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace StockLocation {

namespace {

// The SQL receives a single backslash as escape character, so a pattern can hold a literal % or _
// written with a backslash before it.
const QString kLike = QStringLiteral(" LIKE ? ESCAPE '\\'");

// A view's column in a condition: names with a dot or a blank are quoted.
QString columnSql(const QString& column)
{
    // A quote inside the name is doubled, so it cannot end the quoted identifier early.
    if (column.contains(u'.') || column.contains(u' '))
        return u'"' + QString(column).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return column;
}

// A column matched by an old-style pattern ("*" any run, "?" one character): the LIKE,
// and, when the pattern starts with plain text, the column at or after that text too.
// The second test is implied by the first (the columns ignore letter case in both), but
// it lets the engine read a view's joined product table by its index, where the LIKE
// alone would have it scan every stock row.
struct Match {
    QString sql;
    QVariantList params;
};
// The pattern "caf*1" gives wild = 3, so the condition becomes LIKE plus "column >= ?" with "caf"
// bound second. "*caf" gives wild = 0 and the LIKE stands alone. The values follow the order of
// the marks in the text, which callers joining two matches must keep.
Match matching(const QString& column, const QString& pattern)
{
    Match m{columnSql(column) + kLike, {Db::likeFromWildcards(pattern)}};
    qsizetype wild = 0;
    while (wild < pattern.size() && pattern[wild] != u'*' && pattern[wild] != u'?') ++wild;
    // With no wildcard in the pattern the whole text becomes the lower bound; an empty pattern
    // adds none.
    if (wild > 0) {
        m.sql += QStringLiteral(" AND ") + columnSql(column) + QStringLiteral(" >= ?");
        m.params << pattern.left(wild);
    }
    return m;
}

}  // namespace

QString stockView() { return QStringLiteral("almacen1"); }
QString brandView() { return QStringLiteral("almacen_artic"); }
QString priceView() { return QStringLiteral("articulos2"); }
QString articleView() { return QStringLiteral("articulos3"); }

StockLists::Query groups() { return {QStringLiteral("grupos")}; }
StockLists::Query allSubgroups() { return {QStringLiteral("subgrupos")}; }

StockLists::Query subgroupsOf(const QString& grupo)
{
    // Only the LIKE is used here, without the lower bound that matching() adds.
    return {QStringLiteral("subgrupos"), {}, QStringLiteral("grupo") + kLike, {Db::likeFromWildcards(grupo)}};
}

QString subgroupOrder() { return QStringLiteral("subgrupo"); }
// The columns after the name break ties between equal names, which the engine could otherwise
// return in a different order on each read.
QString nameOrder() { return QStringLiteral("articulo, id_articulo, cod_local, cod_u"); }

Verified verificationFilter(bool showVerified, bool showUnverified)
{
    // Tested first, so with both boxes unticked the answer is Unmarked, not an empty listing.
    if (!showVerified) return Verified::Unmarked;
    if (!showUnverified) return Verified::Marked;
    return Verified::All;
}

StockLists::Query subgroupRows(const QString& view, const QString& grupo, const QString& subgrupo, Verified filter)
{
    const Match byGroup = matching(QStringLiteral("grupo"), grupo);
    const Match bySubgroup = matching(QStringLiteral("subgrupo"), subgrupo);
    // Both conditions and both value lists are joined in the same order, group before sub-group;
    // the mark's value must stay last because its test is appended last. For "Ropa" and "Cama*"
    // the values are the group's LIKE, "Ropa", the sub-group's LIKE, "Cama", then "-" if filtered.
    StockLists::Query q{view, {}, byGroup.sql + QStringLiteral(" AND ") + bySubgroup.sql, byGroup.params + bySubgroup.params};
    if (filter == Verified::Unmarked) {
        q.where += QStringLiteral(" AND stock_verif = ?");
        q.params << unmarked();
    } else if (filter == Verified::Marked) {
        // A NULL mark satisfies neither "=" nor "<>", so such a row appears only when no filter is
        // set.
        q.where += QStringLiteral(" AND stock_verif <> ?");
        q.params << unmarked();
    }
    return q;
}

StockLists::Query search(const QString& view, const QString& column, const QString& typed, bool anywhere)
{
    // Typing "caf" gives "caf*", which also gets the lower bound; with `anywhere` it is "*caf*",
    // which begins with a wildcard and gets none. Wildcards inside the typed text keep their
    // meaning.
    const Match m = matching(column, anywhere ? u'*' + typed + u'*' : typed + u'*');
    return {view, {}, m.sql, m.params};
}

StockLists::Query roomLinen()
{
    return {stockView(), {}, QStringLiteral("marca = ? AND modelo = ?"), {QStringLiteral("1"), QStringLiteral("1")}};
}

StockLists::Query prices(const QString& typed)
{
    const Match m = matching(QStringLiteral("articulo"), typed + u'*');
    // The name comes first because priceLook sets the width of column 0. Since the product's code
    // is not among these columns, transferRequest refuses a row of this listing.
    return {priceView(), {QStringLiteral("articulo"), QStringLiteral("PV"), QStringLiteral("PV_unidad")}, m.sql, m.params};
}

StockLists::Query stockRows() { return {stockView()}; }

StockLists::Table stockPerArticle(QSqlDatabase db)
{
    // Written out as a statement because a Query has no place for a GROUP BY. The name and minimum
    // are grouped too, since they are selected without being summed; a code with two different
    // minimums would give two rows.
    const QString sql = QStringLiteral(
        "SELECT id_articulo, articulo, SUM(stock_actual) AS \"stock actual\", stock_min "
        "FROM articulos3 GROUP BY id_articulo, articulo, stock_min ORDER BY articulo");
    QSqlQuery q = Db::exec(db, sql, {}, articleView());
    StockLists::Table t;
    // Taken before the rows are read, so the table has its column names even when there are no
    // rows.
    const QSqlRecord rec = q.record();
    t.columns = Db::columnNames(db, sql, rec);
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < rec.count(); ++c) row << StockLists::cellText(q.value(c));
        t.rows << row;
    }
    return t;
}

// `look` is a copy, so neither operand changes. When both set the same column, both entries stay,
// the ones from `more` last.
Look operator+(Look look, const Look& more)
{
    look.widths.insert(look.widths.end(), more.widths.begin(), more.widths.end());
    look.headings.insert(look.headings.end(), more.headings.begin(), more.headings.end());
    return look;
}

Look widths(std::initializer_list<Width> list) { return {list, {}}; }

Look productLayout(int varianteVentas)
{
    Look look;
    // Column 5 is listed again by the loop below, with the same width. A variant of 2 gives 16
    // entries, a variant of 1 gives 12.
    if (varianteVentas > 1) look.widths = {{0, 2}, {5, 2}, {16, 2}, {17, 2}};
    look.widths.push_back({1, 4000});
    look.widths.push_back({2, 1100});
    for (int c = 3; c <= 12; ++c) look.widths.push_back({c, 2});
    return look;
}

Look subgroupLook()
{
    return {{{18, 2}, {19, 2}, {20, 2}},
            {{2, QStringLiteral("Principal")},
             {13, QStringLiteral("Lavanderia")},
             {14, QStringLiteral("Habitac")},
             {15, QStringLiteral("Usados")}}};
}

Look linenLook()
{
    // Unlike subgroupLook, column 20 is not touched.
    return {{{18, 2}, {19, 2}},
            {{2, QStringLiteral("Principal")},
             {13, QStringLiteral("Lavanderia")},
             {14, QStringLiteral("Habitac")},
             {15, QStringLiteral("Usados")}}};
}

Look hotelSubgroupLook() { return {{}, {{2, QStringLiteral("Principal")}, {13, QStringLiteral("Lavanderia")}}}; }

Look hotelLinenLook()
{
    return {{{18, 2}, {19, 2}},
            {{2, QStringLiteral("Principal")},
             {13, QStringLiteral("Lavanderia")},
             {14, QStringLiteral("Deposito1")},
             {15, QStringLiteral("Deposito2")}}};
}

Look priceLook() { return {{{0, 3500}}, {}}; }

QString marked() { return QStringLiteral("SI"); }
// The filter in subgroupRows compares with this very text, so changing it changes which products
// count as unverified.
QString unmarked() { return QStringLiteral("-"); }

QString msgNoProduct(const QString& idArticulo)
{
    return QStringLiteral("No existe un producto con el codigo \"%1\": no se marco nada").arg(idArticulo);
}

QString msgMainColumn() { return QStringLiteral("tiene que situarse en la columna de stock verificado"); }

// The product is looked up first because an UPDATE that matches no row is not an error in SQL and
// would pass for success. A refusal returns before any write and without a commit. A DbError from
// any step, the commit included, comes back as a failed outcome instead of being thrown.
Outcome markVerified(QSqlDatabase db, const QString& idArticulo)
{
    try {
        Transaction tx(db);
        const QVariant found =
            Db::scalar(db, QStringLiteral("SELECT id_articulo FROM articulos WHERE id_articulo = ?"), {idArticulo},
                       QStringLiteral("articulos"));
        if (!found.isValid()) return Outcome::refused(msgNoProduct(idArticulo));
        Db::exec(db, QStringLiteral("UPDATE articulos SET stock_verif = ? WHERE id_articulo = ?"), {marked(), idArticulo},
                 QStringLiteral("articulos"));
        tx.commit();
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("la marca de stock verificado de %1").arg(idArticulo));
    }
    return {};
}

// With "10" in the main cell, "2.5" in the target and "1.25" typed, the sums run on 10000, 2500
// and 1250 thousandths and give 8.75 and 3.75. Only texts are computed, and the database is not
// touched. On a refusal both texts stay empty, so the outcome must be checked before they are put
// into the cells.
ScreenMove moveOnScreen(const QString& mainCell, const QString& targetCell, const QString& quantity)
{
    ScreenMove out;
    const Quantities::Read q = Quantities::read(quantity);
    if (!q) {
        out.fail(q.message);
        return out;
    }
    // Exact thousandths: the cells show decimals, never binary noise.
    out.main = Quantities::plainText(Quantities::of(Val(mainCell)) - *q.thousandths);
    out.target = Quantities::plainText(Quantities::of(Val(targetCell)) + *q.thousandths);
    return out;
}

// If two columns share a name, the first one is found.
int columnOf(const QStringList& columns, const QString& name)
{
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QString msgNoTransfer()
{
    return QStringLiteral(
        "La lista de precios no tiene el codigo del producto: vuelva a listar el stock para hacer el traslado");
}

HandOver transferRequest(const QStringList& columns, const QStringList& row)
{
    HandOver out;
    const int code = columnOf(columns, QStringLiteral("id_articulo"));
    const int name = columnOf(columns, QStringLiteral("articulo"));
    // No columns at all means no listing, which is answered with empty texts; only a listing that
    // has columns but no code is refused. A missing name is not refused and leaves that text
    // empty.
    if (code < 0 && !columns.isEmpty()) {
        out.fail(msgNoTransfer());
        return out;
    }
    out.request.idArticulo = code >= 0 ? row.value(code) : QString();
    out.request.articulo = name >= 0 ? row.value(name) : QString();
    return out;
}

QString rowPlace(const QStringList& columns, const QStringList& row)
{
    const int use = columnOf(columns, QStringLiteral("uso"));
    return use >= 0 ? row.value(use) : QString();
}

// The order in which fields are added decides which report field each fills. Columns articulo,
// medida, stock_actual, stock_actual_unid give three fields: index 0, index 2 joined with unit 1,
// and index 3.
PrintStaging::FieldMap printMap(const QStringList& columns)
{
    const int name = columnOf(columns, QStringLiteral("articulo"));
    if (name < 0) return {};
    const int stock = columnOf(columns, QStringLiteral("stock_actual"));
    if (stock < 0) {
        // The columns shown, in order: the price view's name and its two prices.
        PrintStaging::FieldMap map;
        // Stops at three, the number of fields the report takes, or earlier when the listing is
        // narrower.
        for (int c = 0; c < columns.size() && c < 3; ++c) map << PrintStaging::Field{c};
        return map;
    }
    PrintStaging::FieldMap map{{name}};
    const int unit = columnOf(columns, QStringLiteral("medida"));
    // Without a unit column the stock is printed alone.
    map << PrintStaging::Field{stock, unit >= 0 ? std::optional<int>(unit) : std::nullopt};
    const int units = columnOf(columns, QStringLiteral("stock_actual_unid"));
    if (units >= 0) map << PrintStaging::Field{units};
    return map;
}

QString printVariant(const QStringList& columns)
{
    // The missing stock column is also what sends printMap to its price branch, so the two tests
    // must change together.
    return columnOf(columns, QStringLiteral("stock_actual")) < 0 && columnOf(columns, QStringLiteral("PV")) >= 0
               ? QStringLiteral("precios")
               : QString();
}

QString reportFile() { return QStringLiteral("\\IMPRES1.RPT"); }
QString printWhat() { return QStringLiteral("el listado de stock"); }

std::vector<int> nameColumns(const QStringList& columns, int following)
{
    const int name = columnOf(columns, QStringLiteral("articulo"));
    if (name < 0) return {};
    std::vector<int> out;
    // Clipped at the last column: with the name at index 1, `following` 4 and four columns, the
    // result is 1, 2, 3. A `following` of 0 gives the name alone.
    for (int c = name; c <= name + following && c < columns.size(); ++c) out.push_back(c);
    return out;
}

StockLists::EditSource editSource(const StockLists::Query& listing, const QString& orderBy)
{
    return StockLists::stockEdit(listing, orderBy);
}

QString msgEditWarning() { return QStringLiteral("Atencion, solo debe editar el stock de productos"); }
QString msgEditError() { return QStringLiteral("error"); }

}  // namespace StockLocation
