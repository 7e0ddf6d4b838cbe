#include "shell/backup_rotation.h"

#include "common/db.h"
#include "common/errorlog.h"
#include "common/files.h"
#include "common/values.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <filesystem>

namespace {
// The counter runs from 1 to 6. A value outside that range (a file edited by
// hand, or a number too large for any integer) is brought back into it, so the
// rotation goes on instead of overflowing: above 6 it restarts as after the sixth
// day, below 1 as on the first.
int counterOf(const QString& line)
{
    const double read = Val(line);
    if (!(read < 6)) return 6;
    if (!(read > 1)) return 1;
    return int(std::lround(read));
}

RotationResult failed(RotationResult r, const QString& message, const QString& detail)
{
    if (!detail.isEmpty()) ErrorLog::write(QStringLiteral("copia diaria: ") + detail);
    r.fail(message);
    return r;
}
}  // namespace

RotationResult copiar_backup(const QString& folder, const QDate& today)
{
    RotationResult r;
    const QString copPath = Files::findFile(folder, QStringLiteral("cop.txt"));
    // A missing counter file starts the cycle as a new installation does; the copy
    // below then creates it.
    const auto lines = QFileInfo::exists(copPath)
                           ? Files::readLines(copPath, 2)
                           : std::optional<QStringList>({QStringLiteral("000000"), Files::numberField(1LL)});
    if (!lines || lines->size() < 2)
        return failed(r, rotationFailureMessage(), QStringLiteral("no se encontro cop.txt"));
    const QString todayText = today.toString(QStringLiteral("yyMMdd"));
    if ((*lines)[0] == todayText) return r;
    if (!isNumeric((*lines)[1]))
        return failed(r, rotationFailureMessage(), QStringLiteral("contador no numerico en cop.txt"));
    int counter = counterOf((*lines)[1]);
    if (counter > 5) {
        counter = 1;
        r.target = QStringLiteral("backup2.db");
    } else {
        counter += 1;
        r.target = QStringLiteral("backup1.db");
    }

    // An online backup (other PCs may have the main database open right now) into
    // a file of its own. The copy is the main database as it was read, so checking
    // the copy checks the source; only a sound copy replaces the backup.
    const QString targetPath = folder + u'/' + r.target;
    const QString partial = targetPath + QStringLiteral(".parcial");
    QFile::remove(partial);
    QString error;
    try {
        error = Db::backupFile(folder + QStringLiteral("/daz.db"), partial);
    } catch (const DbError& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return failed(r, rotationFailureMessage(), error);
    }
    const QString problem = integrityProblem(partial);
    if (!problem.isEmpty()) {
        QFile::remove(partial);
        return failed(r, damagedMainDatabaseMessage(r.target), QStringLiteral("daz.db: ") + problem);
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(partial.toStdU16String()),
                            std::filesystem::path(targetPath.toStdU16String()), ec);
    if (ec) {
        QFile::remove(partial);
        return failed(r, rotationFailureMessage(), QString::fromStdString(ec.message()));
    }
    r.copied = true;
    if (!Files::writeLines(copPath, {todayText, Files::numberField(static_cast<long long>(counter))}))
        return failed(r, rotationFailureMessage(), QStringLiteral("no se pudo escribir cop.txt"));
    return r;
}

QString integrityProblem(const QString& path)
{
    const QString conn = QStringLiteral("backup-check");
    QString problem;
    try {
        QSqlDatabase db = Db::openFile(path, conn, QString());
        // The first line is enough to name the damage; the check lists every one.
        const QString result = Db::scalar(db, QStringLiteral("PRAGMA integrity_check(1)")).toString();
        if (result != QLatin1String("ok")) problem = result.isEmpty() ? QStringLiteral("sin resultado") : result;
    } catch (const DbError& e) {
        problem = QString::fromUtf8(e.what());
    }
    Db::close(conn);
    return problem;
}

QString rotationFailureMessage()
{
    return QStringLiteral(
        "error en el backup, puede haber abierto dos veces el programa. o no se encontro archivo eee1");
}

QString damagedMainDatabaseMessage(const QString& target)
{
    return QStringLiteral(
               "La base de datos principal daz.db está dañada: no se copió sobre %1, "
               "que conserva la copia anterior.")
        .arg(target);
}
