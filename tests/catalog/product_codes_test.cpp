// Codes proposed for a new product by both schemes, and the product counter.
#include "catalog/browser_support.h"
#include "catalog/catalog_logic_fixture.h"
#include "catalog/product_codes.h"

namespace {

using ProductCodes::Scheme;

// Gives the tests two shortcuts on the fixture's database: one files products under a category
// pair, the other sets the product counter. Category proposals are worked out from the codes
// already stored, running proposals from the counter in datos_generales, so a test prepares one or
// the other before it asks. Proposing reserves nothing; the counter moves when advanceCounter is
// called.
class ProductCodesTest : public CatalogLogicTest {
protected:
    void products(const QString& grupo, const QString& subgrupo, const QStringList& codes)
    {
        for (const QString& c : codes) BrowserRows::product(db, c, grupo, subgrupo);
    }
    // There is no WHERE clause, so this relies on datos_generales already holding its row; on an
    // empty table it would change nothing.
    void setCounter(qint64 n) { Db::exec(db, QStringLiteral("UPDATE datos_generales SET id_articulo = ?"), {n}); }
};

}  // namespace

TEST_F(ProductCodesTest, SchemeComesFromTheSetting)
{
    EXPECT_EQ(ProductCodes::schemeOf(QStringLiteral("1")), Scheme::Category);
    EXPECT_EQ(ProductCodes::schemeOf(QStringLiteral(" 2 ")), Scheme::Running);
    // Any other setting, the empty one included, selects no scheme, and then even a full category
    // pair gets an empty proposal.
    for (const char* other : {"", "3", "0", "x"})
        EXPECT_EQ(ProductCodes::schemeOf(QString::fromLatin1(other)), Scheme::None);
    EXPECT_EQ(ProductCodes::propose(db, Scheme::None, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS")),
              QString());
}

TEST_F(ProductCodesTest, CategorySchemeProposesTheHighestNumberPlusOne)
{
    struct Case {
        const char* name;
        const char* grupo;
        const char* subgrupo;
        QStringList stored;  // codes filed under that category and sub-category
        const char* expected;
    };
    // The prefix is the first two letters of each name, BEBIDAS and GASEOSAS giving BEGA, and the
    // number is one above the highest stored. It compares as a number: after BEGA2 and BEGA10
    // comes BEGA11, although BEGA2 sorts last as text. The proposal keeps the case of the names
    // given, so "bebidas" still counts BEGA7 but yields "bega8".
    const Case cases[] = {
        {"nothing filed yet", "BEBIDAS", "GASEOSAS", {}, "BEGA1"},
        {"four filed", "BEBIDAS", "GASEOSAS", {"BEGA1", "BEGA2", "BEGA3", "BEGA4"}, "BEGA5"},
        {"a deleted code in the middle is not handed out again",
         "BEBIDAS",
         "GASEOSAS",
         {"BEGA1", "BEGA2", "BEGA4"},
         "BEGA5"},
        {"the last one deleted leaves a gap, never a repeat",
         "BEBIDAS",
         "GASEOSAS",
         {"BEGA1", "BEGA2", "BEGA10"},
         "BEGA11"},
        {"codes typed by hand that are not prefix and number do not count",
         "BEBIDAS",
         "GASEOSAS",
         {"BEGA2", "BEGAX", "BEGA3B", "COLA1"},
         "BEGA3"},
        {"a one-letter category gives what it has", "A", "LIMPIEZA", {}, "ALI1"},
        {"capitals do not matter",
         "bebidas",
         "gaseosas",
         {"BEGA7"},
         "be"
         "ga8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the BEGA10 of one case would push the next one to BEGA11 instead of BEGA3.
        Db::exec(db, QStringLiteral("DELETE FROM articulos"));
        products(QString::fromUtf8(c.grupo), QString::fromUtf8(c.subgrupo), c.stored);
        EXPECT_EQ(
            ProductCodes::propose(db, Scheme::Category, QString::fromUtf8(c.grupo), QString::fromUtf8(c.subgrupo)),
            QString::fromUtf8(c.expected));
    }
}

TEST_F(ProductCodesTest, CategoriesSharingAPrefixNeverShareACode)
{
    // Both pairs shorten to BEGA, so the search must go by prefix; looking at BEBES alone would
    // propose BEGA1, which is taken.
    products(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"), {"BEGA1", "BEGA2"});
    // BEBES / GALLETAS has no product of its own yet: its first code follows BEBIDAS'.
    EXPECT_EQ(ProductCodes::proposeCategoryCode(db, QStringLiteral("BEBES"), QStringLiteral("GALLETAS")),
              QStringLiteral("BEGA3"));
    // A stock row left under a code also keeps that code taken.
    BrowserRows::stock(db, QStringLiteral("BEGA3"), QStringLiteral("1"), QStringLiteral("BEBES"),
                       QStringLiteral("GALLETAS"));
    EXPECT_EQ(ProductCodes::proposeCategoryCode(db, QStringLiteral("BEBES"), QStringLiteral("GALLETAS")),
              QStringLiteral("BEGA4"));
}

TEST_F(ProductCodesTest, CategorySchemeAfterADeletionProposesAFreeCode)
{
    products(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"), {"BEGA1", "BEGA2", "BEGA3", "BEGA4"});
    // Three products remain, so a count plus one would give BEGA4, a code still in use.
    Db::exec(db, QStringLiteral("DELETE FROM articulos WHERE id_articulo = 'BEGA3'"));
    const QString proposal =
        ProductCodes::proposeCategoryCode(db, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    EXPECT_EQ(proposal, QStringLiteral("BEGA5"));
    EXPECT_FALSE(ProductCodes::codeTaken(db, proposal));
}

TEST_F(ProductCodesTest, RunningSchemeProposesTheCounterPlusOneAndOnlyTheSaveAdvancesIt)
{
    struct Case {
        qint64 counter;
        const char* expected;
    };
    // Six digits is a minimum width: 123 is padded to 000124, while 999999 goes on to seven digits
    // uncut.
    const Case cases[] = {{0, "000001"}, {123, "000124"}, {999999, "1000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        setCounter(c.counter);
        EXPECT_EQ(ProductCodes::propose(db, Scheme::Running, {}, {}), QString::fromLatin1(c.expected));
        EXPECT_EQ(ProductCodes::counter(db), c.counter);  // proposing writes nothing
        ProductCodes::advanceCounter(db);
        EXPECT_EQ(ProductCodes::counter(db), c.counter + 1);
    }
}

TEST_F(ProductCodesTest, CounterAdvancesInsideTheSaveAndRollsBackWithIt)
{
    setCounter(41);
    {
        // Leaving the block without a commit undoes the advance, so the counter has to be read
        // after the closing brace.
        Transaction save(db);
        ProductCodes::advanceCounter(db);
        // not committed: the product was not saved
    }
    EXPECT_EQ(ProductCodes::counter(db), 41);

    // With no row the counter reads as 0, and advancing must then create the row, as an update
    // would find nothing to change.
    Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM datos_generales"));
    EXPECT_EQ(ProductCodes::proposeRunningCode(db), QStringLiteral("000001"));
    ProductCodes::advanceCounter(db);
    EXPECT_EQ(ProductCodes::counter(db), 1);
}

TEST_F(ProductCodesTest, CodeIsTakenOnlyByAnEqualCode)
{
    // The underscore and percent sign are wildcards in an SQL LIKE; matched as patterns, these
    // codes would make ABX1 and CX look taken.
    products(QStringLiteral("G"), QStringLiteral("S"), {"AB_1", "C%"});
    BrowserRows::stock(db, QStringLiteral("ORPHAN1"), QStringLiteral("1"), QStringLiteral("G"), QStringLiteral("S"));
    // Letter case is ignored, and ORPHAN1 counts as taken though it has a stock row and no
    // product.
    for (const char* taken : {"AB_1", "ab_1", "C%", "ORPHAN1"})
        EXPECT_TRUE(ProductCodes::codeTaken(db, QString::fromLatin1(taken))) << taken;
    for (const char* free : {"ABX1", "C", "CX", "AB_", "%", "_"})
        EXPECT_FALSE(ProductCodes::codeTaken(db, QString::fromLatin1(free))) << free;
}
