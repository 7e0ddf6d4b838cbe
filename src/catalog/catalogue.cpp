#include "catalog/catalogue.h"

#include "catalog/stock_transfer.h"
#include "common/db.h"
#include "common/values.h"

#include <QSqlQuery>
#include <functional>

namespace Catalogue {

namespace {

const QString kAlmacen = QStringLiteral("almacen");

int changed(QSqlQuery q) { return q.numRowsAffected(); }

// The stock rows of the products a filter selects, and the rows filed under the same
// category (and sub-category) whose product is already gone; the stock row of a product
// that lives on elsewhere stays with it.
int deleteStockRows(QSqlDatabase db, const QString& productFilter, const QVariantList& params)
{
    return changed(
        Db::exec(db,
                 QStringLiteral("DELETE FROM almacen WHERE id_articulo IN (SELECT id_articulo FROM articulos "
                                "WHERE %1) OR (%1 AND NOT EXISTS (SELECT 1 FROM articulos p "
                                "WHERE p.id_articulo = almacen.id_articulo))")
                     .arg(productFilter),
                 params + params, kAlmacen));
}

// Runs a delete as one transaction; a database failure rolls it back whole and is
// reported in the outcome.
DeleteOutcome runDelete(QSqlDatabase db, const QString& what, const std::function<void(DeleteOutcome&)>& steps)
{
    DeleteOutcome out;
    try {
        Transaction tx(db);
        steps(out);
        tx.commit();
    } catch (const DbError& e) {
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
    return {QStringLiteral("SELECT * FROM almacen_artic WHERE grupo = ? AND subgrupo = ? AND local = ? "
                           "ORDER BY articulo, orden"),
            {grupo, subgrupo, local}};
}

Listing allStoreLines() { return {QStringLiteral("SELECT * FROM almacen_artic ORDER BY articulo, orden"), {}}; }

Listing noStoreLines() { return {QStringLiteral("SELECT * FROM almacen_artic WHERE 0"), {}}; }

QString secondDescription(QSqlDatabase db, const QString& subgrupo)
{
    return Db::scalar(db,
                      QStringLiteral("SELECT descripcion2 FROM subgrupos WHERE subgrupo = ? ORDER BY id_subgrupo "
                                     "LIMIT 1"),
                      {subgrupo}, QStringLiteral("subgrupos"))
        .toString();
}

DeleteOutcome deleteCategory(QSqlDatabase db, const QString& grupo)
{
    return runDelete(db, QStringLiteral("la eliminacion del grupo %1").arg(grupo), [&](DeleteOutcome& out) {
        out.stockRows = deleteStockRows(db, QStringLiteral("grupo = ?"), {grupo});
        out.products = changed(Db::exec(db, QStringLiteral("DELETE FROM articulos WHERE grupo = ?"), {grupo},
                                        QStringLiteral("articulos")));
        out.subcategories = changed(Db::exec(db, QStringLiteral("DELETE FROM subgrupos WHERE grupo = ?"), {grupo},
                                             QStringLiteral("subgrupos")));
        out.categories = changed(
            Db::exec(db, QStringLiteral("DELETE FROM grupos WHERE grupo = ?"), {grupo}, QStringLiteral("grupos")));
    });
}

DeleteOutcome deleteSubcategory(QSqlDatabase db, const QString& grupo, const QString& subgrupo)
{
    return runDelete(db, QStringLiteral("la eliminacion del subgrupo %1").arg(subgrupo), [&](DeleteOutcome& out) {
        const QVariantList pair{grupo, subgrupo};
        out.stockRows = deleteStockRows(db, QStringLiteral("grupo = ? AND subgrupo = ?"), pair);
        out.products = changed(Db::exec(db, QStringLiteral("DELETE FROM articulos WHERE grupo = ? AND subgrupo = ?"),
                                        pair, QStringLiteral("articulos")));
        out.subcategories =
            changed(Db::exec(db, QStringLiteral("DELETE FROM subgrupos WHERE grupo = ? AND subgrupo = ?"), pair,
                             QStringLiteral("subgrupos")));
    });
}

DeleteOutcome deleteProduct(QSqlDatabase db, const QString& idArticulo)
{
    return runDelete(db, QStringLiteral("la eliminacion del articulo %1").arg(idArticulo), [&](DeleteOutcome& out) {
        out.stockRows =
            changed(Db::exec(db, QStringLiteral("DELETE FROM almacen WHERE id_articulo = ?"), {idArticulo}, kAlmacen));
        out.products = changed(Db::exec(db, QStringLiteral("DELETE FROM articulos WHERE id_articulo = ?"), {idArticulo},
                                        QStringLiteral("articulos")));
    });
}

QString askDeleteCategory() { return QStringLiteral("desea eliminar este grupo?"); }
QString askDeleteSubcategory() { return QStringLiteral("desea eliminar este subgrupo?"); }
QString askDeleteProduct() { return QStringLiteral("desea eliminar este artículo?"); }
QString deleteTitle() { return QStringLiteral("ADVERTENCIA"); }
QString msgStockNotNumber() { return QStringLiteral("EL STOCK DEBE SER UN NUMERO MAYOR O IGUAL A CERO"); }
QString msgStockLevel() { return QStringLiteral("SOLO UN USUARIO DE NIVEL 1 PUEDE CORREGIR EL STOCK"); }

bool mayCorrectStock(int nivelUsuario) { return nivelUsuario == 1; }

Outcome correctStock(QSqlDatabase db, const StockLine& line, const QString& typed, int nivelUsuario,
                     const QString& usuario)
{
    if (!mayCorrectStock(nivelUsuario)) return Outcome::refused(msgStockLevel());
    if (!isNumeric(typed) || Val(typed) < 0) return Outcome::refused(msgStockNotNumber());
    StockTransfer::StockCorrection c;
    c.idArticulo = line.idArticulo;
    c.articulo = line.articulo;
    c.codLocal = line.codLocal;
    c.codU = line.codU;
    c.stockActual = Val(typed);
    c.usuario = usuario;
    try {
        return StockTransfer::correctPackageStock(db, c);
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("el stock de %1").arg(line.articulo));
    }
}

}  // namespace Catalogue
