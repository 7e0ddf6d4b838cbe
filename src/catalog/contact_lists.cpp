/*
 * Supplies the parts of a contact listing as plain strings and values and runs no query itself.
 * The one placeholder in condition() is filled by the single value from conditionValues(), so the
 * two must change together.
 */
#include "catalog/contact_lists.h"

#include "data/db.h"

#include <QDir>
#include <QFileInfo>

namespace ContactLists {

QString kindCode(Kind kind) { return kind == Kind::Persons ? QStringLiteral("P") : QStringLiteral("E"); }

QString agendaDatabase(const QString& rutaAgenda)
{
    const QString reservations = QStringLiteral("agenda1");
    if (!rutaAgenda.trimmed().isEmpty()) {
        const QString chosen = QDir::cleanPath(QFileInfo(rutaAgenda).absoluteFilePath());
        // Both paths are made absolute and cleaned first, so a path written with ".." or in other
        // letter case still matches.
        if (chosen.compare(QDir::cleanPath(QFileInfo(Db::pathOf(reservations)).absoluteFilePath()),
                           Qt::CaseInsensitive) == 0)
            return reservations;
    }
    return QStringLiteral("agenda");
}

QString table() { return QStringLiteral("contactos"); }
QString condition() { return QStringLiteral("UPPER(tipo) = ? AND nombre IS NOT NULL"); }
QVariantList conditionValues(Kind kind) { return {kindCode(kind)}; }
QString order() { return QStringLiteral("id_contacto DESC"); }

}  // namespace ContactLists
