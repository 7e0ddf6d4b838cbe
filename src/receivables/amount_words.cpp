#include "receivables/amount_words.h"

#include "data/db.h"
#include "values/values.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace AmountWords {

namespace {

constexpr qint64 kLargest = 99999;

// The words of the digits 1 to 9 by column, read once per spelling.
class DigitWords {
public:
    explicit DigitWords(QSqlDatabase db)
    {
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("SELECT numero, unidades, veinte, once, decenas, centenas, cientos "
                                              "FROM numeros"),
                               {}, QStringLiteral("numeros"));
        while (q.next()) {
            QStringList words;
            for (int c = 1; c <= 6; ++c) words << Db::text(q, c);
            words_.insert(Db::text(q, 0).trimmed(), words);
        }
    }
    enum Column { Unidades, Veinte, Once, Decenas, Centenas, Cientos };
    QString operator()(int digit, Column column) const { return words_.value(QString::number(digit)).value(column); }

private:
    QHash<QString, QStringList> words_;
};

// A group of up to three digits (1 to 999). Before "mil" a final "uno" is said "un"
// ("veintiun mil", "treinta y un mil").
QString spellGroup(const DigitWords& word, int n, bool beforeThousand)
{
    const int h = n / 100, r = n % 100, t = r / 10, u = r % 10;
    QStringList parts;
    if (h != 0) parts << word(h, r == 0 ? DigitWords::Centenas : DigitWords::Cientos);
    QString rest;
    if (r == 0)
        rest.clear();
    else if (t == 0)
        rest = word(u, DigitWords::Unidades);
    else if (t == 1)
        rest = u == 0 ? word(1, DigitWords::Veinte) : word(u, DigitWords::Once);
    else if (u == 0)
        rest = word(t, DigitWords::Veinte);
    else  // "veinti" joins its unit in one word; the other tens take "y" and a blank
        rest = word(t, DigitWords::Decenas).trimmed() + (t == 2 ? QString() : QStringLiteral(" ")) +
               word(u, DigitWords::Unidades);
    if (beforeThousand && u == 1 && t != 1 && rest.endsWith(QLatin1String("uno"), Qt::CaseInsensitive)) rest.chop(1);
    if (!rest.isEmpty()) parts << rest;
    return parts.join(u' ');
}

// The whole part in capitals: the thousands ("mil" alone for one thousand), then the rest.
// "mil" keeps the blank that follows it also when nothing comes after: a round
// thousand reads "MIL   Y" on the forms, like every other power before the cents.
QString spellWhole(const DigitWords& word, qint64 n)
{
    const int thousands = int(n / 1000), rest = int(n % 1000);
    QStringList parts;
    if (thousands == 1)
        parts << QStringLiteral("mil");
    else if (thousands > 1)
        parts << spellGroup(word, thousands, true) + QStringLiteral(" mil");
    if (rest != 0) parts << spellGroup(word, rest, false);
    QString words = parts.join(u' ').toUpper();
    if (thousands > 0 && rest == 0) words += u' ';
    return words;
}

// The words, the cents and the currency joined as the forms print them: no "Y" for a
// total below one; a fraction written with its cents ends in four blanks, a whole
// amount in three.
QString joined(const QString& words, int fraction, bool writtenWithCents, const QString& currencyText)
{
    if (!writtenWithCents && fraction == 0)
        return words.isEmpty() ? QStringLiteral("  00/100   ") + currencyText
                               : words + QStringLiteral("  Y  00/100   ") + currencyText;
    const QString part = QStringLiteral("%1/100    ").arg(fraction, 2, 10, QLatin1Char('0'));
    return (words.isEmpty() ? QStringLiteral("  ") : words + QStringLiteral("  Y  ")) + part + currencyText;
}

Spelled refused(const QString& message)
{
    Spelled out;
    out.fail(message);
    return out;
}

}  // namespace

QString currencyWords(const QString& currency)
{
    const QString c = currency.trimmed();
    if (c.isEmpty() || c.compare(QLatin1String("Soles"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NUEVOS SOLES");
    if (c.compare(QLatin1String("Dolares"), Qt::CaseInsensitive) == 0) return QStringLiteral("DOLARES AMERICANOS");
    return c.toUpper();
}

Spelled spell(QSqlDatabase db, double amount, const QString& currency)
{
    if (std::isnan(amount) || amount < 0) return refused(msgNotANumber());
    if (amount >= double(kLargest + 1)) return refused(msgTooLarge());
    const qint64 cents = std::llround(amount * 100);
    const qint64 whole = cents / 100;
    if (whole > kLargest) return refused(msgTooLarge());
    const int fraction = int(cents % 100);

    Spelled out;
    out.text = joined(spellWhole(DigitWords(db), whole), fraction, false, currencyWords(currency));
    return out;
}

QString documentCurrencyWords(const QString& currency)
{
    return currency == QLatin1String("Soles") ? QStringLiteral("NUEVOS SOLES") : QStringLiteral("DOLARES");
}

Spelled spellTotal(QSqlDatabase db, const QString& totalText, const QString& currency)
{
    // The limit first, so six digits followed by a letter are "too high", as the
    // letter's own check reads them; isNumeric and Val read a point in every locale.
    if (std::floor(Val(totalText)) > double(kLargest)) return refused(msgTooLarge());
    if (!isNumeric(totalText)) return refused(msgNotANumber());
    const double amount = Val(totalText);
    if (amount < 0) return refused(msgNotANumber());
    const qint64 cents = std::llround(amount * 100);
    if (cents / 100 > kLargest) return refused(msgTooLarge());
    Spelled out;
    out.text = joined(spellWhole(DigitWords(db), cents / 100), int(cents % 100), totalText.contains(u'.'),
                      documentCurrencyWords(currency));
    return out;
}

Spelled spell(QSqlDatabase db, const QString& amountText, const QString& currency)
{
    if (std::floor(Val(amountText)) > double(kLargest)) return refused(msgTooLarge());
    if (!isNumeric(amountText)) return refused(msgNotANumber());
    return spell(db, Val(amountText), currency);
}

}  // namespace AmountWords
