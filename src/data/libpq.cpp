/*
 * Loads libpq when first asked for, looks up each function by name and keeps the pointers in one
 * table that later calls return at once. The outcome of that single attempt lasts for the life of
 * the process: a caller gets either the complete table or, on every call, the same DbError.
 */
#include "data/libpq.h"

#include "data/db.h"

#include <QString>
#include <dlfcn.h>

namespace Db::detail {

namespace {
// F is deduced from the field, so the pointer takes the signature libpq-fe.h declares. Nothing
// ties the name to the field: each pair must be kept in step by hand.
template <class F>
bool resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}
}  // namespace

const Pq& pq()
{
    static const QString* error = nullptr;
    // The lambda returns normally even on failure: an exception leaving it would leave the static
    // uninitialised, and the next call would load again.
    static const Pq loaded = [] {
        Pq p;
        // Static because `error` points to it after the lambda has returned.
        static QString why;
        // The handle is never closed, since the pointers stay valid only while the library is
        // loaded.
        void* library = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            why = QStringLiteral("no se pudo cargar la biblioteca de PostgreSQL libpq.so.5: ") +
                  QString::fromLocal8Bit(dlerror());
            error = &why;
            return p;
        }
        // Stops at the first name not found and leaves the later fields null; `error` keeps that
        // partial table from callers.
        const bool all =
            resolve(library, "PQbackendPID", p.PQbackendPID) &&
            resolve(library, "PQclear", p.PQclear) &&
            resolve(library, "PQcmdStatus", p.PQcmdStatus) &&
            resolve(library, "PQcmdTuples", p.PQcmdTuples) &&
            resolve(library, "PQenterPipelineMode", p.PQenterPipelineMode) &&
            resolve(library, "PQerrorMessage", p.PQerrorMessage) &&
            resolve(library, "PQexec", p.PQexec) &&
            resolve(library, "PQexitPipelineMode", p.PQexitPipelineMode) &&
            resolve(library, "PQfname", p.PQfname) &&
            resolve(library, "PQfreemem", p.PQfreemem) &&
            resolve(library, "PQftype", p.PQftype) &&
            resolve(library, "PQgetResult", p.PQgetResult) &&
            resolve(library, "PQgetisnull", p.PQgetisnull) &&
            resolve(library, "PQgetlength", p.PQgetlength) &&
            resolve(library, "PQgetvalue", p.PQgetvalue) &&
            resolve(library, "PQnfields", p.PQnfields) &&
            resolve(library, "PQntuples", p.PQntuples) &&
            resolve(library, "PQpipelineSync", p.PQpipelineSync) &&
            resolve(library, "PQresultErrorField", p.PQresultErrorField) &&
            resolve(library, "PQresultErrorMessage", p.PQresultErrorMessage) &&
            resolve(library, "PQresultStatus", p.PQresultStatus) &&
            resolve(library, "PQsendPrepare", p.PQsendPrepare) &&
            resolve(library, "PQsendQueryParams", p.PQsendQueryParams) &&
            resolve(library, "PQsendQueryPrepared", p.PQsendQueryPrepared) &&
            resolve(library, "PQsocket", p.PQsocket) &&
            resolve(library, "PQstatus", p.PQstatus) &&
            resolve(library, "PQtransactionStatus", p.PQtransactionStatus) &&
            resolve(library, "PQunescapeBytea", p.PQunescapeBytea) &&
            resolve(library, "PQmakeEmptyPGresult", p.PQmakeEmptyPGresult) &&
            resolve(library, "PQsetResultAttrs", p.PQsetResultAttrs) && resolve(library, "PQsetvalue", p.PQsetvalue);
        if (!all) {
            why = QStringLiteral("la biblioteca de PostgreSQL libpq.so.5 no tiene las funciones que el programa usa");
            error = &why;
        }
        return p;
    }();
    if (error) throw DbError(QStringLiteral("abrir"), QStringLiteral("servidor"), *error);
    return loaded;
}

}  // namespace Db::detail
