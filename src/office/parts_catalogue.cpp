/*
 * Writes changes to components and suppliers' offers into the base1 database and reports each
 * result as an Outcome. Every change opens its own Transaction and commits last, so a refusal
 * returns with nothing committed. The single-row updates and the offer delete share changeOne(),
 * which takes zero affected rows to mean that the row has gone.
 */
#include "office/parts_catalogue.h"

#include "base/clock.h"
#include "data/db.h"
#include "values/values.h"

#include <QSqlQuery>

namespace {

const QString kPartes = QStringLiteral("partes");
const QString kArticulo = QStringLiteral("articulo");

QSqlDatabase base1() { return Db::get(QStringLiteral("base1")); }

// Runs a change of one row and reports a row that no longer exists.
Outcome changeOne(const QString& sql, const QVariantList& params, const QString& table)
{
    QSqlDatabase db = base1();
    Transaction t(db);
    QSqlQuery q = Db::exec(db, sql, params, table);
    if (q.numRowsAffected() < 1) return Outcome::refused(PartsCatalogue::msgGone());
    t.commit();
    return {};
}

}  // namespace

QString PartsCatalogue::msgAskDeleteComponent() { return QStringLiteral("desea eliminar este componente?"); }
QString PartsCatalogue::msgAskDeleteOffer() { return QStringLiteral("desea eliminar este proveedor?"); }
QString PartsCatalogue::msgHasOffers()
{
    return QStringLiteral("Este componente tiene precios de proveedores; eliminelos antes de borrarlo");
}
QString PartsCatalogue::msgGone() { return QStringLiteral("El registro ya no existe; la lista se ha actualizado"); }
QString PartsCatalogue::msgBadPrice() { return QStringLiteral("El precio debe ser un numero"); }
QString PartsCatalogue::msgSearchRows()
{
    return QStringLiteral(
        "La lista muestra productos buscados, no componentes; elija un grupo para ver o cambiar "
        "sus componentes");
}

PartsCatalogue::AddOutcome PartsCatalogue::addComponent(const QString& name, const QString& group)
{
    QSqlDatabase db = base1();
    Transaction t(db);
    AddOutcome o;
    // COALESCE turns the null MAX of an empty table into 0, so the first number is 1; with 41 as
    // the highest the next is 42. Deleting the highest component frees its number for the next one
    // added.
    o.id =
        Db::scalar(db, QStringLiteral("SELECT COALESCE(MAX(id_partes), 0) + 1 FROM partes"), {}, kPartes).toLongLong();
    Db::exec(db, QStringLiteral("INSERT INTO partes (id_partes, partes, descripcion, grupo) VALUES (?, ?, ' ', ?)"),
             {o.id, name, group}, kPartes);
    t.commit();
    return o;
}

Outcome PartsCatalogue::renameComponent(qint64 id, const QString& name, const QString& description,
                                        const QString& group)
{
    return changeOne(QStringLiteral("UPDATE partes SET partes = ?, descripcion = ?, grupo = ? WHERE id_partes = ?"),
                     {name, description + u' ', group, id}, kPartes);
}

Outcome PartsCatalogue::deleteComponent(qint64 id)
{
    QSqlDatabase db = base1();
    Transaction t(db);
    // addComponent() can give a deleted component's number out again, and offers left behind would
    // then show up under the new component. The count therefore comes before the DELETE, in the
    // same transaction.
    if (Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM articulo WHERE id_partes = ?"), {id}, kArticulo).toInt() >
        0)
        return Outcome::refused(msgHasOffers());
    QSqlQuery q = Db::exec(db, QStringLiteral("DELETE FROM partes WHERE id_partes = ?"), {id}, kPartes);
    if (q.numRowsAffected() < 1) return Outcome::refused(msgGone());
    t.commit();
    return {};
}

PartsCatalogue::AddOutcome PartsCatalogue::addOffer(qint64 supplierId, qint64 partId, const QString& observation)
{
    QSqlDatabase db = base1();
    Transaction t(db);
    AddOutcome o;
    // RETURNING hands back the key of the inserted row in the same statement, so no second query
    // has to find it.
    o.id = Db::scalar(db,
                      QStringLiteral("INSERT INTO articulo (id_proveedor, id_partes, fecha, precio, observ) "
                                     "VALUES (?, ?, ?, 0, ?) RETURNING id"),
                      {supplierId, partId, toDayCount(Clock::today()), observation + u' '}, kArticulo)
               .toLongLong();
    t.commit();
    return o;
}

Outcome PartsCatalogue::setPrice(qint64 offerId, const QString& priceText)
{
    const QString text = priceText.trimmed();
    // Tested before Val() converts the text, so a non-number is refused and not stored as some
    // other value.
    if (!isNumeric(text)) return Outcome::refused(msgBadPrice());
    // The date moves with the price, so a repriced offer rises in a list sorted latest first.
    return changeOne(QStringLiteral("UPDATE articulo SET precio = ?, fecha = ? WHERE id = ?"),
                     {Val(text), toDayCount(Clock::today()), offerId}, kArticulo);
}

Outcome PartsCatalogue::deleteOffer(qint64 offerId)
{
    return changeOne(QStringLiteral("DELETE FROM articulo WHERE id = ?"), {offerId}, kArticulo);
}
