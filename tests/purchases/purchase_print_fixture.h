#pragma once
// A purchase of stationery from a supplier, of as many lines as a test asks (up to
// twelve), as the purchase window holds it before it is printed, and its totals.
#include "purchases/purchase.h"

#include <QDate>
#include <QStringList>

namespace PurchasePrintFixture {

struct Item {
    const char* name;
    qint64 quantityThousandths;
    Documents::Cents price;
    Documents::Cents discount;
};

// The twelve lines: a quantity with a fraction (line 6) and a discount (line 7).
inline constexpr Item kItems[] = {
    {"CUADERNO A4", 12'000, 350, 0}, {"LAPIZ 2B", 24'000, 80, 0},    {"BORRADOR", 10'000, 50, 0},
    {"TAJADOR", 6'000, 120, 0},      {"REGLA 30 CM", 5'000, 200, 0}, {"PAPEL BOND", 2'500, 1800, 0},
    {"GOMA", 3'000, 425, 75},        {"TIJERA", 2'000, 690, 0},      {"CINTA", 4'000, 210, 0},
    {"FOLDER", 20'000, 60, 0},       {"PLUMON", 8'000, 310, 0},      {"ENGRAPADOR", 1'000, 2500, 0},
};

inline Purchases::PurchaseState stationery(int lines = 12)
{
    Purchases::PurchaseState p;
    Documents::DocumentHeader& h = p.doc.header;
    h.number = 7;
    h.date = QDate(2026, 12, 17);
    h.customer = {.id = QStringLiteral("3"),
                  .name = QStringLiteral("Distribuidora Lima SAC"),
                  .address = QStringLiteral("Av. Argentina 455"),
                  .phone = QStringLiteral("4251234"),
                  .fax = QStringLiteral("4251235"),
                  .ruc = QStringLiteral("20512345678"),
                  .discount = {}};
    h.seller = {.id = QStringLiteral("1"), .name = QStringLiteral("JUAN PEREZ")};
    h.currency = Documents::Currency::Soles;
    p.supplierGuide = QStringLiteral("000123");
    for (int i = 0; i < lines && i < 12; ++i) {
        const Item& item = kItems[i];
        Documents::Line l;
        l.number = i + 1;
        l.productId = QStringLiteral("P%1").arg(i + 1);
        l.article = QString::fromLatin1(item.name);
        l.store = QStringLiteral("1");
        l.quantity = {item.quantityThousandths};
        l.unitPrice = item.price;
        l.discount = item.discount;
        l.use = QStringLiteral("D");
        l.measureKind = QStringLiteral("medida");
        p.doc.lines.push_back(l);
    }
    p.doc.flags.save = Documents::SaveMark::Pending;
    return p;
}

inline Totals::Result figuresOf(const Purchases::PurchaseState& p)
{
    return Purchases::totals(p, Totals::kDefaultTaxRate);
}

// A layout's texts as "page x y text", one a line, for readable comparisons.
template <class Texts>
QStringList written(const Texts& texts)
{
    QStringList out;
    for (const auto& t : texts) out << QStringLiteral("%1 %2 %3 %4").arg(t.page).arg(t.x).arg(t.y).arg(t.text);
    return out;
}

}  // namespace PurchasePrintFixture
