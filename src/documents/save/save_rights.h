#pragma once
// Who saves what the document windows' save (DocumentSave::run, by whichever road), a
// purchase window's "&Grabar" and the earlier sales window's save write: a user of level 3
// enters, changes and prints the lines, but never saves them there. The buttons stay
// disabled for that level, and the saves ask again, since a disabled button is no right.
#include "base/outcome.h"

namespace SaveRights {

bool levelSaves(int userLevel);
// Done, or refused with "Un usuario de nivel 3 no puede grabar este documento: no se grabó nada."
Outcome check(int userLevel);

}  // namespace SaveRights
