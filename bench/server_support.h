#pragma once
// What the server benchmarks share: the server they run on, statements sent bare through
// libpq, and an installation made on the server in a database of its own.
//
// The server is the one MOSTRADOR_BENCH_SERVIDOR names ("equipo:puerto"; user
// MOSTRADOR_BENCH_USUARIO, "mostrador" unless set). A throwaway cluster serves, as the
// tests use it, in one shell (the optimised build of the benchmarks in build/bench):
//   source scripts/server-cluster; start_server_cluster durable
//   MOSTRADOR_BENCH_SERVIDOR=127.0.0.1:$SERVER_PORT QT_QPA_PLATFORM=offscreen
//       build/bench/bench/mostrador_bench --benchmark_filter=Server
//   stop_server_cluster
// Without the variable each server benchmark is skipped with that reason.
#include "base/state.h"
#include "data/db.h"
#include "data/db_server.h"
#include "data/installation.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

inline std::optional<Db::Server> benchServer()
{
    const QString at = qEnvironmentVariable("MOSTRADOR_BENCH_SERVIDOR");
    if (at.isEmpty()) return std::nullopt;
    const QString user = qEnvironmentVariable("MOSTRADOR_BENCH_USUARIO", QStringLiteral("mostrador"));
    QString why;
    std::optional<Db::Server> s = Db::parseServer(user + u'@' + at + QStringLiteral("/postgres"), &why);
    if (!s) std::fprintf(stderr, "bench: MOSTRADOR_BENCH_SERVIDOR: %s\n", qPrintable(why));
    return s;
}

// The bare connections, each with a serial of its own that no later connection gets.
inline std::map<PGconn*, std::uint64_t>& openConnections()
{
    static std::map<PGconn*, std::uint64_t> open;
    return open;
}

// A bare connection opened with `conninfo` (the process stops when it cannot open),
// to be closed by pgClose.
inline PGconn* pgOpen(const std::string& conninfo)
{
    static std::uint64_t opened = 0;
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "bench: %s\n", PQerrorMessage(c));
        std::abort();
    }
    openConnections()[c] = ++opened;
    return c;
}
inline void pgClose(PGconn* c)
{
    openConnections().erase(c);
    PQfinish(c);
}
inline std::uint64_t serialOf(PGconn* c)
{
    const auto at = openConnections().find(c);
    if (at == openConnections().end()) {
        std::fprintf(stderr, "bench: a bare connection not opened by pgOpen\n");
        std::abort();
    }
    return at->second;
}

// A statement through libpq: the text put in the server's words and its "?" numbered,
// prepared on the connection the first time it runs there (as the program's connection
// keeps its statements), its values sent as text (the server gives them the column's
// type), run with PQexecPrepared and its rows read through the result.
class PgStatement {
public:
    PgStatement(PGconn* c, const char* sql) : c_(c), name_(prepared(c, sql)) {}
    ~PgStatement() { PQclear(res_); }
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    PgStatement& text(int i, const QString& v) { return v.isNull() ? null(i) : set(i, v.toStdString()); }
    PgStatement& text(int i, const std::string& v) { return set(i, v); }
    PgStatement& blank(int i, const QString& v) { return set(i, v.toStdString()); }
    PgStatement& real(int i, double v)
    {
        char t[32];
        std::snprintf(t, sizeof t, "%.17g", v);
        return set(i, t);
    }
    PgStatement& whole(int i, qint64 v) { return set(i, std::to_string(v)); }
    PgStatement& null(int i)
    {
        slot(i) = std::nullopt;
        return *this;
    }

    bool first()
    {
        std::vector<const char*> values;
        for (const auto& v : values_) values.push_back(v ? v->c_str() : nullptr);
        PQclear(res_);
        res_ = PQexecPrepared(c_, name_.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(res_);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "bench: %s: %s\n", name_.c_str(), PQerrorMessage(c_));
            std::abort();
        }
        row_ = 0;
        return PQntuples(res_) > 0;
    }
    void finish()
    {
        PQclear(res_);
        res_ = nullptr;
    }
    double run()
    {
        double value = 0;
        if (first()) value = realAt(0);
        finish();
        return value;
    }
    QString textAt(int c) const { return QString::fromUtf8(PQgetvalue(res_, row_, c)); }
    // A number, or a truth value ("t" and "f") as 1 and 0.
    double realAt(int c) const
    {
        const char* v = PQgetvalue(res_, row_, c);
        if (v[0] == 't' && !v[1]) return 1;
        if (v[0] == 'f' && !v[1]) return 0;
        return std::strtod(v, nullptr);
    }

private:
    // The name of the statement on the connection, prepared there the first time. The
    // statements are known by the connection's serial (see pgOpen), never by its address:
    // a connection opened after another closed may get the same address, and none of the
    // other's statements.
    static const std::string& prepared(PGconn* c, const char* sql)
    {
        static std::map<std::pair<std::uint64_t, std::string>, std::string> made;
        auto [at, fresh] = made.try_emplace({serialOf(c), sql});
        if (fresh) {
            at->second = "base_" + std::to_string(made.size());
            const std::string text = Db::detail::serverStatement(QSqlDatabase(), QString::fromUtf8(sql)).toStdString();
            PGresult* r = PQprepare(c, at->second.c_str(), text.c_str(), 0, nullptr);
            if (PQresultStatus(r) != PGRES_COMMAND_OK) {
                std::fprintf(stderr, "bench: %s: %s\n", text.c_str(), PQerrorMessage(c));
                std::abort();
            }
            PQclear(r);
        }
        return at->second;
    }
    PgStatement& set(int i, std::string v)
    {
        slot(i) = std::move(v);
        return *this;
    }
    std::optional<std::string>& slot(int i)
    {
        if (int(values_.size()) < i) values_.resize(size_t(i));
        return values_[size_t(i - 1)];
    }

    PGconn* c_;
    const std::string& name_;
    std::vector<std::optional<std::string>> values_;
    PGresult* res_ = nullptr;
    int row_ = 0;
};

inline void pgExec(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "bench: %s: %s\n", sql, PQerrorMessage(c));
        std::abort();
    }
    PQclear(r);
}

// An installation of `kind` made on the server in a database of its own, the process
// logged in on it, the bare connection opened on it reaching `schemas`. Dropped at the end.
struct ServerInstallation {
    Db::Server at;
    QTemporaryDir dir;
    PGconn* bare = nullptr;
    QString database;  // of the installation's kind and the process: "mostrador_banco_1234"

    std::string schemas;
    Db::Server installed;  // the installation's database on the server

    // `name` tells apart the databases of installations alive at once in one process.
    ServerInstallation(const Db::Server& server, Installation::Kind kind, const char* reached,
                       const char* name = "banco")
        : at(server),
          database(QStringLiteral("mostrador_%1_%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid())),
          schemas(reached)
    {
        Db::dropServerDatabase(at, database);
        Db::createServerDatabase(at, database);
        Installation::NewInstallation install;
        install.kind = kind;
        install.adminPassword = QStringLiteral("ADMIN");
        install.masterPassword = QStringLiteral("MAESTRA");
        install.server = at;
        install.server.database = database;
        const Outcome made = Installation::create(dir.path(), install);
        if (!made) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(made.messages.join(u' ')));
            std::abort();
        }
        installed = install.server;
        logIn(installed);
        openBare(at.host.toStdString(), at.port, false);
    }
    // The process logged in on the installation, through `to`.
    void logIn(const Db::Server& to)
    {
        Db::setServer(to);
        g.ruta_datos = g.ruta_hotel = g.carpeta_programa = dir.path();
        g.nombre_usuario = QStringLiteral("ADMIN");
        g.nivel_usuario = 1;
        g.cod_local_predefinido = QStringLiteral("1");
        g.local_predefinido = QStringLiteral("PRINCIPAL");
        Db::setDataFolder(dir.path());
        Db::get(QStringLiteral("daz"));  // its schemas made and reached before the bare connection looks
    }
    // Puts the program's connections and the bare one through the relay listening on
    // 127.0.0.1:`relayPort`, both speaking plainly for it to read their statements (0:
    // straight to the server again, as the installation was made). Every connection of
    // the program is opened again.
    void route(int relayPort)
    {
        Db::Server to = installed;
        to.host = relayPort ? QStringLiteral("127.0.0.1") : at.host;
        to.port = relayPort ? relayPort : at.port;
        to.plain = relayPort ? true : at.plain;
        logIn(to);
        pgClose(bare);
        openBare(to.host.toStdString(), to.port, relayPort != 0);
    }
    void openBare(const std::string& host, int port, bool plain)
    {
        std::string conninfo = "host=" + host + " port=" + std::to_string(port) + " user=" + at.user.toStdString() +
                               " dbname=" + database.toStdString();
        if (plain) conninfo += " sslmode=disable";
        bare = pgOpen(conninfo);
        pgExec(bare, ("SET search_path = " + schemas + ", mostrador_sistema").c_str());
    }
    ~ServerInstallation()
    {
        pgClose(bare);
        Db::closeAll();
        Db::setServer({});
        Db::setDataFolder(QString());
        try {
            Db::dropServerDatabase(at, database);
        } catch (const DbError& e) {
            std::fprintf(stderr, "bench: %s\n", e.what());
        }
    }
    ServerInstallation(const ServerInstallation&) = delete;
    ServerInstallation& operator=(const ServerInstallation&) = delete;
};

// Runs `sql` with `params` (texts; the server gives them their types) through libpq and
// reads every cell of every row, as a listing reads them; the number of rows. The text is
// the one the program's connection `db` sends (a lone star is that table's own columns).
inline int pgRead(PGconn* c, QSqlDatabase db, const QString& sql, const QVariantList& params = {})
{
    static std::map<QString, std::string> made;
    auto [at, fresh] = made.try_emplace(sql);
    if (fresh) at->second = Db::detail::serverStatement(db, sql).toStdString();
    const std::string& text = at->second;
    std::vector<QByteArray> values;
    std::vector<const char*> pointers;
    for (const QVariant& v : params) values.push_back(v.toString().toUtf8());
    for (const QByteArray& v : values) pointers.push_back(v.constData());
    PGresult* r = PQexecParams(c, text.c_str(), int(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "bench: %s: %s\n", text.c_str(), PQerrorMessage(c));
        std::abort();
    }
    const int rows = PQntuples(r), columns = PQnfields(r);
    for (int i = 0; i < rows; ++i)
        for (int k = 0; k < columns; ++k) benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, i, k)));
    PQclear(r);
    return rows;
}

// The server benchmark's skip when no server is given.
inline std::optional<Db::Server> serverOrSkip(benchmark::State& state)
{
    std::optional<Db::Server> s = benchServer();
    if (!s) state.SkipWithError("sin servidor (MOSTRADOR_BENCH_SERVIDOR=equipo:puerto)");
    return s;
}

}  // namespace bench
