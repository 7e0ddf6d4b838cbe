#pragma once
// The shop's document windows: one class for the family, composed of panels, each
// built or not by the member's profile row. The document being entered is a
// DocumentState; every control shows it and every rule changes it, and the grid is
// drawn again from it after each change.
#include "common/forms.h"
#include "common/outcome.h"
#include "documents/product_search.h"
#include "documents/document.h"
#include "documents/document_links.h"
#include "documents/line_rules.h"
#include "documents/profile.h"
#include "documents/totals.h"
#include "catalog/frmlistado2.h"
#include "partners/party_pick.h"
#include "receivables/bills_schedule.h"

#include <functional>
#include <vector>

class FlexGrid;
class QPushButton;
class QVBoxLayout;

namespace DocumentSave {
struct SaveInput;
}

namespace Documents {

class HeaderPanel;
class LineEditorPanel;
class ProductSearchPanel;
class TotalsPanel;
class StatePanel;
class GuidePanel;
class InstalmentsPanel;

// What a member's window adds to its profile row: its line editor's rules and the
// code its customer pick list knows it by.
struct WindowRow {
    WindowName name;
    LineEditorConfig (*lineEditor)() = &LineEditorConfig::sales;
    const char* customerOrigin = "";  // g.form_origen_cliente while its pick list is open
    const char* billsButton = nullptr;  // caption of Command4, which opens the bills schedule
    bool instalments = false;           // the instalment frame opens with the credit option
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

class DocumentWindow : public Form,
                       public PartyPickTarget,
                       public ListingProductTaker,
                       public SalesWindow,
                       public GuideWindow,
                       public BillsTaker {
    Q_OBJECT
public:
    explicit DocumentWindow(const WindowRow& row);

    void Form_Load() override;
    void takeParty(const PartyPick& pick) override;
    // A product handed over by the stock listing: searched and listed for the user to take.
    void takeListingProduct(const ListingPick& pick) override;

    const DocumentState& document() const { return doc_; }
    const DocWindowProfile& profile() const { return profile_; }
    // The products the last search listed, in the search grid's order.
    const std::vector<ProductPick>& found() const { return found_; }
    // Puts the `index`th product of the search grid into the line editor.
    void acceptFound(int index);

    // Hand-overs and the bills of a credit sale (document_links_window.cpp).
    Outcome invoiceFrom(const LinkedNumbers& linked) override;
    Outcome openGuideFor(qint64 invoiceNo, qint64 guideNo, const QString& orderNo) override;
    void takeBills(const CreditSchedule::Schedule& schedule) override;
    const std::optional<CreditSchedule::Schedule>& bills() const { return bills_; }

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
    void showCustomer();
    void showEditor();
    void drawGrid();
    void readEditor();
    Totals::Result totals() const;
    LineContext lineContext() const;
    void buildLinks(QVBoxLayout* layout);                 // the guide panel, "A Factura", Command4
    void addLinkedInput(DocumentSave::SaveInput& input);  // what they add to the save
    void showBillsButton();
    void openBills();      // Command4
    void handToInvoice();  // Command33 "A Factura"
    void clearInstalments();

    WindowRow row_;
    const DocWindowProfile& profile_;
    LineEditorConfig editorConfig_;
    DocumentState doc_;
    std::vector<ProductPick> found_;
    std::optional<ProductPick> picked_;  // the product in the editor, with its stock
    Customer anonymous_;
    Totals::Decimal rate_;            // the day's rate, 0 when it could not be read
    std::optional<qint64> proposal_;  // the number shown, as proposed
    std::optional<DocType> preset_;   // the type a menu fixed (tipo_doc_menu)

    HeaderPanel* header_ = nullptr;
    LineEditorPanel* editor_ = nullptr;
    FlexGrid* grid_ = nullptr;  // MSFlexGrid1
    ProductSearchPanel* search_ = nullptr;
    TotalsPanel* totals_ = nullptr;
    StatePanel* state_ = nullptr;
    GuidePanel* guide_ = nullptr;
    QPushButton* billsButton_ = nullptr;
    InstalmentsPanel* instalments_ = nullptr;
    std::optional<CreditSchedule::Schedule> bills_;  // the schedule made for this document
    std::optional<qint64> reopenedGuide_;            // the stored guide on screen
};

// Registers every member built as a window.
void registerDocumentWindows();

}  // namespace Documents
