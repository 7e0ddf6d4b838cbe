/*
 * Derives a purchase's type codes, supplier number and totals from its state, changing nothing in
 * it. The three code functions first return the window's own code when there is one.
 */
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

QString cashTypeCode(const PurchaseState& p)
{
    if (!p.ownTypeCode.isEmpty()) return p.ownTypeCode;
    return Documents::oneLetterCode(p.doc.header.type.value_or(Documents::DocType::Factura));
}

QString lineTypeCode(const PurchaseState& p, int inventoryMode)
{
    if (!p.ownTypeCode.isEmpty()) return p.ownTypeCode;
    // A Boleta with a guide number starts as "B" here and becomes "G" only in inventory mode 2.
    QString code = cashTypeCode(p);
    if (inventoryMode == 2) {
        if (!p.supplierInvoice.trimmed().isEmpty()) code = QStringLiteral("F");
        if (!p.supplierGuide.trimmed().isEmpty()) code = QStringLiteral("G");
    }
    if (p.orderOnly) code = QStringLiteral("O");
    return code;
}

QString supplierNumber(const PurchaseState& p)
{
    const QString guide = p.supplierGuide.trimmed();
    return guide.isEmpty() ? p.supplierInvoice.trimmed() : guide;
}

Totals::Result totals(const PurchaseState& p, Totals::Decimal taxRate)
{
    Totals::Input in = Documents::totalsInput(p.doc);
    using Documents::DocType;
    // These fields are set after totalsInput has filled the input, so the purchase's own tax rules
    // replace whatever it put there.
    in.invoice = p.everyTypeTaxed || p.doc.header.type.value_or(DocType::Factura) == DocType::Factura;
    in.mode = p.taxMode;
    in.taxRate = taxRate;
    return Totals::compute(in);
}

}  // namespace Purchases
