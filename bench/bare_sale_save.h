#pragma once
// The 50-line Factura of the save benchmarks on either engine: its catalogue, its lines
// and the program's save of it.
#include "base/clock.h"
#include "base/state.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/save/cash_writer.h"
#include "forms/window_names.h"
#include "values/values.h"

#include "bench_support.h"
#include "documents/save/save.h"

#include <QSqlDatabase>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <cstdlib>
#include <vector>

namespace bench {

using namespace Documents;

// The catalogue of the save benchmarks' shop: products "P000000" on, the even ones for
// sale; their sales have 50 lines.
constexpr int kSaleProducts = 100000;
constexpr int kSaleLines = 50;

// A new Factura of the sales window for customer 1 and seller 1, dated today.
inline DocumentState newFactura()
{
    DocumentState doc;
    doc.header.type = DocType::Factura;
    doc.header.date = Clock::today();
    doc.header.customer.id = QStringLiteral("1");
    doc.header.customer.name = QStringLiteral("CLIENTE VARIOS");
    doc.header.seller.id = QStringLiteral("1");
    return doc;
}

// A document line of product i, one package at the package price, as the line editor
// hands it to the grid.
inline Line lineOf(int i, int number)
{
    Line l;
    l.number = number;
    l.productId = QString::fromStdString(numbered("P%06d", i));
    l.article = QStringLiteral("PRODUCTO %1").arg((i * 7919) % kSaleProducts, 6, 10, QLatin1Char('0'));
    l.store = QString::fromLatin1(kStores[0][0]);
    l.quantity = {1000};
    l.unitPrice = 250;
    l.use = QStringLiteral("1");
    l.unitName = QStringLiteral("CAJA");
    l.purchasePrice = 150;
    return l;
}

// The 50 products of a sale as an installation sells them: products for sale drawn
// across the whole catalogue (a sale's products are seldom neighbours in it, so each
// line touches pages of its own), a different draw each round.
inline std::vector<int> spreadProducts(int round)
{
    std::mt19937 draw(std::uint32_t(round) * 2654435761u + 17u);
    std::uniform_int_distribution<int> pick(0, kSaleProducts / 2 - 1);
    std::vector<int> out;
    while (out.size() < size_t(kSaleLines)) {
        const int i = 2 * pick(draw);
        if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    }
    return out;
}

// A pending Factura of 50 lines of products spread over the catalogue, the draw of `round`.
inline DocumentState spreadFactura(int round)
{
    DocumentState doc = newFactura();
    int number = 1;
    for (int i : spreadProducts(round)) doc.lines.push_back(lineOf(i, number++));
    doc.flags.save = SaveMark::Pending;
    return doc;
}

// The program's save of it, with the figures the window shows: the stock rows lowered
// (one a line), or -1 when it was refused (its messages printed).
inline int savedFactura(QSqlDatabase db, const DocWindowProfile& profile, DocumentState& doc)
{
    const Totals::Result figures = Totals::compute(totalsInput(doc));
    DocumentSave::SaveInput input = DocumentSave::inputFromState(doc);
    DocumentSave::takeFigures(input, figures);
    const DocumentSave::Result r = DocumentSave::run(db, profile, doc, input);
    if (!r || r.report.size() != 6) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(r.messages.join(u' ')));
        return -1;
    }
    return r.report[1].rows;
}

}  // namespace bench
