#include "base/files.h"

#include "base/state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>

namespace Files {

std::optional<QStringList> readLines(const QString& path, int maxLines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Read in chunks until the wanted lines are in: a settings file of hundreds of
    // megabytes must not be loaded whole to take its first 18 lines.
    QByteArray data;
    qsizetype cut = -1;  // end of the last wanted line, once it is in
    int newlines = 0;
    while (cut < 0 && !f.atEnd()) {
        if (data.size() > kMaxTextFileBytes) return std::nullopt;
        const qsizetype from = data.size();
        const QByteArray chunk = f.read(64 * 1024);
        if (chunk.isEmpty()) break;
        data += chunk;
        for (qsizetype i = from; i < data.size() && maxLines >= 0; ++i) {
            if (data[i] != '\n') continue;
            if (++newlines == maxLines) {
                cut = i + 1;
                break;
            }
        }
    }
    if (maxLines == 0) cut = 0;
    if (cut >= 0) data.truncate(cut);
    if (data.size() > kMaxTextFileBytes) return std::nullopt;
    return linesOf(data);
}

QStringList linesOf(const QByteArray& data)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    if (utf8.hasError()) text = QString::fromLatin1(data);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty() && data.isEmpty()) return QStringList{};
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    return lines;
}

bool writeLines(const QString& path, const QStringList& lines, bool utf8)
{
    QByteArray out;
    for (const QString& l : lines) {
        out += utf8 ? l.toUtf8() : l.toLatin1();
        out += "\r\n";
    }
    return writeFile(path, out);
}

bool makeFolder(const QString& folder)
{
    // The folders to make, the deepest first; those already there are left as they are.
    QStringList missing;
    for (QFileInfo at(QDir::cleanPath(QDir(folder).absolutePath())); !at.exists() && !at.isSymLink();
         at = QFileInfo(at.absolutePath())) {
        missing << at.absoluteFilePath();
        if (at.isRoot()) break;
    }
    if (!QDir().mkpath(folder)) return false;
    for (auto it = missing.crbegin(); it != missing.crend(); ++it)
        if (!QFile::setPermissions(*it, kFolderPermissions)) return false;
    return true;
}

bool createNew(const QString& path)
{
    QFile f(path);
    // Made for the owner alone, then opened to the group: the process's umask would
    // take the group's writing away.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (!f.setPermissions(kFilePermissions)) {
        f.close();
        f.remove();
        return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    const bool replacing = QFileInfo::exists(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The file written beside a new one takes the mode before it holds anything; beside an
    // existing one it already has that file's mode.
    if (!replacing && !f.setPermissions(kFilePermissions)) {
        f.cancelWriting();
        return false;
    }
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString numberField(double value)
{
    // Shortest decimal of the single-precision value, at most 7 significant digits.
    QString digits = QString::number(double(float(value)), 'g', 7);
    if (digits.contains(u'e')) digits = digits.toUpper();
    if (value < 0) return digits + u' ';
    return u' ' + digits + u' ';
}

QString numberField(long long value)
{
    if (value < 0) return QString::number(value) + u' ';
    return u' ' + QString::number(value) + u' ';
}

QString findFile(const QString& folder, const QString& name)
{
    const QString direct = folder + u'/' + name;
    if (QFileInfo::exists(direct)) return direct;
    QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return folder + u'/' + e;
    return direct;
}

QString dataFile(const QString& name) { return findFile(g.ruta_datos, name); }

QString programFile(const QString& name) { return findFile(g.carpeta_programa, name); }

std::optional<QString> childPath(const QString& folder, const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n.contains(u'/') || n.contains(u'\\') || n == u"." || n == u".." || QDir::isAbsolutePath(n) ||
        n.contains(u':'))
        return std::nullopt;
    return findFile(folder, n);
}

QString stripLeadingSeparator(const QString& tail)
{
    QString t = tail;
    while (t.startsWith(u'\\') || t.startsWith(u'/')) t.remove(0, 1);
    return t;
}

}  // namespace Files
