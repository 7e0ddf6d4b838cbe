#include "shell/business_menu_backup.h"

#include "base/errorlog.h"
#include "data/db.h"
#include "data/schema_check.h"
#include "shell/backup_rotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

namespace {
const QString kDailyCopy = QStringLiteral("backup1.db");
const QString kManualCopy = QStringLiteral("CopiadeDatos.afx");
const QString kMain = QStringLiteral("daz");

// The database's own words go to the error log; the message names the step only.
QString logged(const QString& message, const QString& detail)
{
    ErrorLog::write(message + QStringLiteral(": ") + detail);
    return message;
}

QString reasonOf(const QString& message, const DbError& e) { return logged(message, QString::fromUtf8(e.what())); }

// The answers of a read-only look into a database file.
struct CopyContents {
    bool readable = false;
    bool ourTables = false;
    int users = 0;
};

CopyContents lookInto(const QString& path)
{
    CopyContents c;
    const QString conn = QStringLiteral("revision-de-copia");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            try {
                const int tables =
                    Db::scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                                  "lower(name) IN ('usuarios', 'datos_generales')"))
                        .toInt();
                c.readable = true;
                c.ourTables = tables == 2;
                if (c.ourTables)
                    c.users = Db::scalar(db, QStringLiteral("SELECT count(*) FROM usuarios WHERE "
                                                            "trim(coalesce(identificacion, '')) <> ''"))
                                  .toInt();
            } catch (const DbError& e) {
                ErrorLog::write(QString::fromUtf8(e.what()));
                c.readable = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return c;
}
}  // namespace

ManualCopyOutcome copyDailyCopyTo(const QString& dataFolder, const QString& typedFolder, const QString& baseFolder)
{
    ManualCopyOutcome r;
    const QString typed = typedFolder.trimmed();
    if (typed.isEmpty()) {
        r.fail(QStringLiteral("no se escribio la carpeta"));
        return r;
    }
    const QString folder = QDir::cleanPath(QDir(baseFolder).absoluteFilePath(typed));
    if (!QFileInfo(folder).isDir()) {
        r.fail(QStringLiteral("no existe la carpeta ") + folder);
        return r;
    }
    const QString source = dataFolder + u'/' + kDailyCopy;
    if (!QFileInfo::exists(source)) {
        r.fail(QStringLiteral("no se encontro ") + kDailyCopy);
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
        err = reasonOf(QStringLiteral("no se pudo copiar ") + kDailyCopy, e);
    }
    if (!err.isEmpty()) {
        QFile::remove(working);
        r.fail(err);
        return r;
    }
    if (QFileInfo::exists(r.destination) || QFileInfo(r.destination).isSymLink()) {
        if (!QFile::remove(r.destination)) {
            QFile::remove(working);
            r.fail(QStringLiteral("no se pudo reemplazar ") + r.destination);
            return r;
        }
    }
    if (!QFile::rename(working, r.destination)) {
        QFile::remove(working);
        r.fail(QStringLiteral("no se pudo escribir ") + r.destination);
    }
    return r;
}

Outcome checkDatabaseCopy(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QFileInfo info(path);
    if (!info.isFile()) return Outcome::refused(QStringLiteral("no se encontro ") + name);
    if (info.size() == 0) return Outcome::refused(name + QStringLiteral(" esta vacio"));
    QFile f(path);
    const QByteArray sqliteHeader("SQLite format 3\0", 16);
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != sqliteHeader)
        return Outcome::refused(name + QStringLiteral(" no es una base de datos"));
    f.close();
    // Damaged pages can sit anywhere, under tables the checks below never read.
    const QString damage = integrityProblem(path);
    if (!damage.isEmpty()) {
        ErrorLog::write(name + QStringLiteral(": ") + damage);
        return Outcome::refused(name + QStringLiteral(" está dañada: no pasó la revisión de integridad"));
    }
    const CopyContents c = lookInto(path);
    if (!c.readable) return Outcome::refused(name + QStringLiteral(" no es una base de datos"));
    if (!c.ourTables) return Outcome::refused(name + QStringLiteral(" no es una copia de los datos de este programa"));
    if (c.users == 0)
        return Outcome::refused(name + QStringLiteral(" no tiene ningun usuario: con ella nadie podria ingresar"));
    try {
        const QStringList foreign = SchemaCheck::foreignObjects(path, kMain);
        if (!foreign.isEmpty())
            return Outcome::refused(name + QStringLiteral(" no es solo de este programa: ") +
                                    foreign.join(QStringLiteral("; ")));
    } catch (const DbError& e) {
        return Outcome::refused(reasonOf(name + QStringLiteral(" no se pudo revisar"), e));
    }
    return Outcome::done();
}

Outcome checkDailyCopy(const QString& dataFolder) { return checkDatabaseCopy(dataFolder + u'/' + kDailyCopy); }

QString keptDatabaseName(const QString& dataFolder, const QDateTime& now)
{
    const QString stem = QStringLiteral("daz-antes-de-recuperar-") + now.toString(QStringLiteral("yyyyMMddhhmmss"));
    QString name = stem + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(dataFolder + u'/' + name); ++n)
        name = stem + u'-' + QString::number(n) + QStringLiteral(".db");
    return name;
}

RestoreOutcome restoreMainDatabase(const QString& dataFolder, const QString& keptName)
{
    RestoreOutcome r;
    const QString source = dataFolder + u'/' + kDailyCopy;
    const QString main = dataFolder + u'/' + kMain + QStringLiteral(".db");
    static_cast<Outcome&>(r) = checkDatabaseCopy(source);
    if (!r.ok) return r;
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
                err = logged(QStringLiteral("no se pudo guardar la base de datos actual"), err);
            }
        }
        // The online backup writes the whole copy in one transaction of the
        // main database: a copy that fails half-way leaves it as it was.
        if (err.isEmpty()) {
            err = Db::backupFile(source, main);
            if (!err.isEmpty()) err = logged(QStringLiteral("no se pudo copiar ") + kDailyCopy, err);
            r.replaced = err.isEmpty();
        }
    } catch (const DbError& e) {
        err = reasonOf(QStringLiteral("no se pudo copiar ") + kDailyCopy, e);
    }

    if (ownFolder) {
        try {
            Db::get(kMain);
        } catch (const DbError& e) {
            if (err.isEmpty()) err = reasonOf(QStringLiteral("no se pudo abrir la base de datos recuperada"), e);
        }
    }
    if (!err.isEmpty()) r.fail(err);
    return r;
}
