#include "stock/stock_card_picker.h"

#include "common/db.h"

namespace StockCardPicker {

namespace {
const QString kView = QStringLiteral("consulta_para_ventas");

QStringList columns(Layout layout)
{
    if (layout == Layout::TwoColumns) return {QStringLiteral("id_articulo"), QStringLiteral("articulo")};
    return {QStringLiteral("grupo"), QStringLiteral("subgrupo"), QStringLiteral("articulo"),
            QStringLiteral("id_articulo"), QStringLiteral("descripcion")};
}
}  // namespace

StockLists::Table productPage(QSqlDatabase db, Layout layout, int first, int count)
{
    return StockLists::read(db, {kView, columns(layout), {}, {std::max(0, count), std::max(0, first)}},
                            QStringLiteral("articulo LIMIT ? OFFSET ?"));
}

StockLists::Table byName(QSqlDatabase db, Layout layout, const QString& typed, const QString& store)
{
    const QString pattern = Db::likeFromWildcards(typed + u'*');
    return StockLists::read(
        db,
        {kView, columns(layout), QStringLiteral("cod_local = ? AND articulo LIKE ? ESCAPE '\\'"), {store, pattern}});
}

int codeColumn(Layout layout) { return layout == Layout::TwoColumns ? 0 : 3; }
int nameColumn(Layout layout) { return layout == Layout::TwoColumns ? 1 : 2; }

QStringList groups(QSqlDatabase db)
{
    QStringList names;
    for (const QStringList& row :
         StockLists::read(db, {QStringLiteral("grupos"), {QStringLiteral("grupo")}}, QStringLiteral("grupo")).rows)
        names << row.value(0);
    return names;
}

StockLists::Table inks(QSqlDatabase db)
{
    return StockLists::read(db, {QStringLiteral("tintas")}, QStringLiteral("id_tinta"));
}

}  // namespace StockCardPicker
