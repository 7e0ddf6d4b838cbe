// The payment codes a header can carry and the due date a payment term gives.
#include "documents/model/payment_codes.h"

#include <gtest/gtest.h>

using namespace PaymentCodes;

namespace {
// Wraps a literal as an optional, so a row can mix real codes with none in the same pair.
std::optional<QString> code(const char* c) { return QString::fromLatin1(c); }
constexpr std::nullopt_t none = std::nullopt;
}  // namespace

TEST(PaymentCodesTest, CodesByTheOptionAndTheTwoTexts)
{
    // The term decides the first code and the form the second, independently: "credito 60 dias"
    // with "letra" gives none and 08. The two sets number differently: 05 is "credito 30 dias" as
    // a term but "cheque" as a form.
    const struct {
        Choice choice;
        const char* term;
        const char* form;
        Codes codes;
    } cases[] = {
        {Choice::Cash, "credito 30 dias", "letra", {code("01"), code("01")}},  // cash whatever the boxes hold
        {Choice::Cash, "", "", {code("01"), code("01")}},
        {Choice::Credit, "credito 30 dias", "cheque + letras", {code("05"), code("06")}},
        {Choice::Credit, "credito 60 dias", "letra", {none, code("08")}},      // term outside the list
        {Choice::Credit, "credito 7 dias", "tarjeta", {code("02"), none}},     // form outside the list
        {Choice::Credit, "Contado", "Efectivo", {code("01"), code("01")}},
        {Choice::Credit, "credito 45 dias", "Cheque", {code("06"), none}},     // letter case counts
        {Choice::Credit, "credito 15 dias ", "efectivo + N. Credito", {none, code("04")}},  // no trimming
        {Choice::Credit, "credito 20 dias", "cheque + N credito", {code("04"), code("07")}},
        {Choice::Credit, "credito 15 dias", "efectivo + letra", {code("03"), code("03")}},
        {Choice::Credit, "credito 15 dias", "efectivo + cheque", {code("03"), code("02")}},
        {Choice::Credit, "credito 15 dias", "cheque", {code("03"), code("05")}},
        {Choice::Neither, "credito 30 dias", "letra", {none, none}},
    };
    for (const auto& c : cases) {
        // The trace leaves out the choice, so the Cash and Neither rows for "credito 30 dias /
        // letra" read alike in a failure.
        SCOPED_TRACE(std::string(c.term) + " / " + c.form);
        EXPECT_EQ(codesFor(c.choice, QString::fromLatin1(c.term), QString::fromLatin1(c.form)), c.codes);
    }
}

TEST(PaymentCodesTest, DueDateIsTodayPlusTheTermsDays)
{
    // Days are counted on the calendar, so 20 February plus 15 passes the 29th in 2024 and lands
    // on 6 March, but on 7 March in 2023. An unlisted term adds nothing and still gives a valid
    // date.
    const struct {
        QDate today;
        const char* term;
        QDate due;
    } cases[] = {
        {QDate(2024, 1, 15), "credito 30 dias", QDate(2024, 2, 14)},
        {QDate(2024, 12, 20), "credito 45 dias", QDate(2025, 2, 3)},
        {QDate(2024, 2, 20), "credito 15 dias", QDate(2024, 3, 6)},
        {QDate(2023, 2, 20), "credito 15 dias", QDate(2023, 3, 7)},
        {QDate(2024, 1, 31), "credito 7 dias", QDate(2024, 2, 7)},
        {QDate(2024, 1, 31), "Contado", QDate(2024, 1, 31)},
        {QDate(2024, 1, 31), "Credito 7 dias", QDate(2024, 1, 31)},  // not in the list: today
        {QDate(2024, 1, 31), "crédito 7 dias", QDate(2024, 1, 31)},
        {QDate(2024, 1, 31), "", QDate(2024, 1, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        // UTF-8 here, because the accented "crédito" would become different characters if read as
        // Latin-1.
        EXPECT_EQ(dueDate(c.today, QString::fromUtf8(c.term)), c.due);
    }
}
