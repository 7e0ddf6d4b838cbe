#include "rooms/auxiliary_lists.h"

#include "data/db.h"

#include <QSqlRecord>

namespace AuxiliaryLists {

namespace {

Listing read(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    Listing l;
    QSqlQuery q = Db::exec(db, sql, params, table);
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) l.columns << rec.fieldName(c);
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < rec.count(); ++c) row << Db::text(q, c);
        l.rows.push_back(row);
    }
    return l;
}

}  // namespace

Listing groupProducts(QSqlDatabase daz, const QString& group)
{
    return read(daz, QStringLiteral("SELECT * FROM articulos1 WHERE grupo = ?"), {group}, QStringLiteral("articulos1"));
}

Listing campaignActions(QSqlDatabase daz)
{
    return read(daz, QStringLiteral("SELECT * FROM acciones ORDER BY id_accion"), {}, QStringLiteral("acciones"));
}

QString deleteGroupQuestion(const QString& group)
{
    return QStringLiteral(
               "Se eliminaran todos los productos del grupo %1 con su stock, y todas las filas de la tabla "
               "historico1.\nDesea continuar?")
        .arg(group);
}

DeleteOutcome deleteGroup(const QString& group)
{
    DeleteOutcome out;
    try {
        QSqlDatabase db = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
        Transaction tx(db);
        out.products = Db::scalar(db, QStringLiteral("SELECT count(*) FROM articulos WHERE grupo = ?"), {group},
                                  QStringLiteral("articulos"))
                           .toInt();
        Db::exec(db, QStringLiteral("DELETE FROM articulos1 WHERE grupo = ?"), {group}, QStringLiteral("articulos1"));
        out.reportRows = Db::exec(db, QStringLiteral("DELETE FROM red1.historico1"), {}, QStringLiteral("historico1"))
                             .numRowsAffected();
        tx.commit();
    } catch (const DbError& e) {
        DeleteOutcome failed;
        failed.failSave(e, QStringLiteral("la eliminacion del grupo ") + group);
        return failed;
    }
    out.notice(QStringLiteral("Se eliminaron %1 productos del grupo %2 y %3 filas de historico1")
                   .arg(out.products)
                   .arg(group)
                   .arg(out.reportRows));
    return out;
}

}  // namespace AuxiliaryLists
