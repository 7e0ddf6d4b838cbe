#pragma once
// The document another PC's program saves (sale_saver, and its bare counterpart in the
// benchmarks): Pernos and Tuercas, or `lines` lines of one each of the products L01,
// L02... at a price of their own.
#include "documents/save_fixture.h"

inline Documents::DocumentState saverSale(Documents::DocType type, int lines)
{
    using namespace SaveFixture;
    std::vector<Line> sold = {line(QStringLiteral("P"), QStringLiteral("Pernos"), 2000, 150),
                              line(QStringLiteral("Q"), QStringLiteral("Tuercas"), 1500, 1025)};
    if (lines > 0) {
        sold.clear();
        for (int n = 1; n <= lines; ++n)
            sold.push_back(line(QStringLiteral("L%1").arg(n, 2, 10, QLatin1Char('0')),
                                QStringLiteral("Articulo %1").arg(n), 1000, 100 + n));
    }
    return document(type, std::move(sold));
}
