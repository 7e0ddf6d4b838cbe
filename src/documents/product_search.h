#pragma once
// The product search of a document window, as the line editor takes its rows: the
// member's profile decides which rows it lists, and each found row becomes the
// product the editor is handed.
#include "common/outcome.h"
#include "documents/line_rules.h"
#include "documents/profile.h"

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

}  // namespace Documents
