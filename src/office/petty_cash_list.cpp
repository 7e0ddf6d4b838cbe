#include "office/petty_cash_list.h"

#include <QHash>
#include <QObject>
#include <QPointer>

namespace {

// The window that opened each dialog, while it lives (a window is a QObject).
QHash<QString, QPointer<QObject>>& openers()
{
    static QHash<QString, QPointer<QObject>> map;
    return map;
}

}  // namespace

void PettyCashLists::openedBy(const WindowName& dialog, PettyCashList* list)
{
    openers().insert(dialog.str(), QPointer<QObject>(dynamic_cast<QObject*>(list)));
}

void PettyCashLists::listAgainFor(const WindowName& dialog)
{
    const QPointer<QObject> opener = openers().value(dialog.str());
    if (auto* list = dynamic_cast<PettyCashList*>(opener.data())) list->listAgain();
}
