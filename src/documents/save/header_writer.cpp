/*
 * Writes a sale document's row in doc_venta and removes a stored one together with its lines. The
 * functions before write() turn type, terms and window profile into the texts of the state,
 * balance and payment columns; write() chooses among them by profile and binds the result. An
 * empty text from the state and balance functions ends as Null in the row. Removal looks for the
 * window's own header first and touches the lines only when it finds one.
 */
#include "documents/save/header_writer.h"

#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/stock_writer.h"
#include "values/values.h"

#include <QSqlQuery>

using namespace Documents;

namespace HeaderWriter {

// The type is tested before the terms: an order, a proforma or a guide gets "-" however it is
// paid. A cheque settles a Boleta or a Ticket; for the remaining types it gives no state, which
// write() stores as Null.
QString estado(DocType type, Terms terms)
{
    if (type == DocType::NotaPedido || type == DocType::Proforma || type == DocType::Guia) return QStringLiteral("-");
    switch (terms) {
        case Terms::Letra:
            return QStringLiteral("Por Cancelar");
        case Terms::Contado:
            return QStringLiteral("Cancelado");
        case Terms::Cheque:
            return type == DocType::Boleta || type == DocType::Ticket ? QStringLiteral("Cancelado") : QString();
    }
    return {};
}

// 1 for the same three types that estado() marks "-". A profile's fixedContab takes precedence
// over this in write().
int contab(DocType type)
{
    return type == DocType::NotaPedido || type == DocType::Proforma || type == DocType::Guia ? 1 : 0;
}

namespace {

QString termsText(Terms t)
{
    switch (t) {
        case Terms::Contado:
            return QStringLiteral("Contado");
        case Terms::Letra:
            return QStringLiteral("Letra");
        case Terms::Cheque:
            return QStringLiteral("Cheque");
    }
    return {};
}

QString orBlank(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

// Blanks around the number are dropped, so " 42 " binds 42; an empty or non-numeric id binds a
// typed Null instead of 0.
QVariant keyOrNull(const QString& text)
{
    bool ok = false;
    const qint64 key = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(key) : QVariant(QMetaType(QMetaType::LongLong));
}

}  // namespace

// The three values are cond_pago, forma_pago and vencimiento, in that order. In the first two
// styles whatever is not Letra counts as cash, a cheque included.
PaymentColumns paymentColumns(TermsStyle style, const HeaderData& data)
{
    const bool credit = data.terms == Terms::Letra;
    switch (style) {
        case TermsStyle::CashCreditDays:
            // A credit of 30 days gives "30", "Credito" and the due date; cash gives an empty
            // text, "Contado" and an empty text.
            return {credit ? QString::number(data.termDays) : QString(),
                    credit ? QStringLiteral("Credito") : QStringLiteral("Contado"),
                    credit && data.dueDate.isValid() ? fmtDate(data.dueDate) : QString()};
        case TermsStyle::CashLetter:
            return {credit ? QStringLiteral("Letra") : QStringLiteral("Contado"), QStringLiteral(" "),
                    QStringLiteral("-")};
        case TermsStyle::PaymentCodes: {
            // A code that the choice does not have becomes an empty text here, and codeOrNull in
            // write() turns that into Null.
            const PaymentCodes::Codes codes = PaymentCodes::codesFor(data.choice, data.termText, data.formText);
            return {codes.condition.value_or(QString()), codes.form.value_or(QString()),
                    data.dueDate.isValid() ? fmtDate(data.dueDate) : QStringLiteral("-")};
        }
        case TermsStyle::CashLetterCheque:
            break;
    }
    return {termsText(data.terms), data.handOver.isEmpty() ? QStringLiteral(" ") : data.handOver + u' ',
            QStringLiteral("-")};
}

// The pair is saldo first, estado second. Neither choice leaves both empty, so both columns become
// Null.
PaymentState paymentCodesState(const HeaderData& data)
{
    switch (data.choice) {
        case PaymentCodes::Choice::Cash:
            return {QStringLiteral("Cancelado"), QStringLiteral("cancelado")};
        case PaymentCodes::Choice::Credit: {
            // Both texts are compared exactly; another spelling or letter case leaves the document
            // "por cancelar".
            const bool settled =
                data.formText == QLatin1String("Efectivo") && data.termText == QLatin1String("Contado");
            return {Totals::moneyText(data.total),
                    settled ? QStringLiteral("cancelado") : QStringLiteral("por cancelar")};
        }
        case PaymentCodes::Choice::Neither:
            break;
    }
    return {};
}

// An in/out window states only the direction, whatever the type and terms. A settled window on
// Letra falls through to estado(), so a bill reads "Por Cancelar" while its cash sales read
// "cancelado".
QString estadoFor(const DocWindowProfile& profile, DocType type, Terms terms, bool incoming)
{
    if (profile.headerState == HeaderState::InOut)
        return incoming ? QStringLiteral("INGRESO") : QStringLiteral("SALIDA");
    // A bill on credit at the cash desk is owed until it is paid, as a credit sale of
    // every other sales window is: the listings of what is owed find it by that state.
    if (profile.headerState == HeaderState::Settled && terms != Terms::Letra)
        return terms == Terms::Cheque ? QString() : QStringLiteral("cancelado");
    return estado(type, terms);
}

// Only settled windows keep a balance: a Letra owes the whole total, cash reads "Cancelado", and a
// cheque leaves the column Null.
QString saldoFor(const DocWindowProfile& profile, Terms terms, Cents total)
{
    if (profile.headerState != HeaderState::Settled) return {};
    switch (terms) {
        case Terms::Contado:
            return QStringLiteral("Cancelado");
        case Terms::Letra:
            return Totals::moneyText(total);
        case Terms::Cheque:
            break;
    }
    return {};
}

void write(const WriteContext& ctx, const HeaderData& data, const QString& sellerName)
{
    const DocumentHeader& h = ctx.doc.header;
    const DocWindowProfile& p = ctx.profile;
    const QVariant noText(QMetaType(QMetaType::QString));
    const bool codes = p.terms == TermsStyle::PaymentCodes;
    const PaymentState codeState = codes ? paymentCodesState(data) : PaymentState{};
    // The payment codes decide first, then a fixed state of the profile, then type and terms.
    // fixedState is dereferenced, so it must point to a text; an empty one means the profile fixes
    // none.
    const QString estadoText = codes           ? codeState.estado
                               : *p.fixedState ? QString::fromUtf8(p.fixedState)
                                               : estadoFor(p, ctx.type, data.terms, ctx.flags.incoming);
    // The windows whose second option reads "Credito" record a credit document in
    // forma_pago, with its due date.
    const bool onCredit = p.creditTerms && data.terms == Terms::Letra;
    // Such a window bypasses its terms style, unless that is the payment codes, and takes the due
    // date from the document's header instead of from `data`. Without credit, forma_pago holds the
    // hand-over text followed by a blank, or a single blank.
    const PaymentColumns pay =
        p.creditTerms && !codes
            ? PaymentColumns{onCredit ? QStringLiteral("Credito") : QStringLiteral("Contado"),
                             onCredit                  ? QStringLiteral("CREDITO")
                             : data.handOver.isEmpty() ? QStringLiteral(" ")
                                                       : data.handOver + u' ',
                             onCredit && h.dueDate.isValid() ? fmtDate(h.dueDate) : QStringLiteral("-")}
            : paymentColumns(p.terms, data);
    const bool bank = p.terms == TermsStyle::CashLetterCheque && !data.bank.isEmpty();
    const QString saldo = codes ? codeState.saldo : saldoFor(p, data.terms, data.total);
    // The payment codes leave a column without a code Null.
    const auto codeOrNull = [&](const QString& value) { return codes && value.isEmpty() ? noText : QVariant(value); };
    // A bill settled at the cash desk keeps the due date its payment term gave, if any.
    // So does the payment-codes style when only the document gives one.
    const bool headerDue =
        (p.headerState == HeaderState::Settled || (codes && !data.dueDate.isValid())) && h.dueDate.isValid();
    // For the payment codes the header's date only fills a gap: a valid due date in `data` is
    // already in `pay`.
    const QString vencimiento = headerDue ? fmtDate(h.dueDate) : pay.vencimiento;
    // The 27 values are bound by position, so a new column needs its name, its mark and its value
    // at the same place. The exchange rate goes in as a plain number: 3480000 micros are stored as
    // 3.48. A window that keeps its seller by name leaves id_vendedor Null and relies on the name.
    Db::Cached::later(
        ctx.db,
        QStringLiteral("INSERT INTO doc_venta (nro_doc, subtotal, igv, total, fecha_tex, id_cliente, id_vendedor, "
                       "vendedor, vencimiento, cambio_moneda, tipo_doc, moneda, estado, fecha_num, flete, "
                       "descuento, nombre_cliente, contab, nro_guia, nro_orden, cond_pago, forma_pago, banco, stk, "
                       "almacen_destino, saldo, ventana) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {ctx.number, centsValue(data.subtotal), centsValue(data.tax), centsValue(data.total),
         fmtBoxDate(h.date),  // fecha_tex: as the date box shows it (older rows: "dd/mm/yyyy")
         keyOrNull(h.customer.id), p.sellerByName ? QVariant(QMetaType(QMetaType::LongLong)) : keyOrNull(h.seller.id),
         sellerName, vencimiento, double(ctx.exchangeRate.micros) / double(Totals::kMicros),
         ctx.profile.headerCode(ctx.type),
         h.currency == Currency::Dolares ? QStringLiteral("Dolares") : QStringLiteral("Soles"),
         estadoText.isEmpty() ? noText : QVariant(estadoText), fecha_num(h.date), Totals::moneyText(data.freight),
         ctx.profile.storesDiscount ? QVariant(Totals::moneyText(data.discount)) : noText, h.customer.name,
         p.fixedContab.value_or(contab(ctx.type)), orBlank(data.guideNumber), orBlank(data.orderNumber),
         codeOrNull(pay.condPago), codeOrNull(pay.formaPago), bank ? QVariant(data.bank) : noText,
         stockBookName(ctx.flags.stockBook),
         // The store that took the opposite movement, for the annulment to move it back.
         StockWriter::movesStoreSeven(ctx) ? QVariant(QStringLiteral("7")) : noText,
         saldo.isEmpty() ? noText : QVariant(saldo), p.ownerTag()},
        QStringLiteral("doc_venta"));
}

// Returns how many rows went, header and lines together: one header with three lines gives 4, and
// 0 means that nothing was touched. The rows are counted before each delete, while they are still
// there.
int removeStored(const WriteContext& ctx, qint64 number)
{
    // Only this window's own header, and its lines: the number names one document.
    const QVariantList header = {ctx.profile.headerCode(ctx.type), number, ctx.profile.ownerTag()};
    // The owner condition comes last because the window's tag is the third value bound.
    const QString own = QStringLiteral(" WHERE tipo_doc = ? AND nro_doc = ? AND ") + ownHeaderCondition();
    const qint64 headers =
        Db::scalar(ctx.db, QStringLiteral("SELECT COUNT(*) FROM doc_venta") + own, header, QStringLiteral("doc_venta"))
            .toLongLong();
    // The lines are matched by type code and number alone, without the window's tag. Going on
    // without a header of its own could delete the lines of another window's document.
    if (headers == 0) return 0;
    Db::exec(ctx.db, QStringLiteral("DELETE FROM doc_venta") + own, header, QStringLiteral("doc_venta"));
    // Lines carry their own code set, which may differ from the header's code for the same type.
    const QVariantList lines = {code(ctx.type, ctx.profile.lineCodes), number};
    const QString where = QStringLiteral(" WHERE tipo_doc = ? AND nro_doc = ?");
    const qint64 lineRows = Db::scalar(ctx.db, QStringLiteral("SELECT COUNT(*) FROM det_doc_venta") + where, lines,
                                       QStringLiteral("det_doc_venta"))
                                .toLongLong();
    Db::exec(ctx.db, QStringLiteral("DELETE FROM det_doc_venta") + where, lines, QStringLiteral("det_doc_venta"));
    return int(headers + lineRows);
}

}  // namespace HeaderWriter
