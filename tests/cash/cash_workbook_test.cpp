/*
 * Checks the cash workbook's rules on plain amounts, then its queries and transfers over a
 * database filled by the fixture. Rows enter the table caja through book(), which stamps the
 * calendar columns from one date, or through deskRow(), which leaves the kind null so that the
 * workbook views must pass over it. From there the tests follow the data into row and grouped
 * views, into caja_global by transfer, and out again by the keys a listing carries. Amounts are
 * written as decimals and compared as whole cents. The month tests work on caja_mensual.
 */
#include "base/state.h"
#include "cash/workbook/cash_book_stamp.h"
#include "cash/workbook/cash_workbook.h"
#include "data/db.h"
#include "values/values.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <array>
#include <gtest/gtest.h>

#include "support/installation_folder.h"

using namespace Qt::StringLiterals;
using CashBook::Kind;
using CashWorkbook::Cents;
using CashWorkbook::KindFilter;
using CashWorkbook::MonthChoice;

namespace {

// ---- The stamp, from one working date --------------------------------------------------------

TEST(CashBookStamp, EveryColumnComesFromTheOneWorkingDate)
{
    struct Case {
        QDate date;
        Kind kind;
        const char* tipo;
        const char* fecha;
        int mes;
        int semana;
        const char* fechaNum;
    };
    // Weeks begin on Sunday and week 1 is the one that holds 1 January, however short. So Saturday
    // 1/1/2005 is week 1 and the next day already week 2. The year 2000 began on a Saturday and
    // had 366 days, which puts its last Sunday in week 54. Weekday names are stored without
    // accents, as in "Sabado".
    const Case cases[] = {
        {QDate(2007, 3, 5), Kind::Services, "1", "Lunes", 3, 10, "20070305"},
        {QDate(2000, 12, 31), Kind::Sales, "2", "Domingo", 12, 54, "20001231"},
        {QDate(2005, 1, 1), Kind::Expenses, "3", "Sabado", 1, 1, "20050101"},
        {QDate(2005, 1, 2), Kind::Other, "4", "Domingo", 1, 2, "20050102"},
        {QDate(2024, 2, 29), Kind::Copies, "5", "Jueves", 2, 9, "20240229"},   // a month end
        {QDate(2026, 12, 31), Kind::Services, "1", "Jueves", 12, 53, "20261231"},  // a year end
        {QDate(2027, 1, 1), Kind::Services, "1", "Viernes", 1, 1, "20270101"},     // the day after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        // The date is passed in rather than read from a clock, so the columns of one row cannot
        // fall on different days around midnight.
        const CashBook::Stamp s = CashBook::stampOf(c.kind, c.date);
        EXPECT_EQ(s.tipo, QString::fromLatin1(c.tipo));
        EXPECT_EQ(s.fecha, QString::fromLatin1(c.fecha));
        EXPECT_EQ(s.mes, c.mes);
        EXPECT_EQ(s.semana, c.semana);
        EXPECT_EQ(s.fechaNum, QString::fromLatin1(c.fechaNum));
    }
}

// ---- Pure rules -------------------------------------------------------------------------------

TEST(CashWorkbookRules, SharesSplitTheAmountExactly)
{
    struct Case {
        Kind kind;
        Cents amount, office;
    };
    // Services and other income give the office half, copies three quarters and sales the whole.
    // Fractions of a cent round up to the office: half of 5 is 2.5 and gives 3, three quarters of
    // 10 is 7.5 and gives 8. A negative amount is split in the same way, so a correction cancels
    // the original entry on each side.
    const Case cases[] = {
        {Kind::Services, 1000, 500}, {Kind::Other, 1000, 500}, {Kind::Copies, 1000, 750}, {Kind::Sales, 1000, 1000},
        {Kind::Services, -1000, -500}, {Kind::Services, 5, 3},  {Kind::Copies, 10, 8},     {Kind::Copies, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(CashWorkbook::officeShare(c.kind, c.amount), c.office);
    }
}

TEST(CashWorkbookRules, WeekLabels)
{
    // The number after the month does not count labels from 1: in 2025 week 5 is "Enero 5" and the
    // very next week "Febrero 2". The year is a parameter because the same week number falls on
    // other days in another year.
    const std::pair<int, const char*> cases[] = {{1, "Enero 1"}, {5, "Enero 5"}, {6, "Febrero 2"}, {14, "Abril 1"}};
    for (const auto& [week, label] : cases) EXPECT_EQ(CashWorkbook::weekLabel(week, 2025), QString::fromLatin1(label)) << week;
}

// Each result is the sum of a group of consecutive values, not an average. Five values in groups
// of two leave 500 alone at the end, and it must still be written. A group longer than the series
// gives one sum, and a group size of zero gives an empty series.
TEST(CashWorkbookRules, SmoothedSeriesWritesTheLastGroup)
{
    using V = QVector<Cents>;
    EXPECT_EQ(CashWorkbook::smoothed(V{100, 200, 300, 400, 500, 600}, 2), (V{300, 700, 1100}));
    EXPECT_EQ(CashWorkbook::smoothed(V{100, 200, 300, 400, 500}, 2), (V{300, 700, 500}));
    EXPECT_EQ(CashWorkbook::smoothed(V{1, 2, 3}, 5), (V{6}));
    EXPECT_EQ(CashWorkbook::smoothed(V{1, 2, 3}, 0), V{});
    EXPECT_EQ(CashWorkbook::smoothed(V{}, 2), V{});
}

TEST(CashWorkbookRules, FrequencyTableHasOneColumnPerWeek)
{
    // The amounts are chosen around the bands: 0.50 and 1.99 fall in the first, 3.00 in the second
    // and 15.00 in the fifth, while 25.00 lies beyond them all. Hence the counts 2, 1, 0, 0, 1,
    // which add up to four for five days.
    QVector<CashWorkbook::DayTotal> days;
    // Week 3: 0.50, 3, 15, 25 (not counted), 1.99 (band 0-1); weeks 4 to 24 one day each.
    for (Cents c : {50, 300, 1500, 2500, 199}) days << CashWorkbook::DayTotal{3, {}, c, {}};
    // Each further week gets one day of 2.50, which belongs to the second band.
    for (int w = 4; w <= 24; ++w) days << CashWorkbook::DayTotal{w, {}, 250, {}};
    const auto table = CashWorkbook::frequencyTable(days);
    ASSERT_EQ(table.size(), 22);  // twenty-two weeks, twenty-two columns
    EXPECT_EQ(table[0].semana, 3);
    // The counts are a plain array of five, copied into a vector so that they can be compared as a
    // whole and printed on failure.
    EXPECT_EQ(std::vector<int>(table[0].counts, table[0].counts + 5), (std::vector<int>{2, 1, 0, 0, 1}));
    for (int k = 1; k < table.size(); ++k) {
        // The table begins at week 3, so index k holds week k + 3: index 21 is week 24.
        EXPECT_EQ(table[k].semana, k + 3);
        EXPECT_EQ(std::vector<int>(table[k].counts, table[k].counts + 5), (std::vector<int>{0, 1, 0, 0, 0}));
    }
    // A second run over the same days gives the same table: nothing is carried over.
    const auto again = CashWorkbook::frequencyTable(days);
    EXPECT_EQ(std::vector<int>(again[0].counts, again[0].counts + 5), (std::vector<int>{2, 1, 0, 0, 1}));
}

// ---- Over the database ---------------------------------------------------------------------------

class CashWorkbookTest : public MainDatabaseTest {
protected:
    // A workbook row of `kind` on `date`.
    qint64 book(Kind kind, const QDate& date, const QString& descripcion, double ingreso, double oficina,
                double usuario, double egreso = 0)
    {
        // The row is stamped by the same function that the first test checks, so its weekday,
        // week, month and day number agree with one another.
        const CashBook::Stamp s = CashBook::stampOf(kind, date);
        Db::exec(db,
                 u"INSERT INTO caja (tipo, fecha, descripcion, ingreso, para_oficina, para_usuario, egreso, semana, "
                 "mes, fecha_num) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {s.tipo, s.fecha, descripcion, ingreso, oficina, usuario, egreso, s.semana, s.mes, s.fechaNum});
        // Gives back the key of the row just inserted, taking it as the highest one in the table.
        return Db::scalar(db, u"SELECT MAX(codig) FROM caja"_s).toLongLong();
    }
    // A cash desk row of the same table: no kind, a running balance.
    void deskRow(const QDate& date, double total)
    {
        // The type, week and month columns stay null here. The column name c/v needs its quotes
        // because of the slash, which SQL would otherwise read as a division.
        Db::exec(db, u"INSERT INTO caja (fecha_num, \"c/v\", ingreso_total, saldo, ingreso) VALUES (?, 'V', ?, ?, ?)"_s,
                 {fecha_num(date), total, total, total});
    }
    // Turns a query result into text row by row, so a whole table can be compared at once. Null
    // becomes "<null>" and cannot be mistaken for an empty text or a zero.
    QVector<QStringList> table(const QString& sql) const
    {
        QVector<QStringList> out;
        QSqlQuery q = Db::exec(db, sql);
        while (q.next()) {
            QStringList row;
            // The number of columns comes from the result itself, so the helper works with queries
            // of different widths.
            for (int c = 0; c < q.record().count(); ++c) row << (q.value(c).isNull() ? u"<null>"_s : q.value(c).toString());
            out << row;
        }
        return out;
    }
    // A fixture of two weeks: week 10 of 2007 (Monday 5 and Tuesday 6 March), week 9 (Saturday 3 March).
    void twoWeeks()
    {
        // Income adds up to 10.10 + 20.00 + 0.10 + 1.00 = 31.20, the office share to 25.85 and the
        // employee share to 5.35. The expected totals of several tests rest on these figures.
        book(Kind::Services, QDate(2007, 3, 5), u"servicios"_s, 10.10, 5.05, 5.05);
        book(Kind::Sales, QDate(2007, 3, 5), u"ventas"_s, 20.00, 20.00, 0);
        book(Kind::Services, QDate(2007, 3, 6), u"servicios"_s, 0.10, 0.05, 0.05);
        // An expense has zero income and zero shares and its amount only in egreso, so it adds a
        // row to a listing without changing the income total.
        book(Kind::Expenses, QDate(2007, 3, 6), u"luz"_s, 0, 0, 0, 7.35);
        book(Kind::Copies, QDate(2007, 3, 3), u"copias"_s, 1.00, 0.75, 0.25);
        // The large desk amount is a marker: if this row slipped into a view, the totals would be
        // off by 999.99.
        deskRow(QDate(2007, 3, 5), 999.99);
    }

};

TEST_F(CashWorkbookTest, ViewsListOnlyTheWorkbookRowsWithTheirTotals)
{
    twoWeeks();
    struct Case {
        KindFilter kind;
        int rows;
        Cents ingreso, oficina, usuario, egreso;
    };
    // The five workbook rows make 3120 cents of income under All, although the table holds six
    // rows. A kind without rows gives an empty view with zero totals, not a failure.
    const Case cases[] = {
        {KindFilter::All, 5, 3120, 2585, 535, 735},   {KindFilter::Services, 2, 1020, 510, 510, 0},
        {KindFilter::Sales, 1, 2000, 2000, 0, 0},     {KindFilter::Expenses, 1, 0, 0, 0, 735},
        {KindFilter::Other, 0, 0, 0, 0, 0},           {KindFilter::Copies, 1, 100, 75, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const CashWorkbook::View v = CashWorkbook::rows(db, c.kind);
        EXPECT_TRUE(v.rowListing);
        EXPECT_EQ(v.rows.size(), c.rows);
        // Keys run parallel to the rows: keys[i] belongs to rows[i]. Deleting depends on that
        // pairing.
        EXPECT_EQ(v.keys.size(), c.rows);
        EXPECT_EQ(v.ingreso, c.ingreso);
        EXPECT_EQ(v.paraOficina, c.oficina);
        EXPECT_EQ(v.paraUsuario, c.usuario);
        EXPECT_EQ(v.egreso, c.egreso);
    }
    const CashWorkbook::View all = CashWorkbook::rows(db, KindFilter::All);
    // Only the leading columns are compared; the positions used below, 3 for the description and 4
    // for the income, rely on their order.
    EXPECT_EQ(all.columns.mid(0, 8), (QStringList{u"codig"_s, u"tipo"_s, u"fecha"_s, u"descripcion"_s, u"ingreso"_s,
                                                  u"para_oficina"_s, u"para_usuario"_s, u"egreso"_s}));
    // By date, then description: the copies of the 3rd first.
    EXPECT_EQ(all.rows[0].mid(1, 7),
              (QStringList{u"5"_s, u"Sabado"_s, u"copias"_s, u"1.00"_s, u"0.75"_s, u"0.25"_s, u"0.00"_s}));
    EXPECT_EQ(all.rows[1][3], u"servicios"_s);
    EXPECT_EQ(all.rows[2][3], u"ventas"_s);
    EXPECT_EQ(CashWorkbook::kindFilterOf(u"Egresos"_s), KindFilter::Expenses);
    // An empty choice gives no filter at all, which is different from the filter for all kinds.
    EXPECT_FALSE(CashWorkbook::kindFilterOf(QString()).has_value());
}

TEST_F(CashWorkbookTest, WeeklySumsWithTheSixDayAverageAndDailyTotals)
{
    twoWeeks();
    // A third working day in week 10 brings its income to 10.10 + 20.00 + 0.10 + 100.00 = 130.20.
    book(Kind::Services, QDate(2007, 3, 7), u"servicios"_s, 100.00, 50, 50);
    const CashWorkbook::View all = CashWorkbook::weekly(db, KindFilter::All);
    EXPECT_EQ(all.columns, (QStringList{u"semana"_s, u"total_semana"_s, u"promedio_diario_semanade6"_s}));
    EXPECT_FALSE(all.rowListing);
    // The divisor is six whatever number of days has rows: 130.20 / 6 = 21.70 although only three
    // days were worked, and 1.00 / 6 rounds to 0.17. The weeks come in numeric order, 9 before 10,
    // which a sort as text would reverse.
    EXPECT_EQ(all.rows, (QVector<QStringList>{{u"9"_s, u"1.00"_s, u"0.17"_s}, {u"10"_s, u"130.20"_s, u"21.70"_s}}));
    EXPECT_EQ(all.ingreso, 13120);
    // Income only, for the expenses too: 0 over six days.
    EXPECT_EQ(CashWorkbook::weekly(db, KindFilter::Expenses).rows,
              (QVector<QStringList>{{u"10"_s, u"0.00"_s, u"0.00"_s}}));
    EXPECT_EQ(CashWorkbook::weekly(db, KindFilter::Services).rows,
              (QVector<QStringList>{{u"10"_s, u"110.20"_s, u"18.37"_s}}));

    const CashWorkbook::View days = CashWorkbook::daily(db, KindFilter::All);
    EXPECT_EQ(days.columns, (QStringList{u"semana"_s, u"fecha"_s, u"total_dia"_s, u"fecha_num"_s}));
    // One row per date, with the different kinds of a day added together: Monday is 10.10 + 20.00
    // = 30.10. On Tuesday the expense adds nothing, so the income stays 0.10.
    EXPECT_EQ(days.rows, (QVector<QStringList>{{u"9"_s, u"Sabado"_s, u"1.00"_s, u"20070303"_s},
                                               {u"10"_s, u"Lunes"_s, u"30.10"_s, u"20070305"_s},
                                               {u"10"_s, u"Martes"_s, u"0.10"_s, u"20070306"_s},
                                               {u"10"_s, u"Miercoles"_s, u"100.00"_s, u"20070307"_s}}));
    // With the last argument true the sales are left out instead of being the only ones listed.
    // Monday drops from 30.10 to 10.10, and the total from 131.20 to 111.20.
    const CashWorkbook::View noSales = CashWorkbook::daily(db, KindFilter::Sales, true);
    EXPECT_EQ(noSales.rows[1][2], u"10.10"_s);
    EXPECT_EQ(noSales.ingreso, 11120);

    // The same week number of another year is a week of its own, in the sums and in the
    // grouping the transfer writes.
    book(Kind::Services, QDate(2008, 3, 4), u"servicios"_s, 6, 3, 3);
    // The view has no year column, so two rows read "10". They must stay apart and in order of
    // year; added together they would give 116.20.
    EXPECT_EQ(CashWorkbook::weekly(db, KindFilter::Services).rows,
              (QVector<QStringList>{{u"10"_s, u"110.20"_s, u"18.37"_s}, {u"10"_s, u"6.00"_s, u"1.00"_s}}));
    // Here the year is a field of its own, so code that needs to tell the two weeks apart can use
    // this form instead of the displayed rows.
    const QVector<CashWorkbook::WeekTotal> weeks = CashWorkbook::weeklyTotals(db, KindFilter::Services);
    ASSERT_EQ(weeks.size(), 2);
    EXPECT_EQ(weeks[0].anho, 2007);
    EXPECT_EQ(weeks[1].anho, 2008);
    QStringList services;
    // The groups also cover the other descriptions, so only the services are picked. Their income
    // is in cents: 11020 is the 110.20 of the weekly view.
    for (const CashWorkbook::GlobalGroup& gr : CashWorkbook::globalGroups(db))
        if (gr.descripcion == u"servicios"_s)
            services << QStringLiteral("%1/%2=%3").arg(gr.anho).arg(gr.semana).arg(gr.ingreso);
    EXPECT_EQ(services, (QStringList{u"2007/10=11020"_s, u"2008/10=600"_s}));
}

TEST_F(CashWorkbookTest, DeletingIsOfferedInTheRowListingOnlyByTheRowsOwnKey)
{
    twoWeeks();
    struct Case {
        const char* what;
        int level;
        bool listing;
        int row;
        bool ok;
        int left;
    };
    // Each of the first three cases breaks one condition alone: user level, kind of view, row
    // chosen. The count starts at six, the five workbook rows and the desk row, and only the last
    // case lowers it, so the order of the cases matters.
    const Case cases[] = {
        {"level 2", 2, true, 0, false, 6},
        {"weekly view", 1, false, 0, false, 6},
        {"no row chosen", 1, true, -1, false, 6},
        {"the row shown", 1, true, 1, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level is read from the shared state and not passed as an argument, so it has to be
        // set before deleteShown is called.
        g.nivel_usuario = qint16(c.level);
        const CashWorkbook::View v =
            c.listing ? CashWorkbook::rows(db, KindFilter::All) : CashWorkbook::weekly(db, KindFilter::All);
        // Noted before the deletion, and only where there is a row to read: a weekly view has no
        // fourth column, and row -1 is no row.
        const QString shown = c.listing && c.row >= 0 ? v.rows[c.row][3] : QString();
        const Outcome out = CashWorkbook::deleteShown(db, v, c.row);
        EXPECT_EQ(out.ok, c.ok) << out.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(Db::scalar(db, u"SELECT COUNT(*) FROM caja"_s).toInt(), c.left);
        if (c.ok) {
            // Exactly the row shown went: its key is gone, every other listed key stays.
            EXPECT_EQ(Db::scalar(db, u"SELECT COUNT(*) FROM caja WHERE codig = ?"_s, {v.keys[c.row]}).toInt(), 0);
            // Row 1 is one of two rows described as "servicios". One of them must remain, so a
            // deletion by description, which would take both, fails here.
            EXPECT_EQ(Db::scalar(db, u"SELECT COUNT(*) FROM caja WHERE descripcion = ?"_s, {shown}).toInt(), 1);
            EXPECT_EQ(CashWorkbook::rows(db, KindFilter::All).rows.size(), v.rows.size() - 1);
        }
    }
    g.nivel_usuario = 2;
    EXPECT_EQ(CashWorkbook::deleteShown(db, CashWorkbook::rows(db, KindFilter::All), 0).messages,
              QStringList{u"Su nivel de usuario no permite borrar"_s});
    // A row another PC deleted meanwhile: nothing else goes.
    g.nivel_usuario = 1;
    const CashWorkbook::View v = CashWorkbook::rows(db, KindFilter::All);
    // The view was read before this delete, so its first key now points to nothing. The call must
    // report failure and leave the other four rows alone, not fall back on the row now in first
    // place.
    Db::exec(db, u"DELETE FROM caja WHERE codig = ?"_s, {v.keys[0]});
    EXPECT_FALSE(CashWorkbook::deleteShown(db, v, 0).ok);
    EXPECT_EQ(Db::scalar(db, u"SELECT COUNT(*) FROM caja"_s).toInt(), 4);
}

TEST_F(CashWorkbookTest, GlobalTransferRebuildsTheTableFromTheWeeklyGrouping)
{
    twoWeeks();
    // Week 9 of 2007 spans February and March: one group per month.
    book(Kind::Copies, QDate(2007, 2, 26), u"copias"_s, 2.00, 1.50, 0.50);
    // A row from an earlier transfer. It must be gone afterwards, since the table is rebuilt and
    // not added to.
    Db::exec(db, u"INSERT INTO caja_global (semana_num, descripcion) VALUES (99, 'viejo')"_s);
    // Rows are grouped by week, month, kind and description. The two services of week 10 become
    // one group, 10.10 + 0.10 = 10.2. The copies of 26 February and 3 March stay apart by month,
    // yet both are labelled "Febrero 4", because the label comes from the week number.
    const QVector<QStringList> expected = {
        {u"9"_s, u"5"_s, u"Febrero 4"_s, u"2"_s, u"1.5"_s, u"0.5"_s, u"0"_s, u"copias"_s, u"2"_s, u" - "_s},
        {u"9"_s, u"5"_s, u"Febrero 4"_s, u"1"_s, u"0.75"_s, u"0.25"_s, u"0"_s, u"copias"_s, u"3"_s, u" - "_s},
        {u"10"_s, u"3"_s, u"Marzo 1"_s, u"0"_s, u"0"_s, u"0"_s, u"7.35"_s, u"luz"_s, u"3"_s, u" - "_s},
        {u"10"_s, u"1"_s, u"Marzo 1"_s, u"10.2"_s, u"5.1"_s, u"5.1"_s, u"0"_s, u"servicios"_s, u"3"_s, u" - "_s},
        {u"10"_s, u"2"_s, u"Marzo 1"_s, u"20"_s, u"20"_s, u"0"_s, u"0"_s, u"ventas"_s, u"3"_s, u" - "_s},
    };
    // The explicit order makes the comparison independent of the order in which the transfer
    // inserts its groups.
    const QString read = u"SELECT semana_num, tipo, semana, ingreso, para_oficina, para_usuario, egreso, descripcion, "
                         "mes, comentario FROM caja_global ORDER BY semana_num, mes, descripcion"_s;
    // The second run must end with the same five rows; adding to those of the first would double
    // each group.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const Outcome out = CashWorkbook::transferToGlobal(db, 2007);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.notices, QStringList{u"ya"_s});
        EXPECT_EQ(table(read), expected);
    }
}

TEST_F(CashWorkbookTest, TheDaysIncomeGivesOneCashRowPerAmount)
{
    // tipeos, otros, copias, ventas per working row.
    const std::array<double, 4> working[] = {
        {10, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 0, 6}, {0, 0, 10, 0}, {-10, 0, 0, 0}, {0, 0, 0.05, 0},
    };
    // Only amounts other than zero become cash rows. The six working rows give 1, 0, 2, 1, 1 and
    // 1, six in all: the row of zeros gives none, and the one with 4 and 6 gives two.
    for (const auto& w : working)
        Db::exec(db, u"INSERT INTO sumas (tipeos, otros, copias, ventas) VALUES (?, ?, ?, ?)"_s, {w[0], w[1], w[2], w[3]});
    deskRow(QDate(2007, 3, 1), 50);
    // Starting from -1 shows that the function really sets the count, even where it has to be 0.
    int written = -1;
    const Outcome out = CashWorkbook::transferDailyIncome(db, QDate(2007, 3, 5), &written);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(written, 6);
    // Leaving out rows without a kind hides the desk row booked before. For the copies of 0.05,
    // three quarters is 3.75 cents: the office gets 0.04 and the employee the remaining 0.01, so
    // the shares always add up to the amount. A negative amount is carried over with its sign.
    EXPECT_EQ(table(u"SELECT tipo, fecha, descripcion, ingreso, para_oficina, para_usuario, semana, mes, fecha_num, "
                    "egreso, saldo FROM caja WHERE tipo IS NOT NULL ORDER BY codig"_s),
              (QVector<QStringList>{
                  {u"1"_s, u"Lunes"_s, u"servicios"_s, u"10"_s, u"5"_s, u"5"_s, u"10"_s, u"3"_s, u"20070305"_s, u"<null>"_s, u"<null>"_s},
                  {u"4"_s, u"Lunes"_s, u"otros"_s, u"4"_s, u"2"_s, u"2"_s, u"10"_s, u"3"_s, u"20070305"_s, u"<null>"_s, u"<null>"_s},
                  {u"2"_s, u"Lunes"_s, u"ventas"_s, u"6"_s, u"6"_s, u"0"_s, u"10"_s, u"3"_s, u"20070305"_s, u"<null>"_s, u"<null>"_s},
                  {u"5"_s, u"Lunes"_s, u"copias"_s, u"10"_s, u"7.5"_s, u"2.5"_s, u"10"_s, u"3"_s, u"20070305"_s, u"<null>"_s, u"<null>"_s},
                  {u"1"_s, u"Lunes"_s, u"servicios"_s, u"-10"_s, u"-5"_s, u"-5"_s, u"10"_s, u"3"_s, u"20070305"_s, u"<null>"_s, u"<null>"_s},
                  {u"5"_s, u"Lunes"_s, u"copias"_s, u"0.05"_s, u"0.04"_s, u"0.01"_s, u"10"_s, u"3"_s, u"20070305"_s, u"<null>"_s, u"<null>"_s},
              }));
    // The working rows are used up by the transfer, so calling it again cannot book the same
    // income twice.
    EXPECT_EQ(Db::scalar(db, u"SELECT COUNT(*) FROM sumas"_s).toInt(), 0);
    // An empty working table writes nothing.
    EXPECT_TRUE(CashWorkbook::transferDailyIncome(db, QDate(2007, 3, 6), &written).ok);
    // The count of the earlier call, 6, has to be replaced by 0, so a caller that reuses its
    // variable is not misled.
    EXPECT_EQ(written, 0);
    EXPECT_EQ(Db::scalar(db, u"SELECT COUNT(*) FROM caja"_s).toInt(), 7);
}

TEST_F(CashWorkbookTest, TheDaysIncomeIsOneTransaction)
{
    // The working rows are in this order on purpose: the service is inserted first and succeeds,
    // so there is something to undo when the sale is refused.
    Db::exec(db, u"INSERT INTO sumas (tipeos) VALUES (10)"_s);
    Db::exec(db, u"INSERT INTO sumas (ventas) VALUES (20)"_s);
    // The second cash row is refused: neither row stays and the working rows stay.
    Db::exec(db, u"CREATE TRIGGER no_sales BEFORE INSERT ON caja WHEN NEW.tipo = '2' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    int written = -1;
    const Outcome out = CashWorkbook::transferDailyIncome(db, QDate(2007, 3, 5), &written);
    EXPECT_FALSE(out.ok);
    // The count says what remained after the rollback, not how far the work had got: one row had
    // already been inserted.
    EXPECT_EQ(written, 0);
    EXPECT_EQ(Db::scalar(db, u"SELECT COUNT(*) FROM caja"_s).toInt(), 0);
    EXPECT_EQ(Db::scalar(db, u"SELECT COUNT(*) FROM sumas"_s).toInt(), 2);
    Db::exec(db, u"DROP TRIGGER no_sales"_s);
}

// Adds the monthly table to the workbook fixture. Its rows carry month and year as plain numbers,
// so nothing here depends on a date or a stamp.
class CashWorkbookMonthTest : public CashWorkbookTest {
protected:
    // The one text serves as both description and comment, so a view may group by either column
    // with the same result. The year is a QVariant so that a row can be stored with none.
    void monthly(const QString& comentario, const QString& tipo, int mes, double egreso, double ingreso,
                 QVariant anho = 2026)
    {
        Db::exec(db, u"INSERT INTO caja_mensual (descripcion, tipo, dia, egreso, ingreso, mes, comentario, anho) "
                     "VALUES (?, ?, 1, ?, ?, ?, ?, ?)"_s,
                 {comentario, tipo, egreso, ingreso, mes, comentario, anho});
    }
    // March 2026 on both sides, April 2026, and the same months of another year and of
    // rows stored before they kept one: those count only under "Todos".
    void sheet()
    {
        // The round amounts of 1000 and 2000 are easy to recognise: if either leaked into March
        // 2026, its expenses would no longer be 47.30.
        monthly(u"agua"_s, u"1"_s, 3, 1000, 0, 2025);
        monthly(u"agua"_s, u"1"_s, 3, 2000, 0, QVariant());
        monthly(u"agua"_s, u"1"_s, 3, 12.10, 0);
        monthly(u"agua"_s, u"1"_s, 3, 0.20, 0);
        monthly(u"luz"_s, u"1"_s, 3, 30.00, 0);
        monthly(u"alquiler"_s, u"2"_s, 3, 5.00, 400.00);  // both sides
        monthly(u"tipeos"_s, u"2"_s, 3, 0, 80.55);
        monthly(u"vales"_s, u"2"_s, 3, 0, 1.00);
        monthly(u"luz"_s, u"1"_s, 4, 99.00, 0);
    }
};

TEST_F(CashWorkbookMonthTest, MonthViewsAndTheirTotals)
{
    sheet();
    struct Case {
        const char* list;
        bool normalOnly;
        int groups;
        std::optional<Cents> egreso, ingreso;
        int rows;
    };
    const Case cases[] = {
        {"3", false, 5, 4730, 48155, 6},
        {"3", true, 3, 500, 48155, 6},
        {"4", false, 1, 9900, 0, 1},
        {"5", false, 0, std::nullopt, std::nullopt, 0},
        {"Todos", false, 5, 314630, 48155, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const std::optional<MonthChoice> m = CashWorkbook::monthChoiceOf(QString::fromLatin1(c.list), 2026);
        ASSERT_TRUE(m.has_value());
        const CashWorkbook::MonthGroups g = CashWorkbook::monthGroups(db, *m, c.normalOnly);
        EXPECT_EQ(g.rows.size(), c.groups);
        // A month without rows has no total at all, while April, which has only an expense, has an
        // income of exactly zero. The optional keeps these two apart.
        EXPECT_EQ(g.egreso, c.egreso);
        EXPECT_EQ(g.ingreso, c.ingreso);
        // The plain rows are not affected by normalOnly, so both March cases expect six.
        EXPECT_EQ(CashWorkbook::monthRows(db, *m).rows.size(), c.rows);
    }
    EXPECT_EQ(CashWorkbook::monthGroups(db, MonthChoice::of(3, 2026)).rows[1],
              (QStringList{u"5.00"_s, u"400.00"_s, u"alquiler"_s}));
    // The year decides alone here: the same month and description in 2025 gives only the 1000.00
    // row.
    EXPECT_EQ(CashWorkbook::monthGroups(db, MonthChoice::of(3, 2025)).egreso, 100000);
    EXPECT_FALSE(CashWorkbook::monthChoiceOf(u"13"_s, 2026).has_value());
    EXPECT_FALSE(CashWorkbook::monthChoiceOf(QString(), 2026).has_value());
}

TEST_F(CashWorkbookMonthTest, TwoSidedSheetTwiceGivesTheSameCells)
{
    sheet();
    // Each side lists the groups that have an amount on it, in order of name, so "alquiler"
    // appears on both. "agua" is summed to 12.30 first. Each total stands two lines below the last
    // entry of its side; with three entries on each, both fall on the same line.
    const QVector<QStringList> expected = {
        {u""_s, u"EGRESOS"_s, u""_s, u"INGRESOS"_s},
        {u""_s, u""_s, u""_s, u""_s},
        {u"12.30"_s, u"agua"_s, u"400.00"_s, u"alquiler"_s},
        {u"5.00"_s, u"alquiler"_s, u"80.55"_s, u"tipeos"_s},
        {u"30.00"_s, u"luz"_s, u"1.00"_s, u"vales"_s},
        {u""_s, u""_s, u""_s, u""_s},
        {u"47.30"_s, u""_s, u"481.55"_s, u""_s},
    };
    // The sheet is built twice from the same rows to show that building it leaves nothing behind
    // that would change the next one.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const CashWorkbook::TwoSidedSheet s = CashWorkbook::twoSidedSheet(db, MonthChoice::of(3, 2026));
        EXPECT_EQ(s.totalEgresos, 4730);
        EXPECT_EQ(s.totalIngresos, 48155);
        EXPECT_EQ(s.cells(), expected);
    }
    // A longer income side: each total under its own side.
    monthly(u"extra"_s, u"2"_s, 4, 0, 2.00);
    monthly(u"otro"_s, u"2"_s, 4, 0, 3.00);
    const QVector<QStringList> april = CashWorkbook::twoSidedSheet(db, MonthChoice::of(4, 2026)).cells();
    ASSERT_EQ(april.size(), 6);
    EXPECT_EQ(april[2], (QStringList{u"99.00"_s, u"luz"_s, u"2.00"_s, u"extra"_s}));
    EXPECT_EQ(april[3], (QStringList{u""_s, u""_s, u"3.00"_s, u"otro"_s}));
    EXPECT_EQ(april[4], (QStringList{u"99.00"_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(april[5], (QStringList{u""_s, u""_s, u"5.00"_s, u""_s}));
}

TEST_F(CashWorkbookTest, GlobalViewsAndTheirDeletionByKey)
{
    twoWeeks();
    // The views below read caja_global, which is empty until this transfer has run. It leaves four
    // groups: copias, luz, servicios and ventas.
    ASSERT_TRUE(CashWorkbook::transferToGlobal(db, 2007).ok);
    using CashWorkbook::GlobalKind;
    struct Case {
        GlobalKind kind;
        int number;
        bool listing;
        QStringList firstColumn;
        Cents ingreso, oficina, usuario, egreso;
    };
    // Week 10 shows 30.20, the services at 10.20 and the sales at 20.00. Month 2 and week 0 match
    // no group and give empty views, not errors. The four totals are filled in for listings only;
    // grouped views leave them at zero.
    const Case cases[] = {
        {GlobalKind::Weekly, 0, false, {u"1.00"_s, u"30.20"_s}, 0, 0, 0, 0},
        {GlobalKind::WeeklyOfMonth, 3, false, {u"1.00"_s, u"30.20"_s}, 0, 0, 0, 0},
        {GlobalKind::WeeklyOfMonth, 2, false, {}, 0, 0, 0, 0},
        {GlobalKind::WeeklyOfWeek, 9, false, {u"1.00"_s}, 0, 0, 0, 0},
        {GlobalKind::WeeklyOfWeek, 0, false, {}, 0, 0, 0, 0},
        {GlobalKind::ByGroups, 0, false, {u"copias"_s, u"luz"_s, u"servicios"_s, u"ventas"_s}, 0, 0, 0, 0},
        {GlobalKind::Listing, 0, true, {u"9"_s, u"10"_s, u"10"_s, u"10"_s}, 3120, 2585, 535, 735},
        {GlobalKind::OnlyExpenses, 0, true, {u"9"_s, u"10"_s}, 100, 75, 25, 735},
        {GlobalKind::OnlySales, 0, true, {u"10"_s}, 2000, 2000, 0, 0},
        {GlobalKind::NoExpenses, 0, true, {u"9"_s, u"10"_s, u"10"_s, u"10"_s}, 3120, 2585, 535, 735},
        {GlobalKind::NoExpensesNorSales, 0, true, {u"9"_s, u"10"_s, u"10"_s}, 1120, 585, 535, 735},
    };
    for (const Case& c : cases) {
        // Joins kind and number into one figure, so that two cases of the same kind can be told
        // apart in a failure.
        SCOPED_TRACE(int(c.kind) * 100 + c.number);
        const CashWorkbook::View v = CashWorkbook::globalView(db, c.kind, c.number);
        EXPECT_EQ(v.rowListing, c.listing);
        QStringList first;
        for (const QStringList& r : v.rows) first << r[0];
        EXPECT_EQ(first, c.firstColumn);
        // Grouped rows stand for several stored rows and so have no key. That is why a deletion
        // from them has to be refused.
        EXPECT_EQ(v.keys.size(), c.listing ? v.rows.size() : 0);
        EXPECT_EQ(v.ingreso, c.ingreso);
        EXPECT_EQ(v.paraOficina, c.oficina);
        EXPECT_EQ(v.paraUsuario, c.usuario);
        EXPECT_EQ(v.egreso, c.egreso);
    }
    // The net of the listing: office share less expenses and the employee share.
    EXPECT_EQ(CashWorkbook::liquido(CashWorkbook::globalView(db, GlobalKind::Listing)), 2585 - 735 - 535);
    // The office share is 5.10 + 20.00 = 25.10 and the employee share 5.10, which together make
    // the week's 30.20.
    EXPECT_EQ(CashWorkbook::globalView(db, GlobalKind::Weekly).rows[1],
              (QStringList{u"30.20"_s, u"25.10"_s, u"5.10"_s, u"Marzo 1"_s, u"10"_s}));

    // Deleting: refused in a grouped view, the row chosen in a listing, by its key.
    const CashWorkbook::View grouped = CashWorkbook::globalView(db, GlobalKind::Weekly);
    EXPECT_FALSE(CashWorkbook::deleteGlobalShown(db, grouped, 0).ok);
    EXPECT_EQ(Db::scalar(db, u"SELECT COUNT(*) FROM caja_global"_s).toInt(), 4);
    // Row 0 of this view is the sales group, while row 0 of the full listing is the copies. Only a
    // deletion by the view's own key removes the right one.
    const CashWorkbook::View sales = CashWorkbook::globalView(db, GlobalKind::OnlySales);
    EXPECT_TRUE(CashWorkbook::deleteGlobalShown(db, sales, 0).ok);
    EXPECT_EQ(table(u"SELECT descripcion FROM caja_global ORDER BY id_global"_s),
              (QVector<QStringList>{{u"copias"_s}, {u"luz"_s}, {u"servicios"_s}}));
    // The view is used again unchanged, so its key no longer exists. The answer must be a failure,
    // and the three other groups have to stay.
    EXPECT_FALSE(CashWorkbook::deleteGlobalShown(db, sales, 0).ok);  // already gone
    EXPECT_EQ(Db::scalar(db, u"SELECT COUNT(*) FROM caja_global"_s).toInt(), 3);
}

TEST_F(CashWorkbookTest, SortingAShownListingKeepsEachRowWithItsKey)
{
    twoWeeks();
    CashWorkbook::View v = CashWorkbook::rows(db, KindFilter::All);
    // Copies are taken first because sortShown reorders the view in place.
    const QVector<QStringList> before = v.rows;
    const QVector<qint64> keysBefore = v.keys;
    CashWorkbook::sortShown(v, 4);  // by income, as numbers: 0.00, 0.10, 1.00, 10.10, 20.00
    QStringList incomes;
    for (const QStringList& r : v.rows) incomes << r[4];
    EXPECT_EQ(incomes, (QStringList{u"0.00"_s, u"0.10"_s, u"1.00"_s, u"10.10"_s, u"20.00"_s}));
    for (int k = 0; k < v.rows.size(); ++k) {
        // Each row contains its own codig, so its text is unique and the search finds exactly the
        // position it had before. If only the rows were sorted, deleting the row shown would
        // remove another one.
        const int was = int(before.indexOf(v.rows[k]));
        ASSERT_GE(was, 0);
        EXPECT_EQ(v.keys[k], keysBefore[was]);
    }
    // The print: weekday, description, income and a blank, office share.
    EXPECT_EQ(CashWorkbook::printRows(v)[4], (QStringList{u"Lunes"_s, u"ventas"_s, u"20.00 "_s, u"20.00"_s}));
}

TEST_F(CashWorkbookTest, OfficeCashIsTheOpeningLessTheOfficeExpenses)
{
    // With no opening amount set and no expenses the balance is zero rather than an error.
    EXPECT_EQ(CashWorkbook::officeCash(db).balance(), 0);
    Db::exec(db, u"UPDATE datos_generales SET cantidad_inicial = 500.10"_s);
    CashWorkbook::OfficeCash none = CashWorkbook::officeCash(db);
    EXPECT_EQ(none.spent, 0);
    EXPECT_EQ(none.balance(), 50010);
    // Petty-cash rows whose office share is an expense.
    for (double share : {-12.35, -0.10, 40.0})
        Db::exec(db, u"INSERT INTO caja_chica (descripcion, para_oficina) VALUES ('gasto', ?)"_s, {share});
    // Only a negative office share is an expense, so the 40.00 is neither listed nor added to the
    // balance. 12.35 + 0.10 = 12.45 is spent, and 500.10 - 12.45 leaves 487.65.
    const CashWorkbook::OfficeCash c = CashWorkbook::officeCash(db);
    EXPECT_EQ(c.expenses.rows.size(), 2);
    EXPECT_EQ(c.expenses.columns[3], u"monto"_s);
    // The amount is listed without its minus sign, so spent is a positive figure and balance()
    // subtracts it.
    EXPECT_EQ(c.expenses.rows[0][3], u"12.35"_s);
    EXPECT_EQ(c.spent, 1245);
    EXPECT_EQ(c.balance(), 48765);
    EXPECT_FALSE(c.expenses.rowListing);
}

TEST(CashWorkbookRules, ProjectionsInCents)
{
    using CashWorkbook::leadingCents;
    using CashWorkbook::plainText;
    // A month counts as 25 days: 1000 / 25 = 40 a day. The employee gets half and the related
    // share is a fifth, which makes 500 and 200 a month and leaves 300.
    const CashWorkbook::TypingProjection m = CashWorkbook::fromMonthly(leadingCents(u"1000"_s));
    EXPECT_EQ((QStringList{plainText(m.dailyTotal), plainText(m.dailyEmployee), plainText(m.dailyRelated),
                           plainText(m.monthlyEmployee), plainText(m.monthlyRelated), plainText(m.net)}),
              (QStringList{u"40"_s, u"20"_s, u"8"_s, u"500"_s, u"200"_s, u"300"_s}));
    // The same figures reached from the other end: 40 a day times 25 gives back the 1000 of the
    // month.
    const CashWorkbook::TypingProjection d = CashWorkbook::fromDaily(leadingCents(u"40"_s));
    EXPECT_EQ((QStringList{plainText(d.dailyEmployee), plainText(d.dailyRelated), plainText(d.monthlyTotal),
                           plainText(d.monthlyEmployee), plainText(d.monthlyRelated), plainText(d.net)}),
              (QStringList{u"20"_s, u"8"_s, u"1000"_s, u"500"_s, u"200"_s, u"300"_s}));
    // To the cent, every figure: 33.33 a month.
    const CashWorkbook::TypingProjection odd = CashWorkbook::fromMonthly(3333);
    // Each figure is rounded on its own: 133.32 to 133, 1666.5 to 1667 and 666.6 to 667. The net
    // is then what remains of 3333, 999 cents, so the three monthly parts still add up to the
    // total.
    EXPECT_EQ(odd.dailyTotal, 133);
    EXPECT_EQ(odd.monthlyEmployee, 1667);
    EXPECT_EQ(odd.monthlyRelated, 667);
    EXPECT_EQ(odd.net, 3333 - 1667 - 667);
    // The first two amounts are added and the other three taken off: 800.00 - 400.00 = 400.00.
    EXPECT_EQ(CashWorkbook::monthResult(30000, 50000, 15000, 20000, 5000), 40000);
    // Reads the number at the start of the text, passing over leading blanks and ignoring what
    // follows it. A text that does not begin with a number counts as zero and is not refused.
    EXPECT_EQ(leadingCents(u"  12.35abc"_s), 1235);
    EXPECT_EQ(leadingCents(u"abc"_s), 0);
    // Unlike the two fixed decimals of the listings, this form drops closing zeros and the point
    // when it is not needed.
    EXPECT_EQ(plainText(-2550), u"-25.5"_s);
    EXPECT_EQ(plainText(0), u"0"_s);
}

TEST_F(CashWorkbookTest, ServiceFrequencyTableFromTheBook)
{
    // Week 10 gets 0.50 in the first band and 3.00 in the second; Monday the 12th opens week 11
    // with 2.50.
    book(Kind::Services, QDate(2007, 3, 5), u"servicios"_s, 0.50, 0.25, 0.25);
    book(Kind::Services, QDate(2007, 3, 6), u"servicios"_s, 3, 1.5, 1.5);
    book(Kind::Sales, QDate(2007, 3, 6), u"ventas"_s, 15, 15, 0);  // not a service
    book(Kind::Services, QDate(2007, 3, 12), u"servicios"_s, 2.5, 1.25, 1.25);
    const auto t = CashWorkbook::serviceFrequencyTable(db);
    // Only weeks that have services appear. If the sale of 15.00 were counted, Tuesday would
    // become 18.00 and leave the second band.
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].semana, 10);
    EXPECT_EQ(std::vector<int>(t[0].counts, t[0].counts + 5), (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(t[1].semana, 11);
    EXPECT_EQ(std::vector<int>(t[1].counts, t[1].counts + 5), (std::vector<int>{0, 1, 0, 0, 0}));
}

}  // namespace
