/*
 * Runs the product searches of a document window and turns their text rows into products with
 * integer prices and stock. Both searches derive their filter from the member's profile, query the
 * "daz" connection and hand the result to foundOf, which converts row by row through pickOf. The
 * group names take a separate path that answers a database error with an empty list.
 */
#include "common/db.h"
#include "common/errorlog.h"
#include "common/state.h"
#include "documents/product_search.h"
#include "documents/search_sql.h"

#include <cmath>

namespace Documents {

namespace {

// A number of the view as the grid shows it, to the nearest unit of `scale` (100 for
// cents, 1000 for thousandths); an empty or unreadable cell is 0.
qint64 scaled(const QString& text, int scale)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::llround(v * scale) : 0;
}

}  // namespace

DocSearch::SearchFilter searchFilterOf(const DocWindowProfile& profile)
{
    DocSearch::SearchFilter f;
    // The store is global state, so one profile can give different filters over time.
    f.store = g.local_predefinido;
    f.shown = profile.show == ShowFilter::OnlyOne ? DocSearch::Shown::ShownOnly : DocSearch::Shown::NotHidden;
    f.supplies =
        profile.category == CategoryFilter::OnlyInsumos ? DocSearch::Supplies::Only : DocSearch::Supplies::Excluded;
    f.nameOnly = profile.nameSearchOnly;
    f.refusesZeroStock = profile.refusesZeroStock;
    f.priceZero = profile.priceForcedZero;
    return f;
}

ProductPick pickOf(const QStringList& row)
{
    using namespace DocSearch;
    ProductPick p;
    // value() gives an empty string for a missing column, so a short row yields blank texts and
    // zero amounts.
    p.productId = row.value(ColCode);
    p.article = row.value(ColName);
    p.store = row.value(ColStore);
    p.use = row.value(ColUse);
    p.unitName = row.value(ColUnit);
    p.unitPrice = scaled(row.value(ColPackagePrice), 100);
    p.purchasePrice = scaled(row.value(ColPurchasePrice), 100);
    const QString currency = row.value(ColCurrency).trimmed();
    // Only the first letter counts: "usd" becomes 'U', and a blank cell 'S'.
    p.priceCurrency = currency.isEmpty() ? u'S' : currency.front().toUpper();
    // Stock is in thousandths of a package: "2.5" becomes 2500.
    p.stock = {scaled(row.value(ColPackages), 1000)};
    return p;
}

FoundProducts foundOf(const DocSearch::SearchResult& r)
{
    FoundProducts out;
    out.ok = r.ok;
    out.messages = r.messages;
    out.notices = r.notices;
    out.products.reserve(r.rows.size());
    for (const QStringList& row : r.rows) out.products.push_back(pickOf(row));
    return out;
}

FoundProducts searchProducts(const DocWindowProfile& profile, const QString& text, bool byCode)
{
    return foundOf(DocSearch::byNameOrCode(Db::get(QStringLiteral("daz")), searchFilterOf(profile), text,
                                           byCode ? DocSearch::SearchKey::Code : DocSearch::SearchKey::Name));
}

GroupFound searchByGroup(const DocWindowProfile& profile, DocSearch::GroupSearch form,
                         const DocSearch::GroupQuery& query)
{
    DocSearch::SearchFilter filter = searchFilterOf(profile);
    filter.groupSearch = form;
    const DocSearch::SearchResult r = DocSearch::byGroup(Db::get(QStringLiteral("daz")), filter, query);
    GroupFound out;
    // Assigns the base part only; ran must be copied separately, or it would stay true for a
    // search that was not run.
    static_cast<FoundProducts&>(out) = foundOf(r);
    out.ran = r.ran;
    return out;
}

QStringList saleGroups()
{
    try {
        return DocSearch::saleGroups(Db::get(QStringLiteral("daz")));
    } catch (const DbError& e) {
        // Callers get the same empty list as for no groups; the log tells them apart.
        ErrorLog::write(QString::fromUtf8(e.what()));
        return {};
    }
}

}  // namespace Documents
