#pragma once
// Reading rich-text (RTF) documents: their text in runs, each with its bold, italic,
// underline, font, size and colour (the font and colour tables give the names and
// values). Groups that hold no text (style tables, document data, pictures, objects,
// every "\*" destination) are left out; characters given by code are read in the
// Western code page, \u characters as Unicode.
#include <QByteArray>
#include <QList>
#include <QString>

namespace Rtf {

struct Run {
    QString text;  // "\n" ends a paragraph, "\t" a tab or a table cell
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString font;         // the font's name from the font table; empty when the table has none
    int halfPoints = 24;  // the size (\fs), in half points: 24 is 12 points
    int color = -1;       // 0xRRGGBB from the colour table; -1 for the automatic colour
    bool operator==(const Run&) const = default;
};

QList<Run> read(const QByteArray& rtf);
// The runs' text joined, without blanks at either end.
QString plainText(const QByteArray& rtf);

}  // namespace Rtf
