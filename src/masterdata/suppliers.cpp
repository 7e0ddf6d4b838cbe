// The suppliers.
#include "masterdata/suppliers.h"

#include "common/db.h"

#include <QSqlQuery>

namespace Suppliers {

// Deletes the supplier only if no purchase document or market price refers to it; a refusal or a
// DbError comes back in the Outcome.
Outcome remove(qint64 id)
{
    const QString table = QStringLiteral("proveedores");
    Outcome out;
    try {
        QSqlDatabase db = Db::get(QStringLiteral("daz"));
        Transaction tx(db);
        // EXISTS yields a value even when nothing matches; the id is bound once per placeholder.
        const bool used =
            Db::scalar(db,
                       QStringLiteral("SELECT EXISTS (SELECT 1 FROM doc_compra WHERE id_proveedor = ?)"
                                      " OR EXISTS (SELECT 1 FROM precios_mercado WHERE id_proveedor = ?)"),
                       {id, id}, table)
                .toBool();
        if (used)
            return out.fail(
                QStringLiteral("No se puede eliminar el proveedor: figura en compras o en precios de mercado"));
        QSqlQuery q = Db::exec(db, QStringLiteral("DELETE FROM proveedores WHERE id_proveedor = ?"), {id}, table);
        // No row affected means the id was already gone, which is reported as a failure and
        // returns before the commit.
        if (q.numRowsAffected() < 1) return out.fail(QStringLiteral("El proveedor ya no existe"));
        tx.commit();
    } catch (const DbError& e) {
        return out.failSave(e, QStringLiteral("la eliminacion del proveedor %1").arg(id));
    }
    return out;
}

}  // namespace Suppliers
