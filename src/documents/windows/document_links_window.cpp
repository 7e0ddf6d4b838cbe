// The document window's hand-overs: the remission guide's panel and its "A Factura",
// the sales window taking a document as a new invoice, a register's copy of a listed
// document taken as a new one, the guide window opening the guide of an invoice, and
// the bills schedule of a credit sale.
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/panels/guide_panel.h"
#include "documents/panels/instalments_panel.h"
#include "documents/save/document_convert.h"
#include "documents/save/numbering.h"
#include "documents/save/save.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Documents {

GuidePanel::GuidePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("GuidePanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("FAC nro"), this));
    Tfac = named<QLineEdit>(this, QStringLiteral("Tfac"));
    Tfac->setText(QStringLiteral(" "));
    Tfac->setFixedWidth(110);
    row->addWidget(Tfac);
    Frame10 = named<QGroupBox>(this, QStringLiteral("Frame10"), QStringLiteral("MAS DATOS DE LA GUIA"));
    auto* more = new QHBoxLayout(Frame10);
    more->addWidget(new QLabel(QStringLiteral("forma de entrega"), Frame10));
    Tforma = named<QLineEdit>(Frame10, QStringLiteral("Tforma"));
    Tforma->setMinimumWidth(300);
    more->addWidget(Tforma);
    row->addWidget(Frame10, 1);
    Check3 = named<QCheckBox>(this, QStringLiteral("Check3"), QStringLiteral("Check3"));
    Check3->hide();
    row->addWidget(Check3);
}

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

}  // namespace

void DocumentWindow::buildLinks(QVBoxLayout* layout)
{
    if (profile_.headerTable == HeaderTable::DocGr) {
        guide_ = new GuidePanel(this);
        layout->insertWidget(1, guide_);
        QPushButton* toInvoice =
            addButton(QStringLiteral("Command33"), QStringLiteral("A Factura"), [this] { handToInvoice(); });
        if (g.tipo_instalacion.left(1).toInt() > 1) toInvoice->hide();
        if (auto* buttons = qobject_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout()))
            buttons->insertWidget(0, toInvoice);
    }
    // The guide of the invoice on screen, in the guide window.
    if (profile_.showsGuideNumber && header_) {
        registerHandler(QStringLiteral("Command39"), [this] {
            auto* guide = dynamic_cast<GuideWindow*>(Forms::get(Win::frm_busq_gr));
            if (!guide) return;
            // The document on screen by the key it was opened with; else the type and number shown.
            const DocType type = doc_.stored ? doc_.stored->type : doc_.header.type.value_or(DocType::Factura);
            const qint64 number = doc_.stored ? doc_.stored->number
                                              : Numbering::parseTyped(header_->Txtnro->text()).value_or(0);
            const Outcome out = guide->openGuideFor(linkedNumbers(profile_, type, number),
                                                    Numbering::parseTyped(header_->Tguia->text()).value_or(0),
                                                    header_->Torden->text().trimmed());
            showOutcome(out);
        });
    }
    if (row_.instalments && header_) {
        instalments_ = new InstalmentsPanel(this);
        layout->insertWidget(1, instalments_);
        InstalmentsPanel* p = instalments_;
        connect(p->Command44, &QPushButton::clicked, this, Forms::guarded([p] { p->add(); }));
        connect(p->Command45, &QPushButton::clicked, this, Forms::guarded([p] { p->deleteRow(); }));
        connect(p->Command46, &QPushButton::clicked, this, Forms::guarded([p] { p->accept(); }));
        connect(p->Command36, &QPushButton::clicked, this, Forms::guarded([this] {
            instalments_->hide();
            header_->Option1->setChecked(true);
        }));
        connect(header_->Option2, &QRadioButton::toggled, this, Forms::guarded([this] {
            if (!header_->Option2->isChecked()) {
                instalments_->hide();
                return;
            }
            if (doc_.header.customer.name.trimmed().isEmpty()) return;
            const Totals::Result figures = totals();
            instalments_->openFor(figures ? figures.total : 0, doc_.header.date);
        }));
    }
    if (header_) {
        // The header's bills button works where the member makes bills of exchange;
        // elsewhere it is never shown.
        if (row_.billsButton) {
            billsButton_ = new BillsButton(header_, profile_, row_.billsButton, doc_, [this] { return totals(); });
            registerHandler(QStringLiteral("Command4"), [this] { billsButton_->open(); });
        } else
            header_->Command4->hide();
    }
}

void DocumentWindow::clearInstalments()
{
    if (instalments_) instalments_->clear();
}

void DocumentWindow::addLinkedInput(DocumentSave::SaveInput& input)
{
    if (billsButton_ && billsButton_->bills() && input.flags.credit) input.bills = billsButton_->bills();
    if (instalments_ && input.flags.credit && !instalments_->schedule().bills.empty())
        input.bills = instalments_->schedule();
    if (!guide_) return;
    input.guide.deliveryForm = guide_->Tforma->text();
    input.guide.invoiceNumber = guide_->Tfac->text();
    // The sale's type goes with its number only while the box still reads that number.
    if (guideSale_ && guide_->Tfac->text().trimmed() == guideSale_->number) input.guide.invoiceCode = guideSale_->code;
    input.flags.linkedGuide = guide_->Check3->isChecked();
    input.reopenedGuide = reopenedGuide_;
    // The guide window's credit option reads "Credito": a credit document.
    input.flags.credit = header_ && header_->Option2->isChecked();
    input.header.terms = input.flags.credit ? HeaderWriter::Terms::Letra : HeaderWriter::Terms::Contado;
}

void DocumentWindow::addHandedInput(DocumentSave::SaveInput& input)
{
    // An invoice made from a stored guide, proforma or order books only what that
    // document did not.
    if (handedFrom_ && handedFrom_->profile)
        DocumentConvert::fromSource(*handedFrom_->profile, handedFrom_->type, handedFrom_->number, input);
}

void DocumentWindow::handToInvoice()
{
    if (!doc_.header.type) return;
    // The stored document on screen, by the key it was opened with; else the number shown.
    const DocType type = doc_.stored ? doc_.stored->type : *doc_.header.type;
    const std::optional<qint64> number = doc_.stored ? std::optional<qint64>(doc_.stored->number)
                                                     : Numbering::parseTyped(header_ ? header_->Txtnro->text() : QString());
    if (!number) {
        msgbox(LinkedDocuments::msgNotFound());
        return;
    }
    auto* sales = dynamic_cast<SalesWindow*>(Forms::get(Win::frm_busq_venta));
    if (!sales) return;
    const Outcome out = sales->invoiceFrom(linkedNumbers(profile_, type, *number));
    showOutcome(out);
    // Refused: the user keeps this window and its document.
    if (out) Unload();
}

Outcome DocumentWindow::invoiceFrom(const LinkedNumbers& linked)
{
    const LinkedDocuments::Loaded loaded = LinkedDocuments::load(daz(), linked);
    if (!loaded) return loaded;
    // A document that booked a sale would book it again as an invoice.
    if (!DocumentConvert::convertible(linked.type)) return Outcome{}.fail(DocumentConvert::msgNotConvertible());
    // The sale being entered here is dropped only when the user says so.
    if (!mayDropDocument(newUnsavedQuestion())) return Outcome::refused({});
    newDocument();
    handedFrom_ = linked;
    clearPreset();  // the invoice is an invoice, whatever type a menu fixed
    if (header_) {
        header_->Combo1->setCurrentText(displayName(DocType::Factura));
        chooseType();
    }
    doc_.header.type = profile_.forcedType.value_or(DocType::Factura);
    doc_.header.customer = loaded.customer;
    doc_.header.currency = loaded.currency;
    doc_.lines = loaded.lines;
    doc_.flags.save = SaveMark::Pending;
    if (header_) {
        showCustomer();
        // The invoice keeps the number of the document it comes from.
        (linked.type == DocType::Guia ? header_->Tguia : header_->Torden)->setText(QString::number(linked.number));
    }
    if (state_) state_->Text18->setText(QStringLiteral("grabar"));
    drawGrid();
    computeTotals();
    Show();
    return {};
}

Outcome DocumentWindow::takeCopy(const CopiedDocument& copy)
{
    if (copy.lines.empty()) return Outcome{}.fail(LinkedDocuments::msgNoLines());
    // The sale being entered here is dropped only when the user says so.
    if (!mayDropDocument(newUnsavedQuestion())) return Outcome::refused({});
    // The copy is a new document of the type the window shows, not the copied one's.
    const std::optional<DocType> shown = doc_.header.type;
    newDocument();
    if (shown && header_ && !preset_) {
        header_->Combo1->setCurrentText(displayName(*shown));
        chooseType();
    }
    doc_.header.customer = copy.customer;
    doc_.header.currency = copy.currency;
    doc_.lines = copy.lines;
    doc_.flags.save = SaveMark::Pending;
    if (header_) {
        showCustomer();
        if (!copy.seller.id.isEmpty()) {
            doc_.header.seller = copy.seller;
            header_->Text39->setText(copy.seller.id);
            header_->Combo5->setEditText(copy.seller.name);
        }
    }
    if (state_) state_->Text18->setText(QStringLiteral("grabar"));
    drawGrid();
    computeTotals();
    Show();
    return {};
}

Outcome DocumentWindow::openGuideFor(const LinkedNumbers& sale, qint64 guideNo, const QString& orderNo)
{
    if (!LinkedDocuments::takesGuide(sale.type)) return Outcome::refused(LinkedDocuments::msgTakesNoGuide(sale.type));
    const qint64 invoiceNo = sale.number;
    const LinkedDocuments::Loaded invoice = LinkedDocuments::load(daz(), sale);
    if (!invoice) return invoice;
    // The guide being entered here goes only when the user says so.
    if (!mayDropDocument(newUnsavedQuestion())) return Outcome::refused({});
    newDocument();
    clearPreset();  // the guide is a guide, whatever type a menu fixed
    if (header_) {
        header_->Combo1->setCurrentText(displayName(DocType::Guia));
        chooseType();
    }
    doc_.header.type = DocType::Guia;
    doc_.header.customer = invoice.customer;
    doc_.header.currency = invoice.currency;
    doc_.lines = invoice.lines;
    doc_.flags.save = SaveMark::Pending;
    Outcome out;
    // The invoice's own stored guide, by the number handed or the one the invoice
    // holds; none yet: a new guide, numbered when it is saved.
    const std::optional<qint64> guide = LinkedDocuments::guideOf(
        daz(), sale.type, invoiceNo, guideNo > 0 ? std::optional<qint64>(guideNo) : invoice.guideNumber);
    reopenedGuide_ = guide;
    guideSale_ = GuideSale{sale.headerCode, QString::number(invoiceNo)};
    if (header_) {
        showCustomer();
        if (guide) header_->Txtnro->setText(QString::number(*guide));
        header_->Torden->setText(orderNo.isEmpty() ? invoice.orderNumber : orderNo);
    }
    if (guide_) {
        guide_->Tfac->setText(QString::number(invoiceNo));
        guide_->Check3->setChecked(true);
        const std::optional<QString> form = guide ? LinkedDocuments::deliveryForm(daz(), *guide) : std::nullopt;
        if (form)
            guide_->Tforma->setText(*form);
        else
            out.notice(LinkedDocuments::msgGuideNotFound());
    }
    if (state_) state_->Text18->setText(QStringLiteral("grabar"));
    drawGrid();
    computeTotals();
    Show();
    return out;
}

}  // namespace Documents
