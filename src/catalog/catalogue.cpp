/*
 * Builds the SQL behind the catalogue listings and carries out the deletes and the stock
 * correction. A listing is only text and values, handed back for the caller to run. The three
 * deletes give runDelete a WHERE fragment, its values and a function with the DELETE statements;
 * runDelete checks for products in use and then calls that function in the same transaction.
 * correctStock checks the user level and the typed text here and leaves the writing to
 * StockTransfer. Database errors from the deletes and the correction come back as outcomes, not as
 * exceptions.
 */
#include "catalog/catalogue.h"

#include "data/db.h"
#include "stock/stock_transfer.h"
#include "values/quantity_text.h"
#include "values/values.h"

#include <QSqlQuery>
#include <functional>

namespace Catalogue {

namespace {

const QString kAlmacen = QStringLiteral("almacen");

// Qt gives -1 when the driver cannot tell the number of rows, and that value passes through into
// the outcome.
int changed(QSqlQuery q) { return q.numRowsAffected(); }

// The stock rows of the products a filter selects, and the rows filed under the same
// category (and sub-category) whose product is already gone; the stock row of a product
// that lives on elsewhere stays with it.
int deleteStockRows(QSqlDatabase db, const QString& productFilter, const QVariantList& params)
{
    // The fragment goes in twice, so its values must too: for "grupo = ? AND subgrupo = ?" the
    // list becomes grupo, subgrupo, grupo, subgrupo. In the inner SELECT the column names mean
    // those of articulos; in the second use they mean those of almacen, so a fragment must name
    // columns both tables have. The first half reads articulos, so this must run before the
    // products are deleted: afterwards, rows filed under another category would no longer be
    // found.
    return changed(
        Db::exec(db,
                 QStringLiteral("DELETE FROM almacen WHERE id_articulo IN (SELECT id_articulo FROM articulos "
                                "WHERE %1) OR (%1 AND NOT EXISTS (SELECT 1 FROM articulos p "
                                "WHERE p.id_articulo = almacen.id_articulo))")
                     .arg(productFilter),
                 params + params, kAlmacen));
}

// The first product a filter selects that a document line, a market price or a
// composite product still names ("" when none does): such a product is not deleted, or
// those rows would name a product that no longer exists.
QString firstProductInUse(QSqlDatabase db, const QString& productFilter, const QVariantList& params)
{
    // The parentheses keep the fragment whole beside the AND. It stands here once, so the values
    // are passed once. The order by id makes a refusal name the lowest code in use. A product
    // already gone from articulos yields no row and so counts as not in use.
    return Db::scalar(db,
                      QStringLiteral("SELECT id_articulo FROM articulos p WHERE (%1) AND ("
                                     "EXISTS (SELECT 1 FROM det_doc_venta d WHERE d.id_articulo = p.id_articulo) OR "
                                     "EXISTS (SELECT 1 FROM det_doc_compra d WHERE d.id_articulo = p.id_articulo) OR "
                                     "EXISTS (SELECT 1 FROM precios_mercado m WHERE m.id_articulo = p.id_articulo) OR "
                                     "EXISTS (SELECT 1 FROM compuestos c WHERE c.id_artic = p.id_articulo "
                                     "OR c.id_mat = p.id_articulo)) ORDER BY id_articulo LIMIT 1")
                          .arg(productFilter),
                      params, QStringLiteral("articulos"))
        .toString();
}

// Runs a delete as one transaction, after checking inside it that no product to delete
// is still in use; a refusal or a database failure leaves everything as it was and is
// reported in the outcome.
DeleteOutcome runDelete(QSqlDatabase db, const QString& what, const QString& productFilter, const QVariantList& params,
                        const std::function<void(DeleteOutcome&)>& steps)
{
    DeleteOutcome out;
    try {
        Transaction tx(db);
        const QString inUse = firstProductInUse(db, productFilter, params);
        if (!inUse.isEmpty()) {
            // Returning here leaves the transaction without a commit, before any step has run.
            out.fail(msgProductInUse(inUse));
            return out;
        }
        steps(out);
        tx.commit();
    } catch (const DbError& e) {
        // A step may have filled in some counts before a later one failed. The failure goes into a
        // fresh outcome, so the caller never sees counts for rows that were not removed in the
        // end.
        DeleteOutcome failed;
        failed.failSave(e, what);
        return failed;
    }
    return out;
}

}  // namespace

Listing categories() { return {QStringLiteral("SELECT * FROM grupos ORDER BY rid"), {}}; }

Listing subcategories(const QString& grupo)
{
    return {QStringLiteral("SELECT * FROM subgrupos WHERE grupo = ? ORDER BY subgrupo, id_subgrupo"), {grupo}};
}

Listing products(const QString& grupo, const QString& subgrupo)
{
    return {QStringLiteral("SELECT * FROM articulos WHERE grupo = ? AND subgrupo = ? ORDER BY articulo, orden"),
            {grupo, subgrupo}};
}

Listing storeLines(const QString& grupo, const QString& subgrupo, const QString& local)
{
    // The browser reads these columns by position (Catalogue::StoreLine), so the column order of
    // almacen_artic matters: a column put in before the stock would shift what is shown, copied
    // and corrected.
    return {QStringLiteral("SELECT * FROM almacen_artic WHERE grupo = ? AND subgrupo = ? AND local = ? "
                           "ORDER BY articulo, orden"),
            {grupo, subgrupo, local}};
}

Listing allStoreLines() { return {QStringLiteral("SELECT * FROM almacen_artic ORDER BY articulo, orden"), {}}; }

// The false condition gives no rows but still all the columns, so headings and column positions
// hold for an empty list.
Listing noStoreLines() { return {QStringLiteral("SELECT * FROM almacen_artic WHERE 0"), {}}; }

QString secondDescription(QSqlDatabase db, const QString& subgrupo)
{
    // The same sub-category name may stand under several categories; the lowest id_subgrupo
    // decides.
    return Db::scalar(db,
                      QStringLiteral("SELECT descripcion2 FROM subgrupos WHERE subgrupo = ? ORDER BY id_subgrupo "
                                     "LIMIT 1"),
                      {subgrupo}, QStringLiteral("subgrupos"))
        .toString();
}

DeleteOutcome deleteCategory(QSqlDatabase db, const QString& grupo)
{
    // The steps capture by reference, which holds because runDelete calls them before it returns.
    return runDelete(db, QStringLiteral("la eliminacion del grupo %1").arg(grupo), QStringLiteral("grupo = ?"), {grupo},
                     [&](DeleteOutcome& out) {
                         // Stock rows go first, while the products that select them still exist;
                         // then products, sub-categories and the category itself, from the bottom
                         // up.
                         out.stockRows = deleteStockRows(db, QStringLiteral("grupo = ?"), {grupo});
                         out.products = changed(Db::exec(db, QStringLiteral("DELETE FROM articulos WHERE grupo = ?"),
                                                         {grupo}, QStringLiteral("articulos")));
                         out.subcategories =
                             changed(Db::exec(db, QStringLiteral("DELETE FROM subgrupos WHERE grupo = ?"), {grupo},
                                              QStringLiteral("subgrupos")));
                         out.categories = changed(Db::exec(db, QStringLiteral("DELETE FROM grupos WHERE grupo = ?"),
                                                           {grupo}, QStringLiteral("grupos")));
                     });
}

DeleteOutcome deleteSubcategory(QSqlDatabase db, const QString& grupo, const QString& subgrupo)
{
    return runDelete(
        db, QStringLiteral("la eliminacion del subgrupo %1").arg(subgrupo),
        QStringLiteral("grupo = ? AND subgrupo = ?"), {grupo, subgrupo}, [&](DeleteOutcome& out) {
            // The values must stay in the order of the placeholders, category first: sub-category
            // names are only looked up within their category.
            const QVariantList pair{grupo, subgrupo};
            out.stockRows = deleteStockRows(db, QStringLiteral("grupo = ? AND subgrupo = ?"), pair);
            out.products =
                changed(Db::exec(db, QStringLiteral("DELETE FROM articulos WHERE grupo = ? AND subgrupo = ?"), pair,
                                 QStringLiteral("articulos")));
            out.subcategories =
                changed(Db::exec(db, QStringLiteral("DELETE FROM subgrupos WHERE grupo = ? AND subgrupo = ?"), pair,
                                 QStringLiteral("subgrupos")));
        });
}

DeleteOutcome deleteProduct(QSqlDatabase db, const QString& idArticulo)
{
    return runDelete(db, QStringLiteral("la eliminacion del articulo %1").arg(idArticulo),
                     QStringLiteral("id_articulo = ?"), {idArticulo}, [&](DeleteOutcome& out) {
                         // Deletes by code without looking at articulos, so stock rows left behind
                         // by a product already gone are removed too. In that case the outcome
                         // counts stock rows but 0 products.
                         out.stockRows = changed(Db::exec(
                             db, QStringLiteral("DELETE FROM almacen WHERE id_articulo = ?"), {idArticulo}, kAlmacen));
                         out.products =
                             changed(Db::exec(db, QStringLiteral("DELETE FROM articulos WHERE id_articulo = ?"),
                                              {idArticulo}, QStringLiteral("articulos")));
                     });
}

QString askDeleteCategory() { return QStringLiteral("desea eliminar este grupo?"); }
QString askDeleteSubcategory() { return QStringLiteral("desea eliminar este subgrupo?"); }
QString askDeleteProduct() { return QStringLiteral("desea eliminar este artículo?"); }
QString deleteTitle() { return QStringLiteral("ADVERTENCIA"); }
QString msgProductInUse(const QString& idArticulo)
{
    return QStringLiteral(
               "No se puede eliminar: el artículo %1 figura en ventas, compras, precios de mercado o "
               "productos compuestos")
        .arg(idArticulo);
}
QString msgStockNotNumber() { return QStringLiteral("EL STOCK DEBE SER UN NUMERO ENTRE 0 Y 9999999"); }
QString msgStockLevel() { return QStringLiteral("SOLO UN USUARIO DE NIVEL 1 PUEDE CORREGIR EL STOCK"); }

bool mayCorrectStock(int nivelUsuario) { return nivelUsuario == 1; }

// Both ends are allowed: 0 and 9999999 pass, -1 and 10000000 do not. A NaN fails both comparisons
// and is refused.
bool stockCountInRange(double count) { return count >= 0 && count <= kMaxStockCount; }

std::optional<double> stockCount(const QString& typed)
{
    // Blank text is turned away before the reader sees it, so an emptied box can never be stored
    // as a count.
    if (typed.trimmed().isEmpty()) return std::nullopt;
    const Quantities::Read read = Quantities::read(typed, {QStringLiteral("El stock"), true});
    if (!read) return std::nullopt;
    // The reader gives thousandths; they are turned back into the stored value before the range
    // check, so the limits apply to packages.
    const double count = Quantities::stored(*read.thousandths);
    if (!stockCountInRange(count)) return std::nullopt;
    return count;
}

Outcome correctStock(QSqlDatabase db, const StockLine& line, const QString& typed, int nivelUsuario,
                     const QString& usuario)
{
    // The level comes before the text: a user of level 2 who types letters is told about the
    // level, not about the number.
    if (!mayCorrectStock(nivelUsuario)) return Outcome::refused(msgStockLevel());
    const auto count = stockCount(typed);
    if (!count) return Outcome::refused(msgStockNotNumber());
    StockTransfer::StockCorrection c;
    c.idArticulo = line.idArticulo;
    c.articulo = line.articulo;
    c.codLocal = line.codLocal;
    c.codU = line.codU;
    c.stockActual = *count;
    c.usuario = usuario;
    try {
        // The outcome of the write is handed on as it is, so a refusal decided there reaches the
        // user with its own message.
        return StockTransfer::correctPackageStock(db, c);
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("el stock de %1").arg(line.articulo));
    }
}

}  // namespace Catalogue
