#pragma once
// "Mantenimiento de Artículos": the shop's catalogue browser. Three levels side by side:
// the categories, the sub-categories of the chosen category and the stock lines of the
// chosen sub-category in the predefined store. From it the user opens the category
// editor and the product card, deletes a category, a sub-category or a product with
// everything under it, corrects a stock line's packages in place (level 1), and reaches
// the market prices, the spreadsheet copy and the paste imports. The editors it opens
// read its choice and refresh it through CatalogueBrowser. The catalogue work itself is
// the Catalogue module's; this window binds its listings and shows its outcomes.
#include "catalog/catalogue_browser_window.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QTableView;

class ShopCatalogueWindow : public CatalogueBrowserWindow {
    Q_OBJECT
public:
    ShopCatalogueWindow();
    void Form_Load() override;
    void Form_Activate() override;

    // CatalogueBrowser
    WindowName browserName() const override { return Win::frm_kardex1; }
    QString currentCategory() const override;
    SubcategoryChoice currentSubcategory() const override;
    QString currentProductCode() const override;
    void refreshCategories(const QString& written = {}) override;
    void refreshSubcategories(const QString& written = {}) override;
    void refreshProducts() override;

    // The command dispatcher: 0 "Agregar", 1 "Modificar", 2 "Eliminar" on the level in
    // nivel_seleccionado; 3 "&Salir".
    void Command1_Click(int index);
    void MSFlexGrid1_DblClick();  // chooses the category of the current row
    void MSFlexGrid2_DblClick();  // chooses the sub-category of the current row
    void llenar_grid_articulos();
    void dibujar_grid_articulos();
    void vertod_Click();  // "ver todos los productos"

    // "grupo", "subgrupo", "articulo", or empty before any grid had the focus.
    QString nivel_seleccionado;

    QTableView* MSFlexGrid1;  // categories (Data10)
    QTableView* MSFlexGrid2;  // sub-categories of the chosen category (Data11)
    QTableView* MSFlexGrid3;  // products of the chosen sub-category (Data7), behind Frame1
    // MSFlexGrid4 lists the stock lines in the predefined store (Data6).
    QGroupBox* Frame2;  // "CATEGORIAS"
    QGroupBox* Frame3;  // "SUB  CATEGORIAS"
    QLineEdit* Text5;   // the sub-category's second description
    QAction* vertod;
    QAction* prec1;
    QAction* cop1;
    QAction* impo;
    QAction* avan2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void openProductCard(const QString& mode) override;
    void refreshAfterDelete(const QString& level) override;

private:
    void buildCategoryFrames();
    void buildProductFrames();
    void buildMenu();
    void bind(DataSource* source, const Catalogue::Listing& listing);
    // Column 0 of a grid's current row ("" when it has none).
    static QString currentText(const QTableView* grid, int column = 0);
    // Makes the row whose column 0 reads `text` current without choosing it.
    static void selectQuietly(QTableView* grid, const QString& text);
    void syncCatalogueList();

    bool showingAll_ = false;  // the per-store grid holds every line of every store
};
