#pragma once
// The document being entered in a document window: its header, its lines, the line
// editor above the grid and the few marks the window keeps. The window's grid is a
// view of this state (DocumentView), never the store of record: the line rules
// change the state, the window redraws the grid from it, and the save and the print
// layouts read it.
//
// Amounts are exact: money in integer cents, quantities and percentages in
// thousandths, each read from the user's text by the parsers below, which refuse a
// text that is no number (a decimal comma included) with the one readers' messages.
#include "documents/model/doc_type.h"
#include "documents/model/totals.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace Documents {

using Cents = qint64;

// A quantity in thousandths of a unit (5.5 units are 5500).
struct Quantity {
    qint64 thousandths = 0;
    friend bool operator==(Quantity, Quantity) = default;
    friend auto operator<=>(Quantity, Quantity) = default;
};

// A percentage in thousandths of a percent (12.345 % is 12345).
struct Percent {
    qint64 thousandths = 0;
    friend bool operator==(Percent, Percent) = default;
};

// Upper bounds of what a line may hold: a small shop's amounts, far below the range
// where a line's arithmetic could overflow.
inline constexpr Cents kMaxPrice = 999'999'999;                 // 9,999,999.99
inline constexpr qint64 kMaxQuantityThousandths = 999'999'999;  // 999,999.999
inline constexpr qint64 kMaxPercentThousandths = 100'000;       // 100 %

// A number read from a box, or the Spanish message that says why it is not one.
template <class T>
struct Parsed {
    std::optional<T> value;
    QString message;
    explicit operator bool() const { return value.has_value(); }
};

// The user's text as an amount, through the one money and quantity readers
// (values/money_text.h, values/quantity_text.h) and their messages. An empty text (or
// blanks) is 0; otherwise the whole text must be a number with a point as the decimal
// separator and no more decimals than the unit holds, from 0 up to the bound. `what`
// names the box in the message, with its article and a capital ("El precio", "La cantidad").
Parsed<Cents> parseCents(const QString& text, const QString& what);
Parsed<Quantity> parseQuantity(const QString& text, const QString& what);
Parsed<Percent> parsePercent(const QString& text, const QString& what);

// "12.50", "-5.00": two decimals, a point, no thousands separator.
QString centsText(Cents c);
// "5", "5.5", "0.125": as few decimals as the quantity needs.
QString quantityText(Quantity q);
// "10.00", "12.35" (rounded half away from zero to two decimals).
QString percentText(Percent p);
// "0", "10", "12.345": as few decimals as the percentage needs, as a box shows it.
QString percentPlainText(Percent p);

// n / d rounded half away from zero, for d > 0.
qint64 roundedQuotient(qint64 n, qint64 d);
// A product's price times a quantity, to the cent (half away from zero).
Cents timesQuantity(Cents unitPrice, Quantity q);
// A percentage of an amount, to the cent (half away from zero).
Cents percentOf(Cents amount, Percent p);

// The currency of the document, and the one a product is priced in.
enum class Currency { None, Soles, Dolares };
// "Soles" and "Dolares" as the currency list names them; any other text is None.
Currency currencyNamed(const QString& text);
// The letter a product's price currency is kept as: 'S' soles, 'D' dollars; any other
// letter is None.
Currency currencyOfLetter(QChar letter);

// A line's unit price and discount as entered, in its product's own currency.
struct OwnPrice {
    Cents unitPrice = 0;
    Cents discount = 0;
};

// One line of the document: the sixteen columns of the line grid and the currency
// its product is priced in. The grid's column numbers are given beside each field.
struct Line {
    int number = 0;              // 0  "Lin": the row the line took when appended
    QString article;             // 1  " Artículo"
    QString store;               // 2  " Local": store of the product's stock row
    Quantity quantity;           // 3  "Cantidad"
    Cents unitPrice = 0;         // 4  "Precio Unit.", in the document's currency
    Percent discountPercent;     // 5  "% Desc."
    Cents discount = 0;          // 6  "Descuento", in the document's currency
                                 // 7  "Importe": amount()
    QString productId;           // 8  id_articulo
    QString use;                 // 9  "uso": "SERVICIO_" on a service line
    QString measureKind;         // 10 "tipo medida": "unidades" for loose units
    QString unitName;            // 11 "unid medida"
    QString warranty;            // 12 "garantia"
    Cents purchasePrice = 0;     // 13 "precio compra"
    qint64 purchaseLineId = 0;   // 14 "id_comp": purchase line of a serial item, 0 none
    QString serial;              // 15 "nro serie"
    QChar priceCurrency = u'S';  // the product's own currency letter, kept with the line
    std::optional<OwnPrice> ownPrice;  // known for a line entered in this window, not for one read back
    bool taxIncluded = false;          // the price includes the IGV (a purchase line's "IGV incluido")

    // Unit price times quantity less the discount, to the cent.
    Cents amount() const { return timesQuantity(unitPrice, quantity) - discount; }
    bool isService() const { return use == QLatin1String("SERVICIO_"); }
};

inline constexpr int kLineColumns = 16;
inline constexpr int kCashDeskColumns = 11;  // the cash desk's grid stops at column 10

// The header text of a column of the line grid (row 0).
QString lineGridHeader(int column);

// The line editor above the grid: what the user typed (quantity, price and discount
// stay text until they are accepted) and the product the search put in it.
struct LineEditor {
    QString article;                                // Text12; empty means no product in the editor
    QString quantity;                               // Text11
    QString unitPrice;                              // Text29, in the product's currency
    QString discountPercent = QStringLiteral("0");  // Text30
    QString discount = QStringLiteral("0");         // Text35, in the product's currency
    QString productId;                              // Text31
    QString store;                                  // Text32
    QString use = QStringLiteral("D");              // Text15
    QString measureKind;                            // Text44
    QString unitName;                               // Text50
    QString warranty;                               // Tgaran
    Cents purchasePrice = 0;                        // T51
    qint64 purchaseLineId = 0;                      // TidCompra
    QString serial;                                 // Tserie1
    QChar priceCurrency = u'S';                     // Label48
    bool taxIncluded = false;                       // Cincluido "Incluido IGV" (purchase windows)

    bool empty() const { return article.isEmpty(); }
    friend bool operator==(const LineEditor&, const LineEditor&) = default;
};

enum class StockBook { One, Two };             // STK1 / STK2: the stock book the search reads
enum class SaveMark { None, Pending, Saved };  // nothing to save, "grabar", "grabo"

struct Customer {
    QString id, name, address, phone, fax, ruc;
    Percent discount;
};
// The name a document's customer or supplier carries when none was chosen.
inline QString anonymousName() { return QStringLiteral("ANONIMO"); }
// What the R.U.C. box shows for a party with no tax number.
inline QString taxNumberFiller() { return QStringLiteral("0000000"); }
struct Seller {
    QString id, name;
};

struct DocumentHeader {
    std::optional<DocType> type;
    qint64 number = 0;
    QDate date;
    QDate dueDate;
    Customer customer;
    Seller seller;
    Currency currency = Currency::Soles;  // Combo3
    bool credit = false;                  // Option2 rather than Option1
    QString handOver;                     // the hand-over detail (forma_pago), where the window gives one
};

struct DocumentFlags {
    bool servicesMode = false;  // modo_servicios: the services picker's lines may repeat
    StockBook stockBook = StockBook::One;
    bool stockBookLocked = false;  // set by the first press of ">>"
    bool currencyLocked = false;   // set by the first line handed over
    bool incoming = false;         // Check3 "INGRESO A ALMACEN" of the store guide
    bool headerLocked = false;     // Frame1 disabled by the save
    SaveMark save = SaveMark::None;
};

// The stored document a window shows, once it is opened: its type and number as its
// rows hold them, and the state its header keeps ("Anulado", "Cancelado", ...). What
// an annulment or a conversion acts on; choosing another type in the list does not
// change it.
struct StoredKey {
    DocType type = DocType::Factura;
    qint64 number = 0;
    QString state;
};

// The figures a stored document was saved with, as its header keeps them. A document
// opened shows these, not figures worked out again from today's options and rate.
struct StoredTotals {
    Cents subTotal = 0;
    Cents tax = 0;
    Cents total = 0;
    Cents discount = 0;  // the discount on the whole document, apart from the lines' own
    Cents freight = 0;
    Totals::TaxMode mode = Totals::TaxMode::Added;  // the IGV mode the figures were worked out in
};

struct DocumentState {
    DocumentHeader header;
    std::optional<StoredKey> stored;         // set by opening a stored document
    std::optional<StoredTotals> storedTotals;  // set with it; dropped once its lines or type change
    DocumentFlags flags;
    Percent defaultDiscount;       // TxtDesc: applied to every line of the document
    std::vector<Line> lines;       // grid row r holds lines[r - 1]
    int savedLines = 0;            // the first lines already saved (fila_sin_grabar - 1)
    std::optional<int> modifying;  // index of the line being modified
    LineEditor editor;

    bool isSaved(int index) const { return index < savedLines; }
    // The grid row of the next appended line (fila_siguiente / fila_libre).
    int freeRow() const { return int(lines.size()) + 1; }
};

// What the save calls once the lines are written: every line now stands saved.
void markLinesSaved(DocumentState& doc);

// The grid as the windows and the print layouts read it: one row per line, the
// cells as text. The cash desk shows eleven columns whose column 0 holds the
// quantity; every other member shows sixteen with the line number in column 0.
class DocumentView {
public:
    enum class Grid { Lines, CashDesk };
    explicit DocumentView(const DocumentState& doc, Grid grid = Grid::Lines) : doc_(doc), grid_(grid) {}
    int lineCount() const { return int(doc_.lines.size()); }
    int columnCount() const { return grid_ == Grid::CashDesk ? kCashDeskColumns : kLineColumns; }
    const Line& line(int index) const { return doc_.lines.at(size_t(index)); }
    // The text of a cell; index 0 is the first line (grid row 1).
    QString cell(int index, int column) const;
    const DocumentHeader& header() const { return doc_.header; }

private:
    const DocumentState& doc_;
    Grid grid_;
};

// The totals' input of the document: its lines (already in the document's currency),
// its currency, the day's rate and whether it is an invoice. The tax mode and switch are
// the window's choice and keep their defaults here.
Totals::Input totalsInput(const DocumentState& doc, const Totals::Decimal& exchangeRate = {});

}  // namespace Documents
