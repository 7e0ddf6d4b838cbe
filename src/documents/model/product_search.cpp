/*
 * Turns a window's profile into a search filter, runs the search on the "daz" connection and
 * converts what comes back into products for the line editor. The searches by name, code and group
 * build their filter from the profile first and then set the stock book; the stock row lookup goes
 * by key and needs no filter. Their results all pass through one conversion that makes a product
 * of each row, with decimal texts turned into whole cents and thousandths.
 */
#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/product_search.h"
#include "documents/model/search_sql.h"

#include <cmath>

namespace Documents {

namespace {

// A number of the view as the grid shows it, to the nearest unit of `scale` (100 for
// cents, 1000 for thousandths); an empty or unreadable cell is 0.
qint64 scaled(const QString& text, int scale)
{
    // The text is read with a point as decimal sign whatever the system's locale, so "1,50" is
    // unreadable and gives 0. "3.999" at scale 100 gives 400. The finite check is needed because
    // "inf" and "nan" parse successfully and have no meaningful rounding.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::llround(v * scale) : 0;
}

}  // namespace

DocSearch::SearchFilter searchFilterOf(const DocWindowProfile& profile)
{
    DocSearch::SearchFilter f;
    f.store = g.local_predefinido;
    // Every setting other than OnlyOne, NotThree included, ends as NotHidden; the category below
    // likewise falls back to leaving supplies out.
    f.shown = profile.show == ShowFilter::OnlyOne ? DocSearch::Shown::ShownOnly : DocSearch::Shown::NotHidden;
    f.supplies =
        profile.category == CategoryFilter::OnlyInsumos ? DocSearch::Supplies::Only : DocSearch::Supplies::Excluded;
    f.nameOnly = profile.nameSearchOnly;
    f.groupOrder = profile.listsByGroup;
    return f;
}

ProductPick pickOf(const QStringList& row)
{
    using namespace DocSearch;
    ProductPick p;
    // A cell beyond the end of a short row reads as empty text, so amounts become 0 instead of
    // failing.
    p.productId = row.value(ColCode);
    p.article = row.value(ColName);
    p.store = row.value(ColStore);
    p.use = row.value(ColUse);
    p.unitName = row.value(ColUnit);
    p.unitPrice = scaled(row.value(ColPackagePrice), 100);
    p.purchasePrice = scaled(row.value(ColPurchasePrice), 100);
    const QString currency = row.value(ColCurrency).trimmed();
    // The empty check comes first because an empty text has no first character to take; " d" gives
    // "D".
    p.priceCurrency = currency.isEmpty() ? u'S' : currency.front().toUpper();
    p.stock = {scaled(row.value(ColPackages), 1000)};
    p.kind = row.value(ColKind).trimmed();
    // Without the size check a row lacking these columns would offer two blank prices.
    if (row.size() > ColPrice2) p.furtherPrices = {row.value(ColPrice1), row.value(ColPrice2)};
    return p;
}

ProductPick pickOf(const QStringList& row, bool looseUnits)
{
    using namespace DocSearch;
    // Starts from the package form and replaces only what differs for loose units; the purchase
    // price, currency and further prices stay those of the row.
    ProductPick p = pickOf(row);
    if (!looseUnits) {
        p.measureKind = QStringLiteral("medida");
        return p;
    }
    p.measureKind = QStringLiteral("unidades");
    p.unitName = QStringLiteral("unidades");
    p.unitPrice = scaled(row.value(ColUnitPrice), 100);
    p.stock = {scaled(row.value(ColLooseUnits), 1000)};
    return p;
}

ProductPick pickOfSerialNumber(const DocSearch::SerialNumberAcceptance& found)
{
    const DocSearch::ProductPick& f = found.pick;
    ProductPick p;
    p.productId = f.id_articulo;
    p.article = f.articulo;
    p.store = f.cod_local;
    p.use = f.cod_u;
    p.measureKind = f.tipo_medida.value_or(QString());
    p.unitName = f.medida.value_or(QString());
    p.unitPrice = scaled(f.precio, 100);
    p.purchasePrice = scaled(f.precio_compra, 100);
    const QString currency = f.moneda.trimmed();
    p.priceCurrency = currency.isEmpty() ? u'S' : currency.front().toUpper();
    p.stock = {scaled(f.stock, 1000)};
    p.warranty = found.item.garantia;
    // An id that is not a number becomes 0, the same value as a product with no purchase line.
    p.purchaseLineId = found.item.id_detc.toLongLong();
    p.serial = found.item.serie;
    return p;
}

FoundProducts foundOf(const DocSearch::SearchResult& r)
{
    FoundProducts out;
    out.ok = r.ok;
    out.messages = r.messages;
    out.notices = r.notices;
    out.products.reserve(r.rows.size());
    // No row is skipped, so one index means the same article in both lists. Products are made in
    // the package form; the loose form has to be made again from the kept row.
    for (const QStringList& row : r.rows) out.products.push_back(pickOf(row));
    out.rows = r.rows;
    out.columns = r.columns;
    out.key = r.key;
    return out;
}

FoundProducts searchProducts(const DocWindowProfile& profile, const QString& text, bool byCode,
                             DocSearch::StockBook book)
{
    DocSearch::SearchFilter filter = searchFilterOf(profile);
    filter.book = book;
    return foundOf(DocSearch::byNameOrCode(Db::get(QStringLiteral("daz")), filter, text,
                                           byCode ? DocSearch::SearchKey::Code : DocSearch::SearchKey::Name));
}

FoundProducts stockRowOf(const QString& productId, const QString& store, const QString& use,
                         DocSearch::StockBook book)
{
    return foundOf(DocSearch::stockRow(Db::get(QStringLiteral("daz")), book, productId, store, use));
}

FoundProducts searchByCodeBox(const DocWindowProfile& profile, const QString& code, DocSearch::StockBook book)
{
    DocSearch::SearchFilter filter = searchFilterOf(profile);
    filter.book = book;
    return foundOf(DocSearch::byCodeBox(Db::get(QStringLiteral("daz")), filter, code));
}

GroupFound searchByGroup(const DocWindowProfile& profile, DocSearch::GroupSearch form,
                         const DocSearch::GroupQuery& query)
{
    DocSearch::SearchFilter filter = searchFilterOf(profile);
    filter.groupSearch = form;
    filter.book = DocSearch::StockBook::First;
    const DocSearch::SearchResult r = DocSearch::byGroup(Db::get(QStringLiteral("daz")), filter, query);
    GroupFound out;
    // Fills only the base part of the result, so the flag telling whether the query ran is copied
    // separately.
    static_cast<FoundProducts&>(out) = foundOf(r);
    out.ran = r.ran;
    return out;
}

QStringList saleGroups()
{
    // Getting the connection is inside the try as well, so a DbError from either step gives an
    // empty list; other exceptions pass through.
    try {
        return DocSearch::saleGroups(Db::get(QStringLiteral("daz")));
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return {};
    }
}

}  // namespace Documents
