#pragma once
// Copying data from an earlier installation of this program (the daz.db and red1.db
// of its data folder) into the current data folder. The catalogue copy brings the
// sub-categories, products and stock rows that are not here yet; running it again
// brings nothing twice. Each copy is one transaction; the earlier installation is
// only read.
#include "base/outcome.h"

#include <QString>
#include <vector>

namespace EarlierImport {

struct TableCount {
    QString table;
    int copied = 0;
    int present = 0;  // rows already here, left as they are
};

struct ImportOutcome : Outcome {
    std::vector<TableCount> tables;
};

// `subgrupos`, `articulos` and `almacen` of the earlier daz.db, with a `grupos` row
// for each category they name that is not here: a category is present when its name
// is; a sub-category when its category and name are; a product when its code is; a
// stock row when its product, store and use are. The stock of the earlier
// installation's own store comes into this installation's own store; a notice names
// each other store of the stock rows that this installation does not have.
ImportOutcome importCatalogue(const QString& sourceFolder);
// The room-sale items (`almacen` of red1.db) replace the current ones.
ImportOutcome importRoomItems(const QString& sourceFolder);

// What the window shows for each table copied.
QString tableNotice(const TableCount& count);

}  // namespace EarlierImport
