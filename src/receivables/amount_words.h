#pragma once
// An amount in Spanish words, as the bill of exchange and the documents print it:
// the whole part spelled with the words of the `numeros` table, then the cents as a
// fraction of 100 and the currency. Amounts from 0 to 99,999.99 are spelled. The one
// amount in words of the program: the bills and the documents' totals (spellTotal) both
// spell through it.
#include "base/outcome.h"

#include <QSqlDatabase>
#include <QString>

namespace AmountWords {

// The refusals, shown as the letter's message.
inline QString msgTooLarge() { return QStringLiteral("MUY ALTO"); }
inline QString msgNotANumber() { return QStringLiteral("NO ES UN NUMERO"); }

struct Spelled : Outcome {
    QString text;  // empty when refused
};

// The words of a currency: "Soles" (or none) "NUEVOS SOLES", "Dolares" "DOLARES
// AMERICANOS"; any other currency its own name in capitals.
QString currencyWords(const QString& currency);

// Spells an amount in its currency. The cents come from the value, rounded to the
// cent, so 1250.5 ends in "50/100". Refused: over 99,999.99, negative, not a number.
Spelled spell(QSqlDatabase db, double amount, const QString& currency);
// The same for an amount typed as text: a text that is not a whole number with an
// optional decimal point is refused (a too large leading number first).
Spelled spell(QSqlDatabase db, const QString& amountText, const QString& currency);

// The words of a document's currency: "NUEVOS SOLES" for exactly "Soles", "DOLARES"
// for any other currency.
QString documentCurrencyWords(const QString& currency);

// A document's total as its printed forms carry it after "SON :": the same words, then
// "  Y  " (nothing for a total below one), the cents as two digits of "/100" and the
// currency words of documentCurrencyWords. The total is the text the totals block
// shows ("1250.50"): its value is read with a point as the decimal separator whatever
// the user's locale, and the cents come from that value. Refused, with no words: a
// whole part over 99,999 ("MUY ALTO"), a text that is not a number or a negative
// total ("NO ES UN NUMERO"), so a document never carries words that are not its own.
Spelled spellTotal(QSqlDatabase db, const QString& totalText, const QString& currency);

}  // namespace AmountWords
