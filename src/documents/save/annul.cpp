#include "documents/save/annul.h"

#include "stock/stock_card.h"

#include "cash/cash_register.h"
#include "documents/save/cash_book_writer.h"
#include "documents/save/cash_desk.h"
#include "documents/save/movement_writer.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "documents/save/numbering.h"
#include "documents/save/stock_writer.h"
#include "receivables/credit_schedule.h"
#include "values/values.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>

using namespace Documents;

namespace Annul {

AnnulInput inputFromState()
{
    return {.twoStockBooks = g.modo_inventario == 2,
            .noStockControl = g.sin_control_stock == 1,
            .store = g.cod_local_predefinido,
            .user = g.nombre_usuario};
}

QString alreadyAnnulledMessage()
{
    return QStringLiteral("No puede realizar esta operacion porque El documento ya esta anulado");
}
QString alreadyPaidMessage()
{
    return QStringLiteral("No puede realizar esta operacion porque El documento ya esta cancelado");
}
QString annulQuestion() { return QStringLiteral("desea anular este documento?"); }
QString payQuestion() { return QStringLiteral("Esta seguro que quiere cancelar?"); }
QString doneNotice() { return QStringLiteral("Operacion terminada"); }
QString annulledState() { return QStringLiteral("Anulado"); }
QString paidState() { return QStringLiteral("Cancelado"); }
QString paidDayText(const QDate& day) { return day.toString(QStringLiteral("dd - MM - yyyy")); }

namespace {

// The cash desk's bills, which its own annulment undoes (CashDesk::annul).
bool cashDeskBill(const DocWindowProfile& profile) { return profile.name == Win::frm_busq_venta1; }

}  // namespace

bool annulsHere(const DocWindowProfile& profile)
{
    return profile.header && profile.headerTable != HeaderTable::None && !cashDeskBill(profile);
}
bool marksPaidHere(const DocWindowProfile& profile)
{
    // The cash desk's bills too: one billed on credit is owed until it is marked paid.
    return profile.header && profile.headerTable != HeaderTable::None && profile.headerState != HeaderState::InOut;
}
QString noPaymentMessage() { return QStringLiteral("Este documento no tiene un pago pendiente que cancelar."); }
QString noSavedDocumentMessage() { return QStringLiteral("No hay un documento grabado en la ventana."); }

namespace {

QString noDocumentMessage() { return QStringLiteral("El documento no existe"); }

// The header row of the document: its table, its number column and its code.
struct HeaderKey {
    QString table;
    QString numberColumn;
    QString code;
    QString owned;  // the condition that the header is the window's own; empty in doc_gr
    QString owner;
    QVariantList values(qint64 number) const
    {
        QVariantList v = {code, number};
        if (!owned.isEmpty()) v << owner;
        return v;
    }
};

HeaderKey headerKey(const DocWindowProfile& profile, DocType type)
{
    if (profile.headerTable == HeaderTable::DocGr)
        return {QStringLiteral("doc_gr"), QStringLiteral("nro_guia"), profile.headerCode(type), QString(), QString()};
    return {QStringLiteral("doc_venta"), QStringLiteral("nro_doc"), profile.headerCode(type),
            QStringLiteral(" AND ") + ownHeaderCondition(), profile.ownerTag()};
}

// The header's state, read ahead.
Db::Cached::Ahead stateRead(QSqlDatabase db, const HeaderKey& key, qint64 number)
{
    // Table and column come from the fixed key above, never from the user.
    return {db,
            QStringLiteral("SELECT COALESCE(estado, '') FROM %1 WHERE tipo_doc = ? AND %2 = ?%3 LIMIT 1")
                .arg(key.table, key.numberColumn, key.owned),
            key.values(number), key.table};
}

std::optional<QString> stateOf(Db::Cached::Ahead& read)
{
    const QVariant state = read.scalar();
    if (!state.isValid()) return std::nullopt;
    return state.toString();
}

std::optional<QString> readState(QSqlDatabase db, const HeaderKey& key, qint64 number)
{
    Db::Cached::Ahead read = stateRead(db, key, number);
    return stateOf(read);
}

bool sameWord(const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; }

Cents cents(const QVariant& v) { return std::llround(v.toDouble() * 100.0); }

// The document's lines as the line writer stored them, in their order.
// Whether the save posted its stock-card rows as entries (goods made or brought in).
bool savedEntries(const DocWindowProfile& profile, const SaveFlags& flags)
{
    if (profile.stockCard == Documents::StockCard::Entry) return true;
    return profile.stockCard == Documents::StockCard::ByCheck && flags.incoming;
}

// The stock-card rows the save posted of the document, `columns` of each, in posting
// order: its "venta" rows under the code the save posted them under, of entries or of
// exits as the save posted them. The windows that share a tag share their documents but
// not the card's codes ("F" in one, "FA" in the others): the rows are the ones under the
// code of whichever of them saved the document, found by the document's type and number,
// the annulling window's own code first. Read in one statement for every code.
// savedCardRows() read ahead: take() answers as it does.
class SavedCardRows {
public:
    SavedCardRows(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number,
                  const QString& columns, bool entries);
    std::vector<QVariantList> take();

private:
    static Db::Cached::Ahead read(QSqlDatabase db, const QStringList& codes, qint64 number, const QString& columns,
                                  bool entries);
    static QStringList codesOf(const DocWindowProfile& profile, DocType type);
    qsizetype codes_ = 0;
    Db::Cached::Ahead read_;
};

std::vector<QVariantList> savedCardRows(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number,
                                        const QString& columns, bool entries)
{
    return SavedCardRows(db, profile, type, number, columns, entries).take();
}

SavedCardRows::SavedCardRows(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number,
                             const QString& columns, bool entries)
    : codes_(codesOf(profile, type).size()), read_(read(db, codesOf(profile, type), number, columns, entries))
{
}

QStringList SavedCardRows::codesOf(const DocWindowProfile& profile, DocType type)
{
    QStringList codes{code(type, profile.stockCardCodes)};
    for (const DocWindowProfile& p : profiles())
        if (p.ownerTag() == profile.ownerTag() && p.headerTable == profile.headerTable &&
            p.headerCode(type) == profile.headerCode(type) && !codes.contains(code(type, p.stockCardCodes)))
            codes << code(type, p.stockCardCodes);
    return codes;
}

Db::Cached::Ahead SavedCardRows::read(QSqlDatabase db, const QStringList& codes, qint64 number, const QString& columns,
                                      bool entries)
{
    // Each row names the code it is under by its place in `codes`, and whether it is of
    // the kind the save posted; the first code holding any row is the save's.
    QString which = QStringLiteral("CASE");
    QVariantList values;
    for (int i = 0; i < codes.size(); ++i) {
        which += QStringLiteral(" WHEN tipo_doc = ? THEN %1").arg(i);
        values << codes[i];
    }
    which += QStringLiteral(" END");
    values += QVariantList(codes.cbegin(), codes.cend());
    values << number;
    return {db,
            QStringLiteral("SELECT %1, CASE WHEN punitC IS %2 NULL THEN 1 ELSE 0 END, %3 FROM movim_anglo "
                           "WHERE tipo_doc IN (?%4) AND nro_doc = ? AND tipo = 'venta' ORDER BY id_mov")
                .arg(which, entries ? QStringLiteral("NOT") : QString(), columns,
                     QStringLiteral(", ?").repeated(codes.size() - 1)),
            values, QStringLiteral("movim_anglo")};
}

std::vector<QVariantList> SavedCardRows::take()
{
    const std::vector<QVariantList>& read = read_.rows();
    int saved = int(codes_);
    for (const QVariantList& r : read) saved = std::min(saved, r.value(0).toInt());
    std::vector<QVariantList> out;
    for (const QVariantList& r : read)
        if (r.value(0).toInt() == saved && r.value(1).toInt() == 1) out.push_back(r.mid(2));
    return out;
}

// The lines of a document that keeps none (the production order), as its stock-card
// rows hold them: one per product, in whole packages. Empty when the save posted no
// stock card either.
std::vector<Line> linesFromStockCard(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number,
                                     const SaveFlags& flags)
{
    std::vector<Line> out;
    const bool entries = savedEntries(profile, flags);
    for (const QVariantList& row :
         savedCardRows(db, profile, type, number,
                       QStringLiteral("id_artic, COALESCE(articulo, ''), COALESCE(%1, 0)")
                           .arg(entries ? QStringLiteral("cantC") : QStringLiteral("cantV")),
                       entries)) {
        Line l;
        l.number = int(out.size()) + 1;
        l.productId = row.value(0).toString();
        l.article = row.value(1).toString();
        l.quantity = {std::llround(row.value(2).toDouble() * 1000.0)};
        out.push_back(l);
    }
    return out;
}

std::vector<Line> storedLines(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number)
{
    std::vector<Line> out;
    for (const QVariantList& row :
         Db::Cached::rows(db,
                       QStringLiteral("SELECT COALESCE(articulo, ''), COALESCE(cantidad, 0), "
                                      "COALESCE(precio_unit, 0), COALESCE(id_articulo, ''), COALESCE(medida, ''), "
                                      "COALESCE(detc, ''), serie FROM det_doc_venta "
                                      "WHERE tipo_doc = ? AND nro_doc = ? ORDER BY id_detv"),
                       {code(type, profile.lineCodes), number}, QStringLiteral("det_doc_venta"))) {
        Line l;
        l.number = int(out.size()) + 1;
        l.article = row.value(0).toString();
        l.quantity = {std::llround(row.value(1).toDouble() * 1000.0)};
        l.unitPrice = cents(row.value(2));
        l.productId = row.value(3).toString();
        l.measureKind = row.value(4).toString();
        l.purchaseLineId = row.value(5).toString().trimmed().toLongLong();
        l.serial = row.value(6).toString();
        out.push_back(l);
    }
    return out;
}

// The header reads "Anulado" with zero amounts, out of the accounts' listings: the
// header the annulment read inside its transaction, written with the next statement.
int annulHeader(const WriteContext& ctx, const HeaderKey& key)
{
    const QString set = key.table == QLatin1String("doc_gr")
                            ? QStringLiteral("estado = ?, total = 0, contab = 1")
                            : QStringLiteral("estado = ?, subtotal = 0, igv = 0, total = 0, contab = 1");
    Db::Cached::later(ctx.db,
                      QStringLiteral("UPDATE %1 SET %2 WHERE tipo_doc = ? AND %3 = ?%4")
                          .arg(key.table, set, key.numberColumn, key.owned),
                      QVariantList{annulledState()} + key.values(ctx.number), key.table);
    return 1;
}

// The serial items sold are available again: their stock left comes back. Every purchase
// line's items in one statement for many, each by what the document's lines sold of it;
// the lines whose purchase line is there count.
int restoreSerials(const WriteContext& ctx)
{
    std::vector<std::pair<qint64, double>> sold;  // purchase line, quantity, in the lines' order
    std::vector<qint64> lines;                    // each line's purchase line
    for (const Line& line : ctx.doc.lines) {
        if (line.purchaseLineId <= 0) continue;
        lines.push_back(line.purchaseLineId);
        const auto it = std::ranges::find(sold, line.purchaseLineId, &std::pair<qint64, double>::first);
        if (it == sold.end())
            sold.emplace_back(line.purchaseLineId, quantityValue(line.quantity));
        else
            it->second += quantityValue(line.quantity);
    }
    QSet<qint64> there;
    if (Db::isServer(ctx.db) && !sold.empty()) {
        // On the server one statement whose text is the same for any number of lines: the
        // purchase lines and what goes back to each as two arrays.
        QVariantList ids, back;
        for (const auto& [id, quantity] : sold) {
            ids << id;
            back << quantity;
        }
        const Db::Cached::ServerArray purchaseLines = Db::Cached::serverArray(ids, Db::Cached::Element::Whole);
        const Db::Cached::ServerArray quantities = Db::Cached::serverArray(back, Db::Cached::Element::Real);
        for (const QVariantList& row : Db::Cached::rows(
                 ctx.db,
                 QStringLiteral("UPDATE det_doc_compra AS d SET cant_stk = COALESCE(d.cant_stk, 0) + u.q, "
                                "est = CASE WHEN COALESCE(d.cant_stk, 0) + u.q > 0 THEN 0 ELSE d.est END "
                                "FROM unnest(%1, %2) AS u(id, q) WHERE d.id_detc = u.id RETURNING d.id_detc")
                     .arg(purchaseLines.mark, quantities.mark),
                 {purchaseLines.value, quantities.value}, QStringLiteral("det_doc_compra")))
            there.insert(row.value(0).toLongLong());
        return int(std::ranges::count_if(lines, [&](qint64 id) { return there.contains(id); }));
    }
    for (size_t from = 0; from < sold.size(); from += Db::Cached::kBatchRows) {
        const size_t to = std::min(sold.size(), from + size_t(Db::Cached::kBatchRows));
        QString back = QStringLiteral("(CASE");
        QVariantList values;
        for (size_t i = from; i < to; ++i) {
            back += QStringLiteral(" WHEN id_detc = ? THEN ?");
            values << sold[i].first << sold[i].second;
        }
        back += QStringLiteral(" ELSE 0.0 END)");
        QVariantList all = values;
        all += values;
        for (size_t i = from; i < to; ++i) all << sold[i].first;
        for (const QVariantList& row : Db::Cached::rows(
                 ctx.db,
                 QStringLiteral("UPDATE det_doc_compra SET cant_stk = COALESCE(cant_stk, 0) + %1, "
                                "est = CASE WHEN COALESCE(cant_stk, 0) + %1 > 0 THEN 0 ELSE est END "
                                "WHERE id_detc IN (?%2) RETURNING id_detc")
                     .arg(back, QStringLiteral(", ?").repeated(qsizetype(to - from - 1))),
                 all, QStringLiteral("det_doc_compra")))
            there.insert(row.value(0).toLongLong());
    }
    return int(std::ranges::count_if(lines, [&](qint64 id) { return there.contains(id); }));
}

// The tag of the annulment's outgoing row: the one the document's income rows carry,
// but the first sales window, whose income rows carry the type's first letter ("F",
// "B"), pays out under its first two ("Fa", "Bo").
QString outgoingCashTag(const WriteContext& ctx, const QString& incomeTag)
{
    if (ctx.profile.name == Win::frm_busq_venta) return code(ctx.type, CodeSet::CashTagTwo);
    return incomeTag;
}

// The cash register pays out what the document booked as income: its own income rows
// (found by its tag and number, never another document's), kept, and one outgoing row
// of their sum, dated today, moving the running balance back.
// What reverseCash() reads, sent ahead: the document's income rows and the balance.
struct CashReads {
    Db::Cached::Ahead income;
    CashRegister::BalanceAhead balance;
};

CashReads cashReads(const WriteContext& ctx)
{
    // The tag the sale's own rows carry: the sales windows share their documents but
    // not their cash tags ("F" in one, "Fa" in the others), and the type and number name
    // one document whichever tag it took.
    const QString own = code(ctx.type, ctx.profile.cashCodes);
    return {Db::Cached::Ahead(
                ctx.db,
                QStringLiteral("SELECT tipo_doc, COALESCE(ingreso, 0) FROM caja_almacen WHERE tipo_doc IN (?, ?, ?) "
                               "AND nro_doc = ? AND mov = 'venta' ORDER BY (tipo_doc = ?) DESC, id"),
                {own, code(ctx.type, CodeSet::CashTagOne), code(ctx.type, CodeSet::CashTagTwo),
                 QString::number(ctx.number), own},
                QStringLiteral("caja_almacen")),
            CashRegister::BalanceAhead(ctx.db)};
}

int reverseCash(const WriteContext& ctx, CashReads& reads)
{
    const QString number = QString::number(ctx.number);
    const std::vector<QVariantList>& income = reads.income.rows();
    if (income.empty()) return 0;
    const QString tag = income.front().value(0).toString();
    Cents booked = 0;
    for (const QVariantList& row : income)
        if (row.value(0).toString() == tag) booked += cents(row.value(1));
    const QDate today = Clock::today();
    const Cents balance = CashRegister::append(ctx.db, reads.balance.take(),
                                               {.mov = CashRegister::movOf(CashRegister::Kind::Annulled),
                                                .fecha = today,
                                                .fechanum = fecha_num(today),
                                                .tipoDoc = outgoingCashTag(ctx, tag),
                                                .nroDoc = number,
                                                .descripcion = QStringLiteral("DOC ANULADO ") + number,
                                                .egreso = booked});
    CashRegister::copyBalance(ctx.db, balance);
    return 1;
}

// One stored stock-card row of the save.
struct CardRow {
    QString idArtic, articulo, stk, comentario, tipoDoc;
    QVariant cantV, punitV, impV, cantC, punitC, impC, cost, impi, impS, cants, canti;
};

QVariant negated(const QVariant& v) { return v.isNull() ? v : QVariant(-v.toDouble()); }

// The stock card gets one reversing row per row the save posted, in the same order,
// under the same codes: the movement with the opposite sign. A row of known stock
// opens where the product's last row closed and moves its packages back at the card's
// running average (the cost the save used only where the card has no units to take an
// average from); a row without known stock is taken back as it was written.
SavedCardRows reversedCardRows(const WriteContext& ctx, bool savedEntries)
{
    return {ctx.db,
            ctx.profile,
            ctx.type,
            ctx.number,
            QStringLiteral("id_artic, articulo, STK, comentario, tipo_doc, cantV, punitV, impV, cantC, punitC, impC, "
                           "punitS, impi, impS, CANTS, CANTi"),
            savedEntries};
}

int reverseStockCard(const WriteContext& ctx, SavedCardRows& read)
{
    const QString table = QStringLiteral("movim_anglo");
    const std::vector<QVariantList> stored = read.take();
    std::vector<CardRow> saved;
    for (const QVariantList& v : stored) {
        saved.push_back({v.value(0).toString(), v.value(1).toString(), v.value(2).toString(), v.value(3).toString(),
                         v.value(4).toString(), v.value(5), v.value(6), v.value(7), v.value(8), v.value(9), v.value(10),
                         v.value(11), v.value(12), v.value(13), v.value(14), v.value(15)});
    }
    const auto known = [](const CardRow& r) { return !r.cants.isNull() && !r.canti.isNull(); };
    const auto bookOf = [](const CardRow& r) { return r.stk.isEmpty() ? QStringLiteral("STK1") : r.stk; };
    // What the annulment moves of each product: the save's movement taken back.
    const auto back = [](const CardRow& r) { return r.canti.toDouble() - r.cants.toDouble(); };
    // What each product opens on and costs is read for them all at once, each book in one
    // statement; the rows are worked out in turn (a product's rows chain as they are),
    // then written together.
    StockCard::Batch batch(ctx.db);
    QStringList books;
    for (const CardRow& r : saved) {
        if (!known(r)) continue;
        batch.add(r.idArtic, bookOf(r), back(r));
        if (!books.contains(bookOf(r))) books << bookOf(r);
    }
    for (const QString& book : books) {
        QStringList ids;
        for (const CardRow& r : saved)
            if (known(r) && bookOf(r) == book) ids << r.idArtic;
        batch.readAhead(ids, book);
    }
    const double rate = double(ctx.exchangeRate.micros) / double(Totals::kMicros);
    const QDate today = Clock::today();
    const QString day = fecha_num(today);
    const QVariant none(QMetaType(QMetaType::Double));
    const QVariant noText(QMetaType(QMetaType::QString));
    const auto amount = [](StockCard::Cents c) { return QVariant(double(c) / 100.0); };
    Db::Cached::Insert rows(ctx.db,
                            QStringLiteral("INSERT INTO main.movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, "
                                           "cantV, punitV, impV, cantC, punitC, impC, puniti, impi, punitS, impS, "
                                           "fecha_tex, usuario, fecha_num, mes, anho, comentario, nro_doc, tipo_doc)"),
                            24, table);
    for (const CardRow& r : saved) {
        QVariant stk = noText, cants = none, canti = none;
        QVariant impi = r.impS, impS = r.impi;  // no stock known: the save's closing is the opening
        QVariant puniti = r.cost, punitS = r.cost;
        if (known(r)) {
            const double cost = batch.cost(r.idArtic, bookOf(r)).value_or(StockCard::Cost{}).inSoles(rate);
            StockCard::Figures f = StockCard::comeBack(batch.opening(r.idArtic, bookOf(r), cost), back(r),
                                                       r.cost.isNull() ? cost : r.cost.toDouble());
            // Back onto a card at zero or fewer units the goods close at their own cost: the
            // units short before them are revalued on a row of their own.
            if (const std::optional<StockCard::Figures> revalued = StockCard::splitRevaluation(f))
                rows.row({bookOf(r), revalued->closingQuantity, revalued->openingQuantity, r.idArtic,
                          StockCard::revaluationKind(), r.articulo, none, none, none, none, none,
                          amount(revalued->movedAmount), revalued->openingUnitCost, amount(revalued->openingAmount),
                          revalued->closingUnitCost, amount(revalued->closingAmount), fmtBoxDate(today), ctx.user, day,
                          day.mid(4, 2), day.left(4),
                          r.comentario.isEmpty() ? noText : QVariant(r.comentario), ctx.number, r.tipoDoc});
            batch.closed(r.idArtic, bookOf(r), f);
            stk = bookOf(r);
            canti = f.openingQuantity;
            cants = f.closingQuantity;
            puniti = f.openingUnitCost;
            impi = amount(f.openingAmount);
            punitS = f.closingUnitCost;
            impS = amount(f.closingAmount);
        }
        rows.row({stk,
                  cants,
                  canti,
                  r.idArtic,
                  QStringLiteral("devolucion de cliente"),
                  r.articulo,
                  negated(r.cantV),
                  r.punitV,
                  negated(r.impV),
                  negated(r.cantC),
                  r.punitC,
                  negated(r.impC),
                  puniti,
                  impi,
                  punitS,
                  impS,
                  fmtBoxDate(today),  // the card's own date form, as the save writes it
                  ctx.user,
                  day,
                  day.mid(4, 2),
                  day.left(4),
                  r.comentario.isEmpty() ? noText : QVariant(r.comentario),
                  ctx.number,
                  r.tipoDoc});
    }
    rows.finish();
    return int(saved.size());
}

// What the steps of a plan read of the document, sent ahead together before the first
// step runs (none of them reads what a step before it writes).
struct StepReads {
    std::optional<StockWriter::BookedRestore> restore;
    std::optional<SavedCardRows> card;
    std::optional<CashReads> cash;
};

StepReads stepReads(const std::vector<SaveStep>& steps, const WriteContext& ctx, bool booked)
{
    StepReads r;
    const auto has = [&](SaveStep s) { return std::ranges::find(steps, s) != steps.end(); };
    if (has(SaveStep::Stock) && booked) r.restore.emplace(ctx.db, bookingKey(ctx.profile, ctx.type, ctx.number));
    if (has(SaveStep::StockCard)) r.card.emplace(reversedCardRows(ctx, savedEntries(ctx.profile, ctx.flags)));
    if (has(SaveStep::Cash)) r.cash.emplace(cashReads(ctx));
    return r;
}

// Undoes one step of the plan; returns the rows it changed. A document saved with its
// booking gets back the stock rows the save moved; an older one, what its lines move.
// The stock rows a booked restore moved are counted after the steps (BookedRestore::moved).
int reverse(SaveStep step, const WriteContext& ctx, const HeaderKey& key, StepReads& reads)
{
    switch (step) {
        case SaveStep::Stock:
            if (!reads.restore) return StockWriter::restore(ctx);
            reads.restore->send();
            return 0;
        case SaveStep::Header:
        case SaveStep::RemissionHeader:
            return annulHeader(ctx, key);
        case SaveStep::SerialItems:
            return restoreSerials(ctx);
        case SaveStep::StockCard:
            return reverseStockCard(ctx, *reads.card);
        case SaveStep::Cash:
            return reverseCash(ctx, *reads.cash);
        case SaveStep::Credit:
            return CreditSchedule::removeRows(ctx.db, {.typeCode = ctx.profile.headerCode(ctx.type),
                                                       .number = ctx.number,
                                                       .reference = {},
                                                       .customerId = {},
                                                       .customerName = {}});
        case SaveStep::Lines:          // the lines stay, under the annulled header
        case SaveStep::TakeNumber:     // a number once taken is not given back
        case SaveStep::ReplaceOpened:  // the guide replaced is gone for good
            return 0;
        case SaveStep::MovementLog:
            return MovementWriter::reverse(ctx.db, ctx.type, ctx.number);
        case SaveStep::CashBook:
            return CashBookWriter::reverse(ctx.db, ctx.type, ctx.number, Clock::today());
        case SaveStep::BilledOrder:  // only the cash desk bills an order, and annuls its bills itself
            return 0;
    }
    throw DbError(stepName(step), tableOf(step), QStringLiteral("no reversal for this step"));
}

}  // namespace

std::optional<QString> storedState(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number)
{
    return readState(db, headerKey(profile, type), number);
}

Result annul(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number, const AnnulInput& input)
{
    Result out;
    if (cashDeskBill(profile)) {
        // The cash desk's bill keeps its amounts when annulled and takes its income back
        // out of the cash book: its own annulment undoes what its save wrote.
        const Outcome desk = CashDesk::annul(db, {.type = type,
                                                  .number = number,
                                                  .store = input.store,
                                                  .noStockControl = input.noStockControl,
                                                  .date = Clock::today()});
        static_cast<Outcome&>(out) = desk;
        return out;
    }
    const HeaderKey key = headerKey(profile, type);
    std::vector<StepReport> report;
    SaveStep running = SaveStep::Header;
    try {
        // BEGIN and the write lock go with the first read, in its round trip.
        Transaction transaction(db, Transaction::Wait::UpToTimeout, Transaction::Begin::WithFirstStatement);
        // The same few statements run once a line: each is prepared once for the
        // annulment, and finished before the commit.
        std::optional<Db::StatementCache> statements(std::in_place, db);
        // What the number gives is read in one round trip.
        Db::Cached::Ahead stateAhead = stateRead(db, key, number);
        Numbering::SharedNumber sharedAhead(db, type, number);
        StoredFlags flagsAhead(db, profile, type, number);
        StoredBooking bookingAhead(db, bookingKey(profile, type, number));
        const std::optional<QString> state = stateOf(stateAhead);
        if (!state) {
            out.fail(noDocumentMessage());
            return out;
        }
        if (sameWord(*state, annulledState())) {
            out.fail(alreadyAnnulledMessage());
            return out;
        }
        if (const std::optional<QString> shared = sharedAhead.refusal()) {
            out.fail(*shared);
            return out;
        }
        const SaveFlags flags = flagsAhead.take();
        // What the save booked, as it stored it; a document saved before bookings were
        // kept is worked out again from its rows.
        const std::optional<Booking> booking = bookingAhead.take();
        if (booking)
            out.plan.steps = booking->steps;
        else
            out.plan = planFor(profile, type, flags);
        if (!out.plan.has(SaveStep::Header) && !out.plan.has(SaveStep::RemissionHeader)) {
            out.fail(QStringLiteral("Este documento no se graba con cabecera en esta ventana: no se anuló nada."));
            return out;
        }
        DocumentState doc;
        doc.header.type = type;
        doc.header.number = number;
        doc.flags.stockBook = flags.stockBook;
        doc.flags.incoming = flags.incoming;
        // The lines are read only where a step undoes what they moved: a booked document
        // gets its stock back from its booking.
        const bool needsLines = (out.plan.has(SaveStep::Stock) && !booking) || out.plan.has(SaveStep::SerialItems);
        if (needsLines) doc.lines = storedLines(db, profile, type, number);
        if (needsLines && !out.plan.has(SaveStep::Lines)) {
            // What it moved is told by its stock-card rows, when the save posted them.
            if (out.plan.has(SaveStep::StockCard) && !out.plan.has(SaveStep::SerialItems)) {
                doc.lines = linesFromStockCard(db, profile, type, number, flags);
            }
            if (doc.lines.empty()) {
                out.fail(QStringLiteral(
                    "Este documento no guarda sus líneas: no se sabe qué stock devolver. No se anuló nada."));
                return out;
            }
        }
        const WriteContext ctx{.db = db,
                               .profile = profile,
                               .doc = doc,
                               .type = type,
                               .number = number,
                               .flags = flags,
                               .twoStockBooks = input.twoStockBooks,
                               .noStockControl = booking ? booking->noStockControl : input.noStockControl,
                               .store = booking ? booking->store : input.store,
                               .user = input.user,
                               .exchangeRate = {}};
        // The steps' reads in one more round trip; the card's balances, read after the stock
        // moved back, in the next; the writes go with the commit.
        StepReads reads = stepReads(out.plan.steps, ctx, booking.has_value());
        for (SaveStep step : out.plan.steps) {
            running = step;
            report.push_back({step, reverse(step, ctx, key, reads)});
        }
        if (reads.restore)
            for (StepReport& r : report)
                if (r.step == SaveStep::Stock) r.rows = reads.restore->moved();
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        out.ok = false;
        out.messages.clear();
        if (e.ofTheConnection()) {
            out.failSave(e, QStringLiteral("la anulación del documento"));
        } else {
            ErrorLog::write(QString::fromUtf8(e.what()));
            out.fail(QStringLiteral("No se anuló el documento: falló el paso %1 en la tabla %2. No se cambió nada.")
                         .arg(stepName(running), e.table.isEmpty() ? tableOf(running) : e.table));
        }
        return out;
    }
    out.report = std::move(report);
    out.notice(doneNotice());
    return out;
}

Outcome markPaid(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number)
{
    Outcome out;
    // A warehouse guide's state is the direction of its goods, which its annulment
    // reads back: it has no payment to mark.
    if (!marksPaidHere(profile)) return out.fail(noPaymentMessage());
    const HeaderKey key = headerKey(profile, type);
    try {
        Transaction transaction(db);
        const std::optional<QString> state = readState(db, key, number);
        if (!state) return out.fail(noDocumentMessage());
        if (sameWord(*state, annulledState())) return out.fail(alreadyAnnulledMessage());
        if (sameWord(*state, paidState())) return out.fail(alreadyPaidMessage());
        // The day it was paid is the day it is marked, where the header keeps one
        // (a sales header; a remission guide keeps no such day). A cash desk's bill
        // also keeps its balance in `saldo`, "Cancelado" once nothing is owed, as for a
        // bill paid at the desk.
        if (key.table == QLatin1String("doc_venta")) {
            const bool balance = profile.headerState == HeaderState::Settled;
            QVariantList values{paidState(), paidDayText(Clock::today())};
            if (balance) values << paidState();
            Db::exec(db,
                     QStringLiteral("UPDATE doc_venta SET estado = ?, fecha_cancel = ?%1 WHERE tipo_doc = ? AND "
                                    "nro_doc = ?%2")
                         .arg(balance ? QStringLiteral(", saldo = ?") : QString(), key.owned),
                     values + key.values(number), key.table);
        } else {
            Db::exec(
                db,
                QStringLiteral("UPDATE %1 SET estado = ? WHERE tipo_doc = ? AND %2 = ?%3")
                    .arg(key.table, key.numberColumn, key.owned),
                QVariantList{paidState()} + key.values(number), key.table);
        }
        transaction.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("la cancelación del documento"));
        return out;
    }
    out.notice(doneNotice());
    return out;
}

}  // namespace Annul
