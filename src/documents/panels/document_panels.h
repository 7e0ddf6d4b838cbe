#pragma once
// The panels a document window is made of, built with the names the family gives their
// controls, and only where the member's profile row has them. The product search, the
// line editor and the totals own their controls' handlers: they work on the window's
// document state and tell the window through a small host; the other panels only build
// their controls.
#include "base/outcome.h"
#include "documents/model/document.h"
#include "documents/model/product_search.h"
#include "documents/model/profile.h"
#include "documents/model/search_sql.h"
#include "documents/model/totals.h"

#include <QFrame>

#include <functional>
#include <optional>

class FlexGrid;
class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Documents {

// Type, number, date, customer, seller and payment terms (the header frame Frame1).
class HeaderPanel : public QFrame {
public:
    explicit HeaderPanel(QWidget* parent);
    QComboBox* Combo1;  // the type list
    QLabel* typeLabel;  // Label1(2): the type shown as fixed text in the list's place
    QLineEdit* Txtnro;  // the number proposed
    QLineEdit* Tguia;   // the remission-guide number
    QLineEdit* Torden;  // the order-note number
    QLineEdit* txtfecha;
    QLineEdit* Text2;       // customer id (hidden)
    QComboBox* Combo6;      // customer names
    QLineEdit* Text41;      // customer name
    QLineEdit* Text28;      // address
    QLineEdit* Text10;      // telephone
    QLineEdit* Text19;      // fax
    QLineEdit* Text4;       // RUC
    QLabel* rucWarning;     // "Factura sin RUC del cliente", shown while it holds
    QLabel* Label31;        // the customer's discount
    QPushButton* Command2;  // opens the customer pick list
    QComboBox* Combo5;      // seller ids
    QLineEdit* Text39;      // seller id (hidden)
    QRadioButton* Option1;  // "Contado"
    QRadioButton* Option2;  // "Letra"
    QRadioButton* Option9;  // "Cheque"
    QComboBox* Combo3;      // the document's currency, "Soles" or "Dolares"
    QLabel* Label38;        // "Moneda"
    QLineEdit* Text33;      // "S" and Enter turn the lines entered in dollars into soles (Command20)
    QPushButton* Command28;  // "PRODUCTOS  >": shows the product search again
    QFrame* Frame9;         // the bills panel, shown by a credit sale: "Banco :", Tbanco, Command4
    QLineEdit* Tbanco;      // the bank of the bills of exchange, stored with the header
    QPushButton* Command4;  // "formulario de letras >"
};

// What the line editor asks of the window it sits in: ">>" pressed by its name, the
// day's rate, the grid row the user stands on, and what the window shows again when the
// lines change.
class LineEditorHost {
public:
    // Enter in a box that finishes the line presses ">>" (Command23) as the window runs
    // it by its name: the editor's `acceptLine`.
    virtual void addLine() = 0;
    // The day's rate (soles per dollar) a price in the other currency is brought over at.
    virtual Totals::Decimal exchangeRate() const = 0;
    // The row of the line grid the user stands on (1 is the first line, 0 the header).
    virtual int chosenRow() const = 0;
    // ">>" handed a line to the grid: the document waits to be saved ("grabar").
    virtual void lineHanded() = 0;
    // The lines changed (or a refusal was said): the grid and the totals drawn again.
    virtual void linesChanged() = 0;

protected:
    ~LineEditorHost() = default;
};

// The line editor above the grid. It shows the document's editor and reads its boxes
// into it, holds the product put into it (with the stock the search or its stock row
// read), and owns the handlers of its boxes and of the buttons that act on the lines:
// ">>" (Command23, also pressed by Enter in the quantity, the line's discount and the
// warranty) hands the editor to the grid, "&Modificar" takes the chosen line back into the
// editor, "&Eliminar" deletes it, Enter in the line's discount percentage works the
// discount out, "Terminar Modif" ends a modification. What differs between members is
// the line rules of their row (`LineEditorConfig`).
class LineEditorPanel : public QFrame {
public:
    LineEditorPanel(QWidget* parent, DocumentState& doc, LineEditorConfig rules, LineEditorHost& host);
    void read();           // the boxes into the document's editor and default discount
    void show();           // the document's editor in the boxes
    void showModifying();  // Label46 and Command22 follow the modify mode
    void showWarranty(bool shown);  // Tgaran and its label, with serial numbers
    void endModifying();   // Command22 "Terminar Modif"
    void lineDiscount();   // Enter in Text30
    // Puts a product found into the editor (the editor read first, the message said and
    // the editor shown again); false when it was refused.
    bool take(const ProductPick& pick);
    void acceptLine();     // Command23 ">>": the editor becomes a line of the grid
    void modifyLine();     // Command3 "&Modificar": the chosen line into the editor
    void deleteLine();     // Command13 "&Eliminar": the chosen line goes
    // A new or cleared document: no product is held in the editor any more.
    void forgetProduct();

    // The buttons that act on the lines, made where the window lays them out (">>"
    // beside the editor, "&Modificar" and "&Eliminar" under the grid) and run by a click;
    // the window registers the same handlers under their names.
    QPushButton* addAcceptButton(QWidget* parent);  // Command23 ">>"
    QPushButton* addModifyButton(QWidget* parent);  // Command3 "&Modificar"
    QPushButton* addDeleteButton(QWidget* parent);  // Command13 "&Eliminar"

    QLineEdit* Text12;   // article
    QLineEdit* Text11;   // quantity
    QLineEdit* Text29;   // unit price
    QComboBox* priceList = nullptr;  // Text29 as a list of the product's further prices, where the member has it
    QLineEdit* Text30;   // discount percentage of the line
    QLineEdit* Text35;   // discount of the line
    QLabel* Label48;     // the product's currency letter
    QComboBox* Tgaran;   // the warranty of a serial item (shown with serial numbers)
    QLabel* warrantyLabel;  // "Garantia  (meses)", shown with Tgaran
    QLabel* Label46;     // "modificando...", shown while a line is being modified
    QPushButton* Command22;  // "Terminar Modif"

private:
    void wire();
    QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption,
                           void (LineEditorPanel::*handler)());
    LineContext lineContext() const;

    DocumentState& doc_;
    LineEditorConfig rules_;
    LineEditorHost& host_;
    std::optional<ProductPick> picked_;  // the product in the editor, with its stock
};

// What the product search asks of the window it sits in: the line editor is the window's.
class ProductSearchHost {
public:
    // Whether the window has a line editor to take the products found.
    virtual bool takesLines() const = 0;
    // The line editor's boxes read into the document.
    virtual void readEditor() = 0;
    // Puts `pick` into the line editor (the editor read first, the message said and the
    // editor shown again); false when it was refused.
    virtual bool takeFound(const ProductPick& pick) = 0;
    // The editor's article, quantity or warranty changed in the document: shown again.
    virtual void showArticle() = 0;
    virtual void showQuantity() = 0;
    virtual void showWarranty() = 0;
    virtual void focusQuantity() = 0;
    // ">>": the product in the editor becomes a line.
    virtual void addLine() = 0;

protected:
    ~ProductSearchHost() = default;
};

// The product search panel (Frame5): a text, name or code, and the results grid. It owns
// the handlers of its controls: the searches (by name or code, by group, by the code box,
// by a serial number), the pick of a product or of a serial item, the unpacking, the
// package or loose-unit choice and the stock book the searches read. Every search reads
// the stock book chosen (STK1 or STK2, shown with two stock books) until the first ">>"
// of the document fixes it; the discount TxtDesc goes to every product taken after it.
// The grid lays the rows found out by the member's layout and the kind of search. The
// panel changes the window's document state and asks the line editor through
// ProductSearchHost (take this product, show the article, the quantity or the warranty,
// add the line); the window only registers the handlers under their names.
class ProductSearchPanel : public QFrame {
public:
    struct Options {
        DocSearch::GroupSearch groupSearch = DocSearch::GroupSearch::WithoutDescription;
        bool sellsPackages = true;  // Frame6: "&Desempacar", "Por Paquetes", "Por Unidades"
        DocSearch::GridStyle grid{};  // how the grid lays out the products found
        // Whether accepting a product writes the row's column 2 before its description.
        DocSearch::BeforeName articleAfterColumn2 = DocSearch::BeforeName::Never;
    };
    // `doc` is the window's document, `profile` its member's row.
    ProductSearchPanel(QWidget* parent, DocumentState& doc, const DocWindowProfile& profile, ProductSearchHost& host,
                       Options options);
    QLabel* Label53;  // the prompt
    QLineEdit* txtbusqueda;
    QRadioButton* OptNom;  // "Busq por Nombre"
    QRadioButton* Optcod;  // "Busq por Codigo"
    QCheckBox* Cserie;     // "Con numero de Serie": this window's serial switch
    QCheckBox* Check2;     // "Busqueda avanzada": shows Picture2
    QFrame* Picture2;      // the search by group, sub-group and description
    QComboBox* tgrupo;     // the groups but the supplies
    QLineEdit* tsubgrupo;
    QLineEdit* tdescrip;
    QPushButton* Cmdbuscar2;  // "Buscar"
    QPushButton* Command42;   // "<": hides the product search
    QLineEdit* TxtDesc;       // discount percentage of the lines taken from the search
    FlexGrid* MSFlexGrid4;
    QFrame* Frame6;           // the package panel
    QPushButton* Command26;   // "&Desempacar"
    QRadioButton* Option3;    // "Por Paquetes": lines in whole packages
    QRadioButton* Option4;    // "Por Unidades": lines in loose units
    QFrame* Frame12;          // the stock book the searches read, shown with two stock books
    QRadioButton* STK1;       // "STOCK1"
    QRadioButton* STK2;       // "STOCK2"

    // The code box and the quantity fraction (Picture1), built where the window has them.
    void addCodeBox();
    QFrame* Picture1 = nullptr;
    QLineEdit* Text51 = nullptr;  // the code, or its beginning
    QLineEdit* Text53 = nullptr;  // the fraction's numerator, "1"
    QLineEdit* Text52 = nullptr;  // its denominator
    QLabel* Label61 = nullptr;    // the hint

    // The barcode panel (Frame9 "CODIGO DE BARRAS"), built where the window has it; its
    // "ENTER" button is named by the window.
    void addBarcodePanel(const QString& buttonName);
    QFrame* Frame9 = nullptr;
    QLineEdit* Text34 = nullptr;  // the serial number typed or scanned
    QPushButton* barcodeEnter = nullptr;
    QLabel* Label66 = nullptr;    // "Cerrar"

    // The window opens: the serial switch as the settings give it and the groups; then
    // (`load`) the stock book and the unit as they start.
    void openWith(bool serials);
    void load();
    void reset();          // "&Nuevo": the group, the barcode and the unit start again
    void forgetFound();    // a new document: the products found are no longer taken from
    void search();         // cmdbuscar, Enter in txtbusqueda
    void searchByGroup();  // Cmdbuscar2
    // Puts the `index`th product of the grid into the line editor; in serial mode the
    // `index`th serial item of the product in the editor.
    void acceptFound(int index);
    void refreshFound();   // the last search again, on the same row (after a save, an unpacking)
    void unpack();         // Command26 "&Desempacar"
    void showCodeBox();    // "Ver Otros"
    void searchByCodeBox();       // Enter in Text51
    void fractionQuantity();      // Enter in Text52
    void searchBySerialNumber();  // the barcode panel's "ENTER"
    void showStockBook();  // STK1 and STK2 follow the document's stock book and its lock
    void chooseUnits();    // Option3_Click, Option4_Click: the product is taken again in the unit

    const std::vector<ProductPick>& found() const { return found_; }
    bool listsSerialItems() const { return searchState_.serialMode(); }
    bool serialSwitch() const { return searchState_.serialSwitch(); }
    bool looseUnits() const;  // "Por Unidades" on
    // The product of the grid's `index`th row in the unit chosen, described as the
    // member writes it (column 2 before the name, where `input` and its row say so).
    ProductPick foundPick(int index, const DocSearch::AcceptInput& input) const;

private:
    void wire();
    void readDiscount();
    void wireCodeBox();
    void wireBarcodePanel();
    void chooseStockBook();  // STK1_Click, STK2_Click
    // The grid drawn from the rows found, in `layout` (kept for the same search again).
    void listFound(const DocSearch::GridLayout& layout);
    // Takes a search's products, columns and rows.
    void keepFound(FoundProducts&& result);
    // What accepting a row reads besides the row: the unit, the grid's format, the discount.
    DocSearch::AcceptInput acceptInput() const;
    void listSerialItems(const QString& productId);
    void acceptSerialItem(int index);
    FoundProducts runSearch(const QString& text, bool byCode) const;

    DocumentState& doc_;
    const DocWindowProfile& profile_;
    ProductSearchHost& host_;
    Options options_;
    QHBoxLayout* extras_ = nullptr;  // the row under the advanced search
    std::vector<ProductPick> found_;
    std::vector<QStringList> foundRows_;  // the sale-product rows behind found_, as the grid lists them
    QStringList foundColumns_;            // the view's column names
    DocSearch::GridLayout foundLayout_;   // the layout of the last search
    DocSearch::SearchState searchState_;   // this window's serial switch and what its grid lists
    std::vector<QStringList> serialRows_;  // the serial items listed, in the grid's order
    std::function<FoundProducts()> lastSearch_;  // runs the grid's last search again
};

// The stock book the searches of `doc` read.
DocSearch::StockBook searchBookOf(const DocumentState& doc);

// The totals block: it works the document's figures out and shows them, and owns the
// handlers of its own choices (the IGV mode, "Sin IGV" / "Con IGV", Enter in the
// discount and freight), which tell the window through `changed`.
class TotalsPanel : public QFrame {
public:
    // `discountFromPercent`: "Descontar %" gives the document's discount, which "Dsctos"
    // only shows.
    TotalsPanel(QWidget* parent, bool discountFromPercent);
    QFrame* Frame7;          // the IGV mode (hidden)
    QRadioButton* optigv1;   // "IGV normal"
    QRadioButton* optigv2;   // "IGV disgregado"
    QFrame* Frame11;         // the tax switch (hidden unless the settings or the type show it)
    QRadioButton* Option6;   // "Con IGV"
    QRadioButton* Option5;   // "Sin IGV"
    QLineEdit* Text22;       // the IGV rate of the installation, disabled; every figure reads it
    QLabel* Label15;         // "Sub-total"
    QLineEdit* Text6;        // "Sub-total"
    QLineEdit* Text36;       // "Dsctos": the discount on the whole document, apart from the lines' own
    QLineEdit* Text37;       // "Fletes": the freight (hidden)
    QLabel* Label16;         // "IGV"
    QLineEdit* Text7;        // "IGV"
    QLabel* Label17;         // "TOTAL :"
    QLineEdit* Text8;        // "TOTAL :"

    // The document's figures: its lines, type and currency, with the rate of Text22, the
    // mode and switch chosen, the discount typed and the freight; `percent` is what
    // "Descontar %" takes off the lines' sum.
    Totals::Result figures(const DocumentState& doc, Totals::Decimal exchangeRate, Totals::Decimal percent) const;
    // Shows the figures (a stored document's as it was saved, in the mode it was saved
    // in); a refusal is returned and nothing changes.
    Outcome refresh(const DocumentState& doc, Totals::Decimal exchangeRate, Totals::Decimal percent);
    void setTaxRate(Totals::Decimal rate);
    // The lines of the block, as the document type lays them out.
    void showSubTotalLine(bool shown);
    void showTaxLine(bool shown);
    void showTotalLine(bool shown);

    // Run after a choice of the panel: the window works the figures out again.
    std::function<void()> changed;

private:
    bool discountFromPercent_;
};

// The hidden state panel (Frame3): the save mark and the buttons the window presses.
class StatePanel : public QFrame {
public:
    explicit StatePanel(QWidget* parent);
    QLineEdit* Text18;  // "grabar" / "grabo"
};

}  // namespace Documents
