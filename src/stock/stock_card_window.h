#pragma once
// The movement report window ("Movimientos de Artículos"): the valued stock card of a
// period, of one article, of a document or of a group, its totals, the grouped totals,
// the plain movement lists, the print and the copy to a spreadsheet; in one member the
// accounting month and its month book. Other members list the movement log itself, and
// the cash control adds its kind filter and the totals of the sales it lists. Seven
// members share this class; each row of the table in stock_card_window_rows.cpp says
// what its member shows and how. The window runs no SQL: the card's views, the log's
// listings, totals, lists and month book are modules of this area.
//
// The members (stock_card_window_rows.cpp): frm_mov3anglo2, the card users open from the
// hotel menu's "Kardex", the business menu's "KARDEX" and the earlier menu's "Kardex";
// frm_mov5, the inks list behind the hotel menu's hidden Command4; frm_repgerencia2, with
// the accounting month and the month book, opened by the earlier menu's "productos
// vendidos en el mes" and "Totales de caja en el mes" (which presses its hidden `el_mes`)
// and the business menu's "Libro del mes"; frm_repgerencia1, which no menu opens;
// frm_mov3, the movement log's listings; and the cash control, registered as frm_mov4 and
// frm_mov4a. A row holds the tab strip and its pages, the menu entries shown or hidden,
// the picker's layout (five or two columns, stock/stock_card_picker.h), the listing
// variant, the start date, the print layout, the copy button and the month-book buttons.
// The card's listings and the texts they keep between commands are StockCardViews (its
// Filters), the two sums StockCardTotals, the movement lists, grouped totals, print map
// and copy text MovementReport, the book MonthBook. A listing keeps its cells flat, one
// buffer of texts row after row (a month of the card is a couple of million cells). A
// module's refusal or failure comes back as an Outcome and is shown, and the window stays
// usable. Its clearing ("Borrar reporte generado") takes the month boxes where the member
// has them, else the month of the start date, named in its question.
// tests/stock/stock_card_window_test.cpp runs the members as a table and walks a new
// user's card.
#include "forms/forms.h"
#include "stock/month_book.h"
#include "stock/movement_report.h"
#include "stock/movement_views.h"
#include "stock/stock_card_picker.h"
#include "stock/stock_card_views.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

struct StockCardWindowRow {
    // The pages of the tab strip, in the order a member shows them.
    enum class Tab { Month, Dates, Book, Product };
    // What choosing the tab "Por producto" does.
    enum class ProductTab { Nothing, GridOnly, GridAndPicker };
    // The record source of the full listing "&Ver todos".
    // The menu entries of "Opciones"; `shown` false: created hidden.
    struct MenuEntry {
        QString control;
        bool shown = true;
    };
    WindowName name;
    // Which record sources and layouts the card's listings take.
    StockCardViews::Variant views = StockCardViews::Variant::frm_mov3anglo2;
    QString tabStrip = QStringLiteral("SSTab2");
    std::vector<Tab> tabs = {Tab::Dates, Tab::Product};  // the first one shows at opening
    int startDaysBack = 1;                               // Text10: today less these days
    // The product picker frame (Frame1 with its grid and buttons).
    bool picker = true;
    StockCardPicker::Layout pickerLayout = StockCardPicker::Layout::FiveColumns;
    std::vector<std::pair<int, int>> pickerWidths = {{0, 1000}, {1, 2000}, {2, 2000}, {3, 800}, {4, 2}};
    std::vector<std::pair<int, int>> nameSearchWidths = {{0, 1000}, {1, 2000}, {2, 2000}, {3, 800}, {4, 2}};
    bool searchHidesPicker = true;  // "&Buscar producto" hides the picker
    ProductTab productTab = ProductTab::GridAndPicker;
    QString productCaption = QStringLiteral("Escojer Producto >");
    QString dateAcceptCaption = QStringLiteral("&Aceptar");
    bool dateAcceptDefault = true;
    // The group frame's "Aceptar": its message, and whether it shows the picker again.
    QString groupAcceptMessage = QStringLiteral(" ahora vuelva a seleccionar ");
    bool groupAcceptShowsPicker = false;
    // Opening: the product list, the first listing and the group list; or the inks.
    bool opensListing = true;
    bool fillsGroups = true;
    bool listsInks = false;
    bool gridShownAtLoad = false;
    bool monthCheckShown = false;  // Check2 "Por mes contable"
    bool orderOptions = true;      // Option3 / Option4
    bool menuShown = true;
    std::vector<MenuEntry> menu = {};
    // "Ampliar cuadro" runs the earlier movement list instead of widening two columns.
    bool widenRunsMovementList = false;
    bool copyButton = false;  // Command26 "Copiar a excel"
    bool printShown = true;   // Command1 on the window, or hidden on the tab "Por producto"
    MovementReport::PrintLayout print = MovementReport::PrintLayout::Card;
    bool monthBook = false;  // the month view, the month-book buttons and "tot del mes"

    // --- The members over the movement log (MOVIMIENTOS_grupos) ---
    // What "&Ver todos", "&Aceptar" of the picker, "Codigo" and "Artículo" list: the
    // stock card's views, the movement log, or the movement log with the cash control's
    // kind filter (Combo2) and its two totals of the sales listed.
    enum class Source { StockCard, MovementLog, CashControl };
    Source source = Source::StockCard;
    QString caption = QStringLiteral("Movimientos de Artículos  (ingresos, salidas y traslados)");
    QString dateFrameCaption = {};
    int startMonthsBack = 0;      // Text10: today less these months (0: startDaysBack days)
    bool tabBar = true;           // false: the date frame stands alone, without a tab strip
    bool footSearch = false;      // "< Ver por &Productos", "Codigo" and "Artículo" at the window's foot
    bool acceptsAtLoad = true;    // the opening presses "Aceptar" when tipo_instalacion is above 0
    bool pickerLabelAndCancel = true;  // Label1 and Command18 in the picker frame
    bool secondHeading = true;    // row 1 of the grid is left for a second heading
    bool doubleClickSorts = false;  // a double-click on the grid sorts it (else copies the cell)
    std::vector<int> looseUnits = {13, 16};  // the columns "Ver tambien unidades sueltas" widens
    // The totals' labels under the grid (Label2 index 0 and 1), shown or not.
    QString sumLabel = QStringLiteral("Suma Total :");
    QString profitLabel = QStringLiteral("Ganancia Total");
    bool totalLabelsShown = false;
    // The names of the procedures no control raises: the list by kind of movement, and
    // the whole log (empty: the member has none).
    QString byTypeProcedure = QStringLiteral("listar_por_tipo");
    QString wholeLogProcedure = {};
    QString printVariant = {};  // the report's variant for the print of a listing
};

class StockCardWindow : public Form {
    Q_OBJECT
public:
    explicit StockCardWindow(const StockCardWindowRow& row);

    void Form_Load() override;

    const StockCardWindowRow& row() const { return row_; }
    FlexGrid* grid() const { return MSFlexGrid3_; }
    FlexGrid* pickerGrid() const { return MSFlexGrid1_; }
    // Forgets the group each member chose (they are kept for the whole run).
    static void forgetChosenGroups();
    // The names of the columns each grid lists (its row 0 shows their headings).
    const QStringList& gridColumns() const { return shown_.columns; }
    const QStringList& pickerColumns() const { return pickerColumns_; }
    // The texts the window keeps between commands.
    const StockCardViews::Filters& filters() const { return filters_; }

protected:
    // The start date takes the focus with the caret at its end, nothing selected.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTabs(QWidget* top);
    QWidget* datesPage();
    QWidget* productPage();
    QWidget* monthPage();
    QWidget* bookPage();
    void buildPanels();
    void buildBottom(QWidget* bottom);
    void buildMenu();
    void buildHidden();
    QAction* entry(QMenu* menu, const QString& control, const QString& caption, std::function<void()> handler);
    QPushButton* button(QWidget* parent, const QString& control, const QString& caption, std::function<void()> handler);
    void placeTwips(QWidget* w, int left, int top);

    // The movement grid: a listing's column names in row 0, row 1 left for a second
    // heading, its rows from row 2.
    void showListing(StockCardViews::Listing listing);
    void setWidths(const std::vector<std::pair<int, int>>& widths);
    // A card's listing read and shown with its layout; false (said) when refused.
    bool showView(const StockCardViews::Prepared& prepared);
    void applyLayout(const MovementReport::Layout& layout);
    MovementReport::Grid gridCells() const;
    StockCardViews::Period period() const;
    StockCardViews::DateMode dateMode() const;
    StockCardViews::AccountingMonth month() const;
    void showPicker(const StockLists::Table& t, const std::vector<std::pair<int, int>>& widths);
    void appendPickerRows(const StockLists::Table& t);

    // Handlers.
    void openPicker();                        // Command4
    void openSearch();                        // Command6
    void searchByName();                      // cmdbuscar
    void listAllProducts();                   // Command5
    void acceptGroup();                       // Command13
    void acceptDates();                       // Command14
    void tabChosen(int index);                // the tab strip
    void chooseGroups();                      // porgr
    void help();                              // ayudasss
    void markStockBook(const QString& book);  // Option1 / Option2
    void narrowArticles();                    // Check3

    // The stock card's views and totals.
    void listAll();          // Command11 "&Ver todos"
    void listArticle();      // Command3
    void searchCode();       // Command15
    void searchName();       // Command16
    void searchDocument();   // Command25
    void monthView();        // Cmesc
    void monthTotals();      // totgen
    void gridTotals();       // calcto
    void monthOnlyTotals();  // el_mes
    // The movement lists, the grouped totals, the print and the copy.
    void widen();                        // amplia
    void movementList(bool withStores);  // versolo; the earlier list without the store headings
    void comments();                     // vercomen
    void looseUnits();                   // unidsu
    void byMovementType();               // listar_por_tipo, a procedure no control raises
    void grouped(bool byUnit);           // aaass, sdsds
    void print();                        // Command1
    void stageByType();                  // Command2
    void copyGrid();                     // cop5, Command26
    void copyCell();                     // double-click on the grid
    void sortGrid();                     // double-click on the grid, members that sort
    void wholeLog();                     // ver_movimientos_grupos, a procedure no control raises
    // The movement log's listings and the cash control's totals.
    bool isLog() const { return row_.source != StockCardWindowRow::Source::StockCard; }
    bool salesOnly() const;  // the cash control's Combo2 is not "ventas y compras"
    std::optional<MovementReport::Period> boxPeriod();  // said and none when a box holds no date
    bool showLog(const MovementViews::Query& query, const MovementReport::Layout& layout);
    void logAll();
    void logArticle();
    void logSearch(bool byName);
    void logGrouped(bool byUnit);
    void showTotals(const MovementViews::Totals& totals);
    // The month book.
    void openingRow();    // Command19
    void totalRow();      // Command20
    void articleRow(Outcome (*write)(QSqlDatabase, const MonthBook::Month&, const QString&));
    void generateBook();  // Command23
    void viewTotals();    // Command21
    void viewBook();      // Command22
    void showBookView(MonthBook::ViewKind kind);
    void clearBook();  // borrare

    StockCardWindowRow row_;
    StockCardViews::Filters filters_;
    // The listing the movement grid shows, as read.
    StockCardViews::Listing shown_;
    // The picker lists every product a page at a time as it scrolls.
    class PageFeed* pickerPages_ = nullptr;
    StockCardPicker::PageEnd pickerEnd_;  // where the list's last page ended
    QStringList pickerColumns_;
    // Whether the grid shows grouped totals (printed under their own headings).
    bool shownGrouped_ = false;

    QMenuBar* menuBar_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    FlexGrid* MSFlexGrid3_ = nullptr;
    FlexGrid* MSFlexGrid1_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QGroupBox* Frame3_ = nullptr;
    QGroupBox* Frame5_ = nullptr;
    QLineEdit* Text10_ = nullptr;
    QLineEdit* Text11_ = nullptr;
    QLineEdit* Text7_ = nullptr;
    QLineEdit* Text3_ = nullptr;
    QLineEdit* Text8_ = nullptr;
    QLineEdit* Text5_ = nullptr;
    QLineEdit* Text6_ = nullptr;
    QLineEdit* txtsuma_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* txtbusqueda_ = nullptr;
    QLineEdit* Tstock_ = nullptr;
    QLineEdit* Tmesc_ = nullptr;
    QLineEdit* Tanho_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QCheckBox* Check2_ = nullptr;
    QCheckBox* Check3_ = nullptr;
    QRadioButton* Option3_ = nullptr;
    QRadioButton* Option4_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLabel* Label11_ = nullptr;
    QLabel* Label6_ = nullptr;
    QLineEdit* ttipo_ = nullptr;
    QComboBox* Combo2_ = nullptr;
};

// One row per member (stock_card_window_rows.cpp).
const std::vector<StockCardWindowRow>& stockCardWindowRows();
void registerStockCardWindows();
