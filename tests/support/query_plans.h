#pragma once
// The plans SQLite makes of the statements a piece of code runs: whether a listing reads
// its rows on an index, in the order asked for, or scans and sorts them.
#include "data/db.h"

#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>

#include <cstring>
#include <functional>

// The plan of each SELECT `run` prepares on `db` (an installation on the files), as it is
// prepared with its values still to be bound, one line per statement, its steps joined by
// " | ".
inline QStringList plansOf(QSqlDatabase db, const std::function<void()>& run)
{
    QStringList ran;
    sqlite3* handle = Db::sqliteHandle(db);
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* into, void* statement, void*) {
            const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            if (text && std::strncmp(text, "SELECT", 6) == 0) static_cast<QStringList*>(into)->append(text);
            return 0;
        },
        &ran);
    run();
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    QStringList plans;
    for (const QString& sql : ran) {
        QSqlQuery q = Db::exec(db, "EXPLAIN QUERY PLAN " + sql, QVariantList(sql.count(u'?')));
        QStringList steps;
        while (q.next()) steps << q.value(3).toString();
        plans << steps.join(" | ");
    }
    return plans;
}
