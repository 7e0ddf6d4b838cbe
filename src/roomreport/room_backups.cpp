#include "roomreport/room_backups.h"

#include "base/errorlog.h"
#include "base/files.h"
#include "data/db.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>

namespace RoomBackups {

namespace {

QString failureMessage(const QString& target)
{
    return QStringLiteral("No se pudo realizar la copia de seguridad en el archivo ") + QFileInfo(target).fileName();
}

// An online copy of `source` written beside `target` first, in a work file of its own;
// the target is replaced only by a finished copy, so a failed copy leaves the previous
// one in place.
Outcome copyDatabase(QSqlDatabase source, const QString& target)
{
    const QString partial = workFile(target);
    QString error;
    if (!Files::makeFolder(QFileInfo(target).absolutePath())) error = QStringLiteral("no se pudo crear la carpeta");
    if (error.isEmpty()) error = Db::backupTo(source, partial);
    if (error.isEmpty()) {
        // Replaces the previous copy in one step.
        std::error_code ec;
        std::filesystem::rename(partial.toStdString(), target.toStdString(), ec);
        if (ec) error = QString::fromStdString(ec.message());
    }
    if (error.isEmpty()) return Outcome::done();
    QFile::remove(partial);
    ErrorLog::write(QStringLiteral("copia de seguridad en ") + target + QStringLiteral(": ") + error);
    return Outcome::refused(failureMessage(target));
}

// Opening the source is part of the copy: a missing database is a failed copy.
Outcome copyOf(const QString& dbName, const QString& target)
{
    try {
        return copyDatabase(Db::get(dbName), target);
    } catch (const DbError& e) {
        ErrorLog::write(QStringLiteral("copia de seguridad en ") + target + QStringLiteral(": ") + e.detail);
        return Outcome::refused(failureMessage(target));
    }
}

}  // namespace

QString workFile(const QString& target)
{
    return target + QStringLiteral(".parcial-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString backupDoneMessage()
{
    return QStringLiteral(" se ha realizado una copa de seguridad en el archivo backup2.mdb");
}

QString backupTarget(const QString& dataFolder) { return dataFolder + QStringLiteral("/backup2.db"); }

QString roomCopyTarget(const QString& dataFolder) { return dataFolder + QStringLiteral("/copias/red1.db"); }

Outcome generateBackup(const QString& target)
{
    if (const std::optional<QString> server = Db::serverBackupMessage()) return Outcome::refused(*server);
    Outcome out = copyOf(QStringLiteral("daz"), target.isEmpty() ? backupTarget(Db::dataFolder()) : target);
    if (out) out.notice(backupDoneMessage());
    return out;
}

Outcome copyRoomDatabase(const QString& target)
{
    if (const std::optional<QString> server = Db::serverBackupMessage()) return Outcome::refused(*server);
    return copyOf(QStringLiteral("red1"), target.isEmpty() ? roomCopyTarget(Db::dataFolder()) : target);
}

}  // namespace RoomBackups
