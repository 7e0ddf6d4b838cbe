// The client record.
#include "masterdata/clients.h"

#include "common/db.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Clients {

namespace {

const QString kTable = QStringLiteral("clientes");

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// Stores an empty name as one space. add() and update() both write the name through here, so the
// two agree.
QString storedName(const QString& typed) { return typed.isEmpty() ? QStringLiteral(" ") : typed; }

// Column names come from the query's record and not from a row, so a result without rows still
// carries them and the editor can draw its headings over an empty list.
Listing read(QSqlQuery& q)
{
    Listing out;
    const QSqlRecord record = q.record();
    for (int c = 0; c < record.count(); ++c) out.columns << record.fieldName(c);
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < record.count(); ++c) row << q.value(c);
        out.rows << row;
    }
    return out;
}

// Takes the caller's connection, so that remove() asks within the same transaction that deletes.
bool referenced(QSqlDatabase db, qint64 id)
{
    // Sales documents, delivery notes and instalments keep the number; the older
    // stock movements keep it as text.
    const QVariant found = Db::scalar(db,
                                      QStringLiteral("SELECT EXISTS (SELECT 1 FROM doc_venta WHERE id_cliente = ?)"
                                                     " OR EXISTS (SELECT 1 FROM doc_gr WHERE id_cliente = ?)"
                                                     " OR EXISTS (SELECT 1 FROM credito WHERE id_cliente = ?)"
                                                     " OR EXISTS (SELECT 1 FROM kardex WHERE id_cliente = ?)"),
                                      {id, id, id, QString::number(id)}, kTable);
    return found.toBool();
}

}  // namespace

// An empty table gives MAX as NULL, so the first number is 1; with 41 as the highest the next is
// 42. Gaps lower down are not filled, but deleting the highest client frees its number for the
// next one. Call it in the transaction that inserts, as add() does, so the number is not fetched
// long before its use.
qint64 nextNumber(QSqlDatabase db)
{
    return Db::scalar(db, QStringLiteral("SELECT IFNULL(MAX(id_cliente), 0) + 1 FROM clientes"), {}, kTable)
        .toLongLong();
}

AddOutcome add(const Fields& f)
{
    AddOutcome out;
    const QString what = QStringLiteral("el cliente %1").arg(f.nombre.trimmed());
    try {
        QSqlDatabase db = daz();
        // Opened before the duplicate check, so the check, the new number and the insert belong to
        // one transaction.
        Transaction tx(db);
        // The name is compared with the column's own collation: letter case ignored.
        if (Db::scalar(db, QStringLiteral("SELECT 1 FROM clientes WHERE nombre = ? LIMIT 1"), {f.nombre}, kTable)
                .isValid()) {
            out.fail(QStringLiteral("El cliente ya existe"));
            return out;
        }
        const qint64 id = nextNumber(db);
        Db::exec(db,
                 QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIFONO, CLIDIRE, CLIRUC, clidifa)"
                                " VALUES (?, ?, ?, ?, ?, ?)"),
                 {id, storedName(f.nombre), f.clifono, f.clidire, f.cliruc, f.clidifa}, kTable);
        tx.commit();
        // Set only after the commit, so an add that failed does not report a number.
        out.id = id;
    } catch (const DbError& e) {
        out.failSave(e, what);
        return out;
    }
    out.notice(QStringLiteral("El cliente ha sido grabado"));
    return out;
}

// Finds the row by number and not by name, which is what lets a client be renamed. Returning
// before commit() reports the failure without saving.
Outcome update(qint64 id, const Fields& f)
{
    Outcome out;
    try {
        QSqlDatabase db = daz();
        Transaction tx(db);
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("UPDATE clientes SET nombre = ?, CLIFONO = ?, CLIDIRE = ?, CLIRUC = ?,"
                                              " clidifa = ? WHERE id_cliente = ?"),
                               {storedName(f.nombre), f.clifono, f.clidire, f.cliruc, f.clidifa, id}, kTable);
        if (q.numRowsAffected() < 1) return out.fail(QStringLiteral("El cliente no existe"));
        tx.commit();
    } catch (const DbError& e) {
        return out.failSave(e, QStringLiteral("el cliente %1").arg(f.nombre.trimmed()));
    }
    return out.notice(QStringLiteral("El cliente ha sido grabado"));
}

// The caller supplies the success text, since the button and the Delete key word it differently.
Outcome remove(qint64 id, const QString& doneText)
{
    const QString refused =
        QStringLiteral("No se pudo borrar al cliente, posiblemente tiene datos relacionados, o figure en las facturas");
    Outcome out;
    try {
        QSqlDatabase db = daz();
        Transaction tx(db);
        // Asked before the DELETE, so a client named in a document is refused and its documents
        // keep a valid number.
        if (referenced(db, id)) return out.fail(refused);
        QSqlQuery q = Db::exec(db, QStringLiteral("DELETE FROM clientes WHERE id_cliente = ?"), {id}, kTable);
        // A number no longer in the table gets the same refusal as a client in use.
        if (q.numRowsAffected() < 1) return out.fail(refused);
        tx.commit();
    } catch (const DbError& e) {
        return out.failSave(e, QStringLiteral("la eliminacion del cliente %1").arg(id));
    }
    return out.notice(doneText);
}

bool isReferenced(qint64 id) { return referenced(daz(), id); }

// Returns nullopt when no client has the number. A DbError is not caught here, unlike in add(),
// update() and remove(); it goes on to the caller.
std::optional<Fields> find(qint64 id)
{
    QSqlQuery q = Db::exec(daz(),
                           QStringLiteral("SELECT nombre, CLIFONO, CLIDIRE, CLIRUC, clidifa FROM clientes"
                                          " WHERE id_cliente = ?"),
                           {id}, kTable);
    if (!q.next()) return std::nullopt;
    // The same order as the SELECT and as boxes() in the client editor.
    return Fields{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                  q.value(4).toString()};
}

Listing listAll()
{
    // Address comes before telephone, the reverse of Fields, and the editor's fixed headings rely
    // on this order. Sorting by number as well keeps clients of equal name in a steady order.
    QSqlQuery q = Db::exec(daz(),
                           QStringLiteral("SELECT id_cliente, nombre, clidire, clifono, CLIRUC, clidifa FROM clientes"
                                          " ORDER BY nombre, id_cliente"),
                           {}, kTable);
    return read(q);
}

Listing search(const QString& piece)
{
    // The % in front lets the piece match beyond the start of a name. The doubled backslash is C++
    // escaping: the database sees a single one as the escape character.
    QSqlQuery q = Db::exec(daz(),
                           QStringLiteral("SELECT id_cliente, nombre, clidire, clifono, CLIRUC FROM clientes"
                                          " WHERE nombre LIKE ? ESCAPE '\\' ORDER BY nombre, id_cliente"),
                           {QStringLiteral("%") + Db::likePrefix(piece)}, kTable);
    return read(q);
}

}  // namespace Clients
