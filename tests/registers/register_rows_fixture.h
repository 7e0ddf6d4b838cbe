#pragma once
// The rows a register's tests hand its actions: the document a listed row stands for, as
// the listing keeps it, and the two bills of a credit sale made the way the schedule
// window makes them.
#include "documents/model/doc_type.h"
#include "receivables/credit_schedule.h"
#include "registers/listed_doc.h"

#include <QDate>
#include <gtest/gtest.h>

namespace RegisterRows {

// A sales document of doc_venta under the stored code `code` ("FA", "B", "G" ...).
inline Registers::ListedDoc sale(const char* code, qint64 number)
{
    const QString c = QString::fromLatin1(code);
    return {.table = Registers::DocTable::Sales,
            .code = c,
            .type = Documents::typeFromCode(c),
            .number = number,
            .lineId = 0};
}

// A guide of the guide window, kept in doc_gr.
inline Registers::ListedDoc remissionGuide(qint64 number)
{
    return {.table = Registers::DocTable::RemissionGuide,
            .code = QStringLiteral("GR"),
            .type = Documents::DocType::Guia,
            .number = number,
            .lineId = 0};
}

// A purchase of doc_compra from a supplier's invoice.
inline Registers::ListedDoc purchaseRow(qint64 number)
{
    return {.table = Registers::DocTable::Purchase,
            .code = QStringLiteral("F"),
            .type = std::nullopt,
            .number = number,
            .lineId = 0};
}

// Two equal bills drawn on `drawn` in Lima, due one and two months later.
inline CreditSchedule::Schedule twoBills(CreditSchedule::Cents value, const QDate& drawn)
{
    CreditSchedule::Schedule s;
    s.invoiceValue = value;
    s.drawn = drawn;
    s.place = QStringLiteral("Lima");
    EXPECT_TRUE(CreditSchedule::split(s, QStringLiteral("2")));
    for (int month : {1, 2}) {
        CreditSchedule::Entry e;
        e.amount = CreditSchedule::amountText(s.standard);
        e.due = drawn.addMonths(month).toString(QStringLiteral("dd - MM - yyyy"));
        EXPECT_TRUE(CreditSchedule::add(s, e));
    }
    return s;
}

}  // namespace RegisterRows
