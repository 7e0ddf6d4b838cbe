#pragma once
// The stock-by-location family: the stock per store and use (frm_kardex3), the room
// linen (frm_kardex3b), the hotel's stock control (frm_kardex3c), the maintenance view
// (frm_kardex3a) and the weekly count (frm_kardex4, a member with panels of its own).
// One base class, StockWindow, builds a member from its row (StockWindowRow): the group,
// sub-group and product grids, the searches, the check boxes, the entry panel, the edit
// frame, the buttons and the menu entries, and what each does. The base never asks which
// member it is: every difference is a field of the row (stock_window_rows.cpp).
//
// The window runs no SQL. The listings, the marks, the print map and the hand-over's code
// and name (read by column name) are StockLocation's; the editing grid is a
// StockLists::EditModel that writes stock columns only, each change a correction with its
// movement row. The weekly sheet, its postings and its storage are WeeklySheet's, shown by
// the count window and read back by the weekly report frm_kardex4a. Windows hand over
// through the interfaces of stock/stock_handover.h: a stock window hands the transfer
// window (frm_alma3F, a TransferTaker) the product and itself as the TransferOpener that
// lists again after an accepted move and answers "cambiar origen"; the room board hands
// frm_kardex3c its room (RoomStockTaker); "Vender" shows the room-sales window without a
// room (CounterSale). tests/stock/stock_window_test.cpp runs the members.
//
// A member with panels of its own (the count window) derives from StockWindow:
//  - its constructor runs after the base's, so it adds its panels to panelArea() (a
//    row under the product grid) or as floating children, and registers their handlers;
//  - what a sub-group click, Enter and a double-click on the product grid, the entry
//    panel's "&Grabar" and each search do are Steps of its row
//    (std::function<void(StockWindow&)>): a member's step casts the window to its own
//    class (`static_cast<CountWindow&>(w)`) and runs its own work;
//  - the print's field map is the virtual printMap();
//  - the grids MSFlexGrid1 (groups), MSFlexGrid2 (sub-groups), MSFlexGrid3 (products),
//    the entry panel Picture1 (Text11, Text14, Command20, Command18, the hidden
//    Command17), the edit frame Frame1 and the listing helpers are protected members.
// Register such a member with its own factory: Forms::registerForm(Win::x, [] { return new X(); }).
#include "forms/forms.h"
#include "print/print_staging.h"
#include "stock/stock_edit_view.h"
#include "stock/stock_handover.h"
#include "stock/stock_lists.h"
#include "stock/stock_location.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class FlexGrid;
class QAction;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QVBoxLayout;
class StockWindow;

// What a control, a key or a click runs.
using StockStep = std::function<void(StockWindow&)>;

struct StockWindowRow {
    // A button of the top row (or of the hidden ones), pressed by its name.
    struct Button {
        QString control;
        QString caption;
        StockStep run = {};
        bool visible = true;
        bool enabled = true;
        QString tip = {};
    };
    // An entry of the menu "Opciones". One that opens a window not built yet is
    // disabled, its tooltip naming what it will open.
    struct MenuEntry {
        QString control;
        QString caption;
        StockStep run = {};
        bool visible = true;
        std::optional<WindowName> opens = std::nullopt;
        QString opensWhat = {};
    };
    // A search: its button over its box; Enter in the box presses the button.
    struct Search {
        QString button;
        QString caption;
        QString box;
        StockStep run = {};            // nothing: the button does nothing
        bool enterPresses = true;      // Enter in the box presses the button
        bool visible = true;
        bool paleBox = false;          // the box light yellow instead of white on light blue
    };

    WindowName name;
    QString title = QStringLiteral("Control de Stock del Almacen");
    int widthTwips = 19000;
    int heightTwips = Form::kTallest * 15;  // in twips, 15 a pixel
    bool maximized = false;

    // The category grids and how they are walked: a click (or only Enter) on the group
    // grid lists its sub-groups, on the sub-group grid runs `subgroupChosen`.
    bool categoryClicks = true;
    bool subgroupsAtLoad = false;  // the sub-group grid lists every sub-group at load
    StockStep subgroupChosen = {};

    // The two check boxes of the verification filter.
    bool verificationBoxes = false;
    // The entry panel Picture1 ("Anotacion :"): opened by Enter on the product grid
    // through the hidden Command17; its "&Grabar" runs `entrySave`.
    bool entryPanel = false;
    QString entryCaption = QStringLiteral("Anotacion :");
    QString entryNote = QStringLiteral(" (de stock verificado)");
    StockStep entrySave = {};

    // Enter and a double-click on the product grid.
    StockStep productEnter = {};
    StockStep productDoubleClick = {};
    // The product grid's layout gives it the focus.
    bool layoutTakesFocus = true;

    // "&Traslados": sets traslado_desde_kardex to 1 (modo_edicion always "2"); hands on
    // the room label of Text8 as the comment; the destination use (0: the window's own).
    bool transferFromKardex = true;
    bool roomLabelBox = false;
    int transferDestination = 0;
    // After an accepted transfer: what lists the rows again (nothing: the listing shown).
    StockStep afterTransfer = {};

    // The hidden button Clavand ("lavanderia") pressed by other windows: nothing when empty.
    StockStep linenListing = {};

    // What the load lists in the product grid, after the category grids.
    StockStep atLoad = {};

    // The edit frame's caption, and whether "Editar stock" hides "&Traslados".
    QString editCaption = QStringLiteral("Frame1");

    std::vector<Button> buttons = {};
    std::vector<Search> searches = {};
    bool searchRowShown = true;
    QString searchHint = {};  // the hint beside "Buscar por :"
    std::vector<MenuEntry> menu = {};
    // The copy options Option1 / Option2 under "Copiar a Excel".
    bool copyOptions = false;
};

class StockWindow : public Form, public StockHandover::TransferOpener {
    Q_OBJECT
public:
    explicit StockWindow(const StockWindowRow& row);

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    const StockWindowRow& row() const { return row_; }

    // StockHandover::TransferOpener
    void transferAccepted(StockHandover::Accepted kind) override;
    QString currentRowPlace() const override;

    // --- The steps the rows use (public: a member's steps call them) ---

    // Lists `query` (ordered) in the product grid, then lays it out: the product-grid
    // layout when `layout` (focus as the row says), then `look`.
    void showListing(const StockLists::Query& query, const QString& orderBy, bool layout,
                     const StockLocation::Look& look = {});
    // Shows a table read elsewhere (the per-article sum); it is not editable.
    void showTable(const StockLists::Table& table, const StockLocation::Look& look = {});
    // Lists the listing shown again, with the look it had.
    void listAgain();
    void applyLook(const StockLocation::Look& look);
    void layoutProducts();
    // The group grid's current group (column 0) and the sub-group grid's current cell.
    QString chosenGroup() const;
    QString chosenSubgroup() const;
    void listSubgroups();
    // The sub-group's rows of `view` (almacen1 with the check boxes' filter when the row
    // has them), laid out, then `look`.
    void listSubgroupRows(const QString& view, bool layout, const StockLocation::Look& look);
    void runSearch(const QString& box, const QString& view, const QString& column, bool anywhere,
                   const QString& orderBy, bool layout, const StockLocation::Look& look);
    void transfer();
    void print();
    void copyColumns(const std::vector<int>& columns);
    void copyAll();
    void copyByOption();
    void sortProducts();
    void showPrices(const QString& typed);
    void openEntryPanel();
    void closeEntryPanel();
    void applyAnnotation();
    void openEditFrame(bool stockWarning);
    void linenListing();
    void sell();
    void setColumnWidth(int column, int twips);
    void setControlEnabled(const QString& control, bool enabled);
    void setControlVisible(const QString& control, bool visible);
    QString boxText(const QString& box) const;

    // What the grid shows now: its column names and the cells of a row (-1: the current).
    QStringList listedColumns() const;
    QStringList rowCells(int row = -1) const;
    QList<QStringList> allRows(bool withHeadings) const;

    FlexGrid* productGrid() const { return MSFlexGrid3_; }
    FlexGrid* groupGrid() const { return MSFlexGrid1_; }
    FlexGrid* subgroupGrid() const { return MSFlexGrid2_; }
    QTableView* editGrid() const { return DBGrid1_; }
    StockLists::EditModel* editRows() const { return editRows_; }
    // The listing shown: its query (empty view for a table shown) and order.
    const StockLists::Query& listedQuery() const { return listed_; }
    const QString& listedOrder() const { return listedOrder_; }

protected:
    // The print's fields "1" to "3" for the grid shown (by column name).
    virtual PrintStaging::FieldMap printMap() const;
    virtual QString printVariant() const;
    // Writes the edit grid's changed row, if any; false when refused (said).
    bool writePending();
    // Names the listing behind a table a member built and showed with showTable() (a
    // sheet filled from a query): what "Edicion avanzada" edits and listAgain() lists.
    void setListing(const StockLists::Query& query, const QString& orderBy);

    QVBoxLayout* mainLayout() const { return main_; }
    QHBoxLayout* panelArea() const { return panels_; }

    StockWindowRow row_;
    FlexGrid* MSFlexGrid1_ = nullptr;
    FlexGrid* MSFlexGrid2_ = nullptr;
    FlexGrid* MSFlexGrid3_ = nullptr;
    QWidget* Picture1_ = nullptr;
    QLineEdit* Text11_ = nullptr;
    QLineEdit* Text14_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    StockEditView* DBGrid1_ = nullptr;
    StockLists::EditModel* editRows_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QCheckBox* Check2_ = nullptr;
    QLineEdit* Text8_ = nullptr;
    QRadioButton* Option1_ = nullptr;
    QRadioButton* Option2_ = nullptr;
    QWidget* categories_ = nullptr;

private:
    void buildGrids();
    void buildButtons();
    void buildSearches();
    void buildEntryPanel();
    void buildEditFrame();
    void buildMenu();
    void fill(const StockLists::Table& table);

    QVBoxLayout* main_ = nullptr;
    QHBoxLayout* top_ = nullptr;
    QHBoxLayout* panels_ = nullptr;
    StockLists::Query listed_;
    QStringList columnNames_;  // the listing's own column names, whatever the headings show
    QString listedOrder_;
    bool listedLayout_ = false;
    StockLocation::Look listedLook_;
};

// The family's steps, for the rows (and a member's own row).
namespace StockSteps {
StockStep transfer();
StockStep print();
StockStep closeWindow();
StockStep openWindow(const WindowName& w);
// Opens `w`, then closes this window.
StockStep openAndClose(const WindowName& w);
StockStep pressControl(const QString& control);
StockStep widen(int column, int twips);
StockStep widenAll(std::vector<StockLocation::Width> widths);
StockStep sell();
StockStep editFrame(bool stockWarning);
StockStep copyAll();
StockStep copyByOption();
StockStep copyColumns(std::vector<int> columns);
StockStep sortProducts();
StockStep openEntryPanel();
StockStep annotate();
StockStep linen(const StockLocation::Look& look);
StockStep prices(const QString& box);  // empty box name: every product
// A search of `view` by `column` with the text of `box`.
StockStep search(const QString& box, const QString& view, const QString& column, bool anywhere = false,
                 const QString& orderBy = {}, bool layout = true, const StockLocation::Look& look = {});
StockStep subgroupRows(const QString& view, bool layout, const StockLocation::Look& look);
}  // namespace StockSteps

// The rows of the family's members built here.
std::vector<StockWindowRow> stockWindowRows();
void registerStockWindows();
