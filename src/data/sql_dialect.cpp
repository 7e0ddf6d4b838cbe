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

namespace {
// The keys' checks: the hashes of the users' keys (daz.usuarios.password) and of the
// installation's keys (the rows clave_administrador, clave_maestra and clave_reportes of
// daz.ajustes) are the owner's alone; a PC's role asks these functions, which run as the
// owner, derive the typed key on the server and answer whether it matched, and make the
// changes an administrator's key allows. The derivation is the program's (PBKDF2-HMAC-
// SHA256, one block, the stored text "forma$vueltas$sal$clave"), compared as a whole.
QString keyFunctions()
{
    return QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION mostrador_sistema.clave_derivada(clave bytea, sal bytea, vueltas integer) RETURNS bit(256)
LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    k bytea;
    dentro bytea;
    fuera bytea;
    u bytea;
    t bit(256);
BEGIN
    k := CASE WHEN length(clave) > 64 THEN sha256(clave) ELSE clave END;
    k := k || decode(repeat('00', 64 - length(k)), 'hex');
    dentro := k;
    fuera := k;
    FOR i IN 0..63 LOOP
        dentro := set_byte(dentro, i, get_byte(k, i) # 54);
        fuera := set_byte(fuera, i, get_byte(k, i) # 92);
    END LOOP;
    u := sha256(fuera || sha256(dentro || sal || '\x00000001'::bytea));
    t := ('x' || encode(u, 'hex'))::bit(256);
    FOR i IN 2..vueltas LOOP
        u := sha256(fuera || sha256(dentro || u));
        t := t # ('x' || encode(u, 'hex'))::bit(256);
    END LOOP;
    RETURN t;
END
$f$;
-- Whether a typed key matches a stored hash: `tal_cual` as typed, `mayusculas` in the
-- program's capitals; `exacta` where letter case counts. A hash of capitals stands for the
-- text in capitals; a missing or unreadable hash matches nothing.
CREATE OR REPLACE FUNCTION mostrador_sistema.clave_coincide(tal_cual text, mayusculas text, guardada text,
    exacta boolean) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    partes text[];
    texto text;
    vueltas integer;
BEGIN
    IF guardada IS NULL OR tal_cual IS NULL OR mayusculas IS NULL THEN RETURN false; END IF;
    partes := string_to_array(guardada, '$');
    IF array_length(partes, 1) IS DISTINCT FROM 4 OR partes[2] !~ '^[0-9]{1,8}$'
       OR partes[3] !~ '^([0-9a-fA-F]{2})*$' OR partes[4] !~ '^[0-9a-fA-F]{64}$' THEN
        RETURN false;
    END IF;
    vueltas := partes[2]::integer;
    IF vueltas < 1 OR vueltas > 10000000 THEN RETURN false; END IF;
    IF partes[1] = 'pbkdf2-sha256-exact' THEN
        texto := tal_cual;
    ELSIF partes[1] = 'pbkdf2-sha256' THEN
        IF exacta AND mayusculas <> tal_cual THEN RETURN false; END IF;
        texto := mayusculas;
    ELSE
        RETURN false;
    END IF;
    RETURN bit_count(mostrador_sistema.clave_derivada(convert_to(texto, 'UTF8'), decode(partes[3], 'hex'), vueltas)
                     # ('x' || lower(partes[4]))::bit(256)) = 0;
END
$f$;
-- A new hash as the program makes it, or NULL for any other text.
CREATE OR REPLACE FUNCTION mostrador_sistema.hash_valido(hash text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS
$f$SELECT CASE WHEN $1 ~ '^pbkdf2-sha256(-exact)?\$[0-9]{1,8}\$([0-9a-f]{2}){8,64}\$[0-9a-f]{64}$' THEN $1 END$f$;
-- A user's first row by name (letter case aside), as the login reads it; only the owner,
-- or a function of the owner's, reads the hash.
CREATE OR REPLACE FUNCTION mostrador_sistema.usuario_guardado(usuario text, OUT existe boolean, OUT password text,
    OUT derechos integer)
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    SELECT u.password, u.derechos INTO password, derechos FROM daz.usuarios u
    WHERE u.identificacion OPERATOR(mostrador_sistema.=) usuario::mostrador_sistema.citext ORDER BY u.rid LIMIT 1;
    existe := FOUND;
END
$f$;
-- The login: a user's first row by name (letter case aside) and the typed key, matched with
-- the user's own key, else with the master key. `existe` false: no such user; `por`
-- 'clave' or 'maestra' with the user's level, or NULL for a refused key.
CREATE OR REPLACE FUNCTION mostrador_sistema.entrar(usuario text, tal_cual text, mayusculas text,
    OUT existe boolean, OUT nivel integer, OUT por text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    fila record;
BEGIN
    SELECT * INTO fila FROM mostrador_sistema.usuario_guardado(usuario);
    existe := fila.existe;
    IF NOT existe THEN RETURN; END IF;
    IF mostrador_sistema.clave_coincide(tal_cual, mayusculas, fila.password, false) THEN
        por := 'clave';
    ELSIF mostrador_sistema.clave_coincide(tal_cual, mayusculas,
              (SELECT valor FROM daz.ajustes WHERE clave = 'clave_maestra'), false) THEN
        por := 'maestra';
    ELSE
        RETURN;
    END IF;
    nivel := fila.derechos;
END
$f$;
-- The administrator's login without a key: only while the user's stored hash is the
-- installation's default one, unchanged since it was made.
CREATE OR REPLACE FUNCTION mostrador_sistema.entrar_sin_clave(usuario text, OUT existe boolean, OUT nivel integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    fila record;
BEGIN
    SELECT * INTO fila FROM mostrador_sistema.usuario_guardado(usuario);
    existe := fila.existe;
    IF existe AND fila.password IS NOT NULL AND fila.password <> ''
       AND fila.password = (SELECT valor FROM daz.ajustes WHERE clave = 'clave_administrador') THEN
        nivel := fila.derechos;
    END IF;
END
$f$;
-- Whether the administrator still logs in with the key built into earlier installations
-- (`tal_cual`, `mayusculas`): a default hash not of the installation's own, still the
-- administrator's, that matches it.
CREATE OR REPLACE FUNCTION mostrador_sistema.clave_de_fabrica(tal_cual text, mayusculas text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    defecto text := (SELECT valor FROM daz.ajustes WHERE clave = 'clave_administrador');
    propia text := (SELECT valor FROM daz.ajustes WHERE clave = 'clave_administrador_propia');
    admin text := (SELECT valor FROM daz.ajustes WHERE clave = 'usuario_administrador');
    guardada text;
BEGIN
    IF propia IS NOT DISTINCT FROM 'true' OR defecto IS NULL OR defecto = '' OR admin IS NULL THEN RETURN false; END IF;
    guardada := (SELECT g.password FROM mostrador_sistema.usuario_guardado(admin) g);
    IF guardada IS DISTINCT FROM defecto THEN RETURN false; END IF;
    RETURN mostrador_sistema.clave_coincide(tal_cual, mayusculas, guardada, false);
END
$f$;
-- Whether the installation keeps the key `cual` ('clave_maestra', 'clave_reportes').
CREATE OR REPLACE FUNCTION mostrador_sistema.clave_puesta(cual text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF cual NOT IN ('clave_maestra', 'clave_reportes') THEN RETURN false; END IF;
    RETURN COALESCE((SELECT valor <> '' FROM daz.ajustes WHERE clave = cual), false);
END
$f$;
-- Whether the typed key is the installation's key `cual`.
CREATE OR REPLACE FUNCTION mostrador_sistema.clave_es(cual text, tal_cual text, mayusculas text, exacta boolean)
RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF cual NOT IN ('clave_maestra', 'clave_reportes') THEN RETURN false; END IF;
    RETURN mostrador_sistema.clave_coincide(tal_cual, mayusculas, (SELECT valor FROM daz.ajustes WHERE clave = cual),
                                            exacta);
END
$f$;
-- The master key changed to the hash `nueva` when the current one is typed: 'hecho',
-- 'actual' (it is not the current one) or 'forma' (not a hash the program makes).
CREATE OR REPLACE FUNCTION mostrador_sistema.cambiar_clave_maestra(tal_cual text, mayusculas text, nueva text)
RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    guardada text;
BEGIN
    IF mostrador_sistema.hash_valido(nueva) IS NULL THEN RETURN 'forma'; END IF;
    SELECT valor INTO guardada FROM daz.ajustes WHERE clave = 'clave_maestra' FOR UPDATE;
    IF NOT mostrador_sistema.clave_coincide(tal_cual, mayusculas, guardada, false) THEN RETURN 'actual'; END IF;
    UPDATE daz.ajustes SET valor = nueva WHERE clave = 'clave_maestra';
    RETURN 'hecho';
END
$f$;
-- The administrator `usuario` with the typed key (their own or the master key) at level 1.
CREATE OR REPLACE FUNCTION mostrador_sistema.es_administrador(usuario text, tal_cual text, mayusculas text)
RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS
$f$SELECT COALESCE((SELECT e.nivel = 1 FROM mostrador_sistema.entrar($1, $2, $3) e), false)$f$;
-- The first master key of an installation that keeps none, set by an administrator:
-- 'hecho', 'puesta' (it has one), 'admin' (not an administrator's key) or 'forma'.
CREATE OR REPLACE FUNCTION mostrador_sistema.poner_clave_maestra(usuario text, tal_cual text, mayusculas text,
    nueva text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF mostrador_sistema.hash_valido(nueva) IS NULL THEN RETURN 'forma'; END IF;
    PERFORM 1 FROM daz.ajustes WHERE clave = 'clave_maestra' FOR UPDATE;
    IF COALESCE((SELECT valor <> '' FROM daz.ajustes WHERE clave = 'clave_maestra'), false) THEN
        RETURN 'puesta';
    END IF;
    IF NOT mostrador_sistema.es_administrador(usuario, tal_cual, mayusculas) THEN RETURN 'admin'; END IF;
    INSERT INTO daz.ajustes (clave, valor) VALUES ('clave_maestra', nueva)
    ON CONFLICT (clave) DO UPDATE SET valor = excluded.valor;
    RETURN 'hecho';
END
$f$;
-- The users' rows, written by an administrator (`usuario`, `tal_cual`, `mayusculas`):
-- a new user (its rid), a name or a level changed (NULL: unchanged), a key changed, a user
-- deleted. Each answers 'hecho', 'admin' (not an administrator's key), 'nivel' (a level
-- the program does not know), 'nombre' (no name), 'falta' (the row is gone) or 'forma'.
CREATE OR REPLACE FUNCTION mostrador_sistema.usuario_agregar(usuario text, tal_cual text, mayusculas text,
    nombre text, nivel integer, OUT resultado text, OUT fila bigint)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF NOT mostrador_sistema.es_administrador(usuario, tal_cual, mayusculas) THEN resultado := 'admin'; RETURN; END IF;
    IF nombre IS NULL OR btrim(nombre) = '' THEN resultado := 'nombre'; RETURN; END IF;
    IF nivel IS NULL OR nivel NOT BETWEEN 1 AND 5 THEN resultado := 'nivel'; RETURN; END IF;
    INSERT INTO daz.usuarios (identificacion, derechos) VALUES (nombre, nivel) RETURNING rid INTO fila;
    resultado := 'hecho';
END
$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.usuario_cambiar(usuario text, tal_cual text, mayusculas text,
    fila bigint, nombre text, nivel integer) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF NOT mostrador_sistema.es_administrador(usuario, tal_cual, mayusculas) THEN RETURN 'admin'; END IF;
    IF nombre IS NOT NULL AND btrim(nombre) = '' THEN RETURN 'nombre'; END IF;
    IF nivel IS NOT NULL AND nivel NOT BETWEEN 1 AND 5 THEN RETURN 'nivel'; END IF;
    UPDATE daz.usuarios SET identificacion = COALESCE(nombre, identificacion::text), derechos = COALESCE(nivel, derechos)
    WHERE rid = fila;
    RETURN CASE WHEN FOUND THEN 'hecho' ELSE 'falta' END;
END
$f$;
-- The key of the user of row `fila`: the same key typed again (`nueva_tal`,
-- `nueva_mayusculas`) keeps its hash, so an unchanged default key keeps the automatic
-- login; another one is stored as the hash `nueva`.
CREATE OR REPLACE FUNCTION mostrador_sistema.usuario_clave(usuario text, tal_cual text, mayusculas text,
    fila bigint, nueva_tal text, nueva_mayusculas text, nueva text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    guardada text;
BEGIN
    IF mostrador_sistema.hash_valido(nueva) IS NULL THEN RETURN 'forma'; END IF;
    IF NOT mostrador_sistema.es_administrador(usuario, tal_cual, mayusculas) THEN RETURN 'admin'; END IF;
    SELECT u.password INTO guardada FROM daz.usuarios u WHERE u.rid = fila FOR UPDATE;
    IF NOT FOUND THEN RETURN 'falta'; END IF;
    IF mostrador_sistema.clave_coincide(nueva_tal, nueva_mayusculas, guardada, false) THEN RETURN 'hecho'; END IF;
    UPDATE daz.usuarios SET password = nueva WHERE rid = fila;
    RETURN 'hecho';
END
$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.usuario_borrar(usuario text, tal_cual text, mayusculas text, fila bigint)
RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF NOT mostrador_sistema.es_administrador(usuario, tal_cual, mayusculas) THEN RETURN 'admin'; END IF;
    DELETE FROM daz.usuarios WHERE rid = fila;
    RETURN CASE WHEN FOUND THEN 'hecho' ELSE 'falta' END;
END
$f$;
)sql");
}
}  // namespace

QString serverFunctions()
{
    return QStringLiteral(R"sql(
CREATE EXTENSION IF NOT EXISTS citext SCHEMA mostrador_sistema;
CREATE TABLE IF NOT EXISTS mostrador_sistema.versiones (esquema text PRIMARY KEY, version bigint NOT NULL);
-- The day number of a 'yyyy-mm-dd' text (NULL when it is not one), as julianday gives it.
CREATE OR REPLACE FUNCTION mostrador_sistema.julianday(t text) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
    IF t IS NULL OR t !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN RETURN NULL; END IF;
    RETURN (make_date(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int) - DATE '1899-12-30')
        + 2415018.5;
EXCEPTION WHEN others THEN
    RETURN NULL;
END
$f$;
-- julianday('now', 'localtime', 'start of day'): the moment (or the day) now.
CREATE OR REPLACE FUNCTION mostrador_sistema.julianday(t text, VARIADIC modifiers text[]) RETURNS double precision
LANGUAGE plpgsql STABLE AS $f$
DECLARE
    at timestamp;
BEGIN
    IF t IS DISTINCT FROM 'now' THEN RETURN mostrador_sistema.julianday(t); END IF;
    at := CASE WHEN 'localtime' = ANY(modifiers) THEN localtimestamp ELSE now() AT TIME ZONE 'UTC' END;
    IF 'start of day' = ANY(modifiers) THEN at := date_trunc('day', at); END IF;
    RETURN extract(epoch FROM at) / 86400.0 + 2440587.5;
END
$f$;
-- round(x, n) of a real, half away from zero.
CREATE OR REPLACE FUNCTION mostrador_sistema.round(double precision, integer) RETURNS double precision
LANGUAGE sql IMMUTABLE AS 'SELECT pg_catalog.round($1::numeric, $2)::double precision';
-- total(x): the sum as a real, 0.0 over no rows.
CREATE OR REPLACE AGGREGATE mostrador_sistema.total(double precision) (SFUNC = float8pl, STYPE = float8, INITCOND = '0');
-- The number a text starts with, as SQLite reads a text in a sum (0 when none).
CREATE OR REPLACE FUNCTION mostrador_sistema.leading_number(t text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$
SELECT COALESCE(NULLIF(substring(ltrim(t) FROM '^[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?'), '')::double precision, 0)
$f$;
-- CAST(x AS REAL) and CAST(x AS INTEGER) as SQLite reads them: a text by the number it
-- starts with (0 when none, never an error), an integer by truncation, out of range held
-- at the largest integer.
CREATE OR REPLACE FUNCTION mostrador_sistema.cast_real(t text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
'SELECT CASE WHEN $1 IS NULL THEN NULL ELSE mostrador_sistema.leading_number($1) END';
CREATE OR REPLACE FUNCTION mostrador_sistema.cast_real(x double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
'SELECT $1';
CREATE OR REPLACE FUNCTION mostrador_sistema.cast_integer(x double precision) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS
'SELECT LEAST(GREATEST(trunc($1)::numeric, -9223372036854775808::numeric), 9223372036854775807::numeric)::bigint';
CREATE OR REPLACE FUNCTION mostrador_sistema.cast_integer(x bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS 'SELECT $1';
CREATE OR REPLACE FUNCTION mostrador_sistema.cast_integer(t text) RETURNS bigint LANGUAGE sql IMMUTABLE AS $f$
SELECT CASE WHEN $1 IS NULL THEN NULL ELSE LEAST(GREATEST(COALESCE(substring(ltrim($1) FROM '^[-+]?[0-9]+')::numeric, 0),
    -9223372036854775808), 9223372036854775807)::bigint END
$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.sum_text(double precision, mostrador_sistema.citext) RETURNS double precision
LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN $2 IS NULL THEN $1 ELSE COALESCE($1, 0) + mostrador_sistema.leading_number($2) END';
CREATE OR REPLACE AGGREGATE mostrador_sistema.sum(mostrador_sistema.citext) (SFUNC = mostrador_sistema.sum_text, STYPE = float8);
CREATE OR REPLACE FUNCTION mostrador_sistema.total_text(double precision, mostrador_sistema.citext) RETURNS double precision
LANGUAGE sql IMMUTABLE AS 'SELECT $1 + COALESCE(mostrador_sistema.leading_number($2), 0)';
CREATE OR REPLACE AGGREGATE mostrador_sistema.total(mostrador_sistema.citext) (SFUNC = mostrador_sistema.total_text, STYPE = float8, INITCOND = '0');
-- instr(text, part): where part starts in text, from 1 (0: nowhere).
CREATE OR REPLACE FUNCTION mostrador_sistema.instr(text, text) RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT strpos($1, $2)';
-- PRAGMA table_info(t): the columns of a table as SQLite lists them (without the rowid
-- the server's tables carry), by the names as written (kept as the column's comment
-- where the server folded capitals).
CREATE OR REPLACE FUNCTION mostrador_sistema.table_info(t text)
RETURNS TABLE(cid integer, name mostrador_sistema.citext, type text, notnull integer, dflt_value text, pk integer)
LANGUAGE sql STABLE AS $f$
SELECT (row_number() OVER (ORDER BY a.attnum) - 1)::integer,
       COALESCE(col_description(a.attrelid, a.attnum), a.attname)::mostrador_sistema.citext,
       CASE WHEN ty.typname IN ('int8', 'int4', 'int2') THEN 'INTEGER'
            WHEN ty.typname IN ('float8', 'float4', 'numeric') THEN 'REAL'
            WHEN ty.typname = 'bytea' THEN 'BLOB' ELSE 'TEXT' END,
       CASE WHEN a.attnotnull THEN 1 ELSE 0 END, pg_get_expr(d.adbin, d.adrelid),
       CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_index i WHERE i.indrelid = a.attrelid AND i.indisprimary
                         AND a.attnum = ANY (i.indkey)) THEN 1 ELSE 0 END
FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type ty ON ty.oid = a.atttypid
LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
WHERE a.attrelid = to_regclass(quote_ident(lower(t))) AND a.attnum > 0 AND NOT a.attisdropped
      AND a.attname <> 'rowid'
ORDER BY a.attnum
$f$;
-- A real as SQLite writes it as text: fifteen digits at most, and a whole one with its
-- ".0" (6.0 is "6.0", where the server's own text is "6").
CREATE OR REPLACE FUNCTION mostrador_sistema.real_text(x double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    n numeric;
    e integer;
    v text;
BEGIN
    IF x IS NULL OR x <> x THEN RETURN NULL; END IF;
    IF x = 'Infinity'::double precision THEN RETURN 'Inf'; END IF;
    IF x = '-Infinity'::double precision THEN RETURN '-Inf'; END IF;
    IF x = 0 THEN RETURN '0.0'; END IF;
    n := x::numeric;  -- fifteen significant digits, as SQLite keeps them
    e := floor(log(abs(n)));
    IF e < -4 OR e >= 15 THEN
        v := trim_scale(round(n / 10::numeric ^ e, 14))::text;
        IF strpos(v, '.') = 0 THEN v := v || '.0'; END IF;
        RETURN v || 'e' || CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 2, '0');
    END IF;
    v := trim_scale(n)::text;
    IF strpos(v, '.') = 0 THEN v := v || '.0'; END IF;
    RETURN v;
END
$f$;
-- A value as text as SQLite writes it (IFNULL(x, '-') of any x), compared without regard
-- to case as a text column.
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(text) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS 'SELECT $1::mostrador_sistema.citext';
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(double precision) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS
'SELECT mostrador_sistema.real_text($1)::mostrador_sistema.citext';
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(bigint) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS 'SELECT $1::text::mostrador_sistema.citext';
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(integer) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS 'SELECT $1::text::mostrador_sistema.citext';
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(numeric) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS 'SELECT $1::text::mostrador_sistema.citext';
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(anyelement) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS
'SELECT $1::text::mostrador_sistema.citext';
-- x || y with a real on either side: the real written as SQLite writes it.
CREATE OR REPLACE FUNCTION mostrador_sistema.real_cat(double precision, text) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT mostrador_sistema.real_text($1) || $2';
CREATE OR REPLACE FUNCTION mostrador_sistema.cat_real(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT $1 || mostrador_sistema.real_text($2)';
-- Operators have no OR REPLACE: one already there is kept (the schema's are the owner's alone,
-- checked before these are made), so the functions can be made again.
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = double precision, RIGHTARG = text, FUNCTION = mostrador_sistema.real_cat); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = text, RIGHTARG = double precision, FUNCTION = mostrador_sistema.cat_real); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
-- ... and a whole number (a key, a count, a sum of whole numbers) as its digits, which
-- without these would take the real's way above.
CREATE OR REPLACE FUNCTION mostrador_sistema.bigint_cat(bigint, text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1::text || $2';
CREATE OR REPLACE FUNCTION mostrador_sistema.cat_bigint(text, bigint) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1 || $2::text';
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = bigint, RIGHTARG = text, FUNCTION = mostrador_sistema.bigint_cat); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = text, RIGHTARG = bigint, FUNCTION = mostrador_sistema.cat_bigint); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
CREATE OR REPLACE FUNCTION mostrador_sistema.integer_cat(integer, text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1::text || $2';
CREATE OR REPLACE FUNCTION mostrador_sistema.cat_integer(text, integer) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1 || $2::text';
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = integer, RIGHTARG = text, FUNCTION = mostrador_sistema.integer_cat); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = text, RIGHTARG = integer, FUNCTION = mostrador_sistema.cat_integer); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
CREATE OR REPLACE FUNCTION mostrador_sistema.numeric_cat(numeric, text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1::text || $2';
CREATE OR REPLACE FUNCTION mostrador_sistema.cat_numeric(text, numeric) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1 || $2::text';
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = numeric, RIGHTARG = text, FUNCTION = mostrador_sistema.numeric_cat); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = text, RIGHTARG = numeric, FUNCTION = mostrador_sistema.cat_numeric); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
-- printf(format, numbers...): %d (of a real, its whole part), %f / %.2f and %g / %.3g as
-- SQLite writes them, each with its width (%8.2f, %05d), and %%.
CREATE OR REPLACE FUNCTION mostrador_sistema.printf(f text, VARIADIC a double precision[]) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    out text := '';
    i integer := 1;
    n integer := 0;
    m text[];
    x double precision;
    r numeric;
    v text;
    w integer;
    p integer;
    e integer;
BEGIN
    IF f IS NULL THEN RETURN NULL; END IF;
    WHILE i <= length(f) LOOP
        m := regexp_match(substr(f, i), '^(%(0?)([0-9]*)(?:\.([0-9]*))?([dfg]))');
        IF m IS NOT NULL THEN
            n := n + 1;
            x := COALESCE(a[n], 0);
            IF m[5] = 'd' THEN
                v := trunc(x)::bigint::text;
            ELSIF m[5] = 'f' THEN
                v := round(x::numeric, COALESCE(NULLIF(m[4], '')::integer, CASE WHEN m[4] = '' THEN 0 ELSE 6 END))::text;
            ELSE
                p := COALESCE(NULLIF(m[4], '')::integer, CASE WHEN m[4] = '' THEN 1 ELSE 6 END);
                IF p = 0 THEN p := 1; END IF;
                IF x = 0 THEN
                    v := '0';
                ELSE
                    e := floor(log(abs(x::numeric)));
                    r := round(x::numeric, p - 1 - e);
                    IF floor(log(abs(r))) > e THEN e := e + 1; END IF;
                    IF e < -4 OR e >= p THEN
                        v := trim_scale(round(r / 10::numeric ^ e, p - 1))::text || 'e' ||
                             CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 2, '0');
                    ELSE
                        v := trim_scale(r)::text;
                    END IF;
                END IF;
            END IF;
            w := COALESCE(NULLIF(m[3], '')::integer, 0);
            IF length(v) < w THEN
                IF m[2] = '0' AND left(v, 1) = '-' THEN v := '-' || lpad(substr(v, 2), w - 1, '0');
                ELSIF m[2] = '0' THEN v := lpad(v, w, '0');
                ELSE v := lpad(v, w, ' ');
                END IF;
            END IF;
            out := out || v;
            i := i + length(m[1]);
        ELSIF substr(f, i, 2) = '%%' THEN
            out := out || '%';
            i := i + 2;
        ELSE
            out := out || substr(f, i, 1);
            i := i + 1;
        END IF;
    END LOOP;
    RETURN out;
END
$f$;
-- quote(x): a value as an SQL literal, in SQLite's words (NULL, 12, 2.5, 'it''s').
CREATE OR REPLACE FUNCTION mostrador_sistema.quote(text) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$SELECT CASE WHEN $1 IS NULL THEN 'NULL' ELSE '''' || replace($1, '''', '''''') || '''' END$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.quote(bigint) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$SELECT COALESCE($1::text, 'NULL')$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.quote(integer) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$SELECT COALESCE($1::text, 'NULL')$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.quote(double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$SELECT COALESCE(mostrador_sistema.real_text($1), 'NULL')$f$;
-- typeof(x): the kind of a value, in SQLite's words.
CREATE OR REPLACE FUNCTION mostrador_sistema.typeof(anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
SELECT CASE WHEN $1 IS NULL THEN 'null'
            WHEN pg_typeof($1) IN ('bigint'::regtype, 'integer'::regtype, 'smallint'::regtype) THEN 'integer'
            WHEN pg_typeof($1) IN ('double precision'::regtype, 'real'::regtype, 'numeric'::regtype) THEN 'real'
            WHEN pg_typeof($1) = 'bytea'::regtype THEN 'blob' ELSE 'text' END
$f$;
-- The numbering of each table of the connection's own schema, as SQLite lists it; a row
-- deleted starts that table's numbering again after its largest key.
CREATE OR REPLACE VIEW mostrador_sistema.sqlite_sequence AS
SELECT t.relname::mostrador_sistema.citext AS name, ps.last_value AS seq
FROM pg_catalog.pg_class t JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace
JOIN pg_catalog.pg_depend d ON d.refobjid = t.oid AND d.deptype = 'i' AND d.classid = 'pg_catalog.pg_class'::regclass
JOIN pg_catalog.pg_class s ON s.oid = d.objid AND s.relkind = 'S'
JOIN pg_catalog.pg_sequences ps ON ps.schemaname = n.nspname AND ps.sequencename = s.relname
WHERE n.nspname = current_schema();
CREATE OR REPLACE FUNCTION mostrador_sistema.sqlite_sequence_delete() RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
    col text;
    largest bigint;
BEGIN
    FOR col IN SELECT a.attname FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid
               JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
               WHERE n.nspname = current_schema() AND c.relname = OLD.name::text AND a.attidentity <> '' LOOP
        EXECUTE format('SELECT COALESCE(max(%I), 0) FROM %I.%I', col, current_schema(), OLD.name::text) INTO largest;
        PERFORM setval(pg_get_serial_sequence(quote_ident(current_schema()) || '.' || quote_ident(OLD.name::text), col),
                       largest + 1, false);
    END LOOP;
    RETURN OLD;
END
$f$;
CREATE OR REPLACE TRIGGER sqlite_sequence_delete INSTEAD OF DELETE ON mostrador_sistema.sqlite_sequence
FOR EACH ROW EXECUTE FUNCTION mostrador_sistema.sqlite_sequence_delete();
-- The tables and views of the connection's own schema, by the name SQLite gives its list.
CREATE OR REPLACE VIEW mostrador_sistema.sqlite_master AS
SELECT (CASE c.relkind WHEN 'v' THEN 'view' WHEN 'i' THEN 'index' ELSE 'table' END)::mostrador_sistema.citext AS type,
       c.relname::mostrador_sistema.citext AS name, c.relname::mostrador_sistema.citext AS tbl_name, NULL::text AS sql
FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'i', 'p');
-- A key left NULL takes the table's next number, and a key written by hand moves the
-- numbering past it, as SQLite's INTEGER PRIMARY KEY does (TG_ARGV[0]: the key column).
CREATE OR REPLACE FUNCTION mostrador_sistema.follow_key() RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
    seq text := pg_get_serial_sequence(quote_ident(TG_TABLE_SCHEMA) || '.' || quote_ident(TG_TABLE_NAME), TG_ARGV[0]);
    k bigint := (to_jsonb(NEW) ->> TG_ARGV[0])::bigint;
    last bigint;
    called boolean;
BEGIN
    IF k IS NULL THEN
        RETURN jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], nextval(seq)));
    END IF;
    EXECUTE 'SELECT last_value, is_called FROM ' || seq INTO last, called;
    IF k > last OR NOT called THEN
        PERFORM setval(seq, GREATEST(k, last));
    END IF;
    RETURN NEW;
END
$f$;
)sql") + keyFunctions();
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
