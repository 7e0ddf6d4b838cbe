// Small handlers of the family's controls: a double-click on the customer's name opens
// the customer pick list for this window, as Enter and the arrow button do; and the
// handlers that differ by member, each wired where the member's row asks for it.
#include "documents/panels/document_panels.h"
#include "documents/windows/document_window.h"
#include "forms/forms.h"

#include <QLineEdit>

namespace Documents {

void DocumentWindow::wireSmallHandlers()
{
    if (header_) Forms::onDoubleClick(header_->Text41, [this] { openCustomerList(); });
    wireCashDeskHandlers();
    addExchangeRate();
}

}  // namespace Documents
