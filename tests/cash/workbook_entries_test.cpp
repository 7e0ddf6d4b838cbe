// What the workbook's entry windows write, as tables: the working date moved by the day
// and week buttons and the texts of its boxes; amounts read; one income typed by hand
// stamped from the working date or refused; the day's list of expenses posted into the
// monthly sheet on three days running across a year end, each row with its year; one
// expense or income of the entry frame.
#include "base/clock.h"
#include "cash/workbook/workbook_entries.h"
#include "data/db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "support/installation_folder.h"

using namespace Qt::StringLiterals;
using WorkbookEntries::Cents;
using WorkbookEntries::Move;

namespace {

// ---- The working date -------------------------------------------------------------------------

TEST(WorkbookEntriesDate, ButtonsMoveTheWorkingDateAcrossMonthAndYearEnds)
{
    // One press of a button: the date before, the move, the date after and the five texts expected
    // for the date after.
    struct Case {
        QDate from;
        Move move;
        QDate to;
        const char *weekday, *day, *month, *week, *date;
    };
    // Weeks start on Sunday and the week holding 1 January is week 1, however short. The year 2000
    // began on a Saturday, so that day alone was week 1, and 31 December, a Sunday in a leap year,
    // opens week 54. In 2027 1 January is a Friday, so Monday the 4th is already in week 2.
    // Numbers by the ISO standard would fail these cases.
    const Case cases[] = {
        {{2007, 1, 31}, Move::DayForward, {2007, 2, 1}, "Jueves", "1", "2", "5", "01/02/2007"},
        {{2005, 1, 1}, Move::DayBack, {2004, 12, 31}, "Viernes", "31", "12", "53", "31/12/2004"},
        {{2007, 3, 3}, Move::WeekForward, {2007, 3, 10}, "Sabado", "10", "3", "10", "10/03/2007"},
        {{2007, 3, 5}, Move::WeekBack, {2007, 2, 26}, "Lunes", "26", "2", "9", "26/02/2007"},
        {{2000, 12, 30}, Move::DayForward, {2000, 12, 31}, "Domingo", "31", "12", "54", "31/12/2000"},
        {{2024, 2, 28}, Move::DayForward, {2024, 2, 29}, "Jueves", "29", "2", "9", "29/02/2024"},
        {{2026, 12, 28}, Move::WeekForward, {2027, 1, 4}, "Lunes", "4", "1", "2", "04/01/2027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        const QDate to = WorkbookEntries::moved(c.from, c.move);
        EXPECT_EQ(to, c.to);
        // The texts are made from the date just computed, not from the expected one, so the two
        // calls are tested chained.
        const WorkbookEntries::DayTexts t = WorkbookEntries::dayTexts(to);
        EXPECT_EQ(t.weekday, QString::fromLatin1(c.weekday));
        EXPECT_EQ(t.day, QString::fromLatin1(c.day));
        EXPECT_EQ(t.month, QString::fromLatin1(c.month));
        EXPECT_EQ(t.week, QString::fromLatin1(c.week));
        EXPECT_EQ(t.date, QString::fromLatin1(c.date));
    }
}

// ---- Amounts -------------------------------------------------------------------------------------

TEST(WorkbookEntriesAmounts, TheUserShareIsWhatTheAmountLeaves)
{
    // The service window's user share: what the amount leaves after the office's.
    EXPECT_EQ(WorkbookEntries::userShareLeft(u"100"_s, u"60"_s), u"40"_s);
    // An office share above the amount isn't cut off at zero: 100 - 120 leaves -20.
    EXPECT_EQ(WorkbookEntries::userShareLeft(u"100"_s, u"120"_s), u"-20"_s);
    EXPECT_EQ(WorkbookEntries::userShareLeft(u"100"_s, u"100"_s), u"0"_s);
    // An empty office share counts as zero, and the result drops the trailing zero of 12.50.
    EXPECT_EQ(WorkbookEntries::userShareLeft(u"12.50"_s, u""_s), u"12.5"_s);
}

// ---- Over the database -----------------------------------------------------------------------------

class WorkbookEntriesTest : public MainDatabaseTest {
protected:
    // Runs any query and returns its rows as text, in the order the query gives them. NULL is
    // shown as "<null>" to keep it apart from an empty string.
    QVector<QStringList> table(const QString& sql) const
    {
        QVector<QStringList> out;
        QSqlQuery q = Db::exec(db, sql);
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c) row << (q.value(c).isNull() ? u"<null>"_s : q.value(c).toString());
            out << row;
        }
        return out;
    }
    // A table name can't be bound as a parameter, so it is joined into the SQL; pass only names
    // written in the tests.
    int count(const QString& tableName) const
    {
        return Db::scalar(db, u"SELECT COUNT(*) FROM "_s + tableName).toInt();
    }
    // Takes QVariant so that a test can store a NULL amount by passing an empty QVariant.
    void listRow(const QVariant& descripcion, const QVariant& cantidad)
    {
        Db::exec(db, u"INSERT INTO sumas1 (descripcion, cantidad) VALUES (?, ?)"_s, {descripcion, cantidad});
    }
};

TEST_F(WorkbookEntriesTest, AnIncomeTypedByHandIsStampedFromTheWorkingDateOrRefused)
{
    // An accepted case fills row and leaves refusal null; a refused one leaves row empty and gives
    // the exact message.
    struct Case {
        const char *descripcion, *amount, *office, *user;
        QDate working;
        QStringList row;  // tipo, fecha, descripcion, ingreso, para_oficina, para_usuario, mes, semana, fecha_num, egreso, saldo
        const char* refusal;
    };
    const QString noRow;
    // Empty shares are stored as 0 and aren't worked out from the amount: "tipeo" keeps 12.5 with
    // 0 and 0. Negative figures are accepted, as the returned 10 shows. The refusals name the
    // field at fault, quote the text as typed, and tell a decimal comma from a third decimal.
    const Case cases[] = {
        {"fotocopias", "100", "60", "40", {2007, 3, 5},
         {u"1"_s, u"Lunes"_s, u"fotocopias"_s, u"100"_s, u"60"_s, u"40"_s, u"3"_s, u"10"_s, u"20070305"_s, u"<null>"_s, u"<null>"_s}, nullptr},
        {"tipeo", "12.50", "", "", {2000, 12, 31},
         {u"1"_s, u"Domingo"_s, u"tipeo"_s, u"12.5"_s, u"0"_s, u"0"_s, u"12"_s, u"54"_s, u"20001231"_s, u"<null>"_s, u"<null>"_s}, nullptr},
        {"devolucion", "-10", "-5", "-5", {2005, 1, 2},
         {u"1"_s, u"Domingo"_s, u"devolucion"_s, u"-10"_s, u"-5"_s, u"-5"_s, u"1"_s, u"2"_s, u"20050102"_s, u"<null>"_s, u"<null>"_s}, nullptr},
        {"nada", "", "", "", {2007, 3, 5}, {}, "Escriba la cantidad del ingreso."},
        {"letras", "diez", "", "", {2007, 3, 5}, {},
         "La cantidad del ingreso \"diez\" no es un número: escríbalo con punto decimal (12.50)."},
        {"coma", "10", "5,5", "", {2007, 3, 5}, {},
         "La parte para la oficina \"5,5\" no es un número: escríbalo con punto decimal (12.50)."},
        {"tres decimales", "10", "5", "5.005", {2007, 3, 5}, {},
         "La parte para el usuario \"5.005\" tiene más de dos decimales: escríbalo con dos a lo más (12.50)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descripcion);
        // Each case starts from an empty table, so the count of 0 and the single row expected
        // below belong to this case alone.
        Db::exec(db, u"DELETE FROM caja"_s);
        // The texts are decoded as UTF-8 because the expected messages contain accented letters.
        const Outcome out = WorkbookEntries::postIncome(
            db, {QString::fromUtf8(c.descripcion), QString::fromUtf8(c.amount), QString::fromUtf8(c.office), QString::fromUtf8(c.user)},
            c.working);
        if (c.refusal) {
            EXPECT_FALSE(out.ok);
            // Compares the whole list, so a second message would fail as well.
            EXPECT_EQ(out.messages, QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(count(u"caja"_s), 0);
            continue;
        }
        EXPECT_TRUE(out.ok) << out.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(table(u"SELECT tipo, fecha, descripcion, ingreso, para_oficina, para_usuario, mes, semana, fecha_num, "
                        "egreso, saldo FROM caja"_s),
                  QVector<QStringList>{c.row});
    }
    // The clock was never moved.
    EXPECT_EQ(Clock::today(), QDate(2026, 3, 10));
}

// The column names come back beside the rows, and prices are text without padding: 2.5 and 3.
TEST_F(WorkbookEntriesTest, ServicesAreListedInTableOrder)
{
    Db::exec(db, u"INSERT INTO servicio (cod_servicio, servicio, precio) VALUES ('S1', 'TIPEO', 2.5), ('S2', 'ANILLADO', 3)"_s);
    const WorkbookEntries::Services s = WorkbookEntries::services(db);
    EXPECT_EQ(s.columns, (QStringList{u"cod_servicio"_s, u"servicio"_s, u"precio"_s}));
    EXPECT_EQ(s.rows, (QVector<QStringList>{{u"S1"_s, u"TIPEO"_s, u"2.5"_s}, {u"S2"_s, u"ANILLADO"_s, u"3"_s}}));
}

TEST_F(WorkbookEntriesTest, TheListPostedOnThreeDaysRunningCarriesEachDayAndItsYear)
{
    // Five rows, of which three have an amount to post; the NULL and the 0 must leave no trace in
    // the monthly sheet.
    listRow(u"pan"_s, 3.50);
    listRow(u"sin monto"_s, QVariant());  // a row without an amount is skipped
    listRow(u"cero"_s, 0);
    listRow(u"pasajes"_s, 2);
    listRow(u"agua"_s, 1.20);
    // For each day: whether the list is emptied afterwards, the rows expected to be written and
    // those left in the list. The skipped rows count as left while the list is kept, hence 5 and
    // not 2, and go with the others when it is emptied.
    const struct {
        QDate day;
        bool emptyAfter;
        int written;
        int listLeft;
    } days[] = {
        {{2026, 12, 30}, false, 3, 5},
        {{2026, 12, 31}, false, 3, 5},
        {{2027, 1, 1}, true, 3, 0},  // "Borrar todo al grabar"
        {{2027, 1, 2}, false, 0, 0},  // nothing left to post
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.day.toString(Qt::ISODate).toStdString());
        // Starts at -1 so that the 0 expected on the last day has to come from the call.
        int written = -1;
        const Outcome out = WorkbookEntries::postExpenseList(db, d.day, d.emptyAfter, &written);
        EXPECT_TRUE(out.ok) << out.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(written, d.written);
        EXPECT_EQ(count(u"sumas1"_s), d.listLeft);
    }
    QVector<QStringList> expected;
    // Days outside, amounts inside, as the postings happened: 3 days by 3 amounts make 9 rows. The
    // last of them falls on day 1 of month 1 of 2027, so a year taken from the first posting would
    // show here.
    for (const auto& [dia, mes, anho] : {std::tuple{30, 12, 2026}, std::tuple{31, 12, 2026}, std::tuple{1, 1, 2027}})
        for (const auto& [what, amount] : {std::pair{u"pan"_s, u"3.5"_s}, std::pair{u"pasajes"_s, u"2"_s}, std::pair{u"agua"_s, u"1.2"_s}})
            expected << QStringList{what,           u"1"_s, QString::number(dia), amount, u"0"_s, QString::number(mes),
                                    u"variados"_s, QString::number(anho)};
    // The query has no ORDER BY, so the comparison relies on the rows coming back in the order
    // they were written.
    EXPECT_EQ(table(u"SELECT descripcion, tipo, dia, egreso, ingreso, mes, comentario, anho FROM caja_mensual"_s), expected);
}

TEST_F(WorkbookEntriesTest, TheListIsPostedAndEmptiedInOneTransaction)
{
    listRow(u"pan"_s, 3.50);
    listRow(u"luz"_s, 40);
    // The trigger lets "pan" in and stops "luz". In SQLite, ABORT undoes only the failing
    // statement and keeps the earlier ones of the transaction, so "pan" disappears only if the
    // posting rolls back as a whole.
    Db::exec(db, u"CREATE TRIGGER no_light BEFORE INSERT ON caja_mensual WHEN NEW.descripcion = 'luz' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    int written = -1;
    const Outcome out = WorkbookEntries::postExpenseList(db, QDate(2026, 3, 10), true, &written);
    EXPECT_FALSE(out.ok);
    // The count is 0 although one insert had succeeded before the failure: it tells what was kept,
    // not what was tried.
    EXPECT_EQ(written, 0);
    EXPECT_EQ(count(u"caja_mensual"_s), 0);
    // Emptying was asked for, yet both rows are still listed, so a failed posting loses nothing
    // and can be repeated.
    EXPECT_EQ(count(u"sumas1"_s), 2);
    Db::exec(db, u"DROP TRIGGER no_light"_s);
    // The list can also be emptied on its own, without posting it.
    EXPECT_TRUE(WorkbookEntries::emptyExpenseList(db).ok);
    EXPECT_EQ(count(u"sumas1"_s), 0);
}

TEST_F(WorkbookEntriesTest, AnEntryOfTheSheetIsAnExpenseOrAnIncomeOfTheWorkingDay)
{
    using WorkbookEntries::Side;
    // Either row or refusal is filled; an empty refusal marks a case that must be written.
    struct Case {
        const char *descripcion, *amount;
        Side side;
        QDate day;
        QStringList row;  // descripcion, tipo, dia, egreso, ingreso, mes, comentario, anho
        QString refusal;  // nothing written when there is one
    };
    // The side decides the column: an expense of 80 gives egreso 80 and ingreso 0, an income of
    // 45.5 the reverse. Unlike the rows posted from the list, these carry tipo 2 and repeat the
    // description as comentario. A zero amount is refused with a message here, whereas the list
    // skips it silently.
    const Case cases[] = {
        {"alquiler", "80", Side::Expense, {2026, 5, 14},
         {u"alquiler"_s, u"2"_s, u"14"_s, u"80"_s, u"0"_s, u"5"_s, u"alquiler"_s, u"2026"_s}, {}},
        {"tipeos", "45.5", Side::Income, {2026, 12, 31},
         {u"tipeos"_s, u"2"_s, u"31"_s, u"0"_s, u"45.5"_s, u"12"_s, u"tipeos"_s, u"2026"_s}, {}},
        {"vales", "12 soles", Side::Expense, {2027, 1, 1}, {},
         u"La cantidad \"12 soles\" no es un número: escríbalo con punto decimal (12.50)."_s},
        {"sin monto", "", Side::Income, {2027, 1, 1}, {}, u"Escriba la cantidad."_s},
        {"cero", "0", Side::Expense, {2027, 1, 1}, {}, u"La cantidad \"0\" debe ser mayor que cero."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descripcion);
        // Clears what the case before wrote, so the table holds one row at most when it is
        // compared.
        Db::exec(ownerDatabase(), u"DELETE FROM caja_mensual"_s);
        const Outcome out =
            WorkbookEntries::postSheetEntry(db, {QString::fromUtf8(c.descripcion), QString::fromUtf8(c.amount), c.side}, c.day);
        // An accepted entry must give no message at all, not even a notice.
        EXPECT_EQ(out.messages, c.refusal.isEmpty() ? QStringList{} : QStringList{c.refusal});
        // For a refused case the expected table is empty, which proves that nothing was written
        // before the refusal.
        EXPECT_EQ(table(u"SELECT descripcion, tipo, dia, egreso, ingreso, mes, comentario, anho FROM caja_mensual"_s),
                  c.refusal.isEmpty() ? QVector<QStringList>{c.row} : QVector<QStringList>{});
    }
}

// Splitting five lines that each end in CR LF gives six parts, the last one empty. The size is
// asserted first because the indexes that follow would otherwise run past the end of a shorter
// note.
TEST(WorkbookEntriesHelp, FiveLinesEachEndedByCrLf)
{
    const QString note = WorkbookEntries::helpNote();
    EXPECT_TRUE(note.endsWith(u"\r\n"_s));
    const QStringList lines = note.split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], u"Todo lo que se grabe en la cuadricula se vera en el reporte "_s);
    EXPECT_EQ(lines[2], u"en reporte global irá como \"variados\""_s);
    EXPECT_EQ(lines[4], u"en descripcion se puede poner cualquier cosa"_s);
    EXPECT_EQ(lines[5], QString());
}

}  // namespace
