#pragma once
// Why a connection to the server failed, in Spanish and with what to check, read from
// libpq's words (libpq says it only in English): the one place that reads them, for the
// program's messages, `--crear` and `--migrar`. The error log keeps libpq's words as they came.
#include "data/db.h"

#include <QString>

namespace Db {

struct ConnectionFailure {
    // What failed and what to check; empty when libpq's words name none of the causes
    // known here.
    QString words;
    // It stays so until the server, its certificate, its accounts or the installation's
    // setting is mended (trying again changes nothing); otherwise the server may answer at
    // the next try (it is starting, the network dropped).
    bool lasting = false;
    // libpq's own words, on one line, for whoever runs the server.
    QString said;
};

// The failure libpq words as `libpqWords` (its message, or any text that holds it) on a
// connection to `at`.
ConnectionFailure connectionFailure(const QString& libpqWords, const Server& at);

}  // namespace Db
