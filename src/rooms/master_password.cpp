#include "rooms/master_password.h"

#include "base/errorlog.h"
#include "data/installation.h"
#include "data/server_keys.h"
#include "data/shared_settings.h"

namespace MasterPassword {

namespace {
const QString kNotChanged = QStringLiteral(": no se cambio la clave principal");

// The new password typed twice: not empty, and the same both times.
Outcome freshRefused(const QString& fresh, const QString& repeated)
{
    if (fresh.isEmpty()) return Outcome::refused(QStringLiteral("La nueva clave no puede estar vacia") + kNotChanged);
    if (fresh.toUpper() != repeated.toUpper())
        return Outcome::refused(QStringLiteral("Las dos claves nuevas no coinciden") + kNotChanged);
    return Outcome::done();
}

// The new password's checks and its storing, the same for a change and for the first one:
// stored only over the hash `expected` (the one the current password was checked against,
// empty for the first one), read again as it is written: one changed meanwhile on another
// PC is changed only with it.
Outcome store(const QString& installationFolder, const QString& expected, const QString& fresh, const QString& repeated)
{
    if (const Outcome bad = freshRefused(fresh, repeated); !bad) return bad;
    const QString hash = Installation::hashPassword(fresh);
    return Installation::updateSettings(
        installationFolder,
        [&](Installation::Settings& s) -> Outcome {
            if (s.clave_maestra_hash != expected)
                return Outcome::refused((expected.isEmpty() ? QStringLiteral("La instalacion ya tiene clave principal")
                                                            : QStringLiteral("La clave principal cambio en otro equipo")) +
                                        kNotChanged);
            s.clave_maestra_hash = hash;
            return Outcome::done().notice(QStringLiteral("Se cambio la clave principal"));
        },
        kNotChanged);
}

// On a server the server holds the hash and answers; a failure to ask it is logged and
// said.
const QString kServerUnreachable =
    QStringLiteral("No se pudo comprobar la clave principal en el servidor; vea el registro de errores");

template <typename Ask>
Outcome onServer(const Ask& ask)
{
    try {
        const SharedSettings::Connection settings;
        const ServerKeys::Answer answer = ask(settings.db());
        if (answer == ServerKeys::Answer::Done)
            return Outcome::done().notice(QStringLiteral("Se cambio la clave principal"));
        return Outcome::refused(ServerKeys::reason(answer) + kNotChanged);
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return Outcome::refused(kServerUnreachable + kNotChanged);
    }
}

bool askServer(ServerKeys::Key key, const QString& typed, bool* matched)
{
    try {
        const SharedSettings::Connection settings;
        *matched = typed.isNull() ? ServerKeys::isSet(settings.db(), key)
                                  : ServerKeys::matches(settings.db(), key, typed);
        return true;
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return false;
    }
}
}  // namespace

bool isSet(const QString& installationFolder)
{
    if (SharedSettings::onServer()) {
        bool set = false;
        // Unanswered, it is taken as kept: the change then asks for the current one.
        return !askServer(ServerKeys::Key::Master, QString(), &set) || set;
    }
    return !Installation::loadSettings(installationFolder).clave_maestra_hash.isEmpty();
}

namespace {
Outcome checkAgainst(const QString& stored, const QString& typed)
{
    if (Installation::verifyPassword(typed, stored)) return Outcome::done();
    return Outcome::refused(QStringLiteral("La clave principal actual no es correcta") + kNotChanged);
}
}  // namespace

Outcome check(const QString& installationFolder, const QString& typed)
{
    if (SharedSettings::onServer()) {
        bool matched = false;
        if (!askServer(ServerKeys::Key::Master, typed.isNull() ? QStringLiteral("") : typed, &matched))
            return Outcome::refused(kServerUnreachable + kNotChanged);
        return matched ? Outcome::done()
                       : Outcome::refused(QStringLiteral("La clave principal actual no es correcta") + kNotChanged);
    }
    return checkAgainst(Installation::loadSettings(installationFolder).clave_maestra_hash, typed);
}

Outcome change(const QString& installationFolder, const QString& current, const QString& fresh, const QString& repeated)
{
    if (SharedSettings::onServer()) {
        if (const Outcome bad = freshRefused(fresh, repeated); !bad) return bad;
        return onServer([&](QSqlDatabase db) { return ServerKeys::changeMaster(db, current, fresh); });
    }
    const QString stored = Installation::loadSettings(installationFolder).clave_maestra_hash;
    const Outcome known = checkAgainst(stored, current);
    if (!known) return known;
    return store(installationFolder, stored, fresh, repeated);
}

Outcome setFirst(const QString& installationFolder, int userLevel, const QString& fresh, const QString& repeated,
                 const QString& user, const QString& userKey)
{
    if (userLevel != 1)
        return Outcome::refused(QStringLiteral("Solo un administrador pone la primera clave principal") + kNotChanged);
    if (SharedSettings::onServer()) {
        if (const Outcome bad = freshRefused(fresh, repeated); !bad) return bad;
        return onServer(
            [&](QSqlDatabase db) { return ServerKeys::setFirstMaster(db, {user, userKey}, fresh); });
    }
    if (isSet(installationFolder))
        return Outcome::refused(QStringLiteral("La instalacion ya tiene clave principal") + kNotChanged);
    // Stored only while none is: one set meanwhile (another PC) is changed only with it.
    return store(installationFolder, QString(), fresh, repeated);
}

bool firstTakesAdministratorKey() { return SharedSettings::onServer(); }

}  // namespace MasterPassword
