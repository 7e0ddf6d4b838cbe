#include "data/write_lock.h"

#include "data/db.h"
#include "data/db_server.h"
#include "data/libpq.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace Db::detail {

WriteLockLook lookAtWriteLockHolders(PGconn* conn, const std::vector<int>& keys)
{
    WriteLockLook look;
    if (!conn || keys.empty() || pq().PQtransactionStatus(conn) != PQTRANS_IDLE) {
        look.failed = true;
        return look;
    }
    QStringList listed;
    for (int key : keys) listed << QString::number(key);
    // The server's own clock measures how long the holder has waited on its PC: its state
    // changes at each statement it starts and at each end of a round trip. Only a session
    // of this same role shows its state, and only such a one can be ended.
    const QByteArray sql =
        QStringLiteral(
            "SELECT coalesce(sum(CASE WHEN a.state_change < clock_timestamp() - %1 * interval '1 millisecond' "
            "THEN CASE WHEN pg_terminate_backend(a.pid) THEN 1 ELSE 0 END ELSE 0 END), 0), "
            "count(*) FILTER (WHERE a.state_change >= clock_timestamp() - %1 * interval '1 millisecond'), "
            "count(*) FILTER (WHERE a.state_change >= clock_timestamp() - %1 * interval '1 millisecond' "
            "AND a.state = 'idle in transaction') "
            "FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
            "WHERE l.locktype = 'advisory' AND l.granted AND l.classid = %2 AND l.objsubid = 2 "
            "AND l.objid IN (%3) AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
            "AND a.pid <> pg_backend_pid() AND a.wait_event_type = 'Client' AND a.wait_event = 'ClientRead' "
            "AND a.state IN ('active', 'idle in transaction')")
            .arg(linkBounds().stalledWriterMs)
            .arg(kWriteLockClass)
            .arg(listed.join(QStringLiteral(", ")))
            .toUtf8();
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(nullptr, pq().PQclear);
    {
        const ReplyWatch watch(conn);
        r.reset(pq().PQexec(conn, sql.constData()));
    }
    if (pq().PQresultStatus(r.get()) != PGRES_TUPLES_OK || pq().PQntuples(r.get()) != 1) {
        look.failed = true;
        return look;
    }
    look.ended = QByteArray(pq().PQgetvalue(r.get(), 0, 0)).toInt();
    look.onClient = QByteArray(pq().PQgetvalue(r.get(), 0, 1)).toInt();
    look.idleOnClient = QByteArray(pq().PQgetvalue(r.get(), 0, 2)).toInt();
    return look;
}

bool waitAgainForWriteLock(PGconn* conn, const std::vector<int>& keys, int& looks, WriteLockLook& look)
{
    // A wait that began before the holder stalled sees it stalled for the bound by the end
    // of the next one, when the bound is not longer than the wait: two looks at most.
    if (++looks > 2) return false;
    look = lookAtWriteLockHolders(conn, keys);
    return look.ended > 0 || (look.onClient > 0 && looks == 1);
}

int writeLockFreedWithinS(const WriteLockLook& look)
{
    if (look.failed || look.onClient == 0 || look.onClient != look.idleOnClient) return 0;
    return (linkBounds().idleInTransactionMs + 999) / 1000;
}

}  // namespace Db::detail
