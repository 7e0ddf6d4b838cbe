#pragma once
// Saving a document: the checks of the save button, then every writer of the plan in
// one transaction. Everything the save decides on (the counter, the stock, the cash
// balance, whether the number is taken, the serial items left, the products' cost
// rows) is read inside that transaction, after the write lock is taken. A refusal
// writes nothing; a writer's failure rolls everything back and leaves the document
// as it was, ready to be saved again.
#include "base/outcome.h"
#include "documents/model/totals.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save/figure_settings.h"
#include "documents/save/header_writer.h"
#include "documents/save/remission_writer.h"
#include "documents/save/save_plan.h"
#include "receivables/credit_schedule.h"

#include <functional>
#include <optional>
#include <vector>

namespace DocumentSave {

// What the source of a conversion booked, read inside the save's transaction.
struct SourceBooked {
    std::optional<QString> refusal;
    std::vector<Documents::SaveStep> booked;
};

// What the window adds to the document state for its save.
struct SaveInput {
    Documents::SaveFlags flags;
    HeaderWriter::HeaderData header;
    std::optional<qint64> typedNumber;  // a number typed over the proposal
    bool twoStockBooks = false;         // modo_inventario 2
    bool noStockControl = false;        // sin_control_stock 1
    QString store;                      // cod_local_predefinido
    QString user;                       // nombre_usuario
    int userLevel = 0;                  // nivel_usuario: level 3 saves no document (SaveRights)
    Totals::Decimal exchangeRate;       // tipo_cambio
    QString remark{};                   // the warehouse guide's remark (Text34)
    // The production order a supplies document is noted under (its window's order).
    std::optional<qint64> productionOrder;
    // The number of the stored guide the window opened, saved again in its place
    // (flags.reopened); nothing else stored is ever replaced.
    std::optional<qint64> openedNumber;
    // The bills of a credit sale, made in the bills schedule: written in the save's
    // transaction, checked against the document's total first.
    std::optional<CreditSchedule::Schedule> bills;
    // The number of the stored remission guide that was opened: saved again under it,
    // replacing its own rows only, and no number is taken.
    std::optional<qint64> reopenedGuide;
    RemissionWriter::GuideData guide;  // the remission guide's own fields
    // The cash desk's waiting order being billed, as it was shown: removed in the bill's
    // transaction, which is refused when its rows are no longer those shown.
    std::optional<CashDeskOrders::Order> billedOrder;
    // A stored document saved once more as another (a guide, a proforma or an order
    // made an invoice): `source` runs inside the transaction, before anything is
    // written, and either refuses (nothing is written) or gives the steps the
    // source's own save booked, which are not booked again.
    std::function<SourceBooked(QSqlDatabase)> source{};
    // Whether the customer was chosen rather than left as the anonymous one: a sale on
    // credit ("Letra", "Credito") needs a chosen customer.
    bool customerChosen = true;
    // The rate and the IGV rate the window worked the figures out with, read when the
    // document started: the save is refused when they no longer stand (Result::settingsNow).
    std::optional<FigureSettings::Settings> shownSettings{};
};

// "Escriba el número de una orden de produccion grabada ...": a supplies document with
// no stored order to go under.
QString noProductionOrderMessage();
// Supplies noted as a Proforma or a Guia keep a header under their production order's
// number, which one document of that type only may hold.
QString suppliesNumberTakenMessage(Documents::DocType type, qint64 order);

// The input the process state gives: the settings of the installation and of the
// login (modo_caja, modo_inventario, modo_series, sin_control_stock, the store, the
// user and the user's level, the day's rate), with the document's flags. A window with
// a serial switch replaces `flags.serialMode` with its own switch.
SaveInput inputFromState(const Documents::DocumentState& doc);
// The document's figures as the header stores them: sub-total, tax, total, freight and
// the discounts of the lines and of the document together.
void takeFigures(SaveInput& input, const Totals::Result& figures);

// What each writer wrote.
struct WriterReport {
    Documents::SaveStep step;
    int rows = 0;
};

struct Result : Outcome {
    qint64 number = 0;
    bool numberRefused = false;  // the number typed (or the counter) was refused
    Documents::SavePlan plan;
    std::vector<WriterReport> report;  // in the order they ran; empty unless saved
    // The settings as they stood inside the save, when they were not those the document
    // showed: nothing was written, and the window shows the figures at these.
    std::optional<FigureSettings::Settings> settingsNow;
};

// "El Documento Boleta 12 ha sido grabado": the notice of a document saved, with the
// type and number the user finds it again by.
QString savedNotice(Documents::DocType type, qint64 number);
// "tabla vendedores esta vacia" and where sellers are added: the refusal of a document
// whose seller is not in the table (a new shop has none).
QString noSellerMessage();

// "NO HA PUESTO UN NOMBRE DE CLIENTE, PRIMERO DEBE ESCOGER EL CLIENTE": credit asked
// for the anonymous customer.
QString creditNeedsCustomer();

// The warning the header shows beside the RUC while the document is a Factura whose
// customer has no RUC ("Factura sin RUC del cliente"), so that a Factura to the
// anonymous customer is never saved unnoticed; none otherwise.
std::optional<QString> missingRucWarning(std::optional<Documents::DocType> type, const QString& ruc);

// Whether the user may run this save: a user of level 3 writes no document, whichever
// road reaches the save (SaveRights::check, its message); in the cash-desk mode the
// lines only go to the cash desk, which every seller may do. The window keeps the
// buttons that would save off where this refuses.
Outcome saveRight(const Documents::DocWindowProfile& profile, const SaveInput& input);

// Saves `doc` as a document of `profile`'s window. Refusals, in this order, each
// with its Spanish message and nothing written: the user's level (`saveRight`); the
// cash-desk mode hands the lines over instead (`plan.handOverToCashDesk`, ok, nothing
// written); "DEBE PONER EL NRO DE GUIA" (two stock books, no guide number); "no hay
// datos para grabar" (nothing to save); "DEBE RELLENAR LOS DATOS DEL CLIENTE"; on credit without a chosen customer
// creditNeedsCustomer(); "no hay ningun dato para grabar" (no lines); no type; then,
// inside the transaction, the seller that is not there (`noSellerMessage`),
// the source of a conversion (`source`), a product without its
// cost row, a serial item without stock left, a document in dollars without a rate,
// the number (Numbering::take). A window that runs no checks (the warehouse guide)
// still refuses a document without lines or one already saved. A writer's failure: not ok, "Transaccion interrumpida
// en la tabla : " and its table, everything rolled back. On success the number is
// taken into the header, the lines stand saved and the header is locked. A supplies
// document goes under its production order (`productionOrder`, which must be stored)
// and takes no number of its own; a guide opened again (`openedNumber`) first removes
// its own stored header and lines, then is saved under the same number. What the save
// booked is stored with the document (Booking), replacing any booking kept under its key.
Result run(QSqlDatabase db, const Documents::DocWindowProfile& profile, Documents::DocumentState& doc,
           const SaveInput& input);

}  // namespace DocumentSave
