#include "shell/login.h"

#include "base/errorlog.h"
#include "base/folder_use.h"
#include "base/side_thread.h"
#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "data/server_keys.h"
#include "data/shared_settings.h"
#include "shell/param_file.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <future>
#include <optional>
#include <utility>

namespace Login {

namespace {
const QStringList kKeptOpen = {QStringLiteral("daz"), QStringLiteral("red1"), QStringLiteral("agenda"),
                                QStringLiteral("agenda1")};
const QString kSinLocal = QStringLiteral("FALTA DEFINIR LOS DATOS,  NO SE HA PREDEFINIDO EL LOCAL");
const QString kUsersUnreadable = QStringLiteral("No se pudo leer la tabla de usuarios de daz.db.");
const QString kNoUsers =
    QStringLiteral("La tabla de usuarios de daz.db no tiene ningún usuario: nadie puede ingresar al programa.");

// Why the users' table could not be read. On a server: in which of its databases, as which
// account, and what to check.
QString usersUnreadable(const DbError& e)
{
    const Db::Server& at = Db::server();
    if (!at.isSet()) return kUsersUnreadable;
    const QString server = at.host + u':' + QString::number(at.port);
    const QString where = QStringLiteral("la tabla de usuarios de la base de datos %1 del servidor %2").arg(at.database, server);
    if (e.ofTheConnection()) return dbReadFailureMessage(e, where);
    // Without an account in the line, libpq's: PGUSER, else the system's user.
    QString account = at.user;
    if (account.isEmpty()) account = qEnvironmentVariable("PGUSER");
    if (account.isEmpty()) account = qEnvironmentVariable("USER");
    if (e.detail.contains(QLatin1String("permission denied"), Qt::CaseInsensitive) ||
        e.detail.contains(QLatin1String("permiso denegado"), Qt::CaseInsensitive))
        return QStringLiteral("No se pudo leer %1: la cuenta %2 no tiene permiso de leerla. El dueño de la instalación "
                              "debe darle sus permisos: mostrador --dar-acceso %2 --servidor DUEÑO@%3/%4.")
            .arg(where, account, server, at.database);
    if (e.detail.contains(QLatin1String("does not exist"), Qt::CaseInsensitive) ||
        e.detail.contains(QLatin1String("no existe"), Qt::CaseInsensitive))
        return QStringLiteral("No se pudo leer %1: no está en esa base de datos. Revise que la línea servidor de "
                              "instalacion.ini nombre la base de datos de la instalación.")
            .arg(where);
    return QStringLiteral("No se pudo leer %1 con la cuenta %2; vea el registro de errores.").arg(where, account);
}

struct UserRow {
    bool found = false;
    bool passwordNull = true;
    QString password;
    qint16 level = 0;
};

// The first row of `usuarios` with that name (the comparison ignores case), or the
// failure that kept it from being read.
Outcome findUser(const QString& user, UserRow& row)
{
    const Outcome opened = openDatabase(QStringLiteral("daz"));
    if (!opened) return opened;
    try {
        QSqlQuery q =
            Db::exec(Db::get(QStringLiteral("daz")),
                     QStringLiteral("SELECT password, derechos FROM usuarios WHERE identificacion = ? ORDER BY rid"),
                     {user}, QStringLiteral("usuarios"));
        if (q.next()) {
            row.found = true;
            row.passwordNull = q.value(0).isNull();
            row.password = Db::text(q, 0);
            row.level = qint16(q.value(1).toInt());
        }
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return Outcome::refused(usersUnreadable(e));
    }
    return Outcome::done();
}

// True while the administrator keeps the password built into the program. Only an
// installation made before each one got its own can have it, and only while its
// administrator's stored hash is still the installation's default one; the hash has to
// be derived to know, so the other installations are never asked.
bool keepsBuiltInPassword(const Installation::Settings& settings)
{
    if (SharedSettings::onServer()) {
        // The server holds the hashes and answers; the settings read here hold none.
        if (settings.clave_administrador_propia) return false;
        try {
            return ServerKeys::keepsBuiltInKey(Db::get(QStringLiteral("daz")), builtInAdminPassword());
        } catch (const DbError& e) {
            ErrorLog::write(QString::fromUtf8(e.what()));
            return false;
        }
    }
    if (settings.clave_administrador_propia || settings.clave_administrador_hash.isEmpty()) return false;
    UserRow row;
    if (!findUser(settings.usuario_administrador, row) || !row.found || row.passwordNull ||
        row.password != settings.clave_administrador_hash)
        return false;
    return Installation::verifyPassword(builtInAdminPassword(), row.password);
}

Check refused(const QString& message, bool endProgram)
{
    Check c;
    c.fail(message);
    c.endProgram = endProgram;
    return c;
}

Check admitted(Check::By by, qint16 level)
{
    Check c;
    c.by = by;
    c.level = level;
    return c;
}

// The login on a server: the server compares the key and answers the level.
Check checkOnServer(const std::function<ServerKeys::Login(QSqlDatabase)>& ask)
{
    ServerKeys::Login answer;
    try {
        const Outcome opened = openDatabase(QStringLiteral("daz"));
        if (!opened) return refused(opened.messages.value(0), false);
        answer = ask(Db::get(QStringLiteral("daz")));
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return refused(QStringLiteral("No se pudo comprobar la clave en el servidor %1; vea el registro de errores.")
                           .arg(Db::server().text()),
                       false);
    }
    if (!answer.admitted) return refused(wrongPasswordMessage(), true);
    return admitted(answer.byMaster ? Check::By::MasterPassword : Check::By::Password, answer.level);
}
// How the login opens a database file: kept open on this thread's usual connection, or
// only checked on a connection of the calling thread's own (Db::check).
enum class Opening { Keep, CheckOnly };

// A missing, empty or damaged file is reported by its name, never created afresh. What the
// error log is to hold is written, or handed to `logLine` when it is given.
Outcome openFile(const QString& name, Opening opening, QString* logLine)
{
    const auto log = [logLine](const DbError& e) {
        if (logLine)
            *logLine = QString::fromUtf8(e.what());
        else
            ErrorLog::write(QString::fromUtf8(e.what()));
    };
    const QString file = name + QStringLiteral(".db");
    const auto refuse = [&file](const QString& why) {
        return Outcome::refused(QStringLiteral("No se pudo abrir la base de datos %1: %2.").arg(file, why));
    };
    const QFileInfo info(Db::pathOf(name));
    if (Db::server().isSet()) {
        try {
            Db::get(name);
        } catch (const DbError& e) {
            log(e);
            // Another version's database says which and what to do.
            if (e.step == QLatin1String("version"))
                return Outcome::refused(QStringLiteral("No se pudo abrir la base de datos %1 en el servidor %2: %3.")
                                            .arg(name, Db::server().text(), e.detail));
            if (!e.refusal.isEmpty())
                return Outcome::refused(QStringLiteral("No se pudo abrir la base de datos %1 en el servidor %2: %3.")
                                            .arg(name, Db::server().text(), e.refusal));
            return Outcome::refused(QStringLiteral("No se pudo abrir la base de datos %1 en el servidor %2; vea el "
                                                   "registro de errores.")
                                        .arg(name, Db::server().text()));
        }
        return Outcome::done();
    }
    if (!info.exists()) return refuse(QStringLiteral("no existe"));
    if (info.size() == 0) return refuse(QStringLiteral("el archivo está vacío"));
    try {
        // The opening reads the schema, past the header, where a damaged file shows.
        if (opening == Opening::Keep)
            Db::get(name);
        else
            Db::check(name);
    } catch (const DbError& e) {
        log(e);
        if (e.step == QLatin1String("version")) return refuse(e.detail);
        return refuse(e.busy ? QStringLiteral("otro equipo la está usando; intente de nuevo")
                             : QStringLiteral("el archivo está dañado o no es una base de datos"));
    }
    return Outcome::done();
}

// The files after the main one, in their order, checked on a connection of the calling
// thread's own: the first that cannot be opened, with its error log line.
std::pair<Outcome, QString> checkOtherFiles()
{
    for (const QString& name : Db::databaseNames()) {
        if (name == QLatin1String("daz")) continue;
        QString logLine;
        const Outcome checked = openFile(name, Opening::CheckOnly, &logLine);
        if (!checked) return {checked, logLine};
    }
    return {Outcome::done(), QString()};
}
}  // namespace

QString wrongPasswordMessage() { return QStringLiteral("PASSWORD INCORRECTO"); }

Outcome openDatabase(const QString& name) { return openFile(name, Opening::Keep, nullptr); }

Preparation prepare(const QString& programFolder)
{
    // The load works in the program's folder; so does what it reads.
    QDir::setCurrent(programFolder);
    Preparation p;
    // The installation's server, when it names one: its databases are there.
    Installation::Settings settings = Installation::loadSettings(programFolder);
    QString why;
    const std::optional<Db::Server> server = Installation::serverOf(settings, &why);
    if (!(Db::server() == server.value_or(Db::Server()))) Db::setServer(server.value_or(Db::Server()));
    if (!server) {
        p.messages << QStringLiteral("El servidor de instalacion.ini no se puede leer: ") + why;
        p.ok = false;
        p.fatal = true;
        return p;
    }
    const auto refuseStart = [&p](const Outcome& failed) {
        p.messages = failed.messages;
        p.ok = false;
        p.fatal = true;
    };
    // On a server the settings are its own, every PC's: the main database is opened first
    // and they are read from it in one go, the switches and the installation's values.
    std::optional<QStringList> serverParam;
    if (Db::server().isSet()) {
        if (Db::dataFolder() != programFolder) Db::setDataFolder(programFolder);
        const Outcome opened = openDatabase(QStringLiteral("daz"));
        if (!opened) {
            refuseStart(opened);
            return p;
        }
        try {
            const SharedSettings::Values values = SharedSettings::values(Db::get(QStringLiteral("daz")));
            settings = Installation::settingsFrom(settings.servidor, values);
            const QString param = SharedSettings::key(SharedSettings::File::Param);
            if (values.contains(param)) serverParam = SharedSettings::linesOf(values.value(param)).mid(0, 18);
        } catch (const DbError& e) {
            ErrorLog::write(QString::fromUtf8(e.what()));
            refuseStart(Outcome::refused(QStringLiteral("No se pudieron leer los ajustes de la instalacion en el "
                                                        "servidor %1; vea el registro de errores.")
                                             .arg(Db::server().text())));
            return p;
        }
    }
    const ParamOutcome param = Db::server().isSet() ? leer_param(programFolder, serverParam) : leer_param(programFolder);
    // Set before anything else can fail: after a bad settings line the login still
    // works on the program's folder, and never on whatever folder came before. (On a
    // server the main database stays open when the folder is the one it was opened on.)
    if (param.dataFolderSet && !(Db::server().isSet() && Db::dataFolder() == g.ruta_datos))
        Db::setDataFolder(g.ruta_datos);
    if (!param) {
        p.messages = param.messages;
        p.ok = false;
        // Without settings there is no data folder to work on.
        p.fatal = !param.dataFolderSet;
        return p;
    }
    if (Db::server().isSet()) {
        for (const QString& name : Db::databaseNames()) {
            const Outcome opened = openDatabase(name);
            if (!opened) {
                refuseStart(opened);
                return p;
            }
        }
    } else {
        // The folder's files are this program's to work on, until a move to a server
        // would have them to itself.
        QString notShared;
        if (!FolderUse::share(Db::dataFolder(), &notShared)) {
            refuseStart(Outcome::refused(notShared));
            return p;
        }
        // Every file is checked before the login window shows. The main one, which the
        // login reads, is opened here; the others are checked meanwhile on a thread of
        // their own, and named in their order after it as before.
        std::pair<Outcome, QString> others;
        SideThread checking([&others] { others = checkOtherFiles(); });
        const Outcome opened = openDatabase(QStringLiteral("daz"));
        checking.wait();
        const auto& [checked, logLine] = others;
        if (!opened) {
            refuseStart(opened);
            return p;
        }
        if (!checked) {
            if (!logLine.isEmpty()) ErrorLog::write(logLine);
            refuseStart(checked);
            return p;
        }
    }
    // Only the databases the login, the menu, its alarm watch and the room board read stay
    // open: each connection keeps its schema and a page cache. The window that needs
    // another one opens it again.
    for (const QString& name : Db::databaseNames())
        if (!kKeptOpen.contains(name)) Db::close(name);
    // Without a user nobody can pass the login: the start ends, saying why.
    try {
        QSqlQuery users =
            Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT identificacion FROM usuarios ORDER BY rid"),
                     {}, QStringLiteral("usuarios"));
        while (users.next()) p.users << Db::text(users, 0);
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        p.users.clear();
        p.fail(usersUnreadable(e));
        p.fatal = true;
        return p;
    }
    if (p.users.isEmpty()) {
        p.fail(kNoUsers);
        p.fatal = true;
        return p;
    }
    try {
        QSqlQuery store =
            Db::exec(Db::get(QStringLiteral("daz")),
                     QStringLiteral("SELECT local, cod_local FROM locales WHERE predefinido <> 0 ORDER BY rid"), {},
                     QStringLiteral("locales"));
        if (!store.next()) {
            p.fail(kSinLocal);
            return p;
        }
        g.local_predefinido = Db::text(store, 0);
        g.cod_local_predefinido = Db::text(store, 1);
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        p.fail(kSinLocal);
        return p;
    }
    p.administrator = settings.usuario_administrador;
    p.builtInAdminPassword = keepsBuiltInPassword(settings);
    return p;
}

namespace {
struct Prepared {
    QString folder;
    Preparation preparation;
};
std::optional<Prepared>& keptPreparation()
{
    static std::optional<Prepared> kept;
    return kept;
}
}  // namespace

void prepareAhead(const QString& programFolder)
{
    keptPreparation() = Prepared{programFolder, prepare(programFolder)};
}

Preparation takePrepared(const QString& programFolder)
{
    std::optional<Prepared> kept = std::exchange(keptPreparation(), std::nullopt);
    if (kept && kept->folder == programFolder) return std::move(kept->preparation);
    return prepare(programFolder);
}

void openKeptDatabases()
{
    for (const QString& name : kKeptOpen) {
        try {
            Db::get(name);
        } catch (const DbError& e) {
            // The window that reads it says so when it does.
            ErrorLog::write(QString::fromUtf8(e.what()));
        }
    }
}

bool Ahead::running() const
{
    return matches.valid() && matches.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::unique_ptr<Ahead> deriveAhead(const QString& user, const QString& password)
{
    // On a server the key is derived there, when the check asks.
    if (SharedSettings::onServer()) return nullptr;
    UserRow row;
    if (!findUser(user, row) || !row.found || row.passwordNull) return nullptr;
    auto ahead = std::make_unique<Ahead>();
    ahead->user = user;
    ahead->password = password;
    ahead->hash = row.password;
    ahead->matches = std::async(std::launch::async, [password, hash = row.password] {
        return Installation::verifyPassword(password, hash);
    });
    return ahead;
}

Check check(const QString& user, const QString& password, const QString& programFolder,
            const std::function<void()>& meanwhile, Ahead* ahead)
{
    if (SharedSettings::onServer()) {
        // The server answers; what is prepared for the next windows is done for a user it
        // knows, as on the files.
        bool known = false;
        const Check answered = checkOnServer([&](QSqlDatabase db) {
            const ServerKeys::Login l = ServerKeys::login(db, user, password);
            known = l.exists;
            return l;
        });
        if (known && meanwhile) meanwhile();
        return answered;
    }
    UserRow row;
    const Outcome read = findUser(user, row);
    if (!read) return refused(read.messages.value(0), false);
    if (!row.found) return refused(wrongPasswordMessage(), true);
    // A derivation made while the password was typed answers for the same text and hash.
    const bool derivedAhead = ahead && ahead->matches.valid() && !row.passwordNull && ahead->user == user &&
                              ahead->password == password && ahead->hash == row.password;
    // The derivations read no database: they run apart while this thread does the rest.
    // A wait on the result ends the thread, also when `meanwhile` throws.
    // The worker reads instalacion.ini only when it needs the master password's hash.
    std::future<Check::By> matched = std::async(std::launch::async, [&password, &row, &programFolder, derivedAhead,
                                                                     ahead] {
        const bool own = derivedAhead ? ahead->matches.get()
                                      : !row.passwordNull && Installation::verifyPassword(password, row.password);
        if (own) return Check::By::Password;
        // A second derivation, not a reuse of the first: each stored hash has its own
        // salt, and a key derived with one salt says nothing about another. One salt
        // shared by the master password and the users' would show which of them are
        // equal to anyone who reads the files.
        const QString master = Installation::loadSettings(programFolder).clave_maestra_hash;
        if (!master.isEmpty() && Installation::verifyPassword(password, master)) return Check::By::MasterPassword;
        return Check::By::Nothing;
    });
    if (meanwhile) meanwhile();
    const Check::By by = matched.get();
    if (by != Check::By::Nothing) return admitted(by, row.level);
    return refused(wrongPasswordMessage(), true);
}

Check checkAutomatic(const QString& user, const QString& programFolder)
{
    if (SharedSettings::onServer())
        return checkOnServer([&](QSqlDatabase db) { return ServerKeys::automaticLogin(db, user); });
    UserRow row;
    const Outcome read = findUser(user, row);
    if (!read) return refused(read.messages.value(0), false);
    if (!row.found) return refused(wrongPasswordMessage(), true);
    // Two salted hashes of one password differ, and the default password itself
    // is kept nowhere: the stored hash has to be the default's own.
    const QString defaultHash = Installation::loadSettings(programFolder).clave_administrador_hash;
    if (row.passwordNull || row.password.isEmpty() || row.password != defaultHash)
        return refused(wrongPasswordMessage(), true);
    return admitted(Check::By::Password, row.level);
}

QString builtInAdminPassword() { return QStringLiteral("ADMIN"); }

}  // namespace Login
