// The document window's keys and small buttons: the Enter routes through the customer's
// rows, the digit-only boxes, the payment choice, the panels' buttons pressed by name and
// leaving the window.
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/panels/instalments_panel.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "values/date_box.h"

#include "documents/panels/payment_terms_panel.h"
#include "values/date_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace Documents {

QString creditNeedsCustomerMessage()
{
    return QStringLiteral("NO HA PUESTO UN NOMBRE DE CLIENTE, PRIMERO DEBE ESCOGER EL CLIENTE");
}
QString leaveUnsavedQuestion()
{
    return QStringLiteral("El documento tiene líneas sin grabar. ¿Desea salir sin grabarlo?");
}

namespace {

// A box that takes the digits and Backspace only; any other character typed is
// refused with the bell. Enter moves the focus on to the next box shown.
class DigitsOnly : public QObject {
public:
    DigitsOnly(QWidget* box, std::function<void()> onEnter) : QObject(box), onEnter_(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Forms::guard(onEnter_);
            return true;
        }
        const QString text = key->text();
        // Keys that type nothing (arrows, Delete, Tab) keep their work; so does Backspace.
        if (text.isEmpty() || key->key() == Qt::Key_Backspace) return false;
        if (text.size() == 1 && text.front().isDigit() && text.front().unicode() < 128) return false;
        QApplication::beep();
        return true;
    }

private:
    std::function<void()> onEnter_;
};

// The first of `boxes` a user can reach, or nothing.
QWidget* firstShown(std::initializer_list<QWidget*> boxes)
{
    for (QWidget* w : boxes)
        if (w && w->isVisibleTo(w->window()) && w->isEnabled()) return w;
    return nullptr;
}

void focusFirst(std::initializer_list<QWidget*> boxes)
{
    if (QWidget* w = firstShown(boxes)) w->setFocus();
}

}  // namespace

void DocumentWindow::wireCore()
{
    if (header_) {
        HeaderPanel* h = header_;
        Forms::onEnter({h->Text28}, [h] { focusFirst({h->Text10, h->Text19, h->Text4, h->Combo5}); });
        h->Text10->installEventFilter(new DigitsOnly(h->Text10, [h] { focusFirst({h->Text19, h->Text4, h->Combo5}); }));
        h->Text19->installEventFilter(new DigitsOnly(h->Text19, [h] { focusFirst({h->Text4, h->Combo5}); }));
        h->Text4->installEventFilter(new DigitsOnly(h->Text4, [h] { focusFirst({h->Combo5}); }));
        connect(h->Option2, &QRadioButton::clicked, this, Forms::guarded([this] { chooseCredit(); }));
        connect(h->Option1, &QRadioButton::clicked, this, Forms::guarded([this] { chooseCash(); }));
        connect(h->Option9, &QRadioButton::clicked, this, Forms::guarded([this] { chooseCash(); }));
        Forms::markPending(h->Command4, Win::frm_pagarletra, QStringLiteral("el formulario de letras"));
        connect(h->Combo3, &QComboBox::activated, this, Forms::guarded([this] { chooseCurrency(); }));
        connect(h->txtfecha, &QLineEdit::editingFinished, this, Forms::guarded([this] { readDate(); }));
    }
    if (editor_) registerHandler(QStringLiteral("Command22"), [this] { editor_->endModifying(); });
    // The window's own "&Salir" also closes the stock listing that may have opened it.
    registerHandler(QStringLiteral("Command21"), [this] { leaveWithListing(); });
    if (search_) {
        // The search panel owns its controls' handlers; pressed by name they run the same.
        ProductSearchPanel* s = search_;
        registerHandler(QStringLiteral("Cmdbuscar2"), [s] { s->searchByGroup(); });
        registerHandler(QStringLiteral("Command42"), [s] { s->hide(); });
        if (header_) {
            connect(header_->Command28, &QPushButton::clicked, s, &QWidget::show);
            registerHandler(QStringLiteral("Command28"), [s] { s->show(); });
        }
        if (s->Command26) registerHandler(QStringLiteral("Command26"), [s] { s->unpack(); });
    }
}

void DocumentWindow::layOutType(bool choice)
{
    if (!row_.laysOutByType || !header_ || !doc_.header.type) return;
    const DocType type = *doc_.header.type;
    const int installation = g.tipo_instalacion.left(1).toInt();
    const auto showPayment = [this](bool shown) {
        header_->Option1->setVisible(shown);
        header_->Option2->setVisible(shown);
        header_->Option9->setVisible(shown && row_.chequeOption);
    };
    // What a type changes; any other leaves the layout as the type before left it.
    const bool invoice = type == DocType::Factura && row_.invoiceAndBoletaLaidOut;
    const bool untaxed = (type == DocType::Boleta && row_.invoiceAndBoletaLaidOut) || type == DocType::Ticket ||
                         type == DocType::NotaPedido || type == DocType::Proforma;
    if (invoice) {
        const bool amounts = !row_.invoiceAmountsNeedInstallationOne || installation == 1;
        if (totals_) {
            totals_->showTotalLine(true);
            if (amounts) totals_->showTaxLine(true);
            if (amounts && choice) totals_->showSubTotalLine(true);
        }
        if (choice && (row_.paymentOnInvoice == PaymentOnInvoice::Always ||
                       (row_.paymentOnInvoice == PaymentOnInvoice::PlainInstallation && installation == 0)))
            showPayment(true);
    } else if (untaxed) {
        if (totals_) totals_->showTaxLine(false);
    }
    const bool taxSwitch = type == DocType::Proforma || (type == DocType::Guia && row_.taxSwitchOnGuide);
    if (taxSwitch && totals_) totals_->Frame11->show();
    // Only an invoice is sold on terms and shows its amount before tax.
    if (choice && type != DocType::Factura) {
        showPayment(false);
        if (totals_) totals_->showSubTotalLine(false);
    }
}

void DocumentWindow::chooseCash()
{
    if (!header_) return;
    header_->Frame9->hide();
    if (terms_) terms_->cashChosen();
    doc_.header.credit = false;
    if (billsButton_) billsButton_->cashChosen();
}

void DocumentWindow::readDate()
{
    const QString typed = header_->txtfecha->text();
    const DateBox::Read read = DateBox::read(typed, QStringLiteral("La fecha del documento"));
    if (!read) {
        header_->txtfecha->setText(doc_.header.date.toString(QStringLiteral("dd - MM - yyyy")));
        msgbox(read.message);
        return;
    }
    const QDate date = *read.date;
    doc_.header.date = date;
    header_->txtfecha->setText(date.toString(QStringLiteral("dd - MM - yyyy")));
}

void DocumentWindow::chooseCurrency()
{
    const Currency chosen = currencyNamed(header_->Combo3->currentText());
    // The first line fixed the document's currency: the lines are not converted again.
    if (doc_.flags.currencyLocked || chosen == Currency::None) {
        header_->Combo3->setCurrentText(doc_.header.currency == Currency::Dolares ? QStringLiteral("Dolares")
                                                                                  : QStringLiteral("Soles"));
        return;
    }
    doc_.header.currency = chosen;
    computeTotals();
}

void DocumentWindow::chooseCredit()
{
    if (!header_) return;
    // The anonymous customer the window starts with is no customer to give credit to.
    if (!customerChosen()) {
        msgbox(creditNeedsCustomerMessage());
        header_->Option1->setChecked(true);
        chooseCash();
        return;
    }
    doc_.header.credit = true;
    header_->Frame9->show();
    if (terms_) terms_->creditChosen();
    if (billsButton_) billsButton_->creditChosen();
}

void DocumentWindow::showModifying()
{
    if (editor_) editor_->showModifying();
}

bool mayDropUnsavedLines(const DocumentState& doc, const QString& question)
{
    if (doc.flags.save != SaveMark::Pending || doc.lines.empty()) return true;
    return msgbox(question, Msg::YesNo | Msg::Question | Msg::DefaultButton2) == Msg::Yes;
}

bool DocumentWindow::mayDropDocument(const QString& question) { return mayDropUnsavedLines(doc_, question); }

namespace {
// After "&Salir". With no main menu open, this window was the user's first (a point of
// sale's sellers and cashier, a shop's sellers, start in it): the program ends, and with
// it whatever was opened from here, the petty cash among them. Under a menu, the program
// ends only when no window is left.
void endProgramAfterLeaving()
{
    for (const WindowName& menu : {Win::frmprincip1, Win::frmprincip1ayuda, Win::frmprincip2, Win::frmprincip3,
                                   Win::frmprincip4, Win::frmmenu1}) {
        if (Forms::loaded(menu)) {
            Forms::endProgramWhenNoWindowShown();
            return;
        }
    }
    Forms::endProgram();
}
}  // namespace

void DocumentWindow::leave()
{
    if (!mayDropDocument(leaveUnsavedQuestion())) return;
    Unload();
    endProgramAfterLeaving();
}

void DocumentWindow::leaveWithListing()
{
    if (!mayDropDocument(leaveUnsavedQuestion())) return;
    if (Form* listing = Forms::loaded(Win::frmlistado2)) listing->Unload();
    Unload();
    endProgramAfterLeaving();
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    // The user closing the window is asked as "&Salir" asks; the program's own
    // unloading (its end) is not.
    if (isLoaded() && event->spontaneous() && !mayDropDocument(leaveUnsavedQuestion())) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

}  // namespace Documents
