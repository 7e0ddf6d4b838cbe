#pragma once
// The line editor's rules: a product into the editor, the editor handed to the grid
// (">>"), appending with the repetition check, taking a line back for modification,
// writing it back, deleting and clearing. Each rule works on a DocumentState and
// returns an Outcome whose messages are the exact Spanish texts the window shows;
// nothing here reads the database or touches a widget. What differs between the
// document windows is a LineEditorConfig, and what the caller read elsewhere (the
// day's rate, the settings switches, the product's stock) comes in a LineContext.
#include "base/outcome.h"
#include "catalog/purchase_line.h"
#include "catalog/service_line.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"

#include <QStringList>

namespace Documents {

// Which quantity check ">>" makes against the stock of the product in the editor.
enum class StockCheck {
    None,               // no check at all
    UnlessSwitchedOff,  // skipped for services and while sin_control_stock is 1
    ServicesExempt,     // skipped for services only, whatever sin_control_stock holds
};

// How the append step refuses a product already on a line.
enum class RepeatRule {
    None,           // a product can be appended any number of times
    ProductOnly,    // the product id alone, whatever the serial number settings
    SerialByTrade,  // with serial numbers (modo_inventario 1) another serial of the same
                    // product passes only when rubro_negocio is 2
    SerialAllowed,  // with serial numbers another serial of the same product passes
};

// When the append step writes the purchase line (column 14) and the serial (15).
enum class SerialColumns {
    None,              // the cash desk's grid has no such columns
    SerialAlways,      // the serial always; the purchase line under either switch
    InventoryOrTrade,  // both under modo_inventario 1 or rubro_negocio 2
    InventoryOnly,     // both under modo_inventario 1
};

// What a document window's line editor does differently from the others.
struct LineEditorConfig {
    StockCheck stockCheck = StockCheck::UnlessSwitchedOff;
    bool incomingSkipsStockCheck = false;  // no check while the store guide takes goods in
    bool documentDiscount = true;          // the editor has the document discount (TxtDesc)
    RepeatRule repeats = RepeatRule::SerialByTrade;
    bool servicesModeSkipsRepeats = true;  // services picked from the picker may repeat
    SerialColumns serialColumns = SerialColumns::InventoryOrTrade;
    bool locksStockBook = true;           // ">>" fixes the stock book
    bool locksCurrency = true;            // the first line fixes the document's currency
    bool keepsEditorAfterAccept = false;  // the accepted product stays in view
    bool clearsUnitOnAppend = false;      // the unit name is emptied after an append
    bool purchaseWords = false;           // an empty editor is refused in the purchase windows' words
    // What the member's profile says of the products it takes (lineRulesOf fills them).
    bool refusesZeroStock = true;  // a product whose stock is 0 is refused
    bool forcesZeroPrice = false;  // the price "0" goes into the editor
    bool marksComposites = false;  // the product's kind (a composite's "2") goes to the serial box
    // The price box is a list: a product put into the editor offers its further sale
    // prices there (also one then refused), its price shown.
    bool listsPrices = false;
    // The purchase windows' own rules: a line needs a product picked (its code), and in
    // serial mode (modo_inventario 1) its serial number; with "varios nro de serie"
    // ticked (LineContext::severalSerials) an appended line leaves its product, quantity,
    // price and warranty in the editor for the next serial number of the same product.
    bool requiresProductId = false;
    bool requiresSerial = false;
    bool severalSerials = false;

    // The members, one constant each.
    static LineEditorConfig sales();            // the sales documents (two and three)
    static LineEditorConfig salesWithSerial();  // the first sales document: serial always written
    static LineEditorConfig storeGuide();       // the store guide
    static LineEditorConfig orders();           // purchase order and order note
    static LineEditorConfig paint();
    static LineEditorConfig supplies();
    static LineEditorConfig production();
    static LineEditorConfig cashDesk();
    // The purchase from a supplier: no stock check, repeated by code (and serial in serial
    // mode), the serial required in serial mode, "varios nro de serie".
    static LineEditorConfig purchase();
    // The return to a supplier: as the purchase, repeated by code alone, no serial asked.
    static LineEditorConfig purchaseReturn();
};

// A member's line rules: its editor's own rules with what its profile says of the
// products it takes (zero stock, forced price, composites).
LineEditorConfig lineRulesOf(const DocWindowProfile& profile, LineEditorConfig rules);

// The stock of the product in the editor, as the search or the stock module read it
// from the store, in the unit being sold (loose units or whole packages).
struct StockInfo {
    Quantity available;
};

// What the caller read outside the document: the day's rate, the settings switches
// and the product's stock.
struct LineContext {
    qint64 rateMicros = 0;         // tipo_cambio, soles per dollar, in millionths (the rate as read)
    bool stockControlOff = false;  // sin_control_stock is 1
    int inventoryMode = 0;         // modo_inventario
    int tradeMode = 0;             // rubro_negocio
    StockInfo stock;
    bool severalSerials = false;  // "varios nro de serie" ticked, where the rules offer it
};

// The messages the line editor shows.
namespace LineMessages {
inline const QString noProduct = QStringLiteral("DEBE ESCOGER UN PRODUCTO");
// The purchase windows' own words for an editor left empty, spelt as they always were.
inline const QString noProductPurchase = QStringLiteral("ESJA UN PORDUCTO");
inline const QString overStock = QStringLiteral("LA CANTIDAD NO PUEDE SER MAYOR AL STOCK ACTUAL, EL SOTCK ES DE ");
inline const QString currencyError = QStringLiteral("ERROR EN LA DEFINICION DE MONEDA");
inline const QString repeated =
    QStringLiteral("El artículo está repetido. Si quiere modificar el artículo pulse el botón correspondiente.");
inline const QString repeatedSerial = QStringLiteral("El artículo y el nro de serie están repetidos. ");
inline const QString blank = QStringLiteral("esta en blanco");
inline const QString noPrice = QStringLiteral("El precio está en blanco: escriba el precio de la línea.");
inline const QString zeroStock = QStringLiteral("NO SE PUEDE VENDER, PORQUE EL STOCK ES CERO");
// "Por Unidades" on a product with no loose unit: what the user can do instead.
inline const QString noLooseUnits = QStringLiteral(
    "NO HAY UNIDADES SUELTAS DE ESTE PRODUCTO: VENDALO \"Por Paquetes\" O ABRA UN PAQUETE CON \"Desempacar\"");
inline const QString zeroRate = QStringLiteral("El tipo de cambio es cero: no se puede convertir el precio.");
inline const QString savedNoModify = QStringLiteral("La línea ya está grabada: no se puede modificar.");
inline const QString savedNoDelete = QStringLiteral("La línea ya está grabada: no se puede eliminar.");
inline const QString noQuantity = QStringLiteral("La cantidad debe ser mayor que cero.");
inline const QString noSerial = QStringLiteral("debe poner el nro de serie");
// The discount of a line is at most its price times its quantity, shown after the text.
inline const QString discountOverAmount =
    QStringLiteral("El descuento no puede ser mayor que el importe de la línea: ");
}  // namespace LineMessages

// A product (or a serial item of it) as the search hands it to the editor.
struct ProductPick {
    QString productId, article, store, use, measureKind, unitName;
    Cents unitPrice = 0;  // in the product's currency
    Cents purchasePrice = 0;
    QChar priceCurrency = u'S';
    Quantity stock;    // in the unit being sold
    QString warranty;  // a serial item's purchase line
    qint64 purchaseLineId = 0;
    QString serial;
    QString kind;               // the product's `mostrar`: "2" marks a composite
    QStringList furtherPrices;  // its two further sale prices, offered where the price box lists them
};

// The search puts a product into the editor: quantity 1, the document's discount
// percentage, the product's price (or "0" where the member forces it), and where the
// member marks composites, the product's kind as its serial number (a serial item's
// own number wins). A product with no stock is refused where the member refuses it,
// and the editor is left alone.
Outcome takeProduct(DocumentState& doc, const LineEditorConfig& config, const ProductPick& pick);

// Enter in the discount percentage box: the discount amount becomes price × quantity
// × percentage, to the cent, in the editor's currency. Refused (the editor unchanged)
// when a box holds no number.
Outcome computeLineDiscount(DocumentState& doc);

// How ">>" ended: nothing handed over, a line appended, or the modified line written.
struct AcceptOutcome : Outcome {
    enum class Handed { Nothing, Appended, Modified } handed = Handed::Nothing;
    int row = 0;  // the grid row the line stands in when handed over
};

// ">>": the editor becomes a line of the grid. In order: the stock book is fixed; an
// empty editor is refused; the document's discount is applied; the quantity is checked
// against the stock the caller read (less what the document's other unsaved lines of
// the product already hold; the line being modified does not count against itself); the
// price and discount are brought into the document's currency; then the line is
// appended, or written over the line being modified. A refusal at any step leaves the
// grid, the editor's typed texts and the modify mode as they were, so the user corrects
// and presses again. On success the editor is emptied, the modify mode ends and the
// document's currency is fixed.
AcceptOutcome acceptEditor(DocumentState& doc, const LineEditorConfig& config, const LineContext& ctx);

// The append step on a line already in the document's currency: the repetition check,
// then the line takes the next row with its row number.
Outcome appendLine(DocumentState& doc, const LineEditorConfig& config, const LineContext& ctx, Line line);

// A product picker's pick written into the line editor: code, description, quantity,
// the price's currency letter (`noLetter` when the pick has none), store, use, unit and,
// when the pick has one, the price. What else a window takes from a pick is its own.
void takePickInto(LineEditor& e, const PurchasePick& pick, QChar noLetter);
// A service handed over by the services pickers written into the line editor: code,
// description, price, quantity, currency letter ("S" when it has none), store and use.
void takeServiceInto(LineEditor& e, const ServiceLineFields& line);

// "&Modificar" on a grid row (1 is the first line): the line goes into the editor with
// every field it has, its price and discount turned back into its own product's
// currency, and the modify mode starts on it. Row 0 (the header), a row with no line
// and an already saved line are refused.
Outcome loadLineForModify(DocumentState& doc, const LineEditorConfig& config, const LineContext& ctx, int row);

// The write-back step on a line already in the document's currency: a product that
// stands on another line is refused by the append step's rule (the line never counts
// against itself); otherwise the line being modified takes every field of `line` (its
// product's use, unit, purchase line, serial and cost included) and keeps its number.
Outcome writeModifiedLine(DocumentState& doc, const LineEditorConfig& config, const LineContext& ctx, Line line);

// "Terminar Modif": the modify mode ends, nothing is written, the editor keeps its texts.
void endModify(DocumentState& doc);

// "&Eliminar" on a grid row: the line goes and the lines below move up, keeping their
// numbers. Row 0, a row with no line and an already saved line are refused. A line being
// modified below the deleted one is followed to its new row; deleting the line being
// modified ends the modify mode.
Outcome deleteLine(DocumentState& doc, const LineEditorConfig& config, int row);

// "&Limpiar": no lines, no customer name, the editor's boxes empty, the header open
// again and the modify mode ended.
void clearLines(DocumentState& doc);

// The grid row of the first line holding the product id (exact text), 0 when none.
int rowOfProduct(const DocumentState& doc, const QString& productId);

}  // namespace Documents
