// The line editor's handlers: the boxes read into the document's editor and shown from
// it, the Enter routes of its boxes, the line's discount worked out from its percentage
// and the end of a modification.
#include "common/dialogs.h"
#include "common/forms.h"
#include "documents/panels/document_panels.h"
#include "documents/model/line_rules.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

void LineEditorPanel::read()
{
    doc_.editor.quantity = Text11->text();
    doc_.editor.unitPrice = Text29->text();
    doc_.editor.discountPercent = Text30->text();
    doc_.editor.discount = Text35->text();
    const Parsed<Percent> desc = parsePercent(TxtDesc->text(), QStringLiteral("El descuento"));
    if (desc) doc_.defaultDiscount = *desc.value;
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

}  // namespace Documents
