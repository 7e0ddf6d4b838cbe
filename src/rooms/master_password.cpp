#include "rooms/master_password.h"

#include "common/installation.h"

namespace MasterPassword {

namespace {
const QString kNotChanged = QStringLiteral(": no se cambio la clave principal");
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
    if (fresh.isEmpty()) return Outcome::refused(QStringLiteral("La nueva clave no puede estar vacia") + kNotChanged);
    if (fresh.toUpper() != repeated.toUpper())
        return Outcome::refused(QStringLiteral("Las dos claves nuevas no coinciden") + kNotChanged);
    Installation::Settings s = Installation::loadSettings(installationFolder);
    s.clave_maestra_hash = Installation::hashPassword(fresh);
    if (!Installation::saveSettings(installationFolder, s))
        return Outcome::refused(QStringLiteral("No se pudo grabar el archivo instalacion.ini") + kNotChanged);
    return Outcome::done().notice(QStringLiteral("Se cambio la clave principal"));
}

}  // namespace MasterPassword
