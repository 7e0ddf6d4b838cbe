#pragma once
// Inside the data layer only: libpq, the library Qt's PostgreSQL driver speaks through,
// for the calls the data layer makes on a server connection itself. It is loaded the
// first time a server connection needs it (by then the driver has loaded it): a program
// on the folder's files never loads it, nor the libraries it brings.
#include <libpq-fe.h>

namespace Db::detail {

struct Pq {
    decltype(&::PQbackendPID) PQbackendPID = nullptr;
    decltype(&::PQclear) PQclear = nullptr;
    decltype(&::PQcmdStatus) PQcmdStatus = nullptr;
    decltype(&::PQcmdTuples) PQcmdTuples = nullptr;
    decltype(&::PQenterPipelineMode) PQenterPipelineMode = nullptr;
    decltype(&::PQerrorMessage) PQerrorMessage = nullptr;
    decltype(&::PQexec) PQexec = nullptr;
    decltype(&::PQexitPipelineMode) PQexitPipelineMode = nullptr;
    decltype(&::PQfname) PQfname = nullptr;
    decltype(&::PQfreemem) PQfreemem = nullptr;
    decltype(&::PQftype) PQftype = nullptr;
    decltype(&::PQgetResult) PQgetResult = nullptr;
    decltype(&::PQgetisnull) PQgetisnull = nullptr;
    decltype(&::PQgetlength) PQgetlength = nullptr;
    decltype(&::PQgetvalue) PQgetvalue = nullptr;
    decltype(&::PQnfields) PQnfields = nullptr;
    decltype(&::PQntuples) PQntuples = nullptr;
    decltype(&::PQpipelineSync) PQpipelineSync = nullptr;
    decltype(&::PQresultErrorField) PQresultErrorField = nullptr;
    decltype(&::PQresultErrorMessage) PQresultErrorMessage = nullptr;
    decltype(&::PQresultStatus) PQresultStatus = nullptr;
    decltype(&::PQsendPrepare) PQsendPrepare = nullptr;
    decltype(&::PQsendQueryParams) PQsendQueryParams = nullptr;
    decltype(&::PQsendQueryPrepared) PQsendQueryPrepared = nullptr;
    decltype(&::PQsocket) PQsocket = nullptr;
    decltype(&::PQstatus) PQstatus = nullptr;
    decltype(&::PQtransactionStatus) PQtransactionStatus = nullptr;
    decltype(&::PQunescapeBytea) PQunescapeBytea = nullptr;
    decltype(&::PQmakeEmptyPGresult) PQmakeEmptyPGresult = nullptr;
    decltype(&::PQsetResultAttrs) PQsetResultAttrs = nullptr;
    decltype(&::PQsetvalue) PQsetvalue = nullptr;
};

// The library's calls. Throws DbError when it cannot be loaded.
const Pq& pq();

}  // namespace Db::detail
