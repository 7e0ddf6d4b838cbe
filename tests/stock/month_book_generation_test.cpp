// "Generar libro" over the card the purchase save posts: a month whose book is written
// is never written over, not even for a product first bought in it later.
#include "stock/month_book.h"

#include "purchases/purchase_rows_fixture.h"
#include "purchases/purchase_save.h"

#include <gtest/gtest.h>

using namespace PurchaseRows;

namespace {

class MonthBookGenerationTest : public PurchaseRowsTest {
protected:
    static PurchaseSave::Input station()
    {
        PurchaseSave::Input in;
        in.store = QStringLiteral("1");
        in.user = QStringLiteral("ANA");
        in.exchangeRate = {3'500'000};
        return in;
    }
    // A purchase of `lines` dated the `day`th of March 2024, saved.
    static void buy(std::vector<Documents::Line> lines, int day)
    {
        Purchases::PurchaseState p = purchase(std::move(lines));
        p.doc.header.date = QDate(2024, 3, day);
        const PurchaseSave::Result r = PurchaseSave::run(daz(), p, station());
        ASSERT_TRUE(r.ok) << r.texts().join(u'\n').toStdString();
    }
    static MonthBook::Month march() { return {QStringLiteral("03"), QStringLiteral("2024"), QStringLiteral("STK1")}; }
    static QString book()
    {
        return rows(QStringLiteral("SELECT id_artic, inic, cantC, impC, CANTS, impS FROM movim_anglo "
                                   "WHERE mes = '03' AND anho = '2024' AND inic <> 1 ORDER BY id_artic, inic"));
    }
};

TEST_F(MonthBookGenerationTest, AMonthWithItsBookIsRefusedUntilCleared)
{
    product(QStringLiteral("A1"), QStringLiteral("Arroz"), 2, QStringLiteral("0"));
    product(QStringLiteral("B2"), QStringLiteral("Frejol"), 5, QStringLiteral("0"));
    buy({line(QStringLiteral("A1"), QStringLiteral("Arroz"), 10'000, 200)}, 5);
    buy({line(QStringLiteral("A1"), QStringLiteral("Arroz"), 5'000, 200)}, 20);

    const MonthBook::Generated first = MonthBook::generate(daz(), march());
    ASSERT_TRUE(first.ok) << first.texts().join(u'\n').toStdString();
    EXPECT_EQ(first.notices, QStringList{MonthBook::doneNotice()});
    const QString written = book();
    EXPECT_EQ(written, QStringLiteral("A1|0|0|0|0|0\nA1|2|15|30|15|30"));

    // A purchase back-dated into the month, of A1 and of a product new to it: the book
    // is not written over, neither for the new product nor for the one it already has.
    buy({line(QStringLiteral("A1"), QStringLiteral("Arroz"), 2'000, 200),
         line(QStringLiteral("B2"), QStringLiteral("Frejol"), 4'000, 500)},
        12);
    const MonthBook::Generated again = MonthBook::generate(daz(), march());
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.messages, QStringList{MonthBook::alreadyGeneratedMessage()});
    EXPECT_TRUE(again.notices.isEmpty());
    EXPECT_EQ(book(), written);

    // Cleared, the month is written whole again, every product with its month.
    ASSERT_TRUE(MonthBook::clear(daz(), march()).ok);
    const MonthBook::Generated rebuilt = MonthBook::generate(daz(), march());
    ASSERT_TRUE(rebuilt.ok) << rebuilt.texts().join(u'\n').toStdString();
    EXPECT_EQ(rebuilt.totals, 2);
    EXPECT_EQ(book(), QStringLiteral("A1|0|0|0|0|0\nA1|2|17|34|17|34\nB2|0|0|0|0|0\nB2|2|4|20|4|20"));
}

}  // namespace
