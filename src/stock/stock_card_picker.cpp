#include "stock/stock_card_picker.h"

#include "data/db.h"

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

namespace {
// The picker's rows as consulta_para_ventas holds them, read from its tables so that the
// names' index (articulo, id_articulo) leads: the view starts from the stock rows and
// would sort every one of them for each page. The store and use close each row (the
// name and code are among the columns shown in either layout).
QString pageSelect(Layout layout)
{
    QStringList cols;
    for (const QString& c : columns(layout)) {
        if (c == QLatin1String("id_articulo"))
            cols << QStringLiteral("a.id_articulo");
        else if (c == QLatin1String("descripcion"))
            cols << QStringLiteral("mc.descripcion");
        else
            cols << QStringLiteral("p.") + c;
    }
    return QStringLiteral(
               "SELECT %1, a.cod_local, a.cod_u FROM articulos p"
               " JOIN almacen a ON a.id_articulo = p.id_articulo"
               " LEFT JOIN subgrupos s ON s.id_subgrupo = (SELECT s1.id_subgrupo FROM subgrupos s1"
               " WHERE s1.grupo = p.grupo AND s1.subgrupo = p.subgrupo ORDER BY s1.id_subgrupo LIMIT 1)"
               " LEFT JOIN medidas_compras mc ON mc.rid = (SELECT m2.rid FROM medidas_compras m2"
               " WHERE m2.medida_compra = s.medida_compra ORDER BY m2.rid LIMIT 1)")
        .arg(cols.join(QStringLiteral(", ")));
}

// Appends up to `count` rows of `where` (ordered by `orderBy`) to `page`, moving its end.
// One row more is read to tell whether the last product goes on after the page.
void readInto(QSqlDatabase db, Layout layout, const QString& where, QVariantList params, const QString& orderBy,
              int count, ProductPage& page)
{
    if (count <= 0) return;
    params << count + 1;
    const int shown = int(columns(layout).size());
    Db::TextRead how;
    how.params = params;
    QStringList names;
    how.columns = &names;
    how.realText = [](double v) { return QString::number(v, 'g', 15); };
    const QString sql =
        pageSelect(layout) + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY ") + orderBy + " LIMIT ?";
    int read = 0;
    Db::readText(db, sql, kView, how, [&](const Db::TextRow& row) {
        if (++read > count) {
            page.end.productGoesOn = row.text(codeColumn(layout)).compare(page.end.id, Qt::CaseInsensitive) == 0;
            return;
        }
        QStringList cells;
        cells.reserve(shown);
        for (int c = 0; c < shown; ++c) cells << row.text(c);
        page.table.rows << cells;
        page.end.any = true;
        page.end.named = !row.isNull(nameColumn(layout));
        page.end.articulo = cells.value(nameColumn(layout));
        page.end.id = cells.value(codeColumn(layout));
        page.end.local = row.text(shown);
        page.end.uso = row.text(shown + 1);
        page.end.productGoesOn = false;
    });
}
}  // namespace

ProductPage productPage(QSqlDatabase db, Layout layout, const PageEnd& after, int count)
{
    ProductPage page;
    page.table.columns = columns(layout);
    page.end = after;
    auto left = [&] { return count - int(page.table.rows.size()); };
    const QString byStore = QStringLiteral("a.cod_local, a.cod_u");
    // The rest of the stock rows of the product the last page ended in.
    if (after.any && after.productGoesOn)
        readInto(db, layout, QStringLiteral("p.id_articulo = ? AND (a.cod_local, a.cod_u) > (?, ?)"),
                 {after.id, after.local, after.uso}, byStore, left(), page);
    // The products without a name, by code.
    if (!after.any)
        readInto(db, layout, QStringLiteral("p.articulo IS NULL"), {}, QStringLiteral("p.id_articulo, ") + byStore,
                 left(), page);
    else if (!after.named)
        readInto(db, layout, QStringLiteral("p.articulo IS NULL AND p.id_articulo > ?"), {after.id},
                 QStringLiteral("p.id_articulo, ") + byStore, left(), page);
    // The named products after the last one shown.
    const QString order = QStringLiteral("p.articulo, p.id_articulo, ") + byStore;
    if (!after.named)
        readInto(db, layout, QStringLiteral("p.articulo IS NOT NULL"), {}, order, left(), page);
    else
        readInto(db, layout, QStringLiteral("(p.articulo, p.id_articulo) > (?, ?)"), {after.articulo, after.id}, order,
                 left(), page);
    return page;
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
