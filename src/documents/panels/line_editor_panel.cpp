// The line editor's handlers: the boxes read into the document's editor and shown from
// it, the product put into it, the Enter routes of its boxes, ">>" handing the editor
// to the grid, a line taken back for modification (its stock read again by its key) or
// deleted, the line's discount worked out from its percentage and the end of a
// modification.
#include "base/state.h"
#include "documents/model/line_rules.h"
#include "documents/model/product_search.h"
#include "documents/panels/document_panels.h"
#include "forms/dialogs.h"
#include "forms/forms.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace Documents {

namespace {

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

}  // namespace

void LineEditorPanel::wire()
{
    Forms::onEnter({Text11, Text35, Tgaran}, [this] { host_.addLine(); });
    Forms::onEnter({Text29}, [this] {
        // On to the first of the line's discount boxes a user can reach.
        for (QWidget* w : {static_cast<QWidget*>(Text30), static_cast<QWidget*>(Text35)}) {
            if (w->isVisibleTo(w->window()) && w->isEnabled()) {
                w->setFocus();
                return;
            }
        }
    });
    Forms::onEnter({Text30}, [this] { lineDiscount(); });
    Text11->installEventFilter(new SelectOnFocus(Text11));
    Text30->installEventFilter(new SelectOnFocus(Text30));
    Text12->installEventFilter(new SelectOnFocus(Text12, [this] { return doc_.modifying.has_value(); }));
    connect(Command22, &QPushButton::clicked, this, Forms::guarded([this] { endModifying(); }));
}

QPushButton* LineEditorPanel::addButton(QWidget* parent, const QString& name, const QString& caption,
                                        void (LineEditorPanel::*handler)())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, Forms::guarded([this, handler] { (this->*handler)(); }));
    return b;
}

QPushButton* LineEditorPanel::addAcceptButton(QWidget* parent)
{
    QPushButton* b = addButton(parent, QStringLiteral("Command23"), QStringLiteral(">>"), &LineEditorPanel::acceptLine);
    b->setToolTip(QStringLiteral("Pulse aqui para ingresar el producto en la orden"));
    return b;
}

void LineEditorPanel::showWarranty(bool shown)
{
    Tgaran->setVisible(shown);
    warrantyLabel->setVisible(shown);
}

QPushButton* LineEditorPanel::addModifyButton(QWidget* parent)
{
    return addButton(parent, QStringLiteral("Command3"), QStringLiteral("&Modificar"), &LineEditorPanel::modifyLine);
}

QPushButton* LineEditorPanel::addDeleteButton(QWidget* parent)
{
    return addButton(parent, QStringLiteral("Command13"), QStringLiteral("&Eliminar"), &LineEditorPanel::deleteLine);
}

void LineEditorPanel::read()
{
    doc_.editor.quantity = Text11->text();
    doc_.editor.unitPrice = Text29->text();
    doc_.editor.discountPercent = Text30->text();
    doc_.editor.discount = Text35->text();
}

void LineEditorPanel::show()
{
    const LineEditor& e = doc_.editor;
    Text12->setText(e.article);
    Text11->setText(e.quantity);
    Text29->setText(e.unitPrice);
    Text30->setText(e.discountPercent);
    Text35->setText(e.discount);
    Label48->setText(QString(e.priceCurrency));
}

void LineEditorPanel::showModifying()
{
    const bool modifying = doc_.modifying.has_value();
    Label46->setVisible(modifying);
    Command22->setVisible(modifying);
}

void LineEditorPanel::endModifying()
{
    endModify(doc_);
    showModifying();
}

void LineEditorPanel::lineDiscount()
{
    read();
    const Outcome out = computeLineDiscount(doc_);
    showOutcome(out);
    if (!out) return;
    show();
    Text35->setFocus();
}

LineContext LineEditorPanel::lineContext() const
{
    return {.rateMicros = host_.exchangeRate().micros,
            .stockControlOff = g.sin_control_stock == 1,
            .inventoryMode = g.modo_inventario,
            .tradeMode = g.rubro_negocio,
            .stock = {picked_ ? picked_->stock : Quantity{}}};
}

bool LineEditorPanel::take(const ProductPick& pick)
{
    read();
    if (priceList) {
        // The list offers the product's further prices, also when the product is refused;
        // the box keeps what the editor shows.
        const QSignalBlocker block(priceList);
        priceList->clear();
        priceList->addItems(pick.furtherPrices);
    }
    const Outcome out = takeProduct(doc_, rules_, pick);
    if (out) picked_ = pick;
    showOutcome(out);
    show();
    return out.ok;
}

void LineEditorPanel::forgetProduct() { picked_.reset(); }

void LineEditorPanel::acceptLine()
{
    read();
    const AcceptOutcome out = acceptEditor(doc_, rules_, lineContext());
    if (out.handed != AcceptOutcome::Handed::Nothing) {
        doc_.storedTotals.reset();
        picked_.reset();
        doc_.flags.save = SaveMark::Pending;
        host_.lineHanded();
    }
    showOutcome(out);
    show();
    showModifying();
    host_.linesChanged();
}

void LineEditorPanel::modifyLine()
{
    read();
    const Outcome out = loadLineForModify(doc_, rules_, lineContext(), host_.chosenRow());
    showOutcome(out);
    showModifying();
    if (out) {
        // The quantity is checked again against the stock of the line's own stock row
        // as it stands now.
        picked_.reset();
        const LineEditor& e = doc_.editor;
        const FoundProducts found = stockRowOf(e.productId, e.store, e.use, searchBookOf(doc_));
        if (!found.rows.empty()) {
            // A line in loose units is checked against the loose units in stock.
            const bool loose = e.measureKind == QLatin1String("unidades");
            picked_ = loose ? pickOf(found.rows.front(), true) : found.products.front();
        }
    }
    show();
}

void LineEditorPanel::deleteLine()
{
    const Outcome deleted = Documents::deleteLine(doc_, rules_, host_.chosenRow());
    if (deleted) doc_.storedTotals.reset();
    showOutcome(deleted);
    showModifying();
    host_.linesChanged();
}

}  // namespace Documents
