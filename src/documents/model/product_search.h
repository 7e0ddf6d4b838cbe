#pragma once
// The product search of a document window, as the line editor takes its rows: the
// member's profile decides which rows it lists, and each found row becomes the
// product the editor is handed.
#include "base/outcome.h"
#include "documents/model/line_rules.h"
#include "documents/model/profile.h"
#include "documents/model/search_sql.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace Documents {

// The products a search lists, each as the line editor takes it, and the rows the
// search grid shows, every column of the view.
struct FoundProducts : Outcome {
    std::vector<ProductPick> products;
    std::vector<QStringList> rows;  // the sale-product rows behind them, in the same order
    QStringList columns;            // the view's column names, in the rows' order
    std::optional<DocSearch::SearchKey> key;  // the key of a search by name or code
};

// A sale-product row of the search views as the line editor takes it: whole packages
// at the package price.
ProductPick pickOf(const QStringList& row);
// The same row where the window offers "Por Paquetes" / "Por Unidades": whole packages
// ("medida", the package's unit, price and stock) or loose units ("unidades", the
// loose unit's price and stock).
ProductPick pickOf(const QStringList& row, bool looseUnits);
// The product and the serial item the barcode search found, as the line editor takes them.
ProductPick pickOfSerialNumber(const DocSearch::SerialNumberAcceptance& found);

// The search the windows use: by name (or by code) beginning with `text`, over the
// rows the member's profile lists, in the stock book the window chose.
FoundProducts searchProducts(const DocWindowProfile& profile, const QString& text, bool byCode,
                             DocSearch::StockBook book = DocSearch::StockBook::First);

// The search filter of a member: its profile decides which rows it lists.
DocSearch::SearchFilter searchFilterOf(const DocWindowProfile& profile);
// A search's rows as the line editor takes them; a refused search lists nothing.
FoundProducts foundOf(const DocSearch::SearchResult& result);

// The advanced search: by group, sub-group and description, in the member's form of it,
// always in the first stock book whichever the window chose. In the two-query forms
// nothing is listed (ran false) while group and sub-group are both empty.
struct GroupFound : FoundProducts {
    bool ran = true;
};
GroupFound searchByGroup(const DocWindowProfile& profile, DocSearch::GroupSearch form,
                         const DocSearch::GroupQuery& query);

// The stock row of one product, by its key (code, store and use), in the stock book
// chosen: none when the store holds no such row.
FoundProducts stockRowOf(const QString& productId, const QString& store, const QString& use,
                         DocSearch::StockBook book);

// The code box: the store's rows whose code begins with `code`, in the stock book chosen.
FoundProducts searchByCodeBox(const DocWindowProfile& profile, const QString& code, DocSearch::StockBook book);

// The group names the advanced search offers: every group but the supplies, by name.
// An unreadable table offers none (the details go to the error log).
QStringList saleGroups();

}  // namespace Documents
