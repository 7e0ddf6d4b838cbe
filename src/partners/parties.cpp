// The business partners: pick-list sources and what the client and supplier cards share.
#include "partners/parties.h"

#include "data/db.h"
#include "data/keyed_pages.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Parties {

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// What a pick list reads of its source.
struct Source {
    QString table;
    QString nameColumn;
    QString orderBy;  // the table's order; empty for a view
    QString compare;  // how a typed name is compared with the listed column
    // The order is a contract with pickAt, which reads the fields by position: the key is always
    // first and the name second, and a field added in the middle shifts every position after it.
    QStringList fields;
};

// The table and column names given here are pasted into the SQL text, so they must stay constants;
// what the user types is bound as a parameter instead.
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
                     QStringLiteral("telefono"), QStringLiteral("ruc"), QStringLiteral("PROFAX"),
                     QStringLiteral("PROREPR")}};
        case PartyKind::Seller:
            return {QStringLiteral("vendedores"),
                    QStringLiteral("nombre"),
                    QStringLiteral("id_vendedor"),
                    QStringLiteral("COLLATE BINARY"),
                    {QStringLiteral("id_vendedor"), QStringLiteral("nombre")}};
        case PartyKind::Product:
            // With no order and no comparison of its own, this view is read without an ORDER BY in
            // the whole lists, and find leaves the comparison to the column's own collation.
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
QString text(const QSqlQuery& q, int column) { return Db::text(q, column); }

// The condition of the names that begin with `typed` ("1 = 1" when it is empty); its
// value goes to `params`.
QString prefixFilter(const Source& s, const QString& typed, QVariantList& params)
{
    // The dummy condition keeps "WHERE ... AND ..." well formed in pageOf, and nothing is added to
    // `params`, so placeholders and values still match in number.
    if (typed.isEmpty()) return QStringLiteral("1 = 1");
    params << Db::likePrefix(typed);
    return QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(s.nameColumn);
}

// A page of the rows whose name begins with `typed`, in `order`, after `after`.
NamePage pageOf(const Source& s, const KeyedPages::Order& order, const QString& typed, const QVariantList& after,
                int count)
{
    NamePage page;
    // A page that finds no rows hands back the place it started from, so its end can still be
    // passed on.
    page.end = after;
    QVariantList typedParams;
    const QString filter = prefixFilter(s, typed, typedParams);
    // One page may take several queries, run in turn until it is full. With a count of 50, if the
    // first step gives 30 rows, the second runs with LIMIT 20; once 50 are in, the remaining steps
    // are not run.
    for (const KeyedPages::Step& step : KeyedPages::after(order, after)) {
        const int left = count - int(page.rows.size());
        if (left <= 0) break;
        // Values are bound by position, so they follow the statement: the name filter's, then the
        // step's, then the limit.
        QVariantList params = typedParams + step.params;
        params << left;
        // The order's columns are selected again from position 2, after key and name. For
        // customers by name the row reads id_cliente, nombre, nombre, id_cliente, and the last two
        // become the page's end.
        QSqlQuery q = Db::exec(daz(),
                               QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 AND %6 ORDER BY %7 LIMIT ?")
                                   .arg(s.fields.first(), s.nameColumn, order.columns.join(u','), s.table, filter,
                                        step.where, step.orderBy),
                               params, s.table);
        while (q.next()) {
            page.rows.emplace_back(text(q, 0), text(q, 1));
            // Rewritten at each row, so after the loops it holds the values of the last row taken,
            // whichever step gave it.
            page.end.clear();
            for (int c = 0; c < order.columns.size(); ++c) page.end << Db::valueAt(q, 2 + c);
        }
    }
    return page;
}

}  // namespace

// The columns of a table in its column order.
QStringList columnsOf(QSqlDatabase db, const QString& table)
{
    // A table the connection does not know gives an empty record, hence an empty list rather than
    // an error.
    QStringList out;
    const QSqlRecord record = db.record(table);
    for (int c = 0; c < record.count(); ++c) out << record.fieldName(c);
    return out;
}

// Text k of the result belongs to columns[k]. A Null column still gives an empty text in its
// place, so an empty list means that the row is missing, not that it is blank.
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

// The placeholders keep the order of `columns`, and the caller must bind its values in that order,
// before those of any WHERE that follows: "a" and "b" give "a = ?, b = ?".
QString assignments(const QStringList& columns)
{
    QStringList parts;
    for (const QString& c : columns) parts << c + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(", "));
}

// Walks forward from where the query stands, so it needs a query not yet moved to a row, or that
// row is missed. A Null in the first column comes out as 0 and is not skipped.
QList<qint64> idList(QSqlQuery q)
{
    QList<qint64> out;
    while (q.next()) out << q.value(0).toLongLong();
    return out;
}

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

// The key follows the name in the order to settle ties. If "ANA" has keys 4 and 9 and a page ends
// at key 4, the next one begins at 9; with the name alone as its end, the second row would be
// skipped.
NamePage names(PartyKind kind, const QString& typed, const QVariantList& after, int count)
{
    const Source s = sourceOf(kind);
    // A typed beginning leaves out the rows without a name.
    return pageOf(s, {{s.nameColumn, s.fields.first()}, typed.isEmpty()}, typed, after, count);
}

namespace {

// The pick of the row the query stands on, read as `kind`'s fields.
PartyPick pickAt(PartyKind kind, const QSqlQuery& q)
{
    // Fields that the kind does not fill keep their empty text, so a receiver can read any of
    // them.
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
        // Tax number and fax stand in the opposite order to the customer's: 4 and 5 here, 5 and 4
        // there, as sourceOf lists them.
        case PartyKind::Supplier:
            pick.direccion = text(q, 2);
            pick.telefono = text(q, 3);
            pick.ruc = text(q, 4);
            pick.fax = text(q, 5);
            pick.representante = text(q, 6);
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

}  // namespace

// For people the comparison after the placeholder overrides the column's collation, so "ana" does
// not find "ANA". Among rows of one name the order clause makes the lowest key win.
std::optional<PartyPick> find(PartyKind kind, const QString& typed)
{
    const Source s = sourceOf(kind);
    QSqlQuery q = Db::exec(daz(),
                           QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? %4%5 LIMIT 1")
                               .arg(s.fields.join(u','), s.table, s.nameColumn, s.compare, orderClause(s)),
                           {typed}, s.table);
    if (!q.next()) return std::nullopt;
    return pickAt(kind, q);
}

std::vector<std::pair<QString, QString>> keyedNames(PartyKind kind)
{
    const Source s = sourceOf(kind);
    QSqlQuery q = Db::exec(
        daz(), QStringLiteral("SELECT %1, %2 FROM %3%4").arg(s.fields.first(), s.nameColumn, s.table, orderClause(s)),
        {}, s.table);
    std::vector<std::pair<QString, QString>> out;
    while (q.next()) out.emplace_back(text(q, 0), text(q, 1));
    return out;
}

// The end of a page here holds the key alone, while that of names() holds name and key, so an end
// may only continue the list that gave it. Products go through names() on every page and so stay
// consistent.
NamePage keyedNames(PartyKind kind, const QString& typed, const QVariantList& after, int count)
{
    const Source s = sourceOf(kind);
    // A view without an order of its own is read in its names' order.
    if (s.orderBy.isEmpty()) return names(kind, typed, after, count);
    return pageOf(s, {{s.orderBy}}, typed, after, count);
}

std::optional<PartyPick> findById(PartyKind kind, const QString& id) { return findById(daz(), kind, id); }

// Looks up by the first of the kind's fields, its key, and gives the same complete pick as find,
// so a receiver can treat both alike.
std::optional<PartyPick> findById(QSqlDatabase db, PartyKind kind, const QString& id)
{
    const Source s = sourceOf(kind);
    QSqlQuery q = Db::exec(
        db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(s.fields.join(u','), s.table, s.fields.first()),
        {id}, s.table);
    if (!q.next()) return std::nullopt;
    return pickAt(kind, q);
}

// The pattern also matches nothing at all, so there is always a capture to convert; one without a
// digit fails the conversion and gives "0". Thus " 12.50 kg" gives "12.5", ".5" gives "0.5",
// "1,234" gives "1", and "-5" or "." gives "0". Only the point counts as decimal sign, whatever
// the system's language.
QString numberText(const QString& typed)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d*\\.?\\d*)"));
    const QString digits = leading.match(typed).captured(1);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return QString::number(ok ? value : 0.0, 'g', 15);
}

}  // namespace Parties
