#pragma once
// The two-digit payment codes a document header can carry in `cond_pago` and
// `forma_pago` instead of the readable texts the save stores ("Contado", "Credito"):
// the payment term and the payment form chosen by their texts, and the due date the
// term gives. Texts are compared whole and letter case counts, as the lists offer them.
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace PaymentCodes {

// Which of the two payment options is on: cash (Option1), credit (Option2) or neither.
enum class Choice { Cash, Credit, Neither };

// What to write into the two columns; an empty value leaves its column as it is.
struct Codes {
    std::optional<QString> condition;  // cond_pago
    std::optional<QString> form;       // forma_pago
    friend bool operator==(const Codes&, const Codes&) = default;
};

// "Contado" "01", "credito 7 dias" "02" ... "credito 45 dias" "06"; none for any other text.
std::optional<QString> conditionCode(const QString& term);
// "Efectivo" "01", "efectivo + cheque" "02" ... "letra" "08"; none for any other text.
std::optional<QString> formCode(const QString& form);
// The texts the two lists offer, in their codes' order.
QStringList conditionTexts();
QStringList formTexts();
// Cash: "01" and "01" whatever the texts say. Credit: each code by its own text, a text
// outside its list leaving that column alone. Neither option: nothing written.
Codes codesFor(Choice choice, const QString& term, const QString& form);

// The days a payment term adds ("credito 30 dias": 30); 0 for "Contado" and any other text.
int termDays(const QString& term);
// The due date a payment term gives: `today` plus its days.
QDate dueDate(const QDate& today, const QString& term);

}  // namespace PaymentCodes
