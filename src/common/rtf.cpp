#include "common/rtf.h"

#include <QHash>
#include <QSet>
#include <cctype>
#include <vector>

namespace Rtf {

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
    // A new run starts only when the look changes, so neighbouring runs always differ in style.
    if (runs.isEmpty() || runs.last().bold != s.bold || runs.last().italic != s.italic ||
        runs.last().underline != s.underline)
        runs << Run{QString(), s.bold, s.italic, s.underline};
    runs.last().text += ch;
}

}  // namespace

QList<Run> read(const QByteArray& rtf)
{
    // Groups opened by these words hold tables, pictures or field codes, whose content would
    // otherwise come out as text.
    static const QSet<QByteArray> skipped = {
        "fonttbl",      "colortbl",
        "stylesheet",   "info",
        "pict",         "object",
        "header",       "footer",
        "headerl",      "headerr",
        "footerl",      "footerr",
        "listtable",    "listoverridetable",
        "rsidtbl",      "generator",
        "xmlnstbl",     "themedata",
        "datastore",    "colorschememapping",
        "latentstyles", "filetbl",
        "revtbl",       "fldinst",
        "nonshppict",
    };
    // Control words that stand for one character.
    static const QHash<QByteArray, QChar> characters = {
        {"par", u'\n'},
        {"line", u'\n'},
        {"sect", u'\n'},
        {"page", u'\n'},
        {"row", u'\n'},
        {"tab", u'\t'},
        {"cell", u'\t'},
        {"emdash", QChar(0x2014)},
        {"endash", QChar(0x2013)},
        {"bullet", QChar(0x2022)},
        {"lquote", QChar(0x2018)},
        {"rquote", QChar(0x2019)},
        {"ldblquote", QChar(0x201C)},
        {"rdblquote", QChar(0x201D)},
    };
    QList<Run> runs;
    // The bottom entry is never popped, so stack.back() stays valid even with surplus closing
    // braces.
    std::vector<Style> stack{Style{}};
    int pendingSkip = 0;  // fallback characters still to drop after a \u
    const int n = int(rtf.size());
    auto put = [&](QChar ch) {
        // Fallbacks are counted before the skip test, so they are used up inside skipped groups
        // too.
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
            // Raw line breaks only wrap the source; breaks in the text come from control words or
            // an escaped line end.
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
            // Two hex digits follow: \'e9 gives 0xE9, "é".
            const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) put(QChar::fromLatin1(char(code)));
            i += 4;
        } else if (s == '*') {
            // Marks an optional destination; its whole group is dropped, known or not.
            stack.back().skip = true;
            i += 2;
        } else if (s == '~') {
            put(QChar(0x00A0));
            i += 2;
        } else if (s == '\r' || s == '\n') {
            // After a backslash with CR LF, the LF left over is ignored as a raw break, so one
            // newline results.
            put(u'\n');
            i += 2;
        } else if (!std::isalpha(static_cast<unsigned char>(s))) {
            i += 2;  // other control symbols (\-, \_, \|...) carry no text
        } else {
            int j = i + 1;
            while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            int k = j;
            // A number may follow the letters directly: \b0 splits into "b" and 0, \fs24 into "fs"
            // and 24.
            if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
                ++k;
                while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
            }
            const bool hasParam = k > j;
            const int param = hasParam ? rtf.mid(j, k - j).toInt() : 0;
            if (k < n && rtf[k] == ' ') ++k;  // the delimiter belongs to the word
            i = k;
            Style& st = stack.back();
            // A bare \b switches on, \b0 switches off.
            const bool on = !hasParam || param != 0;
            // Nested groups copy the flag, so in {\fonttbl{\f0 Arial;}} the name is dropped as
            // well.
            if (skipped.contains(word))
                st.skip = true;
            else if (const auto ch = characters.constFind(word); ch != characters.cend())
                put(*ch);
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
            else if (word == "uc")
                st.uc = param;
            else if (word == "u" && hasParam) {
                // Codes above 32767 are written as negative 16-bit numbers: -3913 + 65536 = 61623.
                // The character must go out before pendingSkip is set, or put would drop it as its
                // own fallback.
                put(QChar(char16_t(param < 0 ? param + 65536 : param)));
                pendingSkip = st.uc;
            }
        }
    }
    return runs;
}

QString plainText(const QByteArray& rtf)
{
    QString text;
    for (const Run& r : read(rtf)) text += r.text;
    // Trimming removes the newline a closing \par leaves.
    return text.trimmed();
}

}  // namespace Rtf
