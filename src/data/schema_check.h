#pragma once
// Whether a database file is made only of what this program makes: a copy about to
// replace the books (a daily copy restored) must not bring tables, views, triggers or
// indexes of someone else's, which would run as the program's own at the next save.
#include <QString>
#include <QStringList>

namespace SchemaCheck {

// What of the SQLite database at `path` is not this program's own, in Spanish, one entry
// an object: "el disparador sube_nivel", "la tabla usuarios, distinta", "la vista v".
// The file is compared on a copy of its own, brought to the program's version by the
// program's migrations of `schemaName`, with a database of that schema made new: its
// tables by their columns, its views, triggers and indexes by their statements. A copy
// made by a newer program is named as such ("es de una version mas nueva del
// programa..."). Empty when everything is the program's. The file is never written.
QStringList foreignObjects(const QString& path, const QString& schemaName);

}  // namespace SchemaCheck
