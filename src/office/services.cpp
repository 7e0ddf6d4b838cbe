/*
 * Lists the offered services, totals a quantity at a price, appends to the service log and builds
 * the fields of a document line. Typed amounts go through one reader that puts its message in the
 * caller's Outcome, and the callers stop at the first box it rejects. Logging works the total out
 * again from the texts and stores that value, so the shown total serves just as a check. The line
 * builders touch no database and check nothing.
 */
#include "office/services.h"

#include "data/db.h"
#include "values/money_text.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kServices = QStringLiteral("servicio");
const QString kLog = QStringLiteral("servicio1");
const QString kRowKey = QStringLiteral("rid");

// An amount box as a number of cents, read by the money reader (empty counts 0 when
// `emptyIsZero`, a quantity above zero when `aboveZero`); the reader's message names the box.
std::optional<Services::Cents> amountOf(const QString& text, const QString& box, bool emptyIsZero, Outcome& out,
                                        bool aboveZero = false)
{
    const Money::Read r = Money::read(
        text, {.what = box, .sign = aboveZero ? Money::Sign::AboveZero : Money::Sign::Any, .emptyAllowed = emptyIsZero});
    if (!r) out.fail(r.message);
    return r.cents;
}

}  // namespace

Services::Listing Services::offered(QSqlDatabase db)
{
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT * FROM servicio ORDER BY rid"), {}, kServices);
    const QSqlRecord fields = q.record();
    QVector<int> shown;
    Listing out;
    for (int c = 0; c < fields.count(); ++c) {
        // `shown` keeps the real field positions. With fields rid, a, b it holds 1 and 2, so cell
        // 0 of a row is a. The Column positions therefore count without the key, wherever the key
        // stands in the table.
        if (fields.fieldName(c).compare(kRowKey, Qt::CaseInsensitive) == 0) continue;
        shown << c;
        out.columns << fields.fieldName(c);
    }
    while (q.next()) {
        QStringList row;
        row.reserve(shown.size());
        for (int c : shown) row << Db::text(q, c);
        out.rows << row;
    }
    return out;
}

Services::TotalOutcome Services::workOutTotal(const QString& quantity, const QString& price)
{
    TotalOutcome out;
    const std::optional<Cents> q = amountOf(quantity, QStringLiteral("La cantidad"), true, out);
    // The price is not read once the quantity has failed, so a single box is named.
    const std::optional<Cents> p = q ? amountOf(price, QStringLiteral("El precio"), true, out) : std::nullopt;
    if (!q || !p) return out;
    // An empty box arrives here as 0. Quantity "" at price "5" gives total 0 with no message, and
    // a missing line total below can be reported as too large.
    if (*q == 0 || *p == 0) return out;
    const std::optional<Cents> total = PettyCash::lineTotal(quantity, price);
    if (!total) {
        out.fail(QStringLiteral("El total es demasiado grande."));
        return out;
    }
    out.total = *total;
    return out;
}

QString Services::dateText(const QDate& day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }

QString Services::msgChooseService()
{
    return QStringLiteral("Elija un servicio de la lista (pulse Enter sobre el servicio).");
}
QString Services::msgNoPrice() { return QStringLiteral("debe poner un precio"); }
QString Services::msgTakerGone()
{
    return QStringLiteral("Se cerró la ventana que pidió el servicio: no se pasó a ningún documento.");
}

Outcome Services::log(QSqlDatabase db, const LogEntry& e)
{
    Outcome out;
    if (e.servicio.trimmed().isEmpty()) return out.fail(msgChooseService() + QStringLiteral(" No se grabó nada."));
    const std::optional<Cents> quantity = amountOf(e.cantidad, QStringLiteral("La cantidad"), false, out, true);
    if (!quantity) return out;
    // The price is checked but not stored: the log row keeps the quantity and the total.
    if (!amountOf(e.precio, QStringLiteral("El precio"), false, out)) return out;
    // Compares with the boxes as they stand now, so a quantity changed after the total was worked
    // out is refused. The unchecked dereference below counts on this test failing when there is no
    // total.
    if (!PettyCash::totalMatches(e.cantidad, e.precio, e.importe)) return out.fail(PettyCash::msgTotalNotWorkedOut());
    const Cents importe = *PettyCash::lineTotal(e.cantidad, e.precio);
    Transaction t(db);
    Db::exec(db, QStringLiteral("INSERT INTO servicio1 (fecha, servicio, cantidad, importe) VALUES (?, ?, ?, ?)"),
             {e.fecha, e.servicio, Money::stored(*quantity), Money::stored(importe)}, kLog);
    t.commit();
    return out;
}

// `row` must be laid out as offered() returns it, without the key. A row too short gives empty
// texts, because value() does not fail on a missing position.
ServiceLineFields Services::pickedLine(const QStringList& row, const QString& name, const QString& quantity,
                                       const QString& store)
{
    ServiceLineFields f;
    f.id_articulo = row.value(Code);
    f.articulo = name;
    f.precio = row.value(Price);
    f.cantidad = quantity;
    f.cod_local = store;
    return f;
}

QString Services::typedCode() { return QStringLiteral("HAB"); }

// Adding "A" and then "B" to an empty text gives "A*B*".
QString Services::withTypedName(const QString& names, const QString& name) { return names + name + u'*'; }

ServiceLineFields Services::typedLine(const QString& names, const QString& price, const QString& store)
{
    ServiceLineFields f;
    f.id_articulo = typedCode();
    f.articulo = names;
    f.precio = price;
    f.cantidad = QStringLiteral("1");
    f.cod_local = store;
    // The asterisks count among the ten: "Lavado*Planchado*" gives "Lavado*Pla". This builder also
    // sets writesSerie, which pickedLine() leaves at its default.
    f.serie = names.left(10);
    f.writesSerie = true;
    return f;
}
