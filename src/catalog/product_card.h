#pragma once
// The product card "Ficha de datos" and its copies (frmalma3, frmalma4, frmalma3b,
// frmalma3a): one window class configured by a row of what each copy changes. The card
// creates a product with its stock row (mode "5") or changes the chosen one (mode "6"),
// taking the category, sub-category and product from the catalogue browser that opened it
// (handed over through CatalogueEditor::openFor).
#include "catalog/catalogue_browser.h"
#include "catalog/products.h"
#include "forms/forms.h"

#include <QStringList>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QWidget;

// Where Enter, Up and Down move from one field ("" names nothing for that key).
struct FieldMove {
    const char* field;
    const char* enter;
    const char* up;
    const char* down;
};

struct ProductCardVariant {
    WindowName name;
    int width = 7725;  // client area, twips
    int height = 4530;
    bool hasMenu = true;
    QString marc22Caption = QStringLiteral("marcas y modelos");
    bool hotelMenus = false;  // definirmas, parares, decla, deflos, crearest and Command4
    bool newOnly = false;     // any mode but "5" writes nothing
    // The category and sub-category come from the browser behind the card, or from the
    // card's own boxes Text5 and Text9 (written by the window that showed it).
    bool ownCategoryBoxes = false;
    bool readsOpener = true;          // captions, IQPF choice, code proposal, mode "6" load
    bool hidesByInstallation = true;  // Text5, Check2, Label14, Label2(0) in a business installation
    bool hasIqpf = true;              // Option3/Option4 offered and `observacion` written
    bool stockMinAsValueWhenNew = true;
    bool brandPanel = true;             // Frame2 exists
    bool brandPanelShown = false;       // Frame2 shown at opening
    bool brandBothModes = false;        // Tmarca/Tmodelo written when modifying too
    bool brandListsHidden = false;      // the lists and their labels stay hidden
    bool hotelFlags = false;            // Tmarca/Tmodelo are the room-implement flags
    bool loadsBrandsAtOpening = false;  // PONER_MARCAS at every opening
    bool loadsBrandModel = false;       // mode "6" fills Tmarca/Tmodelo
    bool clearsBrandAfterSave = false;
    bool writesMostrarMarcaIgv = true;
    bool writesStockMax = false;  // Text12 is the maximum stock; the stock row starts at 0
    bool extraPrices = false;     // PV1/PV2 from Tpv2/Tpv3
    bool advancesCounter = true;
    bool pricesFollow = true;    // sale-price proposal and per-unit copy
    bool namePrefixRule = true;  // entering the name keeps the prefix of top2; else selects it
    QString emptyPrice = QStringLiteral("1");
    bool unitPriceShown = false;
    bool minStockShown = false;
    bool levelShown = false;
    QString minStockStart = {};
    bool closesPicker = false;  // after a save: frmlistado, unload frm_kardex2, unload
    bool refreshesOpener = true;
    QString refusal = Products::msgRefused();
    QString stockCaption = QStringLiteral("Stock Inicial:");
    QString descriptionCaption = QStringLiteral("Descripcion:");
    QString captionEnd = {};            // " :" where the copy ends its captions so
    std::vector<FieldMove> moves = {};  // what differs from the model's moves
};

class ProductCard : public Form, public CatalogueEditor {
    Q_OBJECT
public:
    explicit ProductCard(const ProductCardVariant& variant);

    void Form_Load() override;
    void openFor(CatalogueBrowser* opener) override;

    const ProductCardVariant& variant() const { return v_; }

private:
    void buildFields();
    void buildFrames();
    void buildMenu();

    void readOpener();
    void loadProduct();
    void fillBrandLists();
    QString modeText() const;

    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Combo4_Enter();
    void Combo3_Enter();

    Products::ProductFields fieldsToSave(bool newMode) const;
    void afterSave();
    void currentSelection(QString& grupo, QString& subgrupo) const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterMove(QLineEdit* field);
    void arrowMove(QLineEdit* field, bool up);
    QWidget* moveTarget(const QString& from, int key) const;
    void fieldEntered(QLineEdit* field);
    void fieldLeft(QLineEdit* field);
    void proposeSalePrice();
    // The units a package of the product's sub-category holds, read where the card learns
    // the sub-category; the per-unit price proposed from the sale price divides by them.
    void readUnitsPerPackage();
    QString proposedUnitPrice(const QString& salePrice) const;

    ProductCardVariant v_;
    std::vector<FieldMove> moves_;
    QString costAtEntry_;
    QString grupo_;
    QString subgrupo_;
    QString openedCode_;
    qint64 stockRowId_ = 0;
    QString openedStock_;  // the stock the card showed when it loaded the product
    std::optional<double> unitsPerPackage_;
    CatalogueOpener opener_;

    QMenuBar* menuBar_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text3_ = nullptr;
    QLineEdit* Text4_ = nullptr;
    QLineEdit* Text5_ = nullptr;
    QLineEdit* Text6_ = nullptr;
    QLineEdit* Text7_ = nullptr;
    QLineEdit* Text8_ = nullptr;
    QLineEdit* Text9_ = nullptr;
    QLineEdit* Text10_ = nullptr;
    QLineEdit* Text11_ = nullptr;
    QLineEdit* Text12_ = nullptr;
    QLineEdit* Text13_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLabel* Label11_ = nullptr;
    QLabel* Label12_ = nullptr;
    QLabel* lfor1_ = nullptr;
    QLabel* lfor2_ = nullptr;
    QLabel* Label14_ = nullptr;
    QLabel* Label17_ = nullptr;
    QLabel* Label2_0_ = nullptr;
    QRadioButton* Option3_ = nullptr;
    QRadioButton* Option4_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QCheckBox* Check2_ = nullptr;
    QCheckBox* Ctintas_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QLineEdit* top1_ = nullptr;
    QLineEdit* top2_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QComboBox* Combo4_ = nullptr;
    QComboBox* Combo3_ = nullptr;
    QLineEdit* Tmarca_ = nullptr;
    QLineEdit* Tmodelo_ = nullptr;
    // The hotel card's named choice of what a room does with the product; once picked, the
    // save writes the flags it set, with the flags' panel shown or not.
    QComboBox* cboUso_ = nullptr;
    bool usePicked_ = false;
    QWidget* Picture1_ = nullptr;
    QLineEdit* Tpv2_ = nullptr;
    QLineEdit* Tpv3_ = nullptr;
    QComboBox* cboLocal_ = nullptr;  // the store a copy goes to
};

// The rows of the family, one per copy.
const std::vector<ProductCardVariant>& productCardVariants();
