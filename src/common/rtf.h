#pragma once
// Reading rich-text (RTF) documents: their text in runs, each with its bold, italic and
// underline. Groups that hold no text (font, colour and style tables, document data,
// pictures, objects, every "\*" destination) are left out; characters given by code are
// read in the Western code page, \u characters as Unicode.
#include <QByteArray>
#include <QList>
#include <QString>

namespace Rtf {

struct Run {
    QString text;  // "\n" ends a paragraph, "\t" a tab or a table cell
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Run&) const = default;
};

QList<Run> read(const QByteArray& rtf);
// The runs' text joined, without blanks at either end.
QString plainText(const QByteArray& rtf);

}  // namespace Rtf
