/*
 * Turns a database error into the Spanish sentence a window shows. failSave and failRead write the
 * error's own text to the log, then put the sentence into the Outcome through fail. The two
 * message builders test the error's fields in a fixed order, and the first one that holds decides
 * the sentence; an error with none of them set gets the general wording, with the table if it is
 * known. The builders log nothing and change nothing.
 */
#include "base/outcome.h"

#include "base/db_error.h"
#include "base/errorlog.h"

Outcome& Outcome::failSave(const DbError& error, const QString& what)
{
    // The sentence is built from the error's fields, not from what(), so without this line the raw
    // text would be lost.
    ErrorLog::write(QString::fromUtf8(error.what()));
    // fail appends, so messages already in the Outcome stay ahead of this one.
    return fail(dbFailureMessage(error, what));
}

Outcome& Outcome::failRead(const DbError& error, const QString& what, const QString& table)
{
    ErrorLog::write(QString::fromUtf8(error.what()));
    return fail(dbReadFailureMessage(error, what, table));
}

namespace {
// "el disco de la carpeta /datos esta lleno"
QString diskFullWords(const DbError& error) { return error.diskFull + QStringLiteral(" esta lleno"); }
}  // namespace

QString dbReadFailureMessage(const DbError& error, const QString& what, const QString& table)
{
    const QString subject = what.isEmpty() ? QStringLiteral("la lista") : what;
    // Both texts go into one arg call, which fills the places in a single pass: a "%1" or "%2"
    // inside the subject is left as it stands.
    if (!error.refusal.isEmpty()) return QStringLiteral("No se pudo leer %1: %2.").arg(subject, error.refusal);
    if (!error.diskFull.isEmpty())
        return QStringLiteral("No se pudo leer %1: %2; libere espacio e intente de nuevo.")
            .arg(subject, diskFullWords(error));
    if (error.busy)
        return QStringLiteral("No se pudo leer %1: otro equipo está usando la base de datos; intente de nuevo.")
            .arg(subject);
    if (error.lost)
        return QStringLiteral("No se pudo leer %1: se perdió la conexión con el servidor; intente de nuevo.").arg(subject);
    // The table the error names wins over the caller's. With error.table empty and table
    // "movimientos", the sentence ends "falló la base de datos (tabla movimientos)."; with both
    // empty it ends right after "datos".
    const QString named = error.table.isEmpty() ? table : error.table;
    const QString where = named.isEmpty() ? QString() : QStringLiteral(" (tabla %1)").arg(named);
    return QStringLiteral("No se pudo leer %1: falló la base de datos%2.").arg(subject, where);
}

// The order of the tests matters: the doubtful commit comes before busy and lost, because those
// sentences state that nothing was saved, which would invite typing the same thing twice.
QString dbFailureMessage(const DbError& error, const QString& what)
{
    const QString subject = what.isEmpty() ? QStringLiteral("la operacion") : what;
    if (!error.refusal.isEmpty())
        return QStringLiteral("No se pudo guardar %1: %2. No se guardo nada.").arg(subject, error.refusal);
    if (!error.diskFull.isEmpty())
        return QStringLiteral(
                   "No se pudo guardar %1: %2. No se guardo nada; libere espacio en ese disco e intente de "
                   "nuevo.")
            .arg(subject, diskFullWords(error));
    // The server may have made the commit just before the link failed: only a look at
    // what is saved tells, and typing it again could save it twice.
    if (error.unknown)
        return QStringLiteral(
                   "No se sabe si se guardo %1: se perdio la conexion con el servidor mientras se confirmaba. "
                   "Revise si quedo guardado antes de ingresarlo de nuevo.")
            .arg(subject);
    // Needs a positive number of seconds: 30 gives "la libera en 30 segundos", while 0 falls
    // through to the next test, which promises no time.
    if (error.busy && error.freedWithinS > 0)
        return QStringLiteral(
                   "No se pudo guardar %1: otro equipo esta usando la base de datos (si ese equipo dejo de "
                   "responder, el servidor la libera en %2 segundos). No se guardo nada; intente de nuevo.")
            .arg(subject)
            .arg(error.freedWithinS);
    if (error.busy)
        return QStringLiteral(
                   "No se pudo guardar %1: otro equipo esta usando la base de datos. "
                   "No se guardo nada; intente de nuevo.")
            .arg(subject);
    // Reached only when error.unknown is false, so the sentence can say that nothing was saved.
    if (error.lost)
        return QStringLiteral(
                   "No se pudo guardar %1: se perdio la conexion con el servidor. No se guardo nada; intente de nuevo.")
            .arg(subject);
    const QString table = error.table.isEmpty() ? QString() : QStringLiteral(" (tabla %1)").arg(error.table);
    return QStringLiteral("No se pudo guardar %1: fallo la base de datos%2. No se guardo nada.").arg(subject, table);
}
