#pragma once
// The shop's document windows: one class for the family, composed of panels, each
// built or not by the member's profile row. The document being entered is a
// DocumentState; every control shows it and every rule changes it, and the grid is
// drawn again from it after each change.
//
// The documents' area keeps its window files in panels/ and windows/ alone; model/ (the
// document, types, lines, totals, currency, payment codes, profiles, the product search),
// save/ (the save plan, numbering, writers, annulment, conversion, opening, links, the
// cash desk's orders) and print/ are widget-free. A member is its DocWindowProfile row
// (documents/model/profile.h) with what only the window needs added by windowRows() (the
// line editor's rules, the pick list's code); it is added by that row and its name's line
// in BUILT, and tests/documents/document_window_test.cpp runs the table. The base never
// asks which member it is: whatever differs is a field of the row.
//
// The number shown is only a proposal: the save takes the number inside its transaction
// and the window then shows it. Customers come through PartyPickTarget (the customer list
// keeps each customer's key: Parties::keyedNames, Parties::findById), the stock listing's
// product through ListingProductTaker, a credit sale's bills through BillsTaker, a stored
// document through DocumentOpener. The edit, print and save buttons follow the lines
// until the save, then stay as the save left them (updateEditButtons, run with every
// drawing of the grid). The panels own their controls' handlers and ask the window
// through their hosts (ProductSearchHost, LineEditorHost, CashDeskOrdersHost); the window
// only registers the handlers under their names, so that press("...") runs them, and each
// panel is tested alone (tests/documents/line_editor_panel_test.cpp,
// tests/documents/search_panel_test.cpp). The small handlers that differ by member are
// wired from fields of its row (wireSmallHandlers); tests/documents/member_keys_test.cpp
// runs the family's Enter routes as a table over every member. The cash desk
// (frm_busq_venta1, document_window_cashdesk.cpp) prints on forms of its own
// (documents/print/cash_desk_print.h), never on the other members' layout_forms.h; its
// save is tested by tests/documents/cash_desk_save_test.cpp. The windows' tests derive
// from WindowFixture::WindowTest (tests/documents/window_fixture.h).
#include "base/outcome.h"
#include "catalog/service_line.h"
#include "documents/model/document.h"
#include "documents/model/line_rules.h"
#include "documents/model/product_search.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/panels/document_panels.h"
#include "documents/save/document_links.h"
#include "documents/save/earlier_actions.h"
#include "documents/save/figure_settings.h"
#include "documents/windows/document_opener.h"
#include "documents/windows/supplies_window.h"
#include "forms/forms.h"
#include "partners/party_pick.h"
#include "receivables/bills_schedule.h"
#include "shell/menu_document.h"
#include "stock/catalogue_listing_window.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class FlexGrid;
class PartyCombo;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace DocumentSave {
struct SaveInput;
struct Result;
}
namespace DocumentOpen {
struct Opened;
}

namespace Documents {

struct PointsTicket;
struct PrintView;
namespace CashDeskPrint {
struct Sheet;
}

class HeaderPanel;
class LineEditorPanel;
class ProductSearchPanel;
class TotalsPanel;
class StatePanel;
class VariantPanel;

// The box "Descontar %" (Text46): none, with its own button "Descontar", or applied
// by Enter in the box.
enum class PercentDiscountBox { None, Button, EnterInBox };
class BillsButton;
class GuidePanel;
class InstalmentsPanel;
class HandOverPanel;
class PaymentTermsPanel;
class CashDeskPanel;

// What a member's window adds to its profile row: its line editor's rules and the
// code its customer pick list knows it by.
// What the accept button Command5 does, where the window has one.
enum class AcceptButton {
    None,                // no such button
    CloseSearch,         // the lines are done: the search panel and the button go, the save is next
    SaveDocument,        // presses the save and closes the search panel
    SaveAndNoteSupplies,  // saves the production order and opens its supplies window for it
    AcceptOrder,          // the sales variants: the lines are done, the search goes and "&Grabar" is next
                          // (saved at once where the settings say so)
    SaveAndStartNew,      // the warehouse guide's "GRABAR": saved, then a new guide once it is saved
    CloseOrders           // the cash desk's "&Aceptar Compra": the waiting orders go, the save is next
};

// When "Factura" shows the payment options (Option1, Option2 and Cheque).
enum class PaymentOnInvoice {
    PlainInstallation,  // only in an installation of the first kind (tipo_instalacion 0)
    Always,
    Never,  // they stay hidden whatever the type
};

// The payment-terms frame Frame8 (condition, means and the due date the condition
// gives), shown with the credit option: none; with the due-date box Tvencim, which the
// save stores; or without it, the save storing the due date the frame shows.
enum class PaymentTerms { None, WithDueDateBox, DueDateShown };

// "Repetir la factura": none, on the window, or built hidden.
enum class RepeatButton { None, Shown, Hidden };

// "Se&rvicios" (Command19), the typed services for the line editor: none, offered (in
// the options strip where "&Opciones" opens one, else beside the window's buttons), or
// built hidden.
enum class ServicesButton { None, Shown, Hidden };

struct WindowRow {
    WindowName name;
    LineEditorConfig (*lineEditor)() = &LineEditorConfig::sales;
    const char* customerOrigin = "";             // g.form_origen_cliente while its pick list is open
    WindowName customerList = Win::frmclientes;  // the customer pick list Command2 opens
    // Header and load.
    const char* cashCaption = "Contado";  // Option1
    const char* creditCaption = "Letra";  // Option2
    bool chequeOption = true;             // Option9 "Cheque"
    bool handOverOptions = false;         // Frame8: "Contraentrega", "entrega a:", "Letra:" (forma_pago)
    bool dueDateFromTerm = false;         // Frame8: the term in days (Tplazo) gives the due date (Tvencim)
    PaymentTerms paymentTerms = PaymentTerms::None;  // Frame8: the payment condition gives the due date
    bool dailyBackup = true;              // the daily backup runs when the window loads
    bool takesMenuPreset = true;          // a menu's preset type (tipo_doc_menu) is shown
    bool typeBoxWaitsForNew = false;      // the type list is disabled until "&Nuevo"
    bool newButtonShown = true;           // "&Nuevo" is on the window (else only Command5 presses it)
    bool asksLowStock = false;            // with alerta_stock_minimo it offers the low-stock listing
    bool showsLowStock = false;           // with alerta_stock_minimo it shows that listing, unasked
    bool simpleHidesTaxAndSeller = false;  // a simplified installation also hides the tax, the seller
                                           // and the guide and order numbers
    // The header and the totals laid out by the type chosen: "Factura" shows the tax
    // (and the sub-total and payment options as below), the other sales types hide them,
    // "Proforma" (and "Guia" where taxSwitchOnGuide) shows the tax switch Frame11.
    bool laysOutByType = false;
    PaymentOnInvoice paymentOnInvoice = PaymentOnInvoice::PlainInstallation;
    bool invoiceAmountsNeedInstallationOne = false;  // the sub-total and tax lines only with tipo_instalacion 1
    bool invoiceAndBoletaLaidOut = true;             // "Factura" and "Boleta" change the layout
    bool taxSwitchOnGuide = true;                    // "Guia" shows Frame11
    // Totals and entry.
    PercentDiscountBox percentDiscount = PercentDiscountBox::None;
    bool priceList = false;  // the price box Text29 lists the further sale prices of the product taken
    const char* billsButton = nullptr;  // caption of Command4, which opens the bills schedule; none: no schedule
    bool instalments = false;           // the instalment frame "Cuotas" (Frame10) opens with the credit option
    bool warehouseChoices = false;  // Check3 "INGRESO A ALMACEN", "hacia el 3" / "hacia el 7", the remark
    bool counterEditor = false;     // Command34 "Cambiar Nro de Doc": the document counters, level 1 only
    bool wordsBox = false;          // Text60: the total in words, shown once the lines are accepted
    // The accept button Command5.
    AcceptButton accept = AcceptButton::None;
    const char* acceptCaption = "";
    bool acceptEnablesSave = true;               // AcceptOrder enables "&Grabar" (a read-only session disabled it)
    bool acceptFollowsLines = true;              // enabled only while lines wait to be saved; else left as it is
    const char* numberCaption = "";              // Label7 beside the number; empty: none shown
    const char* searchPrompt = "";               // Label53; empty: as the panel builds it
    const char* editorAcceptCaption = "";        // Command23; empty: ">>"
    std::optional<WindowName> suppliesWindow{};  // where a saved production order's supplies are noted
    std::vector<std::pair<int, const char*>> gridHeaders{};  // line-grid headers of its own, by column
    // Line-grid widths of its own, in twips, by column (2 hides a column). The columns from
    // the product's code on carry data for the program and stay hidden unless given one.
    std::vector<std::pair<int, int>> gridWidths{};
    bool focusResultsOnActivate = false;  // coming back to the window puts the user on the products found
    // Its advanced search: the model's two queries with or without the description, or one query.
    DocSearch::GroupSearch groupSearch = DocSearch::GroupSearch::WithoutDescription;
    // How its search grid lays out the products found, and whether accepting one writes
    // the row's column 2 before the description (always, or with the alternative grid).
    DocSearch::GridStyle searchGrid{};
    DocSearch::BeforeName articleAfterColumn2 = DocSearch::BeforeName::Never;
    bool serialFollowsBusinessKind = true;  // rubro_negocio 2 ticks its serial switch
    // Opening stored documents and the small buttons around it.
    bool searchButtonShown = false;  // "Buscar" (Command24) on the window; else only code presses it
    RepeatButton repeat = RepeatButton::None;  // "Repetir la factura" (Command36)
    ServicesButton services = ServicesButton::None;  // "Se&rvicios" (Command19)
    bool numberButton = false;       // "Poner nro de doc" (Command37) in the options strip
    bool guideNumberButton = false;  // Command35 (and Enter in Tguia) opens the Guia typed, to save it again
    bool conversionButtons = false;  // "guia --fac" (Command47) and "prof -- fac" (Command48), hidden
    // The search's extras (document_window_search.cpp).
    bool codeBox = false;                 // Picture1: the code box and the quantity fraction, "Ver Otros"
    const char* barcodeButton = nullptr;  // the "ENTER" button of the barcode panel Frame9; none: no panel
    bool newWhileEntering = false;        // "&Nuevo" is taken also while a document is being entered
    // The toolbar's commands (document_window_states.cpp).
    bool toolbarCommands = true;  // the window takes the toolbar's commands by their captions
    bool optionsPanel = true;     // "Opciones" shows Frame4 with the day's dollar rate
    // Label11_1: choosing a currency shows this caption and the day's exchange rate
    // beside the currency box; none: the window shows no rate.
    const char* exchangeRateCaption = nullptr;
    // Procedures the member keeps with no control raising them, registered hidden by these
    // names for whoever presses them (document_window_spare.cpp).
    std::vector<const char*> spareHandlers{};
    // The codes its earlier writers store for a type name (document_window_earlier.cpp).
    EarlierActions::Codes earlierCodes = EarlierActions::Codes::OneLetter;
};
// The members built as windows.
const std::vector<WindowRow>& windowRows();

// "No se pudo leer el tipo de cambio ...": the day's rate missing or no number.
QString rateMissingMessage();
// "Hay cero clientes, Debe haber por lo menos un cliente".
QString noCustomersMessage();
// "Hay productos con menos del stock minimo, desea ver el listado de esos productos?"
QString lowStockQuestion();
// "NO HA PUESTO UN NOMBRE DE CLIENTE, PRIMERO DEBE ESCOGER EL CLIENTE": credit refused.
QString creditNeedsCustomerMessage();
// Asked by "&Salir" (and closing the window) while the document has unsaved lines.
QString leaveUnsavedQuestion();
// "&Nuevo" while a document is being entered: "no se puede hacer una nueva compra".
QString newRefusedMessage();
// Asked by "&Nuevo" before the lines not saved yet are dropped.
QString newUnsavedQuestion();
// Whether the user lets the unsaved lines of `doc` go: true when there are none, else
// `question` asked (Yes and No, No the default) and answered Yes. Every window that
// puts another document in the place of the one being entered asks it.
bool mayDropUnsavedLines(const DocumentState& doc, const QString& question);

class DocumentWindow : public Form,
                       public PartyPickTarget,
                       public ListingProductTaker,
                       public SuppliesWindow,
                       public ProductSearchHost,
                       public LineEditorHost,
                       public SalesWindow,
                       public GuideWindow,
                       public DocumentCopyTarget,
                       public DocumentOpener,
                       public MenuFixedDocument,
                       public ServiceLineTaker {
    Q_OBJECT
public:
    explicit DocumentWindow(const WindowRow& row);

    void Form_Load() override;
    void Form_Activate() override;
    void takeParty(const PartyPick& pick) override;
    // Opened by a business menu's "Nueva" for one kind (document_window_members.cpp).
    void fixKindFromMenu(const QString& caption) override;
    // A product handed over by the stock listing: searched and listed for the user to take.
    void takeListingProduct(const ListingPick& pick) override;

    const DocumentState& document() const { return doc_; }
    const DocWindowProfile& profile() const { return profile_; }
    // The products the last search listed, in the search grid's order.
    const std::vector<ProductPick>& found() const;
    // Puts the `index`th product of the search grid into the line editor; in serial
    // mode the `index`th serial item of the product in the editor.
    void acceptFound(int index);
    // Whether the search grid lists the serial items of the product in the editor.
    bool listsSerialItems() const;
    // A supplies window: its documents go under this production order.
    void openForOrder(qint64 orderNumber) override;
    std::optional<qint64> productionOrder() const { return productionOrder_; }

    // Hand-overs and the bills of a credit sale (document_links_window.cpp).
    Outcome invoiceFrom(const LinkedNumbers& linked) override;
    Outcome openGuideFor(const LinkedNumbers& sale, qint64 guideNo, const QString& orderNo) override;
    Outcome takeCopy(const CopiedDocument& copy) override;
    // Opening a stored document (document_window_open.cpp).
    Outcome openSaved(const DocKey& key, const OpenOptions& options) override;
    // Whether the window shows a stored document only to look at it.
    bool viewing() const { return viewing_; }
    // The bills button of a credit sale, where the member makes bills of exchange.
    BillsButton* billsButton() const { return billsButton_; }
    // Toolbar1_ButtonClick: the toolbar command whose caption is `caption` ("Grabar",
    // "Limpiar", "Nuevo", "Vista previa", "Imprimir", "Ayuda", "Salir", "Calendario",
    // "Opciones", "Boleta", "Factura"; whole text, letter case counting); any other
    // caption does nothing (document_window_states.cpp).
    void toolbarCommand(const QString& caption);
    // A service handed over by the service dialogs: the whole line written into the line
    // editor, the focus on its quantity; ">>" adds it (document_window_services.cpp).
    void takeServiceLine(const ServiceLineFields& line) override;

private:
    void applySettings();   // what the settings switches show and hide
    void clearPreset();     // the menu's type no longer holds
    void chooseType();      // Combo1_Click
    // The header and totals laid out for the type (document_window_core.cpp); `choice`:
    // the type was chosen, which also sets the sub-total line and the payment options.
    void layOutType(bool choice);
    void checkNumber();     // Txtnro_LostFocus
    void proposeNumber();   // the number shown for the type now chosen
    void chooseCustomer();  // Combo6_Click
    void chooseSeller();    // Combo5_Click
    // The document's seller is the one the list shows (seller 1 when it shows none).
    void takeShownSeller();
    // The customer and seller a document starts with, shown as the window opened.
    void showOpeningCustomer();
    void showOpeningSeller();
    void openCustomerList();
    void computeTotals();  // CMDCALCULAR
    void save();           // Command29 "&Grabar"
    void newDocument();    // cmdnuevo "&Nuevo"
    // Printing (document_window_print.cpp).
    void addPrintButtons(QHBoxLayout* row);
    void printButton();         // Command32 "&Imprimir": saves first, then Command91
    void previewOrPrint();      // Command91 "Imprimir previa" (and Command30)
    void printOnPaper();        // Command9: the paper form of the document's type
    void openPrintPositions();  // Command38 "Margenes impresion", level 1 only
    void openDocumentPreview(); // Command17: the plain drawing of the open document
    void openInvoicePreview();  // IMPRE_Fold: the document drawn as an invoice at fixed positions
    PointsTicket pointsTicketOf() const;  // rutina_impresion: the ticket of the document on screen
    void openCounterEditor();   // Command34 "Cambiar Nro de Doc"
    void spellWords();          // Text60 from the total, or its message and no words
    PrintView printView(QStringList* notices) const;
    // The controls and steps of the members that have them (document_window_members.cpp).
    void buildMemberControls(QBoxLayout* buttons);
    void memberLoad();       // the end of Form_Load
    void refreshSellers();   // the sellers as the table holds them now
    void showOrderNumber();  // the production order in the number's place
    void acceptOrder();      // Command5
    QString gridHeader(int column) const;
    bool takeDueDate();                              // Tvencim into the document; false (and said) when it is no date
    std::optional<qint64> orderForSupplies() const;  // the order handed over, or typed in its place
    void showCustomer();
    void showRucWarning();  // the header's warning of a Factura without the customer's RUC
    void showEditor();
    void drawGrid();
    // What the product search asks of the line editor (ProductSearchHost).
    bool takesLines() const override { return editor_ != nullptr; }
    void readEditor() override;
    bool takeFound(const ProductPick& pick) override;
    void showArticle() override;
    void showQuantity() override;
    void showWarranty() override;
    void focusQuantity() override;
    void addLine() override;  // also the line editor's (LineEditorHost)
    // What else the line editor asks of the window (LineEditorHost).
    Totals::Decimal exchangeRate() const override { return rate_; }
    int chosenRow() const override;
    void lineHanded() override;
    void linesChanged() override;
    Totals::Result totals() const;
    // The controls only some members have (document_window_variants.cpp).
    void buildVariantControls(QVBoxLayout* layout);
    void loadVariantControls();
    void resetVariantControls();  // "&Nuevo"
    bool addVariantInput(DocumentSave::SaveInput& input);  // false: refused, the message shown
    void updateAcceptButton();
    QPushButton* acceptButton() const;  // Command5, where the window has one
    void acceptSalesOrder();  // Command5 of the sales variants
    void saveAndStartNew();   // Command5 "GRABAR" of the warehouse guide
    bool computeDueDate();     // Command34: false when the term or the date is refused
    void discountByPercent();  // Command26 "Descontar"
    void setIncoming(bool incoming);
    // The keys, the small buttons and the panels' own handlers (document_window_core.cpp).
    void wireCore();
    void chooseCash();     // Option1_Click, Option9_Click
    void chooseCredit();   // Option2_Click
    void showModifying();  // Label46 and Command22 follow the modify mode
    void leave();   // Command12 "&Salir"
    void leaveWithListing();  // Command21 "&Salir": the stock listing closes too
    void chooseCurrency();  // Combo3_Click: only while no line fixed the currency
    void readDate();        // txtfecha_LostFocus: the document's date as typed
    // Whether the user lets the unsaved lines go (asked only when there are some, No
    // the default): `question` is leaveUnsavedQuestion() when the window closes,
    // newUnsavedQuestion() when another document takes its place.
    bool mayDropDocument(const QString& question);
    // The search's code box button and barcode panel, named for the window (document_window_search.cpp).
    void buildSearchExtras();
    void startNewDocument();    // cmdnuevo "&Nuevo": refused while a document is being entered
    bool entering() const;      // Frame1 open: a document is being entered
    DocSearch::StockBook searchBook() const;

    // Opening stored documents and its buttons (document_window_open.cpp).
    void buildOpenControls(QVBoxLayout* layout, QBoxLayout* buttons);
    void viewDocument();          // Command1 "VER DOCUM": the type in Combo1, the number in Txtnro
    void showOpened(const DocumentOpen::Opened& opened, const OpenOptions& options);
    void clearWindow();           // every box and every grid row emptied
    void enterViewing();
    void endViewing();            // called by "&Nuevo": the window takes documents again
    void searchByNumber();        // Command24 "Buscar"
    void enterInGuideBox();       // Enter in Tguia
    void openGuideToSave();       // Command35 of the order windows
    // The guide whose number is typed in Tguia, opened; no value, the message shown, when
    // the box holds no number.
    std::optional<Outcome> openTypedGuide();
    void repeatDocument();        // Command36 "Repetir la factura"
    void convert(bool fromGuide);  // Command47, Command48
    void updateRepeatButton();
    void updatePayButton();  // CmdPago shown for a stored document not paid yet
    bool customerChosen() const;  // a customer picked, not the anonymous one
    Outcome saveRight() const;    // whether the logged-in user may run this window's save
    bool addOpenInput(DocumentSave::SaveInput& input);  // false: refused, the message shown
    DocumentSave::Result runSave(DocumentSave::SaveInput& input);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Annulling and the paid mark of the saved document on screen (document_window_annul.cpp).
    void buildAnnulControls(QHBoxLayout* row);
    void buildStateBox(QBoxLayout* row);  // txtestado, once: beside the totals, else at the row's start
    void annulDocument();     // Command25 "Anular"
    void markDocumentPaid();  // CmdPago "Cancelar"
    // The saved document on screen, unless none is saved or its stored state is one of
    // `refusedStates` (each said, with the state shown, before any question).
    std::optional<StoredKey> savedDocumentToActOn(std::initializer_list<QString> refusedStates);
    void showStoredState(const QString& state);  // txtestado

    // The edit and print buttons, "&Limpiar" and the toolbar's commands
    // (document_window_states.cpp).
    void buildStateControls();
    void updateEditButtons();  // cmdmanejador: the buttons follow the lines until the save
    void clearEntry();         // cmdlimpiar "&Limpiar"
    void newFromToolbar();     // "Nuevo"
    void typeFromToolbar(DocType type);  // "Boleta", "Factura" (and poner_factura)
    void showOptions();        // "Opciones": Frame4 with the day's rate
    void showCalendar();       // "Calendario"
    void nextDay();            // fecha_siguiente: the document's date a day on
    // The member's procedures that no control raises, registered hidden (document_window_spare.cpp).
    void buildSpareHandlers();
    // The earlier writers and invoice layouts its row lists (document_window_earlier.cpp).
    void buildEarlierHandlers();
    EarlierWriters::Document earlierDocument() const;  // the document on screen, its lines not saved yet
    void showControl(const char* name);  // the control of that name, where the window has it
    void hideControl(const char* name);
    void hideFrame9();         // the window's Frame9, whichever panel bears the name
    // "Se&rvicios" (document_window_services.cpp).
    void buildServicesButton(QBoxLayout* buttons);
    void openServices();  // Command19: the typed services, for this window's line editor
    void showNumberBox();      // Command37 "Poner nro de doc": Txtnro shown, the user types the number
    QWidget* Frame4_ = nullptr;       // the options panel
    bool saveOffAfterSave_ = false;   // "&Grabar" disabled by the save, enabled again by the next document
    bool saveOffForLevel_ = false;    // "&Grabar" disabled for a user who may not save, enabled for one who may

    void buildLinks(QVBoxLayout* layout);                 // the guide panel, "A Factura", Command4
    void addLinkedInput(DocumentSave::SaveInput& input);  // what they add to the save
    void addHandedInput(DocumentSave::SaveInput& input);  // an invoice from a handed document
    void handToInvoice();  // Command33 "A Factura"
    void clearInstalments();
    // The cash desk's orders, its billed documents and the orders sent to it
    // (document_window_cashdesk.cpp).
    void buildCashDesk(QVBoxLayout* layout);
    void loadCashDesk();
    void resetCashDesk();     // "&Nuevo"
    void sendToCashDesk();    // "ir a caja": the sale goes to the cash desk as an order
    void showOrder();         // the order "Ver Pedido" loaded, ready to be billed
    void addBilledOrder(DocumentSave::SaveInput& input) const;  // the order on screen, as it was shown
    void billOrder();         // Command29 "Grabar e &Imprimir"
    void searchBilled();      // Command24 "Buscar"
    void openBilled();        // Command1, Enter in Text34
    // The bill `number` of `type` the cash desk saved, shown as called back; not ok,
    // with the message, when it is not the cash desk's (nothing changes then).
    Outcome showBilled(DocType type, qint64 number);
    void annulBilled();       // Command25 "Anular"
    void showViewing(bool viewing);
    // The small handlers that differ by member: the cash desk's keys, the exchange
    // rate, the double-click on the customer's name (document_window_small.cpp).
    void wireSmallHandlers();
    void wireCashDeskHandlers();  // Enter in the name and address; "< Volver", "Caja Chica"
    void addExchangeRate();   // Command20, Text33 and the rate beside the currency box (document_window_currency.cpp)
    // The cash desk's own paper (document_window_cashdesk_print.cpp).
    QPushButton* addCashDeskPrint();  // "solo Imprimir", "&Imprimir"; returns "Volver a Imprimir"
    void cashDeskPrint();     // Command32 "solo Imprimir": the form by the type
    void cashDeskReprint();   // Command9, pressed by Command30 "Volver a Imprimir"
    CashDeskPrint::Sheet cashDeskSheet() const;

    WindowRow row_;
    const DocWindowProfile& profile_;
    DocumentState doc_;
    Customer anonymous_;
    Totals::Decimal rate_;            // the day's rate, 0 when it could not be read
    Totals::Decimal taxRate_ = Totals::kDefaultTaxRate;  // the installation's IGV rate
    // The rate and the IGV rate as they stood when the document started, which the save
    // checks still stand.
    FigureSettings::Settings settings_;
    // Takes the settings as the document's: its rate (the login's when the day has none)
    // and its IGV rate.
    void takeSettings(const FigureSettings::Settings& s);
    std::optional<qint64> proposal_;  // the number shown, as proposed
    std::optional<DocType> preset_;   // the type a menu fixed (tipo_doc_menu)
    std::optional<qint64> productionOrder_;  // the order a supplies document goes under
    QLabel* numberCaption_ = nullptr;        // Label7
    QLineEdit* Tvencim_ = nullptr;           // the due date of a credit document
    QLineEdit* Text60_ = nullptr;            // the total in words

    HeaderPanel* header_ = nullptr;
    // The header's customer list, a page at a time.
    ::PartyCombo* customers_ = nullptr;
    LineEditorPanel* editor_ = nullptr;
    FlexGrid* grid_ = nullptr;  // MSFlexGrid1
    ProductSearchPanel* search_ = nullptr;
    TotalsPanel* totals_ = nullptr;
    StatePanel* state_ = nullptr;
    VariantPanel* variant_ = nullptr;
    Totals::Decimal percentDiscount_;  // "Descontar %" taken off the lines' sum
    GuidePanel* guide_ = nullptr;
    BillsButton* billsButton_ = nullptr;
    InstalmentsPanel* instalments_ = nullptr;
    std::optional<qint64> reopenedGuide_;            // the stored guide on screen
    // The sale the guide on screen goes with, as handed over or stored: its type code and
    // number (Tfac while it still reads that number).
    struct GuideSale {
        QString code;
        QString number;
    };
    std::optional<GuideSale> guideSale_;
    std::optional<LinkedNumbers> handedFrom_;        // the stored document handed over as this invoice
    CashDeskPanel* cashDesk_ = nullptr;              // the waiting orders and the billed documents
    std::optional<std::pair<DocType, qint64>> openedBilled_;  // the billed document on screen
    bool billedSearchArmed_ = false;  // "Buscar" has shown the number box: Enter there opens
    // Opening.
    QLineEdit* txtestado_ = nullptr;  // the stored state of the document opened
    bool viewing_ = false;
    bool searchArmed_ = false;  // modo_busqueda: "Buscar" armed Enter in Tguia
    bool repeatArmed_ = false;  // "Repetir la factura" offered: a save was pressed or the order accepted
    HandOverPanel* handOver_ = nullptr;
    PaymentTermsPanel* terms_ = nullptr;  // Frame8 of the payment terms, where the row has it
    bool lockedByCaller_ = false;
    std::optional<bool> converting_;  // a conversion from a guide (true) or a proforma runs the save
};

// Registers every member built as a window.
void registerDocumentWindows();

}  // namespace Documents
