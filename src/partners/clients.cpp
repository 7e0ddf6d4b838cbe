// The client record.
#include "partners/clients.h"

#include "data/db.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Clients {

namespace {

const QString kTable = QStringLiteral("clientes");

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// An empty name is stored as one blank; any other text goes in as typed.
QString storedName(const QString& typed) { return typed.isEmpty() ? QStringLiteral(" ") : typed; }

// Takes the column names before stepping through the rows, so a query without rows still returns
// its headings. Cells stay as variants and keep the type the driver gave them.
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

// One hit in any of the four tables is enough. It works on the connection it is given, so that
// remove() can ask within its own transaction.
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

// One above the highest number in use: after 41 comes 42, and an empty table starts at 1. Gaps are
// not filled, but deleting the highest client frees its number. Both add functions call it inside
// the transaction that inserts the row.
qint64 nextNumber(QSqlDatabase db)
{
    return Db::scalar(db, QStringLiteral("SELECT COALESCE(MAX(id_cliente), 0) + 1 FROM clientes"), {}, kTable)
        .toLongLong();
}

AddOutcome add(const Fields& f) { return add(daz(), f); }

// Takes the caller's connection; the overload above uses "daz". `out.id` is set after the commit,
// so a refused or failed save does not carry a number that was never stored.
AddOutcome add(QSqlDatabase db, const Fields& f)
{
    AddOutcome out;
    const QString what = QStringLiteral("el cliente %1").arg(f.nombre.trimmed());
    try {
        Transaction tx(db);
        // The name is compared with the column's own collation: letter case ignored.
        if (Db::scalar(db, QStringLiteral("SELECT 1 FROM clientes WHERE nombre = ? LIMIT 1"), {f.nombre}, kTable)
                .isValid()) {
            // Leaves before the commit with nothing written.
            out.fail(QStringLiteral("El cliente ya existe"));
            return out;
        }
        const qint64 id = nextNumber(db);
        Db::exec(db,
                 QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIFONO, CLIDIRE, CLIRUC, clidifa)"
                                " VALUES (?, ?, ?, ?, ?, ?)"),
                 {id, storedName(f.nombre), f.clifono, f.clidire, f.cliruc, f.clidifa}, kTable);
        tx.commit();
        out.id = id;
    } catch (const DbError& e) {
        // A database error becomes a message naming the client and does not reach the caller as an
        // exception. The transaction object has already been destroyed when this runs.
        out.failSave(e, what);
        return out;
    }
    out.notice(QStringLiteral("El cliente ha sido grabado"));
    return out;
}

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
        // No row touched is taken as an unknown number, and the function returns without
        // committing.
        if (q.numRowsAffected() < 1) return out.fail(QStringLiteral("El cliente no existe"));
        tx.commit();
    } catch (const DbError& e) {
        return out.failSave(e, QStringLiteral("el cliente %1").arg(f.nombre.trimmed()));
    }
    return out.notice(QStringLiteral("El cliente ha sido grabado"));
}

// `doneText` is the caller's own success message. A client with related records and a number that
// does not exist are refused with the same text.
Outcome remove(qint64 id, const QString& doneText)
{
    const QString refused =
        QStringLiteral("No se pudo borrar al cliente, posiblemente tiene datos relacionados, o figure en las facturas");
    Outcome out;
    try {
        QSqlDatabase db = daz();
        Transaction tx(db);
        // Asked before the delete and on the same connection, so a client that documents still
        // point to keeps its row.
        if (referenced(db, id)) return out.fail(refused);
        QSqlQuery q = Db::exec(db, QStringLiteral("DELETE FROM clientes WHERE id_cliente = ?"), {id}, kTable);
        if (q.numRowsAffected() < 1) return out.fail(refused);
        tx.commit();
    } catch (const DbError& e) {
        return out.failSave(e, QStringLiteral("la eliminacion del cliente %1").arg(id));
    }
    return out.notice(doneText);
}

bool isReferenced(qint64 id) { return referenced(daz(), id); }

// No value means there is no such client, which differs from a client whose fields are all empty.
// The SELECT order must follow the order of the members of Fields, since they are filled by
// position.
std::optional<Fields> find(qint64 id)
{
    QSqlQuery q = Db::exec(daz(),
                           QStringLiteral("SELECT nombre, CLIFONO, CLIDIRE, CLIRUC, clidifa FROM clientes"
                                          " WHERE id_cliente = ?"),
                           {id}, kTable);
    if (!q.next()) return std::nullopt;
    return Fields{Db::text(q, 0), Db::text(q, 1), Db::text(q, 2), Db::text(q, 3),
                  Db::text(q, 4)};
}

// The number breaks ties, so clients of the same name keep a fixed order.
Listing listAll()
{
    QSqlQuery q = Db::exec(daz(),
                           QStringLiteral("SELECT id_cliente, nombre, clidire, clifono, CLIRUC, clidifa FROM clientes"
                                          " ORDER BY nombre, id_cliente"),
                           {}, kTable);
    return read(q);
}

// The leading % lets the piece stand anywhere in the name, while Card::idsByName() matches from
// its beginning. ESCAPE makes a backslash in the pattern turn the next wildcard into a plain
// character. The listing has no clidifa column, unlike listAll().
Listing search(const QString& piece)
{
    QSqlQuery q = Db::exec(daz(),
                           QStringLiteral("SELECT id_cliente, nombre, clidire, clifono, CLIRUC FROM clientes"
                                          " WHERE nombre LIKE ? ESCAPE '\\' ORDER BY nombre, id_cliente"),
                           {QStringLiteral("%") + Db::likePrefix(piece)}, kTable);
    return read(q);
}

// ---- The client card ------------------------------------------------------------------

namespace Card {

using Parties::assignments;
using Parties::columnsOf;
using Parties::idList;
using Parties::numberText;
using Parties::readBoxes;
using Parties::stored;

namespace {

// The columns at positions 1 to 17, which the boxes keep.
QStringList boxColumns(QSqlDatabase db) { return columnsOf(db, kTable).mid(1, kBoxes); }

// Gives kBoxes values whatever the length of the list, with empty text standing in for missing
// boxes, so the values line up one to one with boxColumns().
QVariantList values(const QStringList& boxes)
{
    QVariantList out;
    for (int b = 0; b < kBoxes; ++b) out << stored(boxes.value(b));
    return out;
}
}  // namespace

QString msgNameRequired() { return QStringLiteral("debe escribir el nombre del cliente"); }
QString msgExists() { return QStringLiteral("EL CLIENTE YA EXISTE"); }

// Ordered by client number, so browsing after a name search follows the numbers and not the
// alphabet; idsByRuc() orders by name.
QList<qint64> idsByName(const QString& prefix)
{
    return idList(Db::exec(daz(),
                           QStringLiteral("SELECT id_cliente FROM clientes WHERE nombre LIKE ? ESCAPE '\\'"
                                          " ORDER BY id_cliente"),
                           {Db::likePrefix(prefix)}, kTable));
}

// Compares the whole text, with no wildcards. DETECTAR_REPETICION() just needs to know whether the
// list is empty.
QList<qint64> idsByNameEqual(const QString& name)
{
    return idList(Db::exec(
        daz(), QStringLiteral("SELECT id_cliente FROM clientes WHERE nombre = ? ORDER BY id_cliente"), {name}, kTable));
}

QList<qint64> idsByRuc(const QString& prefix)
{
    return idList(Db::exec(daz(),
                           QStringLiteral("SELECT id_cliente FROM clientes WHERE CLIRUC LIKE ? ESCAPE '\\'"
                                          " ORDER BY nombre, id_cliente"),
                           {Db::likePrefix(prefix)}, kTable));
}

// The columns are taken from the table by position at each call, so box b is the column at
// position b + 1: box 0 is the one right after the first column.
QStringList read(qint64 id) { return readBoxes(kTable, QStringLiteral("id_cliente"), id, boxColumns(daz())); }

// Fifteen significant digits hide the noise of binary fractions and drop trailing zeros: "0.3"
// less "0.1" gives "0.2", and "1000.50" less "250.25" gives "750.25".
QString balance(const QString& creditLine, const QString& sold)
{
    return QString::number(numberText(creditLine).toDouble() - numberText(sold).toDouble(), 'g', 15);
}

// Brings the boxes to the form in which they are stored. The window's saved() uses it too, so both
// work from the same texts. The list is first padded to kBoxes, which the indexing below depends
// on.
QStringList cleaned(QStringList boxes)
{
    while (boxes.size() < kBoxes) boxes << QString();
    boxes[kDni] = numberText(boxes[kDni]);
    const QString line = numberText(boxes[kCreditLine]);
    // The balance is worked out again when tidying changes the credit line's text. If the line is
    // already in number form, the balance box keeps its own figure and is merely tidied below.
    if (line != boxes[kCreditLine]) {
        boxes[kCreditLine] = line;
        boxes[kBalance] = balance(boxes[kCreditLine], boxes[kSold]);
    }
    boxes[kSold] = numberText(boxes[kSold]);
    boxes[kBalance] = numberText(boxes[kBalance]);
    return boxes;
}

AddOutcome add(const QStringList& typed)
{
    AddOutcome out;
    // value(0) turns an empty list into an empty name, so it is refused and not indexed.
    if (typed.value(0).isEmpty()) {
        out.fail(msgNameRequired());
        return out;
    }
    const QStringList boxes = cleaned(typed);
    try {
        QSqlDatabase db = daz();
        Transaction tx(db);
        // Asked in the same transaction as the insert, before a number is taken.
        if (Db::scalar(db, QStringLiteral("SELECT 1 FROM clientes WHERE nombre = ? LIMIT 1"), {boxes[0]}, kTable)
                .isValid()) {
            out.fail(msgExists());
            return out;
        }
        const qint64 id = nextNumber(db);
        QStringList marks;
        // Runs to kBoxes inclusive, one mark more than there are boxes, for id_cliente: 17 boxes
        // need 18 marks.
        for (int b = 0; b <= kBoxes; ++b) marks << QStringLiteral("?");
        // The number goes first because id_cliente leads the column list; the box values follow in
        // column order.
        QVariantList params{id};
        params += values(boxes);
        // The two-text form of arg() fills both places in one pass, so a column name is not itself
        // searched for %2. Column names cannot be bound as parameters and go into the text; the
        // values are bound.
        Db::exec(db,
                 QStringLiteral("INSERT INTO clientes (id_cliente, %1) VALUES (%2)")
                     .arg(boxColumns(db).join(u','), marks.join(u',')),
                 params, kTable);
        tx.commit();
        out.id = id;
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el cliente %1").arg(boxes[0].trimmed()));
    }
    // A success carries the new number and no notice, unlike the Fields version of add().
    return out;
}

Outcome update(qint64 id, const QStringList& typed)
{
    Outcome out;
    if (typed.value(0).isEmpty()) return out.fail(msgNameRequired());
    const QStringList boxes = cleaned(typed);
    try {
        QSqlDatabase db = daz();
        Transaction tx(db);
        QVariantList params = values(boxes);
        // The number goes last because the WHERE mark comes after all the assignments.
        params << id;
        QSqlQuery q =
            Db::exec(db, QStringLiteral("UPDATE clientes SET %1 WHERE id_cliente = ?").arg(assignments(boxColumns(db))),
                     params, kTable);
        // Returning here skips the commit.
        if (q.numRowsAffected() < 1) return out.fail(QStringLiteral("El cliente no existe"));
        tx.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el cliente %1").arg(boxes[0].trimmed()));
    }
    return out;
}

Outcome remove(qint64 id)
{
    // The editor says nothing after a deletion; only a refusal is shown.
    Outcome out = Clients::remove(id, QString());
    // Clients::remove() passes the empty text to notice() on success; dropping it here keeps the
    // editor from getting a blank message. The reason for a refusal stays in the outcome.
    out.notices.removeAll(QString());
    return out;
}

}  // namespace Card

// Pairs column names with the headings shown for them. The table is built on the first call and
// lives until the program ends, so the returned reference stays valid.
const Headings& headings()
{
    static const Headings all = {{QStringLiteral("id_cliente"), QStringLiteral("Código")},
                                 {QStringLiteral("nombre"), QStringLiteral("Cliente")},
                                 {QStringLiteral("CLIRUC"), QStringLiteral("R.U.C.")},
                                 {QStringLiteral("CLIDIRE"), QStringLiteral("Dirección")},
                                 {QStringLiteral("clidifa"), QStringLiteral("Distrito")},
                                 {QStringLiteral("CLIDIR3"), QStringLiteral("Dirección 3")},
                                 {QStringLiteral("CLIFONO"), QStringLiteral("Teléfono")},
                                 {QStringLiteral("CLIFON2"), QStringLiteral("Teléfono 2")},
                                 {QStringLiteral("CLIFON3"), QStringLiteral("Teléfono 3")},
                                 {QStringLiteral("CLIFAX"), QStringLiteral("Fax")},
                                 {QStringLiteral("CLIMAIL"), QStringLiteral("Correo")},
                                 {QStringLiteral("POSCODI"), QStringLiteral("Código postal")},
                                 {QStringLiteral("CLIREPR"), QStringLiteral("Representante")},
                                 {QStringLiteral("CLIDNI"), QStringLiteral("D.N.I.")},
                                 {QStringLiteral("CLICRED"), QStringLiteral("Monto créd.")},
                                 {QStringLiteral("CLIACUM"), QStringLiteral("Monto acum.")},
                                 {QStringLiteral("CLISALDO"), QStringLiteral("Saldo")},
                                 {QStringLiteral("VENCODI"), QStringLiteral("Cód. vend.")},
                                 {QStringLiteral("CLIPDES"), QStringLiteral("% Descuento")},
                                 {QStringLiteral("CLISIGL"), QStringLiteral("Siglas")},
                                 {QStringLiteral("CLIFAX2"), QStringLiteral("Fax 2")},
                                 {QStringLiteral("CLITIPO"), QStringLiteral("Grupo")},
                                 {QStringLiteral("CLIREP2"), QStringLiteral("Representante 2")},
                                 {QStringLiteral("CLIORE1"), QStringLiteral("Horario 1")},
                                 {QStringLiteral("CLITRE1"), QStringLiteral("Teléfono repr. 1")},
                                 {QStringLiteral("CLIORE2"), QStringLiteral("Horario 2")},
                                 {QStringLiteral("CLITRE2"), QStringLiteral("Teléfono repr. 2")},
                                 {QStringLiteral("CLICOPA"), QStringLiteral("Tipo pago")},
                                 {QStringLiteral("CLIRAFA"), QStringLiteral("Razón fábrica")}};
    return all;
}

}  // namespace Clients
