#include "base/outcome.h"
#include "data/db.h"
#include "data/schemas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/file_faults.h"
#include "support/installation_folder.h"
#include "support/joint_save.h"
#include "support/short_busy_wait.h"
#include "support/temp_data_folder.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {
class DbTest : public ::testing::Test {
protected:
    TempDataFolder folder;
    QTemporaryDir& dir = folder.dir;
    const Db::CreateMissing creating;  // new databases, as the installation makes them
};

int count(QSqlDatabase db, const QString& table)
{
    return Db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

sqlite3* handleOf(QSqlDatabase db) { return *static_cast<sqlite3**>(db.driver()->handle().data()); }

}  // namespace

TEST_F(DbTest, EveryDatabaseIsCreatedAtItsLatestVersion)
{
    const struct {
        const char* db;
        const std::vector<const char*>* steps;
    } dbs[] = {
        {"daz", &kSchemaDaz},        {"red1", &kSchemaRed1},   {"agenda", &kSchemaAgenda},
        {"agenda1", &kSchemaAgenda}, {"base1", &kSchemaBase1}, {"menu", &kSchemaMenu},
    };
    for (const auto& d : dbs) {
        QSqlDatabase db = Db::get(QString::fromLatin1(d.db));
        EXPECT_EQ(Db::schemaVersion(db), int(d.steps->size())) << d.db;
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(d.db) + QStringLiteral(".db"))));
    }
}

TEST_F(DbTest, MigrationsUpgradeAnOlderFileWithoutLoss)
{
    std::vector<const char*> steps = {"CREATE TABLE t (a TEXT COLLATE NOCASE); INSERT INTO t VALUES ('uno');"};
    QSqlDatabase db = Db::openFile(dir.filePath(QStringLiteral("x.db")), QStringLiteral("x"), QString());
    Db::migrate(db, steps, QStringLiteral("x"));
    Db::exec(db, QStringLiteral("INSERT INTO t VALUES ('dos')"));
    // A later release appends a migration; the rows already there stay.
    steps.push_back("ALTER TABLE t ADD COLUMN b INTEGER DEFAULT 7;");
    Db::migrate(db, steps, QStringLiteral("x"));
    EXPECT_EQ(Db::schemaVersion(db), 2);
    EXPECT_EQ(count(db, QStringLiteral("t")), 2);
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT b FROM t WHERE a = 'DOS'")).toInt(), 7);
    // Running them again changes nothing.
    Db::migrate(db, steps, QStringLiteral("x"));
    EXPECT_EQ(count(db, QStringLiteral("t")), 2);
}

TEST_F(DbTest, AFailedMigrationLeavesTheFileAtItsVersion)
{
    QSqlDatabase db = Db::openFile(dir.filePath(QStringLiteral("y.db")), QStringLiteral("y"), QString());
    std::vector<const char*> steps = {"CREATE TABLE first (a);"};
    Db::migrate(db, steps, QStringLiteral("y"));
    const int before = Db::schemaVersion(db);
    steps.push_back("CREATE TABLE ok1 (a); CREATE TABLE broken (;");
    EXPECT_THROW(Db::migrate(db, steps, QStringLiteral("y")), DbError);
    EXPECT_EQ(Db::schemaVersion(db), before);
    EXPECT_FALSE(Db::tableExists(db, QStringLiteral("ok1")));
}

TEST_F(DbTest, ReopeningKeepsRows)
{
    Db::exec(Db::get(QStringLiteral("menu")),
             QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES (?, ?, ?)"),
             {QStringLiteral("Reportes"), QStringLiteral("Diario"), 1});
    Db::setDataFolder(dir.path());  // closes every connection
    EXPECT_EQ(count(Db::get(QStringLiteral("menu")), QStringLiteral("tabla1")), 1);
}

TEST_F(DbTest, ATransactionThatFailsHalfWayLeavesNothing)
{
    QSqlDatabase db = Db::get(QStringLiteral("menu"));
    const QString insert = QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES (?, ?, ?)");
    try {
        Transaction tx(db);
        Db::exec(db, insert, {QStringLiteral("a"), QStringLiteral("b"), 1});
        Db::exec(db, QStringLiteral("INSERT INTO no_such_table VALUES (1)"), {}, QStringLiteral("no_such_table"));
        tx.commit();
        FAIL() << "the second writer should have failed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.table, QStringLiteral("no_such_table"));
    }
    EXPECT_EQ(count(db, QStringLiteral("tabla1")), 0);

    // A nested writer that fails rolls back only its own rows when the outer one goes on.
    {
        Transaction outer(db);
        Db::exec(db, insert, {QStringLiteral("outer"), QStringLiteral("x"), 1});
        {
            Transaction inner(db);
            Db::exec(db, insert, {QStringLiteral("inner"), QStringLiteral("x"), 1});
        }
        outer.commit();
    }
    EXPECT_EQ(count(db, QStringLiteral("tabla1")), 1);
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT descripcion FROM tabla1")).toString(), QStringLiteral("outer"));

    // After a failure the connection takes new transactions normally.
    {
        Transaction tx(db);
        Db::exec(db, insert, {QStringLiteral("again"), QStringLiteral("x"), 1});
        tx.commit();
    }
    EXPECT_EQ(count(db, QStringLiteral("tabla1")), 2);
}

TEST(DbLike, WildcardsBecomeBoundLikePatterns)
{
    struct Case {
        const char* in;
        const char* wildcard;
        const char* prefix;
    };
    const Case cases[] = {
        {"ab*", "ab%", "ab*%"},     {"a?c", "a_c", "a?c%"},        {"50%", "50\\%", "50\\%%"},
        {"a_b", "a\\_b", "a\\_b%"}, {"x\\y", "x\\\\y", "x\\\\y%"}, {"it's", "it's", "it's%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Db::likeFromWildcards(QString::fromLatin1(c.in)), QString::fromLatin1(c.wildcard)) << c.in;
        EXPECT_EQ(Db::likePrefix(QString::fromLatin1(c.in)), QString::fromLatin1(c.prefix)) << c.in;
    }
}

TEST_F(DbTest, SearchesMatchTextLiterally)
{
    QSqlDatabase db = Db::get(QStringLiteral("menu"));
    for (const char* name : {"100% algodon", "100 algodon", "Toalla_grande", "ToallaXgrande", "O'Brien"})
        Db::exec(db, QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES (?, '', 1)"),
                 {QString::fromLatin1(name)});
    auto matches = [&](const QString& pattern) {
        return Db::scalar(db, QStringLiteral("SELECT count(*) FROM tabla1 WHERE descripcion LIKE ? ESCAPE '\\'"),
                          {pattern})
            .toInt();
    };
    EXPECT_EQ(matches(Db::likePrefix(QStringLiteral("100%"))), 1);
    EXPECT_EQ(matches(Db::likePrefix(QStringLiteral("toalla_"))), 1);
    EXPECT_EQ(matches(Db::likeFromWildcards(QStringLiteral("toalla?grande"))), 2);
    EXPECT_EQ(matches(Db::likeFromWildcards(QStringLiteral("*algodon"))), 2);
    EXPECT_EQ(matches(Db::likePrefix(QStringLiteral("o'b"))), 1);
}

TEST_F(DbTest, OnlineBackupCopiesAnOpenDatabase)
{
    QSqlDatabase db = Db::get(QStringLiteral("menu"));
    Db::exec(db, QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES ('a', 'b', 1)"));
    const QString copy = dir.filePath(QStringLiteral("copia.db"));
    EXPECT_EQ(Db::backupTo(db, copy), QString());
    EXPECT_EQ(count(Db::openFile(copy, QStringLiteral("copia"), QStringLiteral("menu")), QStringLiteral("tabla1")), 1);
    Db::close(QStringLiteral("copia"));
    // A copy that cannot be written says why.
    EXPECT_NE(Db::backupTo(db, dir.filePath(QStringLiteral("no/such/folder/x.db"))), QString());
    EXPECT_NE(Db::backupFile(dir.filePath(QStringLiteral("missing.db")), copy), QString());
}

// The databases copied together are those of one moment: a joint save not yet committed is
// in neither copy, a committed one in both, and each copy is whole.
TEST_F(DbTest, BackupTogetherCopiesEveryDatabaseAsOfOneMoment)
{
    QStringList sources, copies;
    for (const QString& name : Db::databaseNames()) {
        Db::get(name);
        sources << Db::pathOf(name);
        copies << dir.filePath(name + QStringLiteral(".copia"));
    }
    const auto copied = [&](const char* db, const char* table) {
        const int at = int(Db::databaseNames().indexOf(QString::fromLatin1(db)));
        QSqlDatabase c = Db::openFile(copies[at], QStringLiteral("copia"), QString());
        const int n = count(c, QString::fromLatin1(table));
        c = QSqlDatabase();
        Db::close(QStringLiteral("copia"));
        return n;
    };
    const auto removeCopies = [&] {
        for (const QString& c : copies) QFile::remove(c);
    };
    QSqlDatabase joint = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    {
        Transaction tx(joint);
        Db::exec(joint, QStringLiteral("INSERT INTO grupos (grupo) VALUES ('MINIBAR')"), {}, QStringLiteral("grupos"));
        Db::exec(joint, QStringLiteral("INSERT INTO rutas_de_red (maquina, ruta, orden) VALUES ('101', 'SIMPLE', 1)"),
                 {}, QStringLiteral("rutas_de_red"));
        // The save holds its write lock: the copy reads the databases as they were before it.
        EXPECT_EQ(Db::backupTogether(sources, copies), QString());
        EXPECT_EQ(copied("daz", "grupos"), 0);
        EXPECT_EQ(copied("red1", "rutas_de_red"), 0);
        tx.commit();
    }
    removeCopies();
    EXPECT_EQ(Db::backupTogether(sources, copies), QString());
    EXPECT_EQ(copied("daz", "grupos"), 1);
    EXPECT_EQ(copied("red1", "rutas_de_red"), 1);
    for (const QString& c : copies) EXPECT_EQ(Db::integrityProblem(c), QString()) << c.toStdString();

    // A copy never writes over a file already there, nor copies what is not there.
    EXPECT_EQ(Db::backupTogether(sources, copies), QStringLiteral("daz.db: no se pudo crear ") + copies[0]);
    removeCopies();
    EXPECT_EQ(Db::backupTogether({dir.filePath(QStringLiteral("falta.db"))}, {copies[0]}),
              QStringLiteral("no se encontro falta.db"));
    EXPECT_FALSE(QFileInfo::exists(copies[0]));
}

TEST_F(DbTest, ScratchPrintTablesBelongToOneRunningProgram)
{
    // Two programs (two PCs) on one data folder.
    QSqlDatabase pc1 = Db::get(QStringLiteral("daz"));
    QSqlDatabase pc2 = Db::openFile(Db::pathOf(QStringLiteral("daz")), QStringLiteral("pc2"), QStringLiteral("daz"));
    for (const char* table : {"impres", "impres1", "impres2"}) {
        const QString t = QString::fromLatin1(table);
        Db::exec(pc1, QStringLiteral("INSERT INTO ") + t + QStringLiteral(" DEFAULT VALUES"));
        EXPECT_EQ(count(pc1, t), 1) << table;
        EXPECT_EQ(count(pc2, t), 0) << table;
    }
    pc2 = QSqlDatabase();
    Db::close(QStringLiteral("pc2"));
}

TEST(DbFolder, NothingOpensBeforeTheDataFolderIsSet)
{
    Db::setDataFolder(QString());
    EXPECT_THROW(Db::get(QStringLiteral("daz")), DbError);
}

TEST_F(DbTest, TwoProgramsOpeningOneNewDatabaseAtOnceBothSucceed)
{
    const QString path = dir.filePath(QStringLiteral("menu.db"));
    const std::vector<const char*>& steps = schemaMigrations(QStringLiteral("menu"));
    // Program A is creating the file: its tables are written, not yet committed.
    QSqlDatabase a = Db::openFile(path, QStringLiteral("a"), QString());
    auto creatingA = std::make_unique<Transaction>(a);
    for (const char* step : steps) Db::runScript(a, QString::fromUtf8(step));
    Db::exec(a, QStringLiteral("PRAGMA user_version = %1").arg(steps.size()));

    // Program B opens the same file meanwhile, on its own thread (a connection
    // belongs to its thread), and says when it starts waiting for A's lock.
    std::atomic<bool> waiting = false;
    std::atomic<bool> finished = false;
    std::string failure;
    std::thread b([&] {
        try {
            QSqlDatabase db = Db::openFile(path, QStringLiteral("b"), QString());
            sqlite3_busy_handler(
                handleOf(db),
                [](void* flag, int) {
                    static_cast<std::atomic<bool>*>(flag)->store(true);
                    sqlite3_sleep(1);
                    return 1;
                },
                &waiting);
            Db::migrate(db, QStringLiteral("menu"));
        } catch (const DbError& e) {
            failure = e.what();
        }
        Db::close(QStringLiteral("b"));
        finished = true;
    });
    while (!waiting && !finished) QThread::msleep(1);
    creatingA->commit();
    b.join();

    EXPECT_EQ(failure, "");
    EXPECT_EQ(Db::schemaVersion(a), int(steps.size()));
    EXPECT_EQ(Db::scalar(a, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'tabla1'")).toInt(), 1);
    creatingA.reset();
    a = QSqlDatabase();
    Db::close(QStringLiteral("a"));
}

TEST_F(DbTest, ATransactionThatMustNotWaitGivesUpAtOnceOnAnotherPcsLock)
{
    const ShortBusyWait shortWait;
    const QString insert = QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES ('a', 'b', 1)");
    QSqlDatabase pc1 = Db::get(QStringLiteral("menu"));
    QSqlDatabase pc2 = Db::openFile(Db::pathOf(QStringLiteral("menu")), QStringLiteral("pc2"), QStringLiteral("menu"));
    auto busyTimeout = [&] { return Db::scalar(pc1, QStringLiteral("PRAGMA busy_timeout")).toInt(); };
    const int usualWait = busyTimeout();
    ASSERT_GT(usualWait, 0);
    auto saving = std::make_unique<Transaction>(pc2);  // the other PC is in the middle of a save
    Db::exec(pc2, QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES ('x', 'y', 1)"));

    // SQLite calls the busy handler each time a statement waits for the lock.
    int waits = 0;
    sqlite3_busy_handler(
        handleOf(pc1),
        [](void* n, int) {
            ++*static_cast<int*>(n);
            return 0;
        },
        &waits);
    try {
        Transaction tx(pc1, Transaction::Wait::Never);
        ADD_FAILURE() << "the transaction went through another PC's lock";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.busy) << e.what();
    }
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(Db::openTransactions(), 1);  // the other PC's only

    // Refused or done, the connection waits as before for everything else.
    Db::exec(pc1, QStringLiteral("PRAGMA busy_timeout = %1").arg(usualWait));
    EXPECT_THROW(Transaction(pc1, Transaction::Wait::Never), DbError);
    EXPECT_EQ(busyTimeout(), usualWait);
    saving->commit();
    saving.reset();
    {
        Transaction tx(pc1, Transaction::Wait::Never);
        Db::exec(pc1, insert);
        tx.commit();
    }
    EXPECT_EQ(count(pc1, QStringLiteral("tabla1")), 2);
    EXPECT_EQ(busyTimeout(), usualWait);
    {
        Transaction rolledBack(pc1, Transaction::Wait::Never);
        Db::exec(pc1, QStringLiteral("DELETE FROM tabla1"));
    }
    EXPECT_EQ(count(pc1, QStringLiteral("tabla1")), 2);
    EXPECT_EQ(busyTimeout(), usualWait);
    pc2 = QSqlDatabase();
    Db::close(QStringLiteral("pc2"));
}

TEST_F(DbTest, ALockHeldByAnotherPcIsReportedAsBusy)
{
    const ShortBusyWait shortWait;
    const QString insert = QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES ('a', 'b', 1)");
    QSqlDatabase pc1 = Db::get(QStringLiteral("menu"));
    QSqlDatabase pc2 = Db::openFile(Db::pathOf(QStringLiteral("menu")), QStringLiteral("pc2"), QStringLiteral("menu"));
    auto saving = std::make_unique<Transaction>(pc2);  // the other PC is in the middle of a save
    Db::exec(pc2, QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES ('x', 'y', 1)"));

    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"a transaction", [&] { Transaction tx(pc1); }},
        {"a statement", [&] { Db::exec(pc1, insert, {}, QStringLiteral("tabla1")); }},
        {"a script", [&] { Db::runScript(pc1, insert, QStringLiteral("tabla1")); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        try {
            w.write();
            ADD_FAILURE() << "the write went through another PC's lock";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.busy) << e.what();
            EXPECT_EQ(dbFailureMessage(e, QStringLiteral("la venta")),
                      QStringLiteral("No se pudo guardar la venta: otro equipo esta usando la base de datos. "
                                     "No se guardo nada; intente de nuevo."));
            EXPECT_EQ(dbReadFailureMessage(e, QStringLiteral("la lista de movimientos"), QStringLiteral("tabla1")),
                      QStringLiteral("No se pudo leer la lista de movimientos: otro equipo está usando la base de "
                                     "datos; intente de nuevo."));
        }
    }
    EXPECT_EQ(Db::openTransactions(), 1);  // the other PC's only

    // Once the other PC is done the same save goes through; other failures are not busy.
    saving->commit();
    saving.reset();
    {
        Transaction tx(pc1);
        Db::exec(pc1, insert);
        tx.commit();
    }
    EXPECT_EQ(count(pc1, QStringLiteral("tabla1")), 2);
    try {
        Db::exec(pc1, insert, {}, QStringLiteral("tabla1"));
        ADD_FAILURE() << "a repeated key was written";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.busy);
    }
    pc2 = QSqlDatabase();
    Db::close(QStringLiteral("pc2"));
}

TEST_F(DbTest, AMissingEmptyOrDamagedDatabaseIsNamedAndNotMadeAgain)
{
    const Db::CreateMissing onlyTheInstallationCreates(false);
    const QByteArray empty;
    const QByteArray damaged(2048, 'x');
    const struct {
        const char* what;
        const QByteArray* content;  // nullptr: no file
        const char* detail;
    } cases[] = {
        {"missing", nullptr, "no se encontro la base de datos red1.db"},
        {"empty", &empty, "la base de datos red1.db esta vacia"},
        {"damaged", &damaged, "la base de datos red1.db esta danada o no es una base de datos: file is not a database"},
    };
    const QString path = Db::pathOf(QStringLiteral("red1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        if (c.content) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.content);
        }
        try {
            Db::get(QStringLiteral("red1"));
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.step, QStringLiteral("abrir"));
            EXPECT_EQ(e.table, QStringLiteral("red1"));
            EXPECT_EQ(e.detail, QString::fromUtf8(c.detail));
        }
        // Nothing was made in its place, and nothing is left open.
        EXPECT_EQ(QFileInfo::exists(path), c.content != nullptr);
        EXPECT_EQ(QFileInfo(path).size(), c.content ? c.content->size() : 0);
        EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("red1")));
    }
}

TEST_F(DbTest, AJointSaveWritesBothDatabasesOrNeither)
{
    QSqlDatabase db = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    // Commits across the two files are atomic only with a rollback journal on each.
    EXPECT_EQ(Db::scalar(db, QStringLiteral("PRAGMA main.journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(Db::scalar(db, QStringLiteral("PRAGMA red1.journal_mode")).toString(), QStringLiteral("delete"));

    // The room file's own connection reads what was committed.
    expectJointSavesWriteBothOrNeither(db, Db::get(QStringLiteral("red1")));
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT grupo FROM grupos")).toString(), QStringLiteral("committed"));
}

TEST_F(DbTest, AJointSaveNeedsEveryDatabaseItNames)
{
    Db::get(QStringLiteral("daz"));
    const Db::CreateMissing onlyTheInstallationCreates(false);
    try {
        Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
        ADD_FAILURE() << "attached a database that is not there";
    } catch (const DbError& e) {
        EXPECT_EQ(e.step, QStringLiteral("abrir"));
        EXPECT_EQ(e.table, QStringLiteral("red1"));
    }
    EXPECT_FALSE(Db::exists(QStringLiteral("red1")));
    EXPECT_THROW(Db::joint(QStringLiteral("daz"), {QStringLiteral("red1; DROP TABLE usuarios")}), DbError);
}

// A number column left empty reads as an empty text on both engines (the server's driver
// hands it over as a typed null whose own text would be "0"); a stored 0 stays "0".
TEST_F(DbTest, AnEmptyNumberReadsAsEmptyTextAndAZeroAsZero)
{
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Db::exec(db, QStringLiteral("INSERT INTO caja_chica (tipo, cantidad, mes) VALUES (?, ?, ?)"),
             {QStringLiteral("vacio"), QVariant(), QVariant()});
    Db::exec(db, QStringLiteral("INSERT INTO caja_chica (tipo, cantidad, mes) VALUES (?, ?, ?)"),
             {QStringLiteral("cero"), 0.0, 0});
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT tipo, cantidad, mes FROM caja_chica ORDER BY codig"));
    struct Expected {
        const char* tipo;
        const char* cantidad;
        const char* mes;
    };
    for (const Expected& e : {Expected{"vacio", "", ""}, Expected{"cero", "0", "0"}}) {
        ASSERT_TRUE(q.next());
        SCOPED_TRACE(e.tipo);
        EXPECT_EQ(Db::text(q, 0), QString::fromLatin1(e.tipo));
        EXPECT_EQ(Db::text(q, 1), QString::fromLatin1(e.cantidad));
        EXPECT_EQ(Db::text(q, QStringLiteral("mes")), QString::fromLatin1(e.mes));
        EXPECT_EQ(Db::text(q.record(), 1), QString::fromLatin1(e.cantidad));
        EXPECT_EQ(Db::text(q.record(), QStringLiteral("mes")), QString::fromLatin1(e.mes));
    }
    EXPECT_FALSE(q.next());
}

namespace {
// The main database as a program of `version` left it, with two purchases whose supplier
// number the earlier shape kept as a number (4521, and 0 for none).
void makeEarlierMainDatabase(const QString& path, int version)
{
    const QString conn = QStringLiteral("programa-anterior");
    {
        QSqlDatabase db = Db::openFile(path, conn, QString());
        const std::vector<const char*> steps(kSchemaDaz.begin(), kSchemaDaz.begin() + version);
        Db::migrate(db, steps, QStringLiteral("daz"));
        Db::exec(db, QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_guia, total) VALUES (1, 4521, 10.5), (2, 0, 3)"));
    }
    Db::close(conn);
}

int fileVersion(const QString& path)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(h, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return version;
}
}  // namespace

// Before the first step changes a file with books, the file as the last program left it is
// kept beside it, named by its version; the upgrade itself runs whole, and a second
// opening copies nothing more.
TEST_F(DbTest, AnUpgradeKeepsTheFileAsItWasBesideItNamedByItsVersion)
{
    makeEarlierMainDatabase(dir.filePath(QStringLiteral("daz.db")), 15);
    for (const QString& name : Db::databaseNames())
        if (name != QLatin1String("daz")) Db::get(name);
    Db::closeAll();
    const QStringList lines = Db::upgradeInstallation();
    ASSERT_EQ(lines.size(), Db::databaseNames().size());
    EXPECT_EQ(lines[0], QStringLiteral("daz: de la version 15 a la %1, copia daz-version-15.db").arg(kSchemaDaz.size()));
    EXPECT_EQ(lines[1], QStringLiteral("red1: ya en la version %1").arg(kSchemaRed1.size()));
    const QString copy = dir.filePath(QStringLiteral("daz-version-15.db"));
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(fileVersion(copy), 15);
    {
        QSqlDatabase earlier = Db::openFile(copy, QStringLiteral("copia"), QString());
        EXPECT_EQ(Db::scalar(earlier, QStringLiteral("SELECT typeof(nro_guia) FROM doc_compra WHERE nro_doc = 1")).toString(),
                  QStringLiteral("integer"));
    }
    Db::close(QStringLiteral("copia"));
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    EXPECT_EQ(Db::schemaVersion(daz), int(kSchemaDaz.size()));
    EXPECT_EQ(Db::scalar(daz, QStringLiteral("SELECT nro_guia FROM doc_compra WHERE nro_doc = 1")).toString(),
              QStringLiteral("4521"));
    EXPECT_TRUE(Db::scalar(daz, QStringLiteral("SELECT nro_guia FROM doc_compra WHERE nro_doc = 2")).isNull());
    Db::closeAll();
    Db::get(QStringLiteral("daz"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("daz-version-*")}), QStringList{QStringLiteral("daz-version-15.db")});
}

namespace {
// What is kept under the name of a version's copy: nothing (""), or the file's state: its
// journal beside it, its integrity, its version and its two purchases as the earlier
// shape kept them ("sin diario|ok|15|1:4521,2:0" for a whole copy).
// The purchases of the database file at `path`, read without changing it: "1:4521,2:0"
// (an empty supplier number as "-").
QString purchasesOf(const QString& path)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString rows = QStringLiteral("sin filas");
    if (sqlite3_prepare_v2(h,
                           "SELECT group_concat(nro_doc || ':' || COALESCE(nro_guia, '-'), ',') FROM "
                           "(SELECT * FROM doc_compra ORDER BY nro_doc)",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        rows = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

QString keptCopy(const QString& path)
{
    if (!QFileInfo::exists(path)) return {};
    QString state = QFileInfo::exists(path + QStringLiteral("-journal")) ? QStringLiteral("con diario")
                                                                         : QStringLiteral("sin diario");
    const QString problem = Db::integrityProblem(path);
    state += u'|' + (problem.isEmpty() ? QStringLiteral("ok") : problem) + u'|' + QString::number(fileVersion(path));
    return state + u'|' + purchasesOf(path);
}

// Replaces every file of `to` by a copy of those of `from`.
void copyFolder(const QString& from, const QString& to)
{
    for (const QString& name : QDir(to).entryList(QDir::Files | QDir::Hidden)) QFile::remove(to + u'/' + name);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name)) << name.toStdString();
}

QString upgrader() { return QCoreApplication::applicationDirPath() + QStringLiteral("/upgrader"); }

// The owner's upgrade of the installation in each of `folders` as a program of its own,
// all at once, the one of folders[i] ended just before its change cuts[i] of a file (0:
// never): each one's exit status and output.
std::vector<std::pair<int, QString>> runUpgraders(const QStringList& folders, const std::vector<int>& cuts)
{
    std::vector<std::unique_ptr<QProcess>> programs;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(FileFaults::kCutVariable), QString::number(cuts[size_t(i)]));
        program->setProcessEnvironment(env);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(upgrader(), {folders[i]});
        programs.push_back(std::move(program));
    }
    std::vector<std::pair<int, QString>> out;
    for (const auto& program : programs) {
        if (!program->waitForFinished(60000)) {
            program->kill();
            program->waitForFinished(5000);
        }
        out.emplace_back(program->exitStatus() == QProcess::NormalExit ? program->exitCode() : -1,
                         QString::fromUtf8(program->readAllStandardOutput()));
    }
    return out;
}
}  // namespace

// The first opening by a new program, cut at every point where it changes a file (the
// power gone, the program killed): the copy's name never holds a partial copy (it is
// there whole or not at all), the database is whole at one version or the other, and the
// next opening brings it up with its one copy, whole, under the name the README gives.
TEST_F(DbTest, AnUpgradeCutAtAnyPointKeepsItsCopyWholeOrNotAtAllAndTheNextOpeningEndsIt)
{
    if (testServer()) GTEST_SKIP() << "the files' own upgrade: swept once, in the pass on the files";
    makeEarlierMainDatabase(dir.filePath(QStringLiteral("daz.db")), 15);
    for (const QString& name : Db::databaseNames())
        if (name != QLatin1String("daz")) Db::get(name);
    Db::closeAll();
    const QString whole = QStringLiteral("sin diario|ok|15|1:4521,2:0");
    const QString latest = QString::number(kSchemaDaz.size());
    // The folders the programs are cut in: a few at once, on a memory disk where one is
    // (the cuts are of the program; the disk's own syncs would only slow the sweep).
    constexpr int kAtOnce = 4;
    const QString base =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/corte-XXXXXX") : QString();
    std::vector<std::unique_ptr<QTemporaryDir>> work;
    QStringList folders;
    for (int i = 0; i < kAtOnce; ++i) {
        work.push_back(base.isEmpty() ? std::make_unique<QTemporaryDir>() : std::make_unique<QTemporaryDir>(base));
        ASSERT_TRUE(work.back()->isValid());
        folders << work.back()->path();
    }
    copyFolder(dir.path(), folders[0]);
    const auto counted = runUpgraders({folders[0]}, {0});
    ASSERT_EQ(counted[0].first, 0) << counted[0].second.toStdString();
    const int points = counted[0].second.section(QStringLiteral("puntos "), 1).trimmed().toInt();
    ASSERT_GT(points, 10) << counted[0].second.toStdString();
    EXPECT_EQ(keptCopy(folders[0] + QStringLiteral("/daz-version-15.db")), whole);
    for (int first = 1; first <= points; first += kAtOnce) {
        std::vector<int> cuts;
        for (int cut = first; cut <= points && cut < first + kAtOnce; ++cut) cuts.push_back(cut);
        const QStringList these = folders.mid(0, qsizetype(cuts.size()));
        for (const QString& one : these) copyFolder(dir.path(), one);
        const auto runs = runUpgraders(these, cuts);
        std::vector<QString> afterCuts;
        for (size_t i = 0; i < cuts.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("cortado en el punto %1 de %2").arg(cuts[i]).arg(points).toStdString());
            ASSERT_EQ(runs[i].first, 137) << runs[i].second.toStdString();
            afterCuts.push_back(keptCopy(these[qsizetype(i)] + QStringLiteral("/daz-version-15.db")));
            EXPECT_TRUE(afterCuts[i].isEmpty() || afterCuts[i] == whole) << afterCuts[i].toStdString();
        }
        // The next opening, a program of its own as well.
        const auto next = runUpgraders(these, std::vector<int>(cuts.size(), 0));
        for (size_t i = 0; i < cuts.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("cortado en el punto %1 de %2").arg(cuts[i]).arg(points).toStdString());
            ASSERT_EQ(next[i].first, 0) << next[i].second.toStdString();
            const QString line = next[i].second.section(u'\n', 0, 0);
            if (afterCuts[i].isEmpty())
                EXPECT_EQ(line, QStringLiteral("daz: de la version 15 a la %1, copia daz-version-15.db").arg(latest));
            else
                EXPECT_TRUE(line == QStringLiteral("daz: ya en la version %1").arg(latest) ||
                            line ==
                                QStringLiteral("daz: de la version 15 a la %1, copia daz-version-15-2.db").arg(latest))
                    << line.toStdString();
            const QString at = these[qsizetype(i)];
            EXPECT_EQ(fileVersion(at + QStringLiteral("/daz.db")), int(kSchemaDaz.size()));
            EXPECT_EQ(purchasesOf(at + QStringLiteral("/daz.db")), QStringLiteral("1:4521,2:-"));
            EXPECT_EQ(keptCopy(at + QStringLiteral("/daz-version-15.db")), whole);
            const QStringList copies = QDir(at).entryList({QStringLiteral("daz-version-*")});
            EXPECT_TRUE(copies == QStringList{QStringLiteral("daz-version-15.db")} ||
                        copies ==
                            (QStringList{QStringLiteral("daz-version-15-2.db"), QStringLiteral("daz-version-15.db")}))
                << copies.join(u' ').toStdString();
            if (HasFatalFailure()) return;
        }
    }
}

// A copy written whole under its work name, cut just before it took its name: the next
// opening makes it afresh and keeps it under the copy's name, with nothing else left.
TEST_F(DbTest, ACopyCutBeforeItTookItsNameIsMadeAgainAndNothingElseIsLeft)
{
    makeEarlierMainDatabase(dir.filePath(QStringLiteral("daz.db")), 15);
    for (const QString& name : Db::databaseNames())
        if (name != QLatin1String("daz")) Db::get(name);
    Db::closeAll();
    const QString work = dir.filePath(QStringLiteral("daz-version-15.db.parcial"));
    ASSERT_EQ(Db::backupFile(dir.filePath(QStringLiteral("daz.db")), work), QString());
    const QStringList lines = Db::upgradeInstallation();
    EXPECT_EQ(lines[0],
              QStringLiteral("daz: de la version 15 a la %1, copia daz-version-15.db").arg(kSchemaDaz.size()));
    Db::closeAll();
    EXPECT_EQ(keptCopy(dir.filePath(QStringLiteral("daz-version-15.db"))),
              QStringLiteral("sin diario|ok|15|1:4521,2:0"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("daz-version-*")}),
              QStringList{QStringLiteral("daz-version-15.db")});
}

// What a copy cut on its way by an earlier program left under the copy's name (an empty
// file with its journal beside it, no table once rolled back) is no copy: the next opening
// writes the whole copy under that name, and nothing else is kept.
TEST_F(DbTest, AnEmptyCopyAnEarlierCutLeftUnderTheNameIsReplacedByTheWholeCopy)
{
    makeEarlierMainDatabase(dir.filePath(QStringLiteral("daz.db")), 15);
    for (const QString& name : Db::databaseNames())
        if (name != QLatin1String("daz")) Db::get(name);
    Db::closeAll();
    const QString copy = dir.filePath(QStringLiteral("daz-version-15.db"));
    // The copy as an earlier program's cut left it: its first pages written under a journal
    // that rolls them back to nothing.
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(copy.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        sqlite3_exec(h, "PRAGMA cache_size = 1; BEGIN; CREATE TABLE a (x); INSERT INTO a VALUES (zeroblob(100000));",
                     nullptr, nullptr, nullptr);
        QFile::copy(copy + QStringLiteral("-journal"), copy + QStringLiteral("-journal-cut"));
        QFile::copy(copy, copy + QStringLiteral("-cut"));
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        QFile::remove(copy);
        ASSERT_TRUE(QFile::rename(copy + QStringLiteral("-cut"), copy));
        ASSERT_TRUE(QFile::rename(copy + QStringLiteral("-journal-cut"), copy + QStringLiteral("-journal")));
    }
    ASSERT_TRUE(keptCopy(copy).startsWith(QStringLiteral("con diario|"))) << keptCopy(copy).toStdString();
    const QStringList lines = Db::upgradeInstallation();
    EXPECT_EQ(lines[0],
              QStringLiteral("daz: de la version 15 a la %1, copia daz-version-15.db").arg(kSchemaDaz.size()));
    Db::closeAll();
    EXPECT_EQ(keptCopy(copy), QStringLiteral("sin diario|ok|15|1:4521,2:0"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("daz-version-*")}),
              QStringList{QStringLiteral("daz-version-15.db")});
}

// A file a newer program wrote is refused by its opening and by the login's check, naming
// both versions, and left as it is: this program would write it by older rules.
TEST_F(DbTest, ANewerDatabaseIsRefusedNamingBothVersions)
{
    const int latest = int(kSchemaMenu.size());
    Db::exec(Db::get(QStringLiteral("menu")), QStringLiteral("PRAGMA user_version = %1").arg(latest + 1));
    Db::closeAll();
    const QString expected = QStringLiteral("la base de datos menu es de la version %1, de un programa mas nuevo; este "
                                            "programa llega a la version %2 y no la abre: use el programa nuevo")
                                 .arg(latest + 1)
                                 .arg(latest);
    const std::function<void()> openings[] = {[] { Db::get(QStringLiteral("menu")); },
                                              [] { Db::check(QStringLiteral("menu")); }};
    for (const auto& open : openings) {
        try {
            open();
            ADD_FAILURE() << "abrio una base de una version mas nueva";
        } catch (const DbError& e) {
            EXPECT_EQ(e.step, QStringLiteral("version"));
            EXPECT_EQ(e.detail, expected);
        }
    }
    EXPECT_EQ(fileVersion(dir.filePath(QStringLiteral("menu.db"))), latest + 1);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("menu-version-*")}).isEmpty());
}
