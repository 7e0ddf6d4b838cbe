// The business partners: pick-list sources and the record editors' saves.
#include "dialogs/parties.h"

#include "common/db.h"
#include "masterdata/clients.h"
#include "masterdata/suppliers.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Parties {

namespace {

// A save fetches this once and hands the same handle to its Transaction and its statements, so
// they all run on the transaction's connection.
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// What a pick list reads of its source.
struct Source {
    QString table;
    QString nameColumn;
    QString orderBy;  // the table's order; empty for a view
    // Spliced straight after `= ?` in find(): COLLATE BINARY makes a person's name match exactly,
    // while empty text leaves products to the column's own comparison.
    QString compare;  // how a typed name is compared with the listed column
    // Read by position in find(): 0 is the id and 1 the name for every kind, and what follows
    // differs per kind (the tax number is at 5 for a client, at 4 for a supplier). Changing an
    // order here means changing the indexes there.
    QStringList fields;
};

Source sourceOf(PartyKind kind)
{
    switch (kind) {
        case PartyKind::Customer:
            return {QStringLiteral("clientes"),
                    QStringLiteral("nombre"),
                    QStringLiteral("id_cliente"),
                    QStringLiteral("COLLATE BINARY"),
                    {QStringLiteral("id_cliente"), QStringLiteral("nombre"), QStringLiteral("CLIDIRE"),
                     QStringLiteral("CLIFONO"), QStringLiteral("CLIFAX"), QStringLiteral("CLIRUC"),
                     QStringLiteral("CLIPDES")}};
        case PartyKind::Supplier:
            return {QStringLiteral("proveedores"),
                    QStringLiteral("nombre"),
                    QStringLiteral("id_proveedor"),
                    QStringLiteral("COLLATE BINARY"),
                    {QStringLiteral("id_proveedor"), QStringLiteral("nombre"), QStringLiteral("direccion"),
                     QStringLiteral("telefono"), QStringLiteral("ruc")}};
        case PartyKind::Seller:
            return {QStringLiteral("vendedores"),
                    QStringLiteral("nombre"),
                    QStringLiteral("id_vendedor"),
                    QStringLiteral("COLLATE BINARY"),
                    {QStringLiteral("id_vendedor"), QStringLiteral("nombre")}};
        case PartyKind::Product:
            return {QStringLiteral("consul_artic"),
                    QStringLiteral("ITMDESC"),
                    QString(),
                    QString(),
                    {QStringLiteral("id_articulo"), QStringLiteral("ITMDESC"), QStringLiteral("ITMPREC"),
                     QStringLiteral("MARCODI")}};
    }
    return {};
}

QString orderClause(const Source& s)
{
    return s.orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + s.orderBy;
}

// A column's value as the boxes show it: Null gives empty text.
QString text(const QSqlQuery& q, int column) { return q.value(column).toString(); }

// The columns of a table in its column order.
QStringList columnsOf(QSqlDatabase db, const QString& table)
{
    QStringList out;
    const QSqlRecord record = db.record(table);
    for (int c = 0; c < record.count(); ++c) out << record.fieldName(c);
    return out;
}

// Reads one row as texts in the order of `columns`. An empty list means no row has the id; a row
// whose boxes are all blank still gives one empty text per column, so callers can tell the two
// apart. `table`, `key` and `columns` go into the SQL as they are, only `id` is bound.
QStringList readBoxes(const QString& table, const QString& key, qint64 id, const QStringList& columns)
{
    QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(u','), table, key),
                           {id}, table);
    QStringList out;
    if (!q.next()) return out;
    for (int c = 0; c < columns.size(); ++c) out << text(q, c);
    return out;
}

// An empty box stores empty text, never Null.
QString stored(const QString& typed) { return typed.isNull() ? QString(QLatin1String("")) : typed; }

// Gives `a = ?, b = ?` for the columns a and b. The values must be bound in the same column order,
// with the id for the WHERE clause appended last.
QString assignments(const QStringList& columns)
{
    QStringList parts;
    for (const QString& c : columns) parts << c + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(", "));
}

QList<qint64> idList(QSqlQuery q)
{
    QList<qint64> out;
    while (q.next()) out << q.value(0).toLongLong();
    return out;
}

}  // namespace

QString msgEmptyTable() { return QStringLiteral("SE DETECTO REGISTROS VACIOS"); }

QStringList names(PartyKind kind)
{
    const Source s = sourceOf(kind);
    QSqlQuery q =
        Db::exec(daz(), QStringLiteral("SELECT %1 FROM %2%3").arg(s.nameColumn, s.table, orderClause(s)), {}, s.table);
    QStringList out;
    while (q.next()) out << text(q, 0);
    return out;
}

// The database does the comparing and returns one row, e.g. `... FROM clientes WHERE nombre = ?
// COLLATE BINARY ORDER BY id_cliente LIMIT 1`. When two clients share a name the lowest id wins;
// no match gives nullopt.
std::optional<PartyPick> find(PartyKind kind, const QString& typed)
{
    const Source s = sourceOf(kind);
    QSqlQuery q = Db::exec(daz(),
                           QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? %4%5 LIMIT 1")
                               .arg(s.fields.join(u','), s.table, s.nameColumn, s.compare, orderClause(s)),
                           {typed}, s.table);
    if (!q.next()) return std::nullopt;
    PartyPick pick;
    pick.kind = kind;
    pick.id = text(q, 0);
    pick.nombre = text(q, 1);
    switch (kind) {
        case PartyKind::Customer:
            pick.direccion = text(q, 2);
            pick.telefono = text(q, 3);
            pick.fax = text(q, 4);
            pick.ruc = text(q, 5);
            pick.descuento = text(q, 6);
            break;
        case PartyKind::Supplier:
            pick.direccion = text(q, 2);
            pick.telefono = text(q, 3);
            pick.ruc = text(q, 4);
            break;
        case PartyKind::Seller:
            break;
        case PartyKind::Product:
            pick.precio = text(q, 2);
            pick.marca = text(q, 3);
            break;
    }
    return pick;
}

QString numberText(const QString& typed)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d*\\.?\\d*)"));
    const QString digits = leading.match(typed).captured(1);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return QString::number(ok ? value : 0.0, 'g', 15);
}

// ---- Suppliers ------------------------------------------------------------------------

namespace Supplier {

namespace {
const QString kTable = QStringLiteral("proveedores");
constexpr int kDiscount = 17;

// The supplier pick list and the purchase window read the address, phone and tax number
// under other names: a saved card keeps them in step, so a supplier typed here shows there.
void copyToListNames(QSqlDatabase db, qint64 id)
{
    // The right-hand sides read the row as stored, so this has to run after the PRO columns are
    // written and inside the same transaction.
    Db::exec(db,
             QStringLiteral("UPDATE proveedores SET direccion = PRODIRE, telefono = PROFONO, ruc = PRORUC "
                            "WHERE id_proveedor = ?"),
             {id}, kTable);
}

// Gives kBoxes values whatever the length of `boxes`: a missing box counts as empty and extra ones
// are ignored. The count has to match the placeholders, which add() counts by kBoxes and update()
// builds from columns().
QVariantList values(const QStringList& boxes)
{
    QVariantList out;
    for (int b = 0; b < kBoxes; ++b) {
        const QString typed = boxes.value(b);
        if (b == kDiscount && typed.isEmpty())
            out << 0;
        else
            out << stored(typed);
    }
    return out;
}
}  // namespace

// The order is the contract: entry k is the column of box k for read(), add() and update() alike.
// The list has to keep kBoxes entries, since values() and add()'s marks count by that constant.
const QStringList& columns()
{
    static const QStringList list = {
        QStringLiteral("nombre"),  QStringLiteral("PROSIGL"), QStringLiteral("PRODIRE"), QStringLiteral("POSCODI"),
        QStringLiteral("VENCODI"), QStringLiteral("PROFONO"), QStringLiteral("PROFON2"), QStringLiteral("PROFAX"),
        QStringLiteral("PROFAX2"), QStringLiteral("PRORUC"),  QStringLiteral("PROTIPO"), QStringLiteral("PROREPR"),
        QStringLiteral("PROORE1"), QStringLiteral("PROTRE1"), QStringLiteral("PROREP2"), QStringLiteral("PROORE2"),
        QStringLiteral("PROTRE2"), QStringLiteral("PROPDES"), QStringLiteral("PROCOPA"), QStringLiteral("PRORAFA"),
        QStringLiteral("PRODIFA"), QStringLiteral("PROCRED"), QStringLiteral("PROACUM")};
    return list;
}

QList<qint64> ids()
{
    return idList(
        Db::exec(daz(), QStringLiteral("SELECT id_proveedor FROM proveedores ORDER BY id_proveedor"), {}, kTable));
}

QStringList read(qint64 id) { return readBoxes(kTable, QStringLiteral("id_proveedor"), id, columns()); }

// Three statements share one transaction: the insert yields the number, the second copies it to
// id_cliente and copyToListNames() fills the list columns, so a failure in between leaves no
// half-filled supplier.
SaveOutcome add(const QStringList& boxes)
{
    SaveOutcome out;
    try {
        QSqlDatabase db = daz();
        Transaction tx(db);
        QStringList marks;
        for (int b = 0; b < kBoxes; ++b) marks << QStringLiteral("?");
        QSqlQuery q = Db::exec(
            db, QStringLiteral("INSERT INTO proveedores (%1) VALUES (%2)").arg(columns().join(u','), marks.join(u',')),
            values(boxes), kTable);
        const qint64 id = q.lastInsertId().toLongLong();
        // The supplier's own number, also under the name the purchase window reads.
        Db::exec(db, QStringLiteral("UPDATE proveedores SET id_cliente = id_proveedor WHERE id_proveedor = ?"), {id},
                 kTable);
        copyToListNames(db, id);
        tx.commit();
        out.id = id;
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el proveedor %1").arg(boxes.value(0).trimmed()));
    }
    return out;
}

Outcome update(qint64 id, const QStringList& boxes)
{
    Outcome out;
    try {
        QSqlDatabase db = daz();
        Transaction tx(db);
        QVariantList params = values(boxes);
        params << id;
        QSqlQuery q =
            Db::exec(db, QStringLiteral("UPDATE proveedores SET %1 WHERE id_proveedor = ?").arg(assignments(columns())),
                     params, kTable);
        // No row matched the id, for instance because another station deleted the supplier while
        // its card was open. It returns before anything is copied or committed.
        if (q.numRowsAffected() < 1) return out.fail(QStringLiteral("El proveedor ya no existe"));
        copyToListNames(db, id);
        tx.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el proveedor %1").arg(boxes.value(0).trimmed()));
    }
    return out;
}

Outcome remove(qint64 id) { return Suppliers::remove(id); }

}  // namespace Supplier

// ---- Clients --------------------------------------------------------------------------

namespace Client {

namespace {
const QString kTable = QStringLiteral("clientes");

// The columns at positions 1 to 17, which the boxes keep.
QStringList boxColumns(QSqlDatabase db) { return columnsOf(db, kTable).mid(1, kBoxes); }

// Same length rule as for suppliers, but an empty number box isn't turned to 0 here: cleaned() has
// done that before a save.
QVariantList values(const QStringList& boxes)
{
    QVariantList out;
    for (int b = 0; b < kBoxes; ++b) out << stored(boxes.value(b));
    return out;
}
}  // namespace

QString msgNameRequired() { return QStringLiteral("debe escribir el nombre del cliente"); }
QString msgExists() { return QStringLiteral("EL CLIENTE YA EXISTE"); }

QList<qint64> idsByName(const QString& prefix)
{
    return idList(Db::exec(daz(),
                           QStringLiteral("SELECT id_cliente FROM clientes WHERE nombre LIKE ? ESCAPE '\\'"
                                          " ORDER BY id_cliente"),
                           {Db::likePrefix(prefix)}, kTable));
}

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

// The columns come from the table itself, so inserting or moving a column among its first 18
// shifts what the boxes show and save.
QStringList read(qint64 id) { return readBoxes(kTable, QStringLiteral("id_cliente"), id, boxColumns(daz())); }

// Both texts go through numberText() first, so an empty one counts as 0: `500` and `120.50` give
// `379.5`, `100` and empty text give `100`.
QString balance(const QString& creditLine, const QString& sold)
{
    return QString::number(numberText(creditLine).toDouble() - numberText(sold).toDouble(), 'g', 15);
}

// Pads to kBoxes first, so the indexed accesses below stay in range for a short list.
QStringList cleaned(QStringList boxes)
{
    while (boxes.size() < kBoxes) boxes << QString();
    boxes[kDni] = numberText(boxes[kDni]);
    // The test is on the text, not the value: `500.00` becomes `500`, counts as changed, and with
    // `120.50` sold the balance becomes `379.5`. A credit line already in plain form, such as
    // `500`, leads to no recomputing. balance() cleans the sold amount itself, so it may run
    // before that box is cleaned.
    const QString line = numberText(boxes[kCreditLine]);
    if (line != boxes[kCreditLine]) {
        boxes[kCreditLine] = line;
        boxes[kBalance] = balance(boxes[kCreditLine], boxes[kSold]);
    }
    boxes[kSold] = numberText(boxes[kSold]);
    boxes[kBalance] = numberText(boxes[kBalance]);
    return boxes;
}

// The empty-name check comes before any database work. The duplicate check, the new number and the
// insert share one transaction, so while the write lock is held no other save can take the name or
// the number between them.
SaveOutcome add(const QStringList& typed)
{
    SaveOutcome out;
    if (typed.value(0).isEmpty()) {
        out.fail(msgNameRequired());
        return out;
    }
    const QStringList boxes = cleaned(typed);
    try {
        QSqlDatabase db = daz();
        Transaction tx(db);
        if (Db::scalar(db, QStringLiteral("SELECT 1 FROM clientes WHERE nombre = ? LIMIT 1"), {boxes[0]}, kTable)
                .isValid()) {
            out.fail(msgExists());
            return out;
        }
        const qint64 id = Clients::nextNumber(db);
        QStringList marks;
        // One mark more than there are boxes, because id_cliente leads the column list: 18 marks
        // for 17 boxes.
        for (int b = 0; b <= kBoxes; ++b) marks << QStringLiteral("?");
        QVariantList params{id};
        params += values(boxes);
        Db::exec(db,
                 QStringLiteral("INSERT INTO clientes (id_cliente, %1) VALUES (%2)")
                     .arg(boxColumns(db).join(u','), marks.join(u',')),
                 params, kTable);
        tx.commit();
        out.id = id;
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el cliente %1").arg(boxes[0].trimmed()));
    }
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
        params << id;
        QSqlQuery q =
            Db::exec(db, QStringLiteral("UPDATE clientes SET %1 WHERE id_cliente = ?").arg(assignments(boxColumns(db))),
                     params, kTable);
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
    // QString compares null and empty text as equal, so this drops both and keeps the notices that
    // have words.
    out.notices.removeAll(QString());
    return out;
}

}  // namespace Client

// ---- The product search for purchases ------------------------------------------------

Listing productsByName(const QString& text)
{
    // Only builds the statement; running it is left to the caller. ProductColumn's positions count
    // the view's columns as `SELECT *` returns them, so a change to the view's column order has to
    // be matched there.
    return {QStringLiteral("SELECT * FROM consulta_para_ventas WHERE articulo LIKE ? ESCAPE '\\' ORDER BY articulo"),
            {Db::likePrefix(text)}};
}

// Reads by position with value(), so a row with too few cells gives empty texts instead of an
// out-of-range access. Only the packages branch sets precio and only the loose one sets unidad;
// the other field stays as PurchasePick starts it.
PurchasePick purchasePickOf(const QStringList& cells, bool looseUnits)
{
    PurchasePick pick;
    pick.id_articulo = cells.value(ColCode);
    pick.articulo = cells.value(ColName);
    pick.moneda = cells.value(ColPurchaseCurrency).left(1);
    pick.cod_local = cells.value(ColStore);
    pick.cod_u = cells.value(ColUse);
    if (looseUnits) {
        pick.unidad = QStringLiteral("unidades");
        pick.stock = cells.value(ColLooseUnits);
    } else {
        pick.stock = cells.value(ColPackages);
        pick.precio = cells.value(ColPurchasePrice);
    }
    return pick;
}

}  // namespace Parties
