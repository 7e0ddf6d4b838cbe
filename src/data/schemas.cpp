/*
 * Maps a database's name to its list of migration scripts, and throws DbError for a name it does
 * not know.
 */
#include "data/db.h"
#include "data/schemas.h"

const std::vector<const char*>& schemaMigrations(const QString& schemaName)
{
    static const std::vector<const char*> none;
    // "GRABA" and "graba" both reach kSchemaGraba; a name compared below must be in small letters
    // or it never matches.
    const QString s = schemaName.toLower();
    if (s == QLatin1String("daz")) return kSchemaDaz;
    if (s == QLatin1String("red1")) return kSchemaRed1;
    if (s == QLatin1String("agenda") || s == QLatin1String("agenda1")) return kSchemaAgenda;
    if (s == QLatin1String("base1")) return kSchemaBase1;
    if (s == QLatin1String("graba")) return kSchemaGraba;
    if (s == QLatin1String("menu")) return kSchemaMenu;
    throw DbError(QStringLiteral("esquema"), schemaName, QStringLiteral("esquema desconocido"));
    return none;
}
