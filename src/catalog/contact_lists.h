#pragma once
// The contacts of the agenda database as the import window lists them: the persons
// or the companies that have a name, newest first. Which agenda holds them follows the
// agenda the program is using; a business installation, which never chooses one, uses
// its own agenda.
#include <QString>
#include <QVariantList>

namespace ContactLists {

enum class Kind { Persons, Companies };

// "P" for persons, "E" for companies, as the contacts' `tipo` holds them.
QString kindCode(Kind kind);

// The agenda database (a name for Db::get) whose contacts are listed: "agenda1" when
// `rutaAgenda` is the reservations' agenda, else the installation's "agenda", also when
// `rutaAgenda` is empty.
QString agendaDatabase(const QString& rutaAgenda);

// The listing: the table, the condition of its rows (with its values for `kind`: the
// kind compared without regard to case, the name present) and their order, newest first.
QString table();
QString condition();
QVariantList conditionValues(Kind kind);
QString order();

}  // namespace ContactLists
