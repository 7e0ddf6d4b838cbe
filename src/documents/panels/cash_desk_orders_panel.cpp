/*
 * Fills a small grid with the numbers of waiting orders and turns the chosen one into the window's
 * document, or removes it. Viewing and deleting both start from the grid's current row. Viewing
 * reads the order afresh from the database, writes it into the shared document state, keeps it in
 * shown_ and then calls the host; deleting passes shown_ along with the number. forget() drops the
 * kept order.
 */
#include "documents/panels/cash_desk_orders_panel.h"

#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Documents {

namespace {
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
}  // namespace

CashDeskOrdersPanel::CashDeskOrdersPanel(QWidget* parent, DocumentState& doc, DocType fallback,
                                         CashDeskOrdersHost& host)
    : QFrame(parent), doc_(doc), fallback_(fallback), host_(host)
{
    setObjectName(QStringLiteral("Frame5"));
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    MSFlexGrid4 = new FlexGrid(this, QStringLiteral("MSFlexGrid4"));
    MSFlexGrid4->setMaximumHeight(110);
    MSFlexGrid4->setMinimumWidth(160);
    row->addWidget(MSFlexGrid4);
    buttons_ = new QVBoxLayout;
    Label53 = new QLabel(this);
    Label53->setObjectName(QStringLiteral("Label53"));
    buttons_->addWidget(new QLabel(QStringLiteral("Pedido:"), this));
    buttons_->addWidget(Label53);
    row->addLayout(buttons_);
    buttons_->addWidget(addButton("cmdbuscar", QStringLiteral("Buscar Pedidos"), &CashDeskOrdersPanel::listOrders));
    buttons_->addWidget(addButton("Command34", QStringLiteral("Ver Pedido"), &CashDeskOrdersPanel::viewOrder));
    buttons_->addWidget(addButton("Command35", QStringLiteral("Eliminar Orden"), &CashDeskOrdersPanel::deleteOrder));
    // Hides only the frame: doc_ and shown_ stay as they are, so the order remains loaded.
    // forget() brings the frame back.
    buttons_->addWidget(addButton("Command36", QStringLiteral("Vista previa"), &QWidget::hide));
    Forms::onEnter({MSFlexGrid4}, [this] { viewOrder(); });
    connect(MSFlexGrid4, &FlexGrid::cellDoubleClicked, this, Forms::guarded([this] { viewOrder(); }));
}

QPushButton* CashDeskOrdersPanel::addButton(const char* name, const QString& caption,
                                            void (CashDeskOrdersPanel::*handler)())
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, Forms::guarded([this, handler] { (this->*handler)(); }));
    return b;
}

QString CashDeskOrdersPanel::chosenNumber() const
{
    const int r = MSFlexGrid4->Row();
    // Row 0 is the heading. With three orders Rows() is 4, so rows 1 to 3 count; any other row
    // gives an empty number, on which the callers return without doing anything.
    if (r < 1 || r >= MSFlexGrid4->Rows()) return {};
    return MSFlexGrid4->TextMatrix(r, 0);
}

void CashDeskOrdersPanel::listOrders()
{
    const QStringList numbers = CashDeskOrders::waiting(daz());
    MSFlexGrid4->setCols(1);
    MSFlexGrid4->setRows(int(numbers.size()) + 1);
    MSFlexGrid4->setFixedRows(1);
    MSFlexGrid4->setTextMatrix(0, 0, QStringLiteral("Pedidos"));
    MSFlexGrid4->setColWidth(0, 1800);
    for (int i = 0; i < numbers.size(); ++i) MSFlexGrid4->setTextMatrix(i + 1, 0, numbers[i]);
    // Stands on the first order, so that the view and delete actions have a row to work on at
    // once. An empty list leaves only the heading.
    if (!numbers.isEmpty()) MSFlexGrid4->setRow(1);
}

void CashDeskOrdersPanel::viewOrder()
{
    const QString number = chosenNumber();
    if (number.isEmpty()) return;
    std::optional<CashDeskOrders::Order> order = CashDeskOrders::load(daz(), number);
    if (!order) {
        // Billed or deleted at another cash desk since the list was drawn.
        listOrders();
        return;
    }
    // Has to run before the move below, which empties the order it reads from. The host is called
    // last because it may read both the document and shown().
    CashDeskOrders::fillDocument(*order, fallback_, doc_);
    shown_ = std::move(order);
    Label53->setText(number);
    host_.orderShown();
}

void CashDeskOrdersPanel::deleteOrder()
{
    const QString number = chosenNumber();
    if (number.isEmpty()) return;
    // Only Yes goes on; No and Cancel leave the list, the document and shown_ alone.
    if (msgbox(CashDeskOrders::deleteQuestion(), Msg::YesNoCancel, QStringLiteral("ADVERTENCIA")) != Msg::Yes) return;
    const Outcome removed = CashDeskOrders::remove(daz(), number, shown_);
    listOrders();
    showOutcome(removed);
    host_.orderDeleted();
}

void CashDeskOrdersPanel::forget()
{
    shown_.reset();
    Label53->clear();
    show();
}

}  // namespace Documents
