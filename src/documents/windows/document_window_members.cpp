// The controls and steps only some members of the document family have: the accept
// button Command5 and what it does, the caption beside the number, the supplies
// window's production order, the search a window runs as it opens.
#include "base/clock.h"
#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/panels/payment_terms_panel.h"
#include "documents/print/print_dispatch.h"
#include "documents/save/numbering.h"
#include "documents/save/save_rights.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "partners/parties.h"
#include "receivables/amount_words.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace Documents {

namespace {

// Puts `widget` just before (or after) `target` in whichever box layout of `root` holds it.
void insertBeside(QWidget* root, QWidget* target, QWidget* widget, bool after = false)
{
    for (QBoxLayout* l : root->findChildren<QBoxLayout*>()) {
        const int at = l->indexOf(target);
        if (at < 0) continue;
        l->insertWidget(after ? at + 1 : at, widget);
        return;
    }
}

const QString kDueDateFormat = QStringLiteral("dd/MM/yyyy");

// Runs `action` each time the watched window becomes the active one again: the user
// coming back to it from another window.
class ActivationWatch : public QObject {
public:
    ActivationWatch(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) Forms::guard(action_);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void DocumentWindow::buildMemberControls(QBoxLayout* buttons)
{
    if (row_.accept != AcceptButton::None) {
        buttons->addWidget(
            addButton(QStringLiteral("Command5"), QString::fromUtf8(row_.acceptCaption), [this] { acceptOrder(); }));
    }
    if (row_.counterEditor) {
        buttons->addWidget(addButton(QStringLiteral("Command34"), QStringLiteral("Cambiar Nro de Doc"),
                                     [this] { openCounterEditor(); }));
    }
    if (row_.wordsBox) {
        // The total in words, shown once the lines are accepted.
        Text60_ = new QLineEdit(this);
        Text60_->setObjectName(QStringLiteral("Text60"));
        Text60_->setReadOnly(true);
        Text60_->hide();
        if (totals_)
            insertBeside(this, totals_, Text60_, true);
        else
            buttons->insertWidget(0, Text60_, 1);
    }
    if (*row_.editorAcceptCaption) {
        if (auto* accept = control<QPushButton>(QStringLiteral("Command23")))
            accept->setText(QString::fromUtf8(row_.editorAcceptCaption));
    }
    if (search_ && *row_.searchPrompt) search_->Label53->setText(QString::fromUtf8(row_.searchPrompt));
    // A window that searches by name only offers no choice of name or code.
    if (search_ && profile_.nameSearchOnly) {
        search_->OptNom->setChecked(true);
        search_->OptNom->hide();
        search_->Optcod->hide();
    }
    if (!header_) return;
    // A seller added in "Empleados" while this window was open is offered when the user
    // comes back to it.
    installEventFilter(new ActivationWatch(this, [this] { refreshSellers(); }));
    // Paid at once or on credit ("Letra" or "Credito"); the cheque option where there is one.
    header_->Option1->setText(QString::fromUtf8(row_.cashCaption));
    header_->Option2->setText(QString::fromUtf8(row_.creditCaption));
    if (!row_.chequeOption) header_->Option9->hide();
    if (*row_.numberCaption) {
        numberCaption_ = new QLabel(QString::fromUtf8(row_.numberCaption), header_);
        numberCaption_->setObjectName(QStringLiteral("Label7"));
        insertBeside(header_, header_->Txtnro, numberCaption_);
    }
    if (row_.paymentTerms != PaymentTerms::None) {
        // The payment terms beside the credit option, shown while it is on; the due-date
        // box, where there is one, lives in them.
        terms_ = new PaymentTermsPanel(header_, doc_, row_.paymentTerms == PaymentTerms::WithDueDateBox);
        insertBeside(header_, header_->Option2, terms_, true);
        Tvencim_ = terms_->Tvencim;
    } else if (profile_.creditTerms) {
        // A credit document's due date, today until the user writes another.
        Tvencim_ = new QLineEdit(Clock::today().toString(kDueDateFormat), header_);
        Tvencim_->setObjectName(QStringLiteral("Tvencim"));
        Tvencim_->setMaximumWidth(100);
        auto* caption = new QLabel(QStringLiteral("Fecha vencimto"), header_);
        insertBeside(header_, header_->Option2, Tvencim_, true);
        insertBeside(header_, Tvencim_, caption);
    }
}

void DocumentWindow::openCounterEditor()
{
    // The counters a new document is numbered from: changed by level 1 alone, in the
    // shell's editor, which stays open beside the window.
    if (!mayEditPrintTables(g.nivel_usuario)) {
        msgbox(msgNoPermission());
        return;
    }
    g.tabla_edicion = QStringLiteral("nro_de_doc");
    Forms::show(Win::frm_usuarios3);
    msgbox(msgCounterCare());
}

void DocumentWindow::spellWords()
{
    if (!Text60_) return;
    // A total that cannot be spelt leaves no words at all, never an earlier total's.
    Text60_->clear();
    Text60_->show();
    const Totals::Result figures = totals();
    if (!figures) {
        showOutcome(figures);
        return;
    }
    const QString currency = header_ ? header_->Combo3->currentText() : QString();
    const AmountWords::Spelled words =
        AmountWords::spellTotal(Db::get(QStringLiteral("daz")), Totals::moneyText(figures.total), currency);
    Text60_->setText(words.text);
    if (!words) showOutcome(words);
}

QString DocumentWindow::gridHeader(int column) const
{
    for (const auto& [c, header] : row_.gridHeaders)
        if (c == column) return QString::fromUtf8(header);
    return lineGridHeader(column);
}

bool DocumentWindow::takeDueDate()
{
    if (terms_) terms_->takeShownDueDate();
    if (!Tvencim_ || !header_->Option2->isChecked()) return true;
    const QDate due = QDate::fromString(Tvencim_->text().trimmed(), kDueDateFormat);
    if (!due.isValid()) {
        showOutcome(Outcome::refused(
            QStringLiteral("La fecha de vencimiento debe ser una fecha dd/mm/aaaa: no se grabó el documento.")));
        Tvencim_->setFocus();
        return false;
    }
    doc_.header.dueDate = due;
    return true;
}

void DocumentWindow::memberLoad()
{
    // The supplies window lists every supply of the store as it opens.
    if (profile_.searchesAtLoad && search_) search_->search();
    loadCashDesk();
}

void DocumentWindow::refreshSellers()
{
    if (!header_) return;
    QComboBox* list = header_->Combo5;
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
    QStringList sellers;
    try {
        sellers = Parties::names(PartyKind::Seller);
    } catch (const DbError& e) {
        // The list stays as it is; the details go to the error log.
        ErrorLog::write(QString::fromUtf8(e.what()));
        return;
    }
    if (sellers.isEmpty() || sellers == shown) return;
    const QString typed = list->currentText();
    list->clear();
    list->addItems(sellers);
    if (!shown.isEmpty()) {
        list->setEditText(typed);
        return;
    }
    // The list was empty: the first seller is the document's, as a choice in the list makes it.
    list->setCurrentIndex(0);
    if (const std::optional<PartyPick> pick = Parties::find(PartyKind::Seller, sellers.first())) {
        doc_.header.seller = {pick->id, pick->nombre};
        header_->Text39->setText(pick->id);
    }
}

void DocumentWindow::fixKindFromMenu(const QString& caption)
{
    if (!header_) return;
    header_->Option1->hide();
    header_->Option2->hide();
    header_->Combo1->hide();
    if (caption.isEmpty()) return;
    // The kind is named beside the number, or where the list of types was.
    if (numberCaption_) {
        numberCaption_->setText(caption);
        return;
    }
    header_->typeLabel->setText(caption);
    header_->typeLabel->show();
}

void DocumentWindow::Form_Activate()
{
    refreshSellers();
    // Only while the results can take the focus (the panel shown and usable).
    if (row_.focusResultsOnActivate && search_ && search_->isVisible() && search_->isEnabled())
        search_->MSFlexGrid4->setFocus();
}

void DocumentWindow::openForOrder(qint64 orderNumber)
{
    if (!profile_.numberedUnderOrder) return;
    productionOrder_ = orderNumber;
    showOrderNumber();
}

void DocumentWindow::showOrderNumber()
{
    if (!profile_.numberedUnderOrder || !header_) return;
    header_->Txtnro->setText(productionOrder_ ? QString::number(*productionOrder_) : QString());
    // The order handed over stands; opened from the menu, the user writes the order's number.
    header_->Txtnro->setReadOnly(productionOrder_.has_value());
}

std::optional<qint64> DocumentWindow::orderForSupplies() const
{
    if (!profile_.numberedUnderOrder) return std::nullopt;
    if (productionOrder_ || !header_) return productionOrder_;
    return Numbering::parseTyped(header_->Txtnro->text());
}

void DocumentWindow::acceptOrder()
{
    // What the button would do with the lines entered is not a level-3 user's to do, however
    // it was pressed (its toolbar entry, a key); it stays disabled for that level.
    if (row_.accept != AcceptButton::None && row_.acceptFollowsLines && doc_.flags.save == SaveMark::Pending &&
        !doc_.lines.empty()) {
        const Outcome may = SaveRights::check(g.nivel_usuario);
        if (!may) {
            showOutcome(may);
            return;
        }
    }
    switch (row_.accept) {
        case AcceptButton::None:
            return;
        case AcceptButton::CloseSearch:
            spellWords();
            if (search_) search_->hide();
            if (auto* b = control<QPushButton>(QStringLiteral("Command5"))) b->hide();
            if (auto* b = control<QPushButton>(QStringLiteral("Command29"))) b->setFocus();
            return;
        case AcceptButton::SaveDocument:
            save();
            // No more supplies are searched for a document saved; a refused save keeps the search.
            if (search_ && doc_.flags.save == SaveMark::Saved) search_->setEnabled(false);
            return;
        case AcceptButton::AcceptOrder:
            repeatArmed_ = true;
            updateRepeatButton();
            spellWords();
            acceptSalesOrder();
            return;
        case AcceptButton::SaveAndStartNew:
            saveAndStartNew();
            return;
        case AcceptButton::CloseOrders:
            // The order is taken as it is: the waiting orders go until the next document.
            if (auto* orders = control<QWidget>(QStringLiteral("Frame5"))) orders->hide();
            if (auto* b = control<QPushButton>(QStringLiteral("Command5"))) b->hide();
            if (auto* b = control<QPushButton>(QStringLiteral("Command29"))) b->setFocus();
            return;
        case AcceptButton::SaveAndNoteSupplies: {
            if (doc_.flags.save != SaveMark::Saved) save();
            // Supplies are noted only for an order that is stored.
            if (doc_.flags.save != SaveMark::Saved || !row_.suppliesWindow) return;
            const WindowName target = *row_.suppliesWindow;
            const qint64 order = doc_.header.number;
            if (auto* supplies = dynamic_cast<SuppliesWindow*>(Forms::get(target))) {
                supplies->openForOrder(order);
                Forms::show(target);
            }
            Unload();
            return;
        }
    }
}

}  // namespace Documents
