#pragma once
// What saving a document writes, as data: the window's profile, the document's type
// and a few flags decide the ordered list of writers that run inside the save's one
// transaction. The same plan, worked out again from the stored document (its type,
// its `stk` book and its rows), tells an annulment exactly what to reverse.
#include "cash/cash_register.h"
#include "data/statement_cache.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace Documents {

// One writer of the save, in the order the plan runs them.
enum class SaveStep {
    TakeNumber,   // the document's number from its counter (datos_generales)
    Stock,        // almacen: the lines' stock, composites through their components
    Header,       // doc_venta
    Lines,        // det_doc_venta
    SerialItems,  // det_doc_compra: the purchase line of each serial item sold
    StockCard,    // movim_anglo: a valued row per line, then the components' rows
    Cash,         // caja_almacen: an income row per line, and the running balance
    RemissionHeader,  // doc_gr: the remission guide's header
    MovementLog,      // MOVIMIENTOS (the cash desk)
    CashBook,         // caja (the cash desk)
    BilledOrder,      // en_caja: the cash-desk order just billed is removed
    ReplaceOpened,    // doc_venta, det_doc_venta: the guide opened is removed before it is saved again
    Credit,           // credito: the bills of a credit sale, replacing any earlier ones
};

// The table a step writes, as a failure names it.
QString tableOf(SaveStep step);
// "stock", "cabecera", ...: the step's name in the plan's listings.
QString stepName(SaveStep step);

// What the user's choices add to the profile and the type.
struct SaveFlags {
    bool services = false;  // the services picker added lines (modo_servicios)
    StockBook stockBook = StockBook::One;
    bool serialMode = false;    // modo_series 1: serial items are tracked by purchase line
    bool cashDeskMode = false;  // modo_caja 1: the lines go to the cash desk as an order
    bool credit = false;        // a credit sale ("Letra")
    bool incoming = false;          // the warehouse guide brings goods in ("INGRESO A ALMACEN")
    bool towardStoreSeven = false;  // the warehouse guide's "hacia el 7"
    bool reopened = false;      // the document on screen was opened from its stored rows
    bool bills = false;         // a schedule of bills goes with the credit sale
    // A remission guide handed over with its invoice (Check3 of the guide window): the
    // lines are the invoice's, so the guide stores its header only.
    bool linkedGuide = false;
};

struct SavePlan {
    bool handOverToCashDesk = false;  // nothing is written: the lines go to the cash desk
    std::vector<SaveStep> steps;

    bool has(SaveStep step) const;
};

// Whether a save of `profile` hands the lines over to the cash desk instead of writing
// them: the cash-desk mode of a member that sends there (not the cash desk itself).
bool handsOverToCashDesk(const DocWindowProfile& profile, const SaveFlags& flags);

// The plan of one save. The types that bring money in at once (a Factura, a Boleta or
// a Ticket paid in cash) are the only ones booked as cash income; a Proforma moves
// no stock and posts no stock card (but in the warehouse guide, which moves stock
// whatever the type); a document of the second stock book posts no stock card;
// services stop the postings in the members that say so. The workshop windows (the
// production order, the supplies and the paint documents) write less on their own
// documents, but save a Proforma or a Guia as the sales window does: header and lines.
SavePlan planFor(const DocWindowProfile& profile, DocType type, const SaveFlags& flags);

// The flags a stored document was saved with, read back from its rows: its stock book
// (the header's `stk`), a credit sale (terms "Letra"), a warehouse guide that moved
// store "7" (the header's `almacen_destino`), serial mode (its lines carry a
// purchase-line reference, empty where a line had none), and services in a member
// that posts neither stock card nor cash while they are sold (none was posted). With
// them planFor gives again the plan that saved the document, for its annulment.
SaveFlags storedFlags(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number);
// storedFlags() with its reads sent ahead (Db::Cached::Ahead): they come with the
// connection's next round trip; take() answers as storedFlags() does (a credit document
// reads whether it billed in one more).
class StoredFlags {
public:
    StoredFlags(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number);
    SaveFlags take();

private:
    QSqlDatabase db_;
    const DocWindowProfile& profile_;
    DocType type_;
    qint64 number_;
    std::vector<std::optional<Db::Cached::Ahead>> counts_;
};

// One component of a composite product: its code and its quantity in thousandths per unit.
struct RecipePart {
    QString idArticulo;
    qint64 perUnitThousandths = 0;
};

// What a save reads once, inside its transaction and before it writes (the check that
// every product the stock card posts is in the catalogue), for the writers after it:
// each product's cost, name and loose units in a package, the packages of its stock
// row in the save's store, kept up to date as the stock writer moves that row, and the
// components of its composites. The writers work on them without reading them again.
// A product's code or a store's as the tables' columns compare them: without regard to the
// case of their letters (A to Z). Two codes are one where their keys are equal.
QString codeKey(const QString& text);

class ProductReads {
public:
    struct Product {
        std::optional<double> packages;  // stock_actual of the store's row, an empty stock as 0;
                                         // no value when the store has no row for it
        QString name;                    // articulo
        std::optional<double> perPackage;  // loose units in one package of its sale unit (medida_artic)
        bool perPackageRead = true;        // false: perPackage was not read (no line sells it loose)
        // The last row of its stock card in book STK1 (CANTS, impS, punitS), where the read took
        // it: no value when it was not read; an empty list when the card has no row of it.
        std::optional<QVariantList> cardLast;
        // Where the read took them with the last row (on the server): the catalogue's cost (PC,
        // 0 when it has none), whether it is in dollars, and the sums of its stock rows of
        // use "1" in every store that book STK1 holds, in packages and loose units, kept up
        // to date as the stock writer moves them.
        struct CardStock {
            double cost = 0;
            bool costInDollars = false;
            double bookPackages = 0;
            double bookUnits = 0;
        };
        std::optional<CardStock> cardStock;
    };
    explicit ProductReads(QString store) : store_(std::move(store)) {}

    void remember(const QString& idArticulo, const Product& product);
    // What was read of the product; null when it was not read.
    const Product* find(const QString& idArticulo) const;
    // A stock row (of use "1") the stock writer moved by `delta` in `column`.
    void moved(const QString& store, const QString& idArticulo, const QString& column, double delta);
    // The store whose stock rows `packages` are.
    const QString& store() const { return store_; }

    void rememberRecipe(const QString& idArticulo, std::vector<RecipePart> parts);
    // The components read of the composite product; null when they were not read.
    const std::vector<RecipePart>* recipe(const QString& idArticulo) const;

private:
    QString store_;
    QHash<QString, Product> products_;  // by the code with its letters in one case, as the tables compare it
    QHash<QString, std::vector<RecipePart>> recipes_;  // by the exact code the recipe was read with
};

// Everything a writer needs to know about the document being saved: the state, the
// number taken, the plan's flags and the installation's settings. Built by the save.
struct WriteContext {
    QSqlDatabase db;
    const DocWindowProfile& profile;
    const DocumentState& doc;
    DocType type;
    qint64 number = 0;
    SaveFlags flags;
    bool twoStockBooks = false;    // modo_inventario 2: lines record their stock book
    bool noStockControl = false;   // sin_control_stock 1: stock is never changed
    QString store;                 // cod_local_predefinido: the store the stock rows are in
    QString user;                  // nombre_usuario
    Totals::Decimal exchangeRate;  // soles per dollar on the day of the save
    QString remark{};              // the warehouse guide's remark, on its stock-card rows
    ProductReads* reads = nullptr;  // the save's: what it read before writing (none: read again)
    CashRegister::BalanceAhead* cashBalance = nullptr;  // the register's balance sent ahead (none: read then)
};

// What a save booked, stored with the document (asiento_doc): the writers that ran,
// in their order, and the station's store and stock-control setting when it saved.
// The annulment undoes exactly these steps and a conversion books only what its
// source did not; neither reads today's settings. The stock rows moved are stored
// one by one beside it (asiento_stock, see StockWriter). Documents saved before the
// bookings were kept have none: they are read back from their rows (storedFlags).
struct Booking {
    std::vector<SaveStep> steps;
    QString store;
    bool noStockControl = false;
};

// Where a document's booking rows are found: the table of its header, the type code
// that header stores, and the number. Every booking row is read and written by it.
struct BookingKey {
    QString table;
    QString code;
    qint64 number = 0;
};
BookingKey bookingKey(const DocWindowProfile& profile, DocType type, qint64 number);

// Forgets any booking stored under the key (a document saved again in its place).
void clearBooking(QSqlDatabase db, const BookingKey& key);
// Stores the booking of the document just saved, inside the save's transaction.
void writeBooking(const WriteContext& ctx, const std::vector<SaveStep>& steps);
// The booking stored with the document; no value for a document saved before
// bookings were kept.
std::optional<Booking> storedBooking(QSqlDatabase db, const BookingKey& key);
// storedBooking() read ahead (Db::Cached::Ahead), to come with the next round trip.
class StoredBooking {
public:
    StoredBooking(QSqlDatabase db, const BookingKey& key);
    std::optional<Booking> take();

private:
    Db::Cached::Ahead read_;
};

// "STK1" or "STK2".
QString stockBookName(StockBook book);
// A line of a composite product (its mark "2"), in a member that knows composites.
bool isComposite(const WriteContext& ctx, const Line& line);
// A service line: it has no stock, no stock card and no cost.
bool isServiceLine(const Line& line);
// A quantity or an amount as the tables store them (a number, never text).
double quantityValue(Quantity q);
double centsValue(Cents c);

}  // namespace Documents
