// The cash desk: the panel of waiting orders the sales windows send (its own class,
// cash_desk_orders_panel.h, which loads an order into the document and tells the window),
// the bill of an order ("Grabar e &Imprimir": saved, the order's rows as shown removed in
// the same transaction, then printed), a billed document called back by its type and
// number ("Buscar", Enter in Text34) with its stored totals, and its annulment
// ("Anular"). Also the sending end: "ir a caja" of a sales window in point-of-sale
// operation.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/cash_desk_orders_panel.h"
#include "documents/panels/document_panels.h"
#include "documents/save/cash_desk.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save/numbering.h"
#include "documents/save/save.h"
#include "documents/save/unpack.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace Documents {

// The waiting orders (Frame5, a panel of their own) and the strip that calls a billed
// document back (Frame7). The orders panel tells the window through `shown` and
// `deleted` what it did to the document.
class CashDeskPanel : public QFrame, public CashDeskOrdersHost {
public:
    CashDeskPanel(QWidget* parent, DocumentState& doc, DocType fallback) : QFrame(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);

        orders = new CashDeskOrdersPanel(this, doc, fallback, *this);
        row->addWidget(orders, 1);

        Frame7 = new QFrame(this);
        Frame7->setObjectName(QStringLiteral("Frame7"));
        Frame7->setFrameShape(QFrame::StyledPanel);
        auto* strip = new QVBoxLayout(Frame7);
        stripRow = new QHBoxLayout;
        strip->addLayout(stripRow);
        auto* numberRow = new QHBoxLayout;
        numberLabel = new QLabel(QStringLiteral("Nro. documento:"), Frame7);
        numberRow->addWidget(numberLabel);
        Text34 = new QLineEdit(Frame7);
        Text34->setObjectName(QStringLiteral("Text34"));
        Text34->setMaxLength(kNumberDigits);
        Text34->setMaximumWidth(110);
        numberRow->addWidget(Text34);
        numberRow->addWidget(new QLabel(QStringLiteral("Estado:"), Frame7));
        txtestado = new QLineEdit(Frame7);
        txtestado->setObjectName(QStringLiteral("txtestado"));
        txtestado->setReadOnly(true);
        txtestado->setMaximumWidth(110);
        numberRow->addWidget(txtestado);
        strip->addLayout(numberRow);
        row->addWidget(Frame7);
    }
    void orderShown() override { shown(); }
    void orderDeleted() override { deleted(); }

    // The digits a document number may have (999999999999 at most).
    static constexpr int kNumberDigits = 12;

    CashDeskOrdersPanel* orders;  // Frame5
    std::function<void()> shown, deleted;
    QFrame* Frame7;
    QHBoxLayout* stripRow;
    QLabel* numberLabel;
    QLineEdit* Text34;     // the number of the billed document to call back, shown by "Buscar"
    QLineEdit* txtestado;  // its stored state
};

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// The cashier's article box stands out while it has the focus (cyan) and is greyed
// once left, so the cashier sees where the typing goes.
class ArticleHighlight : public QObject {
public:
    explicit ArticleHighlight(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) paint(QColor(0, 255, 255));
        if (event->type() == QEvent::FocusOut) paint(QColor(128, 128, 128));
        return QObject::eventFilter(watched, event);
    }

private:
    void paint(const QColor& colour)
    {
        QPalette p = box_->palette();
        p.setColor(QPalette::Base, colour);
        box_->setPalette(p);
    }
    QLineEdit* box_;
};

// The number box of "Buscar" holds no document number.
QString billedNumberMessage()
{
    return QStringLiteral("Escriba el número del documento (un número entero de 1 a %1) y elija su tipo.")
        .arg(Numbering::kMaxNumber);
}

// "Abra con «Buscar» ...": Anular with no billed document on screen.
QString nothingToAnnulMessage()
{
    return QStringLiteral("Abra primero con \"Buscar\" el documento grabado que desea anular: no se anuló nada.");
}

}  // namespace

void DocumentWindow::buildCashDesk(QVBoxLayout* layout)
{
    cashDesk_ = new CashDeskPanel(this, doc_, profile_.newType);
    cashDesk_->shown = [this] { showOrder(); };
    cashDesk_->deleted = [this] { newDocument(); };
    // Where the product search is in the other members: under the header.
    layout->insertWidget(header_ ? 1 : 0, cashDesk_);
    CashDeskOrdersPanel* orders = cashDesk_->orders;
    registerHandler(QStringLiteral("cmdbuscar"), [orders] { orders->listOrders(); });
    registerHandler(QStringLiteral("Command34"), [orders] { orders->viewOrder(); });
    registerHandler(QStringLiteral("Command35"), [orders] { orders->deleteOrder(); });
    registerHandler(QStringLiteral("Command36"), [orders] { orders->hide(); });
    // The cash desk has no product search: it unpacks the product of the line chosen in
    // the order's lines.
    orders->buttons()->addWidget(addButton(QStringLiteral("Command26"), QStringLiteral("&Desempacar"), [this] {
        const int row = grid_ ? grid_->Row() : 0;
        const bool onLine = row >= 1 && row <= int(doc_.lines.size());
        const Line chosen = onLine ? doc_.lines[size_t(row - 1)] : Line{};
        showOutcome(unpackPackage(daz(), {.productId = chosen.productId,
                                          .article = chosen.article,
                                          .store = g.cod_local_predefinido,
                                          .level = g.nivel_usuario,
                                          .user = g.nombre_usuario}));
    }));
    orders->buttons()->addStretch();

    cashDesk_->stripRow->addWidget(
        addButton(QStringLiteral("Command24"), QStringLiteral("Buscar"), [this] { searchBilled(); }));
    cashDesk_->stripRow->addWidget(
        addButton(QStringLiteral("Command25"), QStringLiteral("Anular"), [this] { annulBilled(); }));
    registerHandler(QStringLiteral("Command1"), [this] { openBilled(); });
    // The number box stands ready once "Buscar" has shown it.
    cashDesk_->numberLabel->hide();
    cashDesk_->Text34->hide();
    Forms::onEnter({cashDesk_->Text34}, [this] {
        if (billedSearchArmed_) openBilled();
    });

    // The save bills and prints; the reprint prints the billed document on screen.
    if (auto* save = control<QPushButton>(QStringLiteral("Command29")))
        save->setText(QStringLiteral("Grabar e &Imprimir"));
    registerHandler(QStringLiteral("Command29"), [this] { billOrder(); });
    cashDesk_->stripRow->addWidget(addCashDeskPrint());
    if (auto* margins = control<QPushButton>(QStringLiteral("Command38"))) margins->hide();
    // The orders are billed as they came: the line editor stays out of sight.
    if (editor_) editor_->hide();
    if (auto* accept = control<QPushButton>(QStringLiteral("Command23"))) accept->hide();
    resize(1180, kTallest);
}

void DocumentWindow::loadCashDesk()
{
    if (!cashDesk_) return;
    // One tax rule at the cash desk: the amounts include the tax at the configured rate.
    if (totals_) {
        totals_->optigv2->setChecked(true);
        totals_->Frame7->setEnabled(false);
    }
    if (header_) {
        header_->Txtnro->setReadOnly(true);
    }
    cashDesk_->txtestado->clear();
    showViewing(false);
    // The list fills when the cashier asks ("Buscar Pedidos"), not as the window opens.
    computeTotals();
}

void DocumentWindow::resetCashDesk()
{
    openedBilled_.reset();
    if (!cashDesk_) return;
    cashDesk_->orders->forget();
    showViewing(false);
}

void DocumentWindow::addBilledOrder(DocumentSave::SaveInput& input) const
{
    if (cashDesk_) input.billedOrder = cashDesk_->orders->shown();
}

void DocumentWindow::showViewing(bool viewing)
{
    if (auto* save = control<QPushButton>(QStringLiteral("Command29"))) save->setVisible(!viewing);
    if (auto* reprint = control<QPushButton>(QStringLiteral("Command30"))) reprint->setVisible(viewing);
    if (viewing) cashDesk_->orders->hide();
}

void DocumentWindow::sendToCashDesk()
{
    // The order takes the station's first free number when it is stored.
    const CashDeskOrders::Sent sent = CashDeskOrders::send(daz(), g.prefijo_orden, QString(), doc_);
    showOutcome(sent);
    if (!sent) return;
    newDocument();
}

void DocumentWindow::showOrder()
{
    openedBilled_.reset();
    showViewing(false);
    if (header_) {
        showCustomer();
        header_->Combo1->setCurrentText(displayName(*doc_.header.type));
    }
    drawGrid();
    chooseType();
    if (auto* save = control<QPushButton>(QStringLiteral("Command29"))) save->setFocus();
}

void DocumentWindow::billOrder()
{
    if (openedBilled_) return;  // a billed document on screen is not billed again
    save();
    if (doc_.flags.save != SaveMark::Saved) {
        cashDesk_->orders->listOrders();
        return;
    }
    // The bill prints on the cash desk's own forms, with the number the save took.
    cashDeskPrint();
    newDocument();
    cashDesk_->orders->listOrders();
}

void DocumentWindow::searchBilled()
{
    if (!mayDropDocument(newUnsavedQuestion())) return;
    newDocument();
    billedSearchArmed_ = true;
    cashDesk_->orders->hide();
    cashDesk_->numberLabel->show();
    cashDesk_->Text34->show();
    cashDesk_->Text34->clear();
    cashDesk_->Text34->setFocus();
}

void DocumentWindow::openBilled()
{
    if (!cashDesk_ || !header_) return;
    const std::optional<qint64> typed = Numbering::parseTyped(cashDesk_->Text34->text());
    const std::optional<DocType> type = typeFromName(header_->Combo1->currentText());
    if (!typed || !type) {
        msgbox(billedNumberMessage());
        return;
    }
    showOutcome(showBilled(*type, *typed));
}

Outcome DocumentWindow::showBilled(DocType type, qint64 number)
{
    const CashDesk::Opened opened = CashDesk::open(daz(), type, number);
    if (!opened) return opened;
    newDocument();
    doc_ = opened.doc;
    doc_.header.seller.id = header_->Text39->text();
    openedBilled_ = std::pair{type, number};
    showViewing(true);
    showCustomer();
    header_->Combo1->setCurrentText(displayName(type));
    header_->Txtnro->setText(QString::number(number));
    header_->setEnabled(false);
    cashDesk_->Text34->setText(QString::number(number));
    cashDesk_->txtestado->setText(opened.estado);
    drawGrid();
    // The figures the bill was saved with, as it was charged.
    if (totals_) {
        totals_->Text6->setText(Totals::moneyText(opened.subtotal));
        totals_->Text7->setText(Totals::moneyText(opened.tax));
        totals_->Text8->setText(Totals::moneyText(opened.total));
    }
    return {};
}

void DocumentWindow::annulBilled()
{
    if (!cashDesk_) return;
    // Only a saved document called back here; never the lines of a sale being entered.
    if (!openedBilled_) {
        msgbox(nothingToAnnulMessage());
        return;
    }
    const auto [type, number] = *openedBilled_;
    if (msgbox(CashDesk::annulQuestion(type, number), Msg::YesNo | Msg::DefaultButton2) != Msg::Yes) return;
    const Outcome annulled = CashDesk::annul(daz(), {.type = type,
                                                     .number = number,
                                                     .store = g.cod_local_predefinido,
                                                     .noStockControl = g.sin_control_stock == 1,
                                                     .date = Clock::today()});
    if (annulled) cashDesk_->txtestado->setText(QStringLiteral("anulado"));
    showOutcome(annulled);
}

// The cash desk's keys and small buttons, where they differ from the other members': the customer's
// name goes on to the address and the address to the bill's save, since the cashier
// bills orders whose customer came with them (no pick list opens here). Installed after
// the family's own routes, so these take Enter first.
void DocumentWindow::wireCashDeskHandlers()
{
    if (!cashDesk_ || !header_) return;
    if (editor_) editor_->Text12->installEventFilter(new ArticleHighlight(editor_->Text12));
    HeaderPanel* h = header_;
    Forms::onEnter({h->Text41}, [h] { h->Text28->setFocus(); });
    Forms::onEnter({h->Text28}, [this] {
        // Once a billed document is on screen the save is hidden and the focus stays.
        auto* save = control<QPushButton>(QStringLiteral("Command29"));
        if (save && save->isVisibleTo(this)) save->setFocus();
    });
    // "< Volver" brings the waiting orders back after "Vista previa" put them away.
    h->Command28->setText(QStringLiteral("< Volver"));
    h->Command28->show();
    connect(h->Command28, &QPushButton::clicked, cashDesk_->orders, &QWidget::show);
    registerHandler(QStringLiteral("Command28"), [this] { cashDesk_->orders->show(); });
    // The cashier's options button is the petty cash.
    if (auto* pettyCash = control<QPushButton>(QStringLiteral("Command33"))) {
        pettyCash->setText(QStringLiteral("Caja Chica"));
        registerHandler(QStringLiteral("Command33"), [] { Forms::show(Win::frmgastos); });
    }
}

}  // namespace Documents
