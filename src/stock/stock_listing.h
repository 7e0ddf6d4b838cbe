#pragma once
// The stock listing windows: the stock per store (frmlistado), the valued stock with its
// net profit (frmlistado1) and the catalogue listing (frmlistado2b). They share the list,
// its sort, the store picker, the options menu and the editing grid; each row of the
// table in stock_listing.cpp says which parts a member shows and how.
#include "forms/forms.h"
#include "stock/stock_edit_view.h"
#include "stock/stock_lists.h"

#include <QString>
#include <functional>
#include <vector>

class FlexGrid;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

struct StockListingConfig {
    // An entry of the options menu; the window binds its handler by the entry's name.
    struct MenuEntry {
        QString control;
        QString caption;
        bool shown = true;
    };
    WindowName name;
    QString title = QStringLiteral("Listado");
    int widthTwips = 11900;
    int heightTwips = 8600;
    std::vector<MenuEntry> menu{};
    QString closeCaption = QStringLiteral("< &Regresar");
    // The search of one store's rows by name or code (with "Buscar todos").
    bool storeSearch = false;
    bool storeSearchShown = true;
    // "&Editar" edits the current store's rows named by the name box; otherwise it
    // edits the rows the list shows.
    bool editsStoreRows = false;
    bool editButtonShown = true;
    bool listShownAtLoad = true;
    // The order of the below-minimum list; empty: the query's own.
    QString belowMinimumOrder{};
    // The valuation with its choosers and the net-profit panel.
    bool valuation = false;
    // The catalogue's searches, views, workbooks, copy and the hand-over to the sales
    // document window.
    bool catalogue = false;
};

class StockListing : public Form {
    Q_OBJECT
public:
    explicit StockListing(const StockListingConfig& config);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    const StockListingConfig& config() const { return config_; }
    FlexGrid* list() const { return MSFlexGrid1_; }
    // The names of the columns the list shows (its row 0 shows their headings).
    const QStringList& listedColumns() const { return listedColumns_; }
    QTableView* editGrid() const { return DBGrid1_; }
    StockLists::EditModel* editRows() const { return editRows_; }
    // The query the list shows now and the base query the valuation and the sort by
    // stock read.
    const StockLists::Query& listed() const { return listed_.query; }
    const StockLists::Query& baseQuery() const { return base_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Listed {
        StockLists::Query query;
        QString orderBy;
    };

    // A chooser frame: a list box with its "Aceptar" and closing buttons.
    struct Chooser {
        QString frame, caption, combo, accept, closeCaption, close;
    };
    QGroupBox* addChooser(const Chooser& chooser, std::function<void()> accept);
    void addCategoryChooser();
    void buildShared();
    void buildStoreSearch();
    void buildValuation();
    void buildCatalogue();
    void buildMenu();
    QLineEdit* addBox(const QString& controlName, QWidget* parent);
    QLabel* addClickLabel(const QString& controlName, const QString& caption, QWidget* parent);
    void bindEnter(QLineEdit* box, const QString& button);

    // Shared handlers.
    void loadList(const StockLists::Query& query, const QString& orderBy);
    void loadStores();
    // Sets widths in order; at a column the list lacks, says so and stops there.
    bool setWidths(const std::vector<std::pair<int, int>>& widths);
    // Sets the widths of the columns the list has.
    void widen(const std::vector<std::pair<int, int>>& widths);
    void sortList();
    void pickStore();
    void toggleUnits();
    void editSubcategories();
    void openEditGrid(const StockLists::EditSource& source);
    void showEditing(bool editing);

    // Store search.
    void searchStore(bool byName);
    void listWholeStore();
    void applyStoreLook();
    void editButton();

    // Valuation.
    void valuate();
    void chooseSubcategory(const QString& text);
    void acceptSubcategory();
    void showNetProfit();
    void computeNetProfit();
    void chooseCategory();
    void acceptCategory();

    // Catalogue.
    void searchCatalogue(StockLists::Search by, QLineEdit* box);
    void catalogueLook();
    void orderByStock();
    void categoryOnly();
    void advancedEdit();
    void openWorkbook(const QString& file);
    void copyToSpreadsheet();
    void closeCatalogue();

    StockListingConfig config_;
    Listed listed_;
    QStringList listedColumns_;
    StockLists::Query base_;
    bool handOverEmpty_ = false;

    FlexGrid* MSFlexGrid1_ = nullptr;
    FlexGrid* MSFlexGrid2_ = nullptr;
    StockEditView* DBGrid1_ = nullptr;
    StockLists::EditModel* editRows_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QGroupBox* Frame3_ = nullptr;
    QGroupBox* Frame4_ = nullptr;
    QGroupBox* Frame5_ = nullptr;
    QLineEdit* txtbusqueda_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command9_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QComboBox* Combo2_ = nullptr;
    QAction* verstockdeunidades_ = nullptr;
    QWidget* totals_ = nullptr;
    QLabel* Label4_ = nullptr;
};

void registerStockListings();
