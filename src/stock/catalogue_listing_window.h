#pragma once
// The stock listing "Listado" (frmlistado2): the catalogue with its stock, searched,
// sorted and filtered, its serial numbers in stock, printed, copied and edited; in
// low-stock mode (g.listado_desde_venta "BUS") the products below their minimum, or
// the sales window when there are none. Its copies are the earlier short listing
// (frmlistado2a) and the listing with supplies tabs (frmlistado3): one window class,
// a row of ListingVariant says what each copy has.
#include "forms/forms.h"
#include "print/preview.h"
#include "stock/catalogue_listing.h"

#include <QHash>
#include <QPointer>
#include <array>

class DataSource;
class PrintSurface;
class QAction;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QWidget;

// A product chosen in a listing, handed to a document window's product search.
struct ListingPick {
    QString text;                 // the product's name or code
    bool byCode = false;          // search it as a code (else as the window's settings say)
    bool warehouseEntry = false;  // the document records an entry into the warehouse
};

// The warehouse guide and the sales window take a listing's product through this:
// they write the text into their product search, run it and give its results the focus.
class ListingProductTaker {
public:
    virtual ~ListingProductTaker() = default;
    virtual void takeListingProduct(const ListingPick& pick) = 0;
};

struct ListingVariant {
    WindowName name;
    QString title = QStringLiteral("Listado");
    // The short listing: opens on the code-first list, matches every search field
    // anywhere, orders by stock or by a double-clicked column, and has no stock book,
    // display level, printing, serial details or hand-over of a product.
    bool shortLists = false;
    QString closeCaption = QStringLiteral("< &Salir");
    bool escapeCloses = false;
    // Closing goes back: to the sales window in low-stock mode, else to the business menu.
    bool closeGoesBack = false;
    // The tabs "PRODUCTOS", "INSUMOS IQPF" and "INSUMOS -NO IQPF" with their own search
    // bar; the code search fills the first tab; products go to the sales window (by
    // code) and to the purchase window's product picker; closing goes back to the menu
    // of the installation; the prints are direct.
    bool suppliesTabs = false;
};

class CatalogueListingWindow : public Form {
    Q_OBJECT
public:
    explicit CatalogueListingWindow(const ListingVariant& variant);

    void Form_Load() override;

    // Searches: "Categoria", "Sub categoria", "Producto", "Codigo", brand and model,
    // the three-string name search, one group.
    void Command5_Click();
    void Command10_Click();
    void Command11_Click();
    void Command15_Click();
    void brandModel(bool byBrand);
    void busca_especial();
    void Command4_Click();
    void Command3_Click();
    void Combo7_Click();
    void Combo8_Click();
    // Stock book and display level.
    void Combo2_Click();
    void Command12_Click();
    void Tmuestra_Change();
    // The products below their minimum stock.
    void minimo_Click();
    void sortBy(CatalogueListing::Sort by);
    void sortStoredBy(const QString& firstOrder, const QString& secondBookOrder);
    // Serial numbers in stock of the code in Text7.
    void Command17_Click();
    // A double click (or Enter) on a listing row.
    void MSFlexGrid1_DblClick(bool fromEnter = false);
    // "Ir a ventas" / "Ir a compras".
    void handOver(bool warehouseEntry);
    // Printing and copying.
    void Command13_Click();
    void imp_Click();
    void impri2_Click();
    void imp33_Click();
    void cop3_Click();
    // Edit mode.
    void Command2_Click();
    void Command9_Click();
    void edistoc_Click();
    void ediavan_Click();
    void cantide_Click();

    // The listing as the grid shows it: row 0 the headings, then the data rows.
    int gridRows() const;
    int gridCols() const;
    QString gridText(int row, int col) const;
    // The width of a listing column in twips as last set (-1: never set since binding).
    int columnWidth(int col) const;
    // The last listing bound (its SELECT and values) and its ORDER BY.
    const CatalogueListing::Query& consultaListado() const { return consulta_listado_; }
    const QString& lastOrder() const { return lastOrder_; }
    // The selection the printing of selected rows uses (rows of the grid, 0 the headings).
    void setSelectedRows(int first, int last);
    PreviewWindow* previewWindow() const { return preview_; }
    QTableView* editGrid() const { return DBGrid1; }
    QStandardItemModel* editModel() const { return editModel_; }
    // The names of the edit grid's columns (its header shows their headings).
    const QStringList& editColumns() const { return editColumns_; }

    QTableView* MSFlexGrid1 = nullptr;
    DataSource* Data1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QTableView* MSFlexGrid2 = nullptr;
    DataSource* Data2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QTableView* MSFlexGrid3 = nullptr;
    DataSource* Data4 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text2 = nullptr;
    QComboBox* Combo7 = nullptr;
    QComboBox* Combo8 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLineEdit* Tmarca = nullptr;
    QLineEdit* Tmodelo = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Tmuestra = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Picture3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTableView* MSFlexGrid4 = nullptr;
    QTableView* MSFlexGrid5 = nullptr;
    QTableView* MSFlexGrid6 = nullptr;
    DataSource* Data5 = nullptr;
    DataSource* Data6 = nullptr;
    DataSource* Data7 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label8 = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* opciones = nullptr;
    QAction* iraven1 = nullptr;
    QAction* ircomp1 = nullptr;
    QAction* verstockdeunidades = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSearchRow(QWidget* parent);
    void buildPanels();
    void buildMenus();
    void applyShortLayout();
    void buildSuppliesTabs();
    void loadWithTabs();
    void applyInstallation();
    void bindTab(DataSource* source, QTableView* grid, const CatalogueListing::Query& query, const QString& orderBy);
    void setTabWidths(QTableView* grid, std::initializer_list<std::pair<int, int>> widths);
    void Command19_Click();
    void tabCodeSearch();
    void tabSerials();
    void tabsToSales();
    void tabsToPurchases();
    void loadShort();
    void closeClicked();
    QAction* addEntry(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler,
                      bool visible = true);
    QPushButton* button(const QString& name, const QString& caption, std::function<void()> handler);
    // Binds the listing, keeping it as the current query.
    void bind(const CatalogueListing::Query& query, const QString& orderBy);
    // Binds without changing the current query.
    void bindOnly(const CatalogueListing::Query& query, const QString& orderBy);
    void setWidth(int col, int twips);
    void setWidths(std::initializer_list<std::pair<int, int>> widths);
    // Heads the listed column named `field` (by its name, whatever heading it shows).
    void setHeading(const QString& field, const QString& text);
    void format_grid();
    void bindGroups();
    void searchKeyWidths(bool withNameKey);
    void lowStockCheck(bool fromLoad);
    bool lowStockMode() const;
    bool secondBook() const;
    void catalogueSearch(CatalogueListing::Search by, const QString& text);
    void fillEditGrid();
    void editCellChanged(int row, int col);
    void openPriceBook(const QString& workbook);
    void toggleUnits();
    void widenCurrencies();
    QList<QStringList> dataRows() const;
    void printRows(PrintSurface& out, const std::array<int, 5>& xs, int firstRow, int lastRow);
    void printAll(const std::array<int, 5>& xs);

    ListingVariant variant_;
    CatalogueListing::Query consulta_listado_;
    CatalogueListing::Query shownQuery_;  // the listing bound last, which the edit grid edits
    QString lastOrder_;
    QString filtro_muestra_;
    QString filtro_muestra_and_;
    QString columna_stock_;
    int fila_clic_ = 0;
    int fila_sel_ = 0;
    QHash<int, int> widths_;
    QPointer<PreviewWindow> preview_;
    QSortFilterProxyModel* shown_ = nullptr;  // the listing in the grid's order
    QStandardItemModel* editModel_ = nullptr;
    QHBoxLayout* bottom_ = nullptr;
    QList<QStringList> editRows_;  // the edit grid's rows as stored
    QStringList editColumns_;
    bool fillingEdit_ = false;
};
