// The month book: the opening-stock and month-total rows an article's postings give,
// written by "Generar libro" or one by one, its refusals, its views and the clearing.
#include "catalog/catalog_logic_fixture.h"
#include "data/db.h"
#include "stock/month_book.h"
#include "stock/stock_card.h"
#include "support/other_pc.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace MonthBook;

namespace {

// One posting as a writer leaves it (`inic` at its default, 1); empty values stay NULL.
struct Posting {
    QString code = QStringLiteral("A1");
    QString name = QStringLiteral("Arroz");
    QString book = QStringLiteral("STK1");
    QString fechaNum = {};
    QVariant cantI = {}, unitI = {}, impI = {};
    QVariant cantC = {}, unitC = {}, impC = {};
    QVariant cantV = {}, unitV = {}, impV = {};
    QVariant cantS = {}, unitS = {}, impS = {};
};

class MonthBookTest : public CatalogLogicTest {
protected:
    void post(const Posting& p)
    {
        Db::exec(db,
                 QStringLiteral("INSERT INTO movim_anglo (id_artic, articulo, tipo, STK, fecha_num, mes, anho, CANTi, "
                                "puniti, impi, cantC, punitC, impC, cantV, punitV, impV, CANTS, punitS, impS) "
                                "VALUES (?, ?, 'venta', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {p.code, p.name, p.book, p.fechaNum, p.fechaNum.mid(4, 2), p.fechaNum.left(4), p.cantI, p.unitI,
                  p.impI, p.cantC, p.unitC, p.impC, p.cantV, p.unitV, p.impV, p.cantS, p.unitS, p.impS});
    }
    // A row of the book of any kind, named as its code.
    void bookRow(const QString& mes, const QString& anho, const QString& book, int inic,
                 const QString& code = QStringLiteral("A1"))
    {
        Db::exec(db,
                 QStringLiteral("INSERT INTO movim_anglo (id_artic, articulo, tipo, STK, inic, fecha_num, mes, anho) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {code, code, inic == 0 ? QStringLiteral("stock inicial") : QStringLiteral("total"), book, inic,
                  anho + mes + QStringLiteral("01"), mes, anho});
    }
    // Every row of a statement, its values joined by "|", one row a line.
    QString rows(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q = Db::exec(db, sql, params);
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) values << Db::valueAt(q, i).toString();
            out << values.join(u'|');
        }
        return out.join(u'\n');
    }
    // The book's rows in the order they were written.
    QString book()
    {
        return rows(QStringLiteral(
            "SELECT id_artic, articulo, tipo, inic, cantC, punitC, impC, cantV, punitV, impV, CANTS, punitS, impS, "
            "CANTi, puniti, impi, fecha_num, mes, anho, STK FROM movim_anglo WHERE inic <> 1 ORDER BY id_mov"));
    }
    QString count(const QString& where)
    {
        return rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE ") + where);
    }
    static Month october() { return Month{QStringLiteral("10"), QStringLiteral("2005")}; }
};

// The worked month: 2 in stock, 10 bought at 2, 4 sold at 3, 5 bought at 2.
std::vector<Posting> workedMonth()
{
    return {
        {.fechaNum = "20051003", .cantI = 2, .unitI = 2, .impI = 4, .cantC = 10, .unitC = 2, .impC = 20,
         .cantS = 12, .unitS = 2, .impS = 24},
        {.fechaNum = "20051010", .cantI = 12, .unitI = 2, .impI = 24, .cantV = 4, .unitV = 3, .impV = 12,
         .cantS = 8, .unitS = 2, .impS = 16},
        {.fechaNum = "20051020", .cantI = 8, .unitI = 2, .impI = 16, .cantC = 5, .unitC = 2, .impC = 10,
         .cantS = 13, .unitS = 2, .impS = 26},
    };
}

std::vector<Posting> with(std::vector<Posting> rows, const std::vector<Posting>& more, bool before = false)
{
    rows.insert(before ? rows.begin() : rows.end(), more.begin(), more.end());
    return rows;
}

struct BookCase {
    const char* name;
    std::vector<Posting> postings;  // in posting order
    QString book;                   // the rows written, as MonthBookTest::book() reads them; empty: none
};

const QString kOpenWorked = QStringLiteral("A1|Arroz|stock inicial|0|2|2|4||||2|2|4||||20051001|10|2005|STK1");
const QString kTotalWorked = QStringLiteral("A1|Arroz|total|2|15|2|30|4|3|12|13|2|26||||20051001|10|2005|STK1");

const std::vector<BookCase>& bookCases()
{
    static const std::vector<BookCase> cases{
        {"postings in the month", workedMonth(), kOpenWorked + u'\n' + kTotalWorked},
        {"a posting before the month counts for nothing",
         with(workedMonth(),
              {{.fechaNum = "20050928", .cantI = 0, .unitI = 2, .impI = 0, .cantC = 2, .unitC = 2, .impC = 4,
                .cantS = 2, .unitS = 2, .impS = 4}},
              true),
         kOpenWorked + u'\n' + kTotalWorked},
        {"a posting after the month counts for nothing",
         with(workedMonth(), {{.fechaNum = "20051101", .cantI = 13, .unitI = 2, .impI = 26, .cantV = 13,
                               .unitV = 3, .impV = 39, .cantS = 0, .unitS = 2, .impS = 0}}),
         kOpenWorked + u'\n' + kTotalWorked},
        {"postings in the other book count for nothing",
         with(workedMonth(), {{.book = "STK2", .fechaNum = "20051002", .cantI = 50, .unitI = 1, .impI = 50,
                               .cantC = 7, .unitC = 1, .impC = 7, .cantS = 57, .unitS = 1, .impS = 57},
                              {.book = "STK2", .fechaNum = "20051030", .cantI = 57, .unitI = 1, .impI = 57,
                               .cantV = 1, .unitV = 5, .impV = 5, .cantS = 56, .unitS = 1, .impS = 56}},
              true),
         kOpenWorked + u'\n' + kTotalWorked},
        {"postings under two names are one article, named as the last",
         {{.name = "Arroz", .fechaNum = "20051003", .cantI = 1, .unitI = 3, .impI = 3, .cantC = 3, .unitC = 3,
           .impC = 9, .cantS = 4, .unitS = 3, .impS = 12},
          {.name = "Arroz Costeño", .fechaNum = "20051004", .cantI = 4, .unitI = 3, .impI = 12, .cantV = 2,
           .unitV = 5, .impV = 10, .cantS = 2, .unitS = 3, .impS = 6}},
         QStringLiteral("A1|Arroz Costeño|stock inicial|0|1|3|3||||1|3|3||||20051001|10|2005|STK1\n"
                        "A1|Arroz Costeño|total|2|3|3|9|2|5|10|2|3|6||||20051001|10|2005|STK1")},
        {"a back-dated posting, stored last, closes the month; the first stored opens it",
         with(workedMonth(), {{.fechaNum = "20051001", .cantI = 13, .unitI = 2, .impI = 26, .cantV = 3,
                               .unitV = 4, .impV = 12, .cantS = 10, .unitS = 2, .impS = 20}}),
         kOpenWorked + u'\n' +
             QStringLiteral("A1|Arroz|total|2|15|2|30|7|3.4286|24|10|2|20||||20051001|10|2005|STK1")},
        {"amounts add to the cent and units are amount over quantity",
         {{.fechaNum = "20051005", .cantI = 0, .unitI = 0, .impI = 0, .cantC = 3, .unitC = 0.1, .impC = 0.1,
           .cantS = 3, .unitS = 0.0333, .impS = 0.1},
          {.fechaNum = "20051006", .cantI = 3, .unitI = 0.0333, .impI = 0.1, .cantC = 3, .unitC = 0.2,
           .impC = 0.2, .cantS = 6, .unitS = 0.05, .impS = 0.3}},
         QStringLiteral("A1|Arroz|stock inicial|0|0|0|0||||0|0|0||||20051001|10|2005|STK1\n"
                        "A1|Arroz|total|2|6|0.05|0.3||||6|0.05|0.3||||20051001|10|2005|STK1")},
        {"only exits: no entry unit cost",
         {{.fechaNum = "20051015", .cantI = 5, .unitI = 2, .impI = 10, .cantV = 5, .unitV = 4, .impV = 20,
           .cantS = 0, .unitS = 2, .impS = 0}},
         QStringLiteral("A1|Arroz|stock inicial|0|5|2|10||||5|2|10||||20051001|10|2005|STK1\n"
                        "A1|Arroz|total|2||||5|4|20|0|2|0||||20051001|10|2005|STK1")},
        {"none in the month: no rows",
         {{.fechaNum = "20050930", .cantC = 1, .unitC = 1, .impC = 1, .cantS = 1, .unitS = 1, .impS = 1},
          {.book = "STK2", .fechaNum = "20051010", .cantC = 1, .unitC = 1, .impC = 1, .cantS = 1, .unitS = 1,
           .impS = 1}},
         QString()},
    };
    return cases;
}

}  // namespace

// "Generar libro" and the two per-article commands write the same rows for an article.
TEST_F(MonthBookTest, AnArticlesPostingsGiveItsOpeningAndTotalRows)
{
    for (const BookCase& c : bookCases()) {
        SCOPED_TRACE(c.name);
        Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo"));
        for (const Posting& p : c.postings) post(p);
        const QString postings = rows(QStringLiteral("SELECT * FROM movim_anglo ORDER BY id_mov"));

        const Generated generated = generate(db, october());
        EXPECT_EQ(book(), c.book);
        EXPECT_EQ(generated.ok, !c.book.isEmpty());
        if (c.book.isEmpty()) {
            EXPECT_EQ(generated.messages,
                      QStringList{QStringLiteral("El mes 10/2005 (STK1) no tiene movimientos: no se generó el libro.")});
        } else {
            EXPECT_EQ(generated.notices, QStringList{doneNotice()});
            EXPECT_EQ(generated.openings, 1);
            EXPECT_EQ(generated.totals, 1);
        }

        Db::exec(db, QStringLiteral("DELETE FROM movim_anglo WHERE inic <> 1"));
        const Outcome opening = openingRow(db, october(), QStringLiteral("a1"));
        const Outcome total = totalRow(db, october(), QStringLiteral("A1"));
        EXPECT_EQ(book(), c.book);
        EXPECT_EQ(opening.ok, !c.book.isEmpty());
        EXPECT_EQ(total.ok, !c.book.isEmpty());
        if (c.book.isEmpty()) {
            EXPECT_EQ(total.messages, QStringList{QStringLiteral(
                                          "El artículo A1 no tiene movimientos en el mes 10/2005 (STK1): no se "
                                          "escribió nada.")});
        }
        // The postings themselves are never touched.
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM movim_anglo WHERE inic = 1 ORDER BY id_mov")), postings);
    }
}

// Articles whose postings are mixed together, one of them under its code in other
// letters, are written once each, in code order, the opening row before the total.
TEST_F(MonthBookTest, EachArticleOnceInCodeOrder)
{
    post({.code = "C3", .name = "Cafe", .fechaNum = "20051002", .cantI = 1, .unitI = 1, .impI = 1, .cantC = 1,
          .unitC = 1, .impC = 1, .cantS = 2, .unitS = 1, .impS = 2});
    post({.code = "a1", .name = "Arroz", .fechaNum = "20051003", .cantI = 4, .unitI = 2, .impI = 8, .cantV = 1,
          .unitV = 3, .impV = 3, .cantS = 3, .unitS = 2, .impS = 6});
    post({.code = "C3", .name = "Cafe", .fechaNum = "20051004", .cantI = 2, .unitI = 1, .impI = 2, .cantV = 2,
          .unitV = 2, .impV = 4, .cantS = 0, .unitS = 1, .impS = 0});
    post({.code = "A1", .name = "Arroz", .fechaNum = "20051005", .cantI = 3, .unitI = 2, .impI = 6, .cantV = 1,
          .unitV = 3, .impV = 3, .cantS = 2, .unitS = 2, .impS = 4});
    post({.code = "B2", .name = "Frejol", .fechaNum = "20051006", .cantI = 0, .unitI = 5, .impI = 0, .cantC = 2,
          .unitC = 5, .impC = 10, .cantS = 2, .unitS = 5, .impS = 10});
    const Generated g = generate(db, october());
    ASSERT_TRUE(g.ok) << g.texts().join(u'\n').toStdString();
    EXPECT_EQ(g.openings, 3);
    EXPECT_EQ(g.totals, 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, inic, cantC, cantV, CANTS FROM movim_anglo WHERE inic <> 1 "
                                  "ORDER BY id_mov")),
              QStringLiteral("A1|0|4||4\nA1|2||2|2\nB2|0|0||0\nB2|2|2||2\nC3|0|1||1\nC3|2|1|2|0"));
}

// The book never moves a balance: after it, each article's balance is still its last
// ordinary posting of the book, found through the balance index that holds those alone.
TEST_F(MonthBookTest, TheBookLeavesEveryBalanceAtItsLastPosting)
{
    // clang-format off
    post({.code = "A1", .fechaNum = "20051003", .cantI = 4, .unitI = 2, .impI = 8, .cantV = 1, .unitV = 3, .impV = 3,
          .cantS = 3, .unitS = 2, .impS = 6});
    post({.code = "A1", .fechaNum = "20051005", .cantI = 3, .unitI = 2, .impI = 6, .cantV = 1, .unitV = 3, .impV = 3,
          .cantS = 2, .unitS = 2.5, .impS = 5});
    post({.code = "A1", .book = "STK2", .fechaNum = "20051006", .cantI = 1, .unitI = 1, .impI = 1, .cantC = 6,
          .unitC = 1, .impC = 6, .cantS = 7, .unitS = 1, .impS = 7});
    // clang-format on
    for (const QString& book : {QStringLiteral("STK1"), QStringLiteral("STK2")}) {
        Month m = october();
        m.book = book;
        ASSERT_TRUE(generate(db, m).ok);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM movim_anglo WHERE inic <> 1")), QStringLiteral("4"));
    struct Expected {
        const char* book;
        double quantity;
        StockCard::Cents amount;
        double unitCost;
    };
    for (const Expected& e : {Expected{"STK1", 2, 500, 2.5}, Expected{"STK2", 7, 700, 1}}) {
        SCOPED_TRACE(e.book);
        const std::optional<StockCard::Balance> b = StockCard::balance(db, QStringLiteral("A1"), e.book);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->quantity, e.quantity);
        EXPECT_EQ(b->amount, e.amount);
        EXPECT_EQ(b->unitCost, e.unitCost);
    }
    // The balance is read through its partial index (SQLite's plan and index text; a
    // server plans by its own statistics).
    if (Db::server().isSet()) return;
    QSqlQuery plan = Db::exec(db, QStringLiteral("EXPLAIN QUERY PLAN ") + StockCard::balanceSql(),
                              {QStringLiteral("A1"), QStringLiteral("STK1")});
    ASSERT_TRUE(plan.next());
    EXPECT_TRUE(plan.value(3).toString().contains(QStringLiteral("movim_anglo_saldo")))
        << plan.value(3).toString().toStdString();
    EXPECT_EQ(
        rows(QStringLiteral("SELECT sql LIKE '%WHERE inic = 1' FROM sqlite_master WHERE name = 'movim_anglo_saldo'")),
        QStringLiteral("1"));
}

// What each command refuses, and that a refusal writes and deletes nothing.
TEST_F(MonthBookTest, Refusals)
{
    for (const Posting& p : workedMonth()) post(p);
    post({.code = "B2", .name = "Frejol", .fechaNum = "20051006", .cantI = 0, .unitI = 5, .impI = 0, .cantC = 2,
          .unitC = 5, .impC = 10, .cantS = 2, .unitS = 5, .impS = 10});

    struct InputCase {
        QString mes, anho;
        QString message;  // empty: accepted
    };
    const QString badMonth = QStringLiteral("El mes debe escribirse con dos dígitos, de 01 a 12 (está escrito \"%1\").");
    const QString badYear =
        QStringLiteral("El año debe escribirse con cuatro dígitos, por ejemplo 2026 (está escrito \"%1\").");
    const std::vector<InputCase> inputs{
        {"10", "2005", {}},
        {" 05 ", " 2005", {}},
        {"5", "2005", badMonth.arg("5")},
        {"13", "2005", badMonth.arg("13")},
        {"00", "2005", badMonth.arg("00")},
        {"", "2005", badMonth.arg("")},
        {"1a", "2005", badMonth.arg("1a")},
        {"10", "20x5", badYear.arg("20x5")},
        {"10", "05", badYear.arg("05")},
        {"10", "", badYear.arg("")},
        {"10", "0999", badYear.arg("0999")},
    };
    for (const InputCase& c : inputs) {
        SCOPED_TRACE((c.mes + u'/' + c.anho).toStdString());
        const MonthInput in = accountingMonth(c.mes, c.anho);
        EXPECT_EQ(in.ok, c.message.isEmpty());
        EXPECT_EQ(in.messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        if (c.message.isEmpty()) continue;
        // A month typed by hand past the check is refused by every command as well.
        const Month typed{c.mes, c.anho};
        EXPECT_EQ(generate(db, typed).messages, QStringList{c.message});
        EXPECT_EQ(openingRow(db, typed, QStringLiteral("A1")).messages, QStringList{c.message});
        EXPECT_EQ(totalRow(db, typed, QStringLiteral("A1")).messages, QStringList{c.message});
        EXPECT_EQ(clear(db, typed).messages, QStringList{c.message});
    }
    EXPECT_EQ(monthOfDate(QStringLiteral("5/9/2005")).month.shown(), QStringLiteral("09/2005"));
    EXPECT_EQ(monthOfDate(QStringLiteral("31/02/2005")).messages,
              QStringList{QStringLiteral("La fecha inicial \"31/02/2005\" no es una fecha. Escríbala como dd/mm/aaaa.")});
    EXPECT_EQ(count(QStringLiteral("inic <> 1")), QStringLiteral("0"));

    // One article's rows by hand: each once, and only for an article with postings.
    ASSERT_TRUE(openingRow(db, october(), QStringLiteral("A1")).ok);
    ASSERT_TRUE(totalRow(db, october(), QStringLiteral("A1")).ok);
    const QString written = book();
    struct ArticleCase {
        const char* name;
        Outcome (*command)(QSqlDatabase, const Month&, const QString&);
        QString code;
        QString message;
    };
    const std::vector<ArticleCase> articles{
        {"opening twice", openingRow, "a1",
         "El artículo a1 ya tiene el stock inicial del mes 10/2005 (STK1): no se escribió nada."},
        {"total twice", totalRow, "A1", "El artículo A1 ya tiene el total del mes 10/2005 (STK1): no se escribió nada."},
        {"no posting of the article", openingRow, "Z9",
         "El artículo Z9 no tiene movimientos en el mes 10/2005 (STK1): no se escribió nada."},
        {"no posting in the other book", totalRow, "B2",
         "El artículo B2 no tiene movimientos en el mes 10/2005 (STK2): no se escribió nada."},
        {"no article on the grid row", totalRow, " ", "Escoja en la lista una fila de un artículo."},
    };
    for (const ArticleCase& c : articles) {
        SCOPED_TRACE(c.name);
        Month m = october();
        if (QString::fromUtf8(c.name).contains(QLatin1String("other book"))) m.book = QStringLiteral("STK2");
        const Outcome out = c.command(db, m, c.code);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.messages, QStringList{c.message});
        EXPECT_EQ(book(), written);
    }

    // A total written by hand is the month's book: the run is refused and writes nothing
    // (the other articles' rows would stand beside rows already stale). Cleared, the
    // month is written whole, every article once, and a new run is refused again.
    const Generated blocked = generate(db, october());
    EXPECT_FALSE(blocked.ok);
    EXPECT_EQ(blocked.messages, QStringList{alreadyGeneratedMessage()});
    EXPECT_EQ(book(), written);
    ASSERT_TRUE(clear(db, october()).ok);
    const Generated first = generate(db, october());
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.openings, 2);
    EXPECT_EQ(first.totals, 2);
    EXPECT_EQ(count(QStringLiteral("inic = 0 AND id_artic = 'A1'")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("inic = 2 AND id_artic = 'A1'")), QStringLiteral("1"));
    const QString generated = book();
    const Generated again = generate(db, october());
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.messages, QStringList{alreadyGeneratedMessage()});
    EXPECT_TRUE(again.notices.isEmpty());
    EXPECT_EQ(book(), generated);
    // The same month of the other book is a book of its own.
    Month stk2 = october();
    stk2.book = QStringLiteral("STK2");
    EXPECT_EQ(generate(db, stk2).messages,
              QStringList{QStringLiteral("El mes 10/2005 (STK2) no tiene movimientos: no se generó el libro.")});
    // Clearing a month without a book.
    const Cleared none = clear(db, Month{QStringLiteral("11"), QStringLiteral("2005")});
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.messages, QStringList{QStringLiteral("El mes 11/2005 no tiene libro generado: no se borró nada.")});
    EXPECT_EQ(book(), generated);
}

// A write that fails half-way leaves nothing of the book, and says so.
TEST_F(MonthBookTest, AFailureRollsTheWholeBookBack)
{
    for (const Posting& p : workedMonth()) post(p);
    post({.code = "B2", .name = "Frejol", .fechaNum = "20051006", .cantI = 0, .unitI = 5, .impI = 0, .cantC = 2,
          .unitC = 5, .impC = 10, .cantS = 2, .unitS = 5, .impS = 10});
    Db::exec(db, QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON main.movim_anglo "
                                "WHEN NEW.id_artic = 'B2' AND NEW.inic = 2 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    const Generated g = generate(db, october());
    EXPECT_FALSE(g.ok);
    EXPECT_EQ(g.messages, QStringList{QStringLiteral("No se pudo guardar el libro del mes 10/2005 (STK1): fallo la base "
                                                     "de datos (tabla movim_anglo). No se guardo nada.")});
    EXPECT_TRUE(g.notices.isEmpty());
    EXPECT_EQ(g.openings + g.totals, 0);
    EXPECT_EQ(count(QStringLiteral("inic <> 1")), QStringLiteral("0"));
    Db::exec(db, QStringLiteral("DROP TRIGGER temp.falla"));
    EXPECT_TRUE(generate(db, october()).ok);
    EXPECT_EQ(count(QStringLiteral("inic <> 1")), QStringLiteral("4"));
}

// The clearing takes the book of that month of that year, in both books, and nothing else.
TEST_F(MonthBookTest, ClearingTakesOnlyThatMonthOfThatYear)
{
    struct Case {
        const char* name;
        QString mes, anho, book;
        int inic;
        bool left;
    };
    const std::vector<Case> cases{
        {"opening row of the month", "10", "2005", "STK1", 0, false},
        {"total row of the month", "10", "2005", "STK1", 2, false},
        {"other book, same month", "10", "2005", "STK2", 2, false},
        {"a posting of the month", "10", "2005", "STK1", 1, true},
        {"same month, other year", "10", "2006", "STK1", 2, true},
        {"next month", "11", "2005", "STK1", 0, true},
    };
    for (const Case& c : cases) bookRow(c.mes, c.anho, c.book, c.inic, QString::fromUtf8(c.name));
    EXPECT_EQ(clearQuestion(october()), QStringLiteral("¿Desea borrar el libro del mes 10/2005?"));
    const Cleared out = clear(db, october());
    ASSERT_TRUE(out.ok) << out.texts().join(u'\n').toStdString();
    EXPECT_EQ(out.rows, 3);
    EXPECT_EQ(out.notices, QStringList{QStringLiteral("proceso terminado")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE id_artic = ?"), {QString::fromUtf8(c.name)}),
                  c.left ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// The views list the book of the month of that year and book, by name, kind and posting.
TEST_F(MonthBookTest, ViewsFilterByMonthYearAndBook)
{
    bookRow("10", "2005", "STK1", 2, "B2");
    bookRow("10", "2005", "STK1", 0, "B2");
    bookRow("10", "2005", "STK1", 2, "A1");
    bookRow("10", "2005", "STK1", 0, "A1");
    bookRow("10", "2006", "STK1", 2, "A1");
    bookRow("10", "2005", "STK2", 2, "A1");
    bookRow("11", "2005", "STK1", 2, "A1");
    post({.fechaNum = "20051003", .cantC = 1});
    const auto listed = [&](ViewKind kind) {
        const View v = view(kind, october(), 0);
        return rows(QStringLiteral("SELECT id_mov FROM (%1)").arg(v.sql), v.params);
    };
    // id_mov in insertion order: 1 B2 total, 2 B2 opening, 3 A1 total, 4 A1 opening.
    EXPECT_EQ(listed(ViewKind::Totals), QStringLiteral("3\n1"));
    EXPECT_EQ(listed(ViewKind::OpeningAndTotals), QStringLiteral("4\n3\n2\n1"));
    // Column 1 of the listing is the posting number the window hides.
    const View v = view(ViewKind::Totals, october(), 0);
    EXPECT_EQ(Db::exec(db, v.sql, v.params).record().fieldName(1), QStringLiteral("id_mov"));
    using Widths = std::vector<std::pair<int, int>>;
    EXPECT_EQ(v.widths, (Widths{{1, 2}, {2, 1200}, {3, 1400}, {4, 3400}, {18, 2}}));
    EXPECT_EQ(view(ViewKind::OpeningAndTotals, october(), 1).widths,
              (Widths{{1, 2}, {2, 1200}, {3, 1400}, {4, 3400}, {18, 2}}));
    EXPECT_EQ(view(ViewKind::OpeningAndTotals, october(), 2).widths,
              (Widths{{1, 2}, {2, 4500}, {3, 900}, {4, 3400}, {18, 2}}));
}

// Two PCs generating one month at once: the one queued on the lock reads what the
// other wrote and is refused, and the month has one book.
TEST_F(MonthBookTest, TwoPcsGeneratingOneMonthGiveOneBook)
{
    for (const Posting& p : workedMonth()) post(p);
    const Generated here = whileAnotherPcWrites(
        file(QStringLiteral("daz.db")),
        [&](QSqlQuery& q) {
            // The other PC's book, committed while this one waits.
            q.exec(QStringLiteral("INSERT INTO movim_anglo (id_artic, articulo, tipo, STK, inic, fecha_num, mes, anho) "
                                  "VALUES ('A1', 'Arroz', 'stock inicial', 'STK1', 0, '20051001', '10', '2005')"));
            q.exec(QStringLiteral("INSERT INTO movim_anglo (id_artic, articulo, tipo, STK, inic, fecha_num, mes, anho) "
                                  "VALUES ('A1', 'Arroz', 'total', 'STK1', 2, '20051001', '10', '2005')"));
        },
        [&] { return generate(db, october()); });
    EXPECT_FALSE(here.ok);
    EXPECT_EQ(here.messages, QStringList{alreadyGeneratedMessage()});
    EXPECT_EQ(count(QStringLiteral("inic = 0")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("inic = 2")), QStringLiteral("1"));

    // A posting the other PC saves while this one waits is in the book this one writes.
    const Generated next = whileAnotherPcWrites(
        file(QStringLiteral("daz.db")),
        [&](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO movim_anglo (id_artic, articulo, tipo, STK, fecha_num, mes, anho, "
                                  "CANTi, puniti, impi, cantC, punitC, impC, CANTS, punitS, impS) VALUES ('B2', "
                                  "'Frejol', 'compra', 'STK1', '20051109', '11', '2005', 0, 5, 0, 2, 5, 10, 2, 5, 10)"));
        },
        [&] { return generate(db, Month{QStringLiteral("11"), QStringLiteral("2005")}); });
    ASSERT_TRUE(next.ok) << next.texts().join(u'\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, inic, CANTS FROM movim_anglo WHERE mes = '11' AND inic <> 1")),
              QStringLiteral("B2|0|0\nB2|2|2"));
}
