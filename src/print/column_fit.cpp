#include "print/column_fit.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

namespace ColumnFit {

double textWidth(const QString& text, const PrintFont& font)
{
    return QFontMetricsF(font.qfont()).horizontalAdvance(text);
}

Band inkBand(const PrintFont& font)
{
    const QFontMetricsF fm(font.qfont());
    return {fm.ascent() - fm.capHeight(), fm.ascent() + fm.descent()};
}

namespace {

// Whether cutting the last character of `text` would cut into a figure: a digit, or the
// point or comma of a number ("12." of "12.50").
bool endsInFigure(const QString& text)
{
    if (text.isEmpty()) return false;
    const QChar last = text.back();
    if (last.isDigit()) return true;
    return (last == u'.' || last == u',') && text.size() > 1 && text[text.size() - 2].isDigit();
}

void shrink(Fitted& f, double width, double smallest)
{
    while (f.font.size - kShrinkStep >= smallest && textWidth(f.text, f.font) > width) f.font.size -= kShrinkStep;
}

}  // namespace

Fitted fit(const QString& text, double width, const PrintFont& font)
{
    Fitted out{text, font};
    if (text.isEmpty() || textWidth(text, font) <= width) return out;
    shrink(out, width, font.size * kSmallestShare);
    const QFontMetricsF fm(out.font.qfont());
    while (!out.text.isEmpty() && !endsInFigure(out.text) && fm.horizontalAdvance(out.text) > width) out.text.chop(1);
    // Trailing blanks of a cut text print nothing.
    while (out.text.size() < text.size() && out.text.endsWith(u' ')) out.text.chop(1);
    if (textWidth(out.text, out.font) > width) shrink(out, width, std::min(out.font.size, kSmallestFigure));
    return out;
}

QList<double> columns(const QList<PlacedText>& texts, double pageWidth, const PrintFont& font)
{
    // Two texts are on one line when they stand less than the font's size apart: the
    // forms' lines are a size apart or more, whatever face the system gives for the font.
    const double lineBand = font.size * 20;
    QList<double> out;
    out.reserve(texts.size());
    for (const PlacedText& t : texts) {
        double end = pageWidth;
        for (const PlacedText& next : texts)
            if (next.page == t.page && next.x > t.x && std::abs(next.y - t.y) < lineBand)
                end = std::min(end, next.x - kGap);
        double room = end - t.x;
        if (t.width > 0) room = std::min(room, t.width);
        out << std::max(0.0, room);
    }
    return out;
}

void draw(const QList<PlacedText>& texts, int pages, PrintSurface& out, double fontSize)
{
    try {
        if (fontSize > 0) out.FontSize = fontSize;
        const QList<double> room = columns(texts, out.ScaleWidth(), out.printFont());
        int page = 1;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const PlacedText& t = texts[i];
            while (page < t.page) {
                out.NewPage();
                ++page;
                if (fontSize > 0) out.FontSize = fontSize;
            }
            if (t.text.isEmpty()) continue;  // an empty box leaves no mark
            out.CurrentX = t.x;
            out.CurrentY = t.y;
            out.PrintInColumn(t.text, room[i]);
        }
        while (page < pages) {
            out.NewPage();
            ++page;
        }
        out.EndDoc();
    } catch (...) {
        out.KillDoc();
        throw;
    }
}

}  // namespace ColumnFit
