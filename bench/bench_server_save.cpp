// A 50-line Factura of the sales window saved on a PostgreSQL server (DocumentSave::run
// on the installation's server connection), on a shop with 100,000 products, each with
// a stock row in each of 3 stores, and a stock card of a million rows. Beside it, in the
// same run and taking turns which goes first, libpq on a connection of its own sending
// the same statements (in the server's words, as the program's connection sends them)
// in one transaction, holding the same write lock.
//
// The server is the one MOSTRADOR_BENCH_SERVIDOR names ("equipo:puerto"; user
// MOSTRADOR_BENCH_USUARIO, "mostrador" unless set), for instance the throwaway cluster of
// scripts/server-cluster. The installation is made in a database of its own there and
// dropped at the end. Without the variable the benchmark is skipped with that reason.
#include "common/db.h"
#include "common/installation.h"
#include "common/sql_dialect.h"
#include "common/state.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/save/save.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include "bench_support.h"
#include "bare_sale_save.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace Documents;

std::optional<Db::Server> benchServer()
{
    const QString at = qEnvironmentVariable("MOSTRADOR_BENCH_SERVIDOR");
    if (at.isEmpty()) return std::nullopt;
    const QString user = qEnvironmentVariable("MOSTRADOR_BENCH_USUARIO", QStringLiteral("mostrador"));
    QString why;
    std::optional<Db::Server> s = Db::parseServer(user + u'@' + at + QStringLiteral("/postgres"), &why);
    if (!s) std::fprintf(stderr, "bench: MOSTRADOR_BENCH_SERVIDOR: %s\n", qPrintable(why));
    return s;
}

// A statement through libpq: the text put in the server's words and its "?" numbered
// once per distinct text, its values sent as text (the server gives them the column's
// type), run with PQexecParams and its rows read through the result.
class PgStatement {
public:
    PgStatement(PGconn* c, const char* sql) : c_(c), sql_(serverText(sql)) {}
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
        res_ = PQexecParams(c_, sql_.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(res_);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "bench: %s: %s\n", sql_.c_str(), PQerrorMessage(c_));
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
    static const std::string& serverText(const char* sql)
    {
        static std::map<std::string, std::string> made;
        auto [at, fresh] = made.try_emplace(sql);
        if (fresh) {
            const std::string words = Dialect::forServer(QString::fromUtf8(sql)).toStdString();
            int n = 0;
            char quote = 0;
            for (char ch : words) {
                if (quote) {
                    if (ch == quote) quote = 0;
                } else if (ch == '\'' || ch == '"') {
                    quote = ch;
                } else if (ch == '?') {
                    at->second += '$' + std::to_string(++n);
                    continue;
                }
                at->second += ch;
            }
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
    const std::string& sql_;
    std::vector<std::optional<std::string>> values_;
    PGresult* res_ = nullptr;
    int row_ = 0;
};

void pgExec(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "bench: %s: %s\n", sql, PQerrorMessage(c));
        std::abort();
    }
    PQclear(r);
}

// The server side of the bare save: the transaction and the lock on the main database
// every save of the installation queues on.
struct ServerEngine {
    using Handle = PGconn*;
    using Statement = PgStatement;
    static void begin(PGconn* c)
    {
        pgExec(c, "BEGIN");
        pgExec(c, "SELECT pg_advisory_xact_lock(55, 1)");
    }
    static void commit(PGconn* c) { pgExec(c, "COMMIT"); }
};

// An installation made on the server in a database of its own, the process logged in on
// it; the shop's data written there, the bare connection opened on it. Dropped at the end.
struct ServerShop {
    Db::Server at;
    QTemporaryDir dir;
    PGconn* bare = nullptr;
    QString database = QStringLiteral("mostrador_banco_%1").arg(QCoreApplication::applicationPid());

    explicit ServerShop(const Db::Server& server) : at(server)
    {
        Db::dropServerDatabase(at, database);
        Db::createServerDatabase(at, database);
        Installation::NewInstallation install;
        install.kind = Installation::Kind::Shop;
        install.adminPassword = QStringLiteral("ADMIN");
        install.masterPassword = QStringLiteral("MAESTRA");
        install.server = at;
        install.server.database = database;
        const Outcome made = Installation::create(dir.path(), install);
        if (!made) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(made.messages.join(u' ')));
            std::abort();
        }
        Db::setServer(install.server);
        g.ruta_datos = g.ruta_hotel = g.carpeta_programa = dir.path();
        g.nombre_usuario = QStringLiteral("ADMIN");
        g.nivel_usuario = 1;
        g.cod_local_predefinido = QStringLiteral("1");
        g.local_predefinido = QStringLiteral("PRINCIPAL");
        Db::setDataFolder(dir.path());
        Db::get(QStringLiteral("daz"));  // its schemas made and reached before the bare connection looks

        const std::string conninfo = "host=" + at.host.toStdString() + " port=" + std::to_string(at.port) +
                                     " user=" + at.user.toStdString() + " dbname=" + database.toStdString();
        bare = PQconnectdb(conninfo.c_str());
        if (PQstatus(bare) != CONNECTION_OK) {
            std::fprintf(stderr, "bench: %s\n", PQerrorMessage(bare));
            std::abort();
        }
        pgExec(bare, "SET search_path = daz, public");
        fill();
    }
    ~ServerShop()
    {
        PQfinish(bare);
        Db::closeAll();
        Db::setServer({});
        Db::setDataFolder(QString());
        try {
            Db::dropServerDatabase(at, database);
        } catch (const DbError& e) {
            std::fprintf(stderr, "bench: %s\n", e.what());
        }
    }
    ServerShop(const ServerShop&) = delete;
    ServerShop& operator=(const ServerShop&) = delete;

    // The same shop as the SQLite save's benchmark: half the sub-categories supplies, every
    // product with its stock in the three stores, about five years of stock card.
    void fill()
    {
        for (const char* sql : {
                 "BEGIN",
                 "DELETE FROM locales",
                 "INSERT INTO locales (cod_local, local, direcc) VALUES ('1', 'PRINCIPAL', ' '), ('2', 'SUCURSAL', "
                 "' '), ('3', 'DEPOSITO', ' ')",
                 "INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('1', 'CAJA', 12)",
                 "INSERT INTO medidas_compras (medida_compra, descripcion, cantidad) VALUES ('1', 'CAJA', 12)",
                 "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'LUIS PAZ')",
                 "INSERT INTO caja_almacen (fecha, ingreso, total, mov) VALUES (46000, 100, 100, 'inicio')",
                 "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_compra, medida_venta) "
                 "SELECT 'SUBGRUPO ' || s, CASE WHEN s % 2 = 1 THEN 'INSUMOS' ELSE 'OTROS' END, 'Soles', 'Soles', "
                 "'1', '1' FROM generate_series(0, 199) s",
                 "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, pc, pv) "
                 "SELECT 'P' || lpad(i::text, 6, '0'), CASE WHEN i % 2 = 1 THEN 'INSUMOS' ELSE 'OTROS' END, "
                 "'SUBGRUPO ' || (i % 200), 'PRODUCTO ' || lpad(((i * 7919) % 100000)::text, 6, '0'), 1.5, 2.5 "
                 "FROM generate_series(0, 99999) i",
                 "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                 "stock_actual_unid, stk2) SELECT a.id_articulo, l.c, '1', a.grupo, a.subgrupo, 1000000, 0, 3 "
                 "FROM articulos a CROSS JOIN (VALUES ('1'), ('2'), ('3')) l(c)",
                 "INSERT INTO movim_anglo (stk, cants, canti, id_artic, tipo, articulo, cantv, punitv, impv, puniti, "
                 "impi, punits, imps, fecha_tex, usuario, fecha_num, mes, anho, cliente, nro_doc, tipo_doc) "
                 "SELECT 'STK1', 99, 100, 'P' || lpad(p::text, 6, '0'), 'venta', 'PRODUCTO ' || "
                 "lpad(((p * 7919) % 100000)::text, 6, '0'), 1, 2.5, 2.5, 1.5, 150, 1.5, 148.5, to_char(d, "
                 "'DD/MM/YYYY'), 'ADMIN', to_char(d, 'YYYYMMDD'), to_char(d, 'MM'), to_char(d, 'YYYY'), 'CLIENTE', "
                 "1 + i / 10, 'F' FROM (SELECT i, (i * 7) % 100000 AS p, DATE '2021-01-01' + i / 550 AS d "
                 "FROM generate_series(0, 999999) i) s",
                 "COMMIT",
                 "ANALYZE",
             })
            pgExec(bare, sql);
    }
};

}  // namespace

static void BM_ServerFacturaSaved(benchmark::State& state)
{
    const std::optional<Db::Server> server = benchServer();
    if (!server) {
        state.SkipWithError("sin servidor (MOSTRADOR_BENCH_SERVIDOR=equipo:puerto)");
        return;
    }
    ServerShop shop(*server);
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const DocWindowProfile& profile = *profileOf(Win::frm_busq_venta);
    int round = 0;
    DocumentState doc, bareDoc;
    const auto next = [&] {
        doc = spreadFactura(round);
        bareDoc = spreadFactura(round);
        ++round;
    };
    const auto program = [&] { return savedFactura(db, profile, doc); };
    const auto baseline = [&] {
        return bareSaleSave<ServerEngine>(shop.bare, bareDoc, Totals::compute(totalsInput(bareDoc)));
    };
    reportWithin(state,
                 "Factura de 50 lineas grabada en el servidor PostgreSQL, productos repartidos (100.000 productos, "
                 "1.000.000 filas de kardex)",
                 takeTurns(state, program, baseline, next), 50, 1.3);
}
BENCHMARK(BM_ServerFacturaSaved)->Iterations(100)->Unit(benchmark::kMillisecond);
