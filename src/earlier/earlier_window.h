#pragma once
// The three earlier document windows, one class: "Documento de compras" (frmcompras2),
// "Documento de compra" (frmcompras) and "Documento de ventas" (FRMFACTURa). They are
// not members of the document family: they keep an Earlier::EarlierDocument, change it
// through its rules, and draw the grid (nine or eleven columns) and the totals from it
// after every change. What differs between them is a row of earlierWindowRows(): the
// grid, the handlers each window has, the party list, the captions and the toolbar.
//
// Products come into the line editor through PurchaseLine (the product pickers), the
// party and the seller through PartyPickTarget (the pick lists) and services through
// ServiceLineTaker (the services window). The earlier picker frm_kardex2a hands its pick
// to frmcompras2 ("compra") and to frmcompras ("compras"), the product picker frm_kardex2
// hands a "venta" pick to FRMFACTURa. No menu opens these windows.
//
// The window runs no SQL: the document and its rules are EarlierDocument
// (earlier_document.h: the line rules, both row counters, the totals at the
// installation's IGV rate and "cambio"), the save is EarlierSave (earlier_save.h: each
// window's chain in one transaction, the number taken inside it), the printout and the
// preview are laid out as data by earlier_print.h, and the catalogue's reads are
// earlier_products.h. tests/earlier/earlier_window_test.cpp drives the three windows.
#include "catalog/purchase_line.h"
#include "catalog/service_line.h"
#include "documents/windows/document_opener.h"
#include "earlier/earlier_document.h"
#include "earlier/earlier_save.h"
#include "forms/forms.h"
#include "partners/party_pick.h"
#include "purchases/line_editor_boxes.h"

#include <QSet>
#include <QString>
#include <vector>

class FlexGrid;
class PartyCombo;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace Earlier {

enum class Toolbar {
    None,      // no toolbar, no toolbar commands
    Inert,     // the nine buttons shown; the window handles none of them
    Commands,  // no toolbar shown; toolbarCommand runs a command by its key
};

struct EarlierWindowRow {
    WindowName name;
    Kind kind = Kind::Purchase;
    const char* caption = "";
    int gridColumns = 9;
    PartyKind party = PartyKind::Supplier;
    const char* partyCaption = "Provedor";
    const char* startType = "Factura";      // Combo1 at load
    const char* startCurrency = "Dolares";  // Combo3 at load
    const char* paidCaption = "Cancelado";
    const char* creditCaption = "Por cancelar";
    bool startsOnCredit = false;  // Option2 chosen at load
    bool paymentShown = true;     // the two payment options are shown
    bool termsLists = true;       // the payment terms and forms are listed at load
    bool amountsFixed = true;     // discount and amount shown "0.00"
    bool productLookup = false;   // Enter in the description looks the catalogue up
    Toolbar toolbar = Toolbar::None;
    // The buttons (and hidden procedures) the window handles; any other does nothing.
    QSet<QString> handlers;
    WindowName addPicker = Win::frm_kardex2;  // the picker "&Agregar" opens
    const char* addMode = "compra";           // g.destino_busqueda for it
};

const std::vector<EarlierWindowRow>& earlierWindowRows();
const EarlierWindowRow& earlierWindowRow(const WindowName& name);

// "El Documento 12 ha sido grabado".
QString savedMessage(qint64 number);
// "DE ACUERDO AL FORMATO DE LA FACTURA DE LA EMPRESA": the sales window's toolbar "Imprimir".
QString msgPrintFormat();

class EarlierWindow : public Form,
                      public PurchaseLine,
                      public PartyPickTarget,
                      public ServiceLineTaker,
                      public Documents::DocumentOpener,
                      private LineEditorBoxes {
    Q_OBJECT
public:
    explicit EarlierWindow(const EarlierWindowRow& row);

    void Form_Load() override;

    // PurchaseLine: a product picked into the line editor.
    void takePick(const PurchasePick& pick) override;
    // ServiceLineTaker: a service into the line editor.
    void takeServiceLine(const ServiceLineFields& line) override;
    // PartyPickTarget: the supplier or customer, or the seller, picked from a list.
    void takeParty(const PartyPick& pick) override;
    // Toolbar1_ButtonClick of the sales window, by the key of the button ("Grabar",
    // "Limpiar", "Nuevo", "Vista previa", "Imprimir", "Ayuda", "Salir", "Opciones",
    // "Boleta", "Factura"); any other key, and any key in a window without the
    // commands, does nothing.
    void toolbarCommand(const QString& key);
    // DocumentOpener: a sale this window saved, shown to be looked at (its header and
    // lines locked, as after its save), once the user lets the lines being entered go.
    // "El documento no existe" for any other document, and in the purchase windows.
    Outcome openSaved(const Documents::DocKey& key, const Documents::OpenOptions& options) override;

    const EarlierDocument& document() const { return d_; }
    const EarlierWindowRow& row() const { return row_; }
    Totals::Result figures() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildLines();
    void buildHidden();
    void wireKeys();
    void handle(const char* name, const char* caption, std::function<void()> handler, QWidget* parent = nullptr,
                bool shown = true);

    // Header.
    void applyType();      // Command1 "boletas/facturas"
    void proposeNumber();  // Command8 "Nuevo": the number the save would take now
    void typeChosen();     // Combo1
    void chooseParty();    // Combo6
    void chooseSeller();   // Combo5
    void showParty();
    void showDueDate();    // Combo2
    void currencyEnter();  // Enter in Combo3
    // The header boxes into the document; refused (the date kept) when the date box holds
    // no date.
    Outcome readHeader();
    void newDocument();     // cmdnuevo "&Nuevo"
    void clearLines();      // cmdlimpiar
    void updateButtons();   // cmdmanejador
    void convertToSoles();  // Command20 "cambio"
    void lockAfterSave();

    // Line editor.
    void openAddPicker();     // Command2 "&Agregar"
    void descriptionEnter();  // Enter in Text12
    void openServices();      // Command19 "Se&rvicios"
    void readEditor();
    void showEditor();
    void acceptLine();    // Command23 (and Command6, Command7)
    void modifyLine();    // Command3
    void endModify();     // Command22
    void deleteLine();    // Command13
    void lineDiscount();  // Enter in Text30
    void showModifying();
    Documents::LineContext lineContext() const;

    // Grid, totals, save, print.
    void drawGrid();
    void computeTotals();  // CMDCALCULAR
    void save();           // Command5
    EarlierSave::Input saveInput() const;
    // The writer copies "Documento de compras" keeps as hidden handlers.
    void runHiddenWriter(EarlierSave::HiddenWriter writer);
    void print();    // Command9
    void preview();  // Command17

    EarlierWindowRow row_;
    EarlierDocument d_;
    Totals::Decimal rate_;
    Totals::Decimal taxRate_ = Totals::kDefaultTaxRate;

    QFrame* Frame1_ = nullptr;
    QLineEdit* txtfecha_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QLineEdit* Text40_ = nullptr;
    QLabel* Label14_ = nullptr;
    QComboBox* Combo6_ = nullptr;
    ::PartyCombo* parties_ = nullptr;  // Combo6_, a page at a time
    QLineEdit* Text41_ = nullptr;
    QLineEdit* Text34_ = nullptr;
    QLineEdit* Text28_ = nullptr;
    QLineEdit* Text10_ = nullptr;
    QLineEdit* Text19_ = nullptr;
    QComboBox* Combo3_ = nullptr;
    QLineEdit* Text33_ = nullptr;
    QLineEdit* Text4_ = nullptr;
    QRadioButton* Option1_ = nullptr;
    QRadioButton* Option2_ = nullptr;
    QLineEdit* Text3_ = nullptr;
    QComboBox* Combo5_ = nullptr;
    QLineEdit* Text39_ = nullptr;
    QLabel* Label31_ = nullptr;
    QFrame* Frame8_ = nullptr;
    QComboBox* Combo2_ = nullptr;
    QComboBox* Combo4_ = nullptr;
    QLabel* Label51_ = nullptr;
    QLabel* Label46_ = nullptr;

    QFrame* Frame2_ = nullptr;
    FlexGrid* grid_ = nullptr;
    QLineEdit* Text6_ = nullptr;
    QLineEdit* Text36_ = nullptr;
    QLineEdit* Text37_ = nullptr;
    QLineEdit* Text7_ = nullptr;
    QLineEdit* Text8_ = nullptr;
    QLabel* Label16_ = nullptr;
    QLabel* Label17_ = nullptr;

    QFrame* Frame4_ = nullptr;
    QLineEdit* Text22_ = nullptr;
    QLineEdit* Text42_ = nullptr;
    QFrame* Frame3_ = nullptr;
    QLineEdit* Text18_ = nullptr;
    QLineEdit* Text38_ = nullptr;
    QToolBar* Toolbar1_ = nullptr;
};

void registerEarlierWindows();

}  // namespace Earlier
