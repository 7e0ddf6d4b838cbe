// The register windows' actions on the selected document and the windows they link to.
#include "registers/register_window_actions.h"

#include "base/state.h"
#include "catalog/serial_purchases.h"
#include "data/db.h"
#include "documents/save/document_links.h"
#include "documents/windows/document_opener.h"
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "purchases/purchase_opener.h"
#include "receivables/document_bills.h"
#include "registers/register_actions.h"

using namespace Documents;

namespace Registers {

namespace {

// Each action asks for the connection by name when it needs it, so RegisterActions holds no
// database handle between calls.
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// Shared by shownAs and showWindow, so a window that cannot be shown is reported in the same words
// on both paths.
QString missingWindowMessage(const WindowName& w)
{
    return QStringLiteral("La ventana %1 aún no está disponible.").arg(w.str());
}

// The window that receives the document, shown (loaded first when needed), as the
// interface it receives it through; nullptr, with the message said, when that window
// is not built.
template <class T>
T* shownAs(const WindowName& w)
{
    // Two things must hold: the window shows, and it implements T. If either fails, control falls
    // through to the same message, so a window that shows but lacks the interface is also reported
    // as not available.
    if (Forms::show(w))
        if (T* target = Forms::get<T>(w)) return target;
    msgbox(missingWindowMessage(w));
    return nullptr;
}

// Shows a listing the register's window asked for, or says why there is none.
bool shown(const ListResult& r, const std::function<void(const Listing&)>& show)
{
    // On a refusal the callback is not run, so a grid filled earlier keeps its rows.
    if (!r) {
        showOutcome(r);
        return false;
    }
    // An empty std::function would throw when called, hence the test. The grid is filled before
    // the outcome is said, so the message appears over the new rows.
    if (show) show(r.listing);
    showOutcome(r);
    return true;
}

// Whether the annulment and the mark of paid can act on the row (a sales document or a
// guide of a known type); says why not before anything is asked.
bool salesRowOrSaid(const ListedDoc& d)
{
    // The table is tested before the type, so a purchase row gets the wrong-table message even
    // when its type is unknown too.
    if (d.table == DocTable::Purchase) {
        msgbox(wrongTableMessage());
        return false;
    }
    if (!d.type) {
        msgbox(unknownTypeMessage(d.code));
        return false;
    }
    return true;
}

}  // namespace

// The owner pointer is only borrowed: it is not deleted here and has to stay valid for as long as
// actions can close it. An empty relist is accepted.
RegisterActions::RegisterActions(Form* owner, ActionRules rules, std::function<void()> relist)
    : owner_(owner), rules_(std::move(rules)), relist_(std::move(relist))
{
}

// The result points into the caller's optional, not to a copy. It is valid only while that row is
// kept, which is why the actions do not read it after closing or relisting the register.
const ListedDoc* RegisterActions::selected(const std::optional<ListedDoc>& doc) const
{
    if (!doc) {
        msgbox(noSelectionMessage());
        return nullptr;
    }
    return &*doc;
}

void RegisterActions::close()
{
    // With no owner the actions still run and report; they just close nothing.
    if (owner_) owner_->Unload();
}

bool RegisterActions::showWindow(const std::optional<WindowName>& w)
{
    // A window the member does not offer is declined silently; only one that is named but cannot
    // be shown produces a message.
    if (!w) return false;
    if (Forms::show(*w)) return true;
    msgbox(missingWindowMessage(*w));
    return false;
}

bool RegisterActions::open(const std::optional<ListedDoc>& doc)
{
    // Tested before the selection, so a register that opens nothing does not ask the user to pick
    // a row.
    if (rules_.open == OpenRoute::None) return false;
    const ListedDoc* d = selected(doc);
    if (!d) return false;
    // Purchases leave here because they are opened by number alone through PurchaseOpener; the
    // sales routes below need a type and a choice of window.
    if (rules_.open == OpenRoute::Purchase) {
        if (d->table != DocTable::Purchase) {
            msgbox(wrongTableMessage());
            return false;
        }
        auto* opener = shownAs<Purchases::PurchaseOpener>(Win::FRMFACTUR1);
        if (!opener) return false;
        const Outcome out = opener->openSaved(d->number, {.offerAnnul = rules_.allowAnnul});
        showOutcome(out);
        return out.ok;
    }
    // The register's own choice among the sales windows, which share their documents;
    // any other document opens in the window that stored it.
    const WindowName preferred = [&] {
        // The route gives only a preference. With SalesByVariant, variante_ventas 4 gives
        // frm_busq_venta2 and any other value gives frm_busq_venta. None and Purchase have already
        // returned above and are listed just to name each route.
        switch (rules_.open) {
            case OpenRoute::SalesByVariant:
                return g.variante_ventas == 4 ? Win::frm_busq_venta2 : Win::frm_busq_venta;
            case OpenRoute::SalesWindow3:
                return Win::frm_busq_venta3;
            case OpenRoute::RemissionGuide:
                return Win::frm_busq_gr;
            case OpenRoute::OrderNote:
                return Win::frm_busq_guia;
            case OpenRoute::SalesWindow:
            case OpenRoute::None:
            case OpenRoute::Purchase:
                break;
        }
        return Win::frm_busq_venta;
    }();
    QString why;
    // The document has the last word: openingWindow may answer with a window other than the
    // preferred one, or with none and the reason in why.
    const std::optional<WindowName> window = openingWindow(daz(), *d, preferred, rules_.salesWindow, &why);
    if (!window) {
        msgbox(why);
        return false;
    }
    auto* opener = shownAs<DocumentOpener>(*window);
    if (!opener) return false;
    const Outcome out = opener->openSaved({.type = *d->type, .number = d->number}, {.lockEntry = rules_.lockEntry});
    showOutcome(out);
    // Only an order note that really opened ends the register; after a failure it stays so another
    // row can be chosen.
    if (out && rules_.open == OpenRoute::OrderNote) close();
    return out.ok;
}

bool RegisterActions::annul(const std::optional<ListedDoc>& doc)
{
    // Decided before the selection is looked at, so SendToDocument gives its advice even with no
    // row selected.
    switch (rules_.annul) {
        case AnnulRoute::None:
            return false;
        case AnnulRoute::SendToDocument:
            msgbox(annulInDocumentMessage());
            return false;
        case AnnulRoute::Annul:
            break;
    }
    const ListedDoc* d = selected(doc);
    if (!d || !salesRowOrSaid(*d)) return false;
    // No and Cancel are treated alike: anything but Yes leaves the document untouched.
    if (msgbox(annulQuestion(), Msg::YesNoCancel, questionTitle()) != Msg::Yes) return false;
    // The Registers:: prefix is needed, because a plain annul inside this class would find the
    // member function instead.
    const Outcome out = Registers::annul(daz(), *d, rules_.salesWindow);
    showOutcome(out);
    if (out) close();
    return out.ok;
}

bool RegisterActions::settle(const std::optional<ListedDoc>& doc)
{
    if (!rules_.settles) return false;
    const ListedDoc* d = selected(doc);
    // Same order as annul: selection, then kind of row, then the question, so the user never
    // confirms something that is refused afterwards.
    if (!d || !salesRowOrSaid(*d)) return false;
    if (msgbox(settleQuestion(), Msg::YesNoCancel, questionTitle()) != Msg::Yes) return false;
    const Outcome out = Registers::settle(daz(), *d, rules_.salesWindow);
    showOutcome(out);
    if (out) close();
    return out.ok;
}

bool RegisterActions::annulPurchase(const std::optional<ListedDoc>& doc)
{
    if (!rules_.annulsPurchases) return false;
    const ListedDoc* d = selected(doc);
    if (!d) return false;
    // The reverse of salesRowOrSaid: here only a purchase row passes.
    if (d->table != DocTable::Purchase) {
        msgbox(wrongTableMessage());
        return false;
    }
    if (msgbox(purchaseAnnulQuestion(), Msg::YesNoCancel, questionTitle()) != Msg::Yes) return false;
    const Outcome out = Registers::annulPurchase(daz(), *d);
    showOutcome(out);
    // Runs last because listing again may replace the row that d points to. A failed annulment
    // does not list again.
    if (out && relist_) relist_();
    return out.ok;
}

bool RegisterActions::bills(const std::optional<ListedDoc>& doc)
{
    const ListedDoc* d = selected(doc);
    if (!d) return false;
    const QStringList codes = billCodes(*d);
    // No codes means either a purchase row or a type that is not known, and the table tells which
    // message fits.
    if (codes.isEmpty()) {
        msgbox(d->table == DocTable::Purchase ? wrongTableMessage() : unknownTypeMessage(d->code));
        return false;
    }
    auto* target = shownAs<DocumentBills>(Win::frm_credito);
    if (!target) return false;
    const Outcome out = target->showBillsOf({.typeCodes = codes, .number = d->number});
    showOutcome(out);
    return out.ok;
}

bool RegisterActions::guide(const std::optional<ListedDoc>& doc)
{
    const ListedDoc* d = selected(doc);
    if (!d) return false;
    // Stricter than salesRowOrSaid: any table other than Sales is refused, not just purchases.
    if (d->table != DocTable::Sales) {
        msgbox(wrongTableMessage());
        return false;
    }
    if (!d->type) {
        msgbox(unknownTypeMessage(d->code));
        return false;
    }
    if (!LinkedDocuments::takesGuide(*d->type)) {
        msgbox(LinkedDocuments::msgTakesNoGuide(*d->type));
        return false;
    }
    // The window that owns the sale is needed to work out its linked numbers below. It is looked
    // up before the guide window is shown, so a refused sale does not bring up an empty window.
    const DocWindowProfile* owner = ownerProfile(daz(), *d, rules_.salesWindow);
    if (!owner) {
        msgbox(LinkedDocuments::msgNotFound());
        return false;
    }
    auto* target = shownAs<GuideWindow>(Win::frm_busq_gr);
    if (!target) return false;
    // The sale by its own key, and the guide it holds with its order number, as the
    // sale stores them.
    const Outcome out =
        target->openGuideFor(linkedNumbers(*owner, *d->type, d->number), 0, orderNumberOf(daz(), *d));
    showOutcome(out);
    return out.ok;
}

bool RegisterActions::guideRegister() { return showWindow(rules_.guideRegister); }
bool RegisterActions::otherReports() { return showWindow(rules_.otherReports); }
bool RegisterActions::returnWindow() { return showWindow(rules_.returnWindow); }

bool RegisterActions::otherDocuments()
{
    // The other register must be up before this one closes; if it cannot be shown, the user keeps
    // this one.
    if (!showWindow(rules_.otherDocsRegister)) return false;
    close();
    return true;
}

bool RegisterActions::whereBought(const QString& serialPrefix)
{
    // The goods-receipt window, loaded first when needed (its opening runs), shows
    // itself and lists the lines of the serial number.
    auto* target = Forms::get<SerialPurchases>(Win::frm_mov2);
    // Unlike shownAs, this path returns without a message when the window cannot be had.
    if (!target) return false;
    // Blanks around the typed serial are dropped, so " A12 " searches for "A12"; a box holding
    // only blanks is passed on as empty text.
    const Outcome out = target->showPurchasesOfSerial(serialPrefix.trimmed());
    showOutcome(out);
    if (out) close();
    return out.ok;
}

bool RegisterActions::command13(const std::function<void(const Listing&)>& show)
{
    return shown(clientsStartingWithB(daz()), show);
}

bool RegisterActions::command14(const QString& text8, const QString& text9,
                                const std::function<void(const Listing&)>& show)
{
    // The box texts go through as typed; a refusal comes back in the result and shown says it.
    return shown(strictlyBetween(daz(), text8, text9), show);
}

}  // namespace Registers
