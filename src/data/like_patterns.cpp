// Texts as LIKE patterns for `LIKE ? ESCAPE '\\'` (the wildcards a user types, a prefix), and
// a text as a NOCASE column compares it.
#include "data/db.h"

namespace Db {

static QString escapeLike(const QString& text, bool wildcards)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') {
            out += u'\\';
            out += c;
        } else if (wildcards && c == u'*') {
            out += u'%';
        } else if (wildcards && c == u'?') {
            out += u'_';
        } else {
            out += c;
        }
    }
    return out;
}

QString likeFromWildcards(const QString& pattern) { return escapeLike(pattern, true); }

QString likePrefix(const QString& text) { return escapeLike(text, false) + u'%'; }

QString nocaseKey(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

}  // namespace Db
