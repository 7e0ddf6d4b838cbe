#include "purchases/purchase.h"

namespace Purchases {

QString typeCode(const PurchaseState& p)
{
    if (!p.ownTypeCode.isEmpty()) return p.ownTypeCode;
    QString code;
    if (!p.supplierInvoice.trimmed().isEmpty()) code = QStringLiteral("F");
    if (!p.supplierGuide.trimmed().isEmpty()) code = QStringLiteral("G");
    if (p.orderOnly) code = QStringLiteral("O");
    return code;
}

Totals::Result totals(const PurchaseState& p, Totals::Decimal taxRate)
{
    Totals::Input in = Documents::totalsInput(p.doc);
    in.invoice = true;
    in.mode = p.taxMode;
    in.taxRate = taxRate;
    return Totals::compute(in);
}

}  // namespace Purchases
