/*
 * Appends time-stamped lines to errores.log in the data folder, or in the current directory when
 * there is no data folder, and returns silently if the file cannot be opened.
 */
#include "common/errorlog.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ErrorLog {

QString path()
{
    const QString folder = Db::dataFolder();
    return (folder.isEmpty() ? QDir::currentPath() : folder) + QStringLiteral("/errores.log");
}

void write(const QString& text)
{
    QFile f(path());
    if (!QFileInfo::exists(f.fileName())) Files::createNew(f.fileName());
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QString line = text;
    // Line feeds become blanks so that one entry stays on one line.
    line.replace(u'\n', u' ');
    f.write((Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' + line + u'\n').toUtf8());
}

}  // namespace ErrorLog
