/*
 * Turns a window's profile, a document type and the save's flags into the ordered list of writers,
 * and recovers that list for a document already stored. planFor works on its arguments alone, so
 * equal inputs give an equal plan. writeBooking stores the names of the steps that ran, and
 * StoredBooking reads them back under the same BookingKey. Where only the document's rows can
 * tell, StoredFlags counts them and rebuilds the flags, calling planFor itself to settle the
 * services flag. ProductReads is the save's in-memory copy of product data, corrected through
 * moved() as stock rows change.
 */
#include "documents/save/save_plan.h"

#include "data/db.h"
#include "data/statement_cache.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace Documents {

// Header and ReplaceOpened both answer doc_venta, so a table name does not identify a step;
// stepName does. The switch has no default, which lets a compiler warn when a new SaveStep is left
// out.
QString tableOf(SaveStep step)
{
    switch (step) {
        case SaveStep::TakeNumber:
            return QStringLiteral("datos_generales");
        case SaveStep::Stock:
            return QStringLiteral("almacen");
        case SaveStep::Header:
            return QStringLiteral("doc_venta");
        case SaveStep::Lines:
            return QStringLiteral("det_doc_venta");
        case SaveStep::SerialItems:
            return QStringLiteral("det_doc_compra");
        case SaveStep::StockCard:
            return QStringLiteral("movim_anglo");
        case SaveStep::Cash:
            return QStringLiteral("caja_almacen");
        case SaveStep::RemissionHeader:
            return QStringLiteral("doc_gr");
        case SaveStep::MovementLog:
            return QStringLiteral("MOVIMIENTOS");
        case SaveStep::CashBook:
            return QStringLiteral("caja");
        case SaveStep::BilledOrder:
            return QStringLiteral("en_caja");
        case SaveStep::ReplaceOpened:
            return QStringLiteral("doc_venta");
        case SaveStep::Credit:
            return QStringLiteral("credito");
    }
    return {};
}

// These names are stored data as well as labels: writeBooking joins them with commas and
// StoredBooking::take looks them up again. Each must stay distinct and free of commas, and
// renaming one makes bookings already stored under the old name throw when they are read.
QString stepName(SaveStep step)
{
    switch (step) {
        case SaveStep::TakeNumber:
            return QStringLiteral("numero");
        case SaveStep::Stock:
            return QStringLiteral("stock");
        case SaveStep::Header:
            return QStringLiteral("cabecera");
        case SaveStep::Lines:
            return QStringLiteral("lineas");
        case SaveStep::SerialItems:
            return QStringLiteral("series");
        case SaveStep::StockCard:
            return QStringLiteral("kardex");
        case SaveStep::Cash:
            return QStringLiteral("caja");
        case SaveStep::RemissionHeader:
            return QStringLiteral("guia de remision");
        case SaveStep::MovementLog:
            return QStringLiteral("movimientos");
        case SaveStep::CashBook:
            return QStringLiteral("libro de caja");
        case SaveStep::BilledOrder:
            return QStringLiteral("pedido cobrado");
        case SaveStep::ReplaceOpened:
            return QStringLiteral("reemplazo");
        case SaveStep::Credit:
            return QStringLiteral("letras");
    }
    return {};
}

bool SavePlan::has(SaveStep step) const { return std::find(steps.begin(), steps.end(), step) != steps.end(); }

namespace {

// Money that comes in with the document itself; an order, a quotation, a guide or a
// credit note brings none, and a credit sale brings it later, with its bills.
bool isIncome(DocType type, const SaveFlags& flags)
{
    const bool paidTypes = type == DocType::Factura || type == DocType::Boleta || type == DocType::Ticket;
    return paidTypes && !flags.credit;
}

// The production-order, supplies and paint windows: their own documents write less
// than a sale, but a Proforma or a Guia is saved with the header and lines of a sale.
bool workshop(const DocWindowProfile& p) { return p.stock == StockDirection::Up || p.numberedUnderOrder; }

}  // namespace

// All four conditions must hold. The window that searches the waiting orders is excluded even in
// cash-desk mode, so its save gets a real plan instead of handing the lines over again.
bool handsOverToCashDesk(const DocWindowProfile& profile, const SaveFlags& flags)
{
    return flags.cashDeskMode && profile.runsChecks && profile.sendsToCashDesk &&
           profile.search != SearchPanel::WaitingOrders;
}

// The order of the push_back calls is the order the writers run in. For example, a Boleta paid in
// cash, in a window that issues numbers, moves stock, writes header and lines, keeps a stock card
// and posts cash per line, gives TakeNumber, Stock, Header, Lines, StockCard, Cash. The same
// Boleta on credit with bills loses Cash and ends with Credit.
SavePlan planFor(const DocWindowProfile& profile, DocType type, const SaveFlags& flags)
{
    SavePlan plan;
    // A hand-over returns with no steps at all, so callers must look at handOverToCashDesk before
    // reading an empty list as nothing to do.
    if (handsOverToCashDesk(profile, flags)) {
        plan.handOverToCashDesk = true;
        return plan;
    }
    const bool proforma = type == DocType::Proforma;
    const bool guide = type == DocType::Guia;
    auto& s = plan.steps;
    // A guide opened again is saved in its own place: the stored one goes first.
    if (flags.reopened && guide && profile.replacesOpenedGuide) s.push_back(SaveStep::ReplaceOpened);
    if (profile.issuesNumbers) s.push_back(SaveStep::TakeNumber);

    // Reused for the stock card below: a document that leaves the stock alone gets no StockCard
    // step either, whatever the profile's stockCard says.
    const bool movesStock = profile.stock != StockDirection::None && (!proforma || profile.proformaMovesStock) &&
                            (!guide || profile.guideMovesStock);
    if (movesStock) s.push_back(SaveStep::Stock);
    // Lets a workshop window's Proforma or Guia through the header and line tests below even where
    // the profile turns them off for its own documents.
    const bool asSale = workshop(profile) && (proforma || guide);
    if (profile.writesHeader(type) || asSale) {
        s.push_back(profile.headerTable == HeaderTable::DocGr ? SaveStep::RemissionHeader : SaveStep::Header);
    }
    // A guide handed over with its invoice has the invoice's lines.
    const bool linesElsewhere = guide && flags.linkedGuide;
    if ((profile.writesLines || asSale) && !linesElsewhere) {
        s.push_back(SaveStep::Lines);
        if (flags.serialMode) s.push_back(SaveStep::SerialItems);
    }
    // A window with a movement log takes this branch instead of the stock card, so no plan holds
    // both MovementLog and StockCard.
    if (profile.movementLog) {
        if (!proforma) s.push_back(SaveStep::MovementLog);
    } else {
        // Services hold back the card only where the profile says so, and a guide is exempt: its
        // card is posted even with services among the lines.
        const bool servicesStop = flags.services && !profile.stockCardWhileServices && !guide;
        const bool secondBook = flags.stockBook == StockBook::Two &&
                                profile.stockCard != StockCard::None;
        if (profile.stockCard != StockCard::None && movesStock && !servicesStop && !secondBook) {
            s.push_back(SaveStep::StockCard);
        }
    }
    if (profile.cash == CashPosting::CashBook) {
        // A bill on credit takes no money in: it is owed in its bills.
        if (!proforma && !flags.credit) s.push_back(SaveStep::CashBook);
        // Outside the test above on purpose of the order itself: the waiting order is removed for
        // a Proforma or a credit bill too, although neither posts to the cash book.
        s.push_back(SaveStep::BilledOrder);
    } else if (profile.cash == CashPosting::PerLine && plan.has(SaveStep::Lines) && isIncome(type, flags) &&
               !(flags.services && !profile.cashWhileServices)) {
        s.push_back(SaveStep::Cash);
    }
    // The bills of a credit sale go with the document, in its transaction. A credit
    // document without a schedule saves without bills.
    if (flags.credit && flags.bills && !proforma && !guide) s.push_back(SaveStep::Credit);
    return plan;
}

SaveFlags storedFlags(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number)
{
    return StoredFlags(db, profile, type, number).take();
}

namespace {

// The counts storedFlags() reads, each where the profile asks for it.
enum FlagCount { Book, Credit, Incoming, StoreSeven, Serial, CardRows, CashRows, FlagCounts };

}  // namespace

// The profile is held by reference, so it must outlive this object until take() has run.
StoredFlags::StoredFlags(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number)
    : db_(db), profile_(profile), type_(type), number_(number), counts_(FlagCounts)
{
    const QVariantList header = {profile.headerCode(type), number};
    // Header and lines may store different type codes for one document, so each count has to use
    // the parameters of the table it reads.
    const QVariantList lines = {code(type, profile.lineCodes), number};
    const QString where = QStringLiteral(" WHERE tipo_doc = ? AND nro_doc = ?");
    // A count that is not asked for leaves its slot empty, and take() reads an empty slot as 0,
    // which leaves the flag false.
    const auto count = [&](FlagCount c, const QString& sql, const QVariantList& params, const QString& table) {
        counts_[c].emplace(db, sql, params, table);
    };
    if (profile.headerTable == HeaderTable::DocGr) {
        // A remission guide's header keeps neither the stock book nor the terms the way
        // doc_venta does: its lines record the book, its header the credit.
        count(Book, QStringLiteral("SELECT COUNT(*) FROM det_doc_venta") + where + QStringLiteral(" AND STK = 'STK2'"),
              lines, QStringLiteral("det_doc_venta"));
        // The shared condition does not fit here, because doc_gr keeps the number in nro_guia.
        count(Credit,
              QStringLiteral("SELECT COUNT(*) FROM doc_gr WHERE tipo_doc = ? AND nro_guia = ? AND forma_pago = 'CREDITO'"),
              header, QStringLiteral("doc_gr"));
    } else {
        count(Book, QStringLiteral("SELECT COUNT(*) FROM doc_venta") + where + QStringLiteral(" AND stk = 'STK2'"),
              header, QStringLiteral("doc_venta"));
        count(Credit,
              QStringLiteral("SELECT COUNT(*) FROM doc_venta") + where +
                  QStringLiteral(" AND (cond_pago IN ('Letra', 'Credito') OR forma_pago = 'Credito')"),
              header, QStringLiteral("doc_venta"));
    }
    if (profile.headerState == HeaderState::InOut)
        count(Incoming, QStringLiteral("SELECT COUNT(*) FROM doc_venta") + where + QStringLiteral(" AND estado = 'INGRESO'"),
              header, QStringLiteral("doc_venta"));
    if (profile.movesStoreSeven)
        count(StoreSeven,
              QStringLiteral("SELECT COUNT(*) FROM doc_venta") + where + QStringLiteral(" AND almacen_destino = '7'"),
              header, QStringLiteral("doc_venta"));
    count(Serial, QStringLiteral("SELECT COUNT(*) FROM det_doc_venta") + where + QStringLiteral(" AND detc IS NOT NULL"),
          lines, QStringLiteral("det_doc_venta"));
    // These rows matter only for telling whether services held a posting back. A profile that
    // posts both regardless needs neither count.
    if (!profile.stockCardWhileServices || !profile.cashWhileServices) {
        count(CardRows, QStringLiteral("SELECT COUNT(*) FROM movim_anglo") + where,
              {code(type, profile.stockCardCodes), number}, QStringLiteral("movim_anglo"));
        count(CashRows, QStringLiteral("SELECT COUNT(*) FROM caja_almacen") + where,
              {code(type, profile.cashCodes), QString::number(number)}, QStringLiteral("caja_almacen"));
    }
}

SaveFlags StoredFlags::take()
{
    const auto counted = [&](FlagCount c) { return counts_[c] ? counts_[c]->scalar().toLongLong() : 0; };
    SaveFlags f;
    if (counted(Book) > 0) f.stockBook = StockBook::Two;
    f.credit = counted(Credit) > 0;
    f.incoming = counted(Incoming) > 0;
    f.towardStoreSeven = counted(StoreSeven) > 0;
    // The extra query runs only for a credit document, since && stops at a false left side.
    f.bills = f.credit &&
              Db::Cached::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM credito WHERE tipo_doc = ? AND nro_doc = ?"),
                                 {profile_.headerCode(type_), number_}, QStringLiteral("credito"))
                      .toLongLong() > 0;
    f.serialMode = counted(Serial) > 0;
    // CardRows and CashRows are sent together, so testing one slot covers both. The other flags
    // must be set by now, because planFor decides with them. f.services is still false here, so
    // the plan shows what would have been posted without services. If it holds StockCard or Cash
    // and both counts are 0, services must have stopped them; with 3 card rows the flag stays
    // false. If it expects neither, missing rows prove nothing and the flag stays false too.
    if (counts_[CardRows]) {
        const SavePlan without = planFor(profile_, type_, f);
        const bool expected = without.has(SaveStep::StockCard) || without.has(SaveStep::Cash);
        f.services = expected && counted(CardRows) + counted(CashRows) == 0;
    }
    return f;
}

// The table is part of the key because a remission guide and a doc_venta document may share a code
// and a number.
BookingKey bookingKey(const DocWindowProfile& profile, DocType type, qint64 number)
{
    return {.table = profile.headerTable == HeaderTable::DocGr ? QStringLiteral("doc_gr") : QStringLiteral("doc_venta"),
            .code = profile.headerCode(type),
            .number = number};
}

namespace {

// Every SaveStep must be listed here, since take() finds a stored name only among these. A step
// left out could be booked but not read back.
constexpr SaveStep kEverySteps[] = {
    SaveStep::TakeNumber,  SaveStep::Stock,     SaveStep::Header,      SaveStep::Lines,
    SaveStep::SerialItems, SaveStep::StockCard, SaveStep::Cash,        SaveStep::RemissionHeader,
    SaveStep::MovementLog, SaveStep::CashBook,  SaveStep::BilledOrder, SaveStep::ReplaceOpened,
    SaveStep::Credit,
};

const QString kBookingTable = QStringLiteral("asiento_doc");

}  // namespace

// Both tables carry the same three key columns. Clearing only the booking would leave the old
// stock movements beside those of the new save. The table name is put in with arg() because SQL
// cannot bind an identifier as a parameter.
void clearBooking(QSqlDatabase db, const BookingKey& key)
{
    for (const QString& table : {kBookingTable, QStringLiteral("asiento_stock")})
        Db::Cached::later(db,
                         QStringLiteral("DELETE FROM %1 WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ?").arg(table),
                         {key.table, key.code, key.number}, table);
}

// The caller passes the steps, and their order is kept in the text: Stock, Header, Lines is stored
// as "stock,cabecera,lineas".
void writeBooking(const WriteContext& ctx, const std::vector<SaveStep>& steps)
{
    QStringList names;
    for (SaveStep s : steps) names << stepName(s);
    const BookingKey key = bookingKey(ctx.profile, ctx.type, ctx.number);
    Db::Cached::later(
        ctx.db,
        QStringLiteral("INSERT INTO asiento_doc (tabla, tipo_doc, nro_doc, pasos, cod_local, sin_control_stock) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {key.table, key.code, key.number, names.join(u','), ctx.store, ctx.noStockControl ? 1 : 0}, kBookingTable);
}

std::optional<Booking> storedBooking(QSqlDatabase db, const BookingKey& key) { return StoredBooking(db, key).take(); }

// Should several bookings share a key, the one with the highest id_asiento is used.
StoredBooking::StoredBooking(QSqlDatabase db, const BookingKey& key)
    : read_(db,
            QStringLiteral("SELECT pasos, cod_local, sin_control_stock FROM asiento_doc WHERE tabla = ? "
                           "AND tipo_doc = ? AND nro_doc = ? ORDER BY id_asiento DESC LIMIT 1"),
            {key.table, key.code, key.number}, kBookingTable)
{
}

// No value means no booking row exists. A row with an empty pasos gives a Booking with no steps,
// which is a different answer: the save booked nothing.
std::optional<Booking> StoredBooking::take()
{
    const std::vector<QVariantList>& rows = read_.rows();
    if (rows.empty()) return std::nullopt;
    const QVariantList* q = &rows.front();
    Booking b;
    for (const QString& name : q->value(0).toString().split(u',', Qt::SkipEmptyParts)) {
        const auto* found = std::ranges::find_if(kEverySteps, [&](SaveStep s) { return stepName(s) == name; });
        // An unknown name throws instead of being skipped, because an annulment working from a
        // shortened list would leave that step's rows in place without a word.
        if (found == std::end(kEverySteps))
            throw DbError(QStringLiteral("asiento"), kBookingTable, QStringLiteral("unknown step ") + name);
        b.steps.push_back(*found);
    }
    b.store = q->value(1).toString();
    b.noStockControl = q->value(2).toInt() == 1;
    return b;
}

// Only A to Z are folded; accented letters and Ñ keep their case. "Ab-1Ñ" becomes "ab-1Ñ".
QString codeKey(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

// Codes that differ only in case share one entry, and the later call replaces the earlier one.
void ProductReads::remember(const QString& idArticulo, const Product& product)
{
    products_.insert(codeKey(idArticulo), product);
}

// The pointer leads into the hash, so do not keep it across a remember(), which may move the
// entries.
const ProductReads::Product* ProductReads::find(const QString& idArticulo) const
{
    const auto found = products_.constFind(codeKey(idArticulo));
    return found == products_.cend() ? nullptr : &*found;
}

// Unlike products, recipes are keyed by the exact code: one remembered as "AB1" is not found as
// "ab1". An empty list of parts can be remembered and is not the same as null.
void ProductReads::rememberRecipe(const QString& idArticulo, std::vector<RecipePart> parts)
{
    recipes_.insert(idArticulo, std::move(parts));
}

const std::vector<RecipePart>* ProductReads::recipe(const QString& idArticulo) const
{
    const auto found = recipes_.constFind(idArticulo);
    return found == recipes_.cend() ? nullptr : &*found;
}

// Call this once for each change written to a stock row, or the figures later writers use drift
// from the table. With packages 10 and bookPackages 25, a delta of -2 on stock_actual in the
// save's own store gives 8 and 23; in another store only the sum changes, to 23. A product that
// was not remembered has nothing to correct.
void ProductReads::moved(const QString& store, const QString& idArticulo, const QString& column, double delta)
{
    const auto found = products_.find(codeKey(idArticulo));
    if (found == products_.end()) return;
    // The sums of the first book's stock rows, as the database works them out: an empty
    // stock as 0.
    if (found->cardStock && column == QLatin1String("stock_actual")) found->cardStock->bookPackages += delta;
    if (found->cardStock && column == QLatin1String("stock_actual_unid")) found->cardStock->bookUnits += delta;
    // The sums span stores and are already updated above; from here on only package moves in the
    // save's own store count.
    if (column != QLatin1String("stock_actual") || codeKey(store) != codeKey(store_)) return;
    // The stock row's new value, as the database works it out: an empty stock as 0.
    if (found->packages) found->packages = *found->packages + delta;
}

QString stockBookName(StockBook book)
{
    return book == StockBook::Two ? QStringLiteral("STK2") : QStringLiteral("STK1");
}

// The mark "2" counts only where the profile knows composites; elsewhere a serial of "2" is an
// ordinary value.
bool isComposite(const WriteContext& ctx, const Line& line)
{
    return ctx.profile.composites && line.serial == QLatin1String("2");
}

// The product code HAB counts as a service even when the line's own isService() says no. The match
// is exact, including case.
bool isServiceLine(const Line& line) { return line.isService() || line.productId == QLatin1String("HAB"); }

// Quantities are whole thousandths: 1500 gives 1.5.
double quantityValue(Quantity q) { return double(q.thousandths) / 1000.0; }

// Amounts are whole cents: 1999 gives 19.99, as the nearest double, so exact sums belong in Cents
// before this call.
double centsValue(Cents c) { return double(c) / 100.0; }

}  // namespace Documents
