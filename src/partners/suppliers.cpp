// The suppliers.
#include "partners/suppliers.h"

#include "data/db.h"
#include "values/decimal_text.h"

#include <QSqlQuery>

namespace {
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
}  // namespace

namespace Suppliers {

// The check and the delete share one transaction, and the commit is reached only when a row was
// really deleted.
Outcome remove(qint64 id)
{
    const QString table = QStringLiteral("proveedores");
    Outcome out;
    try {
        QSqlDatabase db = Db::get(QStringLiteral("daz"));
        Transaction tx(db);
        // The id is bound twice, once for each subquery. A single row in either table is enough to
        // refuse the delete.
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
        // No row affected means the number was no longer in the table, for example because another
        // window deleted it first.
        if (q.numRowsAffected() < 1) return out.fail(QStringLiteral("El proveedor ya no existe"));
        tx.commit();
    } catch (const DbError& e) {
        // A DbError from the steps above ends here, so the caller gets a failed Outcome to show
        // and not an exception.
        return out.failSave(e, QStringLiteral("la eliminacion del proveedor %1").arg(id));
    }
    return out;
}

// ---- The supplier card ----------------------------------------------------------------

namespace Card {

using Parties::assignments;
using Parties::idList;
using Parties::readBoxes;
using Parties::SaveOutcome;
using Parties::stored;

namespace {
const QString kTable = QStringLiteral("proveedores");
// The position of PROPDES in columns() and of the "% DESCUENTO" box in the supplier window. All
// three have to move together, or another box would be read as a number.
constexpr int kDiscount = 17;

// The card's own columns of the address, phone and tax number, and the names the pick list,
// and the grid editors read and write them under.
const std::pair<QString, QString> kListNames[] = {{QStringLiteral("PRODIRE"), QStringLiteral("direccion")},
                                                  {QStringLiteral("PROFONO"), QStringLiteral("telefono")},
                                                  {QStringLiteral("PRORUC"), QStringLiteral("ruc")}};

// A saved card keeps both sets in step, so a supplier typed here shows there.
void copyToListNames(QSqlDatabase db, qint64 id)
{
    // Has to run after the card's own columns are written, since it copies from them. Without it
    // read() would go on preferring the old list name: with telefono at 444 and PROFONO newly
    // saved as 555, the card would show 444 again.
    Db::exec(db,
             QStringLiteral("UPDATE proveedores SET direccion = PRODIRE, telefono = PROFONO, ruc = PRORUC "
                            "WHERE id_proveedor = ?"),
             {id}, kTable);
}

// The boxes as stored: the discount as the number it reads as (an empty box is 0); none
// when the discount is no number, and then nothing is written.
std::optional<QVariantList> values(const QStringList& boxes)
{
    QVariantList out;
    // Counts to kBoxes and not to the length of the list, so there are 23 values for the 23
    // placeholders; a box missing at the end counts as an empty text.
    for (int b = 0; b < kBoxes; ++b) {
        const QString typed = boxes.value(b);
        if (b == kDiscount) {
            constexpr int decimals = 4;
            const DecimalText::Read r =
                DecimalText::read(typed, {.decimals = decimals, .largest = 100000000000000LL, .emptyAllowed = true});
            // One bad discount refuses the whole card. add and update test for this before they
            // open a transaction.
            if (!r.value) return std::nullopt;
            // The number read is a count of ten-thousandths, in step with the 4 decimals asked
            // for: 12.5 is read as 125000 and stored as 12.5.
            out << double(*r.value) / 10000.0;
        } else {
            out << stored(typed);
        }
    }
    return out;
}
}  // namespace

// One text for add and update, so both refuse a discount in the same words.
QString msgDiscountNotNumber() { return QStringLiteral("El % de descuento debe ser un numero"); }

const QStringList& columns()
{
    // Position is the only link between a box and its column: add and update bind their values in
    // this order, and read selects in it. The list has to hold exactly kBoxes names, and they go
    // into the SQL text as they stand.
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
    // Ascending numbers, so the first and last buttons of the record editor reach the lowest and
    // the highest supplier number.
    return idList(
        Db::exec(daz(), QStringLiteral("SELECT id_proveedor FROM proveedores ORDER BY id_proveedor"), {}, kTable));
}

QStringList read(qint64 id)
{
    // The grid editors write the list's names only, and every save of the card writes both:
    // the list's name holds the latest value, the card's own column stands in where it is Null.
    QStringList shown = columns();
    // The expressions are replaced in place, which keeps the order of the boxes: PRODIRE, box 2,
    // becomes COALESCE(direccion, PRODIRE). Each own name in kListNames has to appear in
    // columns(), because the position found is used without a check.
    for (const auto& [own, listed] : kListNames) {
        const qsizetype b = shown.indexOf(own);
        shown[b] = QStringLiteral("COALESCE(%1, %2)").arg(listed, own);
    }
    return readBoxes(kTable, QStringLiteral("id_proveedor"), id, shown);
}

// Inserts the row, then completes it with two updates that need its new number. All three
// statements stand in one transaction, so no other window finds a supplier without its id_cliente
// or its list names.
SaveOutcome add(const QStringList& boxes)
{
    SaveOutcome out;
    try {
        const std::optional<QVariantList> row = values(boxes);
        if (!row) {
            out.fail(msgDiscountNotNumber());
            return out;
        }
        QSqlDatabase db = daz();
        Transaction tx(db);
        QStringList marks;
        // One mark for each box, to match the names from columns() and the values in row.
        for (int b = 0; b < kBoxes; ++b) marks << QStringLiteral("?");
        // RETURNING gives the new number back from the insert itself, so no second query has to
        // guess which row was added.
        const qint64 id = Db::scalar(db,
                                     QStringLiteral("INSERT INTO proveedores (%1) VALUES (%2) RETURNING id_proveedor")
                                         .arg(columns().join(u','), marks.join(u',')),
                                     *row, kTable)
                              .toLongLong();
        // The supplier's own number, also under the name the purchase window reads.
        Db::exec(db, QStringLiteral("UPDATE proveedores SET id_cliente = id_proveedor WHERE id_proveedor = ?"), {id},
                 kTable);
        copyToListNames(db, id);
        tx.commit();
        // Set only after the commit; the record editor takes this number to find the new row in
        // its list.
        out.id = id;
    } catch (const DbError& e) {
        // A supplier that failed to be added has no number to show, so the message names it by box
        // 0, the name.
        out.failSave(e, QStringLiteral("el proveedor %1").arg(boxes.value(0).trimmed()));
    }
    return out;
}

// Writes all the boxes, changed or not, then brings the list names into step within the same
// transaction.
Outcome update(qint64 id, const QStringList& boxes)
{
    Outcome out;
    try {
        const std::optional<QVariantList> row = values(boxes);
        if (!row) return out.fail(msgDiscountNotNumber());
        QSqlDatabase db = daz();
        Transaction tx(db);
        QVariantList params = *row;
        // The id goes last, because its placeholder in the WHERE clause comes after those of the
        // SET list.
        params << id;
        QSqlQuery q =
            Db::exec(db, QStringLiteral("UPDATE proveedores SET %1 WHERE id_proveedor = ?").arg(assignments(columns())),
                     params, kTable);
        // The supplier was deleted while its card was open. Returning here skips both the copy and
        // the commit.
        if (q.numRowsAffected() < 1) return out.fail(QStringLiteral("El proveedor ya no existe"));
        copyToListNames(db, id);
        tx.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el proveedor %1").arg(boxes.value(0).trimmed()));
    }
    return out;
}

}  // namespace Card

const Headings& headings()
{
    // Built on the first call and then handed out by reference. A field kept under two columns
    // gets two headings, so that a grid showing both can be read: telefono is "Teléfono" and
    // PROFONO is "Teléfono (ficha)". Columns with no box on the card, such as email and PRORAZO,
    // are headed here too.
    static const Headings all = {{QStringLiteral("nombre"), QStringLiteral("Nombre")},
                                 {QStringLiteral("id_proveedor"), QStringLiteral("Cód. proveedor")},
                                 {QStringLiteral("telefono"), QStringLiteral("Teléfono")},
                                 {QStringLiteral("ruc"), QStringLiteral("R.U.C.")},
                                 {QStringLiteral("direccion"), QStringLiteral("Dirección")},
                                 {QStringLiteral("email"), QStringLiteral("Correo")},
                                 {QStringLiteral("id_cliente"), QStringLiteral("Cód. cliente")},
                                 {QStringLiteral("tipo"), QStringLiteral("Tipo")},
                                 {QStringLiteral("PRORAZO"), QStringLiteral("Razón social")},
                                 {QStringLiteral("PROSIGL"), QStringLiteral("Siglas")},
                                 {QStringLiteral("PRODIRE"), QStringLiteral("Dirección (ficha)")},
                                 {QStringLiteral("POSCODI"), QStringLiteral("Código postal")},
                                 {QStringLiteral("VENCODI"), QStringLiteral("Cód. vend.")},
                                 {QStringLiteral("PROFONO"), QStringLiteral("Teléfono (ficha)")},
                                 {QStringLiteral("PROFON2"), QStringLiteral("Teléfono 2 (ficha)")},
                                 {QStringLiteral("PROFAX"), QStringLiteral("Fax")},
                                 {QStringLiteral("PROFAX2"), QStringLiteral("Fax 2")},
                                 {QStringLiteral("PRORUC"), QStringLiteral("R.U.C. (ficha)")},
                                 {QStringLiteral("PROTIPO"), QStringLiteral("Tipo (ficha)")},
                                 {QStringLiteral("PROREPR"), QStringLiteral("Representante 1")},
                                 {QStringLiteral("PROORE1"), QStringLiteral("Horario 1")},
                                 {QStringLiteral("PROTRE1"), QStringLiteral("Teléfono repr. 1")},
                                 {QStringLiteral("PROREP2"), QStringLiteral("Representante 2")},
                                 {QStringLiteral("PROORE2"), QStringLiteral("Horario 2")},
                                 {QStringLiteral("PROTRE2"), QStringLiteral("Teléfono repr. 2")},
                                 {QStringLiteral("PROPDES"), QStringLiteral("% Descuento")},
                                 {QStringLiteral("PROCOPA"), QStringLiteral("Tipo pago")},
                                 {QStringLiteral("PRORAFA"), QStringLiteral("Razón fábrica")},
                                 {QStringLiteral("PRODIFA"), QStringLiteral("Dirección fábrica")},
                                 {QStringLiteral("PROCRED"), QStringLiteral("Monto créd.")},
                                 {QStringLiteral("PROACUM"), QStringLiteral("Monto acum.")},
                                 {QStringLiteral("CLIDIRE"), QStringLiteral("Dirección cliente")},
                                 {QStringLiteral("CLIFONO"), QStringLiteral("Teléfono cliente")},
                                 {QStringLiteral("CLIFAX"), QStringLiteral("Fax cliente")},
                                 {QStringLiteral("CLIRUC"), QStringLiteral("R.U.C. cliente")},
                                 {QStringLiteral("CLIPDES"), QStringLiteral("% Desc. cliente")}};
    return all;
}

}  // namespace Suppliers
