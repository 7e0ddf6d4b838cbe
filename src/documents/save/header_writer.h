#pragma once
// The header row of a saved sales document (`doc_venta`): its number and type code,
// its totals, date, customer, seller, currency and rate, its payment terms and state.
// Runs inside the save's transaction; throws DbError.
#include "documents/model/payment_codes.h"
#include "documents/save/save_plan.h"

namespace HeaderWriter {

// The payment option of the sales window.
enum class Terms { Contado, Letra, Cheque };

// What the header stores besides the document state: the figures of the totals
// block and the choices of the header that only the header keeps.
struct HeaderData {
    Documents::Cents subtotal = 0;
    Documents::Cents tax = 0;
    Documents::Cents total = 0;
    Documents::Cents freight = 0;
    Documents::Cents discount = 0;
    Terms terms = Terms::Contado;
    QString handOver;  // "Contraentrega", the person it goes to, or empty
    QString bank;      // "Banco :"; stored only when given
    QString guideNumber;
    QString orderNumber;
    // A credit sale of a window that gives a term in days: the days and the due date
    // (the document's date plus the days).
    int termDays = 0;
    QDate dueDate{};
    // The payment-codes style: the option chosen and the texts of the payment term
    // ("Contado", "credito 30 dias") and form ("Efectivo", ...) lists.
    PaymentCodes::Choice choice = PaymentCodes::Choice::Cash;
    QString termText{};
    QString formText{};
};

// The state stored for a document: no payment state for an order note, a proforma or
// a guide ("-"); "Por Cancelar" on credit; "Cancelado" paid in cash, and a Boleta or
// a Ticket paid by cheque; empty for anything else paid by cheque.
QString estado(Documents::DocType type, Terms terms);
// "0": the document counts in the accounts' listings; "1": an order note, a proforma
// or a guide, which do not.
int contab(Documents::DocType type);

// The payment columns as the window's terms style stores them.
struct PaymentColumns {
    QString condPago;
    QString formaPago;
    QString vencimiento;
};
// In the payment-codes style a code without a value is empty (the column stays Null)
// and `vencimiento` is the document's due date.
PaymentColumns paymentColumns(Documents::TermsStyle style, const HeaderData& data);
// The payment-codes style's `saldo` and `estado`: paid ("Cancelado", "cancelado"); on
// the other option the total's text and "cancelado" only for "Contado" paid in
// "Efectivo" (exact texts), else "por cancelar"; nothing with neither option.
struct PaymentState {
    QString saldo;
    QString estado;
};
PaymentState paymentCodesState(const HeaderData& data);
// The header's `estado` in a window of `profile`: the payment state, "INGRESO" /
// "SALIDA" for a warehouse guide, or "cancelado" for a bill paid at the cash desk
// (nothing by cheque; a bill on credit is "Por Cancelar", as in the sales windows).
QString estadoFor(const Documents::DocWindowProfile& profile, Documents::DocType type, Terms terms, bool incoming);
// The header's `saldo` of a bill settled at the cash desk: "Cancelado" paid in cash,
// the total (as text) on the other payment option, nothing by cheque; empty in every
// other window.
QString saldoFor(const Documents::DocWindowProfile& profile, Terms terms, Documents::Cents total);

// Appends the header row. The seller's name is read by its key; the stock book is
// recorded in `stk` so that the document's postings can be worked out again.
void write(const Documents::WriteContext& ctx, const HeaderData& data, const QString& sellerName);

// Removes the stored header and lines of the document `number` under the codes the
// window writes for the context's type; returns the rows removed.
int removeStored(const Documents::WriteContext& ctx, qint64 number);

}  // namespace HeaderWriter
