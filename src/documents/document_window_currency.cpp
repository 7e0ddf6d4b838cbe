// The day's exchange rate beside the currency box, in the members whose row names its
// caption: shown by choosing either currency, and kept until the window closes. It
// converts nothing; the line editor converts each product as it enters.
#include "common/forms.h"
#include "common/state.h"
#include "common/values.h"
#include "documents/document_panels.h"
#include "documents/document_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

namespace Documents {

void DocumentWindow::addExchangeRate()
{
    if (!header_ || !row_.exchangeRateCaption) return;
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
