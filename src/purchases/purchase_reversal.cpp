/*
 * Turns a purchase's lines into the card lines that take them back out, and words a database
 * failure met on the way. The soles come from the cash writer's conversion and the quantities from
 * the purchase posting's cardPackages(), so that a reversal follows the same rules as the posting.
 */
#include "purchases/purchase_reversal.h"

#include "base/errorlog.h"
#include "data/db.h"
#include "documents/save/cash_writer.h"
#include "documents/save/save_plan.h"
#include "purchases/purchase_save.h"

using namespace Documents;

namespace PurchaseReversal {

std::vector<StockCard::ReversalLine> linesOf(QSqlDatabase db, const Purchases::PurchaseState& p, Totals::Decimal rate)
{
    const StockBook book = p.doc.flags.stockBook;
    // Filled only for the conversion to soles, hence the number 0 and the empty type.
    const CashWriter::PurchaseCash money{.db = db,
                                         .number = 0,
                                         .tipoDoc = QString(),
                                         .date = p.doc.header.date,
                                         .currency = p.doc.header.currency,
                                         .exchangeRate = rate};
    const auto inSoles = [&](Cents c) {
        const std::optional<Cents> s = CashWriter::purchaseInSoles(money, c);
        if (!s)
            throw DbError(QStringLiteral("kardex"), QStringLiteral("movim_anglo"), QStringLiteral("no exchange rate"));
        return *s;
    };
    std::vector<StockCard::ReversalLine> out;
    for (const Line& l : p.doc.lines) {
        if (isServiceLine(l)) continue;
        const std::optional<double> packages = PurchaseSave::cardPackages(db, book, l);
        // With 12 units to a package, 24 loose units go out as 2. With no package size known, the
        // 24 stay and stockKnown is false.
        out.push_back({.idArticulo = l.productId,
                       .articulo = l.article,
                       .book = stockBookName(book),
                       .quantity = packages.value_or(quantityValue(l.quantity)),
                       .unitPrice = inSoles(l.unitPrice),
                       .amount = inSoles(l.amount()),
                       .stockKnown = packages.has_value()});
    }
    return out;
}

void failed(Outcome& out, const DbError& e, const QString& what, const QString& notDone)
{
    out.ok = false;
    // Whatever was said before the failure speaks of work that has been undone.
    out.messages.clear();
    out.notices.clear();
    if (e.ofTheConnection()) {
        out.failSave(e, what);
        return;
    }
    ErrorLog::write(QString::fromUtf8(e.what()));
    out.fail(QStringLiteral("%1: falló la tabla %2. No se cambió nada.").arg(notDone, e.table));
}

}  // namespace PurchaseReversal
