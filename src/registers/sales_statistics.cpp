/*
 * Builds the SELECTs over `consul_kardex` from shared column lists and conditions, and runs them
 * through SalesMovements::readList. The text of the date boxes becomes a DateRange first; a view
 * function then picks the dated or undated View by `applies`, sqlOf gives its statement, and run
 * binds the values. The `?` are positional, so the order of the conditions in sqlOf and of the
 * values in the view functions must change together. No state is kept between calls: the
 * connection comes in with each one, and failures go back in the result for the caller to show.
 */
#include "registers/sales_statistics.h"

#include "data/db.h"
#include "values/date_box.h"
#include "values/values.h"

namespace SalesStatistics {

namespace {

using SalesMovements::ListResult;

const QString kSource = QStringLiteral("consul_kardex");

// A column alias as the grid heads it: the name and its trailing blanks, quoted.
QString alias(const char* name, int blanks = 0)
{
    // The quotes make the blanks part of the column name: alias("vendedor", 6) gives the name
    // followed by six blanks, and "codigo producto" stays one name despite its inner blank.
    return QStringLiteral("\"%1%2\"").arg(QLatin1String(name), QString(blanks, u' '));
}

// The select lists of the views.
QString productColumns()
{
    // In quotes, "clientes.nombre" is one column name with a dot in it, not a column of a table
    // `clientes`; without the quotes the statement would look for that table.
    return QStringLiteral("ITMDESC AS %1, \"clientes.nombre\" AS %2, \"vendedores.nombre\" AS %3, fecha, "
                          "ITMPREC AS %4, id_articulo AS %5")
        .arg(alias("Producto", 12), alias("cliente", 21), alias("vendedor", 17), alias("precio"),
             alias("codigo producto"));
}

QString oneProductColumns()
{
    return QStringLiteral("ITMDESC AS %1, \"clientes.nombre\" AS %2, fecha, ITMPREC AS %3, cantidad, "
                          "importe AS %4, \"vendedores.nombre\" AS %5, id_articulo AS %6")
        .arg(alias("Producto", 12), alias("cliente", 21), alias("precio_unit"), alias("importe total"),
             alias("vendedor", 17), alias("codigo producto"));
}

QString clientColumns()
{
    return QStringLiteral("\"clientes.nombre\" AS %1, ITMDESC AS %2, ITMPREC AS %3, \"vendedores.nombre\" AS %4, "
                          "fecha, id_articulo AS %5")
        .arg(alias("clientes", 19), alias("Producto", 10), alias("precio"), alias("vendedor", 6),
             alias("codigo producto"));
}

QString sellerColumns()
{
    return QStringLiteral("\"vendedores.nombre\" AS %1, ITMDESC AS %2, ITMPREC AS %3, \"clientes.nombre\" AS %4, "
                          "fecha, id_articulo AS %5")
        .arg(alias("Vendedor", 18), alias("Producto", 10), alias("precio"), alias("cliente", 6),
             alias("codigo producto"));
}

const QString kDates = QStringLiteral("fecha >= ? AND fecha <= ?");
const QString kProductLike = QStringLiteral("ITMDESC LIKE ? ESCAPE '\\'");
const QString kClientLike = QStringLiteral("\"clientes.nombre\" LIKE ? ESCAPE '\\'");

// An empty `where` or `order` leaves its clause out; with no `order`, as in the views of one
// product or client, the database decides the row order.
QString select(const QString& columns, const QString& where = {}, const QString& order = {})
{
    QString s = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM consul_kardex");
    if (!where.isEmpty()) s += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty()) s += QStringLiteral(" ORDER BY ") + order;
    return s;
}

QString dateMessage(const QString& which, const QString& text)
{
    return DateBox::msgNotADate(QStringLiteral("La fecha ") + which, text);
}

QVariantList datesOf(const DateRange& range) { return {toDayCount(range.from), toDayCount(range.to)}; }

ListResult run(QSqlDatabase db, View view, const QVariantList& params)
{
    return SalesMovements::readList(db, sqlOf(view), kSource, params, QStringLiteral("las ventas"));
}

// Stops at the first box that fails, so two bad boxes give one message, the one for "inicial";
// `applies` turns true only once both days are read.
DateRange read(const QString& first, const QString& second)
{
    DateRange r;
    const std::optional<QDate> from = readDayFirst(first);
    if (!from) {
        r.fail(dateMessage(QStringLiteral("inicial"), first));
        return r;
    }
    const std::optional<QDate> to = readDayFirst(second);
    if (!to) {
        r.fail(dateMessage(QStringLiteral("final"), second));
        return r;
    }
    r.applies = true;
    r.from = *from;
    r.to = *to;
    return r;
}

Names names(QSqlDatabase db, const QString& sql)
{
    Names out;
    const ListResult read = SalesMovements::readList(db, sql, kSource, {}, QStringLiteral("las ventas"));
    if (!read.ok) {
        out.ok = false;
        out.messages = read.messages;
        return out;
    }
    for (const QStringList& row : read.table.rows)
        if (!row.value(0).isEmpty()) out.names << row.value(0);
    return out;
}

}  // namespace

QString sqlOf(View view)
{
    // No default case, so a compiler that warns about unhandled enum values points here when a
    // View is added; a value outside the enum gives an empty statement.
    switch (view) {
        case View::P1: return select(productColumns(), {}, QStringLiteral("ITMDESC"));
        case View::P2: return select(oneProductColumns(), kProductLike);
        case View::P1D: return select(productColumns(), kDates, QStringLiteral("ITMDESC"));
        // Shows the six columns of the general view, not the eight of P2: quantity and amount drop
        // out as soon as dates narrow a product.
        case View::P1DP: return select(productColumns(), kDates + QStringLiteral(" AND ") + kProductLike);
        case View::C1: return select(clientColumns(), {}, QStringLiteral("consul_kardex.\"clientes.nombre\""));
        case View::C1D: return select(clientColumns(), kDates, QStringLiteral("consul_kardex.\"clientes.nombre\""));
        case View::C2: return select(clientColumns(), kClientLike);
        case View::C2D: return select(clientColumns(), kDates + QStringLiteral(" AND ") + kClientLike);
        case View::S1: return select(sellerColumns(), {}, QStringLiteral("consul_kardex.\"vendedores.nombre\""));
    }
    return {};
}

QString withoutLeadingBlank(const QString& text)
{
    // One blank at most goes: text with two leading blanks keeps the second, and empty text comes
    // back as it is.
    return text.startsWith(u' ') ? text.mid(1) : text;
}

std::optional<QDate> readDayFirst(const QString& text) { return DateBox::date(withoutLeadingBlank(text)); }

DateRange readRange(const QString& first, const QString& second)
{
    // One blank box is enough to drop the range, and the other is then not read, so a bad date in
    // it raises no message.
    if (first.trimmed().isEmpty() || second.trimmed().isEmpty()) return {};
    return read(first, second);
}

DateRange readStrictRange(const QString& first, const QString& second) { return read(first, second); }

ListResult products(QSqlDatabase db, const DateRange& range)
{
    if (range.applies) return run(db, View::P1D, datesOf(range));
    return run(db, View::P1, {});
}

ListResult productPicked(QSqlDatabase db, const QString& name, const DateRange& range)
{
    // The dates go in before the name, as kDates stands before kProductLike in P1DP; swapped, the
    // pattern would be compared with `fecha`.
    if (range.applies) return run(db, View::P1DP, datesOf(range) << Db::likeFromWildcards(name));
    return productTyped(db, name);
}

ListResult productTyped(QSqlDatabase db, const QString& name)
{
    return run(db, View::P2, {Db::likeFromWildcards(name)});
}

ListResult clients(QSqlDatabase db, const DateRange& range)
{
    if (range.applies) return run(db, View::C1D, datesOf(range));
    return run(db, View::C1, {});
}

ListResult clientPicked(QSqlDatabase db, const QString& name, const DateRange& range)
{
    if (range.applies) return run(db, View::C2D, datesOf(range) << Db::likeFromWildcards(name));
    return clientTyped(db, name);
}

ListResult clientTyped(QSqlDatabase db, const QString& name)
{
    return run(db, View::C2, {Db::likeFromWildcards(name)});
}

ListResult sellers(QSqlDatabase db) { return run(db, View::S1, {}); }

Names productNames(QSqlDatabase db)
{
    // GROUP BY gives a name once however many lines carry it; names() reads the first column, so
    // the name must stay first in the select.
    return names(db, QStringLiteral("SELECT consul_kardex.ITMDESC FROM consul_kardex GROUP BY consul_kardex.ITMDESC "
                                    "ORDER BY consul_kardex.ITMDESC"));
}

Names clientNames(QSqlDatabase db)
{
    return names(db, QStringLiteral("SELECT \"clientes.nombre\" AS clientes FROM consul_kardex GROUP BY "
                                    "\"clientes.nombre\" ORDER BY \"clientes.nombre\""));
}

}  // namespace SalesStatistics
