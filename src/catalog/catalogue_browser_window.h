#pragma once
// What the shop's and the hotel's catalogue browsers share as windows: the products grid
// with its in-place stock editor, the spreadsheet copy of the listed lines, the level
// commands (add, modify, delete on a category, a sub-category or a product, and close),
// the deletes with their question, the market prices of the chosen line and the import
// entries of the menu. Each browser builds its own layout and choosers around these and
// says how it opens the product card and what it shows again after a delete.
#include "catalog/catalogue.h"
#include "catalog/catalogue_browser.h"
#include "forms/forms.h"

#include <QAbstractItemView>

class DataSource;
class QAction;
class QBoxLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSqlDatabase;
class QTableView;

class CatalogueBrowserWindow : public Form, public CatalogueBrowser {
    Q_OBJECT
public:
    // Enter on the products grid: the stock editor on the stock column of a window that
    // edits stock (level 1 only), else the product card.
    void MSFlexGrid4_KeyPress();
    // Enter in the stock editor: writes the typed packages (level 1, numbers only).
    void Text4_Enter();
    void Text4_Cancel();     // Escape: hidden, nothing written, the focus back on the grid
    void Command16_Click();  // market prices of the chosen line
    void Command17_Click();  // the listed lines, name to observation, to the clipboard

    QTableView* MSFlexGrid4 = nullptr;  // the products grid (Data6)
    QLineEdit* Text4 = nullptr;         // in-place stock editor
    DataSource* Data10 = nullptr;       // categories
    DataSource* Data11 = nullptr;       // sub-categories of the chosen category
    DataSource* Data7 = nullptr;        // the sub-category's products (shop), the search results (hotel)
    DataSource* Data6 = nullptr;        // what the products grid lists
    QGroupBox* Frame1 = nullptr;        // "PRODUCTOS"
    QGroupBox* Frame4 = nullptr;        // product commands
    QLabel* Label1 = nullptr;           // chosen category
    QLabel* Label2 = nullptr;           // chosen sub-category
    QLabel* Label3 = nullptr;           // "Moneda venta : " and its currency
    QMenuBar* menuBar = nullptr;
    QMenu* opc = nullptr;

protected:
    // Makes the four sources over the main database; `focusedHeader` and `idleHeader` are
    // the headings' style sheets of a grid with the focus and without it.
    CatalogueBrowserWindow(const QString& name, QString focusedHeader, QString idleHeader);

    // The stock editor's keys and its leaving; everything else goes to Form.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Whether the products grid lists product lines now (not, say, the sub-categories).
    virtual bool listsProducts() const { return true; }
    virtual void openProductCard(const QString& mode) = 0;
    // Shows the database again after a delete on `level` wrote.
    virtual void refreshAfterDelete(const QString& level) = 0;

    static QSqlDatabase daz();
    static bool isEnter(const QKeyEvent* k);
    // A read-only grid over `source`, one row or cell chosen at a time unless told otherwise.
    static QTableView* makeGrid(QWidget* parent, const QString& name, DataSource* source,
                                QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection,
                                QAbstractItemView::SelectionBehavior behavior = QAbstractItemView::SelectRows);
    // The heading of one of the browsers' grids' columns, with the blank the browsers start
    // their headings with: the categories' and sub-categories' own words, the products'
    // columns as the product picker heads them.
    static QString headingOf(const QString& column);
    // Heads every column `source` lists by its name.
    static void headColumns(DataSource* source);
    // Widths in twips; 2 or less hides the column. No column shown is left narrower than
    // its heading.
    static void setWidths(QTableView* grid, std::initializer_list<std::pair<int, int>> twips);
    void markFocus(QTableView* grid, bool focused);
    // The stock editor over the products grid's cells (MSFlexGrid4 built first).
    void buildStockEditor();
    // Command1_0 to Command1_3, each running `command` with its index: the first three
    // hidden (other windows press them), "&Salir" into `bottom`.
    void addLevelCommands(QBoxLayout* bottom, const std::function<void(int)>& command);
    // menuBar with its one menu, opc.
    void buildMenuBar(const QString& title);
    QAction* menuEntry(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler);
    // "impo" (mensaj3) or "avan2" (mensaj4), disabled with its tip while its window is not built.
    QAction* importEntry(QMenu* menu, const QString& name, const WindowName& window);
    // The start of Form_Load: centred, named in g.form_origen_articulo, the product frames
    // disabled until a sub-category is chosen, and the controls that open the product card
    // (`card`) and the category editor marked while their window is not built.
    void loadCommon(const WindowName& card, std::initializer_list<const char*> categoryEditorControls);

    // The level commands on `level` ("grupo", "subgrupo", "articulo"): 0 add, 1 modify,
    // 2 delete, 3 close.
    void runCommand(const QString& level, int index);
    // The product of the grid's current line ("" when there is none).
    QString currentLineProduct() const;

    bool editsStock_ = true;  // Enter on the stock column opens the stock editor

private:
    DataSource* makeSource(const QString& name);
    void openCategoryEditor(const QString& mode);
    void deleteChosen(const QString& level);
    void openStockEditor();
    Catalogue::StockLine currentStockLine() const;

    QString focusedHeader_;
    QString idleHeader_;
};
