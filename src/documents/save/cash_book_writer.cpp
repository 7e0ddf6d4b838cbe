/*
 * Keeps the running balance of the `caja` table by only ever appending rows: a sale adds its
 * total, a purchase takes it off, and an annulment adds an opposite row beside the sale's. Each
 * new balance is worked out from the last stored one, so reading it and adding the row belong in
 * one transaction of the caller. write() turns dollars into soles itself, while writeExpense()
 * stores the amounts it is given.
 */
#include "documents/save/cash_book_writer.h"

#include "data/db.h"
#include "data/statement_cache.h"
#include "values/money_text.h"

#include <cmath>

using namespace Documents;

namespace CashBookWriter {

namespace {

const QString kTable = QStringLiteral("caja");
// The remark of a reversing row. The two queries in reverse() spell the same text out, so all
// three must change together.
const QString kAnnulled = QStringLiteral("anulado");

// The balance of the last row that carries one (rows of the cash-flow workbook carry none).
Cents lastBalance(QSqlDatabase db)
{
    // A book with no rows, or none with a balance, starts from zero.
    return Money::centsOfStored(
        Db::Cached::scalar(db,
                           QStringLiteral("SELECT COALESCE((SELECT saldo FROM caja WHERE saldo IS NOT NULL "
                                          "ORDER BY codig DESC LIMIT 1), 0)"),
                           {}, kTable));
}

// Day first, so this text does not sort by date; the book's order is that of `codig`.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The book keeps one balance, in soles: a document in dollars is entered at its rate
// (the save refuses one without a rate before anything is written).
Cents inSoles(const WriteContext& ctx, Cents amount)
{
    if (ctx.doc.header.currency != Currency::Dolares) return amount;
    const std::optional<Cents> soles =
        Totals::convert(amount, Totals::Currency::Dolares, Totals::Currency::Soles, ctx.exchangeRate);
    // Thrown before write() reaches its INSERT, so no dollar amount enters the book as if it were
    // soles.
    if (!soles)
        throw DbError(QStringLiteral("libro de caja"), kTable,
                      QStringLiteral("no exchange rate for a document in dollars"));
    return *soles;
}

}  // namespace

int write(const WriteContext& ctx, const HeaderWriter::HeaderData& dollarsOrSoles)
{
    // Each figure is converted on its own and the balance moves by the converted total: 100.00
    // dollars at 3.75 after a balance of 1000.00 gives 1375.00.
    HeaderWriter::HeaderData figures = dollarsOrSoles;
    figures.subtotal = inSoles(ctx, dollarsOrSoles.subtotal);
    figures.tax = inSoles(ctx, dollarsOrSoles.tax);
    figures.total = inSoles(ctx, dollarsOrSoles.total);
    const Cents balance = lastBalance(ctx.db) + figures.total;
    Db::Cached::later(ctx.db,
                  QStringLiteral("INSERT INTO caja (fecha_tex, \"c/v\", tipo_doc, nro_doc, ingreso_subtotal, "
                                 "ingreso_igv, ingreso_total, egreso_subtotal, egreso_igv, egreso_total, saldo) "
                                 "VALUES (?, 'V', ?, ?, ?, ?, ?, 0, 0, 0, ?)"),
                  {dateText(ctx.doc.header.date), displayName(ctx.type), ctx.number, centsValue(figures.subtotal),
                   centsValue(figures.tax), centsValue(figures.total), centsValue(balance)},
                  kTable);
    return 1;
}

int reverse(QSqlDatabase db, DocType type, qint64 number, const QDate& date)
{
    const QVariantList key = {displayName(type), number};
    // A reversing row has the same kind, type and number as the sale, so the remark is what keeps
    // it from being read as income here. The amounts come from the stored row, so a dollar
    // document leaves at the rate it entered with.
    const std::optional<QVariantList> income =
        Db::Cached::first(db,
                       QStringLiteral("SELECT COALESCE(ingreso_subtotal, 0), COALESCE(ingreso_igv, 0), "
                                      "COALESCE(ingreso_total, 0) FROM caja WHERE \"c/v\" = 'V' AND tipo_doc = ? AND "
                                      "nro_doc = ? AND COALESCE(comentario, '') <> 'anulado' ORDER BY codig LIMIT 1"),
                       key, kTable);
    if (!income) return 0;
    const bool reversed =
        Db::Cached::scalar(db,
                        QStringLiteral("SELECT COUNT(*) FROM caja WHERE \"c/v\" = 'V' AND tipo_doc = ? AND "
                                       "nro_doc = ? AND comentario = 'anulado'"),
                        key, kTable)
            .toLongLong() > 0;
    // A second reversal would take the same money out twice.
    if (reversed) return 0;
    // The total comes off the book's present balance, not the one the sale left, as other rows may
    // have followed: 500.00 less 118.00 gives 382.00.
    const Cents total = Money::centsOfStored(income->value(2));
    Db::Cached::rows(db,
                     QStringLiteral("INSERT INTO caja (fecha_tex, \"c/v\", tipo_doc, nro_doc, ingreso_subtotal, "
                                    "ingreso_igv, ingreso_total, egreso_subtotal, egreso_igv, egreso_total, saldo, "
                                    "comentario) VALUES (?, 'V', ?, ?, 0, 0, 0, ?, ?, ?, ?, ?)"),
                     {dateText(date), displayName(type), number, centsValue(Money::centsOfStored(income->value(0))),
                      centsValue(Money::centsOfStored(income->value(1))), centsValue(total),
                      centsValue(lastBalance(db) - total), kAnnulled},
                     kTable);
    return 1;
}

int writeExpense(QSqlDatabase db, const Expense& e)
{
    // Kind 'C' keeps this row out of reach of reverse(), which looks only at 'V' rows. An empty
    // type name is stored as NULL.
    Db::Cached::later(db,
                     QStringLiteral("INSERT INTO caja (fecha_tex, \"c/v\", tipo_doc, nro_doc, ingreso_subtotal, "
                                    "ingreso_igv, ingreso_total, egreso_subtotal, egreso_igv, egreso_total, saldo) "
                                    "VALUES (?, 'C', ?, ?, 0, 0, 0, ?, ?, ?, ?)"),
                     {dateText(e.date), e.typeName.isEmpty() ? QVariant() : QVariant(e.typeName), e.number,
                      centsValue(e.subtotal), centsValue(e.tax), centsValue(e.total),
                      centsValue(lastBalance(db) - e.total)},
                     kTable);
    return 1;
}

}  // namespace CashBookWriter
