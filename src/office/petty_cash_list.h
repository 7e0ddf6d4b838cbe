#pragma once
// A window that lists petty cash and reads its list again when a dialog it opened has
// stored a row: both petty-cash windows implement it. An entry dialog is told which
// window opened it (`PettyCashLists::openedBy`), and after a row it lists that window
// again (`PettyCashLists::listAgainFor`), never another petty-cash window loaded at the
// same time. No widgets.
#include "forms/window_names.h"

class PettyCashList {
public:
    // Reads the list again as it is shown (every row, a month or a week, the office
    // expenses) with its totals, and the supplies it lists, without moving the focus.
    virtual void listAgain() = 0;

protected:
    ~PettyCashList() = default;
};

namespace PettyCashLists {

// `dialog` was opened by `list`; nullptr when the window that opened it lists no petty
// cash (a room-sales dialog). The latest opening counts.
void openedBy(const WindowName& dialog, PettyCashList* list);
// Lists again the window that opened `dialog`, when it is still loaded; nothing else.
void listAgainFor(const WindowName& dialog);

}  // namespace PettyCashLists
