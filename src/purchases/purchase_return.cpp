#include "purchases/purchase_return.h"
#include <cmath>

#include "base/errorlog.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/save_plan.h"
#include "documents/save/save_rights.h"
#include "documents/save/stock_writer.h"
#include "purchases/purchase_reversal.h"
#include "stock/stock_card_reversal.h"
#include "values/values.h"

using namespace Documents;

namespace PurchaseReturn {

namespace {

StockWriter::PurchaseStock stockOf(QSqlDatabase db, const Purchases::PurchaseState& p, const PurchaseSave::Input& in)
{
    return {.db = db,
            .store = in.store,
            .book = p.doc.flags.stockBook,
            .noStockControl = in.noStockControl,
            .dateText = PurchaseSave::dateText(p.doc.header.date)};
}

}  // namespace

PurchaseSave::Result save(QSqlDatabase db, const Purchases::PurchaseState& p, const PurchaseSave::Input& in)
{
    PurchaseSave::Result out;
    static_cast<Outcome&>(out) = SaveRights::check(in.userLevel);
    if (!out) return out;
    // A posted return stands saved: pressing again would take the goods out twice.
    if (p.doc.flags.save == SaveMark::Saved) {
        out.fail(PurchaseSave::msgNoData());
        return out;
    }
    if (p.doc.lines.empty()) {
        out.fail(PurchaseSave::msgNothingToSave());
        return out;
    }
    if (!p.doc.header.date.isValid()) {
        out.fail(QStringLiteral("La fecha de la devolución no es una fecha válida: no se grabó la devolución."));
        return out;
    }
    if (p.doc.header.currency == Currency::Dolares && in.exchangeRate.micros <= 0) {
        out.fail(QStringLiteral("El tipo de cambio debe ser mayor que cero."));
        return out;
    }
    try {
        Transaction transaction(db);
        std::optional<Db::StatementCache> statements(std::in_place, db);
        const StockWriter::PurchaseStock stock = stockOf(db, p, in);
        if (const std::optional<QString> refusal = StockWriter::purchaseStockRefusal(stock, p.doc.lines, QStringLiteral("la devolución"))) {
            out.fail(*refusal);
            return out;
        }
        StockWriter::lowerPurchase(stock, p.doc.lines);
        // The goods leave the card in every inventory mode, as they left the stock.
        const QDate day = p.doc.header.date;
        StockCard::postReversals(db,
                                 {.kind = StockCard::returnedKind(),
                                  .rate = double(in.exchangeRate.micros) / double(Totals::kMicros),
                                  .fechaTex = fmtDate(day),
                                  .fechaNum = fecha_num(day),
                                  .usuario = in.user,
                                  .nroDoc = std::nullopt},
                                 PurchaseReversal::linesOf(db, p, in.exchangeRate));
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        PurchaseReversal::failed(out, e, QStringLiteral("la devolución"), QStringLiteral("No se grabó la devolución"));
        return out;
    }
    out.notice(QStringLiteral("Operacion terminada"));
    return out;
}

}  // namespace PurchaseReturn

namespace PurchaseReturn {

PurchasePick pricedAtCost(PurchasePick pick)
{
    if (!pick.precio) return pick;
    pick.precio = centsText(std::llround(Val(*pick.precio) * 100.0));
    return pick;
}

}  // namespace PurchaseReturn
