#pragma once
// Unpacking from a document window: one whole package of the product in the search
// grid opened into loose units, in the current store and use "1", with its movement
// row, in one transaction (the catalogue's unpacking does the work). The document being
// entered is not touched.
#include "catalog/product_picker.h"

#include <QSqlDatabase>
#include <QString>

namespace Documents {

// "Esta seguro que desea desempacar?": asked before anything is read.
QString unpackQuestion();
// "ADVERTENCIA": the question's title.
QString unpackTitle();

struct UnpackRequest {
    QString productId;
    QString article;  // for the movement row
    QString store;    // cod_local_predefinido
    int level = 0;    // nivel_usuario: every level but 5 may unpack here
    QString user;
};

// Refused (nothing read or written) for a level-5 user or when no product is chosen;
// otherwise the catalogue's unpacking: refused when the store has no stock row or no
// whole package of it, or its unit does not say how many units a package holds. The
// done message is a notice, given once both rows are written.
ProductPicker::UnpackOutcome unpackPackage(QSqlDatabase db, const UnpackRequest& request);

}  // namespace Documents
