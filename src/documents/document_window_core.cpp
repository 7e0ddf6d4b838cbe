// The document window's keys, small buttons and the handlers of its panels: the Enter
// routes through the customer's rows and the line editor, the digit-only boxes, the
// payment choice, the end of a modification, the advanced and serial searches, the
// unpacking and leaving the window.
#include "common/db.h"
#include "common/dialogs.h"
#include "common/flexgrid.h"
#include "common/state.h"
#include "documents/document_panels.h"
#include "documents/instalments_panel.h"
#include "documents/document_window.h"
#include "documents/unpack.h"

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
QString documentDiscountMessage()
{
    return QStringLiteral("El descuento del documento debe ser un importe con punto decimal, por ejemplo 12.50.");
}
QString freightMessage()
{
    return QStringLiteral("El flete debe ser un importe con punto decimal, por ejemplo 12.50.");
}
QString badDateMessage()
{
    return QStringLiteral("La fecha del documento debe escribirse dd - mm - aaaa, por ejemplo 05 - 03 - 2026.");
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

// A box whose whole text is selected when it takes the focus (or, with `when`, only
// while that holds), so what is typed replaces it.
class SelectOnFocus : public QObject {
public:
    SelectOnFocus(QLineEdit* box, std::function<bool()> when = {}) : QObject(box), box_(box), when_(std::move(when)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && (!when_ || when_())) {
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box_, [b = box_] { b->selectAll(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* box_;
    std::function<bool()> when_;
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
    if (editor_) {
        LineEditorPanel* e = editor_;
        Forms::onEnter({e->Text11, e->Text35, e->Tgaran}, [this] { press(QStringLiteral("Command23")); });
        Forms::onEnter({e->Text29}, [e] { focusFirst({e->Text30, e->Text35}); });
        Forms::onEnter({e->Text30}, [this] { lineDiscount(); });
        e->Text11->installEventFilter(new SelectOnFocus(e->Text11));
        e->Text30->installEventFilter(new SelectOnFocus(e->Text30));
        e->Text12->installEventFilter(new SelectOnFocus(e->Text12, [this] { return doc_.modifying.has_value(); }));
        connect(e->Command22, &QPushButton::clicked, this, Forms::guarded([this] { endModifying(); }));
        registerHandler(QStringLiteral("Command22"), [this] { endModifying(); });
    }
    // The window's own "&Salir" also closes the stock listing that may have opened it.
    registerHandler(QStringLiteral("Command21"), [this] { leaveWithListing(); });
    if (search_) {
        ProductSearchPanel* s = search_;
        connect(s->Check2, &QCheckBox::toggled, s->Picture2, &QWidget::setVisible);
        connect(s->Cmdbuscar2, &QPushButton::clicked, this, Forms::guarded([this] { searchByGroup(); }));
        registerHandler(QStringLiteral("Cmdbuscar2"), [this] { searchByGroup(); });
        Forms::onEnter({s->tgrupo}, [this, s] {
            s->tsubgrupo->clear();
            searchByGroup();
            s->MSFlexGrid4->setFocus();
        });
        Forms::onEnter({s->tsubgrupo}, [this, s] {
            searchByGroup();
            s->MSFlexGrid4->setFocus();
        });
        connect(s->Cserie, &QCheckBox::toggled, this, [this](bool on) { searchState_.setSerialSwitch(on); });
        // "<" puts the search away; "PRODUCTOS  >" of the header brings it back as it was.
        connect(s->Command42, &QPushButton::clicked, s, &QWidget::hide);
        registerHandler(QStringLiteral("Command42"), [s] { s->hide(); });
        if (header_) {
            connect(header_->Command28, &QPushButton::clicked, s, &QWidget::show);
            registerHandler(QStringLiteral("Command28"), [s] { s->show(); });
        }
        // The sales variants sell no packages: their Command26 is "Descontar".
        if (row_.percentDiscount == PercentDiscountBox::None) {
            connect(s->Command26, &QPushButton::clicked, this, Forms::guarded([this] { unpack(); }));
            registerHandler(QStringLiteral("Command26"), [this] { unpack(); });
        } else {
            delete s->Frame6;
            s->Frame6 = nullptr;
            s->Command26 = nullptr;
            s->Option3 = nullptr;
            s->Option4 = nullptr;
        }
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
    doc_.header.credit = false;
    if (billsButton_) billsButton_->cashChosen();
}

void DocumentWindow::readDate()
{
    const QString typed = header_->txtfecha->text().simplified();
    QDate date = QDate::fromString(typed, QStringLiteral("dd - MM - yyyy"));
    if (!date.isValid()) date = QDate::fromString(typed, QStringLiteral("d - M - yyyy"));
    if (!date.isValid()) {
        header_->txtfecha->setText(doc_.header.date.toString(QStringLiteral("dd - MM - yyyy")));
        msgbox(badDateMessage());
        return;
    }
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
    if (billsButton_) billsButton_->creditChosen();
}

void DocumentWindow::showModifying()
{
    if (!editor_) return;
    const bool modifying = doc_.modifying.has_value();
    editor_->Label46->setVisible(modifying);
    editor_->Command22->setVisible(modifying);
}

void DocumentWindow::endModifying()
{
    endModify(doc_);
    showModifying();
}

void DocumentWindow::lineDiscount()
{
    readEditor();
    const Outcome out = computeLineDiscount(doc_);
    showOutcome(out);
    if (!out) return;
    showEditor();
    editor_->Text35->setFocus();
}

void DocumentWindow::searchByGroup()
{
    if (!search_) return;
    const DocSearch::GroupQuery query{.group = search_->tgrupo->currentText(),
                                      .subgroup = search_->tsubgrupo->text(),
                                      .description = search_->tdescrip->text()};
    GroupFound result;
    {
        WaitCursor wait;
        result = Documents::searchByGroup(profile_, row_.groupSearch, query);
    }
    if (!result.ran) return;  // no group and no sub-group: the grid keeps its rows
    if (!result) {
        showOutcome(result);
        return;
    }
    found_ = std::move(result.products);
    foundRows_ = std::move(result.rows);
    lastSearch_ = [this, query] { return Documents::searchByGroup(profile_, row_.groupSearch, query); };
    searchState_.show(DocSearch::SearchResult{});  // products again, whatever was listed
    listFound();
    search_->MSFlexGrid4->setColWidth(0, 2);
    search_->MSFlexGrid4->fitColumns();
}

void DocumentWindow::listSerialItems(const QString& productId)
{
    const DocSearch::SearchResult r = DocSearch::serialItems(Db::get(QStringLiteral("daz")), productId);
    if (!r) {
        // No unsold item: the products stay listed, and the message says why.
        showOutcome(r);
        return;
    }
    searchState_.show(r);
    serialRows_ = r.rows;
    FlexGrid* g4 = search_->MSFlexGrid4;
    g4->setHeadedRows(
        {QStringLiteral("Código"), QStringLiteral("Artículo"), QStringLiteral("Serie"), QStringLiteral("Garantía")},
        int(serialRows_.size()));
    for (size_t i = 0; i < serialRows_.size(); ++i) {
        const QStringList& row = serialRows_[i];
        const int r2 = int(i) + 1;
        g4->setTextMatrix(r2, 0, row.value(DocSearch::SerCode));
        g4->setTextMatrix(r2, 1, row.value(DocSearch::SerName));
        g4->setTextMatrix(r2, 2, row.value(DocSearch::SerNumber));
        g4->setTextMatrix(r2, 3, row.value(DocSearch::SerWarranty));
    }
    g4->fitColumns();
    g4->setRow(1);
    g4->setFocus();
}

void DocumentWindow::acceptSerialItem(int index)
{
    if (index < 0 || size_t(index) >= serialRows_.size() || !editor_) return;
    if (doc_.editor.empty()) {
        showOutcome(Outcome::refused(LineMessages::noProduct));
        return;
    }
    // The item is read again: one sold since the list was shown is refused.
    const DocSearch::SerialAcceptance out =
        DocSearch::acceptSerialItem(Db::get(QStringLiteral("daz")), serialRows_[size_t(index)]);
    showOutcome(out);
    if (!out) return;
    doc_.editor.warranty = out.item.garantia;
    doc_.editor.purchaseLineId = out.item.id_detc.toLongLong();
    doc_.editor.serial = out.item.serie;
    editor_->Tgaran->setCurrentText(out.item.garantia);
    editor_->Text11->setFocus();
}

void DocumentWindow::unpack()
{
    if (!search_) return;
    const int index = search_->MSFlexGrid4->Row() - 1;
    if (g.nivel_usuario == 5) {
        msgbox(ProductPicker::msgNoPermission());
        return;
    }
    if (msgbox(unpackQuestion(), Msg::YesNoCancel, unpackTitle()) != Msg::Yes) return;
    if (searchState_.serialMode() || index < 0 || size_t(index) >= found_.size()) {
        msgbox(QStringLiteral("Elija en la lista el producto que quiere desempacar."));
        return;
    }
    const ProductPick& p = found_[size_t(index)];
    const ProductPicker::UnpackOutcome out =
        unpackPackage(Db::get(QStringLiteral("daz")), {.productId = p.productId,
                                                       .article = p.article,
                                                       .store = g.cod_local_predefinido,
                                                       .level = g.nivel_usuario,
                                                       .user = g.nombre_usuario});
    showOutcome(out);
    if (out) refreshFound();
}

bool DocumentWindow::mayDropDocument()
{
    if (doc_.flags.save != SaveMark::Pending || doc_.lines.empty()) return true;
    return msgbox(leaveUnsavedQuestion(), Msg::YesNo | Msg::Question | Msg::DefaultButton2) == Msg::Yes;
}

void DocumentWindow::leave()
{
    if (!mayDropDocument()) return;
    Unload();
    // Left as the last window (a point of sale's start opens no menu): the program ends.
    Forms::endProgramWhenNoWindowShown();
}

void DocumentWindow::leaveWithListing()
{
    if (!mayDropDocument()) return;
    if (Form* listing = Forms::loaded(Win::frmlistado2)) listing->Unload();
    Unload();
    Forms::endProgramWhenNoWindowShown();
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    // The user closing the window is asked as "&Salir" asks; the program's own
    // unloading (its end) is not.
    if (isLoaded() && event->spontaneous() && !mayDropDocument()) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

}  // namespace Documents
