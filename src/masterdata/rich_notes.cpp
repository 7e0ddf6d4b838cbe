// The notes file's rich text.
#include "masterdata/rich_notes.h"

#include <QSet>
#include <cctype>
#include <vector>

namespace RichNotes {

namespace {

struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool skip = false;  // a group whose content is not text
    int uc = 1;         // characters that stand in for a \u character
};

void append(QList<Run>& runs, const Style& s, QChar ch)
{
    if (runs.isEmpty() || runs.last().bold != s.bold || runs.last().italic != s.italic ||
        runs.last().underline != s.underline)
        runs << Run{QString(), s.bold, s.italic, s.underline};
    runs.last().text += ch;
}

}  // namespace

QList<Run> read(const QByteArray& rtf)
{
    // Groups that hold no text: tables of fonts, colours and styles, document data,
    // pictures, objects and every "\*" destination.
    static const QSet<QByteArray> skipped = {"fonttbl", "colortbl",  "stylesheet", "info",      "pict",
                                             "object",  "header",    "footer",     "listtable", "listoverridetable",
                                             "rsidtbl", "generator", "themedata",  "datastore", "latentstyles"};
    QList<Run> runs;
    if (!rtf.trimmed().startsWith("{\\rtf")) return runs;
    std::vector<Style> stack{Style{}};
    int pendingSkip = 0;
    const int n = int(rtf.size());
    auto put = [&](QChar ch) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!stack.back().skip) append(runs, stack.back(), ch);
    };
    for (int i = 0; i < n;) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            if (c == '{')
                stack.push_back(stack.back());
            else if (stack.size() > 1)
                stack.pop_back();
            pendingSkip = 0;
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\') {
            put(QChar::fromLatin1(c));
            ++i;
        } else if (i + 1 >= n) {
            break;
        } else if (const char s = rtf[i + 1]; s == '\\' || s == '{' || s == '}') {
            put(QChar::fromLatin1(s));
            i += 2;
        } else if (s == '\'') {
            bool ok = false;
            const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) put(QChar::fromLatin1(char(code)));
            i += 4;
        } else if (s == '*') {
            stack.back().skip = true;
            i += 2;
        } else if (!std::isalpha(static_cast<unsigned char>(s))) {
            i += 2;
        } else {
            int j = i + 1;
            while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            int k = j;
            if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
                ++k;
                while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
            }
            const bool hasParam = k > j;
            const int param = hasParam ? rtf.mid(j, k - j).toInt() : 0;
            if (k < n && rtf[k] == ' ') ++k;
            i = k;
            Style& st = stack.back();
            const bool on = !hasParam || param != 0;
            if (skipped.contains(word))
                st.skip = true;
            else if (word == "b")
                st.bold = on;
            else if (word == "i")
                st.italic = on;
            else if (word == "ul")
                st.underline = on;
            else if (word == "ulnone")
                st.underline = false;
            else if (word == "plain")
                st.bold = st.italic = st.underline = false;
            else if (word == "par" || word == "line")
                put(u'\n');
            else if (word == "tab")
                put(u'\t');
            else if (word == "uc")
                st.uc = param;
            else if (word == "u" && hasParam) {
                put(QChar(char16_t(param < 0 ? param + 65536 : param)));
                pendingSkip = st.uc;
            }
        }
    }
    return runs;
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
