/*
 * Builds the SQL and bound values of the hotel's product listings, and files a product under
 * another sub-category. The listing functions only return text and parameters for the caller to
 * run; the price lists share one column list and the searches one template. moveProduct works on
 * the connection it is given and reports each refusal or failure through an Outcome.
 */
#include "catalog/hotel_catalogue.h"

#include "data/db.h"

namespace HotelCatalogue {

namespace {

// The price list's columns, in the order the window addresses them.
const QString kPriceColumns = QStringLiteral(
    "SELECT id_articulo, grupo, subgrupo, articulo, marca, modelo, signomv, PV, PV1, PV2, moneda_venta, "
    "observacion, \"articulos.descripcion\" FROM almacen_artic2");

// %1 takes a column name written in this file, never the user's text, which goes to the
// placeholder. The ESCAPE character has to stay the one Db::likePrefix puts before wildcards.
const QString kSearch = QStringLiteral("SELECT * FROM articulos1 WHERE %1 LIKE ? ESCAPE '\\' ORDER BY articulo");

QString likeContaining(const QString& text)
{
    // The prefix form escapes the text; a leading "%" makes it match anywhere.
    return QLatin1Char('%') + Db::likePrefix(text);
}

}  // namespace

Listing newestStoreLines() { return {QStringLiteral("SELECT * FROM almacen_artic ORDER BY orden DESC, articulo"), {}}; }

Listing subcategoryCatalogue()
{
    return {QStringLiteral("SELECT id_subgrupo, grupo, subgrupo, descripcion2 FROM subgrupos ORDER BY grupo, subgrupo"),
            {}};
}

Listing priceList(const QString& grupo, const QString& subgrupo)
{
    return {kPriceColumns + QStringLiteral(" WHERE grupo = ? AND subgrupo = ? ORDER BY articulo, orden"),
            {grupo, subgrupo}};
}

Listing wholePriceList() { return {kPriceColumns + QStringLiteral(" ORDER BY articulo, orden"), {}}; }

Listing searchByCode(const QString& text)
{
    return {kSearch.arg(QStringLiteral("id_articulo")), {Db::likePrefix(text)}};
}

Listing searchByName(const QString& text) { return {kSearch.arg(QStringLiteral("articulo")), {Db::likePrefix(text)}}; }

Listing searchByDescription(const QString& text)
{
    // The inner quotes make this one column whose name contains a dot, not a column of a table
    // named articulos.
    return {kSearch.arg(QStringLiteral("\"articulos.descripcion\"")), {likeContaining(text)}};
}

QString msgMoveTarget() { return QStringLiteral("DEBE ESCOGER LA CATEGORIA Y LA SUB CATEGORIA DE DESTINO"); }
QString msgMoveNoProduct() { return QStringLiteral("EL PRODUCTO NO EXISTE"); }
QString msgMoved() { return QStringLiteral("ok"); }

Outcome moveProduct(QSqlDatabase db, const QString& idArticulo, const QString& grupo, const QString& subgrupo)
{
    if (grupo.trimmed().isEmpty() || subgrupo.trimmed().isEmpty()) return Outcome::refused(msgMoveTarget());
    try {
        Transaction tx(db);
        // Category and sub-category are checked as a pair, so a name that exists only under
        // another category is refused.
        const bool targetExists =
            Db::scalar(db, QStringLiteral("SELECT 1 FROM subgrupos WHERE grupo = ? AND subgrupo = ?"),
                       {grupo, subgrupo}, QStringLiteral("subgrupos"))
                .isValid();
        if (!targetExists) return Outcome::refused(msgMoveTarget());
        const int moved =
            Db::exec(db, QStringLiteral("UPDATE articulos SET grupo = ?, subgrupo = ? WHERE id_articulo = ?"),
                     {grupo, subgrupo, idArticulo}, QStringLiteral("articulos"))
                .numRowsAffected();
        if (moved == 0) return Outcome::refused(msgMoveNoProduct());
        // The row count is not checked here: a product without stock rows is still moved.
        Db::exec(db, QStringLiteral("UPDATE almacen SET grupo = ?, subgrupo = ? WHERE id_articulo = ?"),
                 {grupo, subgrupo, idArticulo}, QStringLiteral("almacen"));
        tx.commit();
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("el cambio de grupo del articulo %1").arg(idArticulo));
    }
    return Outcome{}.notice(msgMoved());
}

}  // namespace HotelCatalogue
