/*
 * Proposes, checks and assigns document numbers from the counters in `datos_generales`. Proposals
 * and checks reserve nothing; only the take functions move a counter, and they insist on an open
 * transaction. A sales counter holds the next number to use, while the purchase counter holds the
 * last one used, so the two halves add 1 at different points. A sales number counts as occupied if
 * a header in either `doc_venta` or `doc_gr` has it. The classes set up their reads on
 * construction and use the answers later; the free functions do both at once.
 */
#include "documents/save/numbering.h"

#include "data/db.h"
#include "data/statement_cache.h"

#include <algorithm>
#include <stdexcept>

namespace Numbering {

using Documents::Counter;
using Documents::DocType;
using Documents::DocWindowProfile;

namespace {

const QString kCounters = QStringLiteral("datos_generales");

QString unreadable(const QString& column)
{
    return QStringLiteral(
               "No se puede leer el contador %1 de datos_generales: el documento no tiene número. "
               "Revise los contadores.")
        .arg(column);
}

// The codes a header of `type` may be stored under, in doc_venta and in doc_gr, as
// bound values for the statements below.
struct HeldBy {
    QString salesCodes;  // "?, ?": one placeholder a code
    QVariantList salesValues;
    QString guideCode;
};
HeldBy heldBy(DocType type)
{
    HeldBy h;
    // Placeholders and values grow together, so their counts match whatever number of codes the
    // type has.
    for (const QString& c : Documents::salesHeaderCodes(type)) {
        h.salesCodes += h.salesCodes.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        h.salesValues << c;
    }
    h.guideCode = Documents::remissionHeaderCode(type);
    return h;
}

// The first number from `number` on that no header of the type holds, in any window:
// a counter set back by hand never makes the save repeat a stored number. `heldAlready`:
// whether `number` is held, when that was read already.
qint64 firstFree(QSqlDatabase db, DocType type, qint64 number, std::optional<bool> heldAlready = std::nullopt)
{
    // Needed for the query below as well as quicker: the query looks only at held numbers, so with
    // 7 free and 10 held it would answer 11.
    if (!(heldAlready ? *heldAlready : held(db, type, number))) return number;
    const HeldBy h = heldBy(type);
    QVariantList params = h.salesValues;
    params << number << h.guideCode << number;
    // Takes the lowest held number whose successor is not held, and adds 1. With 7, 8 and 10 held
    // and 7 asked for, 8 and 10 qualify and the answer is 9. As `number` itself is held, there is
    // at least one row to take the minimum of.
    return Db::scalar(db,
                      QStringLiteral("WITH taken(n) AS (SELECT nro_doc FROM doc_venta WHERE tipo_doc IN (%1) AND "
                                     "nro_doc >= ? UNION SELECT nro_guia FROM doc_gr WHERE tipo_doc = ? AND "
                                     "nro_guia >= ?) SELECT MIN(t.n) + 1 FROM taken t WHERE NOT EXISTS (SELECT 1 "
                                     "FROM taken u WHERE u.n = t.n + 1)")
                          .arg(h.salesCodes),
                      params, QStringLiteral("doc_venta"))
        .toLongLong();
}

}  // namespace

bool held(QSqlDatabase db, DocType type, qint64 number)
{
    const HeldBy h = heldBy(type);
    // Bound in the order of the placeholders: the sales codes, the number, the guide code, the
    // number again.
    QVariantList params = h.salesValues;
    params << number << h.guideCode << number;
    return Db::Cached::scalar(
               db,
               QStringLiteral("SELECT EXISTS (SELECT 1 FROM doc_venta WHERE tipo_doc IN (%1) AND nro_doc = ?) "
                              "OR EXISTS (SELECT 1 FROM doc_gr WHERE tipo_doc = ? AND nro_guia = ?)")
                   .arg(h.salesCodes),
               params, QStringLiteral("doc_venta"))
        .toBool();
}

std::optional<QString> sharedNumberRefusal(QSqlDatabase db, DocType type, qint64 number)
{
    return SharedNumber(db, type, number).refusal();
}

namespace {

// Counts the headers instead of testing for one, because the document being asked about is among
// them.
Db::Cached::Ahead headersRead(QSqlDatabase db, DocType type, qint64 number)
{
    const HeldBy h = heldBy(type);
    QVariantList params = h.salesValues;
    params << number << h.guideCode << number;
    return {db,
            QStringLiteral("SELECT (SELECT COUNT(*) FROM doc_venta WHERE tipo_doc IN (%1) AND nro_doc = ?) + "
                           "(SELECT COUNT(*) FROM doc_gr WHERE tipo_doc = ? AND nro_guia = ?)")
                .arg(h.salesCodes),
            params, QStringLiteral("doc_venta")};
}

}  // namespace

SharedNumber::SharedNumber(QSqlDatabase db, DocType type, qint64 number)
    : type_(type), number_(number), headers_(headersRead(db, type, number))
{
}

std::optional<QString> SharedNumber::refusal()
{
    // One header is the document itself; from two on, number and type no longer tell whose
    // movements are whose.
    if (headers_.scalar().toLongLong() < 2) return std::nullopt;
    return QStringLiteral(
               "Hay otro documento %1 número %2 guardado en otra ventana: no se puede saber qué movimientos de caja "
               "y de stock son de cada uno. No se anuló nada.")
        .arg(Documents::displayName(type_))
        .arg(number_);
}

CounterValue readCounter(QSqlDatabase db, Counter counter) { return CounterAhead(db, counter).take(); }

CounterAhead::CounterAhead(QSqlDatabase db, Counter counter, std::optional<DocType> type)
    : column_(Documents::counterColumn(counter))
{
    // A type without a counter leaves `read_` empty, which take reports as a number to be typed by
    // hand.
    if (column_.isEmpty()) return;
    // A column name cannot be bound as a value, so it is put into the text; it comes from
    // counterColumn, not from anything typed.
    read_.emplace(db, QStringLiteral("SELECT %1 FROM datos_generales LIMIT 1").arg(column_), QVariantList{}, kCounters);
    // Without this second read `held_` stays empty, and firstFree asks held itself.
    if (!type || !Db::isServer(db)) return;
    // On the server a round trip less: whether the counter's number is held, as held() reads it.
    const HeldBy h = heldBy(*type);
    // No number is bound: the statement compares with the counter column itself, so it can be set
    // up before the counter's value is known.
    QVariantList params = h.salesValues;
    params << h.guideCode;
    held_.emplace(db,
                  QStringLiteral("SELECT EXISTS (SELECT 1 FROM doc_venta WHERE tipo_doc IN (%1) AND nro_doc = g.%2) "
                                 "OR EXISTS (SELECT 1 FROM doc_gr WHERE tipo_doc = ? AND nro_guia = g.%2) FROM "
                                 "datos_generales g LIMIT 1")
                      .arg(h.salesCodes, column_),
                  params, QStringLiteral("doc_venta"));
}

// No value means "not known", which is different from false, "the number is free".
std::optional<bool> CounterAhead::heldAtCounter()
{
    if (!held_) return std::nullopt;
    const QVariant v = held_->scalar();
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toBool();
}

CounterValue CounterAhead::take()
{
    CounterValue out;
    if (!read_) {
        out.fail(QStringLiteral("Este tipo de documento no tiene contador: escriba su número."));
        return out;
    }
    const QVariant v = read_->scalar();
    bool isNumber = false;
    const qint64 value = v.toLongLong(&isNumber);
    // A missing row, a NULL, a text that is not a number and a value out of range all end in the
    // same message, and no number is given.
    if (v.isNull() || !isNumber || value < 1 || value > kMaxNumber)
        out.fail(unreadable(column_));
    else
        out.value = value;
    return out;
}

// Proposes the counter's value as it stands, without looking whether it is held, so the number
// finally taken can be a later one.
Proposal propose(QSqlDatabase db, const DocWindowProfile& profile, DocType type)
{
    Proposal out;
    const Counter counter = profile.counterFor(type);
    if (counter != Counter::None) {
        const CounterValue c = readCounter(db, counter);
        if (c)
            out.number = c.value;
        else
            out.fail(c.messages.value(0));
    }
    if (profile.showsGuideNumber) {
        const CounterValue g = readCounter(db, Counter::RemissionGuide);
        if (g)
            out.guideNumber = g.value;
        else if (out.ok)
            out.fail(g.messages.value(0));  // one message when the whole row is missing
    }
    return out;
}

std::optional<qint64> parseTyped(const QString& text)
{
    const QString t = text.trimmed();
    // Twelve digits fit easily in a qint64, so the conversion below cannot overflow.
    if (t.isEmpty() || t.size() > 12) return std::nullopt;
    // Only the digits 0 to 9 pass: signs, decimal points and inner spaces are refused. " 007 "
    // gives 7.
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n < 1 || n > kMaxNumber) return std::nullopt;
    return n;
}

namespace {
QString badTyped()
{
    return QStringLiteral("El número de documento debe ser un número entero de 1 a %1.").arg(kLastDocumentNumber);
}
QString seriesEnded(DocType type)
{
    return QStringLiteral(
               "La numeración de %1 llegó a su último número (%2): revise los contadores. No se grabó el "
               "documento.")
        .arg(Documents::displayName(type))
        .arg(kLastDocumentNumber);
}
const QString kEarlierInvoice = QStringLiteral("esta poniendo un numero anterior de factura");
}  // namespace

// An early answer for the window. The number is not reserved, so take tests it again inside the
// transaction, where another save may have stored it meanwhile.
Outcome checkTyped(QSqlDatabase db, const DocWindowProfile& profile, DocType type, const QString& typedText)
{
    const std::optional<qint64> n = parseTyped(typedText);
    // parseTyped allows up to kMaxNumber; a document's number must also stay within
    // kLastDocumentNumber.
    if (!n || *n > kLastDocumentNumber) return Outcome::refused(badTyped());
    bool earlier = false;
    if (profile.warnsEarlierInvoice && type == DocType::Factura) {
        const CounterValue c = readCounter(db, profile.counterFor(type));
        // With the counter at 120, 95 is earlier and 120 is not. An unreadable counter gives no
        // warning and does not refuse the typed number here.
        earlier = c && *n < c.value;
    }
    Outcome out;
    if (held(db, type, *n)) {
        // On a held number the warning goes in first, ahead of the refusal; on a free one it is
        // given as a notice.
        if (earlier) out.messages << kEarlierInvoice;
        return out.fail(QStringLiteral("ya existe este numero: ") + typedText);
    }
    if (earlier) out.notice(kEarlierInvoice);
    return out;
}

std::optional<CounterAhead> counterAhead(QSqlDatabase db, const DocWindowProfile& profile, DocType type)
{
    // The cases in which take would not read a counter, so there is nothing to send ahead.
    if (!profile.issuesNumbers || profile.counterFor(type) == Counter::None) return std::nullopt;
    return CounterAhead(db, profile.counterFor(type), type);
}

// `sent` must have been made for the same profile and type: its answers are used without comparing
// them.
Taken take(QSqlDatabase db, const DocWindowProfile& profile, DocType type, std::optional<qint64> typed,
           CounterAhead* sent)
{
    // Reading the counter, choosing the number and moving the counter must belong to one
    // transaction, or two saves could choose the same number. A call outside one is a programming
    // error, hence an exception and not a message.
    if (Db::openTransactions() == 0) throw std::logic_error("Numbering::take runs inside the save's write transaction");
    Taken out;
    if (!profile.issuesNumbers) {
        out.fail(QStringLiteral("Esta ventana no numera documentos."));
        return out;
    }
    if (typed && (*typed < 1 || *typed > kLastDocumentNumber)) {
        out.fail(badTyped());
        return out;
    }

    const Counter counter = profile.counterFor(type);
    if (counter == Counter::None && !typed) {
        out.fail(QStringLiteral("Escriba el número de la %1.").arg(Documents::displayName(type)));
        return out;
    }

    qint64 current = 0;
    if (counter != Counter::None) {
        // Read even for a typed number, because the update at the end compares with it; an
        // unreadable counter therefore refuses a typed number too.
        const CounterValue c = sent ? sent->take() : readCounter(db, counter);
        if (!c) {
            out.fail(c.messages.value(0));
            return out;
        }
        current = c.value;
    }
    if (typed) {
        if (held(db, type, *typed)) {
            out.fail(QStringLiteral("ya existe este numero: %1").arg(*typed));
            return out;
        }
        out.number = *typed;
    } else {
        // The answer sent ahead is about the counter's own number, the very one the search starts
        // from.
        out.number = firstFree(db, type, current, sent ? sent->heldAtCounter() : std::nullopt);
        if (out.number > kLastDocumentNumber) {
            out.fail(seriesEnded(type));
            // A refused result must not carry a number that looks usable.
            out.number = 0;
            return out;
        }
    }
    // The counter only moves forward. At 120, a typed 95 leaves it alone, a typed 130 sets it to
    // 131, and taking 120 sets it to 121.
    if (counter != Counter::None && out.number + 1 > current)
        Db::Cached::later(db, QStringLiteral("UPDATE datos_generales SET %1 = ?").arg(Documents::counterColumn(counter)),
                         {out.number + 1}, kCounters);
    return out;
}

namespace {

const QString kPurchaseCounter = QStringLiteral("codigo_compra");

// The number the next purchase takes: past the counter (the last number taken) and
// past every stored purchase, read by `counter` and `stored`. No value, with the message,
// when the counter is unreadable.
std::optional<qint64> nextPurchase(Db::Cached::Ahead& counter, Db::Cached::Ahead& stored, Outcome& out)
{
    const QVariant v = counter.scalar();
    bool isNumber = false;
    const qint64 last = v.toLongLong(&isNumber);
    // 0 is accepted here, unlike in the sales counters: it means that no purchase has been
    // numbered yet.
    if (v.isNull() || !isNumber || last < 0 || last > kMaxNumber) {
        out.fail(unreadable(kPurchaseCounter));
        return std::nullopt;
    }
    // With the counter at 40 and 43 as the highest stored, the next is 44; with the counter at 45
    // it is 46. An empty table reads as 0, so a counter at 0 starts the series at 1.
    return std::max(last, stored.scalar().toLongLong()) + 1;
}

Db::Cached::Ahead counterRead(QSqlDatabase db)
{
    return {db, QStringLiteral("SELECT codigo_compra FROM datos_generales LIMIT 1"), {}, kCounters};
}

Db::Cached::Ahead storedRead(QSqlDatabase db)
{
    return {db, QStringLiteral("SELECT COALESCE(MAX(nro_doc), 0) FROM doc_compra"), {}, QStringLiteral("doc_compra")};
}

}  // namespace

Proposal proposePurchase(QSqlDatabase db)
{
    Proposal out;
    // Both reads are set up before either answer is used.
    Db::Cached::Ahead counter = counterRead(db), stored = storedRead(db);
    if (const std::optional<qint64> n = nextPurchase(counter, stored, out)) out.number = *n;
    return out;
}

PurchaseNumber::PurchaseNumber(QSqlDatabase db) : db_(db), counter_(counterRead(db)), stored_(storedRead(db)) {}

Taken PurchaseNumber::take()
{
    if (Db::openTransactions() == 0)
        throw std::logic_error("Numbering::takePurchase runs inside the save's write transaction");
    Taken out;
    const std::optional<qint64> n = nextPurchase(counter_, stored_, out);
    // nextPurchase has already put its message in `out`.
    if (!n) return out;
    if (*n > kLastDocumentNumber) {
        out.fail(QStringLiteral("La numeración de compras llegó a su último número (%1): revise el contador "
                                "codigo_compra. No se grabó la compra.")
                     .arg(kLastDocumentNumber));
        return out;
    }
    out.number = *n;
    // Stores the number just taken, not the one after it, since nextPurchase adds the 1 when it
    // reads.
    Db::Cached::later(db_, QStringLiteral("UPDATE datos_generales SET codigo_compra = ?"), {out.number}, kCounters);
    return out;
}

Taken takePurchase(QSqlDatabase db) { return PurchaseNumber(db).take(); }

}  // namespace Numbering
