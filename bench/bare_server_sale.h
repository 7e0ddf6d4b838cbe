#pragma once
// A 50-line Factura of the sales window as the baselines of its save take it: in plain
// values, worked out from the window's document before the clock starts (bareSaleOf), so
// that while they save no Qt and none of the program's code runs; and the card's figures
// at its running average.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/save/cash_writer.h"
#include "values/values.h"

#include "bare_sale_save.h"
#include "server_saves.h"

#include <libpq-fe.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

using namespace Documents;

// A sale as the bare client takes it: the document as the window hands it to the save,
// with the figures the window shows and the codes of the sales window's tables, in
// plain values (worked out before the clock starts).
struct BareSaleLine {
    std::string id, article, unitName, measureKind, serial;
    double quantity = 0, price = 0, discountPercent = 0, discount = 0, amount = 0, paid = 0;
};
struct BareSaleDoc {
    std::string date, day, customer, user, store, freight, discount;
    std::string headerCode, lineCode, cardCode, cashCode, owner, salesFirst, salesLast, remission;
    double subtotal = 0, tax = 0, total = 0, today = 0, rate = 0;
    std::vector<BareSaleLine> lines;
};

inline std::string utf8(const QString& s) { return s.toStdString(); }

// The total paid, shared over the lines by their amounts, as the cash rows book it.
inline std::vector<Cents> paidShares(Cents total, const std::vector<Line>& lines)
{
    std::vector<Cents> weights;
    for (const Line& l : lines) weights.push_back(l.amount());
    return CashWriter::shares(total, weights);
}

inline BareSaleDoc bareSaleOf(const DocumentState& doc)
{
    const DocWindowProfile& p = *profileOf(Win::frm_busq_venta);
    const DocType type = doc.header.type.value_or(DocType::Factura);
    const Totals::Result totals = Totals::compute(totalsInput(doc));
    BareSaleDoc d;
    d.date = utf8(fmtBoxDate(doc.header.date));
    d.day = utf8(fecha_num(doc.header.date));
    d.customer = utf8(doc.header.customer.name);
    d.user = utf8(g.nombre_usuario);
    d.store = utf8(g.cod_local_predefinido);
    d.freight = utf8(Totals::moneyText(totals.freight));
    d.discount = utf8(Totals::moneyText(totals.lineDiscounts + totals.discount));
    d.headerCode = utf8(p.headerCode(type));
    d.lineCode = utf8(code(type, p.lineCodes));
    d.cardCode = utf8(code(type, p.stockCardCodes));
    d.cashCode = utf8(code(type, p.cashCodes));
    d.owner = utf8(p.ownerTag());
    const QStringList sales = salesHeaderCodes(type);
    d.salesFirst = utf8(sales.value(0));
    d.salesLast = utf8(sales.value(sales.size() - 1));
    d.remission = utf8(remissionHeaderCode(type));
    d.subtotal = centsValue(totals.subTotal);
    d.tax = centsValue(totals.tax);
    d.total = centsValue(totals.total);
    d.today = toDayCount(Clock::today());
    // The day's rate as the save takes it, to the millionth.
    d.rate = double(std::llround(double(g.tipo_cambio) * 1e6)) / 1e6;
    const std::vector<Cents> paid = paidShares(totals.total, doc.lines);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& l = doc.lines[i];
        d.lines.push_back({utf8(l.productId), utf8(l.article), utf8(l.unitName), utf8(l.measureKind), utf8(l.serial),
                           quantityValue(l.quantity), centsValue(l.unitPrice),
                           double(l.discountPercent.thousandths) / 1000.0, centsValue(l.discount),
                           centsValue(l.amount()), centsValue(paid[i])});
    }
    return d;
}

// The figures of a card row at the card's running average, as the program's stock card
// works them out for goods that leave a card holding units: the opening is the card's
// last balance (its units, its amount in cents, its unit cost).
struct CardFigures {
    double openingQuantity, openingUnitCost, closingQuantity, closingUnitCost;
    long long openingCents, closingCents;
};
inline long long centsOf(double v)
{
    const double scaled = v * 100;
    return std::llround(scaled + (scaled >= 0 ? 1 : -1) * std::fabs(scaled) * 1e-12);
}
inline double roundedTo4(double v)
{
    const double scaled = v * 10000;
    return std::round(scaled + (scaled >= 0 ? 1 : -1) * std::fabs(scaled) * 1e-12) / 10000;
}
inline CardFigures atAverage(double quantity, long long cents, double unitCost, double moved)
{
    // The benchmark's cards all hold units, before and after.
    if (quantity <= 1e-9 || quantity + moved <= 1e-9) std::abort();
    CardFigures f{quantity, unitCost, quantity + moved, 0, cents, 0};
    f.closingCents = cents + centsOf(moved * (double(cents) / 100.0 / quantity));
    f.closingUnitCost = roundedTo4(double(f.closingCents) / 100.0 / f.closingQuantity);
    return f;
}
inline PgValue pgCents(long long c) { return pgReal(double(c) / 100.0); }

// The 50-line Factura of a save benchmark's round, spread over the catalogue, a different
// draw each round: the program's document and the bare client's values of the same draw.
struct SaleRounds {
    const DocWindowProfile& profile = *profileOf(Win::frm_busq_venta);
    int round = 0;
    DocumentState doc;
    BareSaleDoc bareDoc;

    void next()
    {
        doc = spreadFactura(round);
        bareDoc = bareSaleOf(spreadFactura(round));
        ++round;
    }
    int program() { return savedFactura(Db::get(QStringLiteral("daz")), profile, doc); }
};

}  // namespace bench
