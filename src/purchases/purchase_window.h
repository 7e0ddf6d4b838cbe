#pragma once
// The two purchase windows, one class: "Documento de compras" (FRMFACTUR1), where a
// purchase from a supplier is entered, saved, shown again, annulled, generated again
// and printed, and "Documento de devolucion de compra" (FRMFACTUR1D), where goods go
// back to a supplier. What differs between them is a row of purchaseWindowRows().
//
// The purchase on screen is a Purchases::PurchaseState: the line editor's boxes are
// read into it and the documents' line rules change it; the grid MSFlexGrid1 (fourteen
// columns) and the totals are drawn again from it after every change. The product
// pickers fill the line editor through PurchaseLine, the supplier and seller lists the
// header through PartyPickTarget; a stored purchase is opened through PurchaseOpener.
//
// A row (purchaseWindowRows()) holds the caption, the date format, which of grid columns
// 0 and 8 holds the code, the picker's mode, the controls the return lacks, what
// "&Grabar" does and the focus after "&Modificar". The purchase windows are built on the
// documents' logic but are not members of the document family: the lines go through the
// documents' LineRules under LineEditorConfig::purchase()/purchaseReturn(), and the
// totals are Purchases::totals at every change. The window runs no SQL: "&Grabar" is
// PurchaseSave::run (the return PurchaseReturn::save), "Anular" and "Volver a generar"
// PurchaseAnnul, "&Imprimir" PurchasePrint (purchase_print.h laid out without widgets,
// purchase_printing.h drawn), the opening PurchaseOpen::read into a fresh state; the
// hidden Command26 opens g.nro_doc_compra through PurchaseOpener. The station's settings
// come from PurchaseSave::inputFromState(), the one reading of the globals for the
// purchase windows, the registers' annulment and the re-posting.
// tests/purchases/purchase_window_test.cpp drives the windows;
// tests/purchases/purchase_first_day_test.cpp walks a new shop's first purchases from
// the business menu.
#include "catalog/purchase_line.h"
#include "catalog/service_line.h"
#include "documents/model/line_rules.h"
#include "forms/forms.h"
#include "partners/party_pick.h"
#include "purchases/line_editor_boxes.h"
#include "purchases/purchase.h"
#include "purchases/purchase_grid.h"
#include "purchases/purchase_opener.h"
#include "purchases/purchase_save.h"

#include <QString>
#include <optional>
#include <vector>

class FlexGrid;
class QCheckBox;
class PartyCombo;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace Purchases {

// What "&Grabar" does.
enum class SaveAction {
    Purchase,  // the purchase is recorded: stock raised, cash, stock card
    Return,    // the goods go back to the supplier: stock lowered, stock card
};

struct PurchaseWindowRow {
    WindowName name;
    Kind kind = Kind::Purchase;
    const char* caption = "";
    const char* dateFormat = "dd - MM - yyyy";  // txtfecha
    GridLayout grid{};                  // which of columns 0 and 8 holds the code
    const char* pickerMode = "compra";  // g.destino_busqueda for the product picker
    Documents::LineEditorConfig (*lineRules)() = &Documents::LineEditorConfig::purchase;
    bool tradeShowsSerial = true;  // rubro_negocio 2 shows the serial and warranty boxes
    // tipo_instalacion past 0 also hides "varios nro de serie" and the currency box.
    bool installationHidesCurrency = true;
    // The five controls the return window lacks: "varios nro de serie" (Check1), "Es solo
    // orden de compra para el proveedor" (Check2), "orden de compra" (Command27),
    // "Volver a generar" (CMDborrar) and the caption "Meses" (Label64).
    bool orderControls = true;
    bool stockBookShown = false;        // Frame12 at open
    bool stockBookClearsEditor = true;  // STK1/STK2 empty the editor's product, quantity and price
    bool taxIncludedShown = false;      // Cincluido "Incluido IGV" at open
    const char* warrantyCaption = "Garantia  (meses) :";
    const char* warrantyDesign = "3";
    const char* invoiceTip = "";           // Tfac's tool tip
    bool focusQuantityAfterModify = true;  // else the article box Text12
    SaveAction save = SaveAction::Purchase;
};

const std::vector<PurchaseWindowRow>& purchaseWindowRows();

// "El Documento 12 ha sido grabado".
QString savedMessage(qint64 number);
// "El proveedor \"X\" no está en la lista de proveedores ...": a supplier's name typed
// that no supplier has, refused by "&Grabar".
QString unknownSupplierMessage(const QString& name);

class PurchaseWindow : public Form,
                       public PurchaseLine,
                       public PartyPickTarget,
                       public PurchaseOpener,
                       public ServiceLineTaker,
                       private LineEditorBoxes {
    Q_OBJECT
public:
    explicit PurchaseWindow(const PurchaseWindowRow& row);

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // PurchaseLine: a product picked into the line editor.
    void takePick(const PurchasePick& pick) override;
    int stockBook() const override;
    // ServiceLineTaker: a service from the service picker into the line editor.
    void takeServiceLine(const ServiceLineFields& line) override;
    // PartyPickTarget: the supplier (or the seller) picked from a list.
    void takeParty(const PartyPick& pick) override;
    // PurchaseOpener: a stored purchase shown.
    Outcome openSaved(qint64 number, const OpenOptions& options) override;
    // Toolbar1_ButtonClick: the toolbar command whose key is `key` ("Grabar", "Limpiar",
    // "Nuevo", "Vista previa", "Imprimir", "Ayuda", "Salir", "Opciones", "Boleta",
    // "Factura"); any other key does nothing. No toolbar raises it.
    void toolbarCommand(const QString& key);

    const PurchaseState& purchase() const { return p_; }
    const PurchaseWindowRow& row() const { return row_; }
    Totals::Result figures() const;

protected:
    // Closing the window by its frame asks as "&Salir" does before unsaved lines go.
    void closeEvent(QCloseEvent* event) override;
    // The editor's boxes on the focus: the quantity, price and percentage select their
    // text, the article box takes the highlight colour (and its text while a line is
    // being changed).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(QWidget* parent);
    void buildLines(QWidget* parent);
    void buildTotals(QWidget* parent);
    void buildHidden();
    void wireKeys();
    void applySettings();

    // Header.
    void proposeNumber();     // Command8 and Command1: the number the next save will take, as proposed
    void openSupplierList();  // Command18, Enter in Text41
    void openSellerList();    // Enter in Text3
    void chooseSupplier();    // Combo6_Click
    void chooseSeller();      // Combo5_Click
    void showSupplier();
    void chooseStockBook(Documents::StockBook book);  // STK1_Click, STK2_Click
    void showDueDate();                               // Combo2_LostFocus
    void typedInvoice(bool invoice);                  // Tfac, Tguia typed: the other box is emptied
    void enterInNumberBox();                          // Enter in Tfac or Tguia
    void newPurchase();                               // cmdnuevo "&Nuevo"
    void clearLines();                                // cmdlimpiar "&Limpiar"
    void updateButtons();                             // cmdmanejador
    void convertToSoles();                            // Command20 "cambio"

    // Line editor.
    void openPicker();         // Command2 "&Agregar"
    void openPickerFromBox();  // Enter in Text12
    void openServices();       // Command19 "Se&rvicios": the service picker, for this window
    void readEditor();
    void showEditor();
    void acceptLine();       // Command23 ">>"
    void modifyLine();       // Command3 "&Modificar"
    void endModify();        // Command22 "Terminar Modif"
    void deleteLine();       // Command13 "&Eliminar"
    void lineDiscount();     // Enter in Text30
    void enterInQuantity();  // Enter in Text11
    void showModifying();
    Documents::LineContext lineContext() const;

    // Grid and totals.
    void drawGrid();
    void computeTotals();  // CMDCALCULAR
    // The document type the type list (Combo1) names: a Factura unless it names another.
    Documents::DocType chosenType() const;

    // "Anular" and "Volver a generar" enabled, or not, on the stored purchase shown.
    void offerStoredActions(bool offered);
    // Save, open, annul, print.
    void save();                                                  // Command5 "&Grabar"
    PurchaseSave::Result saveRun(const PurchaseSave::Input& in);  // the purchase recorded, or the return
    void annul();                                                 // Command25 "Anular"
    bool storedToActOn();     // a stored purchase shown and not annulled (else said)
    void generateAgain();     // CMDborrar "Volver a generar"
    void print();             // Command9 "&Imprimir"
    void preview();           // Command17 "vista previa", pressed only by the toolbar routine
    void openFromRegister();  // Command26: the purchase g.nro_doc_compra names
    void clearWindow();
    bool readDate();               // txtfecha into the purchase; false (and said) when it is no date
    bool mayDropLines();           // asked before unsaved lines are dropped
    void lockLines(bool locked);   // the lines panel closed after a save, "&Imprimir" kept
    bool readSupplier();           // Text41 into the purchase; false (and said) for a name no supplier has
    void leave(bool closePicker);  // Command21 "&Salir", Command12 "Salir"
    void focusFirstReachable(std::initializer_list<QWidget*> chain);

    PurchaseWindowRow row_;
    Documents::LineEditorConfig rules_;
    PurchaseState p_;
    Totals::Decimal rate_;
    Totals::Decimal taxRate_ = Totals::kDefaultTaxRate;
    // The rate and the IGV rate as they stood when the purchase started, which the save
    // checks still stand; takeSettings() makes them the purchase's (the login's rate when
    // the day keeps none).
    FigureSettings::Settings settings_;
    void takeSettings(const FigureSettings::Settings& s);
    std::optional<qint64> proposal_;
    bool viewing_ = false;  // a stored purchase is shown

    // Header (Frame1).
    QFrame* Frame1_ = nullptr;
    QLineEdit* txtfecha_ = nullptr;
    QLabel* Label14_ = nullptr;
    QLineEdit* Tfac_ = nullptr;
    QLineEdit* Tguia_ = nullptr;
    QLineEdit* Text41_ = nullptr;
    QLineEdit* Text28_ = nullptr;
    QLineEdit* Text4_ = nullptr;
    QLineEdit* Text10_ = nullptr;
    QLineEdit* Text19_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* Text3_ = nullptr;
    QLineEdit* Text39_ = nullptr;
    QLineEdit* Text33_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QComboBox* Combo3_ = nullptr;
    QComboBox* Combo5_ = nullptr;
    QComboBox* Combo6_ = nullptr;
    ::PartyCombo* suppliers_ = nullptr;  // Combo6_, a page at a time
    QComboBox* Combo2_ = nullptr;
    QComboBox* Combo4_ = nullptr;
    QLabel* Label51_ = nullptr;
    QFrame* Frame8_ = nullptr;
    QRadioButton* Option1_ = nullptr;
    QRadioButton* Option2_ = nullptr;
    QLabel* Label46_ = nullptr;
    QLineEdit* txtestado_ = nullptr;
    QCheckBox* Check2_ = nullptr;
    QFrame* Frame12_ = nullptr;
    QRadioButton* STK1_ = nullptr;
    QRadioButton* STK2_ = nullptr;

    // Lines (Frame2); the line editor's boxes are LineEditorBoxes'.
    QFrame* Frame2_ = nullptr;
    FlexGrid* grid_ = nullptr;
    QCheckBox* Cincluido_ = nullptr;
    QLineEdit* Tserie_ = nullptr;
    QComboBox* Tgaran_ = nullptr;
    QCheckBox* Check1_ = nullptr;

    // Totals (Frame5) and settings (Frame4).
    QFrame* Frame5_ = nullptr;
    QLineEdit* Text6_ = nullptr;
    QLineEdit* Text7_ = nullptr;
    QLineEdit* Text8_ = nullptr;
    QRadioButton* optigv1_ = nullptr;
    QRadioButton* optigv2_ = nullptr;
    QFrame* Frame4_ = nullptr;
    QLineEdit* Text22_ = nullptr;
    QLineEdit* Text42_ = nullptr;
    QFrame* Frame3_ = nullptr;
    QLineEdit* Text38_ = nullptr;
};

void registerPurchaseWindows();

}  // namespace Purchases
