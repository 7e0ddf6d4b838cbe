/*
 * Turns RTF bytes into runs of text that share one look, in a single pass from left to right. The
 * reader keeps a stack of styles, one per open group, and hands each character to one lambda,
 * which drops it, feeds it to the font or colour table, or appends it to the runs, as the top
 * style says. Font numbers and colour indexes are resolved when a character is appended, so the
 * tables have to come before the text that uses them.
 */
#include "print/rtf.h"

#include <QHash>
#include <QSet>
#include <cctype>
#include <vector>

namespace Rtf {

namespace {

// Where the characters of a group go: the text, or the names of the font table, or the
// entries of the colour table.
enum class Table { None, Fonts, Colors };

// An opening brace copies the enclosing group's style and the closing one drops the copy, so
// whatever a group sets, skip and table included, reaches its nested groups and ends with it.
struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = -1;  // number in the font table; -1 for the document's default (\deff)
    int halfPoints = 24;
    int color = 0;      // index in the colour table; 0 is the automatic colour unless the table says
    bool skip = false;  // a group whose content is not text
    Table table = Table::None;
    int uc = 1;  // characters that stand in for a \u character
};

// The font and colour tables as read so far.
struct Tables {
    QHash<int, QString> fonts;
    int defaultFont = 0;
    QList<int> colors;
    int fontNumber = 0;  // the font entry being read
    QString fontName;
    int red = 0, green = 0, blue = 0;
    bool colorGiven = false;  // an entry with no component is the automatic colour

    // Collects one table entry up to its semicolon: "Arial;" after \f2 stores "Arial" as font 2.
    // Colour components come from control words, so in the colour table only the semicolon counts.
    void put(Table table, QChar ch)
    {
        if (table == Table::Fonts) {
            if (ch != u';') {
                fontName += ch;
                return;
            }
            fonts.insert(fontNumber, fontName.trimmed());
            fontName.clear();
        } else if (ch == u';') {
            // Red 255, green 128 and blue 0 store 0xFF8000. An entry without components is stored
            // too, which keeps the later indexes in step with \cf.
            colors << (colorGiven ? (red << 16) | (green << 8) | blue : -1);
            red = green = blue = 0;
            colorGiven = false;
        }
    }
    // Gives a run with no text yet; a font number missing from the table yields an empty name, a
    // colour index outside it yields -1.
    Run runOf(const Style& s) const
    {
        return Run{QString(),
                   s.bold,
                   s.italic,
                   s.underline,
                   fonts.value(s.font < 0 ? defaultFont : s.font),
                   s.halfPoints,
                   colors.value(s.color, -1)};
    }
};

// Leaves the text out, since it decides whether a new character can join the last run.
bool sameLook(const Run& a, const Run& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.font == b.font &&
           a.halfPoints == b.halfPoints && a.color == b.color;
}

void append(QList<Run>& runs, const Tables& tables, const Style& s, QChar ch)
{
    const Run look = tables.runOf(s);
    if (runs.isEmpty() || !sameLook(runs.last(), look)) runs << look;
    runs.last().text += ch;
}

}  // namespace

QList<Run> read(const QByteArray& rtf)
{
    static const QSet<QByteArray> skipped = {
        "stylesheet",   "info",      "pict",     "object",    "header",     "footer",
        "headerl",      "headerr",   "footerl",  "footerr",   "listtable",  "listoverridetable",
        "rsidtbl",      "generator", "xmlnstbl", "themedata", "datastore",  "colorschememapping",
        "latentstyles", "filetbl",   "revtbl",   "fldinst",   "nonshppict",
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
    Tables tables;
    std::vector<Style> stack{Style{}};
    int pendingSkip = 0;  // fallback characters still to drop after a \u
    const int n = int(rtf.size());
    auto put = [&](QChar ch) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        const Style& st = stack.back();
        if (st.skip) return;
        if (st.table == Table::None)
            append(runs, tables, st, ch);
        else
            tables.put(st.table, ch);
    };
    for (int i = 0; i < n;) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            // The bottom style stays even when braces close too often, because stack.back() needs
            // an element.
            if (c == '{')
                stack.push_back(stack.back());
            else if (stack.size() > 1)
                stack.pop_back();
            pendingSkip = 0;
            ++i;
        } else if (c == '\r' || c == '\n') {
            // Bare line breaks only wrap the file; they are not text and do not count as fallback.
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
            // \'e9 is read as hex 233, an "é". Digits that are not hex put nothing, yet the four
            // characters are passed over all the same.
            const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) put(QChar::fromLatin1(char(code)));
            i += 4;
        } else if (s == '*') {
            stack.back().skip = true;
            i += 2;
        } else if (s == '~') {
            put(QChar(0x00A0));
            i += 2;
        } else if (s == '\r' || s == '\n') {
            put(u'\n');
            i += 2;
        } else if (!std::isalpha(static_cast<unsigned char>(s))) {
            i += 2;  // other control symbols (\-, \_, \|...) carry no text
        } else {
            int j = i + 1;
            while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            // A number may follow the word at once, with a minus: "\fs28" is "fs" and 28.
            int k = j;
            if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
                ++k;
                while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
            }
            const bool hasParam = k > j;
            const int param = hasParam ? rtf.mid(j, k - j).toInt() : 0;
            if (k < n && rtf[k] == ' ') ++k;  // the delimiter belongs to the word
            i = k;
            Style& st = stack.back();
            // "\b" and "\b1" switch on, "\b0" switches off.
            const bool on = !hasParam || param != 0;
            // The order of the tests matters: inside the font table \f numbers the entry being
            // read, so that test stands before the one that changes the text's font.
            if (skipped.contains(word))
                st.skip = true;
            else if (word == "fonttbl")
                st.table = Table::Fonts;
            else if (word == "colortbl")
                st.table = Table::Colors;
            else if (word == "f" && st.table == Table::Fonts)
                tables.fontNumber = param;
            else if (st.table == Table::Colors && (word == "red" || word == "green" || word == "blue")) {
                (word == "red" ? tables.red : word == "green" ? tables.green : tables.blue) = param;
                tables.colorGiven = true;
            } else if (word == "deff")
                tables.defaultFont = param;
            else if (word == "f")
                st.font = param;
            else if (word == "fs" && hasParam && param > 0)
                st.halfPoints = param;
            else if (word == "cf")
                st.color = param;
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
            else if (word == "plain") {
                // Only the look goes back to its defaults; skip, table and uc stay as the group
                // has them.
                st.bold = st.italic = st.underline = false;
                st.font = -1;
                st.halfPoints = 24;
                st.color = 0;
            } else if (word == "uc")
                st.uc = param;
            else if (word == "u" && hasParam) {
                // Codes above 32767 may be written as negative 16-bit numbers: -3913 becomes
                // 61623, which is 0xF0B7.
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
    return text.trimmed();
}

}  // namespace Rtf
