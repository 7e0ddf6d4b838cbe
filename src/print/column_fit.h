#pragma once
// A text fitted to a column's width: every printed form, listing and report puts its
// fields in columns through here, so no field runs into the next one or off the page.
// A text wider than its column is set smaller first, in half points down to two thirds
// of its size, and only what still does not fit is cut, at the last letter that does.
// A cut never reaches into a figure (a cut amount, quantity or date reads as another
// one): a text that would lose a digit is set smaller still, down to 4 points, and
// printed whole.
//
// The columns of a laid-out page (PlacedText) are its own: a text's column is the width
// the layout gave it, or else runs to the nearest text that starts to its right on its
// line (less than the font's size above or below it), a small gap before it, or to the
// page's printable edge. Empty texts of a layout
// print nothing and still mark where a column ends, so a column is the same on every row.
#include "print/printer.h"

#include <QList>
#include <QString>

namespace ColumnFit {

// Blank room kept before the next column, so two texts never touch (or read as one word).
inline constexpr double kGap = 60;  // twips
// The step a text too wide for its column is made smaller by, and how small it may get.
inline constexpr double kShrinkStep = 0.5;          // points
inline constexpr double kSmallestShare = 2.0 / 3.0;  // of the size it was to print in
inline constexpr double kSmallestFigure = 4;         // points: a figure kept whole

double textWidth(const QString& text, const PrintFont& font);

// The band a line of the font inks, from its top-left corner: from the capitals' top to
// the descenders' foot.
struct Band {
    double top = 0;
    double bottom = 0;
};
Band inkBand(const PrintFont& font);

struct Fitted {
    QString text;
    PrintFont font;
};
// `text` as it prints in a column `width` twips wide, starting from `font`.
Fitted fit(const QString& text, double width, const PrintFont& font);

// The column of every text of `texts` (same order), in twips, on pages `pageWidth` wide,
// its texts printed in `font`.
QList<double> columns(const QList<PlacedText>& texts, double pageWidth, const PrintFont& font);

// Draws placed texts on `out` as one document, page by page (up to `pages`), each text
// fitted to its column, then ends it (EndDoc). `fontSize` > 0 is set before the first
// text and again on every new page. A failure on the way abandons the document
// (KillDoc) and is passed on, so no job is left half open.
void draw(const QList<PlacedText>& texts, int pages, PrintSurface& out, double fontSize = 0);

}  // namespace ColumnFit
