// The notes file's rich text.
#include "masterdata/rich_notes.h"

#include "common/rtf.h"

namespace RichNotes {

QList<Run> read(const QByteArray& rtf)
{
    if (!rtf.trimmed().startsWith("{\\rtf")) return {};
    return Rtf::read(rtf);
}

QByteArray write(const QList<Run>& runs)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\uc1\\f0\\fs20 ";
    Run state;
    for (const Run& r : runs) {
        QByteArray codes;
        if (r.bold != state.bold) codes += r.bold ? "\\b" : "\\b0";
        if (r.italic != state.italic) codes += r.italic ? "\\i" : "\\i0";
        if (r.underline != state.underline) codes += r.underline ? "\\ul" : "\\ulnone";
        if (!codes.isEmpty()) out += codes + ' ';
        state = r;
        for (QChar ch : r.text) {
            const char16_t u = ch.unicode();
            if (u == u'\n')
                out += "\\par\r\n";
            else if (u == u'\t')
                out += "\\tab ";
            else if (u == u'\\' || u == u'{' || u == u'}')
                out += QByteArray("\\") + char(u);
            else if (u >= 0x20 && u < 0x80)
                out += char(u);
            else if (u >= 0x80)
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    out += "}";
    return out;
}

}  // namespace RichNotes
