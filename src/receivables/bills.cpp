/*
 * Reads the `credito` table into rows of text, lays out one bill as a letter and fills the scratch
 * table of the due-date notice. The listings all pass through fetch(), whose SELECT is built from
 * columns(), so the Col constants index any row they return. letter() joins the bill, its client,
 * the amount in words and the stored positions, and leaves the drawing to its caller. saveState()
 * and writeNotice() are the two functions that write, each inside a transaction, and they report a
 * refusal through the Outcome they return.
 */
#include "receivables/bills.h"

#include "data/db.h"
#include "data/installation.h"
#include "receivables/amount_words.h"
#include "values/values.h"

#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace Bills {

namespace {

const QString kTable = QStringLiteral("credito");

// The field list comes from columns(), so text c of a fetched row belongs to column c. The
// trailing blank lets a caller append its WHERE or ORDER BY directly, and an empty tail selects
// the whole table.
QString listSelect()
{
    QStringList fields;
    for (const Column& c : columns()) fields << c.field;
    return QStringLiteral("SELECT %1 FROM credito ").arg(fields.join(QStringLiteral(", ")));
}

Rows fetch(QSqlDatabase db, const QString& tail, const QVariantList& params = {})
{
    QSqlQuery q = Db::exec(db, listSelect() + tail, params, kTable);
    Rows rows;
    const int n = int(columns().size());
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < n; ++c) row << Db::text(q, c);
        rows << row;
    }
    return rows;
}

const QString kPending = QStringLiteral("WHERE estpago = 'Pendiente'");

// The sign printed before the amount: the currency's, or its own name.
QString currencySign(const QString& currency)
{
    // The blank is part of the sign because letter() joins the amount straight after it: "soles"
    // with 350.5 gives "S/. 350.5".
    if (currency.compare(QLatin1String("Soles"), Qt::CaseInsensitive) == 0) return QStringLiteral("S/. ");
    if (currency.compare(QLatin1String("Dolares"), Qt::CaseInsensitive) == 0) return QStringLiteral("US$ ");
    return currency;
}

// The first stored position of each of the letter's keys.
struct Position {
    double x = 0;
    double y = 0;
};
std::optional<Position> position(QSqlDatabase db, const QString& key)
{
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT numx, numy FROM impres_param WHERE tipo = 2 AND comen = ? "
                                          "ORDER BY rid LIMIT 1"),
                           {key}, QStringLiteral("impres_param"));
    if (!q.next() || q.value(0).isNull() || q.value(1).isNull()) return std::nullopt;
    return Position{q.value(0).toDouble(), q.value(1).toDouble()};
}

struct Client {
    QString nombre, ruc, direccion, distrito, telefono;
};
std::optional<Client> client(QSqlDatabase db, const QVariant& idCliente)
{
    // A bill without a client code is answered here without a query. Callers differ on nullopt:
    // letter() refuses the bill, writeNotice() goes on with empty client fields.
    if (idCliente.isNull() || idCliente.toString().trimmed().isEmpty()) return std::nullopt;
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT nombre, CLIRUC, CLIDIRE, clidifa, CLIFONO FROM clientes "
                                          "WHERE id_cliente = ?"),
                           {idCliente}, QStringLiteral("clientes"));
    if (!q.next()) return std::nullopt;
    return Client{Db::text(q, 0), Db::text(q, 1), Db::text(q, 2), Db::text(q, 3),
                  Db::text(q, 4)};
}

// The seller of a document number's invoice, under either code the sales windows store.
std::optional<QString> invoiceSeller(QSqlDatabase db, const QVariant& nroDoc)
{
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT vendedor FROM doc_venta WHERE nro_doc = ? "
                                          "AND tipo_doc IN ('F', 'FA') ORDER BY rid LIMIT 1"),
                           {nroDoc}, QStringLiteral("doc_venta"));
    // nullopt means that there is no such invoice, while an empty text means an invoice without a
    // seller. writeNotice() relies on the difference to check that the selected bill's invoice
    // exists.
    if (!q.next()) return std::nullopt;
    return Db::text(q, 0);
}

}  // namespace

// The order here must match the Col constants in the header: "monto" is the fifth entry because
// kMonto is 4. A field inserted in the middle without renumbering them would make every later
// constant read its neighbour's text. The list is static, so the returned reference stays valid.
const std::vector<Column>& columns()
{
    static const std::vector<Column> list = {
        {QStringLiteral("id_cred"), QStringLiteral("Nro Letra  "), 0},
        {QStringLiteral("refgirador"), QStringLiteral("Ref girador"), 0},
        {QStringLiteral("fecha1"), QStringLiteral("Fecha Vcto"), 1200},
        {QStringLiteral("tipo_moneda"), QStringLiteral("Moneda"), 800},
        {QStringLiteral("monto"), QStringLiteral("Importe  "), 800},
        {QStringLiteral("valor_factura"), QStringLiteral("Valor factura"), 1100},
        {QStringLiteral("estado"), QStringLiteral("  Estado"), 1300},
        {QStringLiteral("numunico"), QStringLiteral("Nro Unico"), 0},
        {QStringLiteral("banco"), QStringLiteral("Banco"), 600},
        {QStringLiteral("fecha2"), QStringLiteral("Fecha giro"), 1200},
        {QStringLiteral("distrito"), QStringLiteral("Distrito"), 1200},
        {QStringLiteral("fechanum1"), QStringLiteral("Vcto (aaaammdd)"), 2},
        {QStringLiteral("vencidas"), QStringLiteral("Vencidas"), 2},
        {QStringLiteral("estpago"), QStringLiteral("Pago"), 0},
        {QStringLiteral("nro_doc"), QStringLiteral("Nro doc."), 2},
        {QStringLiteral("cliente"), QStringLiteral("Cliente"), 2000},
        {QStringLiteral("tipo_doc"), QStringLiteral("Tipo doc."), 2},
        {QStringLiteral("id_cliente"), QStringLiteral("Cód. cliente"), 2},
    };
    return list;
}

Rows pendingNewestFirst(QSqlDatabase db) { return fetch(db, kPending + QStringLiteral(" ORDER BY id_cred DESC")); }

Rows byDocument(QSqlDatabase db, qint64 nroDoc)
{
    return fetch(db, QStringLiteral("WHERE nro_doc = ? ORDER BY id_cred DESC"), {nroDoc});
}

Rows byTypedDocument(QSqlDatabase db, const QStringList& typeCodes, qint64 nroDoc)
{
    // With no codes there is nothing to put inside IN (), and no document can match, so the query
    // is skipped.
    if (typeCodes.isEmpty()) return {};
    QVariantList params{nroDoc};
    QStringList marks;
    for (const QString& code : typeCodes) {
        params << code;
        marks << QStringLiteral("?");
    }
    // Only question marks are pasted into the SQL. Two codes give "IN (?,?)", and the parameters
    // follow the same order: the number first, then the codes.
    return fetch(db,
                 QStringLiteral("WHERE nro_doc = ? AND tipo_doc IN (%1) ORDER BY id_cred DESC").arg(marks.join(u',')),
                 params);
}

Rows byClient(QSqlDatabase db, const QString& prefix)
{
    // The doubled backslash reaches SQL as a single one. It is the escape character that the
    // pattern from Db::likePrefix() has to use.
    return fetch(db, QStringLiteral("WHERE cliente LIKE ? ESCAPE '\\' ORDER BY fechanum1"), {Db::likePrefix(prefix)});
}

Rows filtered(QSqlDatabase db, Filter filter, const QDate& today)
{
    // Overdue compares with a strict "<", so a bill due today is not in it yet. DueSoon sets no
    // date limit and only sorts the pending bills by due date. All leaves the switch and fetches
    // with an empty tail, which means no condition and no order.
    switch (filter) {
        case Filter::Pending:
            return fetch(db, kPending);
        case Filter::Overdue:
            return fetch(db, kPending + QStringLiteral(" AND fechanum1 < ?"), {fecha_num(today)});
        case Filter::DueSoon:
            return fetch(db, kPending + QStringLiteral(" ORDER BY fechanum1"));
        case Filter::All:
            break;
    }
    return fetch(db, {});
}

QString amountSum(const Rows& rows)
{
    double sum = 0;
    for (const QStringList& row : rows) sum += Val(row.value(kMonto));
    // Fifteen significant digits hide the binary remainder of the sum: 0.1 and 0.2 add up to
    // 0.30000000000000004 but show as "0.3". An empty listing gives "0".
    return QString::number(sum, 'g', 15);
}

// The capitals in MM matter, as Qt reads a lower-case mm as minutes.
QString dayText(const QDate& day) { return day.toString(QStringLiteral("dd - MM - yyyy")); }

QString msgNoBillsForDocument() { return QStringLiteral("NO HAY LETRAS CON ESE NUMERO DE FACTURA"); }
QString msgSaved() { return QStringLiteral("LOS DATOS HAN SIDO GRABADOS"); }
QString msgNoBillSelected() { return QStringLiteral("SELECCIONE UNA LETRA DE LA LISTA"); }
QString msgNoInvoice(const QString& nroDoc)
{
    return QStringLiteral("no existe la Factura nro : ") + nroDoc + QStringLiteral(" , debe crearla");
}

Outcome saveState(QSqlDatabase db, qint64 idCred, const QString& estado, const QString& estpago,
                  const QString& numunico)
{
    Transaction t(db);
    // An UPDATE that matches no row still succeeds in SQL, so the bill is counted first. Otherwise
    // an unknown number would be reported as saved.
    if (!Db::scalar(db, QStringLiteral("SELECT count(*) FROM credito WHERE id_cred = ?"), {idCred}, kTable).toInt())
        return Outcome::refused(msgNoBillSelected());
    Db::exec(db, QStringLiteral("UPDATE credito SET estado = ?, estpago = ?, numunico = ? WHERE id_cred = ?"),
             {estado, estpago, numunico, idCred}, kTable);
    t.commit();
    return Outcome::done().notice(msgSaved());
}

// Works in stages and returns at the first failure: the bill, its client, the amount in words,
// then a position for each field. It only reads, so a refusal leaves nothing to undo.
Letter letter(QSqlDatabase db, qint64 idCred, const QString& drawerName)
{
    Letter out;
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT refgirador, distrito, fecha2, fecha1, tipo_moneda, monto, banco, "
                                          "id_cliente FROM credito WHERE id_cred = ?"),
                           {idCred}, kTable);
    if (!q.next()) {
        out.fail(msgNoBillSelected());
        return out;
    }
    const QSqlRecord bill = q.record();
    const std::optional<Client> c = client(db, bill.value(QStringLiteral("id_cliente")));
    if (!c) {
        out.fail(QStringLiteral("LA LETRA NRO %1 NO TIENE UN CLIENTE REGISTRADO").arg(idCred));
        return out;
    }
    // Nullness is noted apart from the value so that a missing amount takes the text path below as
    // an empty string and is not converted to 0.
    const bool noAmount = q.isNull(QStringLiteral("monto"));
    const QVariant amount = bill.value(QStringLiteral("monto"));
    const QString currency = Db::text(bill, QStringLiteral("tipo_moneda"));
    out.amountText = noAmount ? QString() : amount.toString();
    // A stored number is spelled as it is; anything else (no amount, text kept in the column)
    // is read as typed text, which refuses what is not a number instead of spelling 0.
    const int type = amount.typeId();
    const bool stored =
        !noAmount && (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int);
    const AmountWords::Spelled words = stored ? AmountWords::spell(db, amount.toDouble(), currency)
                                              : AmountWords::spell(db, out.amountText, currency);
    if (!words.ok) {
        out.fail(words.messages.value(0));
        return out;
    }
    out.words = words.text;

    auto text = [&bill](const char* field) { return Db::text(bill, QString::fromLatin1(field)); };
    // The keys are the `comen` values looked up in `impres_param`, and some differ from what they
    // print. "cliente" carries the drawer's name and "giradoa" the client's; "lugargiro" is the
    // bill's district and "distrito" the client's. "fgiro" takes fecha2 and "fvenci" takes fecha1.
    const QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("nroletra"), u' ' + QString::number(idCred)},
        {QStringLiteral("rgirador"), u' ' + text("refgirador")},
        {QStringLiteral("lugargiro"), u' ' + text("distrito")},
        {QStringLiteral("fgiro"), text("fecha2")},
        {QStringLiteral("fvenci"), text("fecha1")},
        {QStringLiteral("importe"), currencySign(currency) + out.amountText},
        {QStringLiteral("cliente"), drawerName},
        {QStringLiteral("enletras"), QStringLiteral("SON :    ") + out.words},
        {QStringLiteral("giradoa"), c->nombre},
        {QStringLiteral("RUC"), c->ruc},
        {QStringLiteral("direccion"), c->direccion},
        {QStringLiteral("distrito"), c->distrito},
        {QStringLiteral("telefono"), c->telefono},
        {QStringLiteral("banco"), text("banco")},
    };
    for (const auto& [key, printed] : fields) {
        const std::optional<Position> at = position(db, key);
        if (!at) {
            // Fields placed before the gap was found are dropped, so a caller cannot draw half a
            // letter. amountText and words stay filled, which is why callers must test ok first.
            out.placed.clear();
            out.fail(QStringLiteral("FALTA LA POSICION DE IMPRESION '%1' DE LA LETRA").arg(key));
            return out;
        }
        out.placed << PlacedText{key, at->x, at->y, printed};
    }
    return out;
}

QString drawerName(const QString& installationFolder)
{
    // A missing setting gives an empty text, and the letter is then laid out with no drawer's
    // name.
    return QSettings(Installation::settingsPath(installationFolder), QSettings::IniFormat)
        .value(QStringLiteral("nombre_girador"))
        .toString();
}

Outcome writeNotice(QSqlDatabase db, const Rows& listed, int selected)
{
    if (selected < 0 || selected >= listed.size()) return Outcome::refused(msgNoBillSelected());
    Transaction t(db);
    const QString selectedDoc = listed[selected].value(kNroDoc);
    // This check stands before the DELETE so that a refusal leaves the rows of the previous notice
    // in place. It covers the selected bill only.
    if (!invoiceSeller(db, selectedDoc)) return Outcome::refused(msgNoInvoice(selectedDoc));
    Db::exec(db, QStringLiteral("DELETE FROM impres2"), {}, QStringLiteral("impres2"));
    for (const QStringList& row : listed) {
        // A listed bill without a client or an invoice still gets its row, with those texts empty.
        // For an unknown client the joined address is just " - ".
        const Client c = client(db, row.value(kIdCliente)).value_or(Client{});
        const QString seller = invoiceSeller(db, row.value(kNroDoc)).value_or(QString());
        // The thirteen values are bound by position to the quoted column names, so both lists must
        // change together. There is no column "4" among them: the amount goes to "3" and the
        // document type to "5".
        Db::exec(
            db,
            QStringLiteral("INSERT INTO impres2 (\"3\", \"5\", \"6\", \"7\", \"8\", \"9\", \"10\", \"11\", \"12\", "
                           "\"13\", \"14\", \"15\", \"16\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {row.value(kMonto), row.value(kTipoDoc), row.value(kRefGirador), row.value(kFecha1), row.value(kMoneda),
             row.value(kNumUnico), row.value(kIdCred), row.value(kEstado), row.value(kCliente), c.ruc,
             c.direccion + QStringLiteral(" - ") + c.distrito, c.telefono, seller},
            QStringLiteral("impres2"));
    }
    t.commit();
    return Outcome::done();
}

}  // namespace Bills
