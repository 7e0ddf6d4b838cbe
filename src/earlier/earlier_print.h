#pragma once
// The printout and the preview of the earlier document windows: layouts as data, each
// text with its page and its point in twips, at the windows' fixed positions. Lines
// go on over further pages with the totals on the last. No widgets.
//
// Both print values only, as the window shows them: the header boxes, the lines'
// quantity, description, unit price and amount (grid columns 3, 1, 4 and 7) at X 1000,
// 1800, 5000 and 6400, 400 apart, and the sub-total, the tax (when the document carries
// it) and the total at X 6400 on 5500, 5800 and 6100. The lines start at 2200 on paper
// and at 2800 on the preview, and stop above the sub-total: eight lines a page on
// paper, seven on the preview.
#include "documents/print/layout_common.h"
#include "earlier/earlier_document.h"

namespace EarlierPrint {

// The header boxes the document state does not keep.
struct Boxes {
    QString guideNumber;     // Text34 "Guia. N." of the sales window
    QString representative;  // Text3 of the purchase windows: the supplier's representative
};

// What a header item prints.
enum class Field {
    Date,         // the document's date, "dd/mm/yyyy"
    PartyName,    // the supplier's or the customer's name
    Address,      // the party's address
    Phone,        // the party's telephone
    Fax,          // the party's fax
    Ruc,          // the party's R.U.C.
    Person,       // the seller (sales) or the supplier's representative (purchases)
    Number,       // the document's number as the window shows it
    GuideNumber,  // the remission guide's number (sales)
    Currency,     // "Soles" or "Dolares"
};
struct Item {
    Field field;
    double x;
    double y;
};
// A form: its header items in the order printed, and where its lines start.
struct Form {
    QList<Item> header;
    double linesTop = 2200;
};
// The paper form and the preview's drawing of a window. The purchase windows share
// theirs; the sales window adds its guide number, and its preview the customer's name.
Form paperForm(Earlier::Kind kind);
Form previewForm(Earlier::Kind kind);

// The document on a form. The totals are worked out at `taxRate`; a document whose
// totals cannot be worked out (a line in another currency without a rate) is refused
// with their message, and nothing is printed.
Documents::PrintLayout layout(const Earlier::EarlierDocument& d, Totals::Decimal taxRate, const Form& form,
                              const Boxes& boxes = {}, double pageHeight = PrintSurface::a4Twips().height());

// The printed document.
Documents::PrintLayout printout(const Earlier::EarlierDocument& d, Totals::Decimal taxRate, const Boxes& boxes = {},
                                double pageHeight = PrintSurface::a4Twips().height());
// The preview's drawing of the same document.
Documents::PrintLayout preview(const Earlier::EarlierDocument& d, Totals::Decimal taxRate, const Boxes& boxes = {},
                               double pageHeight = PrintSurface::a4Twips().height());

}  // namespace EarlierPrint
