// A statement, a script or a schema's object in SQLite's words turned into the server's: cut
// into tokens, the rules of sql_dialect.h applied word by word, each distinct text once; the
// tables and triggers written for the server's schema; and what a result reads back as. The
// functions the server's statements rely on are server_functions.cpp's.
#include "data/sql_dialect.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <vector>

namespace Dialect {

namespace {

// A statement cut into the pieces the rules look at: strings and quoted names are never
// looked into, and blanks and comments are kept as they are.
struct Token {
    enum Kind { Blank, Word, Number, String, Quoted, Punct } kind;
    QString text;
    bool is(const char* word) const { return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
    bool punct(char c) const { return kind == Punct && text.size() == 1 && text[0] == QLatin1Char(c); }
};
using Tokens = std::vector<Token>;

bool wordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool wordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

Tokens tokenize(const QString& s)
{
    Tokens out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            out.push_back({Token::Blank, s.mid(start, i - start)});
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            out.push_back({Token::Blank, s.mid(start, i - start)});
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            out.push_back({Token::Blank, s.mid(start, i - start)});
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            QString inner;
            while (i < n) {
                if (s[i] == close) {
                    if (close != u']' && i + 1 < n && s[i + 1] == close) {
                        inner += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                inner += s[i++];
            }
            if (c == u'\'')
                out.push_back({Token::String, s.mid(start, i - start)});
            else
                out.push_back({Token::Quoted, inner});
        } else if (wordStart(c)) {
            while (i < n && wordPart(s[i])) ++i;
            out.push_back({Token::Word, s.mid(start, i - start)});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.')) ++i;
            out.push_back({Token::Number, s.mid(start, i - start)});
        } else {
            ++i;
            out.push_back({Token::Punct, QString(c)});
        }
    }
    return out;
}

QString quotedName(const QString& name)
{
    QString inner = name.toLower();
    inner.replace(u'"', QLatin1String("\"\""));
    return u'"' + inner + u'"';
}

QString join(const Tokens& tokens)
{
    QString out;
    for (const Token& t : tokens) out += t.kind == Token::Quoted ? quotedName(t.text) : t.text;
    return out;
}

// The next token that is not a blank, from `i` on; the size when there is none.
size_t next(const Tokens& t, size_t i)
{
    while (i < t.size() && t[i].kind == Token::Blank) ++i;
    return i;
}

// The closing parenthesis of the one at `open`.
size_t closing(const Tokens& t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].punct('(')) ++depth;
        if (t[i].punct(')') && --depth == 0) return i;
    }
    return t.size();
}

// Whether the parenthesis at `open` holds a comma of its own (a list of two or more).
bool holdsComma(const Tokens& t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].punct('(')) ++depth;
        if (t[i].punct(')') && --depth == 0) return false;
        if (depth == 1 && t[i].punct(',')) return true;
    }
    return false;
}

// Whether the token before `i` that is not a blank is the punctuation `c`.
bool previousIs(const Tokens& t, size_t i, char c)
{
    while (i > 0 && t[i - 1].kind == Token::Blank) --i;
    return i > 0 && t[i - 1].punct(c);
}

// Whether the sign at `i` stands before a value of its own (a unary sign), not between two.
bool unaryBefore(const Tokens& t, size_t i)
{
    while (i > 0 && t[i - 1].kind == Token::Blank) --i;
    if (i == 0) return true;
    const Token& p = t[i - 1];
    if (p.kind == Token::Punct) return p.punct('(') || p.punct(',') || p.punct('=') || p.punct('<') || p.punct('>');
    if (p.kind != Token::Word) return false;
    for (const char* w : {"WHERE", "AND", "OR", "NOT", "ON", "SELECT", "WHEN", "THEN", "ELSE", "BY", "SET", "HAVING",
                          "BETWEEN", "LIKE", "IN"})
        if (p.is(w)) return true;
    return false;
}

void erase(Tokens& t, size_t from, size_t to) { t.erase(t.begin() + qsizetype(from), t.begin() + qsizetype(to)); }

// CAST(x AS REAL) or CAST(x AS INTEGER) at `i` (its parenthesis at `open`) becomes
// mostrador_sistema.cast_real(x) or mostrador_sistema.cast_integer(x); false for a cast to another type.
bool castToNumber(Tokens& t, size_t i, size_t open)
{
    const size_t close = closing(t, open);
    if (close >= t.size()) return false;
    size_t as = t.size();
    int depth = 0;
    for (size_t j = open; j < close; ++j) {
        if (t[j].punct('(')) ++depth;
        if (t[j].punct(')')) --depth;
        if (depth == 1 && t[j].is("AS")) as = j;
    }
    if (as >= close) return false;
    const size_t type = next(t, as + 1);
    if (type >= close || next(t, type + 1) != close || !(t[type].is("REAL") || t[type].is("INTEGER"))) return false;
    t[i].text = t[type].is("REAL") ? QStringLiteral("mostrador_sistema.cast_real")
                                   : QStringLiteral("mostrador_sistema.cast_integer");
    size_t from = as;
    while (from > open + 1 && t[from - 1].kind == Token::Blank) --from;
    erase(t, from, close);
    return true;
}

// Words that may follow a subquery in FROM where it has no name of its own.
bool clauseWord(const Token& k)
{
    for (const char* w : {"WHERE", "ORDER", "GROUP", "LIMIT", "UNION", "EXCEPT", "INTERSECT", "JOIN", "LEFT",
                          "INNER", "CROSS", "ON", "HAVING", "OFFSET", "WINDOW", "NATURAL", "FULL", "RIGHT"})
        if (k.is(w)) return true;
    return false;
}

// The top-level commas of the parenthesis at `open`.
std::vector<size_t> commas(const Tokens& t, size_t open)
{
    std::vector<size_t> out;
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].punct('(')) ++depth;
        if (t[i].punct(')') && --depth == 0) break;
        if (depth == 1 && t[i].punct(',')) out.push_back(i);
    }
    return out;
}

// The word rules, in one pass. `ddl`: the statement makes a table or an index, whose
// text columns already compare without regard to case.
bool startsWith(const Tokens& t, std::initializer_list<const char*> words);

// Whether the word at `i` is the type of a column of CREATE TABLE: it follows the column's
// name, first in its item of the list.
bool columnType(const Tokens& t, size_t i)
{
    size_t p = i;
    while (p > 0 && t[p - 1].kind == Token::Blank) --p;
    if (p == 0 || !(t[p - 1].kind == Token::Word || t[p - 1].kind == Token::Quoted)) return false;
    --p;
    while (p > 0 && t[p - 1].kind == Token::Blank) --p;
    return p > 0 && (t[p - 1].punct('(') || t[p - 1].punct(','));
}

// A column type of a table made by a statement of its own (a scratch table), as the
// schemas' tables have it: eight-byte reals and integers, and a text that compares
// without regard to case (TEXT COLLATE NOCASE) as citext.
void columnTypeForServer(Tokens& t, size_t i)
{
    Token& k = t[i];
    const size_t after = next(t, i + 1);
    if (k.is("REAL") || k.is("FLOAT") || (k.is("DOUBLE") && !(after < t.size() && t[after].is("PRECISION")))) {
        k.text = QStringLiteral("double precision");
    } else if (k.is("INTEGER") || k.is("INT")) {
        k.text = QStringLiteral("bigint");
    } else if (k.is("TEXT") || k.is("VARCHAR") || k.is("CHAR") || k.is("CLOB")) {
        size_t c = after;
        if (c < t.size() && t[c].punct('(')) c = next(t, closing(t, c) + 1);  // VARCHAR(20)
        const size_t collation = c < t.size() && t[c].is("COLLATE") ? next(t, c + 1) : t.size();
        if (collation < t.size() && t[collation].is("NOCASE")) {
            k.text = QStringLiteral("citext");
            erase(t, i + 1, collation + 1);
        }
    }
}

void translate(Tokens& t, bool ddl)
{
    bool insertOrIgnore = false;
    const bool tableDefinition =
        ddl && (startsWith(t, {"CREATE", "TABLE"}) || startsWith(t, {"CREATE", "TEMP", "TABLE"}) ||
                startsWith(t, {"CREATE", "TEMPORARY", "TABLE"}));
    for (size_t i = 0; i < t.size(); ++i) {
        Token& k = t[i];
        if (tableDefinition && k.kind == Token::Word && columnType(t, i)) columnTypeForServer(t, i);
        if (k.kind == Token::Punct) {
            // a == b
            if (k.punct('=') && i + 1 < t.size() && t[i + 1].punct('=')) erase(t, i + 1, i + 2);
            // AND +grupo = ?: SQLite's unary plus on a column only keeps its index out of the
            // plan; the server has no plus for a text, and the column is the same without it.
            if (k.punct('+') && unaryBefore(t, i)) {
                const size_t operand = next(t, i + 1);
                if (operand < t.size() && (t[operand].kind == Token::Word || t[operand].kind == Token::Quoted) &&
                    !(operand + 1 < t.size() && t[operand + 1].punct('('))) {
                    erase(t, i, i + 1);
                    if (i > 0) --i;
                }
            }
            continue;
        }
        if (k.kind != Token::Word) continue;
        const size_t after = next(t, i + 1);
        const bool call = after < t.size() && t[after].punct('(');
        if (k.is("COLLATE") && after < t.size() && t[after].kind == Token::Word) {
            const bool nocase = t[after].is("NOCASE");
            const bool binary = t[after].is("BINARY");
            // The blanks before it go too: x COLLATE NOCASE -> x::citext, and x COLLATE
            // BINARY -> x::text (compared letter by letter, as SQLite's BINARY does).
            size_t from = i;
            while (from > 0 && t[from - 1].kind == Token::Blank) --from;
            if ((nocase || binary) && !ddl) {
                erase(t, from, after + 1);
                t.insert(t.begin() + qsizetype(from),
                         Token{Token::Punct, nocase ? QStringLiteral("::citext") : QStringLiteral("::text")});
                i = from;
            } else if (nocase || t[after].is("BINARY") || t[after].is("RTRIM")) {
                erase(t, from, after + 1);
                i = from == 0 ? 0 : from - 1;
            }
        } else if (k.is("WHERE") && after < t.size() && t[after].kind == Token::Number &&
                   (t[after].text == QLatin1String("1") || t[after].text == QLatin1String("0"))) {
            // WHERE 1 / WHERE 0: a truth value, as the server asks.
            const size_t then = next(t, after + 1);
            const bool alone = then >= t.size() || t[then].kind != Token::Punct || t[then].punct(')') ||
                               t[then].punct(';');
            if (alone) t[after].text = t[after].text == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (k.is("LIKE") && !previousIs(t, i, '(')) {  // not CREATE TABLE t (LIKE u)
            k.text = QStringLiteral("ILIKE");
        } else if ((k.is("IFNULL") || k.is("COALESCE")) && call) {
            k.text = QStringLiteral("COALESCE");
            // IFNULL(number, '-'): the number as text. Read as it is, a real reads back as Qt
            // writes the number SQLite hands over (CAST(x AS citext): 10 of 10.0); joined
            // to a text with ||, as SQLite writes it into the text (mostrador_sistema.text_of: 10.0).
            const std::vector<size_t> cs = commas(t, after);
            const size_t close = closing(t, after);
            if (!cs.empty() && close < t.size()) {
                const size_t last = next(t, cs.back() + 1);
                const size_t then = next(t, close + 1);
                const bool joined = previousIs(t, i, '|') || (then < t.size() && t[then].punct('|'));
                if (last < t.size() && t[last].kind == Token::String && next(t, last + 1) == close) {
                    // Every argument before the text is turned into text, last first.
                    for (size_t a = cs.size(); a-- > 0;) {
                        const size_t from = a == 0 ? after + 1 : cs[a - 1] + 1;
                        t.insert(t.begin() + qsizetype(cs[a]),
                                 Token{Token::Word, joined ? QStringLiteral(")") : QStringLiteral(" AS citext)")});
                        t.insert(t.begin() + qsizetype(from),
                                 Token{Token::Word, joined ? QStringLiteral("mostrador_sistema.text_of(")
                                                           : QStringLiteral("CAST(")});
                    }
                }
            }
        } else if (k.is("GLOB")) {
            // x GLOB 'pattern' -> x ~ '^regex$'; NOT GLOB -> !~
            const size_t pattern = after;
            if (pattern < t.size() && t[pattern].kind == Token::String) {
                size_t before = i;
                while (before > 0 && t[before - 1].kind == Token::Blank) --before;
                const bool negated = before > 0 && t[before - 1].is("NOT");
                if (negated) {
                    erase(t, before - 1, i);
                    i = before - 1;
                }
                t[i].text = negated ? QStringLiteral("!~") : QStringLiteral("~");
                t[i].kind = Token::Punct;
                const size_t p = next(t, i + 1);
                const QString text = t[p].text.mid(1, t[p].text.size() - 2);
                QString regex = QStringLiteral("^");
                bool inClass = false;
                for (qsizetype c = 0; c < text.size(); ++c) {
                    const QChar ch = text[c];
                    if (inClass) {
                        if (ch == u']') inClass = false;
                        regex += ch;
                    } else if (ch == u'[') {
                        inClass = true;
                        regex += ch;
                    } else if (ch == u'*') {
                        regex += QStringLiteral(".*");
                    } else if (ch == u'?') {
                        regex += u'.';
                    } else if (QStringLiteral("\\.^$+(){}|").contains(ch)) {
                        regex += u'\\';
                        regex += ch;
                    } else {
                        regex += ch;
                    }
                }
                t[p].text = u'\'' + regex + QStringLiteral("$'");
            }
        } else if (k.is("group_concat") && call) {
            // group_concat(x[, sep]) -> string_agg(CAST(x AS text), sep)
            const std::vector<size_t> cs = commas(t, after);
            const size_t close = closing(t, after);
            if (close < t.size()) {
                k.text = QStringLiteral("string_agg");
                if (cs.empty()) {
                    t.insert(t.begin() + qsizetype(close), Token{Token::Word, QStringLiteral(" AS text), ','")});
                } else {
                    t.insert(t.begin() + qsizetype(cs[0]), Token{Token::Word, QStringLiteral(" AS text)")});
                }
                // group_concat(DISTINCT x): the cast goes inside, after DISTINCT.
                const size_t first = next(t, after + 1);
                const size_t castAt = first < close && t[first].is("DISTINCT") ? next(t, first + 1) : after + 1;
                t.insert(t.begin() + qsizetype(castAt), Token{Token::Word, QStringLiteral("CAST(")});
            }
        } else if ((k.is("FROM") || k.is("JOIN")) && call && next(t, after + 1) < t.size() &&
                   t[next(t, after + 1)].is("SELECT")) {
            // A subquery in FROM is named, as the server asks.
            const size_t close = closing(t, after);
            const size_t then = next(t, close + 1);
            if (close < t.size() && (then >= t.size() || t[then].kind == Token::Punct || clauseWord(t[then])) &&
                !(then < t.size() && t[then].kind == Token::Quoted))
                t.insert(t.begin() + qsizetype(close) + 1, Token{Token::Word, QStringLiteral(" AS sub")});
        } else if (k.is("temp") && after < t.size() && t[after].punct('.') && (i == 0 || !t[i - 1].punct('.'))) {
            k.text = QStringLiteral("pg_temp");
        } else if ((k.is("max") || k.is("min")) && call && holdsComma(t, after)) {
            k.text = k.is("max") ? QStringLiteral("GREATEST") : QStringLiteral("LEAST");
        } else if (k.is("CAST") && call && castToNumber(t, i, after)) {
            // CAST(x AS REAL) / CAST(x AS INTEGER): SQLite's reading of x, never an error.
        } else if (k.is("AS") && after < t.size() && (t[after].is("REAL") || t[after].is("INTEGER"))) {
            // CAST(x AS REAL): SQLite's REAL is eight bytes, the server's four.
            t[after].text = t[after].is("REAL") ? QStringLiteral("double precision") : QStringLiteral("bigint");
        } else if (k.is("INSERT") && after < t.size() && t[after].is("OR")) {
            const size_t what = next(t, after + 1);
            if (what < t.size() && t[what].is("IGNORE")) {
                erase(t, i + 1, what + 1);
                insertOrIgnore = true;
            }
        } else if (k.is("IS")) {
            // IS and IS NOT between two values: the server's words for them.
            size_t v = after;
            const bool negated = v < t.size() && t[v].is("NOT");
            if (negated) v = next(t, v + 1);
            if (v < t.size() && !t[v].is("NULL") && !t[v].is("TRUE") && !t[v].is("FALSE")) {
                erase(t, i, v);
                t.insert(t.begin() + qsizetype(i),
                         Token{Token::Word, negated ? QStringLiteral("IS DISTINCT FROM ")
                                                    : QStringLiteral("IS NOT DISTINCT FROM ")});
            }
        } else if (k.is("main") && after < t.size() && t[after].punct('.') && (i == 0 || !t[i - 1].punct('.'))) {
            erase(t, i, after + 1);
            if (i > 0) --i;
        }
    }
    if (insertOrIgnore) {
        size_t end = t.size();
        while (end > 0 && (t[end - 1].kind == Token::Blank || t[end - 1].punct(';'))) --end;
        t.insert(t.begin() + qsizetype(end), Token{Token::Word, QStringLiteral(" ON CONFLICT DO NOTHING")});
    }
}

bool startsWith(const Tokens& t, std::initializer_list<const char*> words)
{
    size_t i = next(t, 0);
    for (const char* w : words) {
        if (i >= t.size() || !t[i].is(w)) return false;
        i = next(t, i + 1);
    }
    return true;
}

QString translated(const QString& sql, bool ddl)
{
    Tokens t = tokenize(sql);
    translate(t, ddl);
    return join(t);
}

// ---- tables ---------------------------------------------------------------------------

struct Column {
    QString name;
    bool integerKey = false;
};

// The tokens of a list item, without the blanks around it.
Tokens trimmed(const Tokens& t, size_t from, size_t to)
{
    while (from < to && t[from].kind == Token::Blank) ++from;
    while (to > from && t[to - 1].kind == Token::Blank) --to;
    return Tokens(t.begin() + qsizetype(from), t.begin() + qsizetype(to));
}

bool constraintWord(const Token& k)
{
    for (const char* w : {"PRIMARY", "NOT", "NULL", "DEFAULT", "UNIQUE", "CHECK", "COLLATE", "REFERENCES",
                          "CONSTRAINT", "GENERATED", "AS"})
        if (k.is(w)) return true;
    return false;
}

// One column of CREATE TABLE in the server's words; notes its name and whether it is the
// table's INTEGER PRIMARY KEY.
QString columnDef(const Tokens& item, Column& col)
{
    col.name = item[0].kind == Token::Quoted ? item[0].text.toLower() : item[0].text.toLower();
    size_t i = 1;
    QString declared;
    while (i < item.size() && !(item[i].kind == Token::Word && constraintWord(item[i]))) {
        if (item[i].punct('(')) {
            i = closing(item, i) + 1;  // VARCHAR(20): the length says nothing to SQLite
            continue;
        }
        if (item[i].kind == Token::Word) declared += item[i].text.toUpper() + u' ';
        ++i;
    }
    declared = declared.trimmed();
    Tokens rest(item.begin() + qsizetype(i), item.end());
    bool nocase = false, primary = false;
    for (size_t r = 0; r < rest.size(); ++r) {
        if (rest[r].is("COLLATE")) {
            const size_t w = next(rest, r + 1);
            if (w < rest.size() && rest[w].is("NOCASE")) nocase = true;
        }
        if (rest[r].is("PRIMARY")) primary = true;
        if (rest[r].is("AUTOINCREMENT")) {
            erase(rest, r, r + 1);
            --r;
        }
        // DEFAULT "text": SQLite takes a double-quoted word it cannot name as a text.
        if (rest[r].is("DEFAULT")) {
            const size_t v = next(rest, r + 1);
            if (v < rest.size() && rest[v].kind == Token::Quoted) {
                QString text = rest[v].text;
                text.replace(u'\'', QLatin1String("''"));
                rest[v] = Token{Token::String, u'\'' + text + u'\''};
            }
        }
    }
    QString type;
    if (declared.contains(QLatin1String("INT"))) {
        type = QStringLiteral("bigint");
        col.integerKey = primary && declared == QLatin1String("INTEGER");
    } else if (declared.contains(QLatin1String("CHAR")) || declared.contains(QLatin1String("CLOB")) ||
               declared.contains(QLatin1String("TEXT")) || declared.isEmpty()) {
        type = nocase ? QStringLiteral("citext") : QStringLiteral("text");
    } else if (declared.contains(QLatin1String("BLOB"))) {
        type = QStringLiteral("bytea");
    } else {
        type = QStringLiteral("double precision");  // REAL, FLOAT, DOUBLE, NUMERIC
    }
    translate(rest, true);
    QString def = quotedName(col.name) + u' ' + type;
    if (col.integerKey) def += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
    const QString tail = join(rest).trimmed();
    if (!tail.isEmpty()) def += u' ' + tail;
    return def;
}

QStringList tableDdl(const QString& name, const QString& sql, const QString& schema)
{
    const Tokens t = tokenize(sql);
    size_t open = 0;
    while (open < t.size() && !t[open].punct('(')) ++open;
    const size_t close = closing(t, open);
    QStringList defs;
    std::vector<Column> columns;
    size_t from = open + 1;
    int depth = 0;
    for (size_t i = open + 1; i <= close && i < t.size(); ++i) {
        if (t[i].punct('(')) ++depth;
        if (t[i].punct(')')) --depth;
        if ((depth == 0 && t[i].punct(',')) || i == close) {
            Tokens item = trimmed(t, from, i);
            from = i + 1;
            if (item.empty()) continue;
            const Token& first = item[0];
            if (first.is("PRIMARY") || first.is("UNIQUE") || first.is("CHECK") || first.is("FOREIGN") ||
                first.is("CONSTRAINT")) {
                translate(item, true);
                defs << join(item);
                continue;
            }
            Column col;
            defs << columnDef(item, col);
            columns.push_back(col);
        }
    }
    QString key;
    for (const Column& c : columns)
        if (c.integerKey) key = c.name;
    // The modules order by rowid: the key itself where the table has one, else a
    // number of its own given in the order rows are written.
    if (!key.isEmpty())
        defs << QStringLiteral("rowid bigint GENERATED ALWAYS AS (%1) STORED").arg(quotedName(key));
    else
        defs << QStringLiteral("rowid bigint GENERATED BY DEFAULT AS IDENTITY");
    const QString table = quotedName(schema) + u'.' + quotedName(name);
    const QString identity = key.isEmpty() ? QStringLiteral("rowid") : key;
    return {
        QStringLiteral("CREATE TABLE %1 (\n    %2\n)").arg(table, defs.join(QStringLiteral(",\n    "))),
        // A key written by hand moves the numbering past it, as SQLite's does.
        QStringLiteral("CREATE TRIGGER follow_key BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION "
                       "mostrador_sistema.follow_key('%2')")
            .arg(table, identity),
    };
}

// ---- triggers -------------------------------------------------------------------------

QStringList triggerDdl(const QString& name, const QString& sql, const QString& schema)
{
    Tokens t = tokenize(sql);
    // CREATE TRIGGER name <when> <event> ON table [FOR EACH ROW] [WHEN cond] BEGIN ... END
    size_t begin = 0;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].is("BEGIN")) {
            begin = i;
            break;
        }
    size_t end = t.size();
    while (end > begin && !t[end - 1].is("END")) --end;
    Tokens head(t.begin(), t.begin() + qsizetype(begin));
    QString condition;
    for (size_t i = 0; i < head.size(); ++i)
        if (head[i].is("WHEN")) {
            Tokens cond(head.begin() + qsizetype(i) + 1, head.end());
            translate(cond, false);
            condition = join(cond).trimmed();
            head.erase(head.begin() + qsizetype(i), head.end());
            break;
        }
    size_t onAt = 0;
    for (size_t i = 0; i < head.size(); ++i)
        if (head[i].is("ON")) onAt = i;
    size_t nameAt = 0;  // after CREATE [TEMP] TRIGGER
    while (nameAt < head.size() && !head[nameAt].is("TRIGGER")) ++nameAt;
    nameAt = next(head, nameAt + 1);
    const QString timing = join(Tokens(head.begin() + qsizetype(nameAt) + 1, head.begin() + qsizetype(onAt))).trimmed();
    size_t tableAt = next(head, onAt + 1);
    // ON main.t / temp.t: the table by its own name, found in the connection's schemas.
    if (tableAt + 1 < head.size() && head[tableAt + 1].punct('.')) tableAt = next(head, tableAt + 2);
    const QString table = head[tableAt].kind == Token::Quoted ? head[tableAt].text : head[tableAt].text;
    const bool deletes = timing.contains(QLatin1String("DELETE"), Qt::CaseInsensitive);
    const bool after = timing.startsWith(QLatin1String("AFTER"), Qt::CaseInsensitive);

    // The body, statement by statement.
    QStringList body;
    size_t from = begin + 1;
    int depth = 0;
    for (size_t i = begin + 1; i < end - 1 + 1 && i < t.size(); ++i) {
        if (t[i].punct('(')) ++depth;
        if (t[i].punct(')')) --depth;
        if (!(depth == 0 && (t[i].punct(';') || i == end - 1))) continue;
        Tokens st = trimmed(t, from, i);
        from = i + 1;
        if (st.empty()) continue;
        // SELECT RAISE(ABORT, 'words') WHERE cond
        if (st[0].is("SELECT")) {
            const size_t raise = next(st, 1);
            if (raise < st.size() && st[raise].is("RAISE")) {
                const size_t open = next(st, raise + 1);
                const size_t close = closing(st, open);
                QString words;
                for (size_t k = open; k < close; ++k)
                    if (st[k].kind == Token::String) words = st[k].text;
                QString cond = QStringLiteral("TRUE");
                for (size_t k = close; k < st.size(); ++k)
                    if (st[k].is("WHERE")) {
                        Tokens c(st.begin() + qsizetype(k) + 1, st.end());
                        translate(c, false);
                        cond = join(c).trimmed();
                    }
                body << QStringLiteral("IF %1 THEN RAISE EXCEPTION %2; END IF;").arg(cond, words);
                continue;
            }
        }
        translate(st, false);
        body << join(st) + u';';
    }
    QString code = body.join(QStringLiteral("\n    "));
    if (!condition.isEmpty()) code = QStringLiteral("IF %1 THEN\n    %2\n    END IF;").arg(condition, code);
    const QString result = after ? QStringLiteral("NULL") : deletes ? QStringLiteral("OLD") : QStringLiteral("NEW");
    // A temporary trigger's function is the connection's own, as its table is.
    const bool temporary = schema == QLatin1String("pg_temp");
    const QString function = (schema.isEmpty() ? QString() : (temporary ? schema : quotedName(schema)) + u'.') +
                             quotedName(name + QStringLiteral("_fn"));
    const QString on = (schema.isEmpty() || temporary ? QString() : quotedName(schema) + u'.') + quotedName(table);
    return {
        QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$\nBEGIN\n    %2\n    RETURN "
                       "%3;\nEND\n$body$")
            .arg(function, code, result),
        QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %4()")
            .arg(quotedName(name), timing, on, function),
    };
}

}  // namespace

QString forServer(const QString& sql)
{
    // Statements repeat: each distinct text is translated once.
    static QMutex mutex;
    static QHash<QString, QString> done;
    {
        const QMutexLocker lock(&mutex);
        const auto found = done.constFind(sql);
        if (found != done.cend()) return *found;
    }
    const Tokens probe = tokenize(sql);
    // PRAGMA table_info(t): the server's list of the table's columns.
    if (startsWith(probe, {"PRAGMA", "table_info"})) {
        QString table;
        for (const Token& k : probe)
            if (k.kind == Token::Quoted || (k.kind == Token::Word && !k.is("PRAGMA") && !k.is("table_info")))
                table = k.text;
        QString literal = table.toLower();
        literal.replace(u'\'', QLatin1String("''"));
        const QString out = QStringLiteral("SELECT * FROM mostrador_sistema.table_info('%1')").arg(literal);
        const QMutexLocker lock(&mutex);
        done.insert(sql, out);
        return out;
    }
    // DROP TRIGGER [IF EXISTS] [temp.]name: the trigger goes with its function.
    if (startsWith(probe, {"DROP", "TRIGGER"})) {
        size_t at = next(probe, next(probe, next(probe, 0) + 1) + 1);
        QString exists;
        if (at < probe.size() && probe[at].is("IF")) {
            exists = QStringLiteral("IF EXISTS ");
            at = next(probe, next(probe, at + 1) + 1);
        }
        QString schema;
        if (at + 1 < probe.size() && probe[at + 1].punct('.')) {
            schema = probe[at].is("temp") ? QStringLiteral("pg_temp.") : quotedName(probe[at].text) + u'.';
            at += 2;
        }
        const QString name = at < probe.size() ? probe[at].text : QString();
        const QString function = quotedName(name + QStringLiteral("_fn"));
        QString out = QStringLiteral("DROP FUNCTION %1%2%3() CASCADE").arg(exists, schema, function);
        if (schema.isEmpty()) {
            // A bare name may be a temporary trigger's: the server never looks for a
            // function among the connection's own, so that one is asked for by name.
            QString literal = QStringLiteral("pg_temp.") + function + QStringLiteral("()");
            literal.replace(u'\'', QLatin1String("''"));
            out = QStringLiteral("DO $drop$ BEGIN IF to_regprocedure('%1') IS NOT NULL THEN DROP FUNCTION pg_temp.%2() "
                                 "CASCADE; ELSE %3; END IF; END $drop$")
                      .arg(literal, function, out);
        }
        const QMutexLocker lock(&mutex);
        done.insert(sql, out);
        return out;
    }
    // A trigger made by a statement of its own (a temporary one, on a scratch table).
    const bool temporaryTrigger = startsWith(probe, {"CREATE", "TEMP", "TRIGGER"}) ||
                                  startsWith(probe, {"CREATE", "TEMPORARY", "TRIGGER"});
    if (temporaryTrigger || startsWith(probe, {"CREATE", "TRIGGER"})) {
        size_t at = 0;
        while (at < probe.size() && !probe[at].is("TRIGGER")) ++at;
        at = next(probe, at + 1);
        const QString name = at < probe.size() ? probe[at].text : QString();
        const QString out =
            triggerDdl(name, sql, temporaryTrigger ? QStringLiteral("pg_temp") : QString()).join(QStringLiteral(";\n"));
        const QMutexLocker lock(&mutex);
        done.insert(sql, out);
        return out;
    }
    const bool ddl = startsWith(probe, {"CREATE", "TABLE"}) || startsWith(probe, {"CREATE", "INDEX"}) ||
                     startsWith(probe, {"CREATE", "UNIQUE"}) || startsWith(probe, {"CREATE", "TEMP"});
    const QString out = translated(sql, ddl);
    const QMutexLocker lock(&mutex);
    done.insert(sql, out);
    return out;
}

QString searchPath(const QStringList& schemas)
{
    QStringList quoted;
    for (const QString& s : schemas) quoted << u'"' + s + u'"';
    quoted << kProgramSchema;
    return quoted.join(QStringLiteral(", "));
}

QStringList serverObject(const QString& type, const QString& name, const QString& sql, const QString& schema)
{
    if (type == QLatin1String("table")) return tableDdl(name, sql, schema);
    if (type == QLatin1String("trigger")) return triggerDdl(name, sql, schema);
    // Indexes and views: their names and the tables they name resolve in `schema`.
    return {translated(sql, type == QLatin1String("index"))};
}

// ---- what a result reads back as -----------------------------------------------------

QString writtenName(const QString& sql, const QString& name)
{
    // The alias (AS name) first, then any name the statement writes.
    const Tokens t = tokenize(sql);
    QString any;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if ((k.kind != Token::Word && k.kind != Token::Quoted) || k.text.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        size_t before = i;
        while (before > 0 && t[before - 1].kind == Token::Blank) --before;
        if (before > 0 && t[before - 1].is("AS")) return k.text;
        if (any.isEmpty()) any = k.text;
    }
    return any.isEmpty() ? name : any;
}

namespace {
// Where the lone star of `SELECT * FROM table` (or `SELECT *, more FROM table`, or
// `SELECT more, * FROM table`) is, and the table; the size when none.
size_t loneStar(const Tokens& t, QString* table)
{
    const size_t select = next(t, 0);
    if (select >= t.size() || !t[select].is("SELECT")) return t.size();
    // The star is an item of the list of its own (SELECT *, or SELECT a, *), not t.* nor a
    // product; the list ends at its FROM.
    size_t star = t.size(), from = t.size();
    int depth = 0;
    for (size_t i = select + 1; i < t.size(); ++i) {
        if (t[i].punct('(')) ++depth;
        if (t[i].punct(')')) --depth;
        if (depth != 0) continue;
        if (t[i].is("FROM")) {
            from = i;
            break;
        }
        if (t[i].punct('*')) {
            size_t before = i;
            while (before > 0 && t[before - 1].kind == Token::Blank) --before;
            const size_t after = next(t, i + 1);
            const bool item = (t[before - 1].is("SELECT") || t[before - 1].punct(',')) && after < t.size() &&
                              (t[after].is("FROM") || t[after].punct(','));
            if (!item || star < t.size()) return t.size();
            star = i;
        }
    }
    if (star >= t.size() || from >= t.size()) return t.size();
    const size_t name = next(t, from + 1);
    if (name >= t.size() || (t[name].kind != Token::Word && t[name].kind != Token::Quoted)) return t.size();
    const size_t then = next(t, name + 1);
    // One table: nothing, or a clause, follows its name (no join, no list, no schema).
    if (then < t.size() && !(t[then].is("WHERE") || t[then].is("ORDER") || t[then].is("LIMIT") ||
                             t[then].is("GROUP") || t[then].punct(';')))
        return t.size();
    if (table) *table = t[name].text;
    return star;
}
}  // namespace

QString starTable(const QString& sql)
{
    QString table;
    loneStar(tokenize(sql), &table);
    return table;
}

QString starColumns(const QString& sql, const QStringList& columns)
{
    Tokens t = tokenize(sql);
    const size_t star = loneStar(t, nullptr);
    if (star >= t.size() || columns.isEmpty()) return sql;
    QStringList quoted;
    // A name written with capitals (PV, "Nro Doc") reads back as written, as in the files.
    for (const QString& c : columns)
        quoted << (c == c.toLower() ? quotedName(c)
                                    : quotedName(c) + QStringLiteral(" AS \"") + QString(c).replace(u'"', QLatin1String("\"\"")) + u'"');
    t[star] = Token{Token::Word, quoted.join(QStringLiteral(", "))};
    QString out;
    for (const Token& k : t) out += k.kind == Token::Quoted ? u'"' + QString(k.text).replace(u'"', QLatin1String("\"\"")) + u'"' : k.text;
    return out;
}

}  // namespace Dialect
