// The data layer on a PostgreSQL server: what the programs rely on from the files holds
// on the server too. These tests run where the test fixtures make their installations
// on a server (MOSTRADOR_TEST_SERVIDOR, as scripts/test sets it).
#include "base/outcome.h"
#include "data/db.h"
#include "data/db_server.h"
#include "data/installation.h"
#include "data/schemas.h"
#include "data/server_access.h"
#include "data/server_move.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "earlier_cards.h"
#include "earlier_server.h"
#include "support/installation_folder.h"
#include "support/joint_save.h"
#include "support/relay.h"
#include "support/short_busy_wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {
class ServerDbTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        if (!Db::server().isSet()) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    void TearDown() override
    {
        Db::close(QStringLiteral("pc2"));
        InstallationFolderTest::TearDown();
    }
};

int count(QSqlDatabase db, const QString& table)
{
    return Db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

const QString kInsertMenu = QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES (?, ?, 1)");

}  // namespace

TEST(ServerSetting, TheServerIsNamedWithoutItsPassword)
{
    const struct {
        const char* text;
        bool reads;
        const char* again;  // as text() writes it back
    } cases[] = {
        {"mostrador@192.168.1.10:5433/hotel", true, "mostrador@192.168.1.10:5433/hotel"},
        {"servidor.local/tienda_1", true, "servidor.local:5432/tienda_1"},
        {"mostrador:secreto@192.168.1.10/hotel", false, ""},
        {"192.168.1.10:5432", false, ""},
        {"a@b:99999/c", false, ""},
        {"a@b/c; DROP", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString why;
        const std::optional<Db::Server> s = Db::parseServer(QString::fromUtf8(c.text), &why);
        EXPECT_EQ(s.has_value(), c.reads) << why.toStdString();
        if (s) {
            EXPECT_EQ(s->text(), QString::fromUtf8(c.again));
        } else {
            EXPECT_FALSE(why.isEmpty());
        }
    }
    QString why;
    Db::parseServer(QStringLiteral("mostrador:secreto@equipo/hotel"), &why);
    EXPECT_EQ(why, QStringLiteral("la clave del servidor no se escribe aqui: va en el archivo de claves de PostgreSQL "
                                  "(~/.pgpass o PGPASSFILE) o en PGPASSWORD"));
}

TEST_F(ServerDbTest, EveryDatabaseIsASchemaAtItsLatestVersionWithTheFirstUser)
{
    for (const QString& name : Db::databaseNames()) {
        SCOPED_TRACE(name.toStdString());
        QSqlDatabase db = Db::get(name);
        EXPECT_TRUE(Db::isServer(db));
        EXPECT_EQ(Db::schemaVersion(db), int(schemaMigrations(name).size()));
    }
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    EXPECT_EQ(Db::scalar(daz, QStringLiteral("SELECT identificacion FROM usuarios WHERE derechos = 1")).toString(),
              QStringLiteral("ADMIN"));
    EXPECT_TRUE(Db::tableExists(daz, QStringLiteral("ALMACEN")));
    EXPECT_FALSE(Db::tableExists(daz, QStringLiteral("rutas_de_red")));  // red1's, not daz's
    EXPECT_EQ(Installation::loadSettings(folder()).servidor, Db::server().text());
}

TEST_F(ServerDbTest, TextComparesAndSearchesWithoutRegardToCase)
{
    QSqlDatabase db = Db::get(QStringLiteral("menu"));
    for (const char* d : {"Reportes", "reportes diarios", "Caja"})
        Db::exec(db, kInsertMenu, {QString::fromUtf8(d), QStringLiteral("x")});
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM tabla1 WHERE descripcion = ?"),
                         {QStringLiteral("REPORTES")})
                  .toInt(),
              1);
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM tabla1 WHERE descripcion LIKE ? ESCAPE '\\'"),
                         {Db::likePrefix(QStringLiteral("REPORTES"))})
                  .toInt(),
              2);
    // The unique pair (descripcion, submenu) ignores case, as the file's does.
    EXPECT_THROW(Db::exec(db, kInsertMenu, {QStringLiteral("CAJA"), QStringLiteral("X")}), DbError);
    QStringList order;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT descripcion FROM tabla1 ORDER BY descripcion COLLATE NOCASE"));
    while (q.next()) order << q.value(0).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Caja"), QStringLiteral("Reportes"), QStringLiteral("reportes diarios")}));
}

TEST_F(ServerDbTest, ValuesReadBackAsTheyReadFromTheFiles)
{
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo) VALUES (?)"), {QStringLiteral("BEBIDAS")});
    // Rows keep the order they were written in, by rowid.
    Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo) VALUES (?)"), {QStringLiteral("ABARROTES")});
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT grupo FROM grupos ORDER BY rowid LIMIT 1")).toString(),
              QStringLiteral("BEBIDAS"));
    Db::exec(db, QStringLiteral("DELETE FROM grupos WHERE grupo = 'ABARROTES'"));
    // Money as the same double, sums of whole numbers as numbers, truth values as 0 or 1.
    const QVariantList row = [&] {
        QSqlQuery r = Db::exec(db, QStringLiteral("SELECT CAST(? AS REAL), total(x), sum(n), ? FROM (SELECT 0.1 AS x, "
                                                  "2 AS n UNION ALL SELECT 0.2, 3) s"),
                               {12.34, true});
        r.next();
        return QVariantList{r.value(0), r.value(1), r.value(2), r.value(3)};
    }();
    EXPECT_EQ(row[0].toDouble(), 12.34);
    EXPECT_EQ(row[1].toDouble(), 0.1 + 0.2);
    EXPECT_EQ(row[2].toLongLong(), 5);
    EXPECT_EQ(row[3].toString(), QStringLiteral("1"));

    // The large reads give the texts QSqlQuery gives.
    QStringList columns, texts;
    Db::readText(db, QStringLiteral("SELECT grupo, CAST(? AS REAL), NULL, 7 FROM grupos"), QStringLiteral("grupos"),
                 Db::TextRead{{2.5}, nullptr, &columns}, [&](const Db::TextRow& r) {
                     for (int c = 0; c < r.count(); ++c) texts << (r.isNull(c) ? QStringLiteral("<null>") : r.text(c));
                     EXPECT_TRUE(r.isNumber(1));
                     EXPECT_EQ(QString::fromUtf8(r.utf8(0).toByteArray()), QStringLiteral("BEBIDAS"));
                 });
    EXPECT_EQ(texts, (QStringList{QStringLiteral("BEBIDAS"), QStringLiteral("2.5"), QStringLiteral("<null>"),
                                  QStringLiteral("7")}));
    EXPECT_EQ(columns.value(0), QStringLiteral("grupo"));
}

// On both engines: a text or a number cast to a number reads as the files read it (the
// number a text starts with, 0 when none, never an error; a whole number by truncation).
TEST_F(MainDatabaseTest, ACastToANumberReadsAsTheFilesReadIt)
{
    Db::exec(db, QStringLiteral("INSERT INTO locales (cod_local, local) VALUES (?, 'L')"), {QStringLiteral(" 4b")});
    const struct {
        QVariant value;
        double real;
        qlonglong whole;
    } cases[] = {
        {QStringLiteral("4b"), 4, 4},          {QStringLiteral("A1"), 0, 0},
        {QStringLiteral(" 3"), 3, 3},          {QStringLiteral("0.0"), 0, 0},
        {QStringLiteral("-3.9kg"), -3.9, -3},  {QStringLiteral("1e3"), 1000, 1},
        {QStringLiteral("10:30:00"), 10, 10},  {QStringLiteral("99999999999999999999"), 1e20, 9223372036854775807LL},
        {2.7, 2.7, 2},                         {-2.7, -2.7, -2},
        {qlonglong(12), 12, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        QSqlQuery q = Db::exec(db, QStringLiteral("SELECT CAST(? AS REAL), CAST(? AS INTEGER)"), {c.value, c.value});
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), c.real);
        EXPECT_EQ(q.value(1).toLongLong(), c.whole);
    }
    QSqlQuery column = Db::exec(
        db, QStringLiteral("SELECT CAST(cod_local AS REAL), CAST(cod_local AS INTEGER), CAST(NULL AS INTEGER), "
                           "CAST(CAST(NULL AS REAL) AS INTEGER) FROM locales WHERE CAST(cod_local AS REAL) = 4"));
    ASSERT_TRUE(column.next());
    EXPECT_EQ(column.value(0).toDouble(), 4.0);
    EXPECT_EQ(column.value(1).toLongLong(), 4);
    EXPECT_TRUE(column.value(2).isNull());
    EXPECT_TRUE(column.value(3).isNull());  // a real that is NULL stays NULL
}

TEST_F(ServerDbTest, ListingsShowTheFilesColumnsByTheNamesTheStatementWrites)
{
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo) VALUES (?)"), {QStringLiteral("BEBIDAS")});
    // Every column of a table, as the file lists them: the server's own rowid is not one.
    QStringList own, listed;
    QSqlQuery info = Db::exec(db, QStringLiteral("PRAGMA table_info(grupos)"));
    while (info.next()) own << info.value(1).toString();
    ASSERT_FALSE(own.isEmpty());
    Db::readText(db, QStringLiteral("SELECT * FROM grupos ORDER BY rowid"), QStringLiteral("grupos"),
                 Db::TextRead{{}, nullptr, &listed}, [](const Db::TextRow&) {});
    EXPECT_EQ(listed, own);
    const QSqlRecord record = Db::exec(db, QStringLiteral("SELECT * FROM grupos WHERE grupo = ?"),
                                       {QStringLiteral("BEBIDAS")}).record();
    EXPECT_EQ(record.count(), own.size());
    EXPECT_EQ(record.indexOf(QStringLiteral("rowid")), -1);
    // So does a star beside other columns.
    const QSqlRecord beside = Db::exec(db, QStringLiteral("SELECT grupos.grupo AS primero, * FROM grupos")).record();
    EXPECT_EQ(beside.count(), own.size() + 1);
    EXPECT_EQ(beside.indexOf(QStringLiteral("rowid")), -1);
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT group_concat(DISTINCT g) FROM (SELECT 'a' AS g UNION ALL "
                                            "SELECT 'a' UNION ALL SELECT 'b' ORDER BY 1)"))
                  .toString(),
              QStringLiteral("a,b"));
    // Aliases keep the letters they are written in.
    QStringList aliases;
    Db::readText(db, QStringLiteral("SELECT grupo AS Grupo, count(*) AS \"Total Filas\" FROM grupos GROUP BY grupo"),
                 QStringLiteral("grupos"), Db::TextRead{{}, nullptr, &aliases}, [](const Db::TextRow&) {});
    EXPECT_EQ(aliases, (QStringList{QStringLiteral("Grupo"), QStringLiteral("Total Filas")}));
    // A star lists a view's columns as its creation wrote them (capitals too), then the
    // statement's own.
    QStringList starred;
    Db::readText(db, QStringLiteral("SELECT *, importe FROM movimientos2a WHERE 0"), QStringLiteral("movimientos2a"),
                 Db::TextRead{{}, nullptr, &starred}, [](const Db::TextRow&) {});
    ASSERT_EQ(starred.size(), 22);
    EXPECT_EQ(starred.mid(13, 2), (QStringList{QStringLiteral("nro_guia"), QStringLiteral("STK")}));
    EXPECT_EQ(starred.last(), QStringLiteral("importe"));
    // Whole numbers written into text, as SQLite's printf writes them.
    const struct {
        const char* sql;
        const char* text;
    } printed[] = {
        {"SELECT printf('%02d:%02d:%02d', 8, 5, 0)", "08:05:00"},
        {"SELECT printf('%d|%3d|%03d|%%|%d', -5, 7, -5, 123456)", "-5|  7|-05|%|123456"},
        {"SELECT printf('%02d', CAST('7' AS INTEGER))", "07"},
    };
    for (const auto& c : printed) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(Db::scalar(db, QString::fromUtf8(c.sql)).toString(), QString::fromUtf8(c.text));
    }
}

TEST_F(ServerDbTest, AJointSaveWritesBothDatabasesOrNeither)
{
    QSqlDatabase db = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    expectJointSavesWriteBothOrNeither(db, red1);
    // A name both databases have is each one's by its qualified name.
    Db::exec(red1, QStringLiteral("INSERT INTO almacen (codigo, nombre) VALUES ('1', 'SABANA')"));
    EXPECT_EQ(count(db, QStringLiteral("red1.almacen")), 1);
    EXPECT_EQ(count(db, QStringLiteral("almacen")), 0);
}

TEST_F(ServerDbTest, AFailureHalfWayLeavesNothingAndACaughtOneUndoesOnlyItself)
{
    QSqlDatabase db = Db::get(QStringLiteral("menu"));
    {
        Transaction outer(db);
        Db::exec(db, kInsertMenu, {QStringLiteral("outer"), QStringLiteral("x")});
        {
            Transaction inner(db);
            Db::exec(db, kInsertMenu, {QStringLiteral("inner"), QStringLiteral("x")});
        }
        outer.commit();
    }
    EXPECT_EQ(count(db, QStringLiteral("tabla1")), 1);
    // A failed statement the caller caught undoes only itself, as in the files: the
    // transaction goes on, and what came before it and after it is saved.
    {
        Transaction tx(db);
        Db::exec(db, kInsertMenu, {QStringLiteral("a"), QStringLiteral("b")});
        EXPECT_THROW(Db::exec(db, QStringLiteral("INSERT INTO no_such_table VALUES (1)")), DbError);
        EXPECT_THROW(Db::scalar(db, QStringLiteral("SELECT count(*) FROM no_such_table")), DbError);
        Db::exec(db, kInsertMenu, {QStringLiteral("c"), QStringLiteral("d")});
        tx.commit();
    }
    EXPECT_EQ(count(db, QStringLiteral("tabla1")), 3);
    EXPECT_EQ(Db::openTransactions(), 0);
}

// A save's cached statements keep to the same guard: one that fails undoes only itself,
// between statements sent the other way, as in the files. What the cache prepared on the
// connection runs again in the next save, and after the connection is opened again (a new
// session, which has none of it). A transaction a failure left broken is refused at its
// commit and saves nothing.
TEST_F(ServerDbTest, CachedStatementsUndoOnlyThemselvesAndOutliveTheirSave)
{
    const QString table = QStringLiteral("tabla1");
    const QString countOf = QStringLiteral("SELECT count(*) FROM tabla1 WHERE submenu = ?");
    int round = 0;
    for (const char* opening : {"first", "again in the same session", "after opening it again"}) {
        SCOPED_TRACE(opening);
        // Each round's own entries: a menu entry's name is unique within its menu.
        const auto entry = [&](const char* name) { return QStringLiteral("%1%2").arg(QLatin1String(name)).arg(round); };
        ++round;
        if (QLatin1String(opening) == QLatin1String("after opening it again")) Db::close(QStringLiteral("menu"));
        QSqlDatabase db = Db::get(QStringLiteral("menu"));
        const int before = count(db, table);
        const int sBefore = Db::scalar(db, countOf, {QStringLiteral("s")}).toInt();
        {
            Transaction tx(db);
            Db::StatementCache statements(db);
            EXPECT_EQ(Db::Cached::Run(db, kInsertMenu, table).text(entry("a")).text(QStringLiteral("s")).exec(),
                      1);
            EXPECT_THROW(Db::Cached::Run(db, QStringLiteral("INSERT INTO no_such_table VALUES (?)"), table).whole(1).exec(),
                         DbError);
            Db::exec(db, kInsertMenu, {entry("b"), QStringLiteral("s")});
            EXPECT_THROW(Db::Cached::rows(db, QStringLiteral("SELECT count(*) FROM no_such_table"), {}, table), DbError);
            EXPECT_EQ(Db::Cached::scalar(db, countOf, {QStringLiteral("s")}, table).toInt(), sBefore + 2);
            Db::Cached::Run(db, kInsertMenu, table).text(entry("c")).text(QStringLiteral("t")).exec();
            EXPECT_EQ(statements.prepared(), 2);  // the insert and the count; what failed is not kept
            tx.commit();
        }
        EXPECT_EQ(count(db, table), before + 3);
        try {
            Transaction tx(db);
            Db::StatementCache statements(db);
            Db::Cached::Run(db, kInsertMenu, table).text(entry("d")).text(QStringLiteral("u")).exec();
            // A script runs without a savepoint of its own: its failure breaks the transaction.
            EXPECT_THROW(Db::runScript(db, QStringLiteral("INSERT INTO no_such_table VALUES (1)"), table), DbError);
            tx.commit();
            ADD_FAILURE() << "a broken transaction was committed";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.lost);
        }
        EXPECT_EQ(count(db, table), before + 3);
        EXPECT_EQ(Db::openTransactions(), 0);
    }
}

namespace {
const QString kCountOf = QStringLiteral("SELECT count(*) FROM tabla1 WHERE submenu = ?");

// A transaction of a save: it begins with its first statement, its statements cached.
struct SaveScope {
    explicit SaveScope(QSqlDatabase db)
        : tx(db, Transaction::Wait::UpToTimeout, Transaction::Begin::WithFirstStatement), statements(db)
    {
    }
    Transaction tx;
    Db::StatementCache statements;
};
}  // namespace

// On both engines: a write left for later is there for every statement after it, whichever
// road that statement takes (a cached read, Db::exec), and goes with the commit. One that
// fails is the failure the same write gives run at once, its step, table and words: at once
// on the files, at the next statement on the server; leaving the transaction with it saves
// nothing of the transaction.
TEST_F(MainDatabaseTest, AWriteLeftForLaterIsSeenInOrderAndOneThatFailsIsItsOwnFailure)
{
    QSqlDatabase menu = Db::get(QStringLiteral("menu"));
    const QString table = QStringLiteral("tabla1");
    const int before = count(menu, table);
    {
        SaveScope save(menu);
        Db::Cached::later(menu, kInsertMenu, {QStringLiteral("uno"), QStringLiteral("orden")}, table);
        EXPECT_EQ(Db::Cached::scalar(menu, kCountOf, {QStringLiteral("orden")}, table).toInt(), 1);
        Db::Cached::later(menu, QStringLiteral("UPDATE tabla1 SET submenu = ? WHERE descripcion = ?"),
                          {QStringLiteral("orden2"), QStringLiteral("uno")}, table);
        Db::Cached::Run(menu, kInsertMenu, table).text(QStringLiteral("dos")).text(QStringLiteral("orden2")).later();
        EXPECT_EQ(Db::scalar(menu, kCountOf, {QStringLiteral("orden2")}).toInt(), 2);
        Db::Cached::later(menu, kInsertMenu, {QStringLiteral("tres"), QStringLiteral("orden2")}, table);
        save.tx.commit();
    }
    EXPECT_EQ(count(menu, table), before + 3);
    EXPECT_EQ(Db::scalar(menu, kCountOf, {QStringLiteral("orden2")}).toInt(), 3);

    // "uno" is in menu "orden2" already: the same write run at once.
    std::optional<DbError> atOnce;
    try {
        SaveScope save(menu);
        Db::Cached::rows(menu, kInsertMenu, {QStringLiteral("uno"), QStringLiteral("orden2")}, table);
    } catch (const DbError& e) {
        atOnce = e;
    }
    ASSERT_TRUE(atOnce);
    try {
        SaveScope save(menu);
        Db::Cached::later(menu, kInsertMenu, {QStringLiteral("cuatro"), QStringLiteral("orden2")}, table);
        Db::Cached::later(menu, kInsertMenu, {QStringLiteral("uno"), QStringLiteral("orden2")}, table);
        Db::Cached::later(menu, kInsertMenu, {QStringLiteral("cinco"), QStringLiteral("orden2")}, table);
        Db::Cached::scalar(menu, kCountOf, {QStringLiteral("orden2")}, table);
        save.tx.commit();
        ADD_FAILURE() << "a write that failed was saved";
    } catch (const DbError& e) {
        EXPECT_EQ(e.step, atOnce->step);
        EXPECT_EQ(e.table, atOnce->table);
        EXPECT_EQ(e.detail, atOnce->detail);
        EXPECT_EQ(e.busy, atOnce->busy);
        EXPECT_EQ(e.lost, atOnce->lost);
    }
    EXPECT_EQ(count(menu, table), before + 3);
    EXPECT_EQ(Db::openTransactions(), 0);
}

// The statements for many rows and many keys give the same rows, in the same order, in a
// save and outside one, on both engines, past the most a statement carries. On the files
// a save prepares one statement for all its rows and one for all its keys, whatever their
// number: a save's cache lives for that save, and a statement of many rows prepared anew
// at each save cost it more than it spared.
TEST_F(MainDatabaseTest, ManyRowsAndManyKeysReadAndWriteAlikeInAndOutOfASave)
{
    QSqlDatabase menu = Db::get(QStringLiteral("menu"));
    const QString table = QStringLiteral("tabla1");
    const int rows = Db::Cached::kBatchRows + 30;
    const QString level = QStringLiteral("SELECT derechos FROM tabla1 WHERE descripcion = ? AND submenu = ?");
    const QString name = QStringLiteral("SELECT submenu FROM tabla1 WHERE descripcion = ? AND submenu = ?");
    for (const bool inASave : {false, true}) {
        SCOPED_TRACE(inASave ? "in a save" : "outside a save");
        const QString menuName = inASave ? QStringLiteral("lote_guardado") : QStringLiteral("lote");
        std::optional<SaveScope> save;
        if (inASave) save.emplace(menu);
        Db::Cached::Insert insert(menu, QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos)"), 3, table);
        for (int r = 0; r < rows; ++r) insert.row({QStringLiteral("fila %1").arg(r), menuName, r});
        insert.finish();
        std::vector<QVariantList> keys;
        for (int r = 0; r < rows; ++r) keys.push_back({QStringLiteral("fila %1").arg(r), menuName,
                                                        QStringLiteral("fila %1").arg(r), menuName});
        keys.insert(keys.begin() + 40, {QStringLiteral("no hay"), menuName, QStringLiteral("no hay"), menuName});
        const std::vector<QVariantList> read = Db::Cached::eachKey(menu, {level, name}, keys, table);
        if (save) {
            if (!Db::isServer(menu)) {
                EXPECT_EQ(save->statements.prepared(), 2);
            }
            save->tx.commit();
            save.reset();
        }
        ASSERT_EQ(read.size(), size_t(rows + 1));
        EXPECT_TRUE(read[40].at(0).isNull());
        EXPECT_TRUE(read[40].at(1).isNull());
        for (size_t k = 0; k < read.size(); ++k) {
            if (k == 40) continue;
            SCOPED_TRACE(k);
            // Each key's answers are that key's row.
            EXPECT_EQ(read[k].at(0).toLongLong(), qint64(k < 40 ? k : k - 1));
            EXPECT_EQ(read[k].at(1).toString(), menuName);
        }
        EXPECT_EQ(Db::scalar(menu, kCountOf, {menuName}).toInt(), rows);
    }
    EXPECT_EQ(Db::openTransactions(), 0);
}

// On the server, a transaction whose queued write failed is broken whole, also for a
// caller that caught the failure: every statement after it, and the commit, throw that
// failure again, and nothing of the transaction is saved.
TEST_F(ServerDbTest, ATransactionWhoseQueuedWriteFailedTakesNothingMoreAndSavesNothing)
{
    QSqlDatabase menu = Db::get(QStringLiteral("menu"));
    const QString table = QStringLiteral("tabla1");
    Db::exec(menu, kInsertMenu, {QStringLiteral("uno"), QStringLiteral("roto")});
    const int before = count(menu, table);
    {
        SaveScope save(menu);
        Db::Cached::later(menu, kInsertMenu, {QStringLiteral("dos"), QStringLiteral("roto")}, table);
        Db::Cached::later(menu, kInsertMenu, {QStringLiteral("uno"), QStringLiteral("roto")}, table);
        EXPECT_THROW(Db::Cached::scalar(menu, kCountOf, {QStringLiteral("roto")}, table), DbError);
        for (const auto& next : std::vector<std::function<void()>>{
                 [&] { Db::Cached::scalar(menu, kCountOf, {QStringLiteral("roto")}, table); },
                 [&] { Db::exec(menu, kInsertMenu, {QStringLiteral("tres"), QStringLiteral("roto")}); },
                 [&] { save.tx.commit(); }}) {
            try {
                next();
                ADD_FAILURE() << "a broken transaction took a statement";
            } catch (const DbError& e) {
                EXPECT_EQ(e.table, table) << e.what();
                EXPECT_FALSE(e.ofTheConnection()) << e.what();
            }
        }
    }
    EXPECT_EQ(count(menu, table), before);
    EXPECT_EQ(Db::openTransactions(), 0);
}

namespace {
// The menu database reached through a relay that counts the round trips and can cut the link.
class RelayedServerDbTest : public ServerDbTest {
protected:
    void SetUp() override
    {
        ServerDbTest::SetUp();
        if (IsSkipped()) return;
        direct_ = Db::server();
        relay_ = std::make_unique<Relay>(direct_.host, direct_.port);
        Db::setServer(throughRelay(direct_, *relay_));
        Db::close(QStringLiteral("menu"));  // opened again through the relay
        menu_ = Db::get(QStringLiteral("menu"));
    }
    void TearDown() override
    {
        menu_ = QSqlDatabase();
        if (relay_) {
            relay_->forward();
            Db::close(QStringLiteral("menu"));
            Db::setServer(direct_);
        }
        ServerDbTest::TearDown();
    }
    Db::Server direct_;
    std::unique_ptr<Relay> relay_;
    QSqlDatabase menu_;
};
}  // namespace

// The beginning of a save, its first read and the writes before it go in one round trip;
// the writes after its last read go with its commit in one more.
TEST_F(RelayedServerDbTest, QueuedWritesGoWithTheNextReadAndWithTheCommit)
{
    const QString table = QStringLiteral("tabla1");
    count(menu_, table);  // the link is open
    const int before = relay_->roundTrips();
    {
        SaveScope save(menu_);
        Db::Cached::later(menu_, kInsertMenu, {QStringLiteral("uno"), QStringLiteral("viaje")}, table);
        Db::Cached::later(menu_, kInsertMenu, {QStringLiteral("dos"), QStringLiteral("viaje")}, table);
        EXPECT_EQ(Db::Cached::scalar(menu_, kCountOf, {QStringLiteral("viaje")}, table).toInt(), 2);
        EXPECT_EQ(relay_->roundTrips() - before, 1);
        Db::Cached::later(menu_, kInsertMenu, {QStringLiteral("tres"), QStringLiteral("viaje")}, table);
        Db::Cached::later(menu_, QStringLiteral("DELETE FROM tabla1 WHERE descripcion = ? AND submenu = ?"),
                          {QStringLiteral("uno"), QStringLiteral("viaje")}, table);
        save.tx.commit();
    }
    EXPECT_EQ(relay_->roundTrips() - before, 2);
    EXPECT_EQ(Db::scalar(menu_, QStringLiteral("SELECT group_concat(descripcion) FROM (SELECT descripcion FROM tabla1 "
                                               "WHERE submenu = 'viaje' ORDER BY descripcion) t"))
                  .toString(),
              QStringLiteral("dos,tres"));
}

// Reads sent ahead come back together in the round trip of the first one asked for, each
// seeing the writes sent before it and none after; asked again they send nothing. One that
// fails breaks the save whole, and nothing of it is saved.
TEST_F(RelayedServerDbTest, ReadsSentAheadShareOneRoundTripAndSeeTheWritesBeforeThem)
{
    const QString table = QStringLiteral("tabla1");
    const int stored = count(menu_, table);
    const int before = relay_->roundTrips();
    {
        SaveScope save(menu_);
        Db::Cached::later(menu_, kInsertMenu, {QStringLiteral("uno"), QStringLiteral("adelante")}, table);
        Db::Cached::Ahead one(menu_, kCountOf, {QStringLiteral("adelante")}, table);
        Db::Cached::later(menu_, kInsertMenu, {QStringLiteral("dos"), QStringLiteral("adelante")}, table);
        Db::Cached::Ahead two(menu_, kCountOf, {QStringLiteral("adelante")}, table);
        Db::Cached::Ahead none(menu_, QStringLiteral("SELECT descripcion FROM tabla1 WHERE submenu = ?"),
                               {QStringLiteral("ninguno")}, table);
        EXPECT_EQ(two.scalar().toInt(), 2);
        EXPECT_EQ(one.scalar().toInt(), 1);
        EXPECT_TRUE(none.rows().empty());
        EXPECT_FALSE(none.scalar().isValid());
        EXPECT_EQ(relay_->roundTrips() - before, 1);
        save.tx.commit();
    }
    EXPECT_EQ(relay_->roundTrips() - before, 2);
    EXPECT_EQ(count(menu_, table), stored + 2);

    try {
        SaveScope save(menu_);
        Db::Cached::later(menu_, kInsertMenu, {QStringLiteral("tres"), QStringLiteral("adelante")}, table);
        Db::Cached::Ahead broken(menu_, QStringLiteral("SELECT no_such_column FROM tabla1"), {}, table);
        Db::Cached::Ahead after(menu_, kCountOf, {QStringLiteral("adelante")}, table);
        after.rows();
        save.tx.commit();
        ADD_FAILURE() << "a read that failed was taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.table, table) << e.what();
        EXPECT_FALSE(e.ofTheConnection()) << e.what();
    }
    EXPECT_EQ(count(menu_, table), stored + 2);
    EXPECT_EQ(Db::openTransactions(), 0);
}

// The link is cut while the queued writes go to the server with a read: the save is told that
// the connection was lost, in the words the cashier reads, and nothing of it is saved; the
// next statement opens a new link.
TEST_F(RelayedServerDbTest, ALinkCutWhileQueuedWritesGoIsALostConnectionAndSavesNothing)
{
    const QString table = QStringLiteral("tabla1");
    const int before = count(menu_, table);
    try {
        SaveScope save(menu_);
        EXPECT_EQ(Db::Cached::scalar(menu_, kCountOf, {QStringLiteral("cortado")}, table).toInt(), 0);
        relay_->cutAfter("en-el-camino");
        Db::Cached::later(menu_, kInsertMenu, {QStringLiteral("en-el-camino"), QStringLiteral("cortado")}, table);
        Db::Cached::scalar(menu_, kCountOf, {QStringLiteral("cortado")}, table);
        save.tx.commit();
        ADD_FAILURE() << "the save went through a cut link";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.lost) << e.what();
        EXPECT_EQ(dbFailureMessage(e, QStringLiteral("el documento")),
                  QStringLiteral("No se pudo guardar el documento: se perdio la conexion con el servidor. No se guardo "
                                 "nada; intente de nuevo."));
    }
    EXPECT_TRUE(relay_->triggered());
    EXPECT_EQ(count(menu_, table), before);
    EXPECT_EQ(Db::openTransactions(), 0);
}

TEST_F(ServerDbTest, ASaveWaitsForAnotherPcsSaveAndReportsBusyPastTheWait)
{
    const ShortBusyWait shortWait(200);
    QSqlDatabase pc1 = Db::get(QStringLiteral("menu"));
    QSqlDatabase pc2 = Db::openOnServer(QStringLiteral("menu"), QStringLiteral("pc2"));
    auto saving = std::make_unique<Transaction>(pc2);  // the other PC is in the middle of a save
    Db::exec(pc2, kInsertMenu, {QStringLiteral("x"), QStringLiteral("y")});

    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"a transaction", [&] { Transaction tx(pc1); }},
        {"one that must not wait", [&] { Transaction tx(pc1, Transaction::Wait::Never); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        try {
            w.write();
            ADD_FAILURE() << "the save went through another PC's save";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.busy) << e.what();
            EXPECT_EQ(dbFailureMessage(e, QStringLiteral("la venta")),
                      QStringLiteral("No se pudo guardar la venta: otro equipo esta usando la base de datos (si ese "
                                     "equipo dejo de responder, el servidor la libera en 20 segundos). No se guardo "
                                     "nada; intente de nuevo."));
        }
    }
    EXPECT_EQ(Db::openTransactions(), 1);  // the other PC's only
    // What the first save decides on it reads after the other PC's commit.
    saving->commit();
    saving.reset();
    {
        Transaction tx(pc1);
        EXPECT_EQ(count(pc1, QStringLiteral("tabla1")), 1);
        Db::exec(pc1, kInsertMenu, {QStringLiteral("a"), QStringLiteral("b")});
        tx.commit();
    }
    EXPECT_EQ(count(pc2, QStringLiteral("tabla1")), 2);
    pc2 = QSqlDatabase();
}

TEST_F(ServerDbTest, AnInstallationOfFilesIsCopiedWholeAndCompared)
{
    // An installation of files with a day's rows, and an empty database on the server.
    QTemporaryDir files;
    const Db::Server testServer = Db::server();
    Db::setServer({});
    Installation::NewInstallation install;
    ASSERT_TRUE(Installation::create(files.path(), install));
    Db::setDataFolder(files.path());
    {
        QSqlDatabase daz = Db::get(QStringLiteral("daz"));
        Db::exec(daz, QStringLiteral("INSERT INTO grupos (grupo) VALUES (?)"), {QStringLiteral("BEBIDAS")});
        Db::exec(daz, QStringLiteral("INSERT INTO caja_almacen (descripcion, ingreso, egreso) VALUES (?, ?, ?)"),
                 {QStringLiteral("VENTA"), 12.34, 0.1});
    }
    Db::Server empty = testServer;
    empty.database = testServer.database + QStringLiteral("_copia");
    Db::createServerDatabase(testServer, empty.database);
    const ServerMove::Result moved = ServerMove::run(files.path(), empty);
    ASSERT_TRUE(moved) << moved.messages.join(u' ').toStdString();
    ASSERT_GT(moved.tables.size(), size_t(50));
    for (const ServerMove::TableCheck& c : moved.tables) EXPECT_TRUE(c.equal()) << c.line().toStdString();
    const auto caja = std::find_if(moved.tables.begin(), moved.tables.end(), [](const ServerMove::TableCheck& c) {
        return c.database == QLatin1String("daz") && c.table == QLatin1String("caja_almacen");
    });
    ASSERT_NE(caja, moved.tables.end());
    EXPECT_EQ(caja->rowsOnServer, 1);
    EXPECT_TRUE(caja->line().contains(QStringLiteral("suma de ingreso 12.3400 y 12.3400, suma de egreso 0.1000 y 0.1000")))
        << caja->line().toStdString();
    Db::setServer(empty);
    Db::setDataFolder(files.path());
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT grupo FROM grupos")).toString(),
              QStringLiteral("BEBIDAS"));
    // A second copy into the same database is refused; the first stays.
    Db::setServer({});
    Installation::Settings settings = Installation::loadSettings(files.path());
    settings.servidor.clear();
    ASSERT_TRUE(Installation::saveSettings(files.path(), settings));
    EXPECT_FALSE(ServerMove::run(files.path(), empty));
    Db::setServer(empty);
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT grupo FROM grupos")).toString(),
              QStringLiteral("BEBIDAS"));
    Db::setServer({});
    Db::dropServerDatabase(testServer, empty.database);
    Db::setServer(testServer);
}

TEST_F(ServerDbTest, KeysAndColumnsAreTheOnesTheFilesHave)
{
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    // A key left NULL takes the next number; one written by hand moves the numbering past it.
    const QString insert = QStringLiteral("INSERT INTO medidas_ventas VALUES (?, ?, 1, ?)");
    Db::exec(db, insert, {QStringLiteral("01"), QStringLiteral("Unidades"), QVariant()});
    Db::exec(db, insert, {QStringLiteral("02"), QStringLiteral("Cajas"), 10});
    Db::exec(db, insert, {QStringLiteral("03"), QStringLiteral("Docenas"), QVariant()});
    QStringList keys;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT medida_venta || ':' || rid FROM medidas_ventas ORDER BY rowid"));
    while (q.next()) keys << q.value(0).toString();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("01:1"), QStringLiteral("02:10"), QStringLiteral("03:11")}));
    // The columns as the grid editors list them: the table's own, in order.
    QStringList columns;
    QSqlQuery info = Db::exec(db, QStringLiteral("PRAGMA table_info(\"MEDIDAS_VENTAS\")"));
    while (info.next()) columns << info.value(1).toString() + u' ' + info.value(2).toString() + u' ' + info.value(5).toString();
    EXPECT_EQ(columns, (QStringList{QStringLiteral("medida_venta TEXT 0"), QStringLiteral("descripcion TEXT 0"),
                                    QStringLiteral("cantidad INTEGER 0"), QStringLiteral("rid INTEGER 1")}));
}

// An installation made by an earlier program has that program's server functions: the
// first opening by this one makes them again, whole, over the ones there (operators and
// the trigger included), and says so in mostrador_sistema.versiones.
TEST_F(ServerDbTest, AnEarlierProgramsFunctionsAreMadeAgainAtTheFirstOpening)
{
    const Db::Server here = Db::server();
    {
        QSqlDatabase daz = Db::get(QStringLiteral("daz"));
        // As an earlier program left them: another instr, another version.
        Db::exec(daz, QStringLiteral("CREATE OR REPLACE FUNCTION mostrador_sistema.instr(text, text) RETURNS integer "
                                     "LANGUAGE sql IMMUTABLE AS 'SELECT 0'"));
        Db::exec(daz, QStringLiteral("UPDATE mostrador_sistema.versiones SET version = 1 WHERE esquema = 'funciones'"));
    }
    Db::closeAll();
    // A database of the server this process has not opened yet, as a PC finds it after
    // the program is updated.
    Db::Server earlier = here;
    earlier.database = here.database + QStringLiteral("_anterior");
    Db::createServerDatabase(here, earlier.database, here.database);
    Db::setServer(earlier);
    const auto version = [](QSqlDatabase db) {
        return Db::scalar(db,
                          QStringLiteral("SELECT version FROM mostrador_sistema.versiones WHERE esquema = 'funciones'"))
            .toLongLong();
    };
    {
        QSqlDatabase daz = Db::get(QStringLiteral("daz"));
        EXPECT_EQ(Db::scalar(daz, QStringLiteral("SELECT instr('abc', 'c')")).toInt(), 3);
        EXPECT_NE(version(daz), 1);
        EXPECT_EQ(Db::scalar(daz, QStringLiteral("SELECT 2.5 || ' kg'")).toString(), QStringLiteral("2.5 kg"));
    }
    Db::closeAll();
    Db::setServer(here);
    Db::dropServerDatabase(here, earlier.database);
}

// A lone star's columns are read once per statement, and again after a table changes.
TEST_F(ServerDbTest, AStarListsTheColumnsATableHasAfterItChanges)
{
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    const auto columns = [&] { return Db::exec(daz, QStringLiteral("SELECT * FROM estrella")).record().count(); };
    Db::exec(daz, QStringLiteral("CREATE TABLE estrella (a INTEGER)"));
    EXPECT_EQ(columns(), 1);
    EXPECT_EQ(columns(), 1);
    Db::exec(daz, QStringLiteral("ALTER TABLE estrella ADD COLUMN b TEXT"));
    EXPECT_EQ(columns(), 2);
    Db::exec(daz, QStringLiteral("DROP TABLE estrella"));
    Db::runScript(daz, QStringLiteral("CREATE TABLE estrella (a INTEGER, b TEXT, c REAL)"), QStringLiteral("estrella"));
    EXPECT_EQ(columns(), 3);
}

// The upgrade that brings an earlier program's cards to their stock is written in words
// both engines read: run on the server's tables, the same shop gets the same rows.
TEST_F(ServerDbTest, TheUpgradeOfTheCardsReadsAsOnTheFiles)
{
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Db::runScript(db, QString::fromUtf8(EarlierCards::kRows));
    const std::vector<const char*>& steps = schemaMigrations(QStringLiteral("daz"));
    ASSERT_GE(steps.size(), 19u);
    Db::runScript(db, QString::fromUtf8(steps[18]));  // 19: the cards brought to their stock
    EarlierCards::expectUpgraded(db);
}

namespace {
using namespace EarlierServer;

// What the server's catalogue says of the installation's schemas: every table's columns in
// order with their types, defaults, identities and comments (the names as the files write
// them), the indexes, views and triggers, and the functions, of the schemas and of the
// program's own.
QStringList catalogueOf(QSqlDatabase pg)
{
    const QString schemas = QStringLiteral("('daz', 'red1', 'agenda', 'agenda1', 'base1', 'menu', 'mostrador_sistema')");
    QStringList out;
    out << rowsOf(pg, QStringLiteral(
                          "SELECT 'columna ' || n.nspname || '.' || c.relname || ' ' || c.relkind::text || ' ' || a.attnum || ' ' "
                          "|| a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || ' ' || a.attnotnull::text || ' ' || "
                          "a.attidentity::text || ' ' || a.attgenerated::text || ' ' || COALESCE(pg_get_expr(d.adbin, d.adrelid), '') "
                          "|| ' comentario ' || COALESCE(col_description(c.oid, a.attnum), '') FROM pg_class c JOIN "
                          "pg_namespace n ON n.oid = c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid AND "
                          "a.attnum > 0 AND NOT a.attisdropped LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum "
                          "= a.attnum WHERE n.nspname IN %1 AND c.relkind IN ('r', 'v') ORDER BY n.nspname, c.relname, "
                          "a.attnum")
                          .arg(schemas));
    out << rowsOf(pg, QStringLiteral("SELECT 'indice ' || schemaname || '.' || indexname || ' ' || indexdef FROM pg_indexes "
                                     "WHERE schemaname IN %1 ORDER BY 1")
                          .arg(schemas));
    out << rowsOf(pg, QStringLiteral("SELECT 'vista ' || schemaname || '.' || viewname || ' ' || definition FROM pg_views "
                                     "WHERE schemaname IN %1 ORDER BY 1")
                          .arg(schemas));
    out << rowsOf(pg, QStringLiteral("SELECT 'disparador ' || n.nspname || '.' || c.relname || ' ' || pg_get_triggerdef(t.oid) "
                                     "FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = "
                                     "c.relnamespace WHERE n.nspname IN %1 AND NOT t.tgisinternal ORDER BY 1")
                          .arg(schemas));
    out << rowsOf(pg, QStringLiteral("SELECT 'funcion ' || n.nspname || '.' || p.proname || ' ' || pg_get_functiondef(p.oid) "
                                     "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname IN %1 AND "
                                     "p.prokind = 'f' ORDER BY 1")
                          .arg(schemas));
    return out;
}

}  // namespace

// A server database an earlier program made is brought to this program's version by the
// first opening of its owner, in one transaction under every database's write lock: a PC
// saving keeps it waiting, and a second PC opening meanwhile waits for the upgrade and
// finds it done. The upgraded database is what a new one is, catalogue for catalogue.
TEST_F(ServerDbTest, AnOlderDatabaseIsBroughtUpByItsOwnerWhileAnotherPcWaits)
{
    const Db::Server here = Db::server();
    Db::closeAll();
    const QString watch = QStringLiteral("observador");
    QSqlDatabase watcher = Db::detail::openServer(here, watch, here.database, {});
    const QStringList fresh = catalogueOf(watcher);
    ASSERT_GT(fresh.filter(QStringLiteral(" comentario PC")).size(), 0);
    leaveMainDatabaseAt(here, 15, Db::dataFolder());
    ASSERT_EQ(serverVersion(watcher, QStringLiteral("daz")), 15);
    ASSERT_NE(catalogueOf(watcher), fresh);
    // A PC saving holds the main database's write lock; two PCs open it meanwhile.
    const QString saving = QStringLiteral("pc-guardando");
    QSqlDatabase saver = Db::detail::openServer(here, saving, here.database, {QStringLiteral("daz")});
    auto save = std::make_unique<Transaction>(saver);
    std::string opened[2];
    std::thread pcs[2];
    for (int i = 0; i < 2; ++i)
        pcs[i] = std::thread([&opened, i] {
            const QString conn = QStringLiteral("pc-%1").arg(i + 1);
            try {
                Db::openOnServer(QStringLiteral("daz"), conn);
                opened[i] = "abierta";
            } catch (const DbError& e) {
                opened[i] = e.what();
            }
            Db::close(conn);
        });
    // Both wait for the lock, and nothing is changed while they do.
    for (int tries = 0; tries < 500; ++tries) {
        QSqlQuery q = raw(watcher, QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"));
        if (q.next() && q.value(0).toInt() == 2) break;
        QThread::msleep(10);
    }
    EXPECT_EQ(serverVersion(watcher, QStringLiteral("daz")), 15);
    save.reset();
    for (std::thread& pc : pcs) pc.join();
    EXPECT_EQ(opened[0], "abierta");
    EXPECT_EQ(opened[1], "abierta");
    EXPECT_EQ(serverVersion(watcher, QStringLiteral("daz")), int(kSchemaDaz.size()));
    EXPECT_EQ(supplierNumberType(watcher), QStringLiteral("USER-DEFINED"));  // citext, as a new one
    EXPECT_EQ(rowsOf(watcher, QStringLiteral("SELECT COALESCE(nro_guia::text, 'ninguno') || ' ' || total FROM daz.doc_compra "
                                             "ORDER BY nro_doc")),
              (QStringList{QStringLiteral("4521 10.5"), QStringLiteral("ninguno 3.0")}));
    const QStringList upgraded = catalogueOf(watcher);
    EXPECT_EQ(upgraded.size(), fresh.size());
    for (int i = 0; i < std::min(upgraded.size(), fresh.size()); ++i)
        if (upgraded[i] != fresh[i]) {
            ADD_FAILURE() << "nueva: " << fresh[i].toStdString() << "\nactualizada: " << upgraded[i].toStdString();
            break;
        }
    // Listings read the written names back, as on a new database.
    Db::setServer(here);
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    const QStringList columns =
        Db::columnNames(daz, QStringLiteral("SELECT * FROM articulos"), Db::exec(daz, QStringLiteral("SELECT * FROM articulos")).record());
    EXPECT_TRUE(columns.contains(QStringLiteral("PC")));
    watcher = QSqlDatabase();
    saver = QSqlDatabase();
    Db::close(watch);
    Db::close(saving);
}

// A PC whose user has the data's rights only (it cannot change tables) is told what to run
// and who must run it, and changes nothing; once the owner has run it, that PC opens the
// upgraded database with the rights it had.
TEST_F(ServerDbTest, AUserWhoCannotChangeTablesIsToldWhoMustUpgradeAndNothingChanges)
{
    const Db::Server here = Db::server();
    Db::closeAll();
    leaveMainDatabaseAt(here, 15, Db::dataFolder());
    const QString role = QStringLiteral("pc_datos_%1").arg(QCoreApplication::applicationPid());
    const QString admin = QStringLiteral("administrador");
    {
        QSqlDatabase pg = Db::detail::openServer(here, admin, here.database, {});
        raw(pg, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clave-de-prueba'").arg(role));
    }
    Db::close(admin);
    // The rights a PC's role is given, as --dar-acceso gives them.
    ASSERT_TRUE(ServerAccess::grant(here, role));
    // The role's password beside the test's own.
    const QByteArray passFile = qgetenv("PGPASSFILE");
    QTemporaryDir keys;
    const QString ownFile = keys.filePath(QStringLiteral("pgpass"));
    {
        QFile original(QString::fromLocal8Bit(passFile));
        QByteArray lines;
        if (original.open(QIODevice::ReadOnly)) lines = original.readAll();
        QFile own(ownFile);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write(lines + "*:*:*:" + role.toUtf8() + ":clave-de-prueba\n");
        own.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    qputenv("PGPASSFILE", ownFile.toLocal8Bit());
    Db::Server pc = here;
    pc.user = role;
    Db::setServer(pc);
    try {
        Db::get(QStringLiteral("daz"));
        ADD_FAILURE() << "la abrio sin ponerla al dia";
    } catch (const DbError& e) {
        EXPECT_EQ(e.step, QStringLiteral("version"));
        EXPECT_EQ(e.detail,
                  QStringLiteral("la base de datos daz del servidor es de la version 15 y este programa usa la "
                                 "%1; el usuario %2 no puede ponerla al dia. El dueño de la base de datos, %3, "
                                 "debe ejecutar una vez mostrador --actualizar --dir CARPETA en una carpeta cuya "
                                 "linea servidor lo nombre (servidor=%4). No se cambio nada")
                      .arg(kSchemaDaz.size())
                      .arg(role, here.user, here.text()));
    }
    Db::setServer(here);
    {
        QSqlDatabase pg = Db::detail::openServer(here, admin, here.database, {});
        EXPECT_EQ(serverVersion(pg, QStringLiteral("daz")), 15);
        EXPECT_EQ(supplierNumberType(pg), QStringLiteral("bigint"));
    }
    Db::close(admin);
    // The owner's upgrade, as --actualizar runs it.
    const QStringList lines = Db::upgradeInstallation();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("daz: de la version 15 a la %1").arg(kSchemaDaz.size()));
    Db::setServer(pc);
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT nro_guia FROM doc_compra WHERE nro_doc = 1"))
                  .toString(),
              QStringLiteral("4521"));
    Db::setServer(here);
    qputenv("PGPASSFILE", passFile);
    {
        QSqlDatabase pg = Db::detail::openServer(here, admin, here.database, {});
        // The numberings the owner adds later are still the role's; a table gets its rights
        // table by table, from the upgrade that makes it: the tables of every version are
        // the role's to read, and the card's rows to add, never to change.
        EXPECT_EQ(rowsOf(pg, QStringLiteral("SELECT DISTINCT d.defaclobjtype::text COLLATE \"C\" FROM pg_default_acl d JOIN "
                                            "pg_namespace n ON n.oid = d.defaclnamespace CROSS JOIN LATERAL "
                                            "aclexplode(d.defaclacl) a WHERE n.nspname = 'daz' AND a.grantee = "
                                            "'%1'::regrole ORDER BY 1")
                                 .arg(role)),
                  (QStringList{QStringLiteral("S")}));
        EXPECT_EQ(rowsOf(pg, QStringLiteral("SELECT has_table_privilege('%1', 'daz.doc_compra', 'SELECT')::text || '|' || "
                                            "has_table_privilege('%1', 'daz.movim_anglo', 'INSERT')::text || '|' || "
                                            "has_table_privilege('%1', 'daz.movim_anglo', 'UPDATE')::text")
                                 .arg(role)),
                  QStringList{QStringLiteral("true|true|false")});
        raw(pg, QStringLiteral("DROP OWNED BY %1").arg(role));
        raw(pg, QStringLiteral("DROP ROLE %1").arg(role));
    }
    Db::close(admin);
}

// An installation on the server with a database a newer program made is refused naming
// both versions, at the opening of any of its databases, before anything is written: the
// older program's functions are not put over the newer ones.
TEST_F(ServerDbTest, ANewerDatabaseOnTheServerIsRefusedBeforeAnythingIsWritten)
{
    const Db::Server here = Db::server();
    Db::closeAll();
    Db::Server newer = here;
    newer.database = here.database + QStringLiteral("_nueva");
    Db::createServerDatabase(here, newer.database, here.database);
    const QString admin = QStringLiteral("administrador");
    const int latest = int(kSchemaRed1.size());
    {
        QSqlDatabase pg = Db::detail::openServer(newer, admin, newer.database, {});
        raw(pg, QStringLiteral("UPDATE mostrador_sistema.versiones SET version = %1 WHERE esquema = 'red1'").arg(latest + 1));
        raw(pg, QStringLiteral("UPDATE mostrador_sistema.versiones SET version = 1 WHERE esquema = 'funciones'"));
    }
    Db::close(admin);
    Db::setServer(newer);
    for (const char* name : {"red1", "daz"}) {
        SCOPED_TRACE(name);
        try {
            Db::get(QString::fromLatin1(name));
            ADD_FAILURE() << "abrio una base de una version mas nueva";
        } catch (const DbError& e) {
            EXPECT_EQ(e.step, QStringLiteral("version"));
            EXPECT_EQ(e.detail, QStringLiteral("la base de datos red1 del servidor es de la version %1, de un programa "
                                                   "mas nuevo; este programa llega a la version %2 y no la abre: use el "
                                                   "programa nuevo")
                                        .arg(latest + 1)
                                        .arg(latest));
        }
    }
    Db::setServer(here);
    {
        QSqlDatabase pg = Db::detail::openServer(newer, admin, newer.database, {});
        EXPECT_EQ(serverVersion(pg, QStringLiteral("funciones")), 1);
        EXPECT_EQ(serverVersion(pg, QStringLiteral("red1")), latest + 1);
    }
    Db::close(admin);
    Db::dropServerDatabase(here, newer.database);
}
