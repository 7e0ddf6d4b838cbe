/*
 * Two fixed tables pair each text of the payment lists with its code, and everything here reads
 * them. The list builders walk a table in order, and the lookups compare a given text exactly with
 * each row. The term lookup serves both the code and the days, so a due date and its code come
 * from the same row.
 */
#include "documents/model/payment_codes.h"

#include <array>

namespace PaymentCodes {

namespace {

struct Term {
    const char* text;
    const char* code;
    int days;
};
// The size is written out: an extra row without raising it does not compile, but a row removed
// with the size kept leaves an entry whose text is null.
constexpr std::array<Term, 6> kTerms{{
    {"Contado", "01", 0},
    {"credito 7 dias", "02", 7},
    {"credito 15 dias", "03", 15},
    {"credito 20 dias", "04", 20},
    {"credito 30 dias", "05", 30},
    {"credito 45 dias", "06", 45},
}};

struct Form {
    const char* text;
    const char* code;
};
constexpr std::array<Form, 8> kForms{{
    {"Efectivo", "01"},
    {"efectivo + cheque", "02"},
    {"efectivo + letra", "03"},
    {"efectivo + N. Credito", "04"},
    {"cheque", "05"},
    {"cheque + letras", "06"},
    {"cheque + N credito", "07"},
    {"letra", "08"},
}};

}  // namespace

QStringList conditionTexts()
{
    QStringList out;
    for (const Term& t : kTerms) out << QString::fromLatin1(t.text);
    return out;
}

QStringList formTexts()
{
    QStringList out;
    for (const Form& f : kForms) out << QString::fromLatin1(f.text);
    return out;
}

namespace {

const Term* termOf(const QString& text)
{
    // The result points into the constant table, so it stays valid for the whole run.
    for (const Term& t : kTerms)
        if (text == QLatin1String(t.text)) return &t;
    return nullptr;
}

}  // namespace

std::optional<QString> conditionCode(const QString& term)
{
    if (const Term* t = termOf(term)) return QString::fromLatin1(t->code);
    return std::nullopt;
}

std::optional<QString> formCode(const QString& form)
{
    for (const Form& f : kForms)
        if (form == QLatin1String(f.text)) return QString::fromLatin1(f.code);
    return std::nullopt;
}

Codes codesFor(Choice choice, const QString& term, const QString& form)
{
    switch (choice) {
    case Choice::Cash:
        return {QStringLiteral("01"), QStringLiteral("01")};
    case Choice::Credit:
        return {conditionCode(term), formCode(form)};
    case Choice::Neither:
        break;
    }
    return {};
}

int termDays(const QString& term)
{
    const Term* t = termOf(term);
    return t ? t->days : 0;
}

// "credito 45 dias" from 20 January of a common year gives 6 March.
QDate dueDate(const QDate& today, const QString& term) { return today.addDays(termDays(term)); }

}  // namespace PaymentCodes
