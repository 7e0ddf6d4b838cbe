#include "documents/panels/payment_terms_panel.h"

#include "base/clock.h"
#include "documents/model/payment_codes.h"
#include "forms/forms.h"
#include "values/values.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace Documents {

namespace {
QComboBox* typedBox(QWidget* parent, const QString& name)
{
    auto* box = named<QComboBox>(parent, name);
    // The user picks an entry or types the text; a text is taken whole, letter case
    // counting, so typing never completes it into an entry of another case.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(11);
    box->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return box;
}
}  // namespace

PaymentTermsPanel::PaymentTermsPanel(QWidget* parent, DocumentState& doc, bool dueDateBox)
    : QFrame(parent), doc_(doc), shown_(Clock::today())
{
    setObjectName(QStringLiteral("Frame8"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    Combo2 = typedBox(this, QStringLiteral("Combo2"));
    Combo4 = typedBox(this, QStringLiteral("Combo4"));
    Combo2->addItems(PaymentCodes::conditionTexts());
    Combo4->addItems(PaymentCodes::formTexts());
    Combo2->setCurrentIndex(-1);
    Combo4->setCurrentIndex(-1);
    Label51 = named<QLabel>(this, QStringLiteral("Label51"), fmtDate(shown_));
    grid->addWidget(new QLabel(QStringLiteral("Cond. de Pago"), this), 0, 0);
    grid->addWidget(Combo2, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Forma de Pago"), this), 1, 0);
    grid->addWidget(Combo4, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fecha vencimto"), this), 2, 0);
    grid->addWidget(Label51, 2, 1);
    if (dueDateBox) {
        Tvencim = named<QLineEdit>(this, QStringLiteral("Tvencim"), fmtDate(Clock::today()));
        Tvencim->setMaximumWidth(90);
        grid->addWidget(Tvencim, 3, 1);
    }
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    hide();
    // The condition gives its due date when the user leaves the box (or presses Enter).
    connect(Combo2->lineEdit(), &QLineEdit::editingFinished, this, Forms::guarded([this] { conditionTyped(); }));
    connect(Combo2, &QComboBox::activated, this, Forms::guarded([this] { conditionTyped(); }));
}

void PaymentTermsPanel::creditChosen()
{
    show();
    if (Tvencim) Tvencim->setText(fmtDate(doc_.header.date.isValid() ? doc_.header.date : Clock::today()));
}

void PaymentTermsPanel::cashChosen() { hide(); }

void PaymentTermsPanel::takeShownDueDate()
{
    if (!Tvencim) doc_.header.dueDate = shown_;
}

void PaymentTermsPanel::conditionTyped()
{
    // Counted from today, not from the document's date; the due-date box keeps its own.
    shown_ = PaymentCodes::dueDate(Clock::today(), Combo2->currentText());
    Label51->setText(fmtDate(shown_));
    takeShownDueDate();
}

}  // namespace Documents
