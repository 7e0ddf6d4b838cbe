#pragma once
// The master password of the installation (instalacion.ini beside param.txt), kept
// only as a salted hash. Changing it takes the current one first.
#include "common/outcome.h"

#include <QString>

namespace MasterPassword {

// Refused (with the reason) unless `typed` is the installation's master password.
Outcome check(const QString& installationFolder, const QString& typed);

// Stores `fresh` as the new master password when `current` is the present one,
// `fresh` is not empty and `repeated` equals it.
Outcome change(const QString& installationFolder, const QString& current, const QString& fresh,
               const QString& repeated);

}  // namespace MasterPassword
