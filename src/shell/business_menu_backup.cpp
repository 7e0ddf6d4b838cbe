#include "shell/business_menu_backup.h"

#include "base/errorlog.h"
#include "base/files.h"
#include "base/folder_use.h"
#include "data/db.h"
#include "data/schema_check.h"
#include "shell/backup_rotation.h"
#include "values/values.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
const QString kMain = QStringLiteral("daz");
const QString kWorking = QStringLiteral(".tmp");
const QString kStaged = QStringLiteral(".recuperando");
const QString kManifestTitle = QStringLiteral("Copia de seguridad de Mostrador");
const QString kTakenKey = QStringLiteral("tomada=");

QString manifestName() { return QString::fromLatin1(kCopyManifest); }

// The database's own words go to the error log; the message names the step only.
QString logged(const QString& message, const QString& detail)
{
    ErrorLog::write(message + QStringLiteral(": ") + detail);
    return message;
}

QString reasonOf(const QString& message, const DbError& e) { return logged(message, QString::fromUtf8(e.what())); }

QString databaseFile(const QString& folder, const QString& dbName) { return folder + u'/' + dbName + QStringLiteral(".db"); }

// A copy in a typed folder, relative ones below `baseFolder`; refused when there is no such
// folder.
InstallationCopy inTypedFolder(const QString& typedFolder, const QString& baseFolder)
{
    InstallationCopy r;
    const QString typed = typedFolder.trimmed();
    if (typed.isEmpty()) {
        r.fail(QStringLiteral("no se escribio la carpeta"));
        return r;
    }
    r.folder = QDir::cleanPath(QDir(baseFolder).absoluteFilePath(typed));
    if (!QFileInfo(r.folder).isDir()) r.fail(QStringLiteral("no existe la carpeta ") + r.folder);
    return r;
}

QString sha256Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

// Replaces `to` by `from` in one step (a link at `to` is replaced, never followed).
bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void removeAll(const QStringList& paths)
{
    for (const QString& p : paths) QFile::remove(p);
}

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

// Every database of the installation opened again by the program (an older copy's
// migrations run here); the reason of the first that does not open, or nothing.
QString openAgain()
{
    for (const QString& name : Db::databaseNames()) {
        try {
            Db::get(name);
        } catch (const DbError& e) {
            return reasonOf(QStringLiteral("no se pudo abrir la base de datos ") + name, e);
        }
    }
    return {};
}

void closeAll()
{
    for (const QString& name : Db::databaseNames()) Db::close(name);
}

// The databases of `dataFolder` brought back from the files kept in `kept` (each one in
// one transaction of its own); the names of those that could not be.
QStringList putBack(const QString& dataFolder, const QString& kept, const QStringList& names)
{
    QStringList failed;
    for (const QString& name : names)
        if (!Db::backupFile(databaseFile(kept, name), databaseFile(dataFolder, name)).isEmpty()) failed << name;
    return failed;
}
}  // namespace

QString copyFileName(const QString& dbName)
{
    return dbName == kMain ? QStringLiteral("CopiadeDatos.afx") : QStringLiteral("CopiadeDatos-%1.afx").arg(dbName);
}

QString copiedDatabases()
{
    QStringList files;
    for (const QString& name : Db::databaseNames()) files << name + QStringLiteral(".db");
    const QString last = files.takeLast();
    return files.join(QStringLiteral(", ")) + QStringLiteral(" y ") + last;
}

QString copyDescription(const InstallationCopy& copy)
{
    return QStringLiteral("la copia de seguridad del %1 a las %2 guardada en %3")
        .arg(fmtDate(copy.taken.date()), copy.taken.time().toString(QStringLiteral("HH:mm:ss")),
             QDir::toNativeSeparators(copy.folder));
}

InstallationCopy copyInstallationTo(const QString& dataFolder, const QString& typedFolder, const QString& baseFolder,
                                    const QDateTime& now)
{
    InstallationCopy r = inTypedFolder(typedFolder, baseFolder);
    if (!r) return r;
    QString why;
    QStringList sources, working, finals;
    for (const QString& name : Db::databaseNames()) {
        sources << databaseFile(dataFolder, name);
        finals << r.folder + u'/' + copyFileName(name);
        working << finals.back() + kWorking;
        if (QFileInfo(finals.back()).isDir()) {
            r.fail(QStringLiteral("%1 es una carpeta").arg(finals.back()));
            return r;
        }
    }
    const QString manifest = r.folder + u'/' + manifestName();
    removeAll(working);
    try {
        why = Db::backupTogether(sources, working);
    } catch (const DbError& e) {
        why = reasonOf(QStringLiteral("no se pudo copiar las bases de datos"), e);
    }
    QStringList lines{kManifestTitle, kTakenKey + now.toString(Qt::ISODate)};
    for (qsizetype i = 0; i < working.size() && why.isEmpty(); ++i) {
        const QString hash = sha256Of(working[i]);
        if (hash.isEmpty()) why = QStringLiteral("no se pudo leer ") + working[i];
        lines << Db::databaseNames()[i] + u'=' + copyFileName(Db::databaseNames()[i]) + u' ' + hash;
    }
    if (!why.isEmpty()) {
        removeAll(working);
        r.fail(why);
        return r;
    }
    // The earlier copy's description goes first: a copy cut while its files replace the
    // earlier ones has none, and is refused rather than restored half old, half new.
    if ((QFileInfo::exists(manifest) || QFileInfo(manifest).isSymLink()) && !QFile::remove(manifest)) {
        removeAll(working);
        r.fail(QStringLiteral("no se pudo reemplazar ") + manifest);
        return r;
    }
    for (qsizetype i = 0; i < working.size(); ++i) {
        if (!renameOver(working[i], finals[i])) {
            removeAll(working);
            r.fail(QStringLiteral("no se pudo escribir ") + finals[i]);
            return r;
        }
    }
    if (!Files::writeFile(manifest, lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n")) {
        r.fail(QStringLiteral("no se pudo escribir ") + manifest);
        return r;
    }
    r.taken = now;
    return r;
}

InstallationCopy findCopy(const QString& typedFolder, const QString& baseFolder)
{
    InstallationCopy r = inTypedFolder(typedFolder, baseFolder);
    if (!r) return r;
    const QString where = QDir::toNativeSeparators(r.folder);
    const std::optional<QStringList> lines = Files::readLines(r.folder + u'/' + manifestName());
    if (!lines || lines->value(0) != kManifestTitle || !lines->value(1).startsWith(kTakenKey)) {
        r.fail(QStringLiteral("en %1 no hay una copia de seguridad completa (falta %2)").arg(where, manifestName()));
        return r;
    }
    r.taken = QDateTime::fromString(lines->value(1).mid(kTakenKey.size()), Qt::ISODate);
    if (!r.taken.isValid()) {
        r.fail(QStringLiteral("%1 de %2 no dice cuando se hizo la copia").arg(manifestName(), where));
        return r;
    }
    for (const QString& name : Db::databaseNames()) {
        const QString file = copyFileName(name);
        QString hash;
        for (const QString& line : *lines)
            if (line.startsWith(name + u'=' + file + u' ')) hash = line.section(u' ', 1, 1);
        const QString path = r.folder + u'/' + file;
        if (hash.isEmpty() || !QFileInfo(path).isFile() || sha256Of(path) != hash) {
            r.fail(QStringLiteral("la copia de seguridad de %1 esta incompleta: %2 no es el archivo que se copio el "
                                  "%3 a las %4")
                       .arg(where, file, fmtDate(r.taken.date()), r.taken.time().toString(QStringLiteral("HH:mm:ss"))));
            return r;
        }
        const Outcome usable = checkDatabaseCopy(path, name);
        if (!usable) {
            static_cast<Outcome&>(r) = usable;
            return r;
        }
        r.hashes << hash;
    }
    return r;
}

Outcome checkDatabaseCopy(const QString& path, const QString& dbName)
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
    if (dbName == kMain) {
        const CopyContents c = lookInto(path);
        if (!c.readable) return Outcome::refused(name + QStringLiteral(" no es una base de datos"));
        if (!c.ourTables)
            return Outcome::refused(name + QStringLiteral(" no es una copia de los datos de este programa"));
        if (c.users == 0)
            return Outcome::refused(name + QStringLiteral(" no tiene ningun usuario: con ella nadie podria ingresar"));
    }
    try {
        const QStringList foreign = SchemaCheck::foreignObjects(path, dbName);
        if (!foreign.isEmpty())
            return Outcome::refused(name + QStringLiteral(" no es solo de este programa: ") +
                                    foreign.join(QStringLiteral("; ")));
    } catch (const DbError& e) {
        return Outcome::refused(reasonOf(name + QStringLiteral(" no se pudo revisar"), e));
    }
    return Outcome::done();
}

QString keptFolderName(const QString& dataFolder, const QDateTime& now)
{
    const QString stem = QStringLiteral("antes-de-recuperar-") + now.toString(QStringLiteral("yyyyMMddhhmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(dataFolder + u'/' + name) || QFileInfo(dataFolder + u'/' + name).isSymLink(); ++n)
        name = stem + u'-' + QString::number(n);
    return name;
}

RestoreOutcome restoreInstallation(const QString& dataFolder, const InstallationCopy& copy, const QString& keptName)
{
    RestoreOutcome r;
    const QStringList& names = Db::databaseNames();
    if (!copy || copy.hashes.size() != names.size()) {
        static_cast<Outcome&>(r) =
            copy ? Outcome::refused(QStringLiteral("la copia de seguridad no se reviso")) : static_cast<const Outcome&>(copy);
        return r;
    }
    // No other program may work on the files while they are replaced: its next save would
    // land half in the old databases and half in the new. This program's own mark is given
    // up for the folder to itself, and taken again at the end.
    const bool ownFolder = QDir(Db::dataFolder()) == QDir(dataFolder);
    if (ownFolder) FolderUse::leave();
    QString busy;
    std::unique_ptr<FolderUse::Alone> alone = FolderUse::alone(dataFolder, &busy);
    auto end = [&](const QString& failure) {
        alone.reset();
        if (ownFolder) FolderUse::share(dataFolder);
        if (!failure.isEmpty()) r.fail(failure);
        return r;
    };
    if (!alone) return end(busy);
    if (ownFolder) {
        DailyCopy::instance().abandon();
        closeAll();
    }
    // A journal left by a cut belongs to the file beside it: a file put in its place would
    // have it played over its pages at the next opening.
    for (const QString& name : names)
        for (const char* journal : {"-journal", "-wal"})
            if (QFileInfo::exists(databaseFile(dataFolder, name) + QLatin1String(journal))) {
                const QString failure =
                    QStringLiteral("queda el diario %1%2 de un corte; abra y cierre el programa y vuelva a intentar")
                        .arg(databaseFile(dataFolder, name), QLatin1String(journal));
                if (ownFolder) openAgain();
                return end(failure);
            }

    const QString kept = dataFolder + u'/' + keptName;
    QStringList live, keptFiles, staged;
    for (const QString& name : names) {
        live << databaseFile(dataFolder, name);
        keptFiles << databaseFile(kept, name);
        staged << live.back() + kStaged;
    }
    auto undo = [&](const QString& failure, bool keepFolder) {
        removeAll(staged);
        if (!keepFolder) {
            removeAll(keptFiles);
            QDir(dataFolder).rmdir(keptName);
        }
        if (ownFolder) openAgain();
        return end(failure);
    };
    // The databases as they are, kept together first; then the copy's, each beside the one
    // it replaces and checked there; only then one rename each, undone on any failure.
    QString why;
    if (!Files::makeFolder(kept)) return undo(QStringLiteral("no se pudo crear la carpeta ") + kept, false);
    try {
        why = Db::backupTogether(live, keptFiles);
        if (!why.isEmpty()) return undo(logged(QStringLiteral("no se pudo guardar los datos actuales"), why), false);
        removeAll(staged);
        for (qsizetype i = 0; i < names.size() && why.isEmpty(); ++i) {
            const QString from = copy.folder + u'/' + copyFileName(names[i]);
            why = Db::backupFile(from, staged[i]);
            if (!why.isEmpty()) {
                why = logged(QStringLiteral("no se pudo copiar ") + copyFileName(names[i]), why);
                break;
            }
            // What was copied is checked here, in the installation's folder: the copy's
            // folder may be one that others can write to, and change after it was looked at.
            const Outcome usable = sha256Of(staged[i]) == copy.hashes[i]
                                       ? checkDatabaseCopy(staged[i], names[i])
                                       : Outcome::refused(QStringLiteral("%1 cambio despues de revisarse")
                                                              .arg(copyFileName(names[i])));
            if (!usable) why = usable.messages.join(u'\n');
        }
    } catch (const DbError& e) {
        why = reasonOf(QStringLiteral("no se pudo copiar la copia de seguridad"), e);
    }
    if (!why.isEmpty()) return undo(why, false);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (renameOver(staged[i], live[i])) continue;
        const QStringList lost = putBack(dataFolder, kept, names.mid(0, i));
        if (!lost.isEmpty())
            return undo(QStringLiteral("no se pudo reemplazar %1, y %2 no volvieron a su estado: estan en %3")
                            .arg(live[i], lost.join(QStringLiteral(", ")), kept),
                        true);
        return undo(QStringLiteral("no se pudo reemplazar ") + live[i], false);
    }
    // The copy's databases open as the program's (an older copy brought to this version),
    // or all are put back.
    if (ownFolder) {
        why = openAgain();
        if (!why.isEmpty()) {
            closeAll();
            const QStringList lost = putBack(dataFolder, kept, names);
            if (!lost.isEmpty())
                return undo(why + QStringLiteral("; %1 no volvieron a su estado: estan en %2")
                                      .arg(lost.join(QStringLiteral(", ")), kept),
                            true);
            return undo(why, false);
        }
    }
    r.replaced = true;
    r.keptFolder = kept;
    return end({});
}
