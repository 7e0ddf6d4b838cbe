#pragma once
// The product search of the document windows, without widgets: which view and rows
// each search lists, the grid layouts the window applies to them, the unsold serial
// items of an article, what accepting a row puts into the line editor, and the small
// state each window keeps between searches.
//
// Every search reads its rows and finishes its statement before it returns; a
// database failure comes back as a refused result with a Spanish message (the details
// go to the error log), never as an exception, so the window stays usable.
#include "base/outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace DocSearch {

// ---- the sale-product row --------------------------------------------------------
// A product search lists whole rows of consulta_para_ventas (stock book 1) or
// consulta_para_ventas2 (stock book 2), all columns in the view's order. Readers take
// cells by these positions, the same in both views: the positions are the contract.
enum SaleColumn : int {
    ColCode = 0,           // id_articulo
    ColBeside1 = 1,        // grupo: shown beside the description in some layouts
    ColBeside2 = 2,        // subgrupo: written before the description in some windows
    ColName = 3,           // articulo
    ColPackages = 4,       // stock in whole packages, in the view's stock book
    ColStore = 7,          // cod_local of the stock row
    ColUse = 8,            // cod_u of the stock row ("SERVICIO_" skips the stock check)
    ColUnit = 10,          // unit of measure of a package
    ColMinStock = 11,      // shown only
    ColPackagePrice = 12,  // price of a package
    ColUnitPrice = 13,     // price of a loose unit
    ColCurrency = 15,      // its first letter: "S" Soles, "D" Dolares
    ColPurchasePrice = 17,
    ColLooseUnits = 19,   // stock in loose units
    ColKind = 22,         // mostrar: "2" marks a composite
    ColTaxIncluded = 24,  // 1 when the price includes IGV
    ColPrice1 = 25,       // two further sale prices
    ColPrice2 = 26,
    SaleColumnCount = 27,  // the least a sale-product row holds
};

// A serial row: one purchase line of det_doc_compra as the serial list shows it.
enum SerialColumn : int {
    SerCode = 0,       // id_articulo
    SerName = 1,       // articulo
    SerUnitPrice = 2,  // precio_unit
    SerAmount = 3,     // importe
    SerWarranty = 4,   // garantia
    SerState = 5,      // est: 0 not sold out, 1 sold out
    SerLine = 6,       // id_detc, the purchase line's key
    SerNumber = 7,     // serie
    SerUnsold = 8,     // cant_stk
    SerialColumnCount = 9,
};

enum class StockBook { First, Second };  // the window's STK1 / STK2
// The view of a stock book's sale-product rows.
QString saleView(StockBook book);

// ---- what differs between the windows ----------------------------------------------
enum class SearchKey { Name = 0, Code = 1 };  // busqueda_producto's values
enum class Shown { NotHidden, ShownOnly };    // mostrar <> 3 / mostrar = 1
enum class Supplies { Excluded, Only };       // grupo <> / = "INSUMOS"
enum class GroupSearch { WithDescription, WithoutDescription, OneQuery };
enum class BeforeName { Never, OnAlternativeGrid, Always };  // column 2 before the description

// The inputs that make one window's search differ from another's: a window builds it
// from its profile and its own options, never from its name.
struct SearchFilter {
    // Which rows the searches list.
    QString store;                           // local_predefinido: rows of this store only
    StockBook book = StockBook::First;       // the window's stock-book option
    Shown shown = Shown::ShownOnly;          // the search by name or code
    Supplies supplies = Supplies::Excluded;  // the search by name or code
    bool nameOnly = false;                   // no name/code choice: every search is by name
    bool groupOrder = false;                 // by grupo, subgrupo, articulo instead of articulo
    GroupSearch groupSearch = GroupSearch::WithoutDescription;
    // What the search by serial number puts into the editor.
    bool unitChoice = true;  // the window has "Por Paquetes" / "Por Unidades"
};

// ---- searches ----------------------------------------------------------------------
enum class Listed { Products, SerialItems, Orders };

// A search's statement: its SQL with "?" placeholders, the values bound to them and
// the view or table it reads (named in a failure).
struct Query {
    QString sql;
    QVariantList params;
    QString table;
};

// What a search read: the column names and every row as the texts a grid shows. A
// refused result (ok false) changed nothing and the window keeps its grid.
struct SearchResult : Outcome {
    Listed listed = Listed::Products;
    bool ran = true;               // false: nothing to search for (the grid keeps its rows)
    std::optional<SearchKey> key;  // the key of a search by name or code
    QStringList columns;
    std::vector<QStringList> rows;
};

// The rows of the store whose name (key Name) or code (key Code) begins with `text`,
// in the filter's stock book, shown level and supplies rule, ordered by name (or by
// group, sub-group and name). A "*" or "?" typed keeps its wildcard meaning; every
// other character is matched as itself. A window without the name/code choice always
// searches by name; the result says which key was used.
SearchResult byNameOrCode(QSqlDatabase db, const SearchFilter& filter, const QString& text, SearchKey key);
// Its statement, with the key the filter allows.
Query nameOrCodeQuery(const SearchFilter& filter, const QString& text, SearchKey key);

// The cash desk's waiting orders: one column, nro_orden, one row per order.
SearchResult waitingOrders(QSqlDatabase db);

// The advanced search: the typed group (its beginning, or all of it in the one-query
// form, which never lists the supplies), sub-group and description (contained), in the
// store and the filter's stock book, shown level 1. In the two-query forms nothing runs
// (ran false) while group and sub-group are both empty.
struct GroupQuery {
    QString group;
    QString subgroup;
    QString description;
};
SearchResult byGroup(QSqlDatabase db, const SearchFilter& filter, const GroupQuery& query);
// The groups the advanced search offers: every group of the catalogue but the
// supplies, each once, by name. Throws DbError.
QStringList saleGroups(QSqlDatabase db);

// The code box: the rows of the store, in the filter's stock book, whose code begins
// with `code`, shown level 1, every group, ordered by code.
SearchResult byCodeBox(QSqlDatabase db, const SearchFilter& filter, const QString& code);

// The stock row of one product by its key (code, store and use), in the stock book
// given, whatever its group and shown level: the stock a line of it is checked against.
SearchResult stockRow(QSqlDatabase db, StockBook book, const QString& productId, const QString& store,
                      const QString& use);

// The unsold serial items of an article: its purchase lines not sold out, by purchase
// number. An article without one is refused with the message that tells the user to
// untick the serial option; the window then lists the products again.
SearchResult serialItems(QSqlDatabase db, const QString& articleCode);

// ---- accepting a row -----------------------------------------------------------------
// What the user set in the window when accepting.
struct AcceptInput {
    bool looseUnits = false;                 // "Por Unidades" on (windows with the unit choice)
    bool alternativeGrid = false;            // formato_grilla 3
    QString discount = QStringLiteral("0");  // the document's discount percent (TxtDesc)
};

// The line editor's fields a product fills (the field it goes to in brackets). A
// field left empty (nullopt) is not written: the editor keeps what it held.
struct ProductPick {
    QString id_articulo;                 // Text31
    QString articulo;                    // Text12
    QString precio;                      // Text29
    QString cantidad;                    // Text11: "1"
    QString moneda;                      // Label48: "S" or "D"
    QString cod_local;                   // Text32
    QString cod_u;                       // Text15
    QString stock;                       // Text43: the stock to check the quantity against
    QString precio_compra;               // T51
    std::optional<QString> tipo_medida;  // Text44: "medida" or "unidades"
    std::optional<QString> medida;       // Text50
    bool igv_incluido = false;           // show T52 ("INCLUIDO  IGV")
    QString descuento;                   // Text30: the document's discount
    std::optional<QString> serie;        // Tserie1
};

// The description a product row puts into the line editor: its name, or column 2, a
// blank and the name where the window writes column 2 before it (always, or with the
// alternative grid).
QString describedArticle(const QStringList& row, BeforeName rule, bool alternativeGrid);

// The fields a serial item adds to the product in the editor.
struct SerialPick {
    QString garantia;  // Tgaran
    QString id_detc;   // TidCompra
    QString serie;     // Tserie1
};
struct SerialAcceptance : Outcome {
    SerialPick item;
};
// A serial row accepted. Its purchase line is read again: a line sold out since the
// list was shown (by this or another PC) is refused, as is a row that is no serial item.
SerialAcceptance acceptSerialItem(QSqlDatabase db, const QStringList& row);

// The barcode search: the first unsold purchase line carrying `serial` (by purchase
// number) gives the article, taken from the store's rows in the filter's stock book
// (the first by name) into the editor, with the item's warranty, line and serial
// number. Refused when no purchase line carries it, when every one is sold out, or
// when the article's stock is zero.
struct SerialNumberAcceptance : Outcome {
    ProductPick pick;
    SerialPick item;
};
// Its first statement: the purchase lines carrying the serial number, by purchase number.
Query serialLinesQuery(const QString& serial);
SerialNumberAcceptance bySerialNumber(QSqlDatabase db, const SearchFilter& filter, const QString& serial,
                                      const AcceptInput& input);

// The quantity typed as a fraction (numerator / denominator) for the quantity box,
// "0.00". A zero (or unreadable) denominator is refused.
struct FractionResult : Outcome {
    QString quantity;
};
FractionResult fractionQuantity(const QString& numerator, const QString& denominator);

// ---- the grid's layouts ------------------------------------------------------------
// A column's width in twips (none: it is shown at the width it has; 2 hides it but keeps
// it readable by position) and its header (empty: the view's column name). A column the
// layout does not name carries values for the program only: the grid keeps it hidden,
// still readable by position.
struct ColumnStyle {
    int column = 0;
    std::optional<int> width;
    QString header;
};
using GridLayout = std::vector<ColumnStyle>;

// How a window lays out its grid.
struct GridStyle {
    BeforeName beside = BeforeName::Never;  // columns 1 and 2 shown beside the description
    bool production = false;                // the production window's wide layout
    bool showsKind = false;                 // column 22 shown, 200 twips
    bool hidesMinStock = false;             // column 11 hidden
};
// After a search by name or code (the code column shows only for a code search).
GridLayout nameOrCodeLayout(const GridStyle& style, SearchKey key, bool alternativeGrid);
GridLayout groupLayout(const GridStyle& style);
GridLayout codeBoxLayout(const GridStyle& style);
// After the serial list: the code column shows only after a search by code (after a
// search by name the window makes column 1 current).
GridLayout serialLayout(SearchKey key);

// ---- the state a window keeps --------------------------------------------------------
// One per window: what its grid lists now (which decides how the next accept reads the
// current row), its own serial-number switch and the key of its last search by name or
// code. Nothing here is shared with another window.
class SearchState {
public:
    explicit SearchState(bool serialSwitch = false) : serialSwitch_(serialSwitch) {}

    // "Con numero de Serie" of this window.
    bool serialSwitch() const { return serialSwitch_; }
    void setSerialSwitch(bool on) { serialSwitch_ = on; }

    // The grid took a search's rows. A refused search changed nothing; any search that
    // lists products ends serial mode, so a product row is never read as a serial item.
    void show(const SearchResult& result);
    Listed listed() const { return listed_; }
    bool serialMode() const { return listed_ == Listed::SerialItems; }

    // After a product is accepted: whether its unsold serial items are listed next.
    bool listsSerialItemsNext() const { return serialSwitch_; }

    // The key of this window's last search by name or code (Name until the first).
    SearchKey key() const { return key_; }

private:
    bool serialSwitch_ = false;
    Listed listed_ = Listed::Products;
    SearchKey key_ = SearchKey::Name;
};

// The serial switch of a window being opened: on when serial numbers are recorded
// (modo_inventario 1) or, in the windows that follow the business kind, when the
// business has serial numbers and warranty (rubro_negocio 2); off when the window is
// opened from the stock listing.
struct SerialSetup {
    qint16 modo_inventario = 0;
    qint16 rubro_negocio = 0;
    bool followsBusinessKind = false;
    bool fromStockListing = false;
};
bool serialSwitchAtOpening(const SerialSetup& setup);

}  // namespace DocSearch
