/*
 * Turns the document on screen into database rows within one transaction, or into a refusal that
 * leaves none. The entry point first makes the checks that need no database, then goes down the
 * purchase or the sale chain, which works out the totals, takes the number and runs the writers as
 * named steps. The running step's name is kept so that a database error can be reported with it.
 * Annulment and the hidden writer copies open transactions of their own. After a successful save
 * the caller must mark the document saved, or the same lines still count as unsaved.
 */
#include "earlier/earlier_save.h"

#include "base/errorlog.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/cash_book_writer.h"
#include "documents/save/earlier_writers.h"
#include "documents/save/header_writer.h"
#include "documents/save/line_writer.h"
#include "documents/save/movement_writer.h"
#include "documents/save/save_plan.h"
#include "documents/save/save_rights.h"
#include "documents/save/stock_writer.h"
#include "documents/save/stockcard_writer.h"
#include "purchases/purchase.h"
#include "purchases/purchase_save.h"

#include <optional>

using Documents::Cents;
using Documents::Currency;
using Documents::DocType;
using Documents::Line;
using Earlier::EarlierDocument;
using Earlier::Kind;

namespace EarlierSave {

namespace {

// The same two types that typeOf can return, so a document that passes the checks has a type the
// sale profile lists.
constexpr DocType kTypes[] = {DocType::Factura, DocType::Boleta};

// "Documento de ventas" as the documents' writers see it: a window of its own, not a
// member of the family, numbered from the family's Factura and Boleta series, storing
// one-letter codes, lowering the stock of the installation's store, logging its
// movements, posting its valued stock card and booking its income in the cash book.
const Documents::DocWindowProfile kSale{
    .name = Win::FRMFACTURa,
    .caption = "Documento de ventas",
    .owner = "FRMFACTURa",
    .types = kTypes,
    .startType = DocType::Boleta,
    .newType = DocType::Boleta,
    .search = Documents::SearchPanel::None,
    .headerCodes = Documents::CodeSet::OneLetter,
    .lineCodes = Documents::CodeSet::OneLetter,
    .stock = Documents::StockDirection::Down,
    .firstStockBookOnly = true,
    .stockCard = Documents::StockCard::Exit,
    .movementLog = true,
    .cash = Documents::CashPosting::CashBook,
    .terms = Documents::TermsStyle::PaymentCodes,
};

// The type names the earlier record writers know, with the one-letter codes these
// windows store.
const EarlierWriters::TypeNames kTypeNames{EarlierWriters::CodeSet::OneLetter,
                                           EarlierWriters::invoiceAndReceiptNames()};

// The type comes from the window's type text, not from the header, whose own type toWrite
// overwrites with this result. Any text other than the two names gives nothing, and checkRefusal
// stops there.
std::optional<DocType> typeOf(const EarlierDocument& d)
{
    if (d.typeName == Earlier::kFactura) return DocType::Factura;
    if (d.typeName == Earlier::kBoleta) return DocType::Boleta;
    return std::nullopt;
}

std::vector<Line> unsavedLines(const EarlierDocument& d)
{
    // Saved lines are taken to come first in the list. The clamp keeps the start inside it: of 5
    // lines with savedLines 3 the last two are returned, and with savedLines 9 none, instead of an
    // iterator past the end.
    const auto from = size_t(std::clamp(d.doc.savedLines, 0, int(d.doc.lines.size())));
    return {d.doc.lines.begin() + std::ptrdiff_t(from), d.doc.lines.end()};
}

// Which lines the writers take: those not saved yet (a save), or every line on screen
// (the hidden writer copies).
enum class Lines { Unsaved, All };

// The document state the writers take: the lines asked for, the type known.
Documents::DocumentState toWrite(const EarlierDocument& d, DocType type, Lines lines = Lines::Unsaved)
{
    Documents::DocumentState s = d.doc;
    if (lines == Lines::Unsaved) s.lines = unsavedLines(d);
    // The copy holds just the lines to write, so its count starts again at zero; a count kept from
    // the full list would mark lines of the shortened one as already saved.
    s.savedLines = 0;
    s.header.type = type;
    s.flags.stockBook = Documents::StockBook::One;
    return s;
}

// The purchase on screen as the purchases' writers take it: the supplier's own number
// (Text40) as its invoice, the type's own code, taxed whatever its type.
struct AsPurchase {
    Purchases::PurchaseState p;
    PurchaseSave::Input in;
};
AsPurchase asPurchase(const EarlierDocument& d, DocType type, const Input& in, Lines lines = Lines::Unsaved)
{
    AsPurchase out;
    out.p.doc = toWrite(d, type, lines);
    out.p.supplierInvoice = d.supplierDocument;
    out.p.ownTypeCode = Documents::oneLetterCode(type);
    out.p.everyTypeTaxed = true;
    out.in.store = in.store;
    out.in.user = in.user;
    out.in.exchangeRate = in.exchangeRate;
    out.in.taxRate = in.taxRate;
    return out;
}

// An amount in soles: the cash book keeps one currency.
Cents inSoles(const Documents::DocumentState& s, Cents amount, Totals::Decimal rate)
{
    if (s.header.currency != Currency::Dolares) return amount;
    const std::optional<Cents> soles =
        Totals::convert(amount, Totals::Currency::Dolares, Totals::Currency::Soles, rate);
    // Thrown as a DbError so that it leaves by the same way as a failed statement: savePurchase
    // rolls back and reports the step. run has already refused dollars with a rate of zero or
    // less, so this covers a conversion that gives nothing for another reason.
    if (!soles)
        throw DbError(QStringLiteral("libro de caja"), QStringLiteral("caja"),
                      QStringLiteral("no exchange rate for a document in dollars"));
    return *soles;
}

QString sellerName(QSqlDatabase db, const Documents::DocumentHeader& h)
{
    // Only an id that is a whole number is looked up: " 12 " is trimmed and searched, "A12" is
    // not. Without a key, a row or a stored name, the name on the document stands, so a missing
    // seller does not stop the save.
    bool isKey = false;
    const qint64 key = h.seller.id.trimmed().toLongLong(&isKey);
    if (!isKey) return h.seller.name;
    const QVariant name = Db::Cached::scalar(db, QStringLiteral("SELECT nombre FROM vendedores WHERE id_vendedor = ?"),
                                             {key}, QStringLiteral("vendedores"));
    return name.isValid() && !name.isNull() ? name.toString() : h.seller.name;
}

// The refusal of the window's checks, before anything is read or written.
std::optional<QStringList> checkRefusal(const EarlierDocument& d)
{
    // The first check that fails decides the message. The type is settled before the party because
    // what the party must carry depends on it: a Factura needs the R.U.C., a Boleta does not.
    if (d.doc.flags.save != Documents::SaveMark::Pending) return QStringList{msgNoData()};
    if (!typeOf(d)) return QStringList{msgChooseType()};
    const Documents::DocumentHeader& h = d.doc.header;
    const bool noParty = h.customer.id.trimmed().isEmpty();
    const bool noRuc = h.customer.ruc.trimmed().isEmpty();
    const bool factura = d.typeName == Earlier::kFactura;
    if (d.kind == Kind::Sale) {
        if (noParty || (factura && noRuc)) return QStringList{msgMissingCustomer()};
    } else {
        // Purchases can answer with two messages. In Kind::Purchase, a Factura with its supplier
        // complete but no supplier's number gets msgNoDocNumber and then msgMissingData; the other
        // purchase window gets just the second. A Boleta needs no more than the supplier's id.
        QStringList said;
        bool complete = !noParty;
        if (factura) {
            complete = complete && !noRuc;
            if (d.supplierDocument.trimmed().isEmpty()) {
                complete = false;
                // Only "Documento de compras" says which box is missing.
                if (d.kind == Kind::Purchase) said << msgNoDocNumber();
            }
        }
        if (!complete) return said << msgMissingData();
    }
    // Tested before the lines are counted, since a saved sale with nothing added would otherwise
    // be told it has no lines. A purchase passes here with saved lines: two lines added after a
    // save of three go out by themselves, under a newly taken number.
    if (d.kind == Kind::Sale && d.doc.savedLines > 0) return QStringList{msgSaleSaved()};
    if (unsavedLines(d).empty()) return QStringList{msgNoLines()};
    return std::nullopt;
}

QString rateRefusal()
{
    return QStringLiteral(
        "No hay tipo de cambio del día para llevar el documento en dolares a caja: no se grabó el documento.");
}

// The steps of a save, each run under its name so that a failure names it.
class Steps {
public:
    Steps(Result& out, QSqlDatabase db) : out_(out), db_(std::move(db)) {}
    // A step's writes that wait for the server's next round trip go before the step ends,
    // so a failure is always its own step's.
    template <class F>
    auto run(const QString& name, F&& step)
    {
        // The name is set before the step and cleared only after the waiting writes have gone.
        // When either throws, the name is still there for failed to read, and the step is not
        // listed as run.
        current_ = name;
        auto rows = step();
        Db::Cached::sendWaiting(db_);
        out_.steps << name;
        current_.clear();
        return rows;
    }
    const QString& current() const { return current_; }

private:
    Result& out_;
    // A copy of a QSqlDatabase refers to the same connection, so the writes sent from here belong
    // to the transaction the caller opened.
    QSqlDatabase db_;
    QString current_;
};

const QString kNumber = QStringLiteral("numero");

// A refusal read inside the transaction: nothing stays of what ran.
void refused(Result& out, const Outcome& why)
{
    out.ok = false;
    out.messages << why.messages;
    // Needed because a refused number comes back as an ordinary return value: Steps::run has by
    // then listed the number step as run, although the transaction is about to be dropped.
    out.steps.clear();
}

void failed(Result& out, const Steps& steps, const DbError& e)
{
    // Can be empty: an error from the commit, or from a check made between steps, arrives while no
    // step is running.
    out.failedStep = steps.current();
    out.steps.clear();
    out.number = 0;
    // A lost connection gets the general save message; any other error is written to the log and
    // shown to the user with the name of its table.
    if (e.ofTheConnection()) {
        out.failSave(e, QStringLiteral("el documento"));
        return;
    }
    ErrorLog::write(QString::fromUtf8(e.what()));
    out.fail(QStringLiteral("Transaccion interrumpida en la tabla : ") + e.table);
}

// The purchase's lines (det_doc_compra) under its header w.idCompra. Its money is the
// expense row of the cash book, so the lines book none of their own in the register.
int writePurchaseLines(const PurchaseSave::Writing& w)
{
    Purchases::PurchaseState lines = w.p;
    lines.orderOnly = true;
    // Relies on w.number and w.idCompra being filled in already: by the number and header steps in
    // a save, by the lookup of the stored header in runHidden.
    const PurchaseSave::Writing linesOnly{
        .db = w.db, .p = lines, .in = w.in, .lines = w.lines, .number = w.number, .idCompra = w.idCompra};
    return PurchaseSave::writeLines(linesOnly);
}

void savePurchase(QSqlDatabase db, const EarlierDocument& d, DocType type, const Input& in, Result& out)
{
    const AsPurchase a = asPurchase(d, type, in);
    // Worked out before the transaction opens, so a refusal has nothing to undo. The state in a.p
    // holds just the unsaved lines, so the figures are those of the lines being written, not of
    // everything on screen.
    const Totals::Result figures = Purchases::totals(a.p, a.in.taxRate);
    if (!figures) {
        out.ok = false;
        out.messages << figures.messages;
        return;
    }
    PurchaseSave::Writing w{.db = db, .p = a.p, .in = a.in, .lines = a.p.doc.lines};
    // Declared outside the try block because the catch still has to ask it which step was running.
    Steps steps(out, db);
    try {
        Transaction transaction(db);
        // Held in an optional so that it can be ended by hand before the commit. On an early
        // return or an exception it still goes before the transaction, having been declared after
        // it.
        std::optional<Db::StatementCache> statements(std::in_place, db);
        // Only the window that raises stock needs its products' stock rows.
        if (d.kind == Kind::Purchase) {
            if (const std::optional<QString> refusal = PurchaseSave::refusalInside(w)) {
                refused(out, Outcome::refused(*refusal));
                return;
            }
        }
        // The number comes first because the stock, the header, the lines and the expense row are
        // all written from it. It is taken inside the transaction, so a later failure gives it
        // back with the rest.
        const Numbering::Taken taken = steps.run(kNumber, [&] { return Numbering::takePurchase(db); });
        if (!taken) {
            refused(out, taken);
            return;
        }
        w.number = taken.number;
        if (d.kind == Kind::Purchase) steps.run(QStringLiteral("stock"), [&] { return PurchaseSave::raiseStock(w); });
        // The assignment inside the lambda is what hands the new header's key to the lines step;
        // the lines cannot be written before it.
        steps.run(QStringLiteral("cabecera"), [&] { return w.idCompra = PurchaseSave::writeHeader(w); });
        steps.run(QStringLiteral("lineas"), [&] { return writePurchaseLines(w); });
        steps.run(QStringLiteral("caja"), [&] {
            CashBookWriter::Expense e;
            e.typeName = d.typeName;
            e.number = w.number;
            e.date = a.p.doc.header.date;
            e.subtotal = inSoles(a.p.doc, figures.subTotal, in.exchangeRate);
            e.tax = inSoles(a.p.doc, figures.tax, in.exchangeRate);
            e.total = inSoles(a.p.doc, figures.total, in.exchangeRate);
            return CashBookWriter::writeExpense(db, e);
        });
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        failed(out, steps, e);
        return;
    }
    // Set only after the commit, so a refused or failed save reports no number.
    out.number = w.number;
}

// The sales header's figures and payment: "Cancelado" (Option1), the payment options
// (Option2) with their term and form, or neither.
HeaderWriter::HeaderData saleHeader(const EarlierDocument& d, const Totals::Result& figures)
{
    HeaderWriter::HeaderData header;
    header.subtotal = figures.subTotal;
    header.tax = figures.tax;
    header.total = figures.total;
    header.discount = figures.discount;
    // The payment options win over "Cancelado": with both credit and paid set, the choice is
    // Credit. The terms have two outcomes here, so a sale with neither mark goes as Contado while
    // its choice says Neither.
    const bool options = d.doc.header.credit;
    header.terms = options ? HeaderWriter::Terms::Letra : HeaderWriter::Terms::Contado;
    header.choice = options ? PaymentCodes::Choice::Credit
                    : d.paid ? PaymentCodes::Choice::Cash
                             : PaymentCodes::Choice::Neither;
    header.termText = d.termsText;
    header.formText = d.formText;
    return header;
}

void saveSale(QSqlDatabase db, const EarlierDocument& d, DocType type, const Input& in, Result& out)
{
    const Documents::DocumentState s = toWrite(d, type);
    // These totals are taken over d and the lines written come from s. They agree because
    // checkRefusal lets through no sale with saved lines, so the unsaved lines are all of them.
    const Totals::Result figures = Earlier::totals(d, in.taxRate);
    if (!figures) {
        out.ok = false;
        out.messages << figures.messages;
        return;
    }
    // Built before the number is known because the cost check needs it. The number is filled in
    // once taken, and no writer may run on this context before that.
    Documents::WriteContext ctx{.db = db,
                                .profile = kSale,
                                .doc = s,
                                .type = type,
                                .number = 0,
                                .flags = {},
                                .store = in.store,
                                .user = in.user,
                                .exchangeRate = in.exchangeRate};
    EarlierWriters::Context ectx{.db = db, .store = in.store, .user = in.user};
    Steps steps(out, db);
    try {
        Transaction transaction(db);
        std::optional<Db::StatementCache> statements(std::in_place, db);
        // The card values every product at its cost: one out of the catalogue has none.
        if (const std::optional<QString> refusal = StockCardWriter::costRefusal(ctx)) {
            refused(out, Outcome::refused(*refusal));
            return;
        }
        const Numbering::Taken taken = steps.run(kNumber, [&] { return Numbering::take(db, kSale, type); });
        if (!taken) {
            refused(out, taken);
            return;
        }
        ctx.number = taken.number;
        // A number is one document: whatever was kept under it before is not this one's.
        Documents::clearBooking(db, Documents::bookingKey(kSale, type, ctx.number));
        const HeaderWriter::HeaderData header = saleHeader(d, figures);
        EarlierWriters::Document doc = EarlierWriters::documentOf(s, d.typeName, ctx.number, figures);
        // A sale on the payment options owes its total unless it was paid in cash at once.
        doc.paid = HeaderWriter::paymentCodesState(header).estado == QLatin1String("cancelado");
        steps.run(QStringLiteral("stock"), [&] { return StockWriter::write(ctx); });
        steps.run(QStringLiteral("cabecera"), [&] {
            HeaderWriter::write(ctx, header, sellerName(db, s.header));
            // Steps::run stores and returns what its step gives, so a step cannot be void; the
            // value itself is not used.
            return 1;
        });
        // A sale that is not on the payment options skips this step, and its list of steps then
        // has nine names instead of ten.
        if (header.choice == PaymentCodes::Choice::Credit)
            steps.run(QStringLiteral("cuentas por cobrar"),
                      [&] { return EarlierWriters::writeReceivable(ectx, doc, kTypeNames); });
        steps.run(QStringLiteral("lineas"), [&] { return LineWriter::write(ctx, LineWriter::Shape::Plain); });
        steps.run(QStringLiteral("movimientos"), [&] { return MovementWriter::write(ctx); });
        steps.run(QStringLiteral("kardex valorado"), [&] { return StockCardWriter::write(ctx); });
        steps.run(QStringLiteral("kardex"), [&] { return EarlierWriters::writeKardex(ectx, doc, kTypeNames); });
        steps.run(QStringLiteral("caja"), [&] {
            // The cash book gets a header of its own with just the three figures; the sale's
            // discount, payment choice, term and form stay at their defaults. Unlike the
            // purchase's expense, the amounts are passed here unconverted, with the rate
            // travelling in ctx.
            HeaderWriter::HeaderData cash;
            cash.subtotal = figures.subTotal;
            cash.tax = figures.tax;
            cash.total = figures.total;
            return CashBookWriter::write(ctx, cash);
        });
        steps.run(QStringLiteral("clientes"), [&] {
            // A refusal at this point does not stop the sale: the step ends with 0 rows and the
            // save goes on.
            if (EarlierWriters::accumulatedRefusal(ectx, doc)) return 0;
            return EarlierWriters::addToAccumulated(ectx, doc, in.exchangeRate);
        });
        // What the registers' annulment takes back: the stock as it moved, the header, the
        // movement log, the card and the cash book.
        using Documents::SaveStep;
        // The list is written out by hand and must follow the chain above. The receivable and the
        // customer's accumulated purchases are not in it, since annulSale leaves them to
        // takeBackSale. A writer added to the save needs a place in one of the two, or an
        // annulment would leave its rows behind.
        Documents::writeBooking(ctx, {SaveStep::TakeNumber, SaveStep::Stock, SaveStep::Header, SaveStep::Lines,
                                      SaveStep::MovementLog, SaveStep::StockCard, SaveStep::CashBook});
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        failed(out, steps, e);
        return;
    }
    out.number = ctx.number;
}

}  // namespace

// Gives out the very profile the save and annulSale use, so that the registers work with the same
// type list, codes and booking key.
const Documents::DocWindowProfile& saleProfile() { return kSale; }

Outcome annulSale(QSqlDatabase db, DocType type, qint64 number, const Annul::AnnulInput& input)
{
    Outcome out;
    try {
        Transaction transaction(db);
        out = Annul::annul(db, kSale, type, number, input);
        // Returning without a commit drops whatever the annulment did before it refused; its
        // messages go back to the caller in out.
        if (!out) return out;
        // Runs in the same transaction, so both halves are undone together or not at all. The save
        // booked these rows under d.typeName, so the display name of the type has to be the same
        // text.
        EarlierWriters::takeBackSale({.db = db, .store = input.store, .user = input.user}, Documents::displayName(type),
                                     number, kTypeNames);
        transaction.commit();
    } catch (const DbError& e) {
        // A fresh outcome, because out may already hold the success of the first half, which the
        // rollback has just undone.
        Outcome failed;
        failed.failSave(e, QStringLiteral("la anulación del documento"));
        return failed;
    }
    return out;
}

QString msgNoData() { return QStringLiteral("no hay datos para grabar"); }
QString msgNoDocNumber() { return QStringLiteral("FALTA ESCRIBIR EL NRO DE DOCUMENTO"); }
QString msgMissingData() { return QStringLiteral("FALTAN ESCRIBIR DATOS"); }
QString msgMissingCustomer() { return QStringLiteral("DEBE RELLENAR LOS DATOS DEL CLIENTE"); }
QString msgNoLines() { return QStringLiteral("no hay ningun dato para grabar"); }
QString msgChooseType() { return QStringLiteral("Debe escoger entre Boleta o Factura"); }
QString msgSaleSaved()
{
    return QStringLiteral("El documento ya está grabado: para otro documento pulse \"&Nuevo\".");
}

QString savedNotice(const EarlierDocument& d, qint64 number)
{
    return QStringLiteral("El Documento %1 %2 ha sido grabado").arg(d.typeName).arg(number);
}

// A purchase needs no type for its proposal, whereas a sale without one gets an empty proposal.
// Nothing is reserved: the save takes its own number in its transaction, which can differ from the
// one shown when another station saves first.
Numbering::Proposal proposal(QSqlDatabase db, const EarlierDocument& d)
{
    if (d.isPurchase()) return Numbering::proposePurchase(db);
    const std::optional<DocType> type = typeOf(d);
    if (!type) return {};
    return Numbering::propose(db, kSale, *type);
}

qint64 proposedNumber(QSqlDatabase db, const EarlierDocument& d) { return proposal(db, d).number.value_or(0); }

Result run(QSqlDatabase db, const EarlierDocument& d, const Input& in)
{
    Result out;
    if (!d.isPurchase()) {
        // Assigns only the Outcome part of the result, leaving the number and the steps at their
        // initial values. The user's level is checked for sales alone; purchases go straight to
        // the document's checks.
        static_cast<Outcome&>(out) = SaveRights::check(in.userLevel);
        if (!out) return out;
    }
    if (const std::optional<QStringList> refusal = checkRefusal(d)) {
        out.ok = false;
        out.messages = *refusal;
        return out;
    }
    // Dollars need a rate because the cash book is kept in soles. Refusing here spares taking a
    // number and writing rows that the cash step would then have to undo. A document in soles
    // passes whatever the rate.
    if (d.doc.header.currency == Currency::Dolares && in.exchangeRate.micros <= 0) {
        out.fail(rateRefusal());
        return out;
    }
    // Can be dereferenced without a test because checkRefusal has already turned away a document
    // without a type.
    const DocType type = *typeOf(d);
    if (d.isPurchase())
        savePurchase(db, d, type, in, out);
    else
        saveSale(db, d, type, in, out);
    if (out.ok) out.notice(savedNotice(d, out.number));
    return out;
}

void markSaved(EarlierDocument& d, const Result& saved)
{
    // After a failed save the document stays as it was, so its lines still count as unsaved and
    // the user can try again.
    if (!saved.ok) return;
    d.doc.header.number = saved.number;
    Documents::markLinesSaved(d.doc);
}

// ---- hidden handlers ----------------------------------------------------------------

namespace {

// In the order of the HiddenWriter values. The window registers the handlers under these names, so
// changing one changes what it is reached by. The array is static, which keeps the span from
// hiddenHandlers valid.
constexpr HiddenHandler kHidden[] = {
    {"graba_documento_venta", HiddenWriter::SaleHeader},
    {"graba_detalle", HiddenWriter::Lines},
    {"graba_kardex", HiddenWriter::Kardex},
    {"graba_clientes", HiddenWriter::Customers},
    {"graba_cuentas_cobrar", HiddenWriter::Receivable},
};

// The names are those the saves use, so a failure reads the same from either side. With no default
// in the switch, the compiler can warn when a new writer has no name here.
QString stepOf(HiddenWriter w)
{
    switch (w) {
        case HiddenWriter::SaleHeader:
            return QStringLiteral("cabecera");
        case HiddenWriter::Lines:
            return QStringLiteral("lineas");
        case HiddenWriter::Kardex:
            return QStringLiteral("kardex");
        case HiddenWriter::Customers:
            return QStringLiteral("clientes");
        case HiddenWriter::Receivable:
            return QStringLiteral("cuentas por cobrar");
    }
    return {};
}

}  // namespace

std::span<const HiddenHandler> hiddenHandlers() { return kHidden; }

QString msgPurchaseIsNoClientsPurchase()
{
    return QStringLiteral("Una compra es de un proveedor: no se suma a las compras acumuladas de ningún cliente. "
                          "No se grabó nada.");
}

Result runHidden(QSqlDatabase db, const EarlierDocument& d, const Input& in, HiddenWriter writer)
{
    Result out;
    // These two writers are refused before the document is looked at, so their cases in the switch
    // further down do nothing and are there to name every value.
    if (writer == HiddenWriter::SaleHeader) {
        out.fail(QStringLiteral("Una compra no es una venta: no se graba como documento de venta."));
        return out;
    }
    if (writer == HiddenWriter::Customers) {
        out.fail(msgPurchaseIsNoClientsPurchase());
        return out;
    }
    const std::optional<DocType> type = typeOf(d);
    if (!type) {
        out.fail(msgChooseType());
        return out;
    }
    // The number is the one in the header; none is taken here, and a document without one is
    // refused.
    const qint64 number = d.doc.header.number;
    if (number <= 0) {
        out.fail(QStringLiteral("El documento no tiene número: no se grabó nada."));
        return out;
    }
    // Takes every line, because after a save the document has no unsaved lines left and the copy
    // would come out empty.
    const AsPurchase a = asPurchase(d, *type, in, Lines::All);
    if (writer == HiddenWriter::Lines && a.p.doc.lines.empty()) {
        out.fail(msgNoLines());
        return out;
    }
    const Totals::Result figures = Purchases::totals(a.p, a.in.taxRate);
    if (!figures) {
        out.ok = false;
        out.messages << figures.messages;
        return out;
    }
    EarlierWriters::Context ectx{.db = db, .store = in.store, .user = in.user};
    EarlierWriters::Document doc = EarlierWriters::documentOf(a.p.doc, d.typeName, number, figures);
    // Same precedence as in saleHeader: the payment options outweigh the "Cancelado" mark, so a
    // document with both counts as not paid.
    doc.paid = d.paid && !d.doc.header.credit;
    doc.purchase = true;
    Steps steps(out, db);
    try {
        Transaction transaction(db);
        std::optional<Db::StatementCache> statements(std::in_place, db);
        switch (writer) {
            case HiddenWriter::SaleHeader:
                break;
            case HiddenWriter::Lines: {
                // The lines go under the purchase's stored header, once: the save stores them.
                PurchaseSave::Writing w{.db = db, .p = a.p, .in = a.in, .lines = a.p.doc.lines, .number = number};
                // The number on screen may be no more than a proposal, so the stored header is
                // looked up by it. Its key is also what the lines are written under.
                const QVariant key =
                    Db::Cached::scalar(db, QStringLiteral("SELECT id_compra FROM doc_compra WHERE nro_unico = ?"),
                                       {number}, QStringLiteral("doc_compra"));
                if (!key.isValid() || key.isNull()) {
                    out.fail(QStringLiteral("La compra %1 no está grabada: primero grabe la compra.").arg(number));
                    return out;
                }
                w.idCompra = key.toLongLong();
                const QVariant stored =
                    Db::Cached::scalar(db, QStringLiteral("SELECT COUNT(*) FROM det_doc_compra WHERE id_compra = ?"),
                                       {w.idCompra}, QStringLiteral("det_doc_compra"));
                // One stored line is enough to refuse: writing again would double the purchase's
                // lines. The return leaves the transaction uncommitted, as the refusal above does.
                if (stored.toLongLong() > 0) {
                    out.fail(QStringLiteral("Las lineas de la compra %1 ya están grabadas.").arg(number));
                    return out;
                }
                steps.run(stepOf(writer), [&] { return writePurchaseLines(w); });
                break;
            }
            case HiddenWriter::Kardex:
                steps.run(stepOf(writer), [&] {
                    return EarlierWriters::writeKardex(ectx, doc, kTypeNames, QStringLiteral("COMPRA"));
                });
                break;
            case HiddenWriter::Customers:
                break;
            case HiddenWriter::Receivable:
                steps.run(stepOf(writer), [&] { return EarlierWriters::writeReceivable(ectx, doc, kTypeNames); });
                break;
        }
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        failed(out, steps, e);
        return out;
    }
    out.number = number;
    return out;
}

}  // namespace EarlierSave
