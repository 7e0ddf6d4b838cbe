/*
 * Appends stamped lines to errores.log, working out the path at each write, so a folder set later
 * takes the lines that follow.
 */
#include "base/errorlog.h"

#include "base/clock.h"
#include "base/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ErrorLog {

namespace {
QString gFolder;
}

void setFolder(const QString& folder) { gFolder = folder; }

QString path()
{
    const QString& folder = gFolder;
    return (folder.isEmpty() ? QDir::currentPath() : folder) + QStringLiteral("/errores.log");
}

void write(const QString& text)
{
    QFile f(path());
    // Opening for append would also make the file, but under the umask; createNew gives the group
    // its writing.
    if (!QFileInfo::exists(f.fileName())) Files::createNew(f.fileName());
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QString line = text;
    // Statements can span lines; each entry stays on one.
    line.replace(u'\n', u' ');
    f.write((Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' + line + u'\n').toUtf8());
}

}  // namespace ErrorLog
