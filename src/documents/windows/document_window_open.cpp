// Opening a stored document in a document window, and the buttons around it: the
// hidden "VER DOCUM" (Command1), "Buscar" and Enter in the guide box, the order
// windows' guide button that opens a guide to save it again in its place, "Poner nro
// de doc", "Repetir la factura" and the conversions of a guide or a proforma.
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/panels/guide_panel.h"
#include "documents/panels/handover_panel.h"
#include "documents/panels/instalments_panel.h"
#include "documents/panels/payment_terms_panel.h"
#include "documents/save/document_convert.h"
#include "documents/save/document_open.h"
#include "documents/save/numbering.h"
#include "documents/save/save.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace Documents {

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

const QString kBoxDate = QStringLiteral("dd - MM - yyyy");
const QString kDueDate = QStringLiteral("dd/MM/yyyy");

}  // namespace

void DocumentWindow::buildOpenControls(QVBoxLayout* layout, QBoxLayout* buttons)
{
    // The cash desk calls its billed documents back with its own "Buscar" and shows
    // their state in its own box.
    if (cashDesk_) return;
    QPushButton* view =
        addButton(QStringLiteral("Command1"), QStringLiteral("command1    (VER DOCUM)"), [this] { viewDocument(); });
    view->hide();
    layout->addWidget(view);
    buildStateBox(buttons);
    if (!header_) return;

    QPushButton* find = addButton(QStringLiteral("Command24"), QStringLiteral("Buscar"), [this] { searchByNumber(); });
    find->setVisible(row_.searchButtonShown);
    buttons->insertWidget(1, find);
    Forms::onEnter({header_->Tguia}, [this] { enterInGuideBox(); });
    if (row_.guideNumberButton) {
        registerHandler(QStringLiteral("Command35"), [this] { openGuideToSave(); });
        // Here Command33 hands the document over as an invoice; the options strip is not offered.
        if (auto* toInvoice = control<QPushButton>(QStringLiteral("Command33"))) {
            toInvoice->setText(QStringLiteral("A Factura"));
            registerHandler(QStringLiteral("Command33"), [this] { handToInvoice(); });
            if (g.tipo_instalacion.left(1).toInt() > 1) toInvoice->hide();
        }
    }
    if (row_.numberButton && totals_) {
        QPushButton* number = addButton(QStringLiteral("Command37"), QStringLiteral("Poner nro de doc"), [this] { showNumberBox(); });
        totals_->Frame7->layout()->addWidget(number);
    }
    if (row_.repeat != RepeatButton::None) {
        QPushButton* repeat =
            addButton(QStringLiteral("Command36"), QStringLiteral("Repetir la factura"), [this] { repeatDocument(); });
        repeat->setEnabled(false);
        repeat->setVisible(row_.repeat == RepeatButton::Shown);
        buttons->addWidget(repeat);
    }
    if (row_.conversionButtons) {
        for (auto [name, caption, fromGuide] :
             {std::tuple{"Command47", "guia --fac", true}, std::tuple{"Command48", "prof -- fac", false}}) {
            QPushButton* b = addButton(QString::fromLatin1(name), QString::fromLatin1(caption),
                                       [this, fromGuide] { convert(fromGuide); });
            b->hide();
            layout->addWidget(b);
        }
    }
}

void DocumentWindow::viewDocument()
{
    if (!doc_.header.type) return;
    const QString typed = header_ ? header_->Txtnro->text() : QString();
    const std::optional<qint64> number = Numbering::parseTyped(typed);
    if (!number) {
        msgbox(DocumentOpen::msgBadNumber(typed));
        return;
    }
    showOutcome(openSaved({*doc_.header.type, *number}, {}));
}

Outcome DocumentWindow::openSaved(const DocKey& key, const OpenOptions& options)
{
    Show();  // a window loaded now sets itself up first
    // The document being entered here goes only when the user says so.
    if (!mayDropDocument(newUnsavedQuestion())) return Outcome::refused({});
    // The cash desk shows a bill it saved as it calls it back itself.
    if (cashDesk_) return showBilled(key.type, key.number);
    const QString guideNo = header_ ? header_->Tguia->text() : QString();
    const QString orderNo = header_ ? header_->Torden->text() : QString();
    clearWindow();
    enterViewing();
    lockedByCaller_ = options.lockEntry;
    if (header_) header_->Combo1->setCurrentText(displayName(profile_.forcedType.value_or(key.type)));
    DocumentOpen::Opened opened;
    {
        WaitCursor wait;
        opened = DocumentOpen::open(daz(), profile_, key);
    }
    if (!opened) {
        doc_.header.type = key.type;
        return static_cast<const Outcome&>(opened);
    }
    showOpened(opened, options);
    if (options.keepLinkedNumbers && header_) {
        header_->Tguia->setText(guideNo);
        header_->Torden->setText(orderNo);
    }
    return {};
}

void DocumentWindow::clearWindow()
{
    newDocument();
    doc_.header.customer = {};
    doc_.header.seller = {};
    doc_.flags.save = SaveMark::None;
    proposal_.reset();
    searchArmed_ = false;
    if (header_) {
        showCustomer();
        for (QLineEdit* box :
             {header_->Txtnro, header_->Tguia, header_->Torden, header_->Tbanco, header_->Text39, header_->txtfecha})
            box->clear();
        header_->Combo5->setEditText(QString());
    }
    if (totals_) totals_->Text36->setText(QStringLiteral("0.00"));
    if (Tvencim_) Tvencim_->clear();
    if (auto* days = control<QLineEdit>(QStringLiteral("Tplazo"))) days->clear();
    if (guide_) {
        guide_->Tfac->clear();
        guide_->Tforma->clear();
        guide_->Check3->setChecked(false);
    }
    if (instalments_) instalments_->hide();
    drawGrid();
    computeTotals();
}

void DocumentWindow::showOpened(const DocumentOpen::Opened& opened, const OpenOptions&)
{
    doc_ = opened.doc;
    const DocumentHeader& h = doc_.header;
    if (header_) {
        header_->Txtnro->setText(QString::number(h.number));
        proposal_ = h.number;
        showCustomer();
        header_->Text39->setText(h.seller.id);
        header_->Combo5->setEditText(h.seller.name);
        header_->Tguia->setText(opened.guideNumber);
        header_->Torden->setText(opened.orderNumber);
        header_->txtfecha->setText(h.date.isValid() ? h.date.toString(kBoxDate) : QString());
        header_->Combo3->setCurrentText(h.currency == Currency::Dolares ? QStringLiteral("Dolares")
                                                                        : QStringLiteral("Soles"));
        QRadioButton* terms = opened.terms == HeaderWriter::Terms::Letra    ? header_->Option2
                              : opened.terms == HeaderWriter::Terms::Cheque ? header_->Option9
                                                                            : header_->Option1;
        terms->setChecked(true);
        // A credit document shows its terms, its due-date box holding the date stored.
        if (terms_) terms_->setVisible(terms == header_->Option2);
        header_->Tbanco->setText(opened.bank);
        header_->setEnabled(false);
    }
    if (totals_) {
        // The discount and the freight as saved; the figures follow them (computeTotals).
        totals_->Text36->setText(Totals::moneyText(opened.documentDiscount));
        totals_->Text37->setText(Totals::moneyText(opened.freight));
    }
    if (auto* days = control<QLineEdit>(QStringLiteral("Tplazo")))
        days->setText(opened.termDays > 0 ? QString::number(opened.termDays) : QString());
    if (auto* due = control<QLineEdit>(QStringLiteral("Tvencim")))
        due->setText(h.dueDate.isValid() ? h.dueDate.toString(kDueDate) : QStringLiteral(" "));
    setIncoming(doc_.flags.incoming);
    if (guide_) {
        guide_->Tfac->setText(opened.invoiceNumber);
        guide_->Tforma->setText(opened.deliveryForm);
        guide_->Check3->setChecked(opened.linesOfInvoice);
        reopenedGuide_ = h.number;
        guideSale_ = GuideSale{opened.invoiceCode, opened.invoiceNumber};
    }
    // Looking at a stored document opens no schedule of its own.
    if (instalments_) instalments_->hide();
    if (txtestado_) {
        txtestado_->setText(opened.state);
        txtestado_->show();
    }
    if (handOver_) handOver_->showStored(opened.terms, opened.handOver);
    updatePayButton();
    if (state_) state_->Text18->setText(QStringLiteral("grabo"));
    layOutType(true);
    drawGrid();
    computeTotals();
}

void DocumentWindow::enterViewing()
{
    viewing_ = true;
    if (auto* b = control<QPushButton>(QStringLiteral("Command29"))) b->hide();
    if (QPushButton* accept = acceptButton()) accept->hide();
    if (search_) {
        search_->hide();
        search_->Check2->setEnabled(false);
    }
    if (editor_) editor_->setEnabled(false);
    if (auto* b = control<QPushButton>(QStringLiteral("cmdnuevo"))) b->setEnabled(false);
    if (totals_ && !row_.guideNumberButton)
        if (auto* b = control<QPushButton>(QStringLiteral("Command33"))) b->setEnabled(false);
}

void DocumentWindow::endViewing()
{
    lockedByCaller_ = false;
    converting_.reset();
    if (txtestado_) {
        txtestado_->clear();
        txtestado_->hide();
    }
    if (!viewing_) return;
    viewing_ = false;
    if (auto* b = control<QPushButton>(QStringLiteral("Command29"))) b->show();
    if (search_) search_->Check2->setEnabled(true);
    if (editor_) editor_->setEnabled(true);
    if (auto* b = control<QPushButton>(QStringLiteral("cmdnuevo"))) b->setEnabled(true);
    if (totals_ && !row_.guideNumberButton)
        if (auto* b = control<QPushButton>(QStringLiteral("Command33"))) b->setEnabled(true);
}

void DocumentWindow::searchByNumber()
{
    if (!mayDropDocument(newUnsavedQuestion())) return;
    clearWindow();
    if (!header_) return;
    if (search_) search_->hide();
    header_->Tguia->setStyleSheet(QStringLiteral("background-color: cyan;"));
    header_->Tguia->show();
    header_->Tguia->setFocus();
    searchArmed_ = true;
}

std::optional<Outcome> DocumentWindow::openTypedGuide()
{
    const QString typed = header_->Tguia->text();
    const std::optional<qint64> number = Numbering::parseTyped(typed);
    if (!number) {
        msgbox(DocumentOpen::msgBadNumber(typed));
        return std::nullopt;
    }
    return openSaved({DocType::Guia, *number}, {});
}

void DocumentWindow::enterInGuideBox()
{
    if (row_.guideNumberButton) {
        openGuideToSave();
        return;
    }
    if (!searchArmed_) return;
    const QString typed = header_->Tguia->text();
    const std::optional<Outcome> opened = openTypedGuide();
    if (!opened) return;
    const Outcome& out = *opened;
    if (!out) {
        // Nothing found: the window takes documents again, and the box waits for
        // another number.
        endViewing();
        newDocument();
        if (search_) search_->hide();
        header_->Tguia->setText(typed);
        header_->Tguia->setFocus();
        searchArmed_ = true;
    }
    showOutcome(out);
}

void DocumentWindow::openGuideToSave()
{
    if (!header_) return;
    const std::optional<Outcome> opened = openTypedGuide();
    if (!opened) return;
    const Outcome& out = *opened;
    // Found or not, the window takes a document again: the guide opened is saved
    // again in its own place.
    endViewing();
    if (out) {
        doc_.flags.save = SaveMark::Pending;
        doc_.savedLines = 0;
        doc_.flags.headerLocked = false;
        header_->setEnabled(true);
        if (state_) state_->Text18->setText(QStringLiteral("grabar"));
        drawGrid();
    }
    showOutcome(out);
}

void DocumentWindow::repeatDocument()
{
    if (viewing_ || doc_.stored || !repeatArmed_) return;
    repeatArmed_ = false;
    // The same lines and customer, a new document under the number its counter gives
    // when it is saved.
    doc_.flags.save = SaveMark::Pending;
    doc_.flags.headerLocked = false;
    doc_.savedLines = 0;
    reopenedGuide_.reset();
    if (billsButton_) billsButton_->reset();
    if (header_) {
        header_->setEnabled(true);
        proposeNumber();
    }
    if (state_) state_->Text18->setText(QStringLiteral("grabar"));
    drawGrid();
    computeTotals();
}

void DocumentWindow::updateRepeatButton()
{
    if (row_.repeat == RepeatButton::None) return;
    if (auto* b = control<QPushButton>(QStringLiteral("Command36")))
        b->setEnabled(!viewing_ && !doc_.stored && repeatArmed_);
}

void DocumentWindow::convert(bool fromGuide)
{
    if (!header_) return;
    const DocumentConvert::From from = fromGuide ? DocumentConvert::From::Guide : DocumentConvert::From::Proforma;
    if (!doc_.stored || doc_.stored->type != DocumentConvert::sourceType(from)) {
        msgbox(DocumentConvert::msgNothingOpened(from));
        return;
    }
    if (!header_->isEnabled()) {
        // The header of the document opened is locked: first the new type is chosen.
        if (lockedByCaller_) return;
        header_->setEnabled(true);
        msgbox(QStringLiteral("escoja doc"));
        return;
    }
    if (const auto refused = DocumentConvert::refusal(doc_, from)) {
        msgbox(*refused);
        return;
    }
    doc_.flags.save = SaveMark::Pending;  // the save's own checks read it
    converting_ = fromGuide;
    save();
    converting_.reset();
    if (doc_.flags.save != SaveMark::Saved) doc_.flags.save = SaveMark::Saved;  // still the stored source
    if (txtestado_ && doc_.stored && doc_.stored->type != DocumentConvert::sourceType(from))
        txtestado_->setText(doc_.stored->state);
    updateAcceptButton();
}

bool DocumentWindow::addOpenInput(DocumentSave::SaveInput& input)
{
    if (converting_ || !doc_.stored || doc_.header.type != doc_.stored->type) return true;
    // A guide opened in the order windows is saved again in its own place.
    if (profile_.replacesOpenedGuide && doc_.stored->type == DocType::Guia) {
        input.flags.reopened = true;
        input.openedNumber = doc_.stored->number;
        input.typedNumber.reset();
    }
    return true;
}

DocumentSave::Result DocumentWindow::runSave(DocumentSave::SaveInput& input)
{
    if (converting_) {
        const DocumentConvert::From from =
            *converting_ ? DocumentConvert::From::Guide : DocumentConvert::From::Proforma;
        return DocumentConvert::run(daz(), profile_, doc_, input, from);
    }
    addHandedInput(input);
    DocumentSave::Result r = DocumentSave::run(daz(), profile_, doc_, input);
    // Saved: the invoice is made, and anything saved after it is a sale of its own.
    if (r.ok && !r.plan.handOverToCashDesk) handedFrom_.reset();
    return r;
}

}  // namespace Documents
