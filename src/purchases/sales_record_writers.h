#pragma once
// The earlier bookkeeping a purchase window carries besides its save: the supplier's
// details by name, the supplier's accumulated amount on the client record, the
// payment codes of the purchase header, a stock-movement row, a line-detail row, a
// store-issue row and a receipt-detail row per line, a cash-book expense row, a
// receivable row and a receipt row, and the older movement-log posting of the lines.
// No window runs them yet; they are kept for the callers to come. Those that have an
// earlier writer of the documents (documents/save/earlier_writers.h) run it on the
// purchase: this module only hands the purchase over.
//
// Every writer takes the purchase as its state, never a grid: a line's product is its
// code, its quantity, unit price and amount are the line's own. They write the lines
// not saved yet (the state's lines from `savedLines` on), on the caller's connection
// inside the caller's transaction; what they decide on (the last movement number, the
// cash book's balance, the stock, the next client number) is read there, so a PC
// queued on the lock continues from what the first one wrote. Every value is bound.
// A failure throws DbError naming the table, and the caller's transaction rolls back
// whatever was written.
//
// Type: the purchase's type code (Purchases::typeCode, as its header stores it) on the
// rows that keep a code, and its name ("Factura", "Guia", "Orden de compra") on the
// rows that keep a name; none when the purchase has no type. Money: the cash book, the
// receivable and the receipt keep one currency, soles, a purchase in dollars entered
// at its own rate; the line rows keep the purchase's currency, as its lines do.
#include "documents/model/payment_codes.h"
#include "documents/model/totals.h"
#include "purchases/purchase.h"

#include <QSqlDatabase>
#include <QString>

namespace SalesRecordWriters {

struct Context {
    QSqlDatabase db;  // the caller's connection, inside its transaction
    const Purchases::PurchaseState& purchase;
    qint64 number = 0;             // the purchase's number, as the save took it
    QString store;                 // cod_local_predefinido: the store of the stock rows
    QString user;                  // nombre_usuario
    Totals::Decimal exchangeRate;  // soles per dollar of the purchase
    Totals::Decimal taxRate = Totals::kDefaultTaxRate;
    int inventoryMode = 0;  // modo_inventario: 2 posts the valued stock card instead of the movement log
};

// The type's name the rows keep: "Factura" (code "F"), "Guia" ("G"), "Orden de compra"
// ("O"); empty for no type.
QString typeName(const QString& typeCode);

// The supplier named `name` (exactly, as the supplier list compares it) taken whole into
// the purchase: key, name, address, phone and tax number, the fields a supplier does
// not have left empty. False, and the purchase unchanged, when no supplier has it.
// Read through the pick lists' source (partners/parties.h), as a list choice is.
bool fillSupplier(Purchases::PurchaseState& purchase, const QString& name);

// Adds the purchase's total (in soles, exact cents) to the accumulated amount (`CLIACUM`,
// an empty one counting 0) of the client record the supplier is kept under (its
// `id_cliente`), once per purchase, and only for a Factura. Returns 1; 0 when the
// supplier has no client record; refused naming "cliacum_documento" for another type
// or a purchase already added (EarlierWriters::accumulatedRefusal says why).
int addToClientTotal(const Context& ctx);

// Adds the supplier as a client: the next client number (the largest + 1, read inside
// the transaction) with the supplier's name. Refused naming "clientes" when the name
// is empty or already a client's. Returns the number.
qint64 addSupplierAsClient(const Context& ctx);

// Stores the payment codes (PaymentCodes::codesFor: "01"/"01" for cash, each by its
// text on credit, nothing with neither option) in the purchase header `idCompra`; a
// code without a value leaves its column as it is. Returns the rows changed.
int storePaymentCodes(QSqlDatabase db, qint64 idCompra, const PaymentCodes::Codes& codes);

// One `kardex` row per line: the next movement number (after the largest one), "COMPRA",
// client "10000", the seller, the number, stock 3, the product code as it is and the
// type code. Returns the rows.
int writeKardex(const Context& ctx);

// One `kardex1` row per line: quantity, unit price (as text, two decimals), discount
// amount, line amount, the product code as it is, the number and the type code.
int writeKardexLines(const Context& ctx);

// One `salida_almacen` row per line: the product code as it is, the quantity, the
// packages of the product's stock row in the store (use "1") once the line has come in
// (none without a row; a line in loose units leaves them), the unit price, the measure
// kind, the description, the line amount, the type's name, the number, the date and
// "ingreso".
int writeStoreIssues(const Context& ctx);

// One `detbol` row per line, by the documents' receipt-detail writer.
int writeReceiptLines(const Context& ctx);

// The purchase's expense row in the cash book `caja` (kind "C"), its sub-total, IGV
// and total in soles, the balance carried down. An order-only purchase books no
// expense: 0 rows.
int writeCashBook(const Context& ctx);

// One `cuentas_por_cobrar` row of a purchase on credit, replacing its earlier one: the
// number, the total in soles, the date, the type code. None for a paid purchase (0).
int writeReceivable(const Context& ctx);

// One `boleta` row, replacing the earlier one of the number: the number, the sub-total
// in soles, the date.
int writeReceipt(const Context& ctx);

// The lines' movement-log posting (MovementWriter::writePurchase). Under inventory mode
// 2 the valued stock card takes its place and nothing is written here: 0 rows.
int postMovements(const Context& ctx);

}  // namespace SalesRecordWriters
