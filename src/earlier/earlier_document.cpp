#include "earlier/earlier_document.h"

namespace Earlier {

Totals::Result totals(const EarlierDocument& d, Totals::Decimal taxRate)
{
    Totals::Input in = Documents::totalsInput(d.doc);
    in.invoice = d.typeName == kFactura;
    in.taxRate = taxRate;
    return Totals::compute(in);
}

}  // namespace Earlier
