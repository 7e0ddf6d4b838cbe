#pragma once
// What a register window does with the document of its selected row and with the
// windows it links to: open it in the window that enters documents of its kind,
// annul it, mark it paid, list its bills, open its remission guide, and open the
// registers and windows its menus name. The register window holds one
// RegisterActions, made with its member's rules, and calls one method per user
// action with the document kept with the selected row (no value: no row selected,
// "Seleccione un documento de la lista."). Every hand-over goes through the
// receiving window's interface (DocumentOpener, PurchaseOpener, GuideWindow,
// DocumentBills, SerialPurchases), never its controls.
//
// After an action that changed the listed document the register learns it by the
// method's result (true: done) and by its own end: annulling and settling close the
// register window once "DOC ANULADO" / "DOC CANCELADO" was shown (opened again, it
// lists the new state); the purchase register's "Anular Doc" leaves it open and runs
// the `relist` callback given at construction.
#include "forms/window_names.h"
#include "registers/listed_doc.h"
#include "registers/register_listing.h"

#include <QString>
#include <functional>
#include <optional>

class Form;

namespace Registers {

// The window a register opens the selected document in, and how.
enum class OpenRoute {
    None,            // opens nothing here (the earliest register shows the row in its own viewer)
    SalesByVariant,  // frm_busq_venta2 when variante_ventas is 4, frm_busq_venta otherwise
    SalesWindow3,    // frm_busq_venta3, whatever variante_ventas holds
    SalesWindow,     // frm_busq_venta
    RemissionGuide,  // frm_busq_gr: the guide by its own key in doc_gr
    OrderNote,       // frm_busq_guia, then the register closes
    Purchase,        // FRMFACTUR1 through PurchaseOpener
};

// What "Anular" (Command5) does.
enum class AnnulRoute {
    None,            // the register has no "Anular" of its own
    Annul,           // annuls the listed document (its window's annulment)
    SendToDocument,  // only says "DEBE ENTRAR AL DOCUMENTO Y PONER LA OPCION ANULADO"
};

// A member's rules: data, one value per member row of the register family.
struct ActionRules {
    OpenRoute open = OpenRoute::None;
    // The opened document's header and lines stay locked (only "Anular" works on it).
    bool lockEntry = false;
    // "Anular" is offered with the opened document (the purchase window's; the document
    // windows offer theirs with every stored document they show).
    bool allowAnnul = true;
    AnnulRoute annul = AnnulRoute::None;
    bool settles = false;          // "poner cancelado" (Command9)
    bool annulsPurchases = false;  // "Anular Doc" (Command1 of the purchase register)
    // The window whose documents the annulment and the mark of paid of a header stored
    // before headers kept their window's tag run under.
    WindowName salesWindow = Win::frm_busq_venta;
    // The registers and windows the menus and buttons open; no value: not offered.
    std::optional<WindowName> guideRegister{};    // "ver guias de remision"
    std::optional<WindowName> otherDocsRegister{};// "Ver otros documetos": this register closes after
    std::optional<WindowName> otherReports{};     // "Otros reportes"
    std::optional<WindowName> returnWindow{};     // "Devolucion"
};

class RegisterActions {
public:
    // `owner` is the register window (closed by the actions that end it); `relist`
    // lists the register again (the purchase register's "Anular Doc").
    RegisterActions(Form* owner, ActionRules rules, std::function<void()> relist = {});

    const ActionRules& rules() const { return rules_; }

    // Double click, Enter or "Ver Docum": the document in its window. True when shown.
    bool open(const std::optional<ListedDoc>& doc);
    // "Anular": asks "realmente desea anular este documento?" (ADVERTENCIA, Yes/No/
    // Cancel, Yes the default), annuls, says "DOC ANULADO" and closes the register.
    bool annul(const std::optional<ListedDoc>& doc);
    // "poner cancelado": asks "realmente desea cancelar este documento?", marks it paid
    // today, says "DOC CANCELADO" and closes the register.
    bool settle(const std::optional<ListedDoc>& doc);
    // "Anular Doc": asks "Esta seguro que quiere anular este documento?", runs the
    // purchase annulment and lists the register again.
    bool annulPurchase(const std::optional<ListedDoc>& doc);
    // "&Cuotas por cobrar": the bills window with the bills of that one document.
    bool bills(const std::optional<ListedDoc>& doc);
    // "ver/editar  GR": the remission-guide window on the sale's guide.
    bool guide(const std::optional<ListedDoc>& doc);
    // "ver guias de remision", "Otros reportes", "Devolucion": the window shown.
    bool guideRegister();
    bool otherReports();
    bool returnWindow();
    // "Ver otros documetos": the other register shown, this one closed.
    bool otherDocuments();
    // "ver donde lo compre": the goods-receipt window on the purchase lines of the
    // serial number typed (or its beginning); the register closes after the hand-over.
    bool whereBought(const QString& serialPrefix);

    // The earliest register's hidden Command13 (the documents of clients whose name
    // begins with "B") and Command14 (those dated strictly between its boxes Text8 and
    // Text9, "dd/mm/yyyy"): the listing is handed to `show`, the window's own filling of
    // its grid; the date reader's refusal is said and nothing is shown.
    bool command13(const std::function<void(const Listing&)>& show);
    bool command14(const QString& text8, const QString& text9, const std::function<void(const Listing&)>& show);

private:
    // The selected document, or the message when there is none.
    const ListedDoc* selected(const std::optional<ListedDoc>& doc) const;
    bool showWindow(const std::optional<WindowName>& w);
    void close();

    Form* owner_;
    ActionRules rules_;
    std::function<void()> relist_;
};

}  // namespace Registers
