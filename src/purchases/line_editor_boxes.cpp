/*
 * Creates the line editor's boxes and copies their texts to and from a Documents::LineEditor,
 * unparsed. The boxes have to be built before either copy runs, as their pointers are null until
 * then. The stock box takes no part in the copying.
 */
#include "purchases/line_editor_boxes.h"

#include "forms/forms.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

// Serves as the unit box's first text and as the mark that no unit was picked, so both uses must
// share this one constant.
const QString kUnitCaption = QStringLiteral("unidades de medida");

QLineEdit* box(QWidget* parent, const char* name, const QString& text = {})
{
    auto* e = named<QLineEdit>(parent, QString::fromLatin1(name));
    e->setText(text);
    return e;
}

QString orZero(const QString& text) { return text.isEmpty() ? QStringLiteral("0") : text; }

}  // namespace

void LineEditorBoxes::buildLineBoxes(QWidget* parent, const Design& design)
{
    Text12_ = box(parent, "Text12");
    Text11_ = box(parent, "Text11");
    Text29_ = box(parent, "Text29");
    Label48_ = named<QLabel>(parent, QStringLiteral("Label48"), design.currency);
    Label48_->setToolTip(QStringLiteral("Indica en que moneda se está cotizando el producto."));
    if (design.framedCurrency) Label48_->setFrameShape(QFrame::Box);
    Text30_ = box(parent, "Text30", QStringLiteral("0"));
    Text35_ = box(parent, "Text35", QStringLiteral("0"));
    Text31_ = box(parent, "Text31");
    Text31_->setReadOnly(design.productIdReadOnly);
    Text32_ = box(parent, "Text32");
    Text15_ = box(parent, "Text15", design.use);
    Text43_ = box(parent, "Text43", QStringLiteral("stock actual"));
    Text44_ = box(parent, "Text44", kUnitCaption);
}

void LineEditorBoxes::readLineBoxes(Documents::LineEditor& e, bool withCurrency) const
{
    e.article = Text12_->text();
    e.quantity = Text11_->text().trimmed();
    e.unitPrice = Text29_->text().trimmed();
    e.discountPercent = Text30_->text().trimmed();
    e.discount = Text35_->text().trimmed();
    e.productId = Text31_->text();
    e.store = Text32_->text();
    e.use = Text15_->text();
    // Only the exact caption counts as no unit; an empty box gives an empty unit as well.
    e.measureKind = Text44_->text() == kUnitCaption ? QString() : Text44_->text();
    // A blank stands for no currency, because at(0) needs at least one character.
    if (withCurrency) e.priceCurrency = Label48_->text().isEmpty() ? QChar(u' ') : Label48_->text().at(0);
}

void LineEditorBoxes::showLineBoxes(const Documents::LineEditor& e) const
{
    Text12_->setText(e.article);
    Text11_->setText(e.quantity);
    Text29_->setText(e.unitPrice);
    Text30_->setText(orZero(e.discountPercent));
    Text35_->setText(orZero(e.discount));
    Text31_->setText(e.productId);
    Text32_->setText(e.store);
    Text15_->setText(e.use);
    // An empty unit empties the box and does not bring the caption back; both read as no unit.
    Text44_->setText(e.measureKind);
    // A blank currency shows as an empty label, which reads back as a blank.
    Label48_->setText(QString(e.priceCurrency).trimmed());
}
