/*
 * Builds and runs the registers' listings: a register kind and a filter become a Query with bound
 * parameters, and run() has read() turn its rows into cells, one document entry per row, totals
 * and box texts. Fixed listings start from a row of kSpecs through queryOf, searches from
 * searchOf, and both end in run(). Cells are kept row after row in blocks, with texts held apart
 * and shared when they repeat. The documents stand in a parallel list, so whatever reorders the
 * rows must reorder both, as sortRows does. Refusals and database errors come back inside the
 * ListResult instead of being thrown.
 */
#include "registers/register_listing.h"

#include "data/db.h"
#include "data/sql_where.h"
#include "forms/column_sort.h"
#include "values/money_text.h"
#include "values/quantity_text.h"
#include "values/values.h"

#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace Registers {

namespace {

using Documents::DocType;

// kSpecs copies these lists at start-up, and objects of one source file are initialised in the
// order they are defined, so the lists must stay above it. read() finds its columns by name:
// without nro_doc no row would carry a document, and without moneda every amount would be summed
// as soles.
const QString kSalesList = QStringLiteral(
    "fecha_tex, tipo_doc, nro_doc, nro_guia, subtotal, igv, total, moneda, estado, nombre_cliente, CLIRUC, "
    "cond_pago, forma_pago, vencimiento, vendedor, nro_orden, forma_entrega, fecha_num, contab, fecha_cancel, "
    "fecha_entrega, tipo");
const QString kOrderList = QStringLiteral(
    "fecha_tex, nro_doc, subtotal, igv, total, moneda, tipo_doc, fecha_num, estado, nombre_cliente, contab");
// The widths in kLineWidths go by position, and position 3 here is articulo, 4 cantidad and 5 obs,
// so moving a column means changing them too. id_detv has to stay in the list, as read() takes the
// row's lineId from it.
const QString kLineList = QStringLiteral(
    "tipo_doc, nro_doc, fecha_tex, articulo, cantidad, obs, precio_unit, importe, moneda, nombre, estado, medida, "
    "garantia, id_detv, IGVinc, contab, fecha_num");
// With every column asked for, the view decides which columns exist and in what order; read()
// copes because it looks them up by name.
const QString kAll = QStringLiteral("*");

// The order matters: read() fills them by position as subtotal, IGV and total. The line registers
// put their quantity in the third.
const QStringList kThreeBoxes = {QStringLiteral("Lsub"), QStringLiteral("Ligv"), QStringLiteral("Ltot")};

// The column of the sales line's own id in each line view.
const QString kLineId = QStringLiteral("id_detv");
const QString kServiceLineId = QStringLiteral("id_detc");  // consul_detservicios names it so

const std::vector<ColumnWidth> kLineWidths = {{0, 600}, {3, 2000}, {4, 1000}, {5, 1000}};
const std::vector<ColumnWidth> kAnnulledWidths = {{0, 600}, {3, 2000}, {4, 1200}};
const std::vector<ColumnWidth> kArticleWidths = {{0, 600}, {4, 3000}, {5, 1200}};
const std::vector<ColumnWidth> kCodeWidths = {{0, 600}, {3, 2000}, {4, 1200}};

// The members' listings. The purchase register and the sales-line registers choose their
// order by the filter (list()); the guide register lists the guides of the date boxes'
// range by their own date, in the view's order.
// clang-format off
const ListingSpec kSpecs[] = {
    // kind                        source                              columns     table                     dates  totals                         boxes                         count                      widths        order
    {ListKind::frmcontrol2,        QStringLiteral("consul_ventas1"),  kSalesList, DocTable::Sales,          true,  TotalsRule::SalesTypes,        kThreeBoxes,                  {},                        {},           QStringLiteral("fecha_num DESC, tipo_doc DESC, nro_doc DESC")},
    {ListKind::frm_repventas1,     QStringLiteral("consul_ventas1"),  kSalesList, DocTable::Sales,          true,  TotalsRule::SalesTypes,        kThreeBoxes,                  {},                        {},           QStringLiteral("fecha_num DESC, tipo_doc DESC, nro_doc DESC")},
    {ListKind::frmcontrol2a,       QStringLiteral("consul_ventas1"),  kAll,       DocTable::Sales,          true,  TotalsRule::SalesTypes,        kThreeBoxes,                  {},                        {},           QStringLiteral("nro_doc")},
    {ListKind::frmcontrol,         QStringLiteral("consul_ventas"),   kAll,       DocTable::Sales,          true,  TotalsRule::SingleSalesTypes,  {QStringLiteral("Label1")},   {},                        {},           QStringLiteral("nro_doc")},
    {ListKind::frmcontrolORD,      QStringLiteral("consul_ventas1"),  kOrderList, DocTable::Sales,          true,  TotalsRule::EveryRow,          kThreeBoxes,                  {},                        {},           QStringLiteral("fecha_num, nro_doc")},
    {ListKind::frmcontrol2gr,      QStringLiteral("gr_ventas"),       kAll,       DocTable::RemissionGuide, true,  TotalsRule::None,              {},                           {},                        {},           {}},
    {ListKind::frmcontrol_compra,  QStringLiteral("consul_compras1"), kAll,       DocTable::Purchase,       true,  TotalsRule::EveryRow,          kThreeBoxes,                  QStringLiteral("Label8"),  {},           QStringLiteral("fecha_num")},
    {ListKind::frmcontrol3,        QStringLiteral("consul_detventa1"), kLineList, DocTable::Sales,          true,  TotalsRule::LineQuantities,    kThreeBoxes,                  {},                        kLineWidths,  {}},
    {ListKind::frm_repdetventas1,  QStringLiteral("consul_detventa"), kLineList,  DocTable::Sales,          true,  TotalsRule::LineQuantities,    kThreeBoxes,                  {},                        kLineWidths,  {}},
    {ListKind::frmcontrol1,        QStringLiteral("consul_ventas1"),  kAll,       DocTable::Sales,          false, TotalsRule::None,              {},                           {},                        {},           {}},
};
// clang-format on

// The conditions of a listing's WHERE clause, with the registers' own kinds of condition.
struct Where : Db::Where {
    // `tipo_doc IN (?, ?)` over the codes a type's headers carry in the sales table.
    void addType(DocType type) { addIn(QStringLiteral("tipo_doc"), Documents::salesHeaderCodes(type)); }
    // A prefix typed in a box ("*" and "?" keep their wildcard meaning).
    void addBeginsWith(const QString& column, const QString& typed) { addWildcards(column, typed + u'*'); }
    // The stock-book box: a book typed keeps the lines whose book begins with it; an empty
    // box keeps every line, those the save wrote without a book too (one-book installations
    // leave STK empty, and a pattern never matches an empty column).
    void addBook(const QString& typed)
    {
        if (!typed.isEmpty()) addBeginsWith(QStringLiteral("STK"), typed);
    }
    // Finds the text anywhere in the column: "cable" becomes "*cable*". A wildcard typed inside
    // the text still works as one.
    void addContains(const QString& column, const QString& typed) { addWildcards(column, u'*' + typed + u'*'); }
};

// Where a listed row's document is read from, by column name.
struct RowDocs {
    // Given to each row's document as it stands. It also decides whether a code must name a known
    // type: a purchase's code need not.
    DocTable table = DocTable::Sales;
    QString lineColumn;  // the sales line's id; empty: none
};

// One statement of a listing, and how its rows are read.
struct Query {
    // A view, or a subselect in parentheses with its alias as in lastPurchases. The same text
    // names the source when a read fails.
    QString source;
    QString columns = kAll;
    Where where;
    QString orderBy;
    RowDocs docs;
    TotalsRule totals = TotalsRule::None;
    QStringList boxes;
    QString countBox;
    std::vector<ColumnWidth> widths;
    // The values are not part of this text: they are bound from where.params, so conditions and
    // values must be added together and in the same order. With no orderBy the rows come in
    // whatever order the source gives.
    QString sql() const
    {
        QString s = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + source + where.clause();
        if (!orderBy.isEmpty()) s += QStringLiteral(" ORDER BY ") + orderBy;
        return s;
    }
};

// Turns a failed check, such as unusable dates or no row selected, into a listing's answer. Just
// the messages are carried over, and the listing stays empty.
ListResult refused(const Outcome& why)
{
    ListResult r;
    r.ok = false;
    r.messages = why.messages;
    return r;
}

// The two words match in any case and with spaces around them, "US$" as written. Whatever else is
// met, an empty currency included, is summed as soles.
bool isDollars(const QString& currency)
{
    const QString c = currency.trimmed();
    return c.compare(QLatin1String("Dolares"), Qt::CaseInsensitive) == 0 ||
           c.compare(QStringLiteral("Dólares"), Qt::CaseInsensitive) == 0 || c == QLatin1String("US$");
}

// A row whose code names no type is not a sale: an empty optional never equals a value. Guides are
// left out of the sales totals by this same test.
bool isSale(const std::optional<DocType>& type)
{
    return type == DocType::Factura || type == DocType::Boleta || type == DocType::Ticket;
}

Cents centsOf(double value) { return Money::centsOf(value); }

// The conditional yields the member itself, not a copy, so the addition lands in the chosen
// currency's sum.
void add(CurrencySums& sums, Cents amount, bool dollars) { (dollars ? sums.dolares : sums.soles) += amount; }

// Reads the statement into the listing: cells, the document of each row, the totals.
void read(QSqlDatabase db, const Query& q, Listing& listing)
{
    // Anything from an earlier read is dropped first, because cells and documents are only
    // appended below and would otherwise pile up.
    listing = {};
    Db::TextRead how;
    how.params = q.where.params;
    // The column names arrive through this pointer. columnOf looks in the same list, so the names
    // have to be there by the time the first row is handled.
    how.columns = &listing.fields;

    // -1 stands for a column the source lacks. Each use below tests for it, which lets one reader
    // serve views with different columns.
    int cType = -1, cNumber = -1, cLine = -1, cCurrency = -1, cSub = -1, cIgv = -1, cTotal = -1, cQuantity = -1,
        cState = -1;
    // The positions are looked up once, at the first row, and reused for the rest. A listing
    // without rows never gets there and keeps zero totals.
    bool resolved = false;
    int columns = 0;
    // The type of the last code met: a listing repeats a few codes down its rows.
    QString lastCode;
    std::optional<DocType> lastType;
    // Needed for the first row: lastCode starts out null, which compares equal to an empty code,
    // so the comparison alone would skip the lookup.
    bool haveLast = false;
    Totals& totals = listing.totals;
    totals.rule = q.totals;

    Db::readText(db, q.sql(), q.source, how, [&](const Db::TextRow& row) {
        if (!resolved) {
            resolved = true;
            columns = row.count();
            cType = listing.columnOf(QStringLiteral("tipo_doc"));
            cNumber = listing.columnOf(QStringLiteral("nro_doc"));
            if (!q.docs.lineColumn.isEmpty()) cLine = listing.columnOf(q.docs.lineColumn);
            cCurrency = listing.columnOf(QStringLiteral("moneda"));
            cSub = listing.columnOf(QStringLiteral("subtotal"));
            cIgv = listing.columnOf(QStringLiteral("igv"));
            cTotal = listing.columnOf(QStringLiteral("total"));
            cQuantity = listing.columnOf(QStringLiteral("cantidad"));
            cState = listing.columnOf(QStringLiteral("estado"));
        }
        // Every column adds exactly one cell, nulls included. The cell of row r and column c is
        // found at r * columns + c, so one left out would shift all that follow.
        for (int c = 0; c < columns; ++c) {
            const Db::TextRow::Value v = row.value(c);
            switch (v.kind) {
                case Db::TextRow::Value::Null:
                    listing.cells.appendNull();
                    break;
                case Db::TextRow::Value::Number:
                    listing.cells.appendNumber(v.number);
                    break;
                case Db::TextRow::Value::Text:
                    listing.cells.appendUtf8(c, v.bytes);
                    break;
            }
        }

        // A missing column or a null gives an empty code, so the type is always looked up from a
        // string.
        const QString code = cType >= 0 && !row.isNull(cType) ? row.text(cType) : QString();
        if (!haveLast || code != lastCode) {
            lastCode = code;
            lastType = Documents::typeFromCode(code);
            haveLast = true;
        }
        std::optional<ListedDoc> doc;
        // A row stands for a document when its number is stored as a number and, outside
        // purchases, its code names a type. Otherwise the entry stays empty and the row is still
        // listed.
        if (cNumber >= 0 && row.isNumber(cNumber) && (q.docs.table == DocTable::Purchase || lastType)) {
            ListedDoc d;
            d.table = q.docs.table;
            d.code = code;
            if (q.docs.table != DocTable::Purchase) d.type = lastType;
            d.number = qint64(row.number(cNumber));
            if (cLine >= 0 && row.isNumber(cLine)) d.lineId = qint64(row.number(cLine));
            doc = std::move(d);
        }
        // Room for many rows at a time: a long listing moves its documents seldom.
        if (listing.docs.size() == listing.docs.capacity())
            listing.docs.reserve(std::max<size_t>(1024, listing.docs.capacity() * 4));
        // Pushed even when empty, so that docs[r] belongs to row r; sortRows depends on the two
        // having the same length.
        listing.docs.push_back(std::move(doc));

        bool counted = false;
        switch (q.totals) {
            case TotalsRule::None:
                break;
            case TotalsRule::SalesTypes:
            case TotalsRule::SingleSalesTypes:
            case TotalsRule::LineQuantities:
                // lastType is this row's type here, whether it was just looked up or carried over
                // from a row with the same code.
                counted = isSale(lastType);
                break;
            case TotalsRule::EveryRow:
                // An annulled purchase keeps its amounts: listed, but neither counted nor
                // summed, as an annulled sale, whose amounts its annulment clears.
                counted = q.docs.table != DocTable::Purchase || cState < 0 ||
                          row.text(cState).trimmed().compare(QLatin1String("Anulado"), Qt::CaseInsensitive) != 0;
                break;
        }
        if (counted) {
            ++totals.counted;
            if (q.totals == TotalsRule::LineQuantities) {
                // Summed as whole thousandths so that fractions don't drift: 0.1 and 0.2 become
                // 100 and 200 and give exactly 300.
                if (cQuantity >= 0) totals.quantityThousandths += qint64(std::llround(row.number(cQuantity) * 1000.0));
            } else {
                const bool dollars = cCurrency >= 0 && isDollars(row.text(cCurrency));
                // Each amount is turned into whole cents before it is added, so the totals are
                // sums of the rounded amounts and not a rounding of their sum. A row's three
                // amounts all go to the same currency.
                if (cSub >= 0) add(totals.subtotal, centsOf(row.number(cSub)), dollars);
                if (cIgv >= 0) add(totals.igv, centsOf(row.number(cIgv)), dollars);
                if (cTotal >= 0) add(totals.total, centsOf(row.number(cTotal)), dollars);
            }
        }
    });
    totals.listed = listing.rowCount();

    switch (q.totals) {
        case TotalsRule::None:
            break;
        case TotalsRule::SalesTypes:
        case TotalsRule::EveryRow:
            // The size test guards the indexing below: a query made by searchOf has no boxes and a
            // rule of None, so it adds no texts here.
            if (q.boxes.size() == 3) {
                listing.boxes.push_back({q.boxes[0], sumsText(totals.subtotal)});
                listing.boxes.push_back({q.boxes[1], sumsText(totals.igv)});
                listing.boxes.push_back({q.boxes[2], sumsText(totals.total)});
            }
            break;
        case TotalsRule::SingleSalesTypes:
            if (!q.boxes.isEmpty()) listing.boxes.push_back({q.boxes[0], sumsText(totals.total)});
            break;
        case TotalsRule::LineQuantities:
            if (q.boxes.size() == 3) {
                // The two money boxes are set to zero as a line listing sums no amounts; otherwise
                // they would keep what an earlier listing wrote. Just the quantity is shown.
                listing.boxes.push_back({q.boxes[0], QStringLiteral("0")});
                listing.boxes.push_back({q.boxes[1], QStringLiteral("0")});
                listing.boxes.push_back({q.boxes[2], Quantities::plainText(totals.quantityThousandths)});
            }
            break;
    }
    // The purchase register counts what it sums; a search counts every row it lists.
    if (!q.countBox.isEmpty())
        listing.boxes.push_back(
            {q.countBox, QString::number(q.totals == TotalsRule::EveryRow ? totals.counted : totals.listed)});
    listing.widths = q.widths;
}

// The one place where a listing's database errors are caught. Rows read before the failure are
// thrown away, so a partial list is never returned as if it were whole.
ListResult run(QSqlDatabase db, const Query& q)
{
    ListResult r;
    try {
        read(db, q, r.listing);
    } catch (const DbError& e) {
        r.listing = {};
        r.failRead(e, QStringLiteral("la lista"), q.source);
    }
    return r;
}

// Copies a register's fixed settings into a query the caller may still change, as lastPurchases
// does with the source and the order. The date range is not applied here: list() and
// pendingInvoices add it themselves.
Query queryOf(const ListingSpec& spec)
{
    Query q;
    q.source = spec.source;
    q.columns = spec.columns;
    q.docs.table = spec.table;
    // The specs with this rule select kLineList, which has id_detv. The other fixed listings leave
    // the column empty and their documents keep lineId 0.
    if (spec.totals == TotalsRule::LineQuantities) q.docs.lineColumn = kLineId;
    q.totals = spec.totals;
    q.boxes = spec.boxes;
    q.countBox = spec.countBox;
    q.widths = spec.widths;
    q.orderBy = spec.order;
    return q;
}

// The registers whose number searches read consul_ventas1. The guide register is among them: its
// own list comes from gr_ventas with RemissionGuide rows, but what these searches find are Sales
// rows.
bool isSalesFamily(ListKind kind)
{
    return kind == ListKind::frmcontrol2 || kind == ListKind::frm_repventas1 || kind == ListKind::frmcontrol2gr ||
           kind == ListKind::frmcontrolORD;
}
bool isLineRegister(ListKind kind) { return kind == ListKind::frmcontrol3 || kind == ListKind::frm_repdetventas1; }

// A search lists every column of its view; the total boxes stay as they were.
Query searchOf(const QString& source, DocTable table, const QString& lineColumn = {})
{
    Query q;
    q.source = source;
    q.docs.table = table;
    q.docs.lineColumn = lineColumn;
    return q;
}

// Answered without touching the database, for a register kind that has no such search.
ListResult notOffered()
{
    ListResult r;
    r.fail(QStringLiteral("Este registro no ofrece esa búsqueda."));
    return r;
}

const QString kPorCancelar = QStringLiteral("Por Cancelar");
const QString kCancelado = QStringLiteral("Cancelado");

}  // namespace

// Cell i lives in block i / kBlock at place i % kBlock. A new pair of blocks is opened exactly
// when the last one is full, with its room reserved, so cells already stored are not copied as the
// listing grows. Payloads and kinds must grow together, since one index serves both.
void Cells::append(Kind kind, quint64 payload)
{
    if (size_ % kBlock == 0) {
        payloads_.emplace_back().reserve(kBlock);
        kinds_.emplace_back().reserve(kBlock);
    }
    payloads_.back().push_back(payload);
    kinds_.back().push_back(kind);
    ++size_;
}

// The number's 64 bits are kept unchanged in the slot a text's place would use; the kind tells
// which of the two it is. memcpy is the defined way to reinterpret them.
void Cells::appendNumber(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    append(kNumber, bits);
}

// A text's place: its block of characters (bits 40 on), where it starts in it (bits 20
// to 39) and its length (bits 0 to 19). A text longer than a block takes a block of its
// own; one beyond a million characters is cut there.
namespace {
constexpr quint64 kLengthBits = 20;
// Twenty one-bits, 1048575. The start has the same width, so this mask serves for it too; each
// start must fit in those 20 bits, which limits how large kChars may be.
constexpr quint64 kLengthMask = (quint64(1) << kLengthBits) - 1;
quint64 lengthOf(quint64 payload) { return payload & kLengthMask; }
}  // namespace

// Meant for payloads of kind kText: a number's bits would point at a block that doesn't exist. The
// characters have no terminator, so they are always read together with lengthOf.
const char* Cells::chars(quint64 payload) const
{
    return chars_[size_t(payload >> 40)].data() + ((payload >> kLengthBits) & kLengthMask);
}

// A null string is stored as an empty text, not as a null cell.
void Cells::appendText(int column, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    appendUtf8(column, bytes);
}

// Keeps the places of the last four distinct texts of each column. A value that repeats down the
// rows, such as a currency or a state, is then stored once and its cells share the place.
void Cells::appendUtf8(int column, QByteArrayView bytes)
{
    // Columns are added as they are met; kNoText marks a slot not used yet.
    if (size_t(column) >= recent_.size()) {
        recent_.resize(size_t(column) + 1, {kNoText, kNoText, kNoText, kNoText});
        nextRecent_.resize(size_t(column) + 1, 0);
    }
    const size_t length = std::min<size_t>(size_t(bytes.size()), size_t(kLengthMask));
    const char* from = bytes.data();
    std::array<quint64, 4>& recent = recent_[size_t(column)];
    // The lengths are compared first, which is cheap and keeps memcmp within both texts. For an
    // empty text memcmp is skipped, as its pointer may be null.
    for (quint64 r : recent)
        if (r != kNoText && lengthOf(r) == length && (length == 0 || std::memcmp(chars(r), from, length) == 0)) {
            append(kText, r);
            return;
        }
    // A block is never filled past its capacity, so its characters don't move while texts are
    // added. Room left at the end of the old block stays unused.
    if (chars_.empty() || chars_.back().size() + length > chars_.back().capacity()) {
        chars_.emplace_back().reserve(std::max(kChars, length));
    }
    std::vector<char>& block = chars_.back();
    // Taken before the insert, while the block's size is still the start of the new text. Block 2,
    // start 300 and length 5 give (2 << 40) + (300 << 20) + 5 = 2199337828357.
    const quint64 payload =
        (quint64(chars_.size() - 1) << 40) | (quint64(block.size()) << kLengthBits) | quint64(length);
    block.insert(block.end(), from, from + length);
    // The slots are used in turn, 0, 1, 2, 3 and 0 again, so a fifth distinct text replaces the
    // oldest one.
    int& next = nextRecent_[size_t(column)];
    recent[size_t(next)] = payload;
    next = (next + 1) % 4;
    append(kText, payload);
}

// No value for a null or a text, even one made of digits. The index is not checked and must lie
// below the number of cells.
std::optional<double> Cells::number(size_t index) const
{
    if (kinds_[index / kBlock][index % kBlock] != kNumber) return std::nullopt;
    const quint64 payload = payloads_[index / kBlock][index % kBlock];
    double value;
    std::memcpy(&value, &payload, sizeof value);
    return value;
}

// `order` holds, for each new position, the old row to put there: {2, 0, 1} brings the third row
// to the top. Kinds and payloads are copied into new blocks, so for a moment both sets are in
// memory.
void Cells::reorderRows(const std::vector<int>& order, int columns)
{
    std::vector<std::vector<quint64>> payloads;
    std::vector<std::vector<quint8>> kinds;
    // The swap leaves the members empty, and with size_ back at 0 the first append opens a fresh
    // block. Resetting just one of the two would break the match between index and block.
    payloads.swap(payloads_);
    kinds.swap(kinds_);
    const size_t count = size_;
    size_ = 0;
    for (int row : order)
        for (int c = 0; c < columns; ++c) {
            // With 3 columns, row 2 and column 1 give cell 2 * 3 + 1 = 7.
            const size_t i = size_t(row) * size_t(columns) + size_t(c);
            if (i >= count) continue;
            append(Kind(kinds[i / kBlock][i % kBlock]), payloads[i / kBlock][i % kBlock]);
        }
    // The characters stay where they are: the texts' places hold.
    for (auto& r : recent_) r = {kNoText, kNoText, kNoText, kNoText};
}

// A null cell gives a null string and an empty text an empty one; Listing::value tells them apart
// by that.
QString Cells::text(size_t index) const
{
    const quint64 payload = payloads_[index / kBlock][index % kBlock];
    switch (kinds_[index / kBlock][index % kBlock]) {
        case kNull:
            return QString();
        case kText:
            return QString::fromUtf8(chars(payload), qsizetype(lengthOf(payload)));
        case kNumber: {
            double value;
            std::memcpy(&value, &payload, sizeof value);
            // Fifteen significant digits hide binary remainders, so 0.1 + 0.2 shows as 0.3, and
            // whole numbers of up to 15 digits appear in full, without an exponent.
            return QString::number(value, 'g', 15);
        }
    }
    return QString();
}

// Case is ignored, and where a view repeats a name the first column wins. Callers must test for
// -1.
int Listing::columnOf(const QString& name) const
{
    for (int c = 0; c < fields.size(); ++c)
        if (fields[c].compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Numbers come back as double, texts as strings and nulls as an invalid QVariant. Row and column
// must be in range.
QVariant Listing::value(int row, int column) const
{
    const size_t i = size_t(row) * size_t(fields.size()) + size_t(column);
    if (const std::optional<double> n = cells.number(i)) return *n;
    const QString t = cells.text(i);
    return t.isNull() ? QVariant() : QVariant(t);
}

QStringList Listing::row(int r) const
{
    QStringList out;
    out.reserve(columnCount());
    for (int c = 0; c < columnCount(); ++c) out << cell(r, c);
    return out;
}

// The enumerator's value is the index, so the rows of kSpecs must stand in the order of ListKind.
// A kind added to one and not the other would hand a register the wrong listing.
const ListingSpec& specOf(ListKind kind) { return kSpecs[int(kind)]; }

// Starts from the register's spec, adds the date range where the spec asks for it, then the
// conditions of its kind. Those branches may also replace the spec's order.
ListResult list(QSqlDatabase db, ListKind kind, const Filter& filter)
{
    const ListingSpec& spec = specOf(kind);
    Query q = queryOf(spec);
    if (spec.dateRange) {
        // Dates that can't be used are refused before any query runs. Both end days belong to the
        // range.
        const BoxDates keys = boxDates(filter.desde, filter.hasta);
        if (!keys) return refused(keys);
        q.where.add(QStringLiteral("fecha_num >= ? AND fecha_num <= ?"), {keys.desde, keys.hasta});
    }
    switch (kind) {
        case ListKind::frmcontrol2:
        case ListKind::frm_repventas1:
            switch (filter.option) {
                case SalesOption::SoloFacturas:
                    q.where.addType(DocType::Factura);
                    break;
                case SalesOption::FacturasPorCancelar:
                    q.where.addType(DocType::Factura);
                    q.where.add(QStringLiteral("estado = ?"), {kPorCancelar});
                    break;
                case SalesOption::Cancelados:
                    q.where.add(QStringLiteral("estado = ?"), {kCancelado});
                    break;
                case SalesOption::Boletas:
                    q.where.addType(DocType::Boleta);
                    break;
                case SalesOption::Todos:
                    // Production orders are kept out of the full list. In SQL a null tipo_doc
                    // doesn't satisfy <> either, so such rows are missing as well.
                    q.where.add(QStringLiteral("tipo_doc <> ?"),
                                {Documents::code(DocType::OrdenProduccion, Documents::CodeSet::ProductionOrder)});
                    break;
            }
            // An empty box must add no condition: the pattern "*" would still drop the rows whose
            // seller is null.
            if (!filter.vendedor.isEmpty()) q.where.addBeginsWith(QStringLiteral("vendedor"), filter.vendedor);
            if (!filter.cliente.isEmpty()) q.where.addBeginsWith(QStringLiteral("nombre_cliente"), filter.cliente);
            break;
        case ListKind::frmcontrol2a:
        case ListKind::frmcontrol:
            break;
        case ListKind::frmcontrolORD:
            q.where.addType(DocType::Guia);
            if (!filter.vendedor.isEmpty()) q.where.addBeginsWith(QStringLiteral("vendedor"), filter.vendedor);
            if (!filter.cliente.isEmpty()) q.where.addBeginsWith(QStringLiteral("nombre_cliente"), filter.cliente);
            break;
        case ListKind::frmcontrol2gr:
            if (!filter.vendedor.isEmpty()) q.where.addBeginsWith(QStringLiteral("vendedor"), filter.vendedor);
            if (!filter.cliente.isEmpty()) q.where.addBeginsWith(QStringLiteral("nombre_cliente"), filter.cliente);
            break;
        case ListKind::frmcontrol_compra: {
            // Modes 0 and 1 list the purchases of every book and always sort by date. In mode 2,
            // say, just the chosen book is listed, and orderByNumber then sorts by nro_doc. The
            // book must match exactly here, while addBook takes a prefix.
            const bool books = filter.modoInventario != 0 && filter.modoInventario != 1;
            if (books) q.where.add(QStringLiteral("STK = ?"), {filter.stockBook});
            q.orderBy = books && filter.orderByNumber ? QStringLiteral("nro_doc") : QStringLiteral("fecha_num");
            break;
        }
        case ListKind::frmcontrol3:
        case ListKind::frm_repdetventas1:
            q.where.addBook(filter.stockBook);
            // Only installation type 0 leaves out the lines with contab 1, the mark an annulment
            // sets. With other types they are listed too, in the view's own order.
            if (filter.tipoInstalacion == 0) {
                q.where.add(QStringLiteral("contab = ?"), {0});
                q.orderBy = filter.modoInventario == 2 ? QStringLiteral("nro_doc") : QStringLiteral("id_detv");
            }
            break;
        case ListKind::frmcontrol1:
            break;
    }
    return run(db, q);
}

// The counterpart of list() for the line registers: the same range and book, but the lines with
// contab 1, read from the services view. It sums nothing, so no box text is returned.
ListResult annulledLines(QSqlDatabase db, ListKind kind, const Filter& filter)
{
    if (!isLineRegister(kind)) return notOffered();
    const BoxDates keys = boxDates(filter.desde, filter.hasta);
    if (!keys) return refused(keys);
    Query q = searchOf(QStringLiteral("consul_detservicios"), DocTable::Sales, kServiceLineId);
    q.where.add(QStringLiteral("fecha_num >= ? AND fecha_num <= ?"), {keys.desde, keys.hasta});
    q.where.addBook(filter.stockBook);
    q.where.add(QStringLiteral("contab = ?"), {1});
    q.orderBy = filter.modoInventario == 2 ? QStringLiteral("nro_doc") : QStringLiteral("id_detc");
    q.widths = kAnnulledWidths;
    return run(db, q);
}

// Uses the columns, boxes and totals of frmcontrol2a, so the three boxes add up just the unpaid
// invoices of the range. Seller and client in the filter are not looked at.
ListResult pendingInvoices(QSqlDatabase db, const Filter& filter)
{
    const BoxDates keys = boxDates(filter.desde, filter.hasta);
    if (!keys) return refused(keys);
    Query q = queryOf(specOf(ListKind::frmcontrol2a));
    q.where.add(QStringLiteral("fecha_num >= ? AND fecha_num <= ?"), {keys.desde, keys.hasta});
    q.where.addType(DocType::Factura);
    q.where.add(QStringLiteral("estado = ?"), {kPorCancelar});
    return run(db, q);
}

ListResult lastPurchases(QSqlDatabase db)
{
    Query q = queryOf(specOf(ListKind::frmcontrol_compra));
    // The inner query picks the five highest numbers, the outer one puts them in rising order:
    // with purchases up to 100 it takes 100 to 96 and lists 96 to 100. The register's totals then
    // cover these five rows.
    q.source = QStringLiteral("(SELECT * FROM consul_compras1 ORDER BY nro_doc DESC LIMIT 5) ultimas");
    q.orderBy = QStringLiteral("nro_doc");
    return run(db, q);
}

// Searches all dates, so a document outside the range in the boxes is found too.
ListResult byInternalNumber(QSqlDatabase db, ListKind kind, const QString& typed)
{
    Query q;
    if (isSalesFamily(kind))
        q = searchOf(QStringLiteral("consul_ventas1"), DocTable::Sales);
    else if (kind == ListKind::frmcontrol_compra)
        q = searchOf(QStringLiteral("consul_compras1"), DocTable::Purchase);
    else
        return notOffered();
    q.where.add(QStringLiteral("nro_doc = ?"), {Val(typed)});
    q.orderBy = QStringLiteral("nro_doc");
    return run(db, q);
}

// The sales registers want the whole guide number, the line registers its beginning: "12" finds
// "120" in the second and not in the first. The stock book narrows the line search alone.
ListResult byGuideNumber(QSqlDatabase db, ListKind kind, const QString& typed, const Filter& filter)
{
    Query q;
    if (isSalesFamily(kind)) {
        q = searchOf(QStringLiteral("consul_ventas1"), DocTable::Sales);
        q.where.add(QStringLiteral("nro_guia = ?"), {typed});
        q.orderBy = QStringLiteral("nro_doc");
    } else if (isLineRegister(kind)) {
        q = searchOf(QStringLiteral("consul_detservicios"), DocTable::Sales, kServiceLineId);
        q.where.addBeginsWith(QStringLiteral("nro_guia"), typed);
        q.where.addBook(filter.stockBook);
        q.orderBy = QStringLiteral("fecha_num");
    } else {
        return notOffered();
    }
    return run(db, q);
}

// The code is part of the key because two kinds of purchase document may carry the same number.
ListResult bySupplierDocument(QSqlDatabase db, const QString& kindCode, const QString& typed)
{
    Query q = searchOf(QStringLiteral("consul_compras1"), DocTable::Purchase);
    q.where.add(QStringLiteral("tipo_doc = ?"), {kindCode});
    // The supplier's number is kept as it was typed ("F001-4521").
    q.where.add(QStringLiteral("nro_guia = ?"), {typed.trimmed()});
    q.orderBy = QStringLiteral("nro_doc");
    return run(db, q);
}

// The filter of the register without its dates. The date boxes are not even checked, so unusable
// dates don't refuse it, and the oldest documents come first.
ListResult allDates(QSqlDatabase db, ListKind kind, const Filter& filter)
{
    Query q;
    if (kind == ListKind::frmcontrol_compra) {
        q = searchOf(QStringLiteral("consul_compras1"), DocTable::Purchase);
    } else if (isSalesFamily(kind)) {
        q = searchOf(QStringLiteral("consul_ventas1"), DocTable::Sales);
        // The order-note register has no type options.
        const SalesOption option = kind == ListKind::frmcontrolORD ? SalesOption::Todos : filter.option;
        if (option == SalesOption::SoloFacturas) q.where.addType(DocType::Factura);
        if (option == SalesOption::FacturasPorCancelar) {
            q.where.addType(DocType::Factura);
            q.where.add(QStringLiteral("estado = ?"), {kPorCancelar});
        }
        if (option == SalesOption::Cancelados) q.where.add(QStringLiteral("estado = ?"), {kCancelado});
        if (!filter.vendedor.isEmpty()) q.where.addBeginsWith(QStringLiteral("vendedor"), filter.vendedor);
        if (!filter.cliente.isEmpty()) q.where.addBeginsWith(QStringLiteral("nombre_cliente"), filter.cliente);
    } else {
        return notOffered();
    }
    q.orderBy = QStringLiteral("fecha_num");
    return run(db, q);
}

// The view chosen and the id column must go together: consul_detventa has id_detv,
// consul_detservicios id_detc. With the wrong one the column would not be found and each row's
// lineId would stay 0.
ListResult lineSearch(QSqlDatabase db, ListKind kind, LineSearch by, const QString& typed, const Filter& filter)
{
    if (!isLineRegister(kind)) return notOffered();
    const QString services = QStringLiteral("consul_detservicios");
    const QString lines = QStringLiteral("consul_detventa");
    Query q;
    switch (by) {
        case LineSearch::Serial:
            q = searchOf(services, DocTable::Sales, kServiceLineId);
            q.where.addBeginsWith(QStringLiteral("serie"), typed);
            break;
        case LineSearch::Article:
            q = searchOf(lines, DocTable::Sales, kLineId);
            q.where.addContains(QStringLiteral("articulo"), typed);
            q.orderBy = QStringLiteral("fecha_num");
            q.widths = kArticleWidths;
            break;
        case LineSearch::Code:
            q = searchOf(services, DocTable::Sales, kServiceLineId);
            q.where.addContains(QStringLiteral("id_articulo"), typed);
            q.where.addBook(filter.stockBook);
            q.orderBy = QStringLiteral("fecha_num");
            q.widths = kCodeWidths;
            break;
        case LineSearch::Client:
            q = searchOf(lines, DocTable::Sales, kLineId);
            q.where.addBeginsWith(QStringLiteral("nombre"), typed);
            // This register limits its client search to the date boxes and may refuse it for them;
            // the other line register searches all dates.
            if (kind == ListKind::frm_repdetventas1) {
                const BoxDates keys = boxDates(filter.desde, filter.hasta);
                if (!keys) return refused(keys);
                q.where.add(QStringLiteral("fecha_num >= ? AND fecha_num <= ?"), {keys.desde, keys.hasta});
            }
            q.orderBy = QStringLiteral("fecha_num");
            q.widths = kArticleWidths;
            break;
        case LineSearch::InternalNumber:
            q = searchOf(services, DocTable::Sales, kServiceLineId);
            q.where.add(QStringLiteral("nro_doc = ?"), {Val(typed)});
            // The query sums nothing, so Label9 gets the number of rows found.
            q.countBox = QStringLiteral("Label9");
            break;
        case LineSearch::ListAll:
            q = searchOf(services, DocTable::Sales, kServiceLineId);
            q.where.add(QStringLiteral("contab = ?"), {0});
            // Always the book STK1, whatever book the filter holds.
            q.where.add(QStringLiteral("STK = ?"), {QStringLiteral("STK1")});
            q.orderBy = QStringLiteral("fecha_num ASC, id_articulo");
            break;
        case LineSearch::ByStock:
            q = searchOf(services, DocTable::Sales, kServiceLineId);
            // The typed text plays no part in this search: the book comes from the filter, and an
            // empty one lists the whole view.
            q.where.addBook(filter.stockBook);
            q.orderBy = QStringLiteral("fecha_num");
            q.widths = kCodeWidths;
            break;
    }
    return run(db, q);
}

// Follows a sold line back to its purchase line: the detc cell holds the id_detc to look for in
// movimientos2a. `row` must index the listing as it is now sorted; -1 gets the message for no
// selection.
ListResult purchaseOfSoldLine(QSqlDatabase db, const Listing& listing, int row)
{
    if (row < 0 || row >= listing.rowCount()) return refused(Outcome::refused(noSelectionMessage()));
    const int c = listing.columnOf(QStringLiteral("detc"));
    // kLineList has no detc column, so the line registers' fixed lists end here, and the user is
    // sent to a search that lists every column of its view.
    if (c < 0)
        return refused(Outcome::refused(QStringLiteral(
            "Esta lista no dice de qué compra vino lo vendido: busque las líneas por código o por serie.")));
    Query q = searchOf(QStringLiteral("movimientos2a"), DocTable::Purchase);
    q.where.add(QStringLiteral("id_detc = ?"), {Val(listing.cell(row, c))});
    return run(db, q);
}

ListResult purchasesOfSerial(QSqlDatabase db, const QString& serial)
{
    Query q = searchOf(QStringLiteral("movimientos2a"), DocTable::Purchase);
    q.where.addBeginsWith(QStringLiteral("serie"), serial);
    return run(db, q);
}

ListResult clientsStartingWithB(QSqlDatabase db)
{
    Query q = searchOf(QStringLiteral("consul_ventas"), DocTable::Sales);
    // The inner quotes make this one column name that contains a dot; without them SQL would read
    // it as the column nombre of a table clientes.
    q.where.addBeginsWith(QStringLiteral("\"clientes.nombre\""), QStringLiteral("B"));
    return run(db, q);
}

ListResult strictlyBetween(QSqlDatabase db, const QString& desde, const QString& hasta)
{
    const BoxDates keys = boxDates(desde, hasta);
    if (!keys) return refused(keys);
    Query q = searchOf(QStringLiteral("consul_ventas"), DocTable::Sales);
    // Both end days are left out: from the 1st to the 3rd only the 2nd is listed, and two equal
    // dates list nothing.
    q.where.add(QStringLiteral("fecha_num > ? AND fecha_num < ?"), {keys.desde, keys.hasta});
    return run(db, q);
}

// Sorts the listing in memory, without a new query. Totals and box texts stay, as they don't
// depend on the order. An unknown column or fewer than two rows changes nothing.
void sortRows(Listing& listing, int column)
{
    const int rows = listing.rowCount();
    const int columns = listing.columnCount();
    if (rows < 2 || column < 0 || column >= columns) return;
    std::vector<ColumnSort::Key> keys;
    keys.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const size_t i = size_t(r) * size_t(columns) + size_t(column);
        const std::optional<double> stored = listing.cells.number(i);
        // A stored number gives its value along with its text, while a text or a null is judged by
        // the text alone.
        keys.push_back(stored ? ColumnSort::keyOf(*stored, listing.cells.text(i))
                              : ColumnSort::keyOf(listing.cells.text(i)));
    }
    const std::vector<int> order = ColumnSort::order(keys);
    listing.cells.reorderRows(order, columns);
    std::vector<std::optional<ListedDoc>> docs;
    docs.reserve(size_t(rows));
    // The same order as for the cells, so each row keeps its document. Entries are moved out,
    // which works because a sort's order names every row exactly once.
    for (int r : order) docs.push_back(std::move(listing.docs[size_t(r)]));
    listing.docs = std::move(docs);
}

QString unknownTypeMessage(const QString& code)
{
    return QStringLiteral(
               "La fila elegida tiene el tipo de documento \"%1\", que el sistema no conoce: "
               "no se puede abrir ni anular.")
        .arg(code.trimmed());
}

// Soles alone carry no sign, also when both sums are zero. 12550 cents of soles give "125.50",
// 3000 of dollars "US$ 30.00", and the two together "S/. 125.50  US$ 30.00"; the currencies are
// never added to each other.
QString sumsText(const CurrencySums& sums)
{
    if (sums.dolares == 0) return Money::twoDecimals(sums.soles);
    if (sums.soles == 0) return QStringLiteral("US$ ") + Money::twoDecimals(sums.dolares);
    return QStringLiteral("S/. ") + Money::twoDecimals(sums.soles) + QStringLiteral("  US$ ") + Money::twoDecimals(sums.dolares);
}

}  // namespace Registers
