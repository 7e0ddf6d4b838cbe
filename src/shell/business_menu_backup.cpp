#include "shell/business_menu_backup.h"

#include "common/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kDailyCopy = QStringLiteral("backup1.db");
const QString kManualCopy = QStringLiteral("CopiadeDatos.afx");
const QString kMain = QStringLiteral("daz");

QString reasonOf(const DbError& e) { return e.detail.isEmpty() ? QString::fromUtf8(e.what()) : e.detail; }
}  // namespace

ManualCopyResult copyDailyCopyTo(const QString& dataFolder, const QString& typedFolder, const QString& baseFolder)
{
    ManualCopyResult r;
    const QString typed = typedFolder.trimmed();
    if (typed.isEmpty()) {
        r.reason = QStringLiteral("no se escribio la carpeta");
        return r;
    }
    const QString folder = QDir::cleanPath(QDir(baseFolder).absoluteFilePath(typed));
    if (!QFileInfo(folder).isDir()) {
        r.reason = QStringLiteral("no existe la carpeta ") + folder;
        return r;
    }
    const QString source = dataFolder + u'/' + kDailyCopy;
    if (!QFileInfo::exists(source)) {
        r.reason = QStringLiteral("no se encontro ") + source;
        return r;
    }
    r.destination = folder + u'/' + kManualCopy;
    // The copy is made under a working name first: a failed copy never destroys
    // the previous one, and a link left at the final name is replaced, not followed.
    const QString working = r.destination + QStringLiteral(".tmp");
    QFile::remove(working);
    QString err;
    try {
        err = Db::backupFile(source, working);
    } catch (const DbError& e) {
        err = reasonOf(e);
    }
    if (!err.isEmpty()) {
        QFile::remove(working);
        r.reason = err;
        return r;
    }
    if (QFileInfo::exists(r.destination) || QFileInfo(r.destination).isSymLink()) {
        if (!QFile::remove(r.destination)) {
            QFile::remove(working);
            r.reason = QStringLiteral("no se pudo reemplazar ") + r.destination;
            return r;
        }
    }
    if (!QFile::rename(working, r.destination)) {
        QFile::remove(working);
        r.reason = QStringLiteral("no se pudo escribir ") + r.destination;
        return r;
    }
    r.ok = true;
    return r;
}

QString keptDatabaseName(const QString& dataFolder, const QDateTime& now)
{
    const QString stem = QStringLiteral("daz-antes-de-recuperar-") + now.toString(QStringLiteral("yyyyMMddhhmmss"));
    QString name = stem + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(dataFolder + u'/' + name); ++n)
        name = stem + u'-' + QString::number(n) + QStringLiteral(".db");
    return name;
}

RestoreResult restoreMainDatabase(const QString& dataFolder, const QString& keptName)
{
    RestoreResult r;
    const QString source = dataFolder + u'/' + kDailyCopy;
    const QString main = dataFolder + u'/' + kMain + QStringLiteral(".db");
    if (!QFileInfo::exists(source)) {
        r.reason = QStringLiteral("no se encontro ") + kDailyCopy;
        return r;
    }
    const bool ownFolder = QDir(Db::dataFolder()) == QDir(dataFolder);
    // Nothing of this program may hold the main database while it is replaced.
    if (ownFolder) Db::close(kMain);

    QString err;
    try {
        if (QFileInfo::exists(main)) {
            r.keptFile = dataFolder + u'/' + keptName;
            err = Db::backupFile(main, r.keptFile);
            if (!err.isEmpty()) {
                QFile::remove(r.keptFile);
                r.keptFile.clear();
                err = QStringLiteral("no se pudo guardar la base de datos actual: ") + err;
            }
        }
        // The online backup writes the whole copy in one transaction of the
        // main database: a copy that fails half-way leaves it as it was.
        if (err.isEmpty()) {
            err = Db::backupFile(source, main);
            r.replaced = err.isEmpty();
        }
    } catch (const DbError& e) {
        err = reasonOf(e);
    }

    if (ownFolder) {
        try {
            Db::get(kMain);
        } catch (const DbError& e) {
            if (err.isEmpty()) err = QStringLiteral("no se pudo abrir la base de datos recuperada: ") + reasonOf(e);
        }
    }
    r.ok = err.isEmpty();
    r.reason = err;
    return r;
}
