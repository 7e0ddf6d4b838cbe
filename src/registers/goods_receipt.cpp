/*
 * Turns a search request into one query over the movimientos2a view and returns its rows as text,
 * with optional totals and column widths. list() checks the dates when the search needs them,
 * planOf() chooses columns, condition, bound values and order, and list() assembles and runs the
 * SQL. Typed values travel as bound parameters and are not joined into the SQL text. The remaining
 * functions stage grid rows for printing and post purchases to the stock card, handing the work to
 * PrintStaging and StockCardRepost.
 */
#include "registers/goods_receipt.h"

#include "data/db.h"
#include "registers/stock_card_repost.h"
#include "stock/movement_report.h"
#include "values/values.h"

#include <QDate>
#include <QVariant>
#include <QVariantList>
#include <cmath>

namespace GoodsReceipt {

namespace {

const QString kView = QStringLiteral("movimientos2a");
// The doubled backslash is one character in the SQL, the escape sign of the pattern. Bind only
// text that has passed through Db::likeFromWildcards, as beginsWith() and contains() do.
const QString kLike = QStringLiteral(" LIKE ? ESCAPE '\\'");

// How a list reads: its columns (empty: every one), condition, bound values, order,
// whether it totals, and the widths it sets.
struct Plan {
    QStringList columns;
    QString where;
    QVariantList params;
    QString order;
    bool totals = false;
    std::vector<ColumnWidth> widths;
};

using Range = BoxDates;

// A typed text as a pattern: the old "*" and "?" keep their meaning.
QString beginsWith(const QString& text) { return Db::likeFromWildcards(text + QLatin1Char('*')); }
// "tec" goes in as "*tec*", so it matches at any position; beginsWith() would pass "tec*".
QString contains(const QString& text)
{
    return Db::likeFromWildcards(QLatin1Char('*') + text + QLatin1Char('*'));
}

// Binds a whole number as an integer and anything else as a double: "1250" gives the integer 1250,
// "12.5" stays 12.5. The 9e15 limit lies just under 2^53, up to which a double holds every whole
// number exactly, and the finite test comes first so that the cast has a defined result.
QVariant numberValue(const QString& text)
{
    const double v = Val(text);
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) return QVariant(qint64(v));
    return QVariant(v);
}

QString dateOrder(int modoInventario)
{
    // Lines of one number (or one date) keep the order they were saved in.
    return modoInventario == 2 ? QStringLiteral("nro_doc, id_detc") : QStringLiteral("id_detc");
}

// An empty list means no column choice, which list() turns into SELECT *.
QStringList listColumns(const Request& r)
{
    return r.modoInventario == 1 ? serialColumns() : QStringList{};
}

// Only describes the query; nothing is read here. The values in params must stand in the order of
// the question marks in where. The switch names every Search value and has no default, so a new
// value needs its own case, or it would yield an empty plan that lists the whole view.
Plan planOf(const Request& r, const Range& range)
{
    Plan p;
    switch (r.search) {
    case Search::Dates:
        p.columns = listColumns(r);
        p.where = QStringLiteral("fecha_num >= ? AND fecha_num <= ?");
        p.params = {range.desde, range.hasta};
        // The book condition adds a third question mark, so its value is appended after the two
        // dates. In mode 1 the book is not looked at.
        if (r.modoInventario != 1 && !r.stockBook.isEmpty()) {
            p.where += QStringLiteral(" AND STK") + kLike;
            p.params << beginsWith(r.stockBook);
        }
        p.order = dateOrder(r.modoInventario);
        p.totals = true;
        break;
    case Search::Code:
        // Outside mode 1 this search has its own column list, where the article and supplier
        // searches take every column.
        p.columns = r.modoInventario == 1 ? serialColumns() : codeColumns();
        p.where = QStringLiteral("id_articulo") + kLike;
        p.params = {contains(r.text)};
        p.totals = true;
        break;
    case Search::Article:
        p.columns = listColumns(r);
        p.where = QStringLiteral("articulo") + kLike;
        p.params = {contains(r.text)};
        p.totals = true;
        break;
    case Search::Supplier:
        p.columns = listColumns(r);
        p.where = QStringLiteral("proveedor") + kLike;
        p.params = {beginsWith(r.text)};
        p.order = QStringLiteral("fecha_num, id_detc");
        p.totals = true;
        break;
    case Search::Serial:
        p.where = QStringLiteral("serie") + kLike;
        p.params = {beginsWith(r.text)};
        break;
    case Search::Guide:
        // The supplier's number as it was typed ("F001-4521").
        p.where = QStringLiteral("nro_guia = ?");
        p.params = {r.text.trimmed()};
        // Column indexes count from 0, so this sets the sixth column of the view.
        p.widths = {{5, 2}};
        break;
    case Search::DocNumber:
    case Search::InternalNumber:
        p.where = QStringLiteral("nro_doc = ?");
        // The document number is compared as a number, unlike the guide, which is compared as
        // trimmed text.
        p.params = {numberValue(r.text)};
        if (r.search == Search::InternalNumber) p.widths = {{5, 2}};
        break;
    case Search::StockBook:
        p.where = QStringLiteral("STK") + kLike;
        p.params = {beginsWith(r.text)};
        p.order = QStringLiteral("fecha_num, id_detc");
        break;
    case Search::ToPost:
        // A line saved without a book (one stock book) is of the first.
        p.where = QStringLiteral("contab = 0 AND (STK = ? OR STK IS NULL)");
        p.params = {QStringLiteral("STK1")};
        p.order = QStringLiteral("fecha_num, articulo, id_detc");
        p.widths = {{5, 2}};
        break;
    case Search::Annulled:
        // Lines are saved without a book outside the two-book mode: an empty stock-book
        // box takes every line, as in the date list.
        p.where = QStringLiteral("fecha_num >= ? AND fecha_num <= ? AND contab = 1");
        p.params = {range.desde, range.hasta};
        if (!r.stockBook.isEmpty()) {
            p.where += QStringLiteral(" AND STK") + kLike;
            p.params << beginsWith(r.stockBook);
        }
        p.order = dateOrder(r.modoInventario);
        break;
    // With no condition, the whole view is listed.
    case Search::Purchases:
        p.order = QStringLiteral("nro_doc, id_detc");
        p.widths = {{4, 3000}};
        break;
    }
    return p;
}

bool needsDates(Search s) { return s == Search::Dates || s == Search::Annulled; }

// Rounds to the nearest hundredth instead of cutting off: 19.99 * 100 comes out just below 1999 in
// binary, and a plain cast would give 1998.
Cents hundredths(double v) { return Cents(std::llround(v * 100.0)); }

}  // namespace

const QStringList& serialColumns()
{
    static const QStringList c{QStringLiteral("nro_doc"),     QStringLiteral("cantidad"),     QStringLiteral("precio_unit"),
                               QStringLiteral("moneda"),      QStringLiteral("id_articulo"),  QStringLiteral("articulo"),
                               QStringLiteral("serie"),       QStringLiteral("fecha_num"),    QStringLiteral("fecha_compra"),
                               QStringLiteral("garantia"),    QStringLiteral("proveedor")};
    return c;
}

const QStringList& codeColumns()
{
    static const QStringList c{QStringLiteral("nro_doc"),  QStringLiteral("fecha_num"),   QStringLiteral("precio_unit"),
                               QStringLiteral("cantidad"), QStringLiteral("importe"),     QStringLiteral("articulo"),
                               QStringLiteral("id_articulo"), QStringLiteral("STK"),      QStringLiteral("tipo_doc"),
                               QStringLiteral("nro_guia"), QStringLiteral("contab"),      QStringLiteral("moneda")};
    return c;
}

// Refused dates return before any SQL is built. Of the messages boxDates() gives, only the first
// is passed on.
Result list(QSqlDatabase db, const Request& request)
{
    Result out;
    Range range;
    if (needsDates(request.search)) {
        range = boxDates(request.desde, request.hasta);
        if (!range) {
            out.fail(range.messages.value(0));
            return out;
        }
    }
    const Plan plan = planOf(request, range);
    // The totals read the lines' importe and cantidad by name, after the shown columns.
    QString sql = QStringLiteral("SELECT ") +
                  (plan.columns.isEmpty() ? QStringLiteral("*") : plan.columns.join(QStringLiteral(", ")));
    // These two are added even when the list already shows them, so their place is known whatever
    // the plan's columns are. The code list has 12 columns, so its query returns 14, with importe
    // at index 12 and cantidad at 13.
    if (plan.totals) sql += QStringLiteral(", importe, cantidad");
    sql += QStringLiteral(" FROM ") + kView;
    if (!plan.where.isEmpty()) sql += QStringLiteral(" WHERE ") + plan.where;
    if (!plan.order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + plan.order;

    QStringList columns;
    Totals totals;
    try {
        Db::readText(db, sql, kView, {.params = plan.params, .columns = &columns}, [&](const Db::TextRow& row) {
            // The two added cells are left out of the row shown; for the code list, 14 - 2 = 12
            // cells are kept.
            const int shown = plan.totals ? row.count() - 2 : row.count();
            QStringList cells;
            cells.reserve(shown);
            for (int c = 0; c < shown; ++c) cells << row.text(c);
            out.rows << cells;
            if (plan.totals) {
                // Each line is rounded before it is added, so the sum runs on integers: 0.10 and
                // 0.20 add as 10 + 20 = 30, with no binary drift.
                totals.importe += hundredths(row.number(shown));
                totals.cantidad += hundredths(row.number(shown + 1));
            }
        });
    } catch (const DbError& e) {
        // A fresh result is returned, so rows read before the failure are dropped instead of
        // passing for a full list.
        Result failed;
        failed.failRead(e, QStringLiteral("el ingreso de artículos"), kView);
        return failed;
    }
    // The names lose the same two entries as the cells, which keeps headings and cells in step.
    if (plan.totals) columns = columns.mid(0, columns.size() - 2);
    out.columns = columns;
    // A totalling list that finds no lines still returns totals, both 0. A list that does not
    // total leaves them unset, and the window tells the two cases apart.
    if (plan.totals) out.totals = totals;
    out.widths = plan.widths;
    return out;
}

// The cast drops any decimals: "12.9" gives 12.
qint64 leadingNumber(const QString& text) { return qint64(Val(text)); }

std::optional<PrintStaging::FieldMap> printMap(const QString& tipoMovimiento)
{
    // The same fill by kind of movement as the movement report's hidden print.
    const std::optional<MovementReport::PrintMap> map = MovementReport::movementTypeMap(tipoMovimiento);
    // Nothing is returned in two cases: the kind of movement is unknown, or its map gives no field
    // map.
    return map ? map->fieldMap() : std::nullopt;
}

PrintStaging::StageOutcome stagePrint(QSqlDatabase db, const QVector<QStringList>& gridRows,
                                      const QString& tipoMovimiento)
{
    const QString what = QStringLiteral("el ingreso de artículos");
    const std::optional<PrintStaging::FieldMap> map = printMap(tipoMovimiento);
    // An unknown kind still goes through stage(), with no rows, so that rows of an earlier print
    // do not remain.
    if (!map) return PrintStaging::stage(db, {}, what);
    return PrintStaging::stageGrid(db, gridRows, *map, what);
}

Outcome postToStockCard(QSqlDatabase db)
{
    const StockCardRepost::Result posted = StockCardRepost::postPurchaseBatch(db, StockCardRepost::inputFromState());
    Outcome out;
    out.ok = posted.ok;
    out.messages = posted.messages;
    out.notices = posted.notices;
    if (out.ok) {
        // On success the repost's own closing notice is replaced by "fin"; its other notices stay.
        // After a failure, messages and notices pass through unchanged.
        out.notices.removeAll(StockCardRepost::doneNotice());
        out.notice(QStringLiteral("fin"));
    }
    return out;
}

}  // namespace GoodsReceipt
