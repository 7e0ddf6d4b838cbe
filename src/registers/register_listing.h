#pragma once
// The lists of the registers ("Reportes"): what each register lists for a date range
// with its filters, its order and its totals; the special listings (the annulled lines,
// the invoices awaiting payment, the last purchases); the searches (by number, by guide,
// by the supplier's document, every date, and the sales-line searches by serial number,
// article, code and the others). No widgets: the window shows what comes back.
//
// A listing is one SELECT over a view of the main database with every value bound, read
// with Db::readText into a flat table of texts (a NULL is an empty cell). Beside each
// row it keeps the document the row stands for (ListedDoc), read from the row's own
// columns by name, so every action works on that document whatever the grid shows.
//
// Totals are exact cents, counted by document type whatever code set stores it ("FA"
// and "F" are both an invoice). Soles and dollars are never added together: each
// currency has its own sums, and a total box shows the soles figure, followed by the
// dollar figure when dollar documents were counted ("S/. 100  US$ 50").
#include "base/outcome.h"
#include "registers/listed_doc.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace Registers {

using Cents = qint64;

// The registers that list, one each (the window names they carry).
enum class ListKind {
    frmcontrol2,        // sales documents with every filter
    frm_repventas1,     // the same, with "Boletas"
    frmcontrol2a,       // sales documents with all their columns
    frmcontrol,         // the simplest sales register, one total
    frmcontrolORD,      // order notes
    frmcontrol2gr,      // remission guides (doc_gr), of the date range like the others
    frmcontrol_compra,  // purchases
    frmcontrol3,        // sales lines
    frm_repdetventas1,  // sales lines, the second line view
    frmcontrol1,        // the earliest register: every sales document, no date range
};

// The type-and-state option of the sales registers ("Todos", "Solo Facturas", ...).
enum class SalesOption {
    Todos,                // Option1: every type but production orders
    SoloFacturas,         // Option2 ("Solo Facturas"; "Todas las Facturas" in frm_repventas1)
    FacturasPorCancelar,  // Option3: invoices whose state is "Por Cancelar"
    Cancelados,           // Option4: every document whose state is "Cancelado"
    Boletas,              // Option5 of frm_repventas1: receipts
};

// What the window's boxes hold when a listing runs, as typed.
struct Filter {
    QString desde;  // Text10 "dd/mm/yyyy" (whatever the system's date order)
    QString hasta;  // Text11
    SalesOption option = SalesOption::Todos;
    QString vendedor;            // Tvend: sellers whose name begins with it; empty: every seller
    QString cliente;             // Tclien: client names that begin with it; empty: every client
    QString stockBook;           // Combo2 of the purchases ("STK1"), Combo1 of the sales lines (a prefix)
    bool orderByNumber = false;  // Check2 "ordenar por nro_doc" of the purchases
    int tipoInstalacion = 1;     // 0 hotel, 1 or more business
    int modoInventario = 0;      // 0 basic, 1 serial numbers, 2 two stock books
};

// How a listing adds up its rows.
enum class TotalsRule {
    None,              // the total boxes are not touched
    SalesTypes,        // invoices, receipts and tickets: subtotal, tax and total
    SingleSalesTypes,  // invoices, receipts and tickets: the total alone, one box
    EveryRow,          // every listed row: subtotal, tax and total
    LineQuantities,    // sales lines of invoices, receipts and tickets: their quantities
};

// One amount in each currency ("Dolares" is dollars; any other currency text is soles).
struct CurrencySums {
    Cents soles = 0;
    Cents dolares = 0;
    friend bool operator==(const CurrencySums&, const CurrencySums&) = default;
};

struct Totals {
    TotalsRule rule = TotalsRule::None;
    CurrencySums subtotal;
    CurrencySums igv;
    CurrencySums total;
    qint64 quantityThousandths = 0;  // LineQuantities: the quantities counted
    int counted = 0;                 // rows that went into the sums
    int listed = 0;                  // rows listed
};

// A text the window writes into one of its total controls ("Lsub", "Ligv", "Ltot",
// "Label1", "Label8").
struct TotalBox {
    QString control;
    QString text;
    friend bool operator==(const TotalBox&, const TotalBox&) = default;
};

// A column width (twips) the grid takes after the listing.
struct ColumnWidth {
    int column = 0;
    int twips = 0;
    friend bool operator==(const ColumnWidth&, const ColumnWidth&) = default;
};

// The cells of a listing, row after row (row r, column c at r * columns + c). A number is
// kept as its value, a text as its characters in blocks of a fixed size (once per run
// of equal texts down its column): a long listing neither moves what it has read nor
// keeps an allocation per cell. A cell's text is made when asked for: a number with up
// to 15 significant digits and no exponent below 10^15 ("12.5", "100000", "0.3"), a
// NULL as an empty text.
class Cells {
public:
    QString text(size_t index) const;
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Filling, in order.
    void appendNull() { append(kNull, 0); }
    void appendNumber(double value);
    // `column` is the cell's column: a text equal to one lately kept for it is kept once.
    void appendText(int column, const QString& text);
    // The same from the text's UTF-8 bytes, as the database hands them: kept as they come,
    // made a QString only when the cell is read.
    void appendUtf8(int column, QByteArrayView bytes);
    // Puts the rows of `columns` cells in the order `order` gives (row indexes).
    void reorderRows(const std::vector<int>& order, int columns);
    // Whether the cell holds a number, and its value.
    std::optional<double> number(size_t index) const;
    // Whether two cells are known to hold the same value: the same number, both NULL, or
    // a text kept once for both (a run of equal texts down a column). False says nothing.
    bool kept(size_t a, size_t b) const
    {
        return kinds_[a / kBlock][a % kBlock] == kinds_[b / kBlock][b % kBlock] &&
               payloads_[a / kBlock][a % kBlock] == payloads_[b / kBlock][b % kBlock];
    }

private:
    enum Kind : quint8 { kNull, kNumber, kText };
    static constexpr size_t kBlock = 8192;   // cells per block
    static constexpr size_t kChars = 65536;  // bytes per block of text (UTF-8)
    static constexpr quint64 kNoText = ~quint64(0);
    void append(Kind kind, quint64 payload);
    const char* chars(quint64 payload) const;

    std::vector<std::vector<quint64>> payloads_;  // a number's bits, or where a text's characters are
    std::vector<std::vector<quint8>> kinds_;
    std::vector<std::vector<char>> chars_;
    std::vector<std::array<quint64, 4>> recent_;  // per column: texts kept lately
    std::vector<int> nextRecent_;
    size_t size_ = 0;
};

// What a listing or a search read: the column names, the cells row by row (an empty
// text for a NULL), the document of each row (none when its type code is no document
// type), the totals and the texts of the total boxes (none for a search, which leaves
// the boxes as they were), and the widths the grid takes afterwards.
struct Listing {
    QStringList fields;
    Cells cells;
    std::vector<std::optional<ListedDoc>> docs;
    Totals totals;
    std::vector<TotalBox> boxes;
    std::vector<ColumnWidth> widths;

    int columnCount() const { return int(fields.size()); }
    int rowCount() const { return int(docs.size()); }
    QString cell(int row, int column) const { return cells.text(size_t(row) * size_t(fields.size()) + size_t(column)); }
    // The cell as read: a number as a double, a text as a QString, a NULL as no value.
    QVariant value(int row, int column) const;
    int columnOf(const QString& name) const;  // case ignored; -1 when there is none
    QStringList row(int row) const;
};

// A click on the list's header: the rows ordered by `column`, ascending, each row with
// its document; a cell holding a number (or a text that is wholly one) compares by value
// with another such cell, any other pair as texts. Equal cells keep their order.
void sortRows(Listing& listing, int column);

struct ListResult : Outcome {
    Listing listing;
};

// The member's data: the view it lists, the columns it selects ("*": all of them),
// whether the date range applies, its totals rule and the boxes that show them.
struct ListingSpec {
    ListKind kind;
    QString source;   // the view
    QString columns;  // the select list
    DocTable table;   // where the listed documents live
    bool dateRange = true;
    TotalsRule totals = TotalsRule::None;
    QStringList boxes;  // subtotal, tax, total boxes (or the single one); empty: none
    QString countBox;   // the box that shows the number of rows listed ("Label8")
    std::vector<ColumnWidth> widths;
    QString order;  // the ORDER BY; the purchases and the sales lines choose theirs by the filter
};
const ListingSpec& specOf(ListKind kind);

// "&Mostrar" of a register: its listing for the filter. A date box that holds no date
// gives "La fecha inicial "x" no es una fecha. Escríbala como dd/mm/aaaa." (or "final")
// and lists nothing; a failing read gives a Spanish message (details in the error log).
// frmcontrol1 lists every sales document (no date range, no totals).
ListResult list(QSqlDatabase db, ListKind kind, const Filter& filter);

// --- Special listings -----------------------------------------------------------
// "Ver los anulados" (frmcontrol3, frm_repdetventas1): the lines of annulled documents
// (contab 1) of the date range whose stock book begins with filter.stockBook; by
// number when modoInventario is 2, else by line id. The totals are not touched.
ListResult annulledLines(QSqlDatabase db, ListKind kind, const Filter& filter);
// "Solo Facturas pendientes" (frmcontrol2a): the invoices of the date range whose
// state is "Por Cancelar", by number, with the window's totals.
ListResult pendingInvoices(QSqlDatabase db, const Filter& filter);
// "Ver ultimos 5" (frmcontrol_compra): the five purchases of highest number, listed
// by number, with the totals and the count.
ListResult lastPurchases(QSqlDatabase db);

// --- Searches (the total boxes keep what the last listing wrote) -----------------
// "Doc interno" of the sales registers (consul_ventas1) and "Nro Doc interno." of the
// purchase register (consul_compras1): the documents numbered with the number `typed`
// starts with (0 when none), by number.
ListResult byInternalNumber(QSqlDatabase db, ListKind kind, const QString& typed);
// "Nro Guia" of the sales registers: the documents whose guide number is `typed`
// exactly as typed, by number. In the sales-line registers: the lines whose guide
// number begins with `typed` and whose stock book begins with filter.stockBook, by date.
ListResult byGuideNumber(QSqlDatabase db, ListKind kind, const QString& typed, const Filter& filter = {});
// The supplier's document of the purchase register: the purchases of supplier
// document kind `kindCode` ("F", "G") numbered with the number `typed` starts with.
ListResult bySupplierDocument(QSqlDatabase db, const QString& kindCode, const QString& typed);
// "ver todos": every document of the register without the date range, lowest date
// first. The sales registers keep the option (Solo Facturas, por cancelar, cancelados)
// and the seller and client prefixes; the purchase register keeps nothing.
ListResult allDates(QSqlDatabase db, ListKind kind, const Filter& filter);

// The searches of the sales-line registers.
enum class LineSearch {
    Serial,          // "Buscar por nro de Serie": serial numbers that begin with the text
    Article,         // "Artículo": article descriptions that contain the text, by date
    Code,            // "Codigo": article codes that contain the text, of the stock book prefix, by date
    Client,          // "Cliente": client names that begin with the text, by date (the second
                     // line view: within the date range)
    InternalNumber,  // "Nro Doc Interno": the lines of the documents numbered with the number
                     // the text starts with
    ListAll,         // "listar todo": the live lines of STK1, by date and code
    ByStock,         // "por Stock": the lines whose stock book begins with filter.stockBook, by date
};
ListResult lineSearch(QSqlDatabase db, ListKind kind, LineSearch by, const QString& typed, const Filter& filter = {});
// "ver su compra": the purchase lines the sold item of row `row` came from (its `detc`).
ListResult purchaseOfSoldLine(QSqlDatabase db, const Listing& listing, int row);
// "ver donde lo compre": the purchase lines whose serial number begins with `serial`,
// as the goods-receipt window lists them.
ListResult purchasesOfSerial(QSqlDatabase db, const QString& serial);

// --- The earliest register's hidden buttons ---------------------------------------
// Command13: the sales documents of clients whose name begins with "B".
ListResult clientsStartingWithB(QSqlDatabase db);
// Command14: the sales documents dated strictly after `desde` and strictly before
// `hasta` (boxes Text8 and Text9, read as boxDates reads them); a box that holds no
// date gives the date reader's message naming it.
ListResult strictlyBetween(QSqlDatabase db, const QString& desde, const QString& hasta);

// --- Helpers the window and the tests share -----------------------------------------
// A listed row whose type code is no document type: the action is refused with this.
QString unknownTypeMessage(const QString& code);
// A total box's text: the soles amount, then the dollars when there are any.
QString sumsText(const CurrencySums& sums);

}  // namespace Registers
