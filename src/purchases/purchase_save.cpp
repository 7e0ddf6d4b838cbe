/*
 * Saves a new purchase, or an order to the supplier, in one transaction. run() first makes the
 * checks that need no database, then follows the steps of planFor(), which pass their results on
 * through one shared Writing: the check inside the transaction leaves the stocked products there,
 * the number step the number, and the header step the key and the reads sent ahead. Later steps
 * rely on those fields, so their order matters. The result gets its number, key, report and alerts
 * only after the commit.
 */
#include "purchases/purchase_save.h"

#include "base/state.h"
#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "documents/save/cash_writer.h"
#include "documents/save/numbering.h"
#include "documents/save/save_plan.h"
#include "documents/save/save_rights.h"
#include "documents/save/stock_writer.h"
#include "stock/stock_card.h"
#include "values/values.h"

#include <QHash>
#include <cmath>

using Documents::Cents;
using Documents::Currency;
using Documents::Line;
using Documents::StockBook;

namespace PurchaseSave {

namespace {


// An empty text is stored as a null of text type, not as an empty string.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

double decimalValue(Totals::Decimal d) { return double(d.micros) / double(Totals::kMicros); }

// Either sign is enough: inputFromState() sets both from mode 2, but an Input filled by hand may
// carry only one of them.
bool twoBooks(const Input& in) { return in.twoStockBooks || in.inventoryMode == 2; }

// Decides whether writeLines() fills the serial columns or leaves them null.
bool keepsSerials(const Input& in) { return in.serialMode || in.tradeMode == 2; }

// `stocked` is a borrowed pointer that the Writing owns, and it is null until refusalInside() has
// filled it. The booking key is left out here; raiseStock() adds it.
StockWriter::PurchaseStock stockOf(const Writing& w)
{
    return {.db = w.db,
            .store = w.in.store,
            .book = w.p.doc.flags.stockBook,
            .noStockControl = w.in.noStockControl,
            .dateText = dateText(w.p.doc.header.date),
            .stocked = w.stocked.get()};
}

// Of use for writing only once the number is taken. The balance is null unless sendReadsAhead()
// has run.
CashWriter::PurchaseCash cashOf(const Writing& w)
{
    return {.db = w.db,
            .number = w.number,
            .tipoDoc = Purchases::cashTypeCode(w.p),
            .date = w.p.doc.header.date,
            .currency = w.p.doc.header.currency,
            .exchangeRate = w.in.exchangeRate,
            .balance = w.balance.get()};
}

// Whether the purchase has amounts in dollars that the register or the card needs
// in soles.
bool convertsDollars(const Purchases::PurchaseState& p)
{
    // An order books neither cash nor card rows, so an order in dollars can be saved without an
    // exchange rate.
    return p.doc.header.currency == Currency::Dolares && !p.orderOnly;
}

// The total of the lines written, with the purchase's IGV, in its currency.
Cents paidFor(const Writing& w)
{
    // Works on a copy that holds only the lines being written, with the count of saved lines back
    // at 0 because none of those lines is saved yet. With 5 lines of which 3 are saved, this is
    // the total of the last 2, while the header's totals are asked of the whole purchase.
    Purchases::PurchaseState written = w.p;
    written.doc.lines = w.lines;
    written.doc.savedLines = 0;
    const Totals::Result totals = Purchases::totals(written, w.in.taxRate);
    if (!totals) throw DbError(QStringLiteral("lineas"), QStringLiteral("caja_almacen"), totals.messages.join(u' '));
    return totals.total;
}

}  // namespace

// Takes the store, the user and the modes from the program's state. The tax rate, the exchange
// rate and shownSettings are not set here: a caller that needs them fills them in afterwards.
Input inputFromState()
{
    Input in;
    in.store = g.cod_local_predefinido.isEmpty() ? QStringLiteral("1") : g.cod_local_predefinido;
    in.user = g.nombre_usuario;
    in.inventoryMode = g.modo_inventario;
    in.tradeMode = g.rubro_negocio;
    in.twoStockBooks = g.modo_inventario == 2;
    in.noStockControl = g.sin_control_stock == 1;
    in.serialMode = g.modo_series == 1;
    in.userLevel = g.nivel_usuario;
    return in;
}

namespace {

// Whether the line's quantity goes on the card as the packages its loose units make.
bool inLooseUnits(StockBook book, const Line& line)
{
    // The measure must be exactly "unidades", in small letters; in any other book the quantity
    // goes on the card as it stands.
    return book == StockBook::One && line.measureKind == QLatin1String("unidades");
}

// cardPackages() with the loose units in a package of the line's product already read.
std::optional<double> cardPackages(StockBook book, const Line& line, std::optional<double> perPackage)
{
    const double quantity = Documents::quantityValue(line.quantity);
    // Three results: a line not in loose units keeps its quantity, 30 loose units at 12 to a
    // package make 2.5, and loose units without a known package size give none, which
    // postStockCard() treats as an unknown quantity and not as zero.
    if (!inLooseUnits(book, line)) return quantity;
    if (!perPackage) return std::nullopt;
    return quantity / *perPackage;
}

// StockCard::unitsPerPackage of each line in loose units, in one statement; none for the others.
std::vector<std::optional<double>> unitsPerPackage(QSqlDatabase db, StockBook book, const std::vector<Line>& lines)
{
    // Repeated products are not merged: two lines of one product ask twice, because the answers
    // are matched to the lines by position below.
    std::vector<QVariantList> ids;
    for (const Line& line : lines)
        if (inLooseUnits(book, line)) ids.push_back({line.productId});
    const std::vector<QVariantList> read = Db::Cached::eachKey(
        db, {QStringLiteral("SELECT cantidad FROM main.medida_artic WHERE id_articulo = ? LIMIT 1")}, ids,
        QStringLiteral("medida_artic"));
    std::vector<std::optional<double>> out;
    size_t i = 0;
    for (const Line& line : lines) {
        out.emplace_back();
        if (!inLooseUnits(book, line)) continue;
        // `i` moves on only for lines in loose units, so this test must stay the same as the one
        // that gathered the ids, or sizes would land on the wrong lines.
        const QVariant per = read[i++].value(0);
        // A size of zero or less counts as unknown, which also keeps cardPackages() from dividing
        // by zero.
        if (!per.isNull() && per.toDouble() > 0) out.back() = per.toDouble();
    }
    return out;
}

}  // namespace

// For one line on its own, as the reversal asks. The product's package size is read only when the
// line is in loose units; postStockCard() reads the sizes of all its lines together instead.
std::optional<double> cardPackages(QSqlDatabase db, StockBook book, const Line& line)
{
    return cardPackages(book, line, inLooseUnits(book, line) ? StockCard::unitsPerPackage(db, line.productId)
                                                           : std::nullopt);
}

QString stepName(Step step)
{
    switch (step) {
        case Step::TakeNumber:
            return QStringLiteral("numero");
        case Step::Stock:
            return QStringLiteral("stock");
        case Step::Header:
            return QStringLiteral("cabecera");
        case Step::Lines:
            return QStringLiteral("lineas");
        case Step::StockCard:
            return QStringLiteral("kardex");
    }
    return {};
}

// The number comes first because the booking, the header, the lines and the card all carry it. The
// header comes before the lines, which store its key, and before the card, whose reads it sends
// ahead. An order moves no goods, so it has neither the stock step nor the card step.
std::vector<Step> planFor(const Purchases::PurchaseState& p)
{
    if (p.orderOnly) return {Step::TakeNumber, Step::Header, Step::Lines};
    return {Step::TakeNumber, Step::Stock, Step::Header, Step::Lines, Step::StockCard};
}

std::vector<Line> linesToSave(const Purchases::PurchaseState& p)
{
    // Clamped so that a wrong count cannot reach outside the lines: with 5 lines, a count of -1
    // saves all 5, a count of 3 saves the last 2, and a count of 9 saves none, which run() then
    // refuses.
    const auto from = size_t(std::clamp(p.doc.savedLines, 0, int(p.doc.lines.size())));
    return {p.doc.lines.begin() + std::ptrdiff_t(from), p.doc.lines.end()};
}

QString dateText(const QDate& d) { return fmtBoxDate(d); }

QString msgNoSupplierDocument() { return QStringLiteral("Debe poner un número de Factura o de Guia"); }

QString msgNothingToSave() { return QStringLiteral("no hay ningun dato para grabar"); }
QString msgNoData() { return QStringLiteral("no hay datos para grabar"); }

// Must run before the first step: it writes nothing, so a refusal here costs no number. It also
// leaves `stocked` in the Writing for the stock and card steps.
std::optional<QString> refusalInside(Writing& w)
{
    // Every product line's catalogue row, in one statement, and its stock row in another,
    // sent together.
    std::vector<QVariantList> products;
    for (const Line& line : w.lines)
        if (!Documents::isServiceLine(line)) products.push_back({line.productId});
    // Sent here but taken only further down, so that the stock query can travel with it.
    Db::Cached::EachKeyAhead catalogue(w.db, {QStringLiteral("SELECT 1 FROM articulos WHERE id_articulo = ? LIMIT 1")},
                                       products, QStringLiteral("articulos"));
    std::optional<StockWriter::PurchaseRowsAhead> stockRows;
    if (!w.p.orderOnly) stockRows.emplace(stockOf(w), w.lines);
    const std::vector<QVariantList> listed = catalogue.take();
    size_t i = 0;
    for (const Line& line : w.lines) {
        if (Documents::isServiceLine(line)) continue;
        // The query selects the constant 1, so a null can only mean that the product has no row.
        // `i` counts product lines only, as the list of ids does.
        if (listed[i++].value(0).isNull()) {
            return QStringLiteral("El producto %1 (%2) no está en el catálogo: no se grabó la compra.")
                .arg(line.article, line.productId);
        }
    }
    // An order needs its products in the catalogue but not in the stock. `stockRows` was never
    // made for it, so this return must stay ahead of the take() below.
    if (w.p.orderOnly) return std::nullopt;
    // Stored before stockOf() is called again, since that call lends out the pointer set here.
    w.stocked = std::make_shared<const QSet<QString>>(stockRows->take());
    return StockWriter::purchaseStockRefusal(stockOf(w), w.lines, *w.stocked, QStringLiteral("la compra"));
}

int raiseStock(const Writing& w)
{
    // Needs the number already taken, as the booking key is made from it.
    StockWriter::PurchaseStock s = stockOf(w);
    s.booking = StockWriter::purchaseBookingKey(w.number);
    // A number is one purchase: whatever was kept under it before is not this one's.
    Documents::clearBooking(w.db, *s.booking);
    return StockWriter::raisePurchase(s, w.lines);
}

// Sends the header and waits for its key at once. run() calls the two halves itself, to send other
// reads in between.
qint64 writeHeader(const Writing& w)
{
    Db::Cached::Ahead key = sendHeader(w);
    return keyOf(key);
}

// Writes the header and asks for its key without waiting for the answer; keyOf() collects it. The
// totals are worked out again here, and a failure is thrown so that the transaction is given up.
Db::Cached::Ahead sendHeader(const Writing& w)
{
    const QString table = QStringLiteral("doc_compra");
    const Purchases::PurchaseState& p = w.p;
    const Totals::Result totals = Purchases::totals(p, w.in.taxRate);
    if (!totals) throw DbError(QStringLiteral("cabecera"), table, totals.messages.join(u' '));
    // The supplier's document as it was typed: the guide number wins over the invoice number.
    const QString supplierNumber = Purchases::supplierNumber(p);
    // No supplier chosen: the anonymous one, without an id.
    const Documents::Customer& supplier = p.doc.header.customer;
    bool hasId = false;
    const qint64 supplierId = supplier.id.trimmed().toLongLong(&hasId);
    // Without both a numeric id and a name that is not blank, the header gets a null id and the
    // anonymous name.
    const bool chosen = hasId && !supplier.name.trimmed().isEmpty();
    // Modes 0 and 1 store no book in the header; any other mode stores the book's name.
    const QVariant stk = w.in.inventoryMode == 0 || w.in.inventoryMode == 1
                             ? QVariant(QMetaType(QMetaType::QString))
                             : QVariant(Documents::stockBookName(p.doc.flags.stockBook));
    Db::Cached::later(
        w.db,
        QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico, subtotal, igv, total, fecha_tex, id_proveedor, "
                       "proveedor, cambio_moneda, nro_guia, tipo_doc, stk, moneda, fecha_num) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {w.number, w.number, Documents::centsValue(totals.subTotal), Documents::centsValue(totals.tax),
         Documents::centsValue(totals.total), dateText(p.doc.header.date),
         chosen ? QVariant(supplierId) : QVariant(QMetaType(QMetaType::LongLong)),
         chosen ? supplier.name : Documents::anonymousName(), decimalValue(w.in.exchangeRate),
         textOrNull(supplierNumber), textOrNull(Purchases::typeCode(p)), stk,
         p.doc.header.currency == Currency::Dolares ? QStringLiteral("Dolares") : QStringLiteral("Soles"),
         fecha_num(p.doc.header.date)},
        table);
    // The key, read back by the number the unique index keeps to one purchase.
    return {w.db, QStringLiteral("SELECT id_compra FROM doc_compra WHERE nro_unico = ?"), {w.number}, table};
}

qint64 keyOf(Db::Cached::Ahead& read)
{
    const QVariant key = read.scalar();
    // An invalid value means that no row came back. Throwing stops the save before lines could be
    // written under a key of 0.
    if (!key.isValid())
        throw DbError(QStringLiteral("cabecera"), QStringLiteral("doc_compra"), QStringLiteral("header not found"));
    return key.toLongLong();
}

// Called between sendHeader() and keyOf(), so that these reads share the wait for the key. What it
// leaves in the Writing is optional: cashOf() passes the balance on if there is one, and
// postStockCard() makes a batch of its own if there is no card.
void sendReadsAhead(Writing& w)
{
    w.balance = std::make_shared<CashRegister::BalanceAhead>(w.db);
    // Every product line's: those the card does not count are read for nothing.
    QStringList products;
    for (const Line& line : w.lines)
        if (!Documents::isServiceLine(line)) products << line.productId;
    w.card = std::make_shared<StockCard::Batch>(w.db);
    w.card->sendAhead(products, Documents::stockBookName(w.p.doc.flags.stockBook));
}

int writeLines(const Writing& w)
{
    const QString table = QStringLiteral("det_doc_compra");
    const QString code = Purchases::lineTypeCode(w.p, w.in.inventoryMode);
    const QVariant book = twoBooks(w.in) ? QVariant(Documents::stockBookName(w.p.doc.flags.stockBook))
                                         : QVariant(QMetaType(QMetaType::QString));
    const QVariant none;
    // Every line's row in a few statements, in the grid's order.
    Db::Cached::Insert insert(w.db,
                              QStringLiteral("INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, "
                                             "articulo, cantidad, precio_unit, porciento_desc, descuento, importe, "
                                             "medida, garantia, incIGV, STK, serie, cant_stk, uso)"),
                              17, table);
    // Each run must hold 17 values in the order of the columns above. That is why both branches of
    // the serial test add exactly two, nulls included.
    for (const Line& line : w.lines) {
        QVariantList run;
        run << QVariant(w.idCompra) << QVariant(w.number) << (code.isEmpty() ? none : QVariant(code));
        run << line.productId << line.article << Documents::quantityValue(line.quantity)
            << Documents::centsValue(line.unitPrice) << double(line.discountPercent.thousandths) / 1000.0
            << Documents::centsValue(line.discount) << Documents::centsValue(line.amount());
        run << (line.measureKind.isEmpty() ? none : QVariant(line.measureKind));
        // The warranty is typed as text and stored as the number Val() reads from it.
        run << Val(line.warranty) << QVariant(qint64(line.taxIncluded ? 1 : 0)) << book;
        if (keepsSerials(w.in))
            run << line.serial << Documents::quantityValue(line.quantity);
        else
            run << none << none;
        // The line's kind, so that the purchase read again knows its services.
        run << (line.use.isEmpty() ? none : QVariant(line.use));
        insert.row(run);
    }
    insert.finish();
    // The count reported for this step: one for each line, plus the cash rows of a purchase that
    // is not just an order.
    int rows = int(w.lines.size());
    // An order to the supplier pays nothing yet: no expense is booked.
    // What was paid for the lines written, their IGV included.
    if (!w.p.orderOnly) rows += CashWriter::writePurchase(cashOf(w), w.lines, paidFor(w));
    return rows;
}

// Goes over the lines twice. The first pass works out what each line brings and announces it to
// the batch, so that openings and costs can be read together; the second builds the rows in the
// grid's order. Rows and costs are written only after the last line has been worked out. Returns
// the alerts for products that close at zero or below.
QStringList postStockCard(const Writing& w)
{
    QStringList alerts;
    const StockBook book = w.p.doc.flags.stockBook;
    const QString bookName = Documents::stockBookName(book);
    const bool moves = StockWriter::purchaseMoves(stockOf(w));
    const CashWriter::PurchaseCash money = cashOf(w);
    const double rate = decimalValue(w.in.exchangeRate);
    const auto inSoles = [&](Cents c) {
        const std::optional<Cents> s = CashWriter::purchaseInSoles(money, c);
        if (!s)
            throw DbError(QStringLiteral("kardex"), QStringLiteral("movim_anglo"), QStringLiteral("no exchange rate"));
        return *s;
    };
    // The packages each counted line brings onto the card (none where the stock is kept still).
    std::vector<std::optional<double>> brought;
    StockCard::Batch own(w.db);
    // The batch whose reads went out with the header is used when there is one; otherwise a fresh
    // one reads now.
    StockCard::Batch& batch = w.card ? *w.card : own;
    const std::vector<std::optional<double>> perPackage = unitsPerPackage(w.db, book, w.lines);
    QStringList counted;
    for (size_t i = 0; i < w.lines.size(); ++i) {
        const Line& line = w.lines[i];
        brought.push_back(Documents::isServiceLine(line) ? std::nullopt : cardPackages(book, line, perPackage[i]));
        // Zero and none differ: a line whose stock is kept still enters the card with 0 packages,
        // while a line of unknown quantity stays out of the batch.
        if (brought.back() && !moves) brought.back() = 0.0;
        if (brought.back()) batch.add(line.productId, bookName, *brought.back());
        if (brought.back()) counted << line.productId;
    }
    // What the counted lines' rows open on, and their products' costs, read at once.
    batch.readAhead(counted, bookName);
    std::vector<StockCard::PurchaseRow> rows;
    std::vector<StockCard::CostChange> costs;

    const QString supplier =
        w.p.doc.header.customer.name.trimmed().isEmpty() ? Documents::anonymousName() : w.p.doc.header.customer.name;
    for (size_t i = 0; i < w.lines.size(); ++i) {
        const Line& line = w.lines[i];
        if (Documents::isServiceLine(line)) continue;
        StockCard::PurchaseRow row;
        row.idArticulo = line.productId;
        row.articulo = line.article;
        row.book = bookName;
        row.unitPrice = inSoles(line.unitPrice);
        row.fechaTex = dateText(w.p.doc.header.date);
        row.fechaNum = fecha_num(w.p.doc.header.date);
        row.usuario = w.in.user;
        row.proveedor = supplier;
        if (book == StockBook::One)
            row.comentario = supplier + QStringLiteral(" doc Nro. ") + QString::number(w.number);
        row.nroDoc = w.number;
        const Cents amount = inSoles(line.amount());
        // With no package size the row records the amount alone. It skips the opening, the alerts
        // and the cost change, since all of them need a quantity.
        if (!brought[i]) {
            row.stockKnown = false;
            row.figures.movedAmount = amount;
            rows.push_back(row);
            continue;
        }
        const std::optional<StockCard::Cost> ahead = batch.cost(line.productId, bookName);
        // The batch's cost is used when it has one; only otherwise is the product read on its own.
        const StockCard::Cost cost = ahead ? *ahead : StockCard::costOf(w.db, line.productId);
        row.figures = StockCard::enter(batch.opening(line.productId, bookName, cost.inSoles(rate)), *brought[i],
                                       amount);
        // Into a card at zero or fewer units the goods close at their own cost: the units
        // short before them are revalued on a row of their own, so that both rows add up.
        if (const std::optional<StockCard::Figures> revalued = StockCard::splitRevaluation(row.figures))
            rows.push_back(StockCard::revaluationBefore(row, *revalued));
        // Must come before the next line asks for its opening. If a product stands at 10 and two
        // lines bring 3 and 2, the first closes at 13 and the second opens there and closes at 15.
        batch.closed(line.productId, bookName, row.figures);
        // Goods coming in can still leave a shortage: a card at -5 that receives 5 closes at 0,
        // and one that receives 3 closes at -2.
        if (row.figures.closingQuantity == 0)
            alerts << QStringLiteral("ALERTA, EL STOCK ES CERO EN ") + line.article;
        else if (row.figures.closingQuantity < 0)
            alerts << QStringLiteral("ALERTA, EL STOCK ES NEGATIVO EN ") + line.article;
        rows.push_back(row);
        // The cost follows the average of book STK1; the sale price stays the owner's.
        if (book == StockBook::One) costs.push_back({line.productId, cost, row.figures, rate});
    }
    // Reached only when every amount could be turned into soles, since inSoles() throws otherwise.
    StockCard::postPurchaseRows(w.db, rows);
    StockCard::setCosts(w.db, costs);
    return alerts;
}

// Every refusal returns before the commit with its reason in the result, and none of them sets a
// number or a key.
Result run(QSqlDatabase db, const Purchases::PurchaseState& p, const Input& in)
{
    Result out;
    static_cast<Outcome&>(out) = SaveRights::check(in.userLevel);
    if (!out) return out;
    // A stored purchase shown again is corrected, never saved a second time.
    if (p.stored) {
        out.fail(QStringLiteral("La compra %1 ya está grabada: no se grabó otra vez.").arg(p.stored->number));
        return out;
    }
    const std::vector<Line> lines = linesToSave(p);
    if (lines.empty()) {
        out.fail(msgNothingToSave());
        return out;
    }
    if (!p.doc.header.date.isValid()) {
        out.fail(QStringLiteral("La fecha de la compra no es una fecha válida: no se grabó la compra."));
        return out;
    }
    // Only inventory mode 2 insists on a supplier's document. The invoice or the guide is enough,
    // and blanks do not count as a number.
    if (in.inventoryMode == 2 && p.supplierInvoice.trimmed().isEmpty() && p.supplierGuide.trimmed().isEmpty()) {
        out.fail(msgNoSupplierDocument());
        return out;
    }
    // Worked out here only to refuse before a transaction is opened; the header and the cash step
    // ask for their own totals later.
    const Totals::Result totals = Purchases::totals(p, in.taxRate);
    if (!totals) {
        out.ok = false;
        out.messages << totals.messages;
        return out;
    }
    if (convertsDollars(p) && in.exchangeRate.micros <= 0) {
        out.fail(QStringLiteral(
            "El tipo de cambio debe ser mayor que cero para llevar la compra en dolares a soles: no se grabó la "
            "compra."));
        return out;
    }

    const std::vector<Step> plan = planFor(p);
    Writing w{.db = db, .p = p, .in = in, .lines = lines};
    QStringList alerts;
    std::vector<std::pair<Step, int>> report;
    try {
        Transaction transaction(db, Transaction::Wait::UpToTimeout, Transaction::Begin::WithFirstStatement);
        // The same few statements run once a line: each is prepared once for the save,
        // and finished before the commit.
        std::optional<Db::StatementCache> statements(std::in_place, db);
        // The number's reads go with the refusal's, in the first round trip.
        Numbering::PurchaseNumber number(db);
        // The rates the figures were worked out with, read again with the same round trip.
        std::optional<FigureSettings::Ahead> settings;
        // Sent before refusalInside() starts reading, and compared only after it. Without
        // shownSettings there is nothing to compare, and the check is skipped.
        if (in.shownSettings) settings.emplace(db);
        if (const std::optional<QString> refusal = refusalInside(w)) {
            out.fail(*refusal);
            return out;
        }
        // refuseChanged() is handed the result to fill, so nothing is added to it before
        // returning.
        if (settings && FigureSettings::refuseChanged(*settings, *in.shownSettings, out)) return out;
        for (Step step : plan) {
            int rows = 0;
            switch (step) {
                case Step::TakeNumber: {
                    const Numbering::Taken taken = number.take();
                    if (!taken) {
                        out.ok = false;
                        out.messages << taken.messages;
                        return out;
                    }
                    w.number = taken.number;
                    rows = 1;
                    break;
                }
                case Step::Stock:
                    rows = raiseStock(w);
                    break;
                case Step::Header: {
                    // The header's key comes back with what the lines and the card read.
                    Db::Cached::Ahead key = sendHeader(w);
                    // An order books no cash and posts no card, so it would have no use for these
                    // reads.
                    if (!p.orderOnly) sendReadsAhead(w);
                    // Waits for the key only after the other reads have been sent; asked for
                    // earlier, it would cost them a wait of their own.
                    w.idCompra = keyOf(key);
                    rows = 1;
                    break;
                }
                case Step::Lines:
                    rows = writeLines(w);
                    break;
                case Step::StockCard: {
                    const QStringList posted = postStockCard(w);
                    alerts << posted;
                    // Counts the product lines, not the card rows: a line split by a revaluation
                    // posts two rows and still counts as one.
                    rows = int(std::count_if(w.lines.begin(), w.lines.end(),
                                             [](const Line& l) { return !Documents::isServiceLine(l); }));
                    break;
                }
            }
            report.emplace_back(step, rows);
        }
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        // The number, key, report and alerts are still in local variables here, so a failed save
        // hands none of them to the caller.
        out.failSave(e, QStringLiteral("la compra"));
        return out;
    }
    out.number = w.number;
    out.idCompra = w.idCompra;
    out.report = std::move(report);
    // The alerts become notices, not messages: the purchase is saved even when a product closes at
    // zero or below.
    out.notices << alerts;
    return out;
}

}  // namespace PurchaseSave
