#pragma once
// The notes file of the contacts window: a rich-text (RTF) document read into runs of
// text with their bold, italic, underline, font, size and colour, and written back from
// them. Pictures and objects of a file written elsewhere are not kept.
#include "print/rtf.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace RichNotes {

using Run = Rtf::Run;

// The runs of an RTF document; empty when the bytes are not one.
QList<Run> read(const QByteArray& rtf);
// An RTF document of the runs (characters beyond ASCII as \u escapes).
QByteArray write(const QList<Run>& runs);

}  // namespace RichNotes
