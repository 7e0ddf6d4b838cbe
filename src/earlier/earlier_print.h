#pragma once
// The printout and the preview of the earlier document windows: layouts as data, each
// text with its page and its point in twips, at the windows' fixed positions. Lines
// go on over further pages with the totals on the last. No widgets.
#include "documents/print/layout_common.h"
#include "earlier/earlier_document.h"

namespace EarlierPrint {

// The printed document.
Documents::PrintLayout printout(const Earlier::EarlierDocument& d, Totals::Decimal taxRate);
// The preview's drawing of the same document.
Documents::PrintLayout preview(const Earlier::EarlierDocument& d, Totals::Decimal taxRate);

}  // namespace EarlierPrint
