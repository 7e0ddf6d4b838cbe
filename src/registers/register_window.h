#pragma once
// The registers ("Reportes"): the windows where saved sales, guides, order notes,
// purchases and sales lines are found again. Ten members share this class; each row of
// the table in register_window_rows.cpp says what its member shows, lists, totals,
// prints and opens. The window runs no SQL: the listings, totals and searches, the
// viewer's grids and lines, the print and the copy, the actions on the selected document
// and the re-posting into the stock card are modules of this area. Every listed row keeps
// the document it stands for beside it (`Registers::ListedDoc`), through sorting and
// searches, and every action takes the selected row's document from there.
//
// The members (register_window_rows.cpp): the sales arrangement frmcontrol2,
// frm_repventas1, frmcontrol2gr, frmcontrolORD and frmcontrol2a; the side arrangement
// frmcontrol, frmcontrol_compra, frmcontrol3 and frm_repdetventas1; and the earliest,
// frmcontrol1. A row holds the title and colours, the controls (name, kind, caption, the
// part of the window they stand in, shown or hidden, and the role their click plays), the
// menu, the listing (Registers::ListKind), the layout the list takes after "&Mostrar", the
// print map, the action rules (Registers::ActionRules) and the set-up: the start date,
// what the installation hides, what it presses and the widths after. The window keeps the
// Registers::Listing as its list's model, so a heading's click sort (Registers::sortRows)
// or a search moves each row with its ListedDoc; the actions, the lines panel over the
// list and the copy into the sales window take the selected row's document from there.
// The modules: register_listing.h, register_viewer.h, register_print.h,
// register_actions.h and stock_card_repost.h ("Volver a &generar").
// tests/registers/register_window_test.cpp runs the members as a table; a new user's
// first day with them is tests/registers/register_first_day_test.cpp.
#include "forms/forms.h"
#include "registers/listed_doc.h"
#include "registers/register_listing.h"
#include "registers/register_print.h"
#include "registers/register_viewer.h"
#include "registers/register_window_actions.h"

#include <memory>

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class FlexGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QWidget;

struct RegisterWindowRow {
    // Where the list, the totals, the frame "Busqueda" and the buttons stand.
    enum class Arrangement {
        Sales,     // list on top, totals under it, "Busqueda" below, buttons at the right
        Side,      // list at the left, "Busqueda" and the buttons in a column at the right
        Earliest,  // the list with "&Mostrar" and "&Salir" under it
    };
    enum class Kind { Button, Box, Label, Option, Check, Combo };
    // The part of the window a control stands in; Hidden ones are made but never placed.
    enum class Area {
        Totals,    // under the list
        Busqueda,  // the frame Frame3 with the dates
        Actions,   // the column of buttons
        Searches,  // the row of searches along the bottom
        Frame1,    // the frame Frame1 (the purchase searches, or "Nro de serie")
        Hidden,
    };
    // What a control's click does.
    enum class Role {
        None,
        List,               // "&Mostrar": the date-range listing with the filters
        Print,              // "&Imprimir"
        OpenDocument,       // "Ver Docum"
        Bills,              // "&Cuotas por cobrar"
        GuideOfSale,        // "ver/editar  GR"
        Annul,              // "Anular" (or the message that sends the user to the document)
        Settle,             // "poner cancelado"
        PurchaseAnnul,      // "Anular Doc"
        RepostDocument,     // "Volver a &generar": the selected sale document
        RepostPurchase,     // "Volver a &generar" of the purchases: the selected purchase
        RepostPurchases,    // the hidden "generar" of the sales-line registers: every purchase line still off the card
        SearchNumber,       // documents by the internal number in `box`
        SearchGuide,        // documents by the guide number in `box`
        SearchSupplierDoc,  // purchases by the supplier's document: kind in `box2`, number in `box`
        ListAll,            // "ver todos"
        PendingInvoices,    // "Solo Facturas pendientes"
        LineSearch,         // a search of the sales-line registers (`search`, reading `box`)
        SerialTrace,        // "ver donde lo compre"
        SeePurchase,        // "ver su compra"
        OtherReports,       // "Otros reportes"
        EarliestByName,     // frmcontrol1's hidden Command13
        EarliestByDates,    // frmcontrol1's hidden Command14
    };
    struct Control {
        QString name = {};
        Kind kind = Kind::Button;
        QString caption = {};  // a box's or combo's initial text
        Area area = Area::Hidden;
        int row = 0;
        int col = 0;
        bool shown = true;
        QString tip = {};
        Role role = Role::None;
        bool selected = false;  // an option or check box that starts selected
        QStringList items = {};      // a combo box's list
        QString box = {};   // the box a search reads
        QString box2 = {};  // a second box it reads
        Registers::LineSearch search = Registers::LineSearch::Serial;  // Role::LineSearch
    };
    enum class MenuRole { None, Returns, Copy, GuideRegister, OtherDocuments, LastFive, Annulled };
    struct MenuEntry {
        QString name = {};
        QString caption = {};
        MenuRole role = MenuRole::None;
        bool shown = true;
    };
    // The start date the set-up writes.
    enum class Start { None, TwoDaysBack, OneDayBack, MonthBackOrToday, YearBack };

    WindowName name;
    Registers::ListKind list = Registers::ListKind::frmcontrol2;
    // The headings and widths the list takes after "&Mostrar".
    Registers::ListLayoutKind layout = Registers::ListLayoutKind::FieldNames;
    std::optional<Registers::PrintMapKind> print = {};
    // Opening, annulling, settling and the windows the register opens.
    Registers::ActionRules actions = {};
    // The box of the stock book the listing reads (Combo2 of the purchases, Combo1 of
    // the sales lines); none: every book.
    QString stockBox = {};
    QString title = {};  // Label3
    QColor background = {};
    bool titleOnLightGrey = false;  // dark blue on light grey, else the system's colours
    Arrangement arrangement = Arrangement::Sales;
    std::vector<Control> controls = {};
    bool menuShown = true;
    std::vector<MenuEntry> menu = {};
    // The side arrangement: the row of the column of buttons where "Busqueda" stands.
    int busquedaAt = 1;
    QString frame1Caption = QStringLiteral(" ");
    // Command7 "&Mostrar": shown only in the earliest register, where it shows the
    // document in the window's own grids; elsewhere hidden, showing the lines panel.
    bool viewerButtonShown = false;

    // Set-up.
    Start start = Start::TwoDaysBack;
    bool stampsToday = true;                      // txtfecha := today, "dd - mm - yyyy"
    bool hidesRepostWhenBasic = true;             // Command3 hidden with modo_inventario 0
    int businessAbove = 0;                        // tipo_instalacion read above this hides...
    QStringList hiddenInBusiness = {};                 // ...these controls, in this order
    bool serialFrameRule = false;                 // Frame1 shown with modo_inventario 1 or rubro_negocio 2
    bool listsAtLoad = true;                      // presses Command23 at the end
    std::vector<std::pair<int, int>> loadWidths = {};  // column widths after the set-up's listing
    std::vector<std::pair<int, QString>> loadHeadings = {};  // headings written after it
    bool loadSelectsFirst = false;                           // the first listed row current after it

    // Keys: Enter in the start date presses this button, then the list takes the focus.
    QString startDateEnter = QStringLiteral("Command7");
    std::vector<std::pair<QString, QString>> enterPresses = {};  // Enter in a box presses a button
    // A double click or Enter on the list presses this button.
    QString listOpens = QStringLiteral("Command22");

    // The viewer's lines panel over the list ("&Mostrar" hidden, Enter in the start date).
    bool linesPanel = true;
    // The earliest register's own document and detail grids.
    bool viewerGrids = false;
};

class RegisterWindow : public Form {
    Q_OBJECT
public:
    explicit RegisterWindow(const RegisterWindowRow& row);

    void Form_Load() override;

    const RegisterWindowRow& row() const { return row_; }
    FlexGrid* grid() const { return MSFlexGrid1_; }
    // The document of the list's current row; none on the header row or an empty list.
    std::optional<Registers::ListedDoc> selectedDocument() const;
    // What the list shows: the last listing or search, in the grid's order (a header
    // click sort reorders its rows, each with its document).
    const Registers::Listing& listing() const { return listing_; }

protected:
    // The start date takes the focus with the caret at its end, nothing selected.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitle(QWidget* parent);
    void buildList();
    void buildBusqueda();
    void buildControls();
    void buildMenu();
    void buildHidden();
    void buildLinesPanel();
    void buildViewerGrids();
    void arrange();
    QWidget* makeControl(const RegisterWindowRow::Control& c, QWidget* parent);
    void bind(QWidget* w, const RegisterWindowRow::Control& c);
    QWidget* areaWidget(RegisterWindowRow::Area area) const;
    QString text(const QString& control) const;
    void setText(const QString& control, const QString& text);

    // The list: a listing's columns and rows, each row with its document; the total
    // boxes it names and its widths. A refusal is said and the list stays as it was.
    bool show(const Registers::ListResult& result);
    void showListing(Registers::Listing listing);
    void drawRows();
    void applyLayout(const Registers::ListLayout& layout);
    void setWidths(const std::vector<std::pair<int, int>>& widths);
    Registers::Filter filter() const;
    // "&Mostrar" (Command23), and the set-up's listing.
    void listNow();
    void print();
    void copyList();
    // The earliest register's choice: the document in its grids, then copied.
    void showInGrids();
    // Command12: the selected document copied into the sales window as a new one.
    void copyIntoSalesWindow();
    void repostDocument();
    void repostPurchase();
    // A re-post's outcome shown: once posted, the row at `row` reads "GENERADO" and "fin" is said.
    void reposted(int row, Outcome out);
    // A click on the header row sorts the rows by that column, each keeping its document.
    void sortByColumn(int col);
    // Enter in the start date.
    void startDateEnter();
    // "&Mostrar" (Command7): the lines of the selected document in the panel over the list.
    void showLines();
    // A handler the row names by role.
    void run(RegisterWindowRow::Role role, const RegisterWindowRow::Control& c);
    void runMenu(const RegisterWindowRow::MenuEntry& e);
    // The selected row's document, or the message that none is selected.
    std::optional<Registers::ListedDoc> requireDocument();

    RegisterWindowRow row_;
    Registers::Listing listing_;
    std::unique_ptr<Registers::RegisterActions> actions_;

    QMenuBar* menuBar_ = nullptr;
    FlexGrid* MSFlexGrid1_ = nullptr;
    FlexGrid* MSFlexGrid2_ = nullptr;
    FlexGrid* MSFlexGrid3_ = nullptr;
    QLabel* Label3_ = nullptr;
    QGroupBox* Frame3_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QLineEdit* Text10_ = nullptr;
    QLineEdit* Text11_ = nullptr;
    QWidget* totals_ = nullptr;
    QWidget* actionsArea_ = nullptr;
    QWidget* searches_ = nullptr;
    QWidget* options_ = nullptr;  // the options' column and the client and seller boxes in "Busqueda"
    QGroupBox* lines_ = nullptr;
    FlexGrid* linesGrid_ = nullptr;
};

// One row per member (register_window_rows.cpp).
const std::vector<RegisterWindowRow>& registerWindowRows();
void registerRegisterWindows();
