#pragma once
// What the movement report window lists besides the stock card: the product picker's
// articles (all of them, or the current store's whose name begins with a typed text),
// the group list, and the inks table its copy frm_mov5 shows. No widgets; throws DbError.
#include "stock/stock_lists.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace StockCardPicker {

// The picker's columns: grupo, subgrupo, articulo, id_articulo, descripcion; or only
// id_articulo and articulo.
enum class Layout { FiveColumns, TwoColumns };

// Where a page of the product list ended: the name, code, store and use of its last
// stock row. A default one stands before the first row.
struct PageEnd {
    bool any = false;    // a row was read
    bool named = false;  // the last row's product has a name
    QString articulo, id, local, uso;
    bool productGoesOn = true;  // the last row's product may have stock rows after it
};
struct ProductPage {
    StockLists::Table table;
    PageEnd end;  // `after` itself when no row came
};
// Every stock row of a product, ordered by name ("Buscar todos los productos"), a page
// at a time as the picker shows them while its user scrolls: up to `count` rows after
// `after`. The rows go by name, then by code, store and use; products without a name
// come first. Each page is read on the indexes of the names and of the stock rows, so
// the page deep in the list costs what the first one does.
ProductPage productPage(QSqlDatabase db, Layout layout, const PageEnd& after, int count);
// The articles of `store` whose name matches the typed text followed by "*" (the old
// wildcards keep their meaning, a quote is text), in the database's order ("Buscar").
StockLists::Table byName(QSqlDatabase db, Layout layout, const QString& typed, const QString& store);
// The column of the article's code and of its name in a layout.
int codeColumn(Layout layout);
int nameColumn(Layout layout);

// Every group name of `grupos`, ordered by name.
QStringList groups(QSqlDatabase db);
// Every ink of `tintas`, ordered by id_tinta.
StockLists::Table inks(QSqlDatabase db);

}  // namespace StockCardPicker
