// The notes file's rich text.
#include "masterdata/rich_notes.h"

#include "print/rtf.h"

#include <QStringList>

namespace RichNotes {

namespace {

// Text as RTF: the control characters escaped, characters beyond ASCII as \u escapes.
void appendText(QByteArray& out, const QString& text)
{
    for (QChar ch : text) {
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

}  // namespace

QList<Run> read(const QByteArray& rtf)
{
    // Leading whitespace is tolerated in this test only; the parser gets the bytes untouched.
    if (!rtf.trimmed().startsWith("{\\rtf")) return {};
    return Rtf::read(rtf);
}

QByteArray write(const QList<Run>& runs)
{
    // The tables hold what the runs use: Arial first, for a run that names no font, and the
    // automatic colour first.
    QStringList fonts{QStringLiteral("Arial")};
    QList<int> colors{-1};
    // A font's or colour's position in these lists is the number its \f or \cf code uses below, so
    // the order must not change after this loop.
    for (const Run& r : runs) {
        if (!r.font.isEmpty() && !fonts.contains(r.font)) fonts << r.font;
        if (r.color >= 0 && !colors.contains(r.color)) colors << r.color;
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int f = 0; f < fonts.size(); ++f) {
        out += "{\\f" + QByteArray::number(f) + "\\fnil ";
        appendText(out, fonts[f]);
        out += ";}";
    }
    out += "}{\\colortbl;";
    // Starts at 1 because the lone semicolon above already fills entry 0, the automatic colour.
    // 0xFF8000 gives \red255\green128\blue0.
    for (int c = 1; c < colors.size(); ++c)
        out += "\\red" + QByteArray::number((colors[c] >> 16) & 0xFF) + "\\green" +
               QByteArray::number((colors[c] >> 8) & 0xFF) + "\\blue" + QByteArray::number(colors[c] & 0xFF) + ';';
    out += "}\\uc1\\f0 ";
    Run state;
    state.font = fonts[0];
    state.halfPoints = 0;  // the first run says its size
    for (const Run& r : runs) {
        const QString font = r.font.isEmpty() ? fonts[0] : r.font;
        QByteArray codes;
        if (r.bold != state.bold) codes += r.bold ? "\\b" : "\\b0";
        if (r.italic != state.italic) codes += r.italic ? "\\i" : "\\i0";
        if (r.underline != state.underline) codes += r.underline ? "\\ul" : "\\ulnone";
        if (font != state.font) codes += "\\f" + QByteArray::number(fonts.indexOf(font));
        if (r.halfPoints != state.halfPoints)
            codes += "\\fs" + QByteArray::number(r.halfPoints > 0 ? r.halfPoints : 24);
        // A negative colour ends up as \cf0, the automatic one.
        if (r.color != state.color) codes += "\\cf" + QByteArray::number(std::max(0, int(colors.indexOf(r.color))));
        // The space ends the last control word; without it, bold text starting with "0" would read
        // as \b0 and turn bold off.
        if (!codes.isEmpty()) out += codes + ' ';
        state = r;
        // Keeps the resolved name, so an unnamed font and Arial compare equal in the next run.
        state.font = font;
        appendText(out, r.text);
    }
    out += "}";
    return out;
}

}  // namespace RichNotes
