#pragma once
// The users' listing of an installation on a server. The hashes of the users' keys are
// the server's alone (data/server_keys.h): the listing reads the names and levels only,
// and every user added, changed or deleted, and every key set, goes through the server's
// functions with the key of the administrator who does it, which the server checks. The
// administrator's key is asked when a write first needs it and kept while the listing is
// open; a key the server refuses is forgotten and asked again.
#include "base/outcome.h"
#include "shell/grid_editor_model.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ServerUsers {

// Whether the users' keys live on a server (and so go through it).
bool onServer();

// The key of the administrator logged in (g.nombre_usuario), as the window asks it.
class AdministratorKey {
public:
    using Ask = std::function<std::optional<QString>()>;
    explicit AdministratorKey(Ask ask);
    ~AdministratorKey();
    AdministratorKey(const AdministratorKey&) = delete;
    AdministratorKey& operator=(const AdministratorKey&) = delete;

    // The key held, else asked now; nothing when the administrator cancels.
    std::optional<QString> get();
    void forget();

private:
    Ask ask_;
    std::optional<QString> key_;
};

// The users' listing `files` (its password column hidden) as it is kept on a server: the
// names and levels, written through the server with `key`.
GridEditorModel::Source listing(const GridEditorModel::Source& files, std::shared_ptr<AdministratorKey> key);

// The key of the user of row `rid` set to `fresh`.
Outcome setKey(qint64 rid, const QString& fresh, AdministratorKey& key);

}  // namespace ServerUsers
