#pragma once
// The cash desk's panel of waiting orders (Frame5): "Buscar Pedidos" lists the order
// numbers, "Ver Pedido" (also Enter or a double click on the list) loads the chosen
// order into the document being billed, "Eliminar Orden" deletes it after a question,
// "Vista previa" puts the panel away. The panel works on the window's document state
// and keeps the order as it showed it, row by row, so that the bill and the deletion
// act only on those rows; it tells the window through CashDeskOrdersHost when the
// document changed.
#include "documents/save/cash_desk_orders.h"
#include "documents/model/document.h"

#include <QFrame>
#include <optional>

class FlexGrid;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Documents {

// What the orders panel asks of the window it sits in.
class CashDeskOrdersHost {
public:
    // The document now holds the order loaded: show it, ready to be billed.
    virtual void orderShown() = 0;
    // An order was deleted: the window starts a new document.
    virtual void orderDeleted() = 0;

protected:
    ~CashDeskOrdersHost() = default;
};

class CashDeskOrdersPanel : public QFrame {
public:
    // `doc` is the window's document; an order whose type the cash desk does not bill
    // comes in as `fallback`.
    CashDeskOrdersPanel(QWidget* parent, DocumentState& doc, DocType fallback, CashDeskOrdersHost& host);

    void listOrders();   // cmdbuscar "Buscar Pedidos"
    void viewOrder();    // Command34 "Ver Pedido"
    void deleteOrder();  // Command35 "Eliminar Orden"
    // "&Nuevo": no order on screen any more.
    void forget();
    // The order loaded by "Ver Pedido", as it was read, until the next document.
    const std::optional<CashDeskOrders::Order>& shown() const { return shown_; }
    // The column of buttons, for the window's own ones.
    QVBoxLayout* buttons() const { return buttons_; }

    FlexGrid* MSFlexGrid4;  // the waiting order numbers
    QLabel* Label53;        // the order being billed

private:
    QPushButton* addButton(const char* name, const QString& caption, void (CashDeskOrdersPanel::*handler)());
    QString chosenNumber() const;  // the number chosen in the list; empty when none

    DocumentState& doc_;
    DocType fallback_;
    CashDeskOrdersHost& host_;
    QVBoxLayout* buttons_;
    std::optional<CashDeskOrders::Order> shown_;
};

}  // namespace Documents
