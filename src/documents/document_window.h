#pragma once
// The shop's document windows: one class for the family, composed of panels, each
// built or not by the member's profile row. The document being entered is a
// DocumentState; every control shows it and every rule changes it, and the grid is
// drawn again from it after each change.
#include "common/forms.h"
#include "common/outcome.h"
#include "documents/product_search.h"
#include "documents/document.h"
#include "documents/line_rules.h"
#include "documents/profile.h"
#include "documents/supplies_window.h"
#include "documents/totals.h"
#include "catalog/frmlistado2.h"
#include "partners/party_pick.h"

#include <functional>
#include <optional>
#include <vector>

class FlexGrid;
class QBoxLayout;
class QLabel;
class QLineEdit;

namespace Documents {

class HeaderPanel;
class LineEditorPanel;
class ProductSearchPanel;
class TotalsPanel;
class StatePanel;

// What a member's window adds to its profile row: its line editor's rules and the
// code its customer pick list knows it by.
// What the accept button Command5 does, where the window has one.
enum class AcceptButton {
    None,                // no such button
    CloseSearch,         // the lines are done: the search panel and the button go, the save is next
    SaveDocument,        // presses the save and closes the search panel
    SaveAndNoteSupplies  // saves the production order and opens its supplies window for it
};

struct WindowRow {
    WindowName name;
    LineEditorConfig (*lineEditor)() = &LineEditorConfig::sales;
    const char* customerOrigin = "";             // g.form_origen_cliente while its pick list is open
    WindowName customerList = Win::frmclientes;  // the customer pick list Command2 opens
    AcceptButton accept = AcceptButton::None;
    const char* acceptCaption = "";              // Command5
    const char* numberCaption = "";              // Label7 beside the number; empty: none shown
    const char* searchPrompt = "";               // Label53; empty: as the panel builds it
    const char* editorAcceptCaption = "";        // Command23; empty: ">>"
    const char* creditCaption = "";              // Option2 when the window sells on credit; empty: "Letra"
    std::optional<WindowName> suppliesWindow{};  // where a saved production order's supplies are noted
    bool instalmentFrame = false;  // the credit document's instalments frame "Cuotas" (Frame10) belongs here
    std::vector<std::pair<int, const char*>> gridHeaders{};  // line-grid headers of its own, by column
    bool focusResultsOnActivate = false;  // coming back to the window puts the user on the products found
};
// The members built as windows.
const std::vector<WindowRow>& windowRows();

// The product search a window runs: by name (or by code) beginning with `text`.
using ProductSearch = std::function<FoundProducts(const DocWindowProfile& profile, const QString& text, bool byCode)>;
// Tests put a search of their own in its place; an empty one gives it back.
void setProductSearch(ProductSearch search);

// "No se pudo leer el tipo de cambio ...": the day's rate missing or no number.
QString rateMissingMessage();
// "Hay cero clientes, Debe haber por lo menos un cliente".
QString noCustomersMessage();
// The name of the customer a document goes to when none was chosen.
QString anonymousName();

class DocumentWindow : public Form, public PartyPickTarget, public ListingProductTaker, public SuppliesWindow {
    Q_OBJECT
public:
    explicit DocumentWindow(const WindowRow& row);

    void Form_Load() override;
    void Form_Activate() override;
    void takeParty(const PartyPick& pick) override;
    // A product handed over by the stock listing: searched and listed for the user to take.
    void takeListingProduct(const ListingPick& pick) override;

    const DocumentState& document() const { return doc_; }
    const DocWindowProfile& profile() const { return profile_; }
    // The products the last search listed, in the search grid's order.
    const std::vector<ProductPick>& found() const { return found_; }
    // Puts the `index`th product of the search grid into the line editor.
    void acceptFound(int index);
    // A supplies window: its documents go under this production order.
    void openForOrder(qint64 orderNumber) override;
    std::optional<qint64> productionOrder() const { return productionOrder_; }

private:
    void applySettings();   // what the settings switches show and hide
    void clearPreset();     // the menu's type no longer holds
    void chooseType();      // Combo1_Click
    void checkNumber();     // Txtnro_LostFocus
    void proposeNumber();   // the number shown for the type now chosen
    void chooseCustomer();  // Combo6_Click
    void chooseSeller();    // Combo5_Click
    void openCustomerList();
    void search();  // cmdbuscar
    FoundProducts runSearch(const QString& text, bool byCode) const;
    void modifyLine();     // Command3 "&Modificar"
    void acceptEditor();   // Command23 ">>"
    void computeTotals();  // CMDCALCULAR
    void save();           // Command29 "&Grabar"
    void newDocument();    // cmdnuevo "&Nuevo"
    // The controls and steps of the members that have them (document_window_members.cpp).
    void buildMemberControls(QBoxLayout* buttons);
    void memberLoad();       // the end of Form_Load
    void showOrderNumber();  // the production order in the number's place
    void acceptOrder();      // Command5
    QString gridHeader(int column) const;
    bool takeDueDate();                              // Tvencim into the document; false (and said) when it is no date
    std::optional<qint64> orderForSupplies() const;  // the order handed over, or typed in its place
    void showCustomer();
    void showEditor();
    void drawGrid();
    void readEditor();
    Totals::Result totals() const;
    LineContext lineContext() const;

    WindowRow row_;
    const DocWindowProfile& profile_;
    LineEditorConfig editorConfig_;
    DocumentState doc_;
    std::vector<ProductPick> found_;
    std::optional<ProductPick> picked_;  // the product in the editor, with its stock
    Customer anonymous_;
    Totals::Decimal rate_;                   // the day's rate, 0 when it could not be read
    std::optional<qint64> proposal_;         // the number shown, as proposed
    std::optional<DocType> preset_;          // the type a menu fixed (tipo_doc_menu)
    std::optional<qint64> productionOrder_;  // the order a supplies document goes under
    QLabel* numberCaption_ = nullptr;        // Label7
    QLineEdit* Tvencim_ = nullptr;           // the due date of a credit document

    HeaderPanel* header_ = nullptr;
    LineEditorPanel* editor_ = nullptr;
    FlexGrid* grid_ = nullptr;  // MSFlexGrid1
    ProductSearchPanel* search_ = nullptr;
    TotalsPanel* totals_ = nullptr;
    StatePanel* state_ = nullptr;
};

// Registers every member built as a window.
void registerDocumentWindows();

}  // namespace Documents
