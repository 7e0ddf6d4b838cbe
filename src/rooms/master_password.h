#pragma once
// The master password of the installation (instalacion.ini beside param.txt; on a
// server, the settings every PC shares there), kept only as a salted hash. Changing it
// takes the current one first. On a server the hash is the server's alone: every check
// and change asks it (data/server_keys.h).
#include "base/outcome.h"

#include <QString>

namespace MasterPassword {

// Whether the installation keeps a master password at all (an installation made by this
// program always does; an earlier or hand-edited instalacion.ini may not).
bool isSet(const QString& installationFolder);

// Refused (with the reason) unless `typed` is the installation's master password. With
// no master password stored nothing is its master password, an empty text included.
Outcome check(const QString& installationFolder, const QString& typed);

// Stores `fresh` as the new master password when `current` is the present one,
// `fresh` is not empty and `repeated` equals it.
Outcome change(const QString& installationFolder, const QString& current, const QString& fresh,
               const QString& repeated);

// The first master password of an installation that keeps none: only an administrator
// (level 1) sets it, and only while none is stored; after that, `change` asks for it. On a
// server the server checks that `user` with `userKey` is an administrator.
Outcome setFirst(const QString& installationFolder, int userLevel, const QString& fresh, const QString& repeated,
                 const QString& user = {}, const QString& userKey = {});
// Whether setting the first master password takes the administrator's own key too (on a
// server, which checks it).
bool firstTakesAdministratorKey();

}  // namespace MasterPassword
