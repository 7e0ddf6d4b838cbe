// The one reader of each kind of typed value (money, quantity, date) and the texts an
// amount or a quantity is shown in.
#include "values/date_box.h"
#include "values/money_text.h"
#include "values/quantity_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using Money::Cents;

// Every reading of a typed amount: what each box takes, and the one message of each refusal.
TEST(MoneyReader, TypedAmountsAreReadOrRefusedWithTheirOneMessage)
{
    const Money::Box any{};
    // With emptyAllowed an empty box reads as 0 cents; without it the same text is refused with a
    // request to fill the box.
    const Money::Box emptyZero{.emptyAllowed = true};
    const Money::Box positive{.sign = Money::Sign::AboveZero};
    const Money::Box notNegative{.sign = Money::Sign::ZeroOrMore};
    // A row either has cents and an empty message, or no cents and the full text of the refusal.
    // No cents is not the same as 0: "0" reads as 0 under ZeroOrMore and as nothing under
    // AboveZero.
    struct Case {
        const char* typed;
        Money::Box box;
        std::optional<Cents> cents;
        QString message;
    };
    const QString nan = u"La cantidad \"%1\" no es un número: escríbalo con punto decimal (12.50)."_s;
    const QString decimals = u"La cantidad \"%1\" tiene más de dos decimales: escríbalo con dos a lo más (12.50)."_s;
    // The limit is on the size of the amount, so it holds on both sides of zero: 99999999.99 is
    // 9999999999 cents and passes, as does its negative, while 100000000 and -100000000 are
    // refused. Those cents do not fit in 32 bits.
    const QString range = u"La cantidad \"%1\" está fuera de rango: el máximo es 99999999.99."_s;
    // clang-format off
    const std::vector<Case> cases{
        {"100", any, 10000, {}},
        {" 12.5 ", any, 1250, {}},
        {"-10", any, -1000, {}},
        {"+4", any, 400, {}},
        {"0.05", any, 5, {}},
        {".5", any, 50, {}},
        {"7.", any, 700, {}},
        {"99999999.99", any, 9999999999, {}},
        {"-99999999.99", any, -9999999999, {}},
        {"", any, std::nullopt, u"Escriba la cantidad."_s},
        {"  ", any, std::nullopt, u"Escriba la cantidad."_s},
        {"", emptyZero, 0, {}},
        {"diez", any, std::nullopt, nan.arg(u"diez")},
        {"12,50", any, std::nullopt, nan.arg(u"12,50")},
        {"1,234.50", any, std::nullopt, nan.arg(u"1,234.50")},
        {"80 soles", any, std::nullopt, nan.arg(u"80 soles")},
        {"1e3", any, std::nullopt, nan.arg(u"1e3")},
        {"1e300", any, std::nullopt, nan.arg(u"1e300")},
        {"-", any, std::nullopt, nan.arg(u"-")},
        {".", any, std::nullopt, nan.arg(u".")},
        {"1.2.3", any, std::nullopt, nan.arg(u"1.2.3")},
        {"12.345", any, std::nullopt, decimals.arg(u"12.345")},
        {"0.001", any, std::nullopt, decimals.arg(u"0.001")},
        {"12.500", any, std::nullopt, decimals.arg(u"12.500")},
        {"100000000", any, std::nullopt, range.arg(u"100000000")},
        {"1000000000000000", any, std::nullopt, range.arg(u"1000000000000000")},
        {"99999999999999999999999999999", any, std::nullopt, range.arg(u"99999999999999999999999999999")},
        {"-100000000", any, std::nullopt, range.arg(u"-100000000")},
        {"-3", notNegative, std::nullopt, u"La cantidad \"-3\" no puede ser menor que cero."_s},
        {"0", notNegative, 0, {}},
        {"-3", positive, std::nullopt, u"La cantidad \"-3\" no puede ser menor que cero."_s},
        {"0", positive, std::nullopt, u"La cantidad \"0\" debe ser mayor que cero."_s},
        {"-0", positive, std::nullopt, u"La cantidad \"-0\" debe ser mayor que cero."_s},
        {"0.01", positive, 1, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // All rows share the same expectations, so the trace is what tells which typed text
        // failed.
        SCOPED_TRACE(c.typed);
        const Money::Read r = Money::read(QString::fromUtf8(c.typed), c.box);
        EXPECT_EQ(r.cents, c.cents);
        EXPECT_EQ(r.message, c.message);
        // The value alone, for a box of any sign.
        if (c.box.sign == Money::Sign::Any) {
            // readCents takes no sign rule, so rows such as "-3" refused under ZeroOrMore cannot
            // be compared with it.
            EXPECT_EQ(Money::readCents(QString::fromUtf8(c.typed), c.box.emptyAllowed), c.cents);
        }
    }
    // The box named in every message.
    EXPECT_EQ(Money::read(u"x"_s, {.what = u"El precio por unidad"_s}).message,
              u"El precio por unidad \"x\" no es un número: escríbalo con punto decimal (12.50)."_s);
    // An empty box has no text to quote, so the name moves into the sentence and its first letter
    // goes lower case: "El precio" becomes "el precio".
    EXPECT_EQ(Money::read(u""_s, {.what = u"El precio por unidad"_s}).message, u"Escriba el precio por unidad."_s);
}

// Where Money::read refuses a text, leadingCents still gives an amount: "80 soles" is 8000 because
// what follows the number is dropped, a text that starts with no number is 0, and a number too
// large stops at the limit, so "1e300" gives 9999999999 instead of a refusal.
TEST(MoneyReader, TheNumberATextBeginsWithStaysWithinTheRange)
{
    const std::pair<const char*, Cents> leading[] = {
        {"80", 8000},          {"80 soles", 8000}, {"", 0},   {"soles", 0}, {"-2.5x", -250},
        {"1e300", 9999999999}, {"-1e300", -9999999999},
    };
    for (const auto& [text, cents] : leading) EXPECT_EQ(Money::leadingCents(QString::fromUtf8(text)), cents) << text;
}

// The three writers differ only in trailing zeros and commas: 123450 cents is "1234.5" plain,
// "1234.50" with two decimals and "1,234.50" grouped. Plain text drops the decimal point as well
// when the cents are zero, so -3000 is "-30".
TEST(MoneyText, AmountsAreShownPlainWithTwoDecimalsOrWithThousands)
{
    struct Case {
        Cents cents;
        const char *plain, *two, *grouped;
    };
    // The smallest 64-bit value has no positive counterpart, so code that negates the amount
    // before writing its digits would overflow on this row.
    const Cents smallest = std::numeric_limits<Cents>::min();
    // clang-format off
    const std::vector<Case> cases{
        {0, "0", "0.00", "0.00"},
        {5, "0.05", "0.05", "0.05"},
        {-5, "-0.05", "-0.05", "-0.05"},
        {150, "1.5", "1.50", "1.50"},
        {1250, "12.5", "12.50", "12.50"},
        {-3000, "-30", "-30.00", "-30.00"},
        {93854, "938.54", "938.54", "938.54"},
        {123450, "1234.5", "1234.50", "1,234.50"},
        {100000000, "1000000", "1000000.00", "1,000,000.00"},
        {-123456789, "-1234567.89", "-1234567.89", "-1,234,567.89"},
        {smallest, "-92233720368547758.08", "-92233720368547758.08", "-92,233,720,368,547,758.08"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(Money::plainText(c.cents), QString::fromLatin1(c.plain));
        EXPECT_EQ(Money::twoDecimals(c.cents), QString::fromLatin1(c.two));
        EXPECT_EQ(Money::groupedText(c.cents), QString::fromLatin1(c.grouped));
    }
    // A stored amount to the cent, as on paper, and never an overflow.
    const std::pair<double, Cents> stored[] = {{12.5, 1250}, {-0.05, -5}, {3 * 0.335, 101}, {2.675, 268},
                                               {0.1 + 0.2, 30}, {1e300, 9000000000000000}, {-1e300, -9000000000000000}};
    // Rounding follows the decimal a person would write, not the binary value below it: the double
    // nearest 2.675 is slightly less than 2.675, yet the result is 268 and not 267. Values beyond
    // the range stop at 9000000000000000 cents, a wider limit than the one for typed amounts.
    for (const auto& [value, cents] : stored) EXPECT_EQ(Money::centsOf(value), cents) << value;
    // NaN fails every ordered comparison, so a limit check alone may let it through, and
    // converting it to an integer is undefined behaviour; it has to come out as 0.
    EXPECT_EQ(Money::centsOf(std::numeric_limits<double>::quiet_NaN()), 0);
    // A column as a query hands it back: a REAL, an integer or a text the engine kept, to
    // the cent; NULL is 0, or no amount where the caller tells them apart.
    const std::pair<QVariant, Cents> columns[] = {{QVariant(12.5), 1250}, {QVariant(qint64(7)), 700},
                                                  {QVariant(QStringLiteral("3.805")), 381}, {QVariant(2.675), 268}};
    // An integer column counts whole units of money, not cents: 7 becomes 700. A text is rounded
    // in the same way as a number, so "3.805" becomes 381.
    for (const auto& [value, cents] : columns) {
        EXPECT_EQ(Money::centsOfStored(value), cents) << value.toString().toStdString();
        EXPECT_EQ(Money::centsIfStored(value), std::optional<Cents>(cents));
    }
    // A NULL comes in two forms: a QVariant with no type, and one typed as double but holding
    // null. The second is valid according to isValid(), so only a check of isNull() catches both.
    for (const QVariant& none : {QVariant(), QVariant(QMetaType(QMetaType::Double))}) {
        EXPECT_EQ(Money::centsOfStored(none), 0);
        EXPECT_EQ(Money::centsIfStored(none), std::nullopt);
    }
}
// A listing's cell as a listing shows an amount: thousands, an exponent, more decimals rounded.
TEST(MoneyText, ListingCellsAreReadToTheCent)
{
    struct CellCase {
        const char* cell;
        std::optional<Cents> cents;
    };
    // Halves of a cent round away from zero on both sides: "0.005" gives 1, "-0.005" gives -1 and
    // "0.0049" gives 0. The exponent is applied first, so "1.5E-2" is 1.5 cents and gives 2.
    // Commas count only where they part groups of three digits, so "1,234.50" is read but "12,34"
    // and "1,2345" are not. A number too large gives no amount here, where leadingCents would stop
    // at its limit.
    for (const CellCase& c : std::vector<CellCase>{{"", 0},
                                                   {"  ", 0},
                                                   {"12.5", 1250},
                                                   {"7.5", 750},
                                                   {"1,234.50", 123450},
                                                   {"1234.5", 123450},
                                                   {"-3.2", -320},
                                                   {"+4", 400},
                                                   {".5", 50},
                                                   {"0.005", 1},
                                                   {"-0.005", -1},
                                                   {"0.0049", 0},
                                                   {"2.675", 268},
                                                   {"1e+06", 100000000},
                                                   {"1.5E-2", 2},
                                                   {"12,34", std::nullopt},
                                                   {"1,2345", std::nullopt},
                                                   {"abc", std::nullopt},
                                                   {"12x", std::nullopt},
                                                   {"-", std::nullopt},
                                                   {"99999999999999999999999", std::nullopt}}) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(Money::cellCents(QString::fromLatin1(c.cell)), c.cents);
    }
}

// Every reading of a typed quantity: above zero, or zero where the box takes it; three
// decimals at most; one message for each refusal.
TEST(QuantityReader, TypedQuantitiesAreReadOrRefusedWithTheirOneMessage)
{
    // The one flag zeroAllowed covers both "0" and an empty box, which reads as 0; a default box
    // refuses the two with different messages.
    const Quantities::Box units{.what = u"Las unidades"_s, .zeroAllowed = true};
    struct Case {
        const char* typed;
        Quantities::Box box;
        std::optional<Quantities::Thousandths> thousandths;
        QString message;
    };
    // This message also answers an empty box and any exponent: "1e300" is refused for its form,
    // not as out of range.
    const QString nan = u"La cantidad \"%1\" no es un número: escríbala con punto decimal (2.5)."_s;
    // clang-format off
    const std::vector<Case> cases{
        {"2", {}, 2000, {}},
        {" 2.4 ", {}, 2400, {}},
        {"0.125", {}, 125, {}},
        {"999999.999", {}, 999999999, {}},
        {"abc", {}, std::nullopt, nan.arg(u"abc")},
        {"", {}, std::nullopt, nan.arg(u"")},
        {"2,5", {}, std::nullopt, nan.arg(u"2,5")},
        {"1e3", {}, std::nullopt, nan.arg(u"1e3")},
        {"2 cajas", {}, std::nullopt, nan.arg(u"2 cajas")},
        {"0.0005", {}, std::nullopt, u"La cantidad \"0.0005\" tiene más de tres decimales."_s},
        {"0", {}, std::nullopt, u"La cantidad \"0\" debe ser mayor que cero."_s},
        {"-1", {}, std::nullopt, u"La cantidad \"-1\" no puede ser menor que cero."_s},
        {"1000000", {}, std::nullopt, u"La cantidad \"1000000\" está fuera de rango: el máximo es 999999.999."_s},
        {"1e300", {}, std::nullopt, nan.arg(u"1e300")},
        {"0", units, 0, {}},
        {"", units, 0, {}},
        {"3", units, 3000, {}},
        {"-3", units, std::nullopt, u"Las unidades \"-3\" no puede ser menor que cero."_s},
        {"tres", units, std::nullopt, u"Las unidades \"tres\" no es un número: escríbala con punto decimal (2.5)."_s},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A quantity is counted in thousandths, so "2.4" must come back as exactly 2400. "0.0005"
        // is refused for its fourth decimal and is neither rounded nor taken as zero.
        const Quantities::Read r = Quantities::read(QString::fromUtf8(c.typed), c.box);
        EXPECT_EQ(r.thousandths, c.thousandths);
        EXPECT_EQ(r.message, c.message);
    }
    // Held exactly: what a column stores is the nearest double of the exact decimal.
    EXPECT_EQ(QString::number(Quantities::stored(2000 - 2400), 'g', 17), u"-0.40000000000000002"_s);
    // The default format writes six significant digits and would show -0.4 for 2 - 2.4 too, whose
    // double is about -0.39999999999999991. The 17-digit check before it is the one that proves
    // the subtraction was done in whole thousandths.
    EXPECT_EQ(QString::number(Quantities::stored(2000 - 2400)), u"-0.4"_s);
    // The product with 1000 falls just short of -400, so cutting off the fraction would give -399;
    // the value must be rounded to the nearest thousandth.
    EXPECT_EQ(Quantities::of(2 - 2.4), -400);
    EXPECT_EQ(Quantities::of(0.1 + 0.2), 300);
    EXPECT_EQ(Quantities::plainText(2400), u"2.4"_s);
    // Trailing zeros go, but the zero before the point stays.
    EXPECT_EQ(Quantities::plainText(-125), u"-0.125"_s);
    EXPECT_EQ(Quantities::plainText(3000), u"3"_s);
}

// Every reading of a date box: day and month of one or two digits, a year of four, the
// eight-digit key only where the box takes it; one message for anything else.
TEST(DateReader, DateBoxesAreReadOrRefusedWithTheOneMessage)
{
    using DateBox::Key;
    // The key setting belongs to each row because the same text can go both ways: "20260305" is a
    // date under Key::Taken and refused under Key::Refused. Taking the key does not relax the
    // calendar, so "20260230" is refused even there.
    struct Case {
        const char* typed;
        Key key;
        std::optional<QDate> date;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"05/03/2026", Key::Refused, QDate(2026, 3, 5)},
        {"5/3/2026", Key::Refused, QDate(2026, 3, 5)},
        {" 31/12/1999 ", Key::Refused, QDate(1999, 12, 31)},
        {"29/02/2024", Key::Refused, QDate(2024, 2, 29)},
        {"05 - 03 - 2026", Key::Refused, QDate(2026, 3, 5)},  // as the document and bill boxes show it
        {"1-3-2024", Key::Refused, QDate(2024, 3, 1)},
        {"31 - 02 - 2026", Key::Refused, std::nullopt},
        {"20260305", Key::Taken, QDate(2026, 3, 5)},
        {"20260305", Key::Refused, std::nullopt},
        {"20260230", Key::Taken, std::nullopt},
        {"31/02/2026", Key::Refused, std::nullopt},
        {"29/02/2025", Key::Refused, std::nullopt},
        {"32/13/2005", Key::Refused, std::nullopt},
        {"5/3/205", Key::Refused, std::nullopt},
        {"05/03/05", Key::Taken, std::nullopt},
        {"5/3/20266", Key::Refused, std::nullopt},
        {"05/03-2026", Key::Refused, std::nullopt},
        {"5.3.2026", Key::Refused, std::nullopt},
        {"0/3/2026", Key::Refused, std::nullopt},
        {"", Key::Taken, std::nullopt},
        {"hoy", Key::Taken, std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // date and read are checked against the same expected value, so a change to the accepted
        // forms has to reach both. Slashes or hyphens will do, the hyphens with or without spaces,
        // but not a mix of the two as in "05/03-2026". A short year is refused, not completed:
        // "05/03/05" gives no date.
        EXPECT_EQ(DateBox::date(QString::fromUtf8(c.typed), c.key), c.date);
        const DateBox::Read r = DateBox::read(QString::fromUtf8(c.typed), u"La fecha inicial"_s, c.key);
        EXPECT_EQ(r.date, c.date);
        // The text is quoted without its outer spaces. An empty box gets this same message with
        // nothing between the quotes, unlike an empty amount, which has a message of its own.
        EXPECT_EQ(r.message, c.date ? QString()
                                    : u"La fecha inicial \"%1\" no es una fecha. Escríbala como dd/mm/aaaa."_s.arg(
                                          QString::fromUtf8(c.typed).trimmed()));
    }
}

}  // namespace
