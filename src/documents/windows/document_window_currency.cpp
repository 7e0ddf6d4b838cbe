// The currency box of the header: the lines entered in dollars turned into soles
// ("S" and Enter in Text33, which presses Command20 "cambio"), and, in the members whose
// row names its caption, the day's exchange rate beside the box, shown by choosing
// either currency and kept until the window closes.
#include "base/state.h"
#include "documents/model/document_currency.h"
#include "documents/panels/document_panels.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "values/values.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace Documents {

void DocumentWindow::addExchangeRate()
{
    if (!header_) return;
    // Command20 "cambio": the lines of a dollar document in soles, once.
    registerHandler(QStringLiteral("Command20"), [this] {
        const Outcome out = linesToSoles(doc_, rate_);
        showOutcome(out);
        if (!out) return;
        header_->Combo3->setCurrentText(QStringLiteral("Soles"));
        drawGrid();
        computeTotals();
    });
    QLineEdit* letter = header_->Text33;
    Forms::onEnter({letter}, [this, letter] {
        if (letter->text() == QLatin1String("S")) runHandler(QStringLiteral("Command20"));
    });
    if (!row_.exchangeRateCaption) return;
    auto* caption = new QLabel(QString::fromUtf8(row_.exchangeRateCaption), header_);
    caption->setObjectName(QStringLiteral("Label11_1"));
    auto* rate = new QLabel(QStringLiteral(" "), header_);
    rate->setObjectName(QStringLiteral("Label11_2"));
    caption->hide();
    rate->hide();
    // On the currency box's row, to its right.
    if (QWidget* box = header_->Combo3; box->parentWidget()) {
        for (QBoxLayout* row : box->parentWidget()->findChildren<QBoxLayout*>()) {
            const int at = row->indexOf(box);
            if (at < 0) continue;
            row->insertWidget(at + 1, caption);
            row->insertWidget(at + 2, rate);
            break;
        }
    }
    connect(header_->Combo3, &QComboBox::activated, this, Forms::guarded([caption, rate] {
                caption->show();
                rate->show();
                rate->setText(Format(double(g.tipo_cambio), QStringLiteral("##0.00")));
            }));
}

}  // namespace Documents
