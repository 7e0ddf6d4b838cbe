#pragma once
// The product search of a document window, as the line editor takes its rows: the
// member's profile decides which rows it lists, and each found row becomes the
// product the editor is handed.
#include "common/outcome.h"
#include "documents/line_rules.h"
#include "documents/profile.h"
#include "documents/search_sql.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace Documents {

// The products a search lists, each as the line editor takes it; the texts are the
// rows the search grid shows (code, name, stock, price).
struct FoundProducts : Outcome {
    std::vector<ProductPick> products;
};

// A sale-product row of the search views as the line editor takes it: whole packages
// at the package price.
ProductPick pickOf(const QStringList& row);

// The search the windows use: by name (or by code) beginning with `text`, over the
// rows the member's profile lists.
FoundProducts searchProducts(const DocWindowProfile& profile, const QString& text, bool byCode);

// The search filter of a member: its profile decides which rows it lists.
DocSearch::SearchFilter searchFilterOf(const DocWindowProfile& profile);
// A search's rows as the line editor takes them; a refused search lists nothing.
FoundProducts foundOf(const DocSearch::SearchResult& result);

// The advanced search: by group, sub-group and description, in the member's form of it.
// In the two-query forms nothing is listed (ran false) while group and sub-group are
// both empty.
struct GroupFound : FoundProducts {
    bool ran = true;
};
GroupFound searchByGroup(const DocWindowProfile& profile, DocSearch::GroupSearch form,
                         const DocSearch::GroupQuery& query);

// The group names the advanced search offers: every group but the supplies, by name.
// An unreadable table offers none (the details go to the error log).
QStringList saleGroups();

}  // namespace Documents
