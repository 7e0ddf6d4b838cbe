#pragma once
// The earlier writers and the two earlier invoice layouts a member keeps with no control
// raising them, registered hidden on its window by the names its row lists. The member
// hands over the document on screen (its lines not saved yet) and, for the layouts, the
// view they print.
#include "documents/model/profile.h"
#include "documents/print/layout_common.h"
#include "documents/save/earlier_actions.h"
#include "forms/forms.h"

#include <functional>
#include <vector>

namespace EarlierHandlers {

// What a press reads of the window.
struct OnScreen {
    EarlierWriters::Document document;
    std::optional<Documents::DocType> type;
    Totals::Decimal exchangeRate;
    bool saved = false;  // the document stands saved: its save stored its lines
};

// The eight writers' names, and with `invoiceLayouts` "IMPRE_F" and "IMPRE_F1old".
std::vector<const char*> names(bool invoiceLayouts);

// Registers on `form` each of `listed` that is an earlier writer or layout.
void registerOn(Form& form, const std::vector<const char*>& listed, const Documents::DocWindowProfile& profile,
                EarlierActions::Codes codes, std::function<std::optional<OnScreen>()> onScreen,
                std::function<Documents::PrintView()> view);

}  // namespace EarlierHandlers
