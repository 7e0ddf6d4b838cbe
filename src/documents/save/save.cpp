#include "documents/save/save.h"

#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/cash_book_writer.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save/cash_writer.h"
#include "documents/save/credit_writer.h"
#include "documents/save/line_writer.h"
#include "documents/save/movement_writer.h"
#include "documents/save/numbering.h"
#include "documents/save/remission_writer.h"
#include "documents/save/save_rights.h"
#include "documents/save/stock_writer.h"
#include "documents/save/stockcard_writer.h"

#include <algorithm>
#include <cmath>

using namespace Documents;

namespace DocumentSave {

void takeFigures(SaveInput& input, const Totals::Result& figures)
{
    input.header.subtotal = figures.subTotal;
    input.header.tax = figures.tax;
    input.header.total = figures.total;
    input.header.freight = figures.freight;
    input.header.discount = figures.lineDiscounts + figures.discount;
}

SaveInput inputFromState(const DocumentState& doc)
{
    SaveInput in;
    in.flags.services = doc.flags.servicesMode;
    in.flags.stockBook = doc.flags.stockBook;
    in.flags.serialMode = g.modo_series == 1;
    in.flags.cashDeskMode = g.modo_caja == 1;
    in.flags.credit = doc.header.credit;
    in.flags.incoming = doc.flags.incoming;
    in.header.terms = doc.header.credit ? HeaderWriter::Terms::Letra : HeaderWriter::Terms::Contado;
    in.twoStockBooks = g.modo_inventario == 2;
    in.noStockControl = g.sin_control_stock == 1;
    in.store = g.cod_local_predefinido;
    in.user = g.nombre_usuario;
    in.userLevel = g.nivel_usuario;
    in.exchangeRate = {std::llround(double(g.tipo_cambio) * 1e6)};
    return in;
}

QString suppliesNumberTakenMessage(DocType type, qint64 order)
{
    return QStringLiteral(
               "Ya hay una %1 con el número %2: los insumos de la orden de produccion %2 se anotan una sola vez "
               "como %1. Anótelos con otro tipo de documento. No se grabó nada.")
        .arg(displayName(type))
        .arg(order);
}

QString noProductionOrderMessage()
{
    return QStringLiteral(
        "Escriba el número de una orden de produccion grabada: estos insumos se anotan bajo ella. "
        "No se grabó nada.");
}

QString creditNeedsCustomer()
{
    return QStringLiteral("NO HA PUESTO UN NOMBRE DE CLIENTE, PRIMERO DEBE ESCOGER EL CLIENTE");
}

QString noSellerMessage()
{
    return QStringLiteral(
        "tabla vendedores esta vacia: agregue los vendedores en \"Empleados\" (\"Utilidades\" del menú "
        "principal) y elija uno en la lista de vendedores. No se grabó el documento.");
}

QString savedNotice(DocType type, qint64 number)
{
    return QStringLiteral("El Documento %1 %2 ha sido grabado").arg(displayName(type)).arg(number);
}

namespace {

// The checks of the save button, before any database is touched.
std::optional<QString> checkRefusal(const DocumentState& doc, const SaveInput& in)
{
    const QString guide = in.header.guideNumber;
    if (in.twoStockBooks && (guide.isEmpty() || guide == QLatin1String(" ")))
        return QStringLiteral("DEBE PONER EL NRO DE GUIA");
    if (doc.flags.save != SaveMark::Pending) return QStringLiteral("no hay datos para grabar");
    if (doc.header.customer.id.isEmpty()) return QStringLiteral("DEBE RELLENAR LOS DATOS DEL CLIENTE");
    if (in.flags.credit && !in.customerChosen) return creditNeedsCustomer();
    if (doc.lines.empty()) return QStringLiteral("no hay ningun dato para grabar");
    return std::nullopt;
}

// The seller's name by its key, read ahead; none to read when the window keeps the name or
// the document has no seller.
std::optional<Db::Cached::Ahead> sellerRead(QSqlDatabase db, const DocWindowProfile& profile, const DocumentHeader& h)
{
    if (profile.sellerByName || h.seller.id.trimmed().isEmpty()) return std::nullopt;
    return Db::Cached::Ahead(db, QStringLiteral("SELECT COALESCE(nombre, '') FROM vendedores WHERE id_vendedor = ?"),
                             {h.seller.id.trimmed().toLongLong()}, QStringLiteral("vendedores"));
}

// The seller's name; no value when no seller has its key. A document without a seller
// stores none.
std::optional<QString> sellerName(std::optional<Db::Cached::Ahead>& read, const DocWindowProfile& profile,
                                  const DocumentHeader& h)
{
    if (profile.sellerByName) return h.seller.name;
    if (!read) return QString();
    const QVariant name = read->scalar();
    if (!name.isValid() || name.isNull()) return std::nullopt;
    return name.toString();
}

// The bills of a credit sale must add up to the document's total, also when the
// document changed after the schedule was made.
std::optional<QString> billsRefusal(const std::optional<CreditSchedule::Schedule>& bills, Cents total)
{
    if (!bills) return std::nullopt;
    const CreditSchedule::Checked checked = CreditSchedule::check(*bills);
    if (!checked) return checked.messages.join(u'\n');
    if (bills->invoiceValue != total) {
        return QStringLiteral(
                   "Las letras suman %1 y el documento %2: haga de nuevo el cronograma de letras. No se grabó el "
                   "documento.")
            .arg(CreditSchedule::amountText(bills->invoiceValue), CreditSchedule::amountText(total));
    }
    return std::nullopt;
}

// The bills the save writes: the schedule the user made, or, where the window owes a
// credit document's total on its due date, one bill of that total.
std::optional<CreditSchedule::Schedule> billsOf(const DocWindowProfile& profile, const DocumentState& doc,
                                                const SaveInput& in)
{
    if (in.bills || !in.flags.credit || !profile.creditOwedAtDueDate) return in.bills;
    return CreditSchedule::wholeValueDue(
        in.header.total, doc.header.date, doc.header.dueDate,
        doc.header.currency == Currency::Dolares ? QStringLiteral("Dolares") : QStringLiteral("Soles"));
}

int runStep(SaveStep step, const WriteContext& ctx, const SaveInput& in, const QString& seller, const SavePlan& plan,
            std::optional<qint64> reopened, const std::optional<CreditSchedule::Schedule>& bills)
{
    switch (step) {
        case SaveStep::RemissionHeader:
            return RemissionWriter::write(ctx, in.header, in.guide, seller, reopened, plan.has(SaveStep::Lines));
        case SaveStep::Credit:
            return bills ? CreditWriter::write(ctx, *bills) : 0;
        case SaveStep::Stock:
            return StockWriter::write(ctx);
        case SaveStep::Header:
            HeaderWriter::write(ctx, in.header, seller);
            return 1;
        case SaveStep::Lines:
            return LineWriter::write(ctx);
        case SaveStep::SerialItems:
            return LineWriter::markSerialsSold(ctx);
        case SaveStep::StockCard:
            return StockCardWriter::write(ctx);
        case SaveStep::Cash:
            return CashWriter::write(ctx, in.header.total);
        case SaveStep::MovementLog:
            return MovementWriter::write(ctx);
        case SaveStep::CashBook:
            return CashBookWriter::write(ctx, in.header);
        case SaveStep::BilledOrder:
            return in.billedOrder ? CashDeskOrders::removeBilled(ctx.db, *in.billedOrder) : 0;
        case SaveStep::TakeNumber:     // taken before the writers run
        case SaveStep::ReplaceOpened:  // removed before the number is taken
            break;
    }
    return 0;
}

}  // namespace

std::optional<QString> missingRucWarning(std::optional<DocType> type, const QString& ruc)
{
    // The filler the R.U.C. box shows for a party without a tax number is no RUC either.
    const QString typed = ruc.trimmed();
    if (type != DocType::Factura || (!typed.isEmpty() && typed != Documents::taxNumberFiller())) return std::nullopt;
    return QStringLiteral("Factura sin RUC del cliente");
}

Outcome saveRight(const DocWindowProfile& profile, const SaveInput& input)
{
    if (handsOverToCashDesk(profile, input.flags)) return Outcome::done();
    return SaveRights::check(input.userLevel);
}

Result run(QSqlDatabase db, const DocWindowProfile& profile, DocumentState& doc, const SaveInput& input)
{
    Result out;
    if (const Outcome may = saveRight(profile, input); !may) {
        static_cast<Outcome&>(out) = may;
        return out;
    }
    if (!doc.header.type) {
        out.fail(QStringLiteral("Elija el tipo de documento."));
        return out;
    }
    const DocType type = *doc.header.type;
    SaveFlags flags = input.flags;
    const std::optional<CreditSchedule::Schedule> bills = billsOf(profile, doc, input);
    if (bills && !bills->bills.empty()) flags.bills = true;
    out.plan = planFor(profile, type, flags);
    if (out.plan.handOverToCashDesk) return out;
    if (profile.runsChecks) {
        if (const auto refusal = checkRefusal(doc, input)) {
            out.fail(*refusal);
            return out;
        }
    } else if (doc.lines.empty() || doc.flags.save == SaveMark::Saved) {
        // Every press writes in such a window: an empty or already saved document
        // would only move its stock and its counter a second time.
        out.fail(QStringLiteral("no hay ningun dato para grabar"));
        return out;
    }
    if (out.plan.has(SaveStep::Credit)) {
        if (const auto refusal = billsRefusal(bills, input.header.total)) {
            out.fail(*refusal);
            return out;
        }
    }

    std::vector<WriterReport> report;
    ProductReads reads(input.store);
    WriteContext ctx{.db = db,
                     .profile = profile,
                     .doc = doc,
                     .type = type,
                     .number = doc.header.number,
                     .flags = flags,
                     .twoStockBooks = input.twoStockBooks,
                     .noStockControl = input.noStockControl,
                     .store = input.store,
                     .user = input.user,
                     .exchangeRate = input.exchangeRate,
                     .remark = input.remark,
                     .reads = &reads};
    try {
        Transaction transaction(db, Transaction::Wait::UpToTimeout, Transaction::Begin::WithFirstStatement);
        // The same few statements run once a line: each is prepared once for the save,
        // and finished before the commit.
        std::optional<Db::StatementCache> statements(std::in_place, db);
        // The seller, the counter and the cash balance go ahead with the first read the
        // refusals make, in the first round trip: nothing the save writes before its cash
        // rows moves the balance.
        std::optional<Db::Cached::Ahead> sellerAhead = sellerRead(db, profile, doc.header);
        // The rates the figures were worked out with, read again with the same round trip.
        std::optional<FigureSettings::Ahead> settings;
        if (input.shownSettings) settings.emplace(db);
        std::optional<QString> refusal;
        if (input.source) {
            // What the source already booked is not booked again.
            const SourceBooked source = input.source(db);
            refusal = source.refusal;
            std::erase_if(out.plan.steps,
                          [&](SaveStep s) { return std::ranges::find(source.booked, s) != source.booked.end(); });
        }
        const bool reopensGuide =
            input.reopenedGuide && type == DocType::Guia && out.plan.has(SaveStep::RemissionHeader);
        std::optional<Numbering::CounterAhead> counter;
        if (out.plan.has(SaveStep::TakeNumber) && !reopensGuide) counter = Numbering::counterAhead(db, profile, type);
        std::optional<CashRegister::BalanceAhead> balance;
        if (out.plan.has(SaveStep::Cash)) {
            balance.emplace(db);
            ctx.cashBalance = &*balance;
        }
        // Nothing the save writes before its card rows touches the card or a cost, but the
        // removal of an opened document it replaces.
        if (!refusal && out.plan.has(SaveStep::StockCard))
            refusal = StockCardWriter::costRefusal(ctx, !out.plan.has(SaveStep::ReplaceOpened));
        if (!refusal && out.plan.has(SaveStep::Stock)) refusal = StockWriter::storeSevenRefusal(ctx);
        if (!refusal && out.plan.has(SaveStep::SerialItems)) refusal = LineWriter::serialRefusal(db, doc);
        if (!refusal && (out.plan.has(SaveStep::Cash) || out.plan.has(SaveStep::CashBook)) &&
            doc.header.currency == Currency::Dolares && input.exchangeRate.micros <= 0) {
            refusal = QStringLiteral(
                "No hay tipo de cambio del día para llevar el documento a caja: no se grabó el "
                "documento.");
        }
        // The order being billed must still wait with the very rows shown: another cash
        // desk may have billed or deleted it since it was loaded, and another order may
        // have come under its number.
        if (!refusal && out.plan.has(SaveStep::BilledOrder) && input.billedOrder) {
            if (const std::optional<QString> gone = CashDeskOrders::refusal(db, *input.billedOrder))
                refusal = *gone + QStringLiteral(" No se grabó el documento.");
        }
        // The seller is refused first.
        const std::optional<QString> seller = sellerName(sellerAhead, profile, doc.header);
        if (!seller && (out.plan.has(SaveStep::Header) || out.plan.has(SaveStep::RemissionHeader))) {
            out.fail(noSellerMessage());
            return out;
        }
        if (refusal) {
            out.fail(*refusal);
            return out;
        }
        if (settings && FigureSettings::refuseChanged(*settings, *input.shownSettings, out)) return out;
        if (profile.numberedUnderOrder) {
            // Supplies go under their production order, which must be stored.
            const bool orderStored =
                input.productionOrder &&
                Db::scalar(db,
                           QStringLiteral("SELECT EXISTS (SELECT 1 FROM doc_venta WHERE tipo_doc = ? AND nro_doc = ?)"),
                           {code(DocType::OrdenProduccion, CodeSet::ProductionOrder), *input.productionOrder},
                           QStringLiteral("doc_venta"))
                    .toBool();
            if (!orderStored) {
                out.fail(noProductionOrderMessage());
                return out;
            }
            if (out.plan.has(SaveStep::Header) && Numbering::held(db, type, *input.productionOrder)) {
                out.fail(suppliesNumberTakenMessage(type, *input.productionOrder));
                return out;
            }
            ctx.number = *input.productionOrder;
        }
        std::optional<qint64> typed = input.typedNumber;
        if (out.plan.has(SaveStep::ReplaceOpened)) {
            if (!input.openedNumber) {
                out.fail(QStringLiteral("No se sabe qué documento se abrió: no se grabó nada."));
                return out;
            }
            report.push_back({SaveStep::ReplaceOpened, HeaderWriter::removeStored(ctx, *input.openedNumber)});
            typed = input.openedNumber;
        }
        // An opened remission guide saved again as a guide keeps its own number and replaces itself.
        const std::optional<qint64> reopened =
            input.reopenedGuide && type == DocType::Guia && out.plan.has(SaveStep::RemissionHeader)
                ? input.reopenedGuide
                : std::nullopt;
        if (reopened) {
            ctx.number = *reopened;
        } else if (out.plan.has(SaveStep::TakeNumber)) {
            const Numbering::Taken taken = Numbering::take(db, profile, type, typed, counter ? &*counter : nullptr);
            if (!taken) {
                out.ok = false;
                out.numberRefused = true;
                out.messages << taken.messages;
                return out;
            }
            ctx.number = taken.number;
            report.push_back({SaveStep::TakeNumber, 1});
        }
        // What the save books is kept with the document, for its annulment.
        const BookingKey booking = bookingKey(profile, type, ctx.number);
        clearBooking(db, booking);
        for (SaveStep step : out.plan.steps) {
            if (step == SaveStep::TakeNumber || step == SaveStep::ReplaceOpened) continue;
            report.push_back({step, runStep(step, ctx, input, seller.value_or(QString()), out.plan, reopened, bills)});
        }
        writeBooking(ctx, out.plan.steps);
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        // A failure no table caused (the connection's, a full disk, the commit's) says its cause.
        if (e.ofTheConnection() || e.table.isEmpty()) {
            out.failSave(e, QStringLiteral("el documento"));
        } else {
            ErrorLog::write(QString::fromUtf8(e.what()));
            out.fail(QStringLiteral("Transaccion interrumpida en la tabla : ") + e.table);
        }
        return out;
    }
    out.number = ctx.number;
    out.report = std::move(report);
    doc.header.number = ctx.number;
    markLinesSaved(doc);
    doc.flags.save = SaveMark::Saved;
    doc.flags.headerLocked = true;
    out.notice(*profile.savedMessage ? QString::fromUtf8(profile.savedMessage) : savedNotice(type, ctx.number));
    return out;
}

}  // namespace DocumentSave
