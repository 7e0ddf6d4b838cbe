#pragma once
// The earlier bookkeeping of the document windows and of the earlier purchase and
// sales windows: rows of the older movement table `kardex`, line-detail rows
// (`kardex1`), stock issue rows (`salida_almacen`), a receivable
// (`cuentas_por_cobrar`), the customer's accumulated purchases (`CLIACUM`), a new
// client row and a receipt row (`boleta`). None belongs to the live save of a
// document window; each runs when its caller asks, on the document it hands over.
//
// A writer takes the document, never a window: its type name and the codes its caller
// writes, number, date, customer and seller, totals, payment, and the lines to post.
// It runs on the caller's connection inside the caller's transaction, reads what it
// decides on there, binds every value, and throws DbError naming its step and table:
// the caller rolls the whole action back. Nothing is kept between calls. Where a row
// is the same as one a live writer makes (the plain line rows, the receipt details,
// the movement log, the cash book, the stock, the headers), the caller runs that
// writer; it is not copied here.
#include "documents/model/document.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace EarlierWriters {

using Documents::Cents;

// The code set a caller writes for a type name: "F" or "FA" for "Factura", ...
enum class CodeSet { OneLetter, TwoLetter };

// The type names a writer knows, in the order it tests them, with the set of codes it
// writes. A name it does not know (compared exactly: case and blanks count) gives no
// code, and the row is written without a type.
struct TypeNames {
    CodeSet set = CodeSet::OneLetter;
    QStringList names;
};
// The code of `typeName` in `types`; empty when the writer does not know the name.
QString codeOf(const TypeNames& types, const QString& typeName);

// The document a writer posts, as its caller hands it over.
struct Document {
    QString typeName;  // "Factura", "Boleta", "Guia", "Nota de Pedido", ...
    qint64 number = 0;
    QDate date;
    QString customerId;  // the customer's id_cliente as the window holds it
    QString customerName;
    QString sellerId;
    Documents::Currency currency = Documents::Currency::Soles;
    Cents subtotal = 0;  // in the document's currency
    Cents tax = 0;
    Cents total = 0;
    bool paid = true;                    // the header says "cancelado": no receivable is owed
    std::vector<Documents::Line> lines;  // the lines to post, in their order
    // A purchase (its customer is the supplier): kept apart from the sales documents of
    // the same type and number where a writer records what it took once.
    bool purchase = false;
};

// The document a window holds, as the writers take it: its header, all its lines (or
// only those not saved yet), the type's name as its list shows it, the number and the
// figures of its totals block; paid unless the credit option is on.
Document documentOf(const Documents::DocumentState& state, const QString& typeName, qint64 number,
                    const Totals::Result& totals, bool unsavedLinesOnly = false);

// The type names the writers test, in their order (the code set is the caller's):
// the kardex and line writers of most windows: "Factura", "Boleta", "Ticket", "Nota de
// Pedido", "Nota de Credito", "Guia";
QStringList sixTypeNames();
// the cash desk's kardex writer: "Factura", "Boleta", "Ticket";
QStringList cashDeskTypeNames();
// the second kardex writer of every window, and the earlier sales window's: "Factura",
// "Boleta";
QStringList invoiceAndReceiptNames();
// the receivable writer: "Factura", "Boleta", "Nota de Pedido", "Nota de Credito",
// "Ticket", "Proforma" (a guide has no code);
QStringList receivableTypeNames();
// the cash desk's receivable writer: "Factura", "Boleta", "Ticket", "Proforma".
QStringList cashDeskReceivableNames();

// Where the writers run: the caller's connection, inside its transaction, and the
// installation's store and user.
struct Context {
    QSqlDatabase db;
    QString store;  // cod_local_predefinido
    QString user;   // nombre_usuario
};

// One `kardex` row per line: the largest id_kardex + 1 (read inside the transaction)
// and on, `movement` ("VENTA", "COMPRA"), customer, seller, number, stock 3, the line's
// article code as it is, and the type's code in `types`. Returns the rows.
int writeKardex(const Context& ctx, const Document& doc, const TypeNames& types,
                const QString& movement = QStringLiteral("VENTA"));

// One `kardex1` row per line: quantity, unit price (text, two decimals), discount,
// amount, article code, number and the type's code. Returns the rows.
int writeLineDetails(const Context& ctx, const Document& doc, const TypeNames& types);

// One `salida_almacen` row per line: the line's article, quantity, the packages left
// in that article's stock row of the store after the line, unit price, unit,
// description, amount, the type's name, the number, the date ("dd/mm/yyyy") and
// `direction` ("egreso" for a sale, "ingreso" raises the stock). A line in loose units
// ("unidades", any letter case) leaves the packages as they are; an article without a
// stock row there gets none; an empty stock counts 0. `stockPosted`: the caller's stock
// writer already moved the document's lines, so the row stands after the last of them.
// Returns the rows.
int writeStoreIssues(const Context& ctx, const Document& doc, const QString& direction = QStringLiteral("egreso"),
                     bool stockPosted = false);

// The document's receivable in `cuentas_por_cobrar` (number, total, date, the type's
// code in `types`, whether a sale or a purchase wrote it), replacing the earlier one of
// the same number, code and side: a purchase's never replaces a sale's. None for a paid
// document, which leaves any earlier one as it is. Returns the rows written (0 or 1).
int writeReceivable(const Context& ctx, const Document& doc, const TypeNames& types);

// Why the customer's accumulated purchases cannot take the document: it takes no
// money in (only Factura, Boleta, Ticket do), or it was already added. Read inside the
// caller's transaction; no value when it can.
std::optional<QString> accumulatedRefusal(const Context& ctx, const Document& doc);
// Adds the total (in soles, exact cents) to the customer's `CLIACUM` once for the
// document, and keeps the document as added (`cliacum_documento`); an id without a
// client row is passed over (0). A refusal throws DbError naming `cliacum_documento`
// (ask accumulatedRefusal first for its message). Returns the rows changed.
int addToAccumulated(const Context& ctx, const Document& doc, Totals::Decimal exchangeRate);
// What an annulled sale of `typeName` and `number` had booked through these writers,
// taken back: its receivable (under the type's code in `types`), and what it added to
// its customer's accumulated purchases, subtracted, with the record of having been
// added. Returns the rows changed.
int takeBackSale(const Context& ctx, const QString& typeName, qint64 number, const TypeNames& types);

// Why the document's customer cannot be added as a client: no name, or a client of
// that name already. Read inside the caller's transaction; no value when it can.
std::optional<QString> newClientRefusal(const Context& ctx, const Document& doc);
// The customer as a new client (its name; the other boxes empty), through Clients::add
// on the caller's connection; returns its number. A refusal throws DbError naming
// `clientes` (ask newClientRefusal first for its message).
qint64 addClient(const Context& ctx, const Document& doc);

// The document's `boleta` row (number, sub-total, date), replacing an earlier one of
// the same number. Returns 1.
int writeReceipt(const Context& ctx, const Document& doc);

}  // namespace EarlierWriters
