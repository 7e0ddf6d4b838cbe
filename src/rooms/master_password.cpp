#include "rooms/master_password.h"

#include "data/installation.h"

namespace MasterPassword {

namespace {
const QString kNotChanged = QStringLiteral(": no se cambio la clave principal");

// The new password's checks and its storing, the same for a change and for the first one:
// stored only over the hash `expected` (the one the current password was checked against,
// empty for the first one), read again as it is written: one changed meanwhile on another
// PC is changed only with it.
Outcome store(const QString& installationFolder, const QString& expected, const QString& fresh, const QString& repeated)
{
    if (fresh.isEmpty()) return Outcome::refused(QStringLiteral("La nueva clave no puede estar vacia") + kNotChanged);
    if (fresh.toUpper() != repeated.toUpper())
        return Outcome::refused(QStringLiteral("Las dos claves nuevas no coinciden") + kNotChanged);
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
}  // namespace

bool isSet(const QString& installationFolder)
{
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
    return checkAgainst(Installation::loadSettings(installationFolder).clave_maestra_hash, typed);
}

Outcome change(const QString& installationFolder, const QString& current, const QString& fresh, const QString& repeated)
{
    const QString stored = Installation::loadSettings(installationFolder).clave_maestra_hash;
    const Outcome known = checkAgainst(stored, current);
    if (!known) return known;
    return store(installationFolder, stored, fresh, repeated);
}

Outcome setFirst(const QString& installationFolder, int userLevel, const QString& fresh, const QString& repeated)
{
    if (userLevel != 1)
        return Outcome::refused(QStringLiteral("Solo un administrador pone la primera clave principal") + kNotChanged);
    if (isSet(installationFolder))
        return Outcome::refused(QStringLiteral("La instalacion ya tiene clave principal") + kNotChanged);
    // Stored only while none is: one set meanwhile (another PC) is changed only with it.
    return store(installationFolder, QString(), fresh, repeated);
}

}  // namespace MasterPassword
