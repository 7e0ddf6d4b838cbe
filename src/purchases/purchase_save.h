#pragma once
// Saving a purchase ("&Grabar" of "Documento de compras"): one plan of writers run in
// one transaction on daz. In order: the purchase's number (the purchase series),
// the stock of every line, the header (doc_compra, the supplier's number as typed), the
// lines (det_doc_compra, with the document type chosen and each line's kind) each with
// its expense row in the cash register (caja_almacen: its share of what was paid, IGV
// included), and the valued stock card
// (movim_anglo) at the article's new weighted-average cost. An order-only purchase
// ("Es solo orden de compra para el proveedor") moves no stock, books no expense and
// posts no stock card: it stores its number, header and lines.
//
// Refusals are decided before anything is written; everything the save decides on
// (the counter, the stock rows, the catalogue, the card's balances, the cash balance)
// is read inside the transaction. A writer's failure rolls the whole purchase back
// and the message names the table. The alerts of the stock card are notices, shown
// after the commit. No widgets.
#include "base/outcome.h"
#include "cash/cash_register.h"
#include "documents/model/totals.h"
#include "documents/save/figure_settings.h"
#include "purchases/purchase.h"
#include "stock/stock_card.h"

#include <QSqlDatabase>
#include <QString>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace PurchaseSave {

// What the station adds to the purchase on screen.
struct Input {
    QString store;                 // cod_local_predefinido: the stock rows raised are this store's, use "1"
    QString user;                  // nombre_usuario, on the stock card
    int inventoryMode = 0;         // modo_inventario: 2 asks for the supplier's invoice or guide number
    int tradeMode = 0;             // rubro_negocio: 2 keeps the lines' serial numbers
    bool twoStockBooks = false;    // modo_inventario 2: the lines record their stock book
    bool noStockControl = false;   // sin_control_stock 1: book STK2 keeps its stock still
    Totals::Decimal exchangeRate;  // soles per dollar: the purchase's own rate, stored with it
    Totals::Decimal taxRate = Totals::kDefaultTaxRate;
    bool serialMode = false;  // modo_series 1: the lines keep their serial numbers
    int userLevel = 0;        // nivel_usuario: level 3 never saves a purchase
    // The rate and the IGV rate as they stood when the purchase started: the save is
    // refused when they no longer stand (Result::settingsNow).
    std::optional<FigureSettings::Settings> shownSettings{};
};

// The station's settings as the process state holds them (the store "1" when none is
// set); the rates are the window's own and left at their defaults.
Input inputFromState();

// One writer of the save, in the order the plan runs them.
enum class Step {
    TakeNumber,  // datos_generales: the purchase series
    Stock,       // almacen
    Header,      // doc_compra
    Lines,       // det_doc_compra, and the expense rows of caja_almacen (none for an order only)
    StockCard,   // movim_anglo, and the catalogue's PC and PV in book STK1
};
// "numero", "stock", "cabecera", "lineas", "kardex".
QString stepName(Step step);

// The writers a purchase runs: an order-only purchase skips the stock and the card.
std::vector<Step> planFor(const Purchases::PurchaseState& p);

struct Result : Outcome {
    qint64 number = 0;    // the purchase's number, taken by the save
    qint64 idCompra = 0;  // its header's key
    // Each writer that ran, with the rows it wrote (the lines' count includes their
    // expense rows).
    std::vector<std::pair<Step, int>> report;
    // The settings as they stood inside the save, when they were not those the purchase
    // showed: nothing was written, and the window shows the figures at these.
    std::optional<FigureSettings::Settings> settingsNow;
};

// Saves the purchase. Refused, with the Spanish message and nothing written: a user of
// level 3 (SaveRights); a stored purchase the window opened; no line to save; a purchase date that is no date; in
// inventory mode 2, neither the supplier's invoice nor guide number; totals that cannot be worked out; dollars to
// convert at a rate that is not positive; a product line whose product is not in the
// catalogue, or (unless order only) has no stock row in the store and use "1".
Result run(QSqlDatabase db, const Purchases::PurchaseState& p, const Input& in);

// The packages a line moves on the card: its quantity, or, for a line in loose units in
// book STK1 (which moves `stock_actual_unid`), the packages its units make by the
// product's sale unit. None when no sale unit says how many go in a package: the line
// is posted without stock quantities and leaves the average where it is. Its reversal
// likewise. Throws DbError.
std::optional<double> cardPackages(QSqlDatabase db, Documents::StockBook book, const Documents::Line& line);

// The lines a save writes: those of the purchase not saved yet.
std::vector<Documents::Line> linesToSave(const Purchases::PurchaseState& p);

// The writers, for the correction that writes a stored purchase again under its own
// number. Each runs inside the caller's transaction and throws DbError.
struct Writing {
    QSqlDatabase db;
    const Purchases::PurchaseState& p;
    const Input& in;
    std::vector<Documents::Line> lines;
    qint64 number = 0;
    qint64 idCompra = 0;  // set by writeHeader
    // What was read ahead for the writers after, in the same transaction: the products with
    // their stock row (by refusalInside), the cash balance and the stock card (sendReadsAhead).
    std::shared_ptr<const QSet<QString>> stocked{};
    std::shared_ptr<CashRegister::BalanceAhead> balance{};
    std::shared_ptr<StockCard::Batch> card{};
};
// The refusals read inside the transaction, before anything is written: the message
// naming the first product not in the catalogue, then (unless order only) the first
// without a stock row in the store. Both read in one round trip, with any read sent
// ahead before it.
std::optional<QString> refusalInside(Writing& w);
// Raises the lines' stock (StockWriter::raisePurchase), keeping every stock row moved
// under StockWriter::purchaseBookingKey(number) in place of what was kept there;
// rows changed.
int raiseStock(const Writing& w);
// Appends the header and returns its key, read back by its number.
qint64 writeHeader(const Writing& w);
// writeHeader() in two halves: the header appended and its key's read sent ahead, then
// the key taken from it.
Db::Cached::Ahead sendHeader(const Writing& w);
qint64 keyOf(Db::Cached::Ahead& read);
// Sends ahead what writeLines() and postStockCard() read (the cash balance, the card's
// last closings, stock and costs of the lines' products), after the writes sent before:
// they come with the next round trip.
void sendReadsAhead(Writing& w);
// Appends the lines under w.idCompra and, unless order only, their expense rows;
// returns the rows written.
int writeLines(const Writing& w);
// Posts every product line to the stock card at its new weighted-average cost;
// returns the alerts ("ALERTA, EL STOCK ES CERO EN ...").
QStringList postStockCard(const Writing& w);

// The purchase date as the header and the card store it ("dd - mm - yyyy").
QString dateText(const QDate& d);
// "Debe poner un número de Factura o de Guia".
QString msgNoSupplierDocument();
// "no hay ningun dato para grabar".
QString msgNothingToSave();
// "no hay datos para grabar": "&Grabar" with nothing entered since the window opened or
// since the last save.
QString msgNoData();

}  // namespace PurchaseSave
