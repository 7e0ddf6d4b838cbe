// The stock card as a ledger: the figures of goods coming in at their own amount,
// taken back out, and moved at the card's running average, and the balance they open
// on, read from the card by posting order.
#include "catalog/catalog_logic_fixture.h"
#include "data/db.h"
#include "stock/stock_card.h"

#include <gtest/gtest.h>
#include <functional>

using namespace StockCard;

namespace {

enum class Rule { Enter, TakeBack, AtAverage };

struct LedgerCase {
    const char* name;
    Rule rule;
    Balance open;
    double quantity;  // signed for AtAverage, positive otherwise
    Cents amount;     // the goods' own amount (Enter, TakeBack); the fallback cost in cents (AtAverage)
    double q1;        // closing quantity, amount, unit cost
    Cents a1;
    double u1;
};

Figures apply(const LedgerCase& c)
{
    switch (c.rule) {
        case Rule::Enter:
            return enter(c.open, c.quantity, c.amount);
        case Rule::TakeBack:
            return takeBack(c.open, c.quantity, c.amount);
        case Rule::AtAverage:
            return atAverage(c.open, c.quantity, double(c.amount) / 100.0);
    }
    return {};
}

}  // namespace

// Each row opens on the balance it is given, closes on quantity x a derived unit cost
// in whole cents, worth nothing at zero units, and its movement is the difference.
TEST(StockCardLedger, FiguresOfEachRule)
{
    const std::vector<LedgerCase> cases{
        {"a first purchase on 5 units at PC 10", Rule::Enter, valuedStock(5, 10), 10, 12000, 15, 17000, 11.3333},
        {"the next purchase opens on the last row", Rule::Enter, {15, 17000, 11.3333}, 5, 7000, 20, 24000, 12},
        {"into an empty card", Rule::Enter, {0, 0, 0}, 10, 4000, 10, 4000, 4},
        {"after a return took every unit", Rule::Enter, {0, 0, 2}, 10, 4000, 10, 4000, 4},
        {"amounts stay whole cents", Rule::Enter, {40, 63000, 15.75}, 2, 1516, 42, 64516, 15.361},
        {"into negative stock, still short", Rule::Enter, {-6, -1200, 2}, 4, 1000, -2, -500, 2.5},
        {"into negative stock, coming out positive: at the goods' own cost", Rule::Enter, {-2, -400, 2}, 10, 4000, 8,
         3200, 4},
        {"onto no stock, coming out positive", Rule::Enter, {0, 0, 2}, 12, 1200, 12, 1200, 1},
        {"into negative stock, to the cent", Rule::Enter, {-10, -2000, 2}, 13, 1000, 3, 231, 0.77},
        {"onto stock an older card valued below nothing", Rule::Enter, {2, -800, -4}, 1, 100, 3, 300, 1},
        {"taken back at its own amount", Rule::TakeBack, {20, 6000, 3}, 10, 4000, 10, 2000, 2},
        {"every unit taken back: nothing left, worth nothing", Rule::TakeBack, {10, 2000, 2}, 10, 3000, 0, 0, 2},
        {"priced above what the card holds: at the average", Rule::TakeBack, {10, 2000, 2}, 2, 3000, 8, 1600, 2},
        {"more than is left", Rule::TakeBack, {3, 3600, 12}, 5, 5500, -2, -2400, 12},
        {"out of a book valued at nothing", Rule::TakeBack, {10, 0, 0}, 6, 3000, 4, 0, 0},
        {"a sale at the running average", Rule::AtAverage, {10, 2000, 2}, -5, 300, 5, 1000, 2},
        {"a sale keeps the cents whole", Rule::AtAverage, {42, 64516, 15.361}, -7, 0, 35, 53763, 15.3609},
        {"an annulment at today's average", Rule::AtAverage, {16, 26000, 16.25}, 2, 1250, 18, 29250, 16.25},
        {"selling more than is left", Rule::AtAverage, {3, 900, 3}, -5, 0, -2, -600, 3},
        {"back onto an empty card at the cost it carries", Rule::AtAverage, {0, 0, 2}, 3, 500, 3, 600, 2},
        {"nothing carried: the fallback cost", Rule::AtAverage, {0, 0, 0}, 3, 500, 3, 1500, 5},
    };
    for (const LedgerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Figures f = apply(c);
        EXPECT_DOUBLE_EQ(f.openingQuantity, c.open.quantity);
        EXPECT_EQ(f.openingAmount, c.open.amount);
        EXPECT_DOUBLE_EQ(f.openingUnitCost, c.open.unitCost);
        EXPECT_DOUBLE_EQ(f.closingQuantity, c.q1);
        EXPECT_EQ(f.closingAmount, c.a1);
        EXPECT_DOUBLE_EQ(f.closingUnitCost, c.u1);
        EXPECT_DOUBLE_EQ(f.openingQuantity + f.movedQuantity, f.closingQuantity);
        // A purchase shows its own amount: into stock on hand that is the closing less
        // the opening; into none or less, the units then on hand or still short are
        // worth their count at its cost.
        if (c.rule != Rule::Enter || (f.closingQuantity > 0 && f.openingQuantity > 0 && f.openingAmount >= 0)) {
            EXPECT_EQ(f.openingAmount + f.movedAmount, f.closingAmount);
        }
        if (f.closingQuantity > 0) {
            EXPECT_NEAR(f.closingUnitCost, double(f.closingAmount) / 100 / f.closingQuantity, 0.00005);
            EXPECT_GE(f.closingUnitCost, 0) << "no negative cost on positive stock";
        }
    }
}

// A purchase taken back on the balance it left closes exactly where it opened.
TEST(StockCardLedger, TakingAPurchaseBackGoesBackToTheStart)
{
    const std::vector<Balance> openings{{5, 5000, 10}, {0, 0, 7}, {15, 17000, 11.3333}, {10, 0, 0}};
    for (const Balance& open : openings) {
        SCOPED_TRACE(open.quantity);
        const Figures bought = enter(open, 10, 12000);
        const Figures back =
            takeBack({bought.closingQuantity, bought.closingAmount, bought.closingUnitCost}, 10, 12000);
        EXPECT_DOUBLE_EQ(back.movedQuantity, -10);
        EXPECT_EQ(back.movedAmount, -12000);
        EXPECT_DOUBLE_EQ(back.closingQuantity, open.quantity);
        EXPECT_EQ(back.closingAmount, open.amount);
    }
}

// The balance read from the card: rows are written as a posting would write them.
class StockCardBalanceTest : public CatalogLogicTest {
protected:
    void row(const QString& id, const QString& book, const QString& fechaNum, const Figures& f, int inic = 1)
    {
        Db::exec(db,
                 QStringLiteral("INSERT INTO movim_anglo (id_artic, tipo, STK, inic, CANTi, puniti, impi, cantC, "
                                "impC, CANTS, punitS, impS, fecha_num) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, QStringLiteral("compra"), book, inic, f.openingQuantity, f.openingUnitCost,
                  f.openingAmount / 100.0, f.movedQuantity, f.movedAmount / 100.0, f.closingQuantity, f.closingUnitCost,
                  f.closingAmount / 100.0, fechaNum});
    }
    // The last closing, or the stock before valued at PC (book STK1) or at nothing.
    Balance opening(const QString& id, const QString& book, double before, double pc)
    {
        if (const auto last = balance(db, id, book)) return *last;
        return valuedStock(before, book == QLatin1String("STK1") ? pc : 0.0);
    }
    // Reads the balance and posts a purchase line on it, as the save will.
    Figures buy(const QString& id, const QString& book, const QString& fechaNum, double stock, double quantity,
                Cents amount, double pc)
    {
        const Figures f = enter(opening(id, book, stock - quantity, pc), quantity, amount);
        row(id, book, fechaNum, f);
        return f;
    }
    Figures giveBack(const QString& id, const QString& book, const QString& fechaNum, double stock, double quantity,
                     Cents amount, double pc)
    {
        const Figures f = takeBack(opening(id, book, stock + quantity, pc), quantity, amount);
        row(id, book, fechaNum, f);
        return f;
    }
};

TEST_F(StockCardBalanceTest, NoneWithoutAnOrdinaryRowOfTheBook)
{
    EXPECT_FALSE(balance(db, QStringLiteral("P1"), QStringLiteral("STK1")));
    Figures month;
    month.closingQuantity = 99;
    month.closingAmount = 99900;
    row(QStringLiteral("P1"), QStringLiteral("STK1"), QStringLiteral("20260601"), month, 0);
    row(QStringLiteral("P1"), QStringLiteral("STK1"), QStringLiteral("20260630"), month, 2);
    row(QStringLiteral("P1"), QStringLiteral("STK2"), QStringLiteral("20260601"), month);
    row(QStringLiteral("P2"), QStringLiteral("STK1"), QStringLiteral("20260601"), month);
    EXPECT_FALSE(balance(db, QStringLiteral("P1"), QStringLiteral("STK1")));
    const auto other = balance(db, QStringLiteral("p1"), QStringLiteral("stk2"));
    ASSERT_TRUE(other);
    EXPECT_DOUBLE_EQ(other->quantity, 99);
    EXPECT_EQ(other->amount, 99900);
}

// Two lines of one product, each on the stock its own step left, then both given back.
TEST_F(StockCardBalanceTest, TwoLinesOfOneProductInARowAndBack)
{
    const QString p = QStringLiteral("P1");
    const QString b = QStringLiteral("STK1");
    const QString d = QStringLiteral("20260510");
    const Figures first = buy(p, b, d, 15, 10, 12000, 10);
    const Figures second = buy(p, b, d, 20, 5, 7000, 10);
    EXPECT_DOUBLE_EQ(second.openingQuantity, 15);
    EXPECT_EQ(second.openingAmount, first.closingAmount);
    EXPECT_DOUBLE_EQ(second.openingUnitCost, first.closingUnitCost);
    EXPECT_EQ(second.closingAmount, 24000);
    EXPECT_DOUBLE_EQ(second.closingUnitCost, 12);

    const Figures back2 = giveBack(p, b, d, 15, 5, 7000, 10);
    EXPECT_EQ(back2.closingAmount, 17000);
    const Figures back1 = giveBack(p, b, d, 5, 10, 12000, 10);
    EXPECT_DOUBLE_EQ(back1.closingQuantity, 5);
    EXPECT_EQ(back1.closingAmount, 5000);
    EXPECT_DOUBLE_EQ(back1.closingUnitCost, 10);
}

// A purchase dated before the product's latest row is the next one's opening all the
// same: the balance follows posting order, not dates.
TEST_F(StockCardBalanceTest, BackDatedPurchaseThenALaterOne)
{
    const QString p = QStringLiteral("P1");
    const QString b = QStringLiteral("STK1");
    buy(p, b, QStringLiteral("20260520"), 10, 10, 10000, 0);
    const Figures backDated = buy(p, b, QStringLiteral("20260501"), 14, 4, 6000, 0);
    EXPECT_EQ(backDated.openingAmount, 10000);
    EXPECT_EQ(backDated.closingAmount, 16000);

    const Figures later = buy(p, b, QStringLiteral("20260525"), 16, 2, 2000, 0);
    EXPECT_EQ(later.openingAmount, 16000);
    EXPECT_DOUBLE_EQ(later.openingUnitCost, backDated.closingUnitCost);
    EXPECT_EQ(later.closingAmount, 18000);
    EXPECT_DOUBLE_EQ(later.closingUnitCost, 11.25);

    EXPECT_EQ(giveBack(p, b, QStringLiteral("20260525"), 14, 2, 2000, 0).closingAmount, 16000);
    EXPECT_EQ(giveBack(p, b, QStringLiteral("20260501"), 10, 4, 6000, 0).closingAmount, 10000);
    const Figures start = giveBack(p, b, QStringLiteral("20260520"), 0, 10, 10000, 0);
    EXPECT_DOUBLE_EQ(start.closingQuantity, 0);
    EXPECT_EQ(start.closingAmount, 0);
    EXPECT_DOUBLE_EQ(start.closingUnitCost, 10);
}

// The save reads the balance inside its own transaction: a row it wrote there is the
// next line's balance, and nothing of it is left once the transaction rolls back.
TEST_F(StockCardBalanceTest, ReadInsideTheCallersTransaction)
{
    const QString p = QStringLiteral("P1");
    const QString b = QStringLiteral("STK1");
    {
        Transaction t(db);
        buy(p, b, QStringLiteral("20260510"), 15, 10, 12000, 10);
        const auto inside = balance(db, p, b);
        ASSERT_TRUE(inside);
        EXPECT_DOUBLE_EQ(inside->quantity, 15);
        EXPECT_EQ(inside->amount, 17000);
        EXPECT_DOUBLE_EQ(inside->unitCost, 11.3333);
    }
    EXPECT_FALSE(balance(db, p, b));
}
