// The amount in words of the bill-of-exchange letter, over the number words the
// installation ships in `numeros`.
#include "support/installation_folder.h"

#include "data/db.h"
#include "receivables/amount_words.h"

#include <QLocale>

namespace {

// Turns amounts into Spanish words through AmountWords and compares the whole text, so the uneven
// runs of spaces are part of what is fixed here. Three ways in are covered: a number, a text typed
// by the user and a document's stored total, which has its own spacing and currency names. SetUp
// lets the base class prepare the installation before logging in, and daz() hands the tests the
// connection the words are read over. Refused amounts come back with empty text.
class AmountWordsTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
};

struct SpelledCase {
    double amount;
    const char* currency;
    const char* words;
};

}  // namespace

TEST_F(AmountWordsTest, SpellsAmountsUpToNinetyNineThousandWithCentsAndTheBillsCurrency)
{
    // The rows fix the joints between the parts. A bare thousand is MIL without UNO, 21000
    // shortens its thousands to VEINTIUN while 21001 still ends in UNO, and 100 is CIEN but 101 is
    // CIENTO UNO. Below one there is no number word and no Y. Cents other than 00 are followed by
    // four spaces, 00/100 by three.
    const SpelledCase cases[] = {
        {0, "Soles", "  00/100   NUEVOS SOLES"},
        {0.5, "Soles", "  50/100    NUEVOS SOLES"},
        {1, "Soles", "UNO  Y  00/100   NUEVOS SOLES"},
        {10, "Soles", "DIEZ  Y  00/100   NUEVOS SOLES"},
        {15, "Soles", "QUINCE  Y  00/100   NUEVOS SOLES"},
        {22, "Soles", "VEINTIDOS  Y  00/100   NUEVOS SOLES"},
        {100, "Soles", "CIEN  Y  00/100   NUEVOS SOLES"},
        {101, "Soles", "CIENTO UNO  Y  00/100   NUEVOS SOLES"},
        {1000, "Soles", "MIL   Y  00/100   NUEVOS SOLES"},
        {2000, "Soles", "DOS MIL   Y  00/100   NUEVOS SOLES"},
        {1250.75, "Soles", "MIL DOSCIENTOS CINCUENTA  Y  75/100    NUEVOS SOLES"},
        {1250.5, "Soles", "MIL DOSCIENTOS CINCUENTA  Y  50/100    NUEVOS SOLES"},
        {20000, "Soles", "VEINTE MIL   Y  00/100   NUEVOS SOLES"},
        {21000, "Soles", "VEINTIUN MIL   Y  00/100   NUEVOS SOLES"},
        {21001, "Soles", "VEINTIUN MIL UNO  Y  00/100   NUEVOS SOLES"},
        {15300, "Soles", "QUINCE MIL TRESCIENTOS  Y  00/100   NUEVOS SOLES"},
        {99999.99, "Soles", "NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE  Y  99/100    NUEVOS SOLES"},
        {150, "Dolares", "CIENTO CINCUENTA  Y  00/100   DOLARES AMERICANOS"},
        {7, "", "SIETE  Y  00/100   NUEVOS SOLES"},
        {31001, "Soles", "TREINTA Y UN MIL UNO  Y  00/100   NUEVOS SOLES"},
        {11011, "Soles", "ONCE MIL ONCE  Y  00/100   NUEVOS SOLES"},
        {41100, "Soles", "CUARENTA Y UN MIL CIEN  Y  00/100   NUEVOS SOLES"},
    };
    for (const SpelledCase& c : cases) {
        const AmountWords::Spelled s = AmountWords::spell(daz(), c.amount, QString::fromLatin1(c.currency));
        // The amount streamed after the check names the failing row, and EXPECT lets the remaining
        // rows run.
        EXPECT_TRUE(s.ok) << c.amount;
        EXPECT_EQ(s.text, QString::fromLatin1(c.words)) << c.amount;
    }
}

TEST_F(AmountWordsTest, TypedAmountsAreReadAsNumbersOrRefused)
{
    struct TypedCase {
        const char* text;
        const char* words;    // empty when refused
        const char* refusal;  // the message
    };
    // Trailing letters do not lead to one single message: 123456abc is refused as too high, 12abc
    // as not a number. The limit lies between 99999, which is spelled, and 100000.
    const TypedCase cases[] = {
        {"1250.5", "MIL DOSCIENTOS CINCUENTA  Y  50/100    NUEVOS SOLES", ""},
        {"99999", "NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE  Y  00/100   NUEVOS SOLES", ""},
        {"100000", "", "MUY ALTO"},
        {"123456abc", "", "MUY ALTO"},
        {"12abc", "", "NO ES UN NUMERO"},
        {"", "", "NO ES UN NUMERO"},
        {"abc", "", "NO ES UN NUMERO"},
    };
    for (const TypedCase& c : cases) {
        const AmountWords::Spelled s = AmountWords::spell(daz(), QString::fromLatin1(c.text), QStringLiteral("Soles"));
        EXPECT_EQ(s.text, QString::fromLatin1(c.words)) << c.text;
        // Joining the messages makes an unexpected second one fail the comparison too.
        EXPECT_EQ(s.messages.join(u'|'), QString::fromLatin1(c.refusal)) << c.text;
    }
    // 99999.996 is under the limit as it stands but reaches 100000.00 when rounded to cents, so it
    // is refused like 100000 itself.
    for (double refusedAmount : {100000.0, 99999.996, -1.0}) {
        const AmountWords::Spelled s = AmountWords::spell(daz(), refusedAmount, QStringLiteral("Soles"));
        EXPECT_FALSE(s.ok) << refusedAmount;
        EXPECT_TRUE(s.text.isEmpty()) << refusedAmount;
    }
}

TEST_F(AmountWordsTest, WordsStoredInSmallLettersArePrintedInCapitals)
{
    // The change goes in through the owner's connection and is read back through daz(), so it has
    // to be visible there by the time spell runs.
    Db::exec(ownerDatabase(), QStringLiteral("UPDATE numeros SET unidades = 'Tres' WHERE numero = '3'"));
    EXPECT_EQ(AmountWords::spell(daz(), 3.0, QStringLiteral("Soles")).text,
              QStringLiteral("TRES  Y  00/100   NUEVOS SOLES"));
}

TEST_F(AmountWordsTest, ADocumentsTotalInWordsOrNoWordsAtAll)
{
    struct TotalCase {
        const char* total;
        const char* currency;
        const char* words;    // empty when refused
        const char* refusal;  // the message
    };
    // Totals differ from plain amounts in two ways. Cents written out in the text bring four
    // spaces even when they are zero: 1.00 has four, 150 has three. The currency is matched with
    // its capitals, so Soles gives NUEVOS SOLES, while soles ends up as DOLARES.
    const TotalCase cases[] = {
        {"0.50", "Soles", "  50/100    NUEVOS SOLES", ""},
        {"1.00", "Soles", "UNO  Y  00/100    NUEVOS SOLES", ""},
        {"21.00", "Soles", "VEINTIUNO  Y  00/100    NUEVOS SOLES", ""},
        {"100.00", "Soles", "CIEN  Y  00/100    NUEVOS SOLES", ""},
        {"101.00", "Soles", "CIENTO UNO  Y  00/100    NUEVOS SOLES", ""},
        {"1000.00", "Soles", "MIL   Y  00/100    NUEVOS SOLES", ""},
        {"25000.40", "Soles", "VEINTICINCO MIL   Y  40/100    NUEVOS SOLES", ""},
        {"1001.00", "Soles", "MIL UNO  Y  00/100    NUEVOS SOLES", ""},
        {"21001.00", "Soles", "VEINTIUN MIL UNO  Y  00/100    NUEVOS SOLES", ""},
        {"31200.00", "Soles", "TREINTA Y UN MIL DOSCIENTOS  Y  00/100    NUEVOS SOLES", ""},
        {"99999.99", "Soles", "NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE  Y  99/100    NUEVOS SOLES", ""},
        {"1250.50", "Dolares", "MIL DOSCIENTOS CINCUENTA  Y  50/100    DOLARES", ""},
        {"150", "soles", "CIENTO CINCUENTA  Y  00/100   DOLARES", ""},
        {"100000.00", "Soles", "", "MUY ALTO"},
        {"-5.00", "Soles", "", "NO ES UN NUMERO"},
        {"abc", "Soles", "", "NO ES UN NUMERO"},
        {"", "Soles", "", "NO ES UN NUMERO"},
        {"12,50", "Soles", "", "NO ES UN NUMERO"},
    };
    // The number is read the same whatever the user's locale says of decimal commas.
    const QLocale before;
    // German writes the decimal comma and groups with dots, so a reading that followed the default
    // locale would take 25000.40 wrongly and might accept 12,50.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const TotalCase& c : cases) {
        const AmountWords::Spelled s =
            AmountWords::spellTotal(daz(), QString::fromLatin1(c.total), QString::fromLatin1(c.currency));
        EXPECT_EQ(s.text, QString::fromLatin1(c.words)) << c.total;
        EXPECT_EQ(s.messages.join(u'|'), QString::fromLatin1(c.refusal)) << c.total;
    }
    // The default locale belongs to the whole process and would leak into later tests. The loop
    // uses EXPECT, not ASSERT, so a failing row cannot skip this line.
    QLocale::setDefault(before);
}
