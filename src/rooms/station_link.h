#pragma once
// The room's station link: the order file ENLACE2.TXT and the state file
// ENLACE3.TXT in the room's station folder, shared with the station program. The
// board writes an order when a stay is changed or ended and rewrites the state file
// with the stay length. File names are found without regard to case; the station
// folder is the catalogue's `ruta`: one name, a folder inside the program's folder
// (the same column holds the room type, so a name without a folder is no station),
// or a full path to a folder of the administrator's choice, a network share among
// them. The link files are always those fixed names inside that folder.
#include "base/outcome.h"

#include <QString>
#include <QStringList>

namespace StationLink {

enum class Action { Start, End };  // "emp", "ter"

struct Request {
    QString baseFolder;  // the program's folder
    QString ruta;        // the catalogue's `ruta`: the station folder
    QString address;     // the catalogue's `descripcion`, "-" when it has none
    QString hoursText;   // the stay dialog's hours box
    bool games = false;  // the board's "juegos" check box
    bool modifyMode = false;
    Action action = Action::Start;
};

// Not ok, with its message, when the station did not take the order.
struct Result : Outcome {
    bool acted = false;  // the files were written
    QString warning;     // text for the board's warning box
    QString stateText;   // the state file as read, each line ended by CR LF
    QString folder;      // the station folder the link used
};

// Order codes written by the board.
int orderCode(const Request& r);

Result act(const Request& r);

// The station folder of a `ruta`: a name inside the base folder (matched without
// regard to case), or a full path to an existing folder; empty when the text is
// neither (a name that would leave the base folder, a relative path, a folder that
// does not exist).
QString stationFolder(const QString& baseFolder, const QString& ruta);
// Why a `ruta` typed in the catalogue cannot be a station folder: a path that is
// not a full one, or a full path to a folder that does not exist. Nothing for one
// name (a room type, or a folder inside the program's folder) or a folder that exists.
QString folderRefusal(const QString& ruta);

// Line 1 of the state file: the stay length as "hh:mm:ss".
QString stationTime(const QString& hoursText);

}  // namespace StationLink
