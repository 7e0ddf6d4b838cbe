#pragma once
// Inside the data layer only: the installation's write lock on the server, and what a save
// that waited on it past its bound does about a holder that stopped answering.
//
// Every save holds one advisory lock per database it reaches (class kWriteLockClass, key the
// database's), from its first statement to its COMMIT. A PC whose link stalls while it
// holds it (its program stopped, its network holds its bytes) keeps the others out for as
// long as the stall lasts when it stalls in the middle of a round trip: the server then
// waits on it `active`, where neither the idle bound nor the statement bound applies.
// The PCs of one installation share the server's role, and a role may end its own
// sessions: the save that waited ends the holder's session once the server shows it has
// waited on its PC for Db::LinkBounds::stalledWriterMs, and waits for the lock again.
#include <vector>

typedef struct pg_conn PGconn;

namespace Db::detail {

constexpr int kWriteLockClass = 55;

// What a look at the holders of the write locks `keys` found and did, on `conn` outside a
// transaction.
struct WriteLockLook {
    int ended = 0;         // holders that had waited on their PC past the bound, ended
    int onClient = 0;      // holders waiting on their PC, for less than the bound
    int idleOnClient = 0;  // of those, the ones between two round trips (the server's idle bound ends them)
    bool failed = false;   // the look itself failed (the link, a right)
};
WriteLockLook lookAtWriteLockHolders(PGconn* conn, const std::vector<int>& keys);

// One wait for the write lock that ran out: counts its looks, and says whether to wait
// once more (a stalled holder was ended, or one waits on its PC not yet for the bound,
// looked at once more after the next wait). `look` keeps what the last look found.
bool waitAgainForWriteLock(PGconn* conn, const std::vector<int>& keys, int& looks, WriteLockLook& look);

// Within how many seconds the write lock frees itself when its holder stopped answering,
// as a message to the waiting PC may promise it: only a holder between two round trips is
// ended by the server's idle bound; 0 when no such promise holds.
int writeLockFreedWithinS(const WriteLockLook& look);

}  // namespace Db::detail
