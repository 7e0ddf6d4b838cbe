// Small handlers of the family's controls: a double-click on the customer's name opens
// the customer pick list for this window, as Enter and the arrow button do; and the
// handlers that differ by member, each wired where the member's row asks for it.
#include "common/forms.h"
#include "documents/document_panels.h"
#include "documents/document_window.h"

#include <QEvent>
#include <QLineEdit>

namespace Documents {

namespace {

class OnDoubleClick : public QObject {
public:
    OnDoubleClick(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Forms::guard(action_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void DocumentWindow::wireSmallHandlers()
{
    if (header_)
        header_->Text41->installEventFilter(new OnDoubleClick(header_->Text41, [this] { openCustomerList(); }));
    wireCashDeskHandlers();
    addExchangeRate();
}

}  // namespace Documents
