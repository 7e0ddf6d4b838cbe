// Petty cash without windows: the amounts read to the cent, the lists and their totals,
// the cash on hand, the delete by key (also of an office expense), the print rows, and the
// checked posts of the service and income entries.
#include "base/clock.h"
#include "data/db.h"
#include "data/schemas.h"
#include "office/petty_cash.h"
#include "values/money_text.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/installation_folder.h"

using namespace Qt::StringLiterals;
using PettyCash::Cents;

namespace {

// Joins a list into one string so a single comparison covers its items and their order. An empty
// list gives "", which is how the tests below say that no message came.
std::string txt(const QStringList& l) { return l.join(u'|').toStdString(); }

// ---- Numbers ---------------------------------------------------------------------------

struct AmountCase {
    const char* text;
    // Nothing means the text is refused; an empty or blank text is not refused but read as 0.
    std::optional<Cents> cents;
};

TEST(PettyCashNumbers, ReadsCheckedAmountsInCentsAndEmptyAsZero)
{
    // Outer blanks are dropped, and a bare leading or trailing point is accepted: ".05" is 5 cents
    // and "100." is 10000. A third decimal is refused rather than rounded ("1.234"), and so are a
    // comma, an exponent and a lone minus. The last text is all digits and is still refused, for
    // its size.
    const AmountCase cases[] = {
        {"", 0},
        {"  ", 0},
        {"12.5", 1250},
        {" 37.50 ", 3750},
        {"-30", -3000},
        {".05", 5},
        {"100.", 10000},
        {"0.1", 10},
        {"12,5", std::nullopt},
        {"3x", std::nullopt},
        {"diez", std::nullopt},
        {"1.234", std::nullopt},
        {"-", std::nullopt},
        {"1e3", std::nullopt},
        {"999999999999", std::nullopt},
    };
    for (const AmountCase& c : cases) EXPECT_EQ(Money::readCents(QString::fromLatin1(c.text)), c.cents) << c.text;
}

TEST(PettyCashNumbers, WritesPlainNumberText)
{
    // Trailing zeros are dropped, so 1250 cents is "12.5" and not "12.50". At -5 the whole part is
    // zero and the minus must still be written. 12345678901 cents does not fit in 32 bits, so the
    // case also holds Cents to a wider type.
    const std::pair<Cents, const char*> cases[] = {{0, "0"},       {1250, "12.5"}, {-3000, "-30"},
                                                   {5, "0.05"},    {-5, "-0.05"},  {12345678901, "123456789.01"},
                                                   {3750, "37.5"}, {10, "0.1"}};
    for (const auto& [cents, text] : cases) EXPECT_EQ(Money::plainText(cents).toStdString(), text) << cents;
}

// Unlike a single amount, a line total has no value when its quantity or its price is empty; it is
// not taken as zero.
TEST(PettyCashNumbers, LineTotalIsQuantityTimesPriceToTheCent)
{
    struct Case {
        const char* quantity;
        const char* price;
        std::optional<Cents> total;
    };
    // Half a cent goes up: 0.5 x 0.05 is 0.025 and gives 3 cents, 2.5 x 0.33 is 0.825 and gives
    // 83.
    const Case cases[] = {
        {"3", "12.5", 3750},     {"3", "0.1", 30},         {"0.5", "0.05", 3},          {"2.5", "0.33", 83},
        {"1", "", std::nullopt}, {"", "10", std::nullopt}, {"3", "12,5", std::nullopt}, {"tres", "10", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(PettyCash::lineTotal(QString::fromLatin1(c.quantity), QString::fromLatin1(c.price)), c.total)
            << c.quantity << " x " << c.price;
    // The match is on the value and not on the text: 3 x 12.5 is 3750 cents, and "37.50" reads as
    // the same 3750.
    EXPECT_TRUE(PettyCash::totalMatches(u"3"_s, u"12.5"_s, u"37.50"_s));
    EXPECT_FALSE(PettyCash::totalMatches(u"4"_s, u"12.5"_s, u"37.5"_s));
    // An empty total reads as zero elsewhere, but here it must not count as a match, or an entry
    // whose total was never worked out would pass.
    EXPECT_FALSE(PettyCash::totalMatches(u"3"_s, u"12.5"_s, u""_s));
}

TEST(PettyCashNumbers, CashOnHandReadsEmptyAsZeroAndRefusesWords)
{
    struct Case {
        const char* opening;
        const char* total;
        // Multiplies the total: 1 adds it to the opening amount, -1 takes it away.
        int sign;
        std::optional<Cents> onHand;  // nothing: "no hay datos validos"
    };
    // With sign -1, 100 and 45.5 leave 10000 - 4550 = 5450 cents. The pair 0.1 and 0.2 must give
    // exactly 30, which sums kept in binary fractions would not promise. One unreadable text, on
    // either side, refuses the whole result.
    const Case cases[] = {{"100", "20", 1, 12000},
                          {"", "20", 1, 2000},
                          {"100", "", 1, 10000},
                          {"100", "45.5", -1, 5450},
                          {"", "", -1, 0},
                          {"0.1", "0.2", 1, 30},
                          {"cien", "20", 1, std::nullopt},
                          {"100", "20,5", -1, std::nullopt}};
    for (const Case& c : cases) {
        const PettyCash::CashOutcome out =
            PettyCash::cashOnHand(QString::fromLatin1(c.opening), QString::fromLatin1(c.total), c.sign);
        // A refused result is checked by its message alone; its onHand is not looked at.
        if (c.onHand) {
            EXPECT_TRUE(out.ok) << c.opening << " " << c.total;
            EXPECT_EQ(out.onHand, *c.onHand) << c.opening << " " << c.total;
        } else {
            EXPECT_EQ(txt(out.messages), "no hay datos validos") << c.opening << " " << c.total;
        }
    }
}

// ---- The fixture: rows written by each dialog on days of two years ----------------------

class PettyCashLogicTest : public InstallationFolderTest {
protected:
    // The base class goes first, then the login, then the database handle that the helpers below
    // use.
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(u"ADMIN"_s, 1);
        db = Db::get(u"daz"_s);
    }
    void TearDown() override
    {
        Clock::setFixed(QDateTime());
        // QSqlDatabase is a shared handle on a connection. This copy is let go before the base
        // class takes down its part, so the fixture does not hold the connection through that
        // step.
        db = QSqlDatabase();
        InstallationFolderTest::TearDown();
    }
    // Sets the day that the posts stamp as month, week and year, and that the period filter takes
    // its current year from. Move it before posting; the date written on an entry does not change
    // those stamps.
    void on(int y, int m, int d) { Clock::setFixed(QDateTime(QDate(y, m, d), QTime(10, 0))); }

    // 5 March 2024 (week 10), 5 March 2025 (week 10), 12 April 2025 (week 15): a service
    // 3 x 12.5 with the shares split 30 / 7.5, an income of 10.10 all for the office, and
    // an expense of the grid dialog (no month, no week, no shares).
    void writeTwoYears()
    {
        // The rows get rising keys in this order, and the expected lists below depend on it: 3
        // CORTE, PROPINA, TAXI, 1 CORTE, PROPINA.
        on(2024, 3, 5);
        // An ASSERT in a helper returns from the helper and not from the test, so after a failure
        // here the test goes on with fewer rows.
        ASSERT_TRUE(service(u"3"_s, u"12.5"_s, u"37.5"_s, u"30"_s, u"7.5"_s));
        ASSERT_TRUE(income(u"10.10"_s, u"10.1"_s, u"0"_s));
        // The false makes this an expense: the 25 is typed without a sign and stored as -25.
        ASSERT_TRUE(PettyCash::post({u"25"_s, u"TAXI"_s, u"ADMIN"_s, false, u"20240305"_s, {}}));
        on(2025, 3, 5);
        ASSERT_TRUE(service(u"1"_s, u"0.1"_s, u"0.1"_s, u"0.05"_s, u"0.05"_s));
        on(2025, 4, 12);
        ASSERT_TRUE(income(u"0.2"_s, u"0.2"_s, u"0"_s));
    }
    // The written date stays 05/03/2024 even for a service posted in 2025. A filter that read this
    // text instead of the stamped month and year would therefore list the wrong rows.
    Outcome service(const QString& q, const QString& p, const QString& total, const QString& ofi, const QString& usu)
    {
        return PettyCash::postService(db, {u"05/03/2024"_s, u"CORTE"_s, q, p, total, u"ANA"_s, {}, ofi, usu});
    }
    // Shares are passed by the caller and stored as given; the written date is fixed here too,
    // whatever day the clock stands on.
    Outcome income(const QString& amount, const QString& ofi, const QString& usu)
    {
        return PettyCash::postIncome(db, {u"05/03/2024"_s, u"PROPINA"_s, amount, u"LUIS"_s, u"x"_s, ofi, usu});
    }
    // An office expense as the expense dialog writes it, through the module it posts with.
    qint64 officeExpense(const char* what, const char* amount)
    {
        EXPECT_TRUE(PettyCash::post({QString::fromLatin1(amount), QString::fromLatin1(what), u"ADMIN"_s, false,
                                     u"20250101"_s, {}}));
        // The highest key is the row just written, since keys rise with each insert. The check
        // above does not stop the function, so after a failed post this would be the key of an
        // older row.
        return Db::scalar(db, u"SELECT MAX(codig) FROM caja_chica"_s).toLongLong();
    }
    // The descriptions of a list's rows, in its order.
    static std::string described(const PettyCash::Listing& l, int column = PettyCash::Descripcion)
    {
        QStringList out;
        for (const QStringList& r : l.rows) out << r.at(column);
        return txt(out);
    }
    // Reads the table itself in key order, so what a delete left behind is checked without going
    // through the lists under test.
    std::string stored()
    {
        QStringList out;
        QSqlQuery q = Db::exec(db, u"SELECT descripcion FROM caja_chica ORDER BY codig"_s);
        while (q.next()) out << q.value(0).toString();
        return txt(out);
    }

    // Taken in SetUp and let go in TearDown. A test that logs in again has to drop it and fetch it
    // anew.
    QSqlDatabase db;
};

TEST_F(PettyCashLogicTest, ListsKeepTheRecordsColumnOrder)
{
    writeTwoYears();
    const PettyCash::Listing l = PettyCash::all(db);
    EXPECT_EQ(txt(l.columns),
              "codig|tipo|fecha|descripcion|quien|cantidad|comentario|para_oficina|para_usuario|mes|"
              "semana|usuario|anho");
    ASSERT_EQ(l.rows.size(), 5);
    // The key at column 0 is skipped, and ten columns from tipo to semana are compared. The
    // description is built from quantity and service: "3" and "CORTE" give "3 CORTE".
    EXPECT_EQ(txt(l.rows[0].mid(1, 10)), "1|05/03/2024|3 CORTE|ANA|37.5||30|7.5|3|10");
    EXPECT_EQ(l.rows[0].at(PettyCash::Anho), u"2024"_s);
    // The grid dialog's expense carries no month, week or year.
    EXPECT_EQ(txt(l.rows[2].mid(1)), "|20240305|TAXI||-25||||||ADMIN|");
    // Posted on 12 April 2025 with 05/03/2024 written on it: the text is kept as typed, while
    // month 4, week 15 and year 2025 come from the day of posting.
    EXPECT_EQ(txt(l.rows[4].mid(1)), "1|05/03/2024|PROPINA|LUIS|0.2|x|0.2|0|4|15||2025");
    // The second row has the lowest key plus one, which ties the list's order to the keys.
    EXPECT_EQ(PettyCash::keyOf(l.rows[1]), Db::scalar(db, u"SELECT MIN(codig) FROM caja_chica"_s).toLongLong() + 1);
}

struct ListCase {
    const char* label;
    // The rows are written first and the clock is moved afterwards, so a year here changes what
    // the filter looks for and not what was stamped.
    int year;    // the current year when the filter runs; 0: the day of the last row (2025)
    int filter;  // 0 all, 1 by month, 2 by week
    const char* number;
    const char* refusal;  // the filter's message, empty when it lists
    const char* listed;
    const char* officeShare;
    const char* userShare;
    // On an empty list the office share and the amount total are empty texts, while the user share
    // is "0.00".
    const char* amounts;
};

class PettyCashListTest : public PettyCashLogicTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(PettyCashListTest, ListsAndTotalsToTheCent)
{
    const ListCase& c = GetParam();
    writeTwoYears();
    PettyCash::Listing l;
    if (c.filter == 0) {
        l = PettyCash::all(db);
    } else {
        // The number typed carries no year; the period takes it from the clock. 31 December lies
        // outside the months and weeks asked for, so what counts is the year alone.
        if (c.year) on(c.year, 12, 31);
        const QString n = QString::fromLatin1(c.number);
        // The same text goes in as month and as week, and the two flags say which one is read.
        // Filter 3 sets neither flag, which is the case of no option chosen.
        const PettyCash::PeriodOutcome p = PettyCash::periodOf(c.filter == 1, c.filter == 2, n, n);
        EXPECT_EQ(txt(p.messages), c.refusal);
        // A refused period has nothing to list, so the expected list and totals of those cases are
        // left empty and are not compared.
        if (!p.ok) return;
        l = PettyCash::ofPeriod(db, p.period);
    }
    EXPECT_EQ(described(l), c.listed);
    // For the whole list the office share is 30 + 10.10 + 0.05 + 0.20 = 40.35 and the user share
    // 7.50 + 0.05 = 7.55. TAXI has no shares and adds nothing to either, but its -25 counts in the
    // amounts: 37.50 + 10.10 - 25 + 0.10 + 0.20 = 22.90.
    EXPECT_EQ(PettyCash::officeShareText(l).toStdString(), c.officeShare);
    EXPECT_EQ(PettyCash::userShareText(l).toStdString(), c.userShare);
    EXPECT_EQ(PettyCash::amountTotalText(l).toStdString(), c.amounts);
}

// March 2024 gives 37.50 + 10.10 = 47.60 and leaves TAXI out: that expense was posted the same day
// but carries no month, so no month or week filter finds it. The month " 4 " is read with its
// blanks dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PettyCashListTest,
    ::testing::Values(ListCase{"All", 0, 0, "", "", "3 CORTE|PROPINA|TAXI|1 CORTE|PROPINA", "40.35", "7.55", "22.90"},
                      // The month and the week of the current year only.
                      ListCase{"MarchOfThisYear", 0, 1, "3", "", "1 CORTE", "0.05", "0.05", "0.10"},
                      ListCase{"MarchOfLastYear", 2024, 1, "3", "", "3 CORTE|PROPINA", "40.10", "7.50", "47.60"},
                      ListCase{"MarchOfAYearWithoutRows", 2026, 1, "3", "", "", "", "0.00", ""},
                      ListCase{"April", 0, 1, " 4 ", "", "PROPINA", "0.20", "0.00", "0.20"},
                      ListCase{"Week10", 0, 2, "10", "", "1 CORTE", "0.05", "0.05", "0.10"},
                      ListCase{"Week10OfLastYear", 2024, 2, "10", "", "3 CORTE|PROPINA", "40.10", "7.50", "47.60"},
                      ListCase{"EmptyWeek", 0, 2, "11", "", "", "", "0.00", ""},
                      ListCase{"NoOption", 0, 3, "3", "Debe seleccionar una opcion", "", "", "", ""},
                      ListCase{"MonthOutOfRange", 0, 1, "13",
                               "El mes \"13\" no es un número de mes: escriba un número de 1 a 12.", "", "", "", ""},
                      ListCase{"WeekNotANumber", 0, 2, "3x",
                               "La semana \"3x\" no es un número de semana: escriba un número de 1 a 54.", "", "", "",
                               ""}),
    [](const auto& p) { return std::string(p.param.label); });

// Both windows must reach the same cash by different sums, so a change to the sign or the total of
// one list shows up here.
TEST_F(PettyCashLogicTest, CashOnHandFromTheOpeningAmount)
{
    writeTwoYears();
    officeExpense("LUZ", "40.3");
    officeExpense("AGUA", "9.75");
    Db::exec(db, u"UPDATE datos_generales SET cantidad_inicial = 100.1"_s);
    EXPECT_EQ(PettyCash::openingAmount(db), 10010);
    const QString opening = Money::plainText(PettyCash::openingAmount(db));
    // The simple window: opening plus the signed amounts.
    const PettyCash::Listing all = PettyCash::all(db);
    // The signed amounts in cents: 2290 from the first five rows, less 4030 and 975, is -2715.
    // Added to the opening 10010 this leaves 7295.
    EXPECT_EQ(all.cantidad, 2290 - 4030 - 975);
    EXPECT_EQ(PettyCash::cashOnHand(opening, PettyCash::amountTotalText(all), 1).onHand, 10010 - 2715);
    // The filtered window: opening minus the office expenses (every expense the dialogs
    // wrote) plus the income; the same cash as the simple window's.
    const PettyCash::Listing office = PettyCash::officeExpenses(db);
    EXPECT_EQ(txt(office.columns), "codig|fecha|descripcion|monto|quien|cantidad|mes|semana");
    EXPECT_EQ(described(office, PettyCash::OfficeDescripcion), "TAXI|LUZ|AGUA");
    // The office list turns the stored minus around: its total is +7505, and the caller subtracts
    // it with sign -1.
    EXPECT_EQ(office.cantidad, 2500 + 4030 + 975);
    // The positive rows together: 3750 + 1010 + 10 + 20 = 4790. Then 10010 - 7505 + 4790 is again
    // 7295.
    EXPECT_EQ(office.income, 4790);
    EXPECT_EQ(PettyCash::cashOnHand(opening, Money::plainText(office.cantidad), -1, office.income).onHand,
              10010 - 2715);
}

struct DeleteCase {
    const char* label;
    int level;
    bool simpleWindow;
    bool office;  // the office expenses are shown
    // Counted from 0 in the list that is shown. The same number means different rows in the two
    // lists: row 2 is TAXI in the full list and AGUA among the office expenses.
    int row;      // the row chosen in the shown list
    const char* message;
    const char* left;
};

class PettyCashDeleteTest : public PettyCashLogicTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(PettyCashDeleteTest, DeletesExactlyTheRowShown)
{
    const DeleteCase& c = GetParam();
    writeTwoYears();
    officeExpense("LUZ", "40");
    officeExpense("AGUA", "9");
    // The rows are written as ADMIN and the delete is tried at the level under test. The handle is
    // dropped before the second login and fetched after it, so no copy taken under the first login
    // is used.
    db = QSqlDatabase();
    loginAs(u"CAJERA"_s, qint16(c.level));
    db = Db::get(u"daz"_s);
    const PettyCash::Window w = c.simpleWindow ? PettyCash::Window::Simple : PettyCash::Window::Filtered;
    const PettyCash::Listing shown = c.office ? PettyCash::officeExpenses(db) : PettyCash::all(db);
    const std::optional<qint64> key = PettyCash::keyOf(shown.rows.at(c.row));
    ASSERT_TRUE(key);
    const Outcome asked = PettyCash::mayDelete(w);
    // The key goes in together with the kind of list it was taken from, because an office key is
    // held to an office expense.
    const Outcome out = PettyCash::remove(db, w, shown.shown, *key);
    // The question asked beforehand and the delete itself must agree, so that a window does not
    // offer a delete that is then turned down.
    EXPECT_EQ(asked.ok, out.ok);
    EXPECT_EQ(txt(out.messages), c.message);
    // The whole table is compared, so a second row lost along with the chosen one would be
    // noticed.
    EXPECT_EQ(stored(), c.left);
}

// In Level1 the row at 1 is the first PROPINA; the later PROPINA stays, so the delete goes by key
// and not by description. Levels 2 and 4 are refused in the filtered window and level 3 in the
// simple one, each window with its own wording, and a refusal leaves the table as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, PettyCashDeleteTest,
    ::testing::Values(DeleteCase{"Level1", 1, false, false, 1, "", "3 CORTE|TAXI|1 CORTE|PROPINA|LUZ|AGUA"},
                      DeleteCase{"Level2Filtered", 2, false, false, 1, "Su nivel de usuario no permite borrar",
                                 "3 CORTE|PROPINA|TAXI|1 CORTE|PROPINA|LUZ|AGUA"},
                      DeleteCase{"Level3Simple", 3, true, false, 1, "NO TIENE ACCESO A ESTA OPCION",
                                 "3 CORTE|PROPINA|TAXI|1 CORTE|PROPINA|LUZ|AGUA"},
                      // The office expense shown third is AGUA: its own row goes, by its key.
                      DeleteCase{"OfficeExpense", 1, false, true, 2, "", "3 CORTE|PROPINA|TAXI|1 CORTE|PROPINA|LUZ"},
                      DeleteCase{"OfficeExpenseLevel4", 4, false, true, 0, "Su nivel de usuario no permite borrar",
                                 "3 CORTE|PROPINA|TAXI|1 CORTE|PROPINA|LUZ|AGUA"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(PettyCashLogicTest, AnOfficeKeyNeverDeletesAnotherRowAndAGoneRowIsSaid)
{
    writeTwoYears();
    const qint64 luz = officeExpense("LUZ", "40");
    // The first row is the service 3 CORTE, a positive amount and so not an office expense.
    const qint64 service = PettyCash::keyOf(PettyCash::all(db).rows.at(0)).value();
    // A key taken from the office list that is not an office expense deletes nothing.
    const Outcome notOffice =
        PettyCash::remove(db, PettyCash::Window::Filtered, PettyCash::Shown::OfficeExpenses, service);
    EXPECT_FALSE(notOffice.ok);
    EXPECT_TRUE(PettyCash::remove(db, PettyCash::Window::Filtered, PettyCash::Shown::OfficeExpenses, luz).ok);
    // The same key a second time: the row went with the call above, and this must be told as a row
    // already gone instead of passing as a delete.
    const Outcome again = PettyCash::remove(db, PettyCash::Window::Filtered, PettyCash::Shown::OfficeExpenses, luz);
    EXPECT_EQ(txt(again.messages), "Ese registro ya no existe: otro usuario lo borró. Vuelva a mostrar la lista.");
    // Still starting with 3 CORTE, so the refused key above removed nothing, and LUZ is the one
    // row that went.
    EXPECT_EQ(stored(), "3 CORTE|PROPINA|TAXI|1 CORTE|PROPINA");
    // A key cell that is not a number gives no key, so there is nothing a delete could be run
    // with.
    EXPECT_EQ(PettyCash::keyOf({u"abc"_s}), std::nullopt);
}

TEST_F(PettyCashLogicTest, PrintStagesFieldsOneToFourWithTheBlankAfterWho)
{
    writeTwoYears();
    const PettyCash::Listing l = PettyCash::all(db);
    // Rows 0 and 2 are passed, skipping the one between, to show that the rows handed over are
    // staged and not the whole list.
    const PrintStaging::StageOutcome staged = PettyCash::stagePrint(db, {l.rows[0], l.rows[2]});
    EXPECT_TRUE(staged.ok);
    EXPECT_EQ(staged.rows, 2);
    // The scratch table's columns are named by numbers. Without the double quotes SQL would read
    // them as the constants 1 to 4 and not as columns.
    QSqlQuery q = Db::exec(db, u"SELECT \"1\", \"2\", \"3\", \"4\" FROM impres1"_s);
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                    .join(u';');
    // A blank follows the name of who, "ANA ", and stands alone where there is no name.
    EXPECT_EQ(txt(rows), "05/03/2024;3 CORTE;ANA ;37.5|20240305;TAXI; ;-25");
    EXPECT_EQ(PettyCash::reportName(), u"impres5"_s);
}

// ---- The service and income entries ------------------------------------------------------

struct ServiceCase {
    const char* label;
    const char* servicio;
    const char* quantity;
    const char* price;
    const char* total;
    const char* office;
    const char* user;
    const char* message;  // empty: posted
    // The stored columns joined with semicolons; empty where the entry is refused, as nothing may
    // be stored then.
    const char* row;      // descripcion;cantidad;para_oficina;para_usuario;mes;semana;tipo;fecha;anho
};

class PettyCashServiceTest : public PettyCashLogicTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(PettyCashServiceTest, PostsTheCheckedServiceOrSaysWhy)
{
    const ServiceCase& c = GetParam();
    // 2000 is a leap year that begins on a Saturday. With weeks starting on Sunday, 1 January is
    // week 1 alone, 2 January opens week 2, and 31 December, 364 days later, falls in week 54.
    on(2000, 12, 31);
    const Outcome out =
        PettyCash::postService(db, {u"01/12/2000"_s, QString::fromLatin1(c.servicio), QString::fromLatin1(c.quantity),
                                    QString::fromLatin1(c.price), QString::fromLatin1(c.total), u"ANA"_s, u"ok"_s,
                                    QString::fromLatin1(c.office), QString::fromLatin1(c.user)});
    EXPECT_EQ(txt(out.messages), c.message);
    QStringList rows;
    QSqlQuery q = Db::exec(db,
                           u"SELECT descripcion, cantidad, para_oficina, para_usuario, mes, semana, tipo, fecha, anho "
                           "FROM caja_chica"_s);
    // The table is read without a filter, so a refused entry that still left a row would fail the
    // comparison.
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < 9; ++i) r << q.value(i).toString();
        rows << r.join(u';');
    }
    EXPECT_EQ(txt(rows), c.row);
}

// The total is tested against quantity times price: 4 x 12.5 is 50 and not 37.5, so that entry is
// refused. A missing quantity or an unreadable price is named first, ahead of the mismatch. The
// shares are not held to add up to the total: the first case posts 37.5 in each.
INSTANTIATE_TEST_SUITE_P(
    Cases, PettyCashServiceTest,
    ::testing::Values(
        ServiceCase{"Posted", "CORTE", "3", "12.5", "37.5", "37.5", "37.5", "",
                    "3 CORTE;37.5;37.5;37.5;12;54;1;01/12/2000;2000"},
        ServiceCase{"SharesChanged", "CORTE", "3", "12.5", "37.50", "30", "7.5", "",
                    "3 CORTE;37.5;30;7.5;12;54;1;01/12/2000;2000"},
        ServiceCase{"CentsExact", "COPIA", "3", "0.1", "0.3", "0.3", "0", "", "3 COPIA;0.3;0.3;0;12;54;1;01/12/2000;2000"},
        ServiceCase{"QuantityChangedAfterTotal", "CORTE", "4", "12.5", "37.5", "37.5", "37.5",
                    "El total no corresponde a la cantidad y al precio: pulse Enter en \"Cantidad\" para calcularlo de "
                    "nuevo. No se grabó nada.",
                    ""},
        ServiceCase{"PriceChangedAfterTotal", "CORTE", "3", "13", "37.5", "37.5", "37.5",
                    "El total no corresponde a la cantidad y al precio: pulse Enter en \"Cantidad\" para calcularlo de "
                    "nuevo. No se grabó nada.",
                    ""},
        ServiceCase{"NoTotal", "CORTE", "3", "12.5", "", "37.5", "37.5",
                    "El total no corresponde a la cantidad y al precio: pulse Enter en \"Cantidad\" para calcularlo de "
                    "nuevo. No se grabó nada.",
                    ""},
        ServiceCase{"NoService", "", "3", "12.5", "37.5", "37.5", "37.5",
                    "Elija un servicio de la lista. No se grabó nada.", ""},
        ServiceCase{"NoQuantity", "CORTE", "", "12.5", "0", "0", "0", "Escriba la cantidad.", ""},
        ServiceCase{"CommaPrice", "CORTE", "3", "12,5", "36", "36", "36",
                    "El precio por unidad \"12,5\" no es un número: escríbalo con punto decimal (12.50).",
                    ""},
        ServiceCase{"EmptyShare", "CORTE", "3", "12.5", "37.5", "", "37.5",
                    "Escriba la parte para la oficina.", ""},
        ServiceCase{"WordShare", "CORTE", "3", "12.5", "37.5", "37.5", "todo",
                    "La parte para el usuario \"todo\" no es un número: escríbalo con punto decimal (12.50).",
                    ""},
        ServiceCase{"NegativeShare", "CORTE", "3", "12.5", "37.5", "-37.5", "37.5",
                    "La parte para la oficina \"-37.5\" no puede ser menor que cero.", ""}),
    [](const auto& p) { return std::string(p.param.label); });

// The written date is 1999 in each case, so a stamp taken from it instead of from the clock would
// show at once.
TEST_F(PettyCashLogicTest, IncomeIsCheckedAndStampedWithTheDayPosted)
{
    struct Case {
        int y, m, d;
        const char* amount;
        const char* office;
        const char* user;
        const char* message;
        const char* row;
    };
    // 1 January 2005 is a Saturday and 2 January a Sunday, so the week goes from 1 to 2 overnight.
    // 2011 also begins on a Saturday but has 365 days, and its last day is in week 53. Zero is
    // refused as an amount but accepted as a share.
    const Case cases[] = {
        {2005, 1, 1, "10.10", "10.10", "0", "", "PROPINA;10.1;10.1;0;1;1;2005"},
        {2005, 1, 2, "5", "2.5", "2.5", "", "PROPINA;5;2.5;2.5;1;2;2005"},
        {2011, 12, 31, "0.01", "0", "0.01", "", "PROPINA;0.01;0;0.01;12;53;2011"},
        // The year is the day's, even where the week number runs on.
        {2000, 12, 31, "1", "1", "0", "", "PROPINA;1;1;0;12;54;2000"},
        {2024, 3, 5, "", "1", "1", "Escriba la cantidad.", ""},
        {2024, 3, 5, "0", "0", "0", "La cantidad \"0\" debe ser mayor que cero.", ""},
        {2024, 3, 5, "-5", "0", "0", "La cantidad \"-5\" no puede ser menor que cero.", ""},
        {2024, 3, 5, "5", "5", "", "Escriba la parte para el usuario.", ""},
    };
    for (const Case& c : cases) {
        // Each case reads the whole table afterwards, so the row of the case before has to go
        // first.
        Db::exec(db, u"DELETE FROM caja_chica"_s);
        on(c.y, c.m, c.d);
        const Outcome out = PettyCash::postIncome(db, {u"01/01/1999"_s,
                                                       u"PROPINA"_s,
                                                       QString::fromLatin1(c.amount),
                                                       u"LUIS"_s,
                                                       {},
                                                       QString::fromLatin1(c.office),
                                                       QString::fromLatin1(c.user)});
        EXPECT_EQ(txt(out.messages), c.message) << c.amount;
        QStringList rows;
        QSqlQuery q = Db::exec(db,
                               u"SELECT descripcion, cantidad, para_oficina, para_usuario, mes, semana, anho "
                               "FROM caja_chica"_s);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 7; ++i) r << q.value(i).toString();
            rows << r.join(u';');
        }
        EXPECT_EQ(txt(rows), c.row) << c.y << "-" << c.m << "-" << c.d;
    }
}

}  // namespace

// ---- The upgrade of rows stored before their year was kept -------------------------

// A shop whose petty cash was written before the rows kept their year: upgraded, each
// row gets the year of the date written on it where that date is in the month it was
// stamped with, or else the year of the rows around it when both stand in that year
// and its month between theirs; a month of a year then lists it, and a row nothing
// places stays out of every month.
TEST(PettyCashUpgrade, RowsWithoutAYearGetTheirsAndAreListedInTheirMonth)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<const char*>& steps = schemaMigrations(u"daz"_s);
    QSqlDatabase db = Db::openFile(dir.filePath(u"daz.db"_s), u"older"_s, QString());
    // Runs the first 22 steps and stops there, which leaves a database as it was before the year
    // was kept. The number is tied to the order of the steps: putting a new one among these would
    // change what is tested.
    Db::migrate(db, std::vector<const char*>(steps.begin(), steps.begin() + 22), u"daz"_s);
    ASSERT_EQ(Db::schemaVersion(db), 22);
    // As the earlier version left them: month and week stamped, no year.
    Db::runScript(db, u"INSERT INTO caja_chica (tipo, fecha, descripcion, cantidad, mes, semana) VALUES "
                      "('1', '05/03/2024', 'CORTE 2024', 10, 3, 10),"
                      "('1', 'ayer', 'SIN FECHA', 2, 3, 11),"
                      "('1', '28/02/2024', 'ESCRITA ANTES', 3, 3, 11),"
                      "('1', '02/04/24', 'CORTO', 4, 4, 14),"
                      "('1', '31/12/2024', 'FIN DE AÑO', 5, 12, 53),"
                      "('1', 'hoy', 'DESPUES', 6, 1, 1),"
                      "('1', '05/03/2025', 'CORTE 2025', 7, 3, 10),"
                      "('1', '07/03/2025', 'OTRO', 8, NULL, NULL);"_s);
    // Runs the remaining steps over the rows just inserted; the years are filled in here.
    Db::migrate(db, u"daz"_s);
    EXPECT_EQ(Db::schemaVersion(db), int(steps.size()));
    QStringList years;
    // A year that is NULL is shown as "-", so a row left without one can be told from a row with
    // an empty text.
    QSqlQuery q = Db::exec(db, u"SELECT descripcion, COALESCE(CAST(anho AS TEXT), '-') FROM caja_chica ORDER BY codig"_s);
    while (q.next()) years << q.value(0).toString() + u'=' + q.value(1).toString();
    // ESCRITA ANTES has a February date but is stamped March, so its date is passed over; its
    // neighbours, in March and April 2024, place it. CORTO's two-digit 24 is read as 2024. DESPUES
    // stands between December 2024 and March 2025, two different years, and gets none. OTRO has a
    // full date but no stamped month to hold it against, and gets none either.
    EXPECT_EQ(txt(years), "CORTE 2024=2024|SIN FECHA=2024|ESCRITA ANTES=2024|CORTO=2024|FIN DE AÑO=2024|"
                          "DESPUES=-|CORTE 2025=2025|OTRO=-");
    const auto listed = [&](int month, int year) {
        QStringList out;
        // The loop holds on to the returned listing through its member rows, so the rows stay
        // valid until the loop ends.
        for (const QStringList row : PettyCash::ofPeriod(db, {PettyCash::Period::Month, month, year}).rows)
            out << row.value(PettyCash::Descripcion);
        return txt(out);
    };
    EXPECT_EQ(listed(3, 2024), "CORTE 2024|SIN FECHA|ESCRITA ANTES");
    EXPECT_EQ(listed(3, 2025), "CORTE 2025");
    // The query and the handle are emptied before the connection is closed, because Qt expects
    // none of them to be in use when a connection is removed.
    q = QSqlQuery();
    db = QSqlDatabase();
    Db::close(u"older"_s);
}
