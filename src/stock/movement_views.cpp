/*
 * Builds the SELECT and the sale sums over one view from a single condition builder, whereOf(), so
 * a listing and its totals are filtered alike. listing() only describes the read;
 * MovementReport::read() runs it, either through list(), which turns a DbError into a failed
 * outcome, or through the plain calls, which let it through. The layouts and the print map are
 * pure functions that touch neither the database nor a grid.
 */
#include "stock/movement_views.h"

#include "data/db.h"
#include "data/sql_where.h"

#include <QSqlQuery>

namespace MovementViews {

namespace {

const QString kSource = QStringLiteral("MOVIMIENTOS_grupos");
const QString kSale = QStringLiteral("venta");

// The conditions of a query and their values, in the order they come: the period, the
// group, the article, the kinds.
Db::Where whereOf(const Query& q)
{
    Db::Where w;
    // Both ends are included. The keys are compared as text, which follows the calendar because
    // "yyyymmdd" puts the year first.
    w.add(QStringLiteral("fecha_num >= ? AND fecha_num <= ?"), {q.period.desde, q.period.hasta});
    if (!q.grupo.isEmpty()) w.add(QStringLiteral("grupo = ?"), {q.grupo});
    // Tests whether a code was given, not whether it is empty: an empty code still filters, while
    // an empty group or pattern drops its condition.
    if (q.code) w.add(QStringLiteral("id_artic = ?"), {*q.code});
    if (!q.codePattern.isEmpty()) w.addWildcards(QStringLiteral("id_artic"), q.codePattern);
    if (!q.namePattern.isEmpty()) w.addWildcards(QStringLiteral("articulo"), q.namePattern);
    if (q.kinds == Kinds::SalesOnly) w.add(QStringLiteral("tipo = ?"), {kSale});
    return w;
}

}  // namespace

MovementReport::Listing listing(const Query& query)
{
    const Db::Where w = whereOf(query);
    MovementReport::Listing l;
    l.table = kSource;
    l.what = QStringLiteral("la lista de movimientos");
    l.sql = QStringLiteral("SELECT * FROM MOVIMIENTOS_grupos") + w.clause() +
            (query.byArticle ? QStringLiteral(" ORDER BY articulo, id_mov") : QStringLiteral(" ORDER BY id_mov"));
    // The values must come from the same Where as the clause, since each `?` is matched to its
    // value by position.
    l.params = w.params;
    return l;
}

// Two sales of 10.004 give 1000 + 1000 = 2000 cents, where rounding their sum would give 2001.
Totals saleTotals(QSqlDatabase db, const Query& query)
{
    // Works on a copy forced to sales, so a listing of all kinds still totals its sales alone.
    Query sales = query;
    sales.kinds = Kinds::SalesOnly;
    const Db::Where w = whereOf(sales);
    // Each amount is taken to the cent before it is added: the sums are whole cents.
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT SUM(CAST(ROUND(importe * 100) AS INTEGER)), "
                                          "SUM(CAST(ROUND(ganancia * 100) AS INTEGER)) "
                                          "FROM MOVIMIENTOS_grupos") +
                               w.clause(),
                           w.params, kSource);
    Totals t;
    // SUM over no rows answers one row of NULLs, which toLongLong() turns into 0.
    if (q.next()) {
        t.ingreso = q.value(0).toLongLong();
        t.ganancia = q.value(1).toLongLong();
    }
    return t;
}

Result list(QSqlDatabase db, const Query& query)
{
    Result out;
    try {
        out.table = MovementReport::read(db, listing(query));
        out.totals = saleTotals(db, query);
    } catch (const DbError& e) {
        out.failRead(e, QStringLiteral("la lista de movimientos"), kSource);
    }
    return out;
}

Table allOfPeriod(QSqlDatabase db, const QString& desde, const QString& hasta)
{
    return MovementReport::read(db, listing({.period = {desde, hasta}, .byArticle = true}));
}

Table productOfPeriod(QSqlDatabase db, const QString& code, const QString& desde, const QString& hasta)
{
    return MovementReport::read(db, listing({.period = {desde, hasta}, .code = code}));
}

std::vector<MovementReport::ArticleTotals> groupedOfPeriod(QSqlDatabase db, const QString& desde, const QString& hasta)
{
    return MovementReport::groupedTotals(db, {desde, hasta}, false);
}

MovementReport::Layout allLayout(int tipoInstalacion)
{
    MovementReport::Layout l = {{0, 2}, {2, 1200}, {3, 4500}};
    // Entries apply in order, so these later widths win: column 2 ends at 4500 instead of 1200,
    // column 3 at 900 instead of 4500.
    if (tipoInstalacion > 1)
        l << MovementReport::ColumnLayout{1, 2} << MovementReport::ColumnLayout{2, 4500}
          << MovementReport::ColumnLayout{3, 900};
    return l;
}

MovementReport::Layout salesLayout(bool hideDate)
{
    MovementReport::Layout l = {{8, 2000}};
    for (int c : {0, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 25})
        l << MovementReport::ColumnLayout{c, 2};
    if (hideDate) l << MovementReport::ColumnLayout{1, 2};
    return l;
}

MovementReport::Layout allMovementsLayout()
{
    return {{1, 1100},
            {13, 1100, QStringLiteral("mov de unid")},
            {14, 2, QStringLiteral("medida movida")},
            {15, 1000},
            {16, 1200},
            {18, 1000},
            {19, 1000},
            {20, 1000}};
}

Kinds kindsOf(const QString& combo2)
{
    // The match is exact, case included; any other text, even an empty one, gives the sales only.
    return combo2 == QLatin1String("ventas y compras") ? Kinds::All : Kinds::SalesOnly;
}

// Columns are found by name because the unit shifts them: "cant" is column 1 without "medida" and
// 2 with it.
std::optional<PrintStaging::FieldMap> groupedPrintMap(const QStringList& columns)
{
    const int articulo = int(columns.indexOf(QStringLiteral("articulo")));
    const int medida = int(columns.indexOf(QStringLiteral("medida")));
    PrintStaging::FieldMap map;
    if (articulo < 0) return std::nullopt;
    map << PrintStaging::Field{articulo, medida >= 0 ? std::optional<int>(medida) : std::nullopt};
    for (const char* name : {"cant", "cant_unid", "tot_venta", "tot_compra", "ganan"}) {
        const int c = int(columns.indexOf(QString::fromLatin1(name)));
        // One absent total rejects the whole map; skipping it would move the later totals into the
        // wrong numbered fields.
        if (c < 0) return std::nullopt;
        map << PrintStaging::Field{c};
    }
    return map;
}

QString groupedPrintVariant() { return QStringLiteral("agrupado"); }

}  // namespace MovementViews
