// The stock card's weighted-average cost: a purchase line's figures and its reversal's,
// and the balance they open on, read from the card by posting order.
#include "stock/stock_card.h"
#include "catalog/catalog_logic_fixture.h"
#include "common/db.h"

#include <gtest/gtest.h>

using namespace StockCard;

namespace {

struct AverageCase {
    const char* name;
    std::optional<Balance> balance;
    QString book;
    double stock, quantity;
    Cents amount;
    double pc;
    // opening quantity, unit cost, amount; closing quantity, unit cost, amount
    double q0, u0;
    Cents a0;
    double q1, u1;
    Cents a1;
    std::optional<double> newCost;  // PC and PV
};

Averaging input(const AverageCase& c) { return {c.balance, c.book, c.stock, c.quantity, c.amount, c.pc}; }

const std::vector<AverageCase>& purchaseCases()
{
    static const std::vector<AverageCase> cases{
        {"first purchase in STK1 opens at PC", std::nullopt, "STK1", 15, 10, 12000, 10,  //
         5, 10, 5000, 15, 11.3333, 17000, 11.3333},
        {"next purchase opens on the last row", Balance{15, 17000, 11.3333}, "STK1", 20, 5, 7000, 10,  //
         15, 11.3333, 17000, 20, 12, 24000, 12},
        {"first purchase in STK2 opens at 0 and leaves PC", std::nullopt, "STK2", 10, 6, 3000, 10,  //
         4, 0, 0, 10, 3, 3000, std::nullopt},
        {"STK2 with a balance", Balance{10, 3000, 3}, "STK2", 12, 2, 1000, 10,  //
         10, 3, 3000, 12, 3.3333, 4000, std::nullopt},
        {"unit cost rounded to four decimals", std::nullopt, "STK1", 3, 3, 1000, 0,  //
         0, 0, 0, 3, 3.3333, 1000, 3.3333},
        {"zero closing takes the line's own cost", std::nullopt, "STK1", 0, 4, 1000, 2,  //
         -4, 2, -800, 0, 2.5, 200, 2.5},
        {"negative closing takes the line's own cost", Balance{-6, -1200, 2}, "STK1", -2, 4, 1000, 9,  //
         -6, 2, -1200, -2, 2.5, -200, 2.5},
        {"book named in lower case", std::nullopt, "stk1", 2, 2, 500, 1,  //
         0, 1, 0, 2, 2.5, 500, 2.5},
        {"empty stock before the purchase", Balance{0, 0, 7}, "STK1", 8, 8, 4000, 7,  //
         0, 7, 0, 8, 5, 4000, 5},
    };
    return cases;
}

}  // namespace

TEST(StockCardAverage, PurchaseFigures)
{
    for (const AverageCase& c : purchaseCases()) {
        SCOPED_TRACE(c.name);
        const Figures f = purchase(input(c));
        EXPECT_DOUBLE_EQ(f.openingQuantity, c.q0);
        EXPECT_DOUBLE_EQ(f.openingUnitCost, c.u0);
        EXPECT_EQ(f.openingAmount, c.a0);
        EXPECT_DOUBLE_EQ(f.movedQuantity, c.quantity);
        EXPECT_EQ(f.movedAmount, c.amount);
        EXPECT_DOUBLE_EQ(f.closingQuantity, c.q1);
        EXPECT_DOUBLE_EQ(f.closingUnitCost, c.u1);
        EXPECT_EQ(f.closingAmount, c.a1);
        EXPECT_EQ(f.closingAmount, f.openingAmount + f.movedAmount);
        EXPECT_EQ(f.newCost, c.newCost);
        EXPECT_EQ(f.newPrice, c.newCost);
    }
}

// Each purchase reversed on the stock it left, lowered again: the reversal closes
// exactly where the purchase opened, and moves neither PC nor PV.
TEST(StockCardAverage, ReversalGoesBackToTheStart)
{
    for (const AverageCase& c : purchaseCases()) {
        SCOPED_TRACE(c.name);
        const Figures bought = purchase(input(c));
        const Figures back = reversal({Balance{bought.closingQuantity, bought.closingAmount, bought.closingUnitCost},
                                       c.book, c.stock - c.quantity, c.quantity, c.amount, c.pc});
        EXPECT_DOUBLE_EQ(back.openingQuantity, c.q1);
        EXPECT_EQ(back.openingAmount, c.a1);
        EXPECT_DOUBLE_EQ(back.openingUnitCost, c.u1);
        EXPECT_DOUBLE_EQ(back.movedQuantity, -c.quantity);
        EXPECT_EQ(back.movedAmount, -c.amount);
        EXPECT_DOUBLE_EQ(back.closingQuantity, c.q0);
        EXPECT_EQ(back.closingAmount, c.a0);
        EXPECT_FALSE(back.newCost);
        EXPECT_FALSE(back.newPrice);
    }
}

TEST(StockCardAverage, ReversalFigures)
{
    struct Case {
        const char* name;
        std::optional<Balance> balance;
        QString book;
        double stock, quantity;
        Cents amount;
        double pc;
        double q0;
        Cents a0;
        double q1, u1;
        Cents a1;
    };
    const std::vector<Case> cases{
        {"leaves at the line's own amount", Balance{20, 24000, 12}, "STK1", 10, 10, 12000, 10,  //
         20, 24000, 10, 12, 12000},
        {"no row in the book: opening at PC", std::nullopt, "STK1", 5, 10, 12000, 10,  //
         15, 15000, 5, 6, 3000},
        {"no row in STK2: opening at 0", std::nullopt, "STK2", 4, 6, 3000, 10,  //
         10, 0, 4, -7.5, -3000},
        {"nothing left: the line's own cost", Balance{5, 6000, 12}, "STK1", 0, 5, 6000, 10,  //
         5, 6000, 0, 12, 0},
        {"less than nothing left: the line's own cost", Balance{3, 3600, 12}, "STK1", -2, 5, 5500, 10,  //
         3, 3600, -2, 11, -1900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Figures f = reversal({c.balance, c.book, c.stock, c.quantity, c.amount, c.pc});
        EXPECT_DOUBLE_EQ(f.openingQuantity, c.q0);
        EXPECT_EQ(f.openingAmount, c.a0);
        EXPECT_DOUBLE_EQ(f.movedQuantity, -c.quantity);
        EXPECT_EQ(f.movedAmount, -c.amount);
        EXPECT_DOUBLE_EQ(f.closingQuantity, c.q1);
        EXPECT_DOUBLE_EQ(f.closingUnitCost, c.u1);
        EXPECT_EQ(f.closingAmount, c.a1);
        EXPECT_FALSE(f.newCost);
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
    // Reads the balance and posts a purchase line on it, as the save will.
    Figures buy(const QString& id, const QString& book, const QString& fechaNum, double stock, double quantity,
                Cents amount, double pc)
    {
        const Figures f = purchase({balance(db, id, book), book, stock, quantity, amount, pc});
        row(id, book, fechaNum, f);
        return f;
    }
    Figures giveBack(const QString& id, const QString& book, const QString& fechaNum, double stock, double quantity,
                     Cents amount, double pc)
    {
        const Figures f = reversal({balance(db, id, book), book, stock, quantity, amount, pc});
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
    EXPECT_EQ(second.newCost, 12);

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
