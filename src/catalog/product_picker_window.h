#pragma once
// The product pickers of the purchase windows: "Consulta de Productos" (frm_kardex2)
// and its earlier form "Mantenimiento" (frm_kardex2a). One window class; a row of
// PickerVariant says what each copy has. The pick goes to the purchase window's line
// editor through PurchaseLine, never through its controls.
#include "catalog/product_picker.h"
#include "forms/forms.h"

#include <QVector>
#include <optional>

class DataSource;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableView;

struct PickerVariant {
    WindowName name;
    QString title;
    int widthTwips = 9900;
    int heightTwips = 6855;
    // The search by the beginning of a description or code over the stock book chosen
    // in the purchase window, with its options, the unpacking panel and the stock view.
    // Without it the window lists articulos2 and searches it by the field boxes.
    bool mainSearch = true;
    // The field searches' boxes and buttons are shown (they are hidden otherwise).
    bool fieldSearchShown = false;
    // A double-click on the list picks (else it widens the category, sub-category,
    // store and use columns).
    bool doubleClickPicks = true;
    // The user level that may not pick (0: every level picks).
    int levelWithoutPick = 0;
    // The purchase window of a value of g.destino_busqueda.
    std::optional<WindowName> (*targetOf)(const QString& destino) = nullptr;
    // The pick button: "Command7" ("&Aceptar") or element 0 of Command1 ("Venta").
    QString pickButton = QStringLiteral("Command7");
};

class ProductPickerForm : public Form {
    Q_OBJECT
public:
    explicit ProductPickerForm(const PickerVariant& variant);

    void Form_Load() override;

    // frm_kardex2: "Buscar" (also Enter in txtbusqueda).
    void cmdbuscar_Click();
    // The pick of the current row (Command7 "&Aceptar" or Command1_0 "Venta"; also a
    // double-click or Enter on the list). Returns what it handed over; nothing when the
    // user may not pick, no purchase window takes the pick, or the list holds no product.
    std::optional<PurchasePick> pickCurrent();
    // Hidden "&Desempacar": one package of the current product into loose units.
    void Command11_Click();
    // Hidden "Ver &S&tock": the current product's rows in the predefined store.
    void Command9_Click();
    // The field searches: "Código", "Artículo", "Descripcion", "Subgrupo", "Grupo".
    void fieldSearch(std::optional<ProductPicker::FieldSearch> field, QLineEdit* box);
    // Menu "opciones".
    void stockunidades_Click();
    void moss_Click();

    // Widths in twips of the list's columns (2 when hidden), for tests and the menu entries.
    int listColumnWidth(int column) const;

    QLabel* Label53 = nullptr;
    QLineEdit* txtbusqueda = nullptr;
    QPushButton* cmdbuscar = nullptr;
    QGroupBox* Frame13 = nullptr;
    QRadioButton* OptNom = nullptr;
    QRadioButton* Optcod = nullptr;
    QTableView* MSFlexGrid3 = nullptr;
    DataSource* Data7 = nullptr;
    QPushButton* Command7 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QPushButton* Command12 = nullptr;
    QPushButton* Command1_0 = nullptr;
    QPushButton* Command1_1 = nullptr;
    QPushButton* Command1_3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* Command11 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* Command9 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* opciones = nullptr;
    QAction* stockunidades = nullptr;
    QAction* moss = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMainSearch();
    void buildFieldSearch();
    void bind(const ProductPicker::Query& query);
    void setListWidth(int column, int twips);
    void pressPick();

    PickerVariant variant_;
    ProductPicker::SearchField searchField_ = ProductPicker::SearchField::Description;
    QString stockColumn_ = QStringLiteral("stock_actual");
    QVector<QLineEdit*> fieldBoxes_;
};
