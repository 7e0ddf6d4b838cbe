/*
 * One level test decides, and check() turns its answer into an Outcome.
 */
#include "documents/save/save_rights.h"

namespace SaveRights {

// Any other number passes, 0 and negatives included.
bool levelSaves(int userLevel) { return userLevel != 3; }

Outcome check(int userLevel)
{
    if (levelSaves(userLevel)) return Outcome::done();
    return Outcome::refused(QStringLiteral("Un usuario de nivel 3 no puede grabar este documento: no se grabó nada."));
}

}  // namespace SaveRights
