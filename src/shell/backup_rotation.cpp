#include "shell/backup_rotation.h"

#include "common/db.h"
#include "common/files.h"
#include "common/values.h"

#include <cmath>

RotationResult copiar_backup(const QString& folder, const QDate& today)
{
    RotationResult r;
    const QString copPath = Files::findFile(folder, QStringLiteral("cop.txt"));
    const auto lines = Files::readLines(copPath);
    if (!lines || lines->size() < 2) {
        r.reason = QStringLiteral("no se encontro cop.txt");
        return r;
    }
    const QString todayText = today.toString(QStringLiteral("yyMMdd"));
    if ((*lines)[0] == todayText) {
        r.ok = true;
        return r;
    }
    if (!isNumeric((*lines)[1])) {
        r.reason = QStringLiteral("contador no numerico en cop.txt");
        return r;
    }
    long long counter = std::llround(Val((*lines)[1]));
    if (counter > 5) {
        counter = 1;
        r.target = QStringLiteral("backup2.db");
    } else {
        counter += 1;
        r.target = QStringLiteral("backup1.db");
    }
    // An online backup: other PCs may have the main database open right now.
    try {
        const QString err = Db::backupFile(folder + QStringLiteral("/daz.db"), folder + u'/' + r.target);
        if (!err.isEmpty()) {
            r.reason = err;
            return r;
        }
    } catch (const DbError& e) {
        r.reason = QString::fromUtf8(e.what());
        return r;
    }
    r.copied = true;
    if (!Files::writeLines(copPath, {todayText, Files::numberField(counter)})) {
        r.reason = QStringLiteral("no se pudo escribir cop.txt");
        return r;
    }
    r.ok = true;
    return r;
}

QString rotationFailureMessage()
{
    return QStringLiteral(
        "error en el backup, puede haber abierto dos veces el programa. o no se encontro archivo eee1");
}
