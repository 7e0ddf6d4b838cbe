/*
 * Turns the cash tables into views of text cells with totals in whole cents, and carries out the
 * deletes and transfers between them. Where a View has keys, they run parallel to its rows, and
 * sortShown and the deletes rely on that. The day's income moves from sumas into caja through
 * transferDailyIncome, and from caja into caja_global, grouped by week, through transferToGlobal.
 * Writes run inside a Transaction whose commit is the last step, and a DbError becomes a failed
 * Outcome. The projections at the end compute on plain numbers without the database.
 */
#include "cash/workbook/cash_workbook.h"

#include "base/state.h"
#include "cash/workbook/stored_value.h"
#include "data/db.h"
#include "data/sql_where.h"
#include "print/print_staging.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <cmath>

namespace CashWorkbook {

namespace {

using CashBook::Kind;

// The workbook's own rows of the cash book; the cash desk's rows have no kind among these.
const QString kOwnRows = QStringLiteral("tipo IN (?, ?, ?, ?, ?)");
// Binds the five placeholders of kOwnRows, in order. Both must change together: a sixth kind needs
// a sixth question mark there and a sixth value here.
void ownKinds(QVariantList& params)
{
    for (const char* k : {"1", "2", "3", "4", "5"}) params << QString::fromLatin1(k);
}

using Money::centsOf;

using StoredValue::textAt;

// A stored amount as cents, 0 for NULL.
Cents centsAt(const QSqlQuery& q, int column) { return StoredValue::centsAt(q, column).value_or(0); }
// A stored amount as text with two decimals, empty for NULL.
QString moneyAt(const QSqlQuery& q, int column)
{
    const std::optional<Cents> c = StoredValue::centsAt(q, column);
    return c ? moneyText(*c) : QString();
}

// Sums in whole cents, so that adding many rows never drifts.
QString centsSum(const QString& column) { return QStringLiteral("SUM(ROUND(%1 * 100))").arg(column); }

// The condition on `tipo` for the kind box, appended to the book's own rows.
QString kindCondition(KindFilter kind, QVariantList& params)
{
    // Adds to params exactly as many values as the returned text has placeholders: five for All,
    // one otherwise. A caller that puts more conditions after it must append their values after
    // these.
    switch (kind) {
    case KindFilter::All: ownKinds(params); return kOwnRows;
    case KindFilter::Services: params << QStringLiteral("1"); break;
    case KindFilter::Sales: params << QStringLiteral("2"); break;
    case KindFilter::Expenses: params << QStringLiteral("3"); break;
    case KindFilter::Other: params << QStringLiteral("4"); break;
    case KindFilter::Copies: params << QStringLiteral("5"); break;
    }
    return QStringLiteral("tipo = ?");
}

// Rounded half away from zero: value / divisor.
Cents divideHalfAway(Cents value, Cents divisor)
{
    // C++ division cuts toward zero and the remainder keeps the sign of value, so the step away
    // from zero depends on that sign. For 5 / 2, q = 2 and r = 1, and 2 * 1 >= 2 gives 3; -5 / 2
    // gives -3 in the same way. The test needs a positive divisor.
    Cents q = value / divisor;
    const Cents r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor) q += value < 0 ? -1 : 1;
    return q;
}

// The condition on the month of `caja_mensual` rows: the month of its year, or every row.
Db::Where monthCondition(const MonthChoice& month)
{
    Db::Where w;
    // Month 0 stands for all rows; the year is then left out as well.
    if (month.month == 0) return w;
    w.add(QStringLiteral("anho = ?"), {month.year});
    w.add(QStringLiteral("mes = ?"), {month.month});
    return w;
}

// The month's rows of `caja_mensual` summed by group (comentario), in the groups' order.
struct Group {
    Cents egreso = 0;
    Cents ingreso = 0;
    QString comentario;
};
QVector<Group> groupsOf(QSqlDatabase db, const MonthChoice& month, bool normalOnly)
{
    Db::Where where = monthCondition(month);
    // Narrows the rows to tipo '2' of caja_mensual, a column separate from the tipo of caja.
    if (normalOnly) where.add(QStringLiteral("tipo = ?"), {QStringLiteral("2")});
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT %1, %2, comentario FROM caja_mensual%3 GROUP BY comentario ORDER BY comentario")
                               .arg(centsSum(QStringLiteral("egreso")), centsSum(QStringLiteral("ingreso")),
                                    where.clause()),
                           where.params, QStringLiteral("caja_mensual"));
    QVector<Group> out;
    while (q.next()) {
        // The database may return the sum as a floating number; llround brings it back to whole
        // cents. SUM over rows that are all NULL is itself NULL and counts as 0.
        const Cents e = q.value(0).isNull() ? 0 : std::llround(q.value(0).toDouble());
        const Cents i = q.value(1).isNull() ? 0 : std::llround(q.value(1).toDouble());
        out << Group{e, i, textAt(q, 2)};
    }
    return out;
}

}  // namespace

QString moneyText(Cents value)
{
    return Money::twoDecimals(value);
}

QString plainText(Cents value)
{
    return Money::plainText(value);
}

Cents leadingCents(const QString& text) { return Money::leadingCents(text); }

std::optional<KindFilter> kindFilterOf(const QString& boxText)
{
    // Case and outer spaces do not matter; a text outside the six gives nullopt, not All, so that
    // an unknown text does not silently widen the selection.
    const QString t = boxText.trimmed().toUpper();
    if (t == QLatin1String("TODOS")) return KindFilter::All;
    if (t == QLatin1String("SERVICIOS")) return KindFilter::Services;
    if (t == QLatin1String("VENTAS")) return KindFilter::Sales;
    if (t == QLatin1String("EGRESOS")) return KindFilter::Expenses;
    if (t == QLatin1String("OTROS")) return KindFilter::Other;
    if (t == QLatin1String("COPIAS")) return KindFilter::Copies;
    return std::nullopt;
}

// ---- Views of the cash book -----------------------------------------------------------------

View rows(QSqlDatabase db, KindFilter kind)
{
    QVariantList params;
    const QString where = kindCondition(kind, params);
    View v;
    v.rowListing = true;
    // The order matters below: column 0 is the row's key and columns 4 to 7 are the amounts, both
    // in the cell texts and in the totals. A column inserted before them shifts those numbers.
    v.columns = {QStringLiteral("codig"),        QStringLiteral("tipo"),         QStringLiteral("fecha"),
                 QStringLiteral("descripcion"),  QStringLiteral("ingreso"),      QStringLiteral("para_oficina"),
                 QStringLiteral("para_usuario"), QStringLiteral("egreso"),       QStringLiteral("semana"),
                 QStringLiteral("mes"),          QStringLiteral("fecha_num"),    QStringLiteral("comentario")};
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT %1 FROM caja WHERE %2 ORDER BY fecha_num, descripcion, codig")
                               .arg(v.columns.join(QStringLiteral(", ")), where),
                           params, QStringLiteral("caja"));
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < v.columns.size(); ++c) row << ((c >= 4 && c <= 7) ? moneyAt(q, c) : textAt(q, c));
        v.rows << row;
        v.keys << q.value(0).toLongLong();
        v.ingreso += centsAt(q, 4);
        v.paraOficina += centsAt(q, 5);
        v.paraUsuario += centsAt(q, 6);
        v.egreso += centsAt(q, 7);
    }
    return v;
}

// The year of a cash-book row: the first four figures of its day "yyyymmdd".
const QString kYearOfRow = QStringLiteral("substr(fecha_num, 1, 4)");

QVector<WeekTotal> weeklyTotals(QSqlDatabase db, KindFilter kind)
{
    QVariantList params;
    const QString where = kindCondition(kind, params);
    // A week number is a week of one year: the year of the row's day ("yyyymmdd").
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT semana, %1, %3 FROM caja WHERE %2 GROUP BY %3, semana "
                                          "ORDER BY %3, semana")
                               .arg(centsSum(QStringLiteral("ingreso")), where, kYearOfRow),
                           params, QStringLiteral("caja"));
    QVector<WeekTotal> out;
    while (q.next()) {
        WeekTotal w;
        w.semana = q.value(0).toInt();
        w.anho = q.value(2).toInt();
        w.total = q.value(1).isNull() ? 0 : std::llround(q.value(1).toDouble());
        // A sixth of the week's total, however many days have rows: 100.00 gives 10000 / 6 = 1666,
        // remainder 4, and 8 >= 6 rounds up to 16.67.
        w.averageOfSix = divideHalfAway(w.total, 6);
        out << w;
    }
    return out;
}

View weekly(QSqlDatabase db, KindFilter kind)
{
    View v;
    v.columns = {QStringLiteral("semana"), QStringLiteral("total_semana"), QStringLiteral("promedio_diario_semanade6")};
    for (const WeekTotal& w : weeklyTotals(db, kind)) {
        v.rows << QStringList{QString::number(w.semana), moneyText(w.total), moneyText(w.averageOfSix)};
        v.ingreso += w.total;
    }
    return v;
}

QVector<DayTotal> dailyTotals(QSqlDatabase db, KindFilter kind, bool withoutSales)
{
    QVariantList params;
    QString where;
    // withoutSales takes over from kind, which is then ignored: all own kinds except '2'. The five
    // own values come first in params because their placeholders come first in the text.
    if (withoutSales) {
        ownKinds(params);
        params << QStringLiteral("2");
        where = kOwnRows + QStringLiteral(" AND tipo <> ?");
    } else {
        where = kindCondition(kind, params);
    }
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT semana, fecha, %1, fecha_num FROM caja WHERE %2 "
                                          "GROUP BY fecha_num, semana, fecha ORDER BY fecha_num, semana, fecha")
                               .arg(centsSum(QStringLiteral("ingreso")), where),
                           params, QStringLiteral("caja"));
    QVector<DayTotal> out;
    while (q.next()) {
        DayTotal d;
        d.semana = q.value(0).toInt();
        d.fecha = textAt(q, 1);
        d.total = q.value(2).isNull() ? 0 : std::llround(q.value(2).toDouble());
        d.fechaNum = textAt(q, 3);
        out << d;
    }
    return out;
}

View daily(QSqlDatabase db, KindFilter kind, bool withoutSales)
{
    View v;
    v.columns = {QStringLiteral("semana"), QStringLiteral("fecha"), QStringLiteral("total_dia"), QStringLiteral("fecha_num")};
    for (const DayTotal& d : dailyTotals(db, kind, withoutSales)) {
        v.rows << QStringList{QString::number(d.semana), d.fecha, moneyText(d.total), d.fechaNum};
        v.ingreso += d.total;
    }
    return v;
}

// Checks in turn the user level, that the view lists stored rows, and that a row is selected; the
// first failure gives the message. Only level 1 may delete. Sums have no keys, so a row of weekly
// or daily is refused by the second check.
Outcome deletable(const View& shown, int row)
{
    if (g.nivel_usuario != 1) return Outcome::refused(QStringLiteral("Su nivel de usuario no permite borrar"));
    if (!shown.rowListing)
        return Outcome::refused(QStringLiteral(
            "Esta vista no muestra filas del libro de caja: elija la lista de filas (\"Aceptar\" con un tipo) "
            "para borrar una."));
    if (row < 0 || row >= shown.keys.size())
        return Outcome::refused(QStringLiteral("Elija primero la fila que desea borrar."));
    return {};
}

// The view must come from rows(): its keys are codig values, while the keys of a globalView
// listing are id_global values and would name another record in caja.
Outcome deleteShown(QSqlDatabase db, const View& shown, int row)
{
    if (Outcome refused = deletable(shown, row); !refused) return refused;
    Outcome out;
    try {
        Transaction t(db);
        QVariantList params{shown.keys[row]};
        ownKinds(params);
        // The view may be older than the table, so the row is looked for again inside the
        // transaction. The condition on tipo also keeps out the rows of the cash desk, which is
        // why the DELETE below can go by codig alone.
        const QVariant found = Db::scalar(db, QStringLiteral("SELECT codig FROM caja WHERE codig = ? AND %1").arg(kOwnRows),
                                          params, QStringLiteral("caja"));
        if (!found.isValid() || found.isNull())
            return Outcome::refused(QStringLiteral("La fila ya no está en el libro de caja: no se borró nada."));
        Db::exec(db, QStringLiteral("DELETE FROM caja WHERE codig = ?"), {shown.keys[row]}, QStringLiteral("caja"));
        t.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el borrado de la fila del libro de caja"));
    }
    return out;
}

void sortShown(View& shown, int column)
{
    if (column < 0) return;
    // Sorts positions, not rows, so that one order can be applied to both rows and keys; if the
    // keys stayed behind, the next delete would hit another record.
    QVector<int> order(shown.rows.size());
    for (int k = 0; k < order.size(); ++k) order[k] = k;
    const auto cell = [&shown, column](int k) {
        const QStringList& r = shown.rows[k];
        return column < r.size() ? r[column] : QString();
    };
    // Numbers are compared by value, so 9 comes before 10, and they come before all texts; texts
    // are compared without regard to case. The stable sort keeps equal cells in their earlier
    // order, so sorting by one column and then by another keeps the first order within ties.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QString x = cell(a), y = cell(b);
        const bool nx = isNumeric(x), ny = isNumeric(y);
        if (nx && ny) return Val(x) < Val(y);
        if (nx != ny) return nx;  // numbers before texts
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    QVector<QStringList> rows;
    QVector<qint64> keys;
    for (int k : order) {
        rows << shown.rows[k];
        if (k < shown.keys.size()) keys << shown.keys[k];
    }
    shown.rows = rows;
    if (!shown.keys.isEmpty()) shown.keys = keys;
}

QVector<QStringList> printRows(const View& shown)
{
    // Positions 2 to 5 are fecha, descripcion, ingreso and para_oficina in the columns of rows(),
    // so the view to print must have that layout.
    QVector<QStringList> rows = PrintStaging::mapRows(shown.rows, {{2}, {3}, {4}, {5}});
    for (QStringList& r : rows) r[2] += u' ';
    return rows;
}

// ---- The global weekly table --------------------------------------------------------------------

QString weekLabel(int week, int year)
{
    static const char* months[] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                   "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // The starting point is day 7 * week of the year: week 1 gives 7 January, week 5 gives 4
    // February.
    QDate f = QDate(year, 1, 1).addDays(7 * qint64(week) - 1);
    const int w = f.dayOfWeek() % 7 + 1;  // Sunday 1 ... Saturday 7
    // Goes back 7 - w days: none from a Saturday, six from a Sunday. Week 1 of 2024 starts from 7
    // January, a Sunday, goes back to 1 January and is labelled "Enero 1". Week 1 can go back no
    // further than that, so its label stays in its own year.
    f = f.addDays(-(7 - w));
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(months[f.month() - 1])).arg(f.day() / 7 + 1);
}

QVector<GlobalGroup> globalGroups(QSqlDatabase db)
{
    QVariantList params;
    ownKinds(params);
    // tipo is in the grouping, so one description used under two kinds gives two groups; mes
    // likewise splits a week whose rows carry two months.
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT semana, descripcion, tipo, %1, %2, %3, %4, mes, %6 FROM caja WHERE %5 "
                                          "GROUP BY %6, semana, mes, descripcion, tipo "
                                          "ORDER BY %6, semana, mes, descripcion, tipo")
                               .arg(centsSum(QStringLiteral("ingreso")), centsSum(QStringLiteral("para_oficina")),
                                    centsSum(QStringLiteral("para_usuario")), centsSum(QStringLiteral("egreso")),
                                    kOwnRows, kYearOfRow),
                           params, QStringLiteral("caja"));
    QVector<GlobalGroup> out;
    auto sum = [&q](int c) { return q.value(c).isNull() ? Cents(0) : std::llround(q.value(c).toDouble()); };
    while (q.next()) {
        GlobalGroup gr;
        gr.semana = q.value(0).toInt();
        gr.descripcion = textAt(q, 1);
        gr.tipo = textAt(q, 2);
        gr.ingreso = sum(3);
        gr.paraOficina = sum(4);
        gr.paraUsuario = sum(5);
        gr.egreso = sum(6);
        gr.mes = q.value(7).toInt();
        gr.anho = q.value(8).toInt();
        out << gr;
    }
    return out;
}

View globalGroupsView(QSqlDatabase db)
{
    View v;
    v.columns = {QStringLiteral("semana"),     QStringLiteral("descripcion"), QStringLiteral("tipo"),
                 QStringLiteral("total_semana"), QStringLiteral("de_oficina"), QStringLiteral("de_empleado"),
                 QStringLiteral("egresos"),    QStringLiteral("mes")};
    for (const GlobalGroup& gr : globalGroups(db)) {
        v.rows << QStringList{QString::number(gr.semana), gr.descripcion,           gr.tipo,
                              moneyText(gr.ingreso),      moneyText(gr.paraOficina), moneyText(gr.paraUsuario),
                              moneyText(gr.egreso),       QString::number(gr.mes)};
        v.ingreso += gr.ingreso;
    }
    return v;
}

Outcome transferToGlobal(QSqlDatabase db, int year)
{
    Outcome out;
    try {
        Transaction t(db);
        // The groups are read into memory before the table is emptied, and the delete and the
        // inserts share one transaction. caja_global is rebuilt whole on each call, so running it
        // twice does not double the sums, but changes made in the table itself (see globalEdit)
        // are replaced.
        const QVector<GlobalGroup> groups = globalGroups(db);
        Db::exec(db, QStringLiteral("DELETE FROM caja_global"), {}, QStringLiteral("caja_global"));
        const QString insert = QStringLiteral(
            "INSERT INTO caja_global (semana_num, tipo, semana, ingreso, para_oficina, para_usuario, egreso, "
            "descripcion, mes, comentario) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The year parameter only stands in for a group whose own year came out as 0 or less, as
        // happens when fecha_num is empty.
        for (const GlobalGroup& gr : groups)
            Db::exec(db, insert,
                     {gr.semana, gr.tipo, weekLabel(gr.semana, gr.anho > 0 ? gr.anho : year), Money::stored(gr.ingreso),
                      Money::stored(gr.paraOficina),
                      Money::stored(gr.paraUsuario), Money::stored(gr.egreso), gr.descripcion, gr.mes, QStringLiteral(" - ")},
                     QStringLiteral("caja_global"));
        t.commit();
    } catch (const DbError& e) {
        return out.failSave(e, QStringLiteral("el traslado a la tabla global"));
    }
    return out.notice(QStringLiteral("ya"));
}

View globalView(QSqlDatabase db, GlobalKind kind, int number)
{
    View v;
    const auto money4 = [](int c) { return c >= 0 && c <= 3; };
    QString sql;
    QVariantList params;
    std::function<bool(int)> isMoney = money4;
    // The grouped kinds only build their SQL here and share the reading loop at the end; the
    // listings of stored rows, under default, read their rows, fill keys and totals and return by
    // themselves.
    switch (kind) {
    case GlobalKind::Weekly:
    case GlobalKind::WeeklyOfMonth:
    case GlobalKind::WeeklyOfWeek: {
        v.columns = {QStringLiteral("ingresos"), QStringLiteral("para__oficina"), QStringLiteral("para_empleado"),
                     QStringLiteral("semana"), QStringLiteral("semana_num")};
        QString where;
        if (kind == GlobalKind::WeeklyOfMonth) where = QStringLiteral(" WHERE mes = ?");
        if (kind == GlobalKind::WeeklyOfWeek) where = QStringLiteral(" WHERE semana_num = ?");
        if (!where.isEmpty()) params << number;
        sql = QStringLiteral("SELECT %1, %2, %3, semana, semana_num FROM caja_global%4 "
                             "GROUP BY semana_num, semana ORDER BY semana_num, semana")
                  .arg(centsSum(QStringLiteral("ingreso")), centsSum(QStringLiteral("para_oficina")),
                       centsSum(QStringLiteral("para_usuario")), where);
        // Columns 0 to 2 are sums already in cents; moneyAt would take them for stored amounts, so
        // the loop below formats them itself.
        isMoney = [](int c) { return c <= 2; };
        break;
    }
    case GlobalKind::ByGroups:
        v.columns = {QStringLiteral("descripcion"), QStringLiteral("para__oficina"), QStringLiteral("para_empleado"),
                     QStringLiteral("egresos"), QStringLiteral("mes")};
        sql = QStringLiteral("SELECT descripcion, %1, %2, %3, mes FROM caja_global GROUP BY descripcion, mes "
                             "ORDER BY mes, descripcion")
                  .arg(centsSum(QStringLiteral("para_oficina")), centsSum(QStringLiteral("para_usuario")),
                       centsSum(QStringLiteral("egreso")));
        isMoney = [](int c) { return c >= 1 && c <= 3; };
        break;
    default: {
        v.rowListing = true;
        v.columns = {QStringLiteral("semana_num"),   QStringLiteral("tipo"),        QStringLiteral("semana"),
                     QStringLiteral("ingreso"),      QStringLiteral("para_oficina"), QStringLiteral("para_usuario"),
                     QStringLiteral("egreso"),       QStringLiteral("descripcion"), QStringLiteral("mes"),
                     QStringLiteral("comentario"),   QStringLiteral("id_global")};
        QString where;
        // The filters go by the text of descripcion, not by tipo. A row whose descripcion is NULL
        // meets none of them, since a comparison with NULL is not true in SQL.
        switch (kind) {
        case GlobalKind::OnlyExpenses:
            where = QStringLiteral(" WHERE descripcion <> ? AND descripcion <> ?");
            params << QStringLiteral("servicios") << QStringLiteral("ventas");
            break;
        case GlobalKind::OnlySales:
            where = QStringLiteral(" WHERE descripcion = ?");
            params << QStringLiteral("ventas");
            break;
        case GlobalKind::NoExpenses:
            where = QStringLiteral(" WHERE descripcion <> ?");
            params << QStringLiteral("egreso");
            break;
        case GlobalKind::NoExpensesNorSales:
            where = QStringLiteral(" WHERE descripcion <> ? AND descripcion <> ?");
            params << QStringLiteral("egreso") << QStringLiteral("ventas");
            break;
        default: break;
        }
        sql = QStringLiteral("SELECT %1 FROM caja_global%2 ORDER BY id_global")
                  .arg(v.columns.join(QStringLiteral(", ")), where);
        QSqlQuery q = Db::exec(db, sql, params, QStringLiteral("caja_global"));
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < v.columns.size(); ++c) row << ((c >= 3 && c <= 6) ? moneyAt(q, c) : textAt(q, c));
            v.rows << row;
            v.keys << q.value(10).toLongLong();
            v.ingreso += centsAt(q, 3);
            v.paraOficina += centsAt(q, 4);
            v.paraUsuario += centsAt(q, 5);
            v.egreso += centsAt(q, 6);
        }
        return v;
    }
    }
    QSqlQuery q = Db::exec(db, sql, params, QStringLiteral("caja_global"));
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < v.columns.size(); ++c) {
            if (!isMoney(c)) {
                row << textAt(q, c);
                continue;
            }
            const Cents sum = q.value(c).isNull() ? 0 : std::llround(q.value(c).toDouble());
            row << moneyText(sum);
        }
        v.rows << row;
    }
    return v;
}

Outcome deleteGlobalShown(QSqlDatabase db, const View& shown, int row)
{
    // Of globalView's kinds only the row listings pass here; a grouped line may stand for several
    // records and has no id to delete.
    if (!shown.rowListing)
        return Outcome::refused(QStringLiteral(
            "Esta vista muestra sumas, no filas de la tabla global: elija \"ver por grupos\" sin \"Por Mes\" "
            "o una de las listas para borrar una fila."));
    if (row < 0 || row >= shown.keys.size())
        return Outcome::refused(QStringLiteral("Elija primero la fila que desea borrar."));
    return deleteGlobalRow(db, shown.keys[row]);
}

Outcome deleteGlobalRow(QSqlDatabase db, qint64 idGlobal)
{
    Outcome out;
    try {
        Transaction t(db);
        const QSqlQuery q = Db::exec(db, QStringLiteral("DELETE FROM caja_global WHERE id_global = ?"), {idGlobal},
                                     QStringLiteral("caja_global"));
        // The count of deleted rows tells whether the id still existed, so no SELECT is needed
        // first, unlike in deleteShown, which must also check the kind.
        if (q.numRowsAffected() < 1)
            return Outcome::refused(QStringLiteral("La fila ya no está en la tabla global: no se borró nada."));
        t.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el borrado de la fila de la tabla global"));
    }
    return out;
}

// ---- The day's income working rows -----------------------------------------------------------------

Cents officeShare(Kind kind, Cents amount)
{
    switch (kind) {
    case Kind::Services:
    case Kind::Other: return divideHalfAway(amount, 2);
    // Multiplied before dividing, so that the share is rounded once: for 150 cents, 450 / 4 = 112,
    // remainder 2, and 4 >= 4 gives 113, leaving 37 for the user.
    case Kind::Copies: return divideHalfAway(amount * 3, 4);
    case Kind::Sales: return amount;
    case Kind::Expenses: return 0;
    }
    return 0;
}

Outcome transferDailyIncome(QSqlDatabase db, const QDate& workingDate, int* written)
{
    struct CashEntry {
        Kind kind;
        Cents amount;
    };
    // In the order of the SELECT's columns below (tipeos, otros, copias, ventas); the position
    // ties an amount to its kind, so both lists change together.
    static const Kind columnKinds[] = {Kind::Services, Kind::Other, Kind::Copies, Kind::Sales};
    Outcome out;
    int count = 0;
    try {
        Transaction t(db);
        // Filled completely before anything is written; the block below ends the query before the
        // inserts and the DELETE on sumas run.
        QVector<CashEntry> entries;
        {
            QSqlQuery q = Db::exec(db, QStringLiteral("SELECT tipeos, otros, copias, ventas FROM sumas ORDER BY rid"), {},
                                   QStringLiteral("sumas"));
            while (q.next())
                for (int c = 0; c < 4; ++c) {
                    const Cents amount = centsAt(q, c);
                    if (amount != 0) entries << CashEntry{columnKinds[c], amount};
                }
        }
        const QString insert = QStringLiteral(
            "INSERT INTO caja (tipo, fecha, descripcion, ingreso, para_oficina, para_usuario, semana, mes, fecha_num) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const CashEntry& p : entries) {
            const CashBook::Stamp s = CashBook::stampOf(p.kind, workingDate);
            // The user's part is stored as the amount minus this share, not rounded by itself, so
            // that the two add up to ingreso to the cent.
            const Cents office = officeShare(p.kind, p.amount);
            Db::exec(db, insert,
                     {s.tipo, s.fecha, CashBook::kindDescription(p.kind), Money::stored(p.amount), Money::stored(office),
                      Money::stored(p.amount - office), s.semana, s.mes, s.fechaNum},
                     QStringLiteral("caja"));
            ++count;
        }
        // Emptying sumas belongs to the same transaction as the inserts: committed apart, a
        // failure between the two would leave the income in both tables, and a second run would
        // enter it twice.
        Db::exec(db, QStringLiteral("DELETE FROM sumas"), {}, QStringLiteral("sumas"));
        t.commit();
    } catch (const DbError& e) {
        // The rows counted so far were not committed, so the caller is told none.
        count = 0;
        out.failSave(e, QStringLiteral("los ingresos del día"));
    }
    if (written) *written = count;
    return out;
}

// Drops the day's income: unlike with transferDailyIncome, nothing reaches caja.
Outcome emptyDailyIncome(QSqlDatabase db)
{
    Outcome out;
    try {
        Transaction t(db);
        Db::exec(db, QStringLiteral("DELETE FROM sumas"), {}, QStringLiteral("sumas"));
        t.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el vaciado de los ingresos del día"));
    }
    return out;
}

// ---- The monthly sheet --------------------------------------------------------------------------------

std::optional<MonthChoice> monthChoiceOf(const QString& listText, int year)
{
    const QString t = listText.trimmed();
    if (t.compare(QLatin1String("Todos"), Qt::CaseInsensitive) == 0) return MonthChoice::all();
    bool ok = false;
    const int m = t.toInt(&ok);
    if (!ok || m < 1 || m > 12) return std::nullopt;
    return MonthChoice::of(m, year);
}

View monthRows(QSqlDatabase db, const MonthChoice& month)
{
    const Db::Where where = monthCondition(month);
    View v;
    // monthEdit repeats these columns, this sort order and this condition, so a cell shown here
    // and a cell edited there stand at the same place. A change in one needs the same change in
    // the other.
    v.columns = {QStringLiteral("descripcion"), QStringLiteral("tipo"), QStringLiteral("dia"),
                 QStringLiteral("egreso"),      QStringLiteral("ingreso"), QStringLiteral("mes"),
                 QStringLiteral("comentario"),  QStringLiteral("anho")};
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT %1 FROM caja_mensual%2 ORDER BY anho, mes, dia, comentario, descripcion")
                               .arg(v.columns.join(QStringLiteral(", ")), where.clause()),
                           where.params, QStringLiteral("caja_mensual"));
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < v.columns.size(); ++c) row << ((c == 3 || c == 4) ? moneyAt(q, c) : textAt(q, c));
        v.rows << row;
        v.egreso += centsAt(q, 3);
        v.ingreso += centsAt(q, 4);
    }
    return v;
}

MonthGroups monthGroups(QSqlDatabase db, const MonthChoice& month, bool normalOnly)
{
    MonthGroups out;
    for (const Group& g : groupsOf(db, month, normalOnly)) {
        out.rows << QStringList{moneyText(g.egreso), moneyText(g.ingreso), g.comentario};
        // The totals hold no value until a first group arrives, so a month without rows can be
        // told from one whose sums are 0.
        out.egreso = out.egreso.value_or(0) + g.egreso;
        out.ingreso = out.ingreso.value_or(0) + g.ingreso;
    }
    return out;
}

TwoSidedSheet twoSidedSheet(QSqlDatabase db, const MonthChoice& month)
{
    TwoSidedSheet s;
    for (const Group& g : groupsOf(db, month, false)) {
        // A group with both amounts appears on both sides, and one with neither appears on none.
        if (g.egreso != 0) {
            s.egresos << SideLine{g.egreso, g.comentario};
            s.totalEgresos += g.egreso;
        }
        if (g.ingreso != 0) {
            s.ingresos << SideLine{g.ingreso, g.comentario};
            s.totalIngresos += g.ingreso;
        }
    }
    return s;
}

QVector<QStringList> TwoSidedSheet::cells() const
{
    // Row 0 has the headings, row 1 stays blank, the lines begin at row 2, and each total stands
    // one blank row below its own side's lines. With three expenses and one income there are 4 + 3
    // = 7 rows; the expense total is in row 3 + 3 = 6, the last one, and the income total in row 3
    // + 1 = 4.
    const int n = 4 + int(std::max(egresos.size(), ingresos.size()));
    QVector<QStringList> grid(n, QStringList{QString(), QString(), QString(), QString()});
    grid[0][1] = QStringLiteral("EGRESOS");
    grid[0][3] = QStringLiteral("INGRESOS");
    for (int k = 0; k < egresos.size(); ++k) {
        grid[2 + k][0] = moneyText(egresos[k].amount);
        grid[2 + k][1] = egresos[k].comentario;
    }
    for (int k = 0; k < ingresos.size(); ++k) {
        grid[2 + k][2] = moneyText(ingresos[k].amount);
        grid[2 + k][3] = ingresos[k].comentario;
    }
    grid[3 + egresos.size()][0] = moneyText(totalEgresos);
    grid[3 + ingresos.size()][2] = moneyText(totalIngresos);
    return grid;
}

// ---- Editing in place ----------------------------------------------------------------------------------

EditTarget globalEdit()
{
    // The first ten columns of globalView's row listings, in the same order and sorted alike.
    // id_global is left out of the columns and serves only for the sorting.
    return {QStringLiteral("caja_global"),
            {QStringLiteral("semana_num"), QStringLiteral("tipo"), QStringLiteral("semana"), QStringLiteral("ingreso"),
             QStringLiteral("para_oficina"), QStringLiteral("para_usuario"), QStringLiteral("egreso"),
             QStringLiteral("descripcion"), QStringLiteral("mes"), QStringLiteral("comentario")},
            {},
            {},
            QStringLiteral("id_global")};
}

EditTarget monthEdit(const MonthChoice& month)
{
    const Db::Where where = monthCondition(month);
    return {QStringLiteral("caja_mensual"),
            {QStringLiteral("descripcion"), QStringLiteral("tipo"), QStringLiteral("dia"), QStringLiteral("egreso"),
             QStringLiteral("ingreso"), QStringLiteral("mes"), QStringLiteral("comentario"), QStringLiteral("anho")},
            where.conditions(),
            where.params,
            QStringLiteral("anho, mes, dia, comentario, descripcion")};
}

// ---- Charts as numbers -----------------------------------------------------------------------------------

QVector<Cents> smoothed(const QVector<Cents>& values, int groupSize)
{
    QVector<Cents> out;
    // A group size below 1 would never move the loop forward, so it gives no groups.
    if (groupSize < 1) return out;
    // The last group may be shorter: five values in groups of 2 give three sums, the third being
    // the fifth value alone.
    for (int start = 0; start < values.size(); start += groupSize) {
        Cents sum = 0;
        for (int k = start; k < std::min<int>(start + groupSize, values.size()); ++k) sum += values[k];
        out << sum;
    }
    return out;
}

QStringList bandLabels()
{
    return {QStringLiteral("0-1"), QStringLiteral("2-3"), QStringLiteral("4-5-6"), QStringLiteral("7-8-9-10"),
            QStringLiteral("11-12-13-14")};
}

QVector<WeekCounts> frequencyTable(const QVector<DayTotal>& days)
{
    QVector<WeekCounts> out;
    for (const DayTotal& d : days) {
        // Looks only at the last week added, so the days must come sorted as dailyTotals gives
        // them; days of one week that stand apart would open a second entry.
        if (out.isEmpty() || out.last().semana != d.semana) {
            WeekCounts w;
            w.semana = d.semana;
            out << w;
        }
        // A negative day is counted in no band, but its week has its entry by now.
        if (d.total < 0) continue;
        // Cents are dropped, not rounded: 3.99 is 399 / 100 = 3 and falls in band 1, where
        // rounding would put it in band 2.
        const Cents units = d.total / 100;  // brought down to the whole unit
        int band = -1;
        if (units <= 1) band = 0;
        else if (units <= 3) band = 1;
        else if (units <= 6) band = 2;
        else if (units <= 10) band = 3;
        else if (units <= 20) band = 4;
        if (band >= 0) ++out.last().counts[band];
    }
    return out;
}

QVector<WeekCounts> serviceFrequencyTable(QSqlDatabase db)
{
    return frequencyTable(dailyTotals(db, KindFilter::Services));
}

// ---- The office cash and the projections ----------------------------------------------------------------

OfficeCash officeCash(QSqlDatabase db)
{
    OfficeCash out;
    View& v = out.expenses;
    v.columns = {QStringLiteral("codig"), QStringLiteral("fecha"),    QStringLiteral("descripcion"),
                 QStringLiteral("monto"), QStringLiteral("quien"),    QStringLiteral("cantidad"),
                 QStringLiteral("mes"),   QStringLiteral("semana")};
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT %1 FROM gastos_oficina ORDER BY codig")
                               .arg(v.columns.join(QStringLiteral(", "))),
                           {}, QStringLiteral("gastos_oficina"));
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < v.columns.size(); ++c) row << (c == 3 ? moneyAt(q, c) : textAt(q, c));
        v.rows << row;
        // A NULL amount leaves an empty cell above and adds 0 here.
        out.spent += centsAt(q, 3);
    }
    v.egreso = out.spent;
    const QVariant opening = Db::scalar(db, QStringLiteral("SELECT cantidad_inicial FROM datos_generales"), {},
                                        QStringLiteral("datos_generales"));
    out.opening = Money::centsOfStored(opening);
    return out;
}

namespace {
TypingProjection monthlyFigures(TypingProjection p)
{
    p.monthlyEmployee = divideHalfAway(p.monthlyTotal, 2);
    p.monthlyRelated = divideHalfAway(p.monthlyTotal, 5);
    // The net is what the two rounded shares leave, so the three parts add up to the total
    // exactly. For 100.00, employee 50.00 and related 20.00 leave 30.00.
    p.net = p.monthlyTotal - (p.monthlyRelated + p.monthlyEmployee);
    return p;
}
}  // namespace

TypingProjection fromMonthly(Cents monthlyTotal)
{
    TypingProjection p;
    p.monthlyTotal = monthlyTotal;
    p.dailyTotal = divideHalfAway(monthlyTotal, 25);
    // Taken from the monthly total (50 = 25 * 2, 125 = 25 * 5) and not from the rounded daily one,
    // which would round twice. For 10.20, 1020 / 50 = 20, remainder 20, gives 0.20; half of the
    // rounded daily 0.41 would give 0.21.
    p.dailyEmployee = divideHalfAway(monthlyTotal, 50);
    p.dailyRelated = divideHalfAway(monthlyTotal, 125);
    return monthlyFigures(p);
}

TypingProjection fromDaily(Cents dailyTotal)
{
    TypingProjection p;
    p.dailyTotal = dailyTotal;
    p.dailyEmployee = divideHalfAway(dailyTotal, 2);
    p.dailyRelated = divideHalfAway(dailyTotal, 5);
    // Exact, with no rounding; passing the result to fromMonthly gives the same daily total, since
    // the product divides by 25 without remainder.
    p.monthlyTotal = dailyTotal * 25;
    return monthlyFigures(p);
}

}  // namespace CashWorkbook
