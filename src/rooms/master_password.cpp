#include "rooms/master_password.h"

#include "common/installation.h"

namespace MasterPassword {

namespace {
const QString kNotChanged = QStringLiteral(": no se cambio la clave principal");

// The new password's checks and its storing, the same for a change and for the first one.
Outcome store(const QString& installationFolder, const QString& fresh, const QString& repeated)
{
    if (fresh.isEmpty()) return Outcome::refused(QStringLiteral("La nueva clave no puede estar vacia") + kNotChanged);
    if (fresh.toUpper() != repeated.toUpper())
        return Outcome::refused(QStringLiteral("Las dos claves nuevas no coinciden") + kNotChanged);
    Installation::Settings s = Installation::loadSettings(installationFolder);
    s.clave_maestra_hash = Installation::hashPassword(fresh);
    if (!Installation::saveSettings(installationFolder, s))
        return Outcome::refused(QStringLiteral("No se pudo grabar el archivo instalacion.ini") + kNotChanged);
    return Outcome::done().notice(QStringLiteral("Se cambio la clave principal"));
}
}  // namespace

bool isSet(const QString& installationFolder)
{
    return !Installation::loadSettings(installationFolder).clave_maestra_hash.isEmpty();
}

Outcome check(const QString& installationFolder, const QString& typed)
{
    if (Installation::verifyPassword(typed, Installation::loadSettings(installationFolder).clave_maestra_hash))
        return Outcome::done();
    return Outcome::refused(QStringLiteral("La clave principal actual no es correcta") + kNotChanged);
}

Outcome change(const QString& installationFolder, const QString& current, const QString& fresh, const QString& repeated)
{
    const Outcome known = check(installationFolder, current);
    if (!known) return known;
    return store(installationFolder, fresh, repeated);
}

Outcome setFirst(const QString& installationFolder, int userLevel, const QString& fresh, const QString& repeated)
{
    if (userLevel != 1)
        return Outcome::refused(QStringLiteral("Solo un administrador pone la primera clave principal") + kNotChanged);
    // Read again here: one set meanwhile (another PC) is changed only with it.
    if (isSet(installationFolder))
        return Outcome::refused(QStringLiteral("La instalacion ya tiene clave principal") + kNotChanged);
    return store(installationFolder, fresh, repeated);
}

}  // namespace MasterPassword
