#pragma once
// "ALMACEN": the hotel's catalogue browser and its price-list copy, one class with a table
// of what the copy changes. The user picks a category and one of its sub-categories from two
// drop-down lists and the window lists that sub-category's products: with their stock in the
// predefined store (the browser) or with their sale prices in every store (the price list).
// From it the user opens the category editor and the product card, deletes a category, a
// sub-category or a product with everything under it, corrects a stock line's packages in
// place (level 1, the browser only), moves a product with its stock rows to another category
// (the browser only) and changes what the list shows. The editors read its choice and
// refresh it through CatalogueBrowser. The catalogue work is the modules'.
#include "catalog/catalogue_browser_window.h"

class QComboBox;
class QPlainTextEdit;
class QRadioButton;

// What a member of the family changes.
struct HotelBrowserVariant {
    WindowName name;
    // The two choosers sit in a strip (Frame5) that is hidden until the opener shows it, and
    // take typed text; otherwise they are on the window, list only.
    bool choosersInStrip = false;
    // "Cambiar de grupo" and its move panel (Frame5: Combo4, Combo3, "GRABAR").
    bool hasMovePanel = true;
    // "ACTUALIZAR", pressed by the product card after it saved.
    bool hasRefreshButton = true;
    // The add, modify and delete pictures beside the choosers, with their hidden buttons.
    bool hasPictureButtons = true;
    // The product commands' frame: its caption, and whether the user sees it.
    QString productFrameCaption = QStringLiteral("Productos");
    bool productFrameShown = true;
    // Command18: "Ver todos" opens the stock listing; the price list's lists every price.
    QString allCaption = QStringLiteral("Ver todos");
    bool allListsPrices = false;
    // The menu: its title, whether it is seen, and whether it carries the browser's views.
    QString menuTitle = QStringLiteral("Opciones");
    bool menuShown = true;
    bool browserViews = true;
    // The products grid lists prices (every store) rather than the store's stock lines.
    bool listsPrices = false;
    // Enter on the stock column opens the in-place stock editor.
    bool editsStock = true;
    // A category without sub-categories leaves the sub-category list as it was.
    bool keepsSubcategoriesWhenEmpty = false;
    int nameWidth = 3500;  // twips of the product name column
};

class HotelCatalogueWindow : public CatalogueBrowserWindow {
    Q_OBJECT
public:
    explicit HotelCatalogueWindow(const HotelBrowserVariant& variant);
    void Form_Load() override;

    // CatalogueBrowser
    WindowName browserName() const override { return v_.name; }
    QString currentCategory() const override;
    SubcategoryChoice currentSubcategory() const override;
    QString currentProductCode() const override;
    void refreshCategories(const QString& written = {}) override;     // ref1
    void refreshSubcategories(const QString& written = {}) override;  // ref2
    void refreshProducts() override;       // Cact

    // The dispatcher: 0 add, 1 modify, 2 delete on the level in nivel_actual; 3 closes.
    void Command1_Click(int index);
    void escapePressed();
    // The name just written chosen in its list, as the user would choose it next.
    void chooseWritten(
        QComboBox* list, const QString& written,
        void (HotelCatalogueWindow::*chosen)());  // Escape: the stock editor or the move panel, else "&Salir"
    void Combo1_Click();  // a category was chosen
    void Combo2_Click();  // a sub-category was chosen
    void Cact_Click();
    void ref1_Click();
    void ref2_Click();
    void llenar_grid_articulos();
    void dibujar_grid_articulos();
    void Combo4_Click();     // move target category chosen
    void Command19_Click();  // "GRABAR": the move
    void Command18_Click();

    // "grupo", "subgrupo", "articulo", or empty before any action.
    QString nivel_actual;

    QComboBox* Combo1;
    QComboBox* Combo2;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    // Data7 holds the search results.
    QGroupBox* Frame5;      // move panel, or the price list's chooser strip
    QPlainTextEdit* Text5;  // the sub-category's long description
    QLineEdit* Text1;       // searches: code, name, description
    QLineEdit* Text2;
    QLineEdit* Text3;
    QRadioButton* Option1;
    QRadioButton* Option2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool listsProducts() const override { return showing_ == Showing::Products; }
    void openProductCard(const QString& mode) override;
    void refreshAfterDelete(const QString& level) override;

private:
    enum class Showing { Nothing, Products, Subcategories };

    void buildChoosers(QWidget* host);
    void buildProductFrame();
    void buildMenu();
    void buildHiddenControls();
    void route(const QString& level, int index);
    void bindProducts(const Catalogue::Listing& listing, Showing showing);
    void listChosen();
    void showDescription(const QString& subgrupo);

    HotelBrowserVariant v_;
    Showing showing_ = Showing::Nothing;
};
