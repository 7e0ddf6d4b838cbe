#include "common/db.h"
#include "common/schemas.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/temp_data_folder.h"

namespace {
class DbTest : public ::testing::Test {
protected:
    TempDataFolder folder;
    QTemporaryDir& dir = folder.dir;
};

int count(QSqlDatabase db, const QString& table)
{
    return Db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}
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
    QSqlDatabase c = Db::openFile(copy, QStringLiteral("copia"), QStringLiteral("menu"));
    EXPECT_EQ(count(c, QStringLiteral("tabla1")), 1);
    Db::close(QStringLiteral("copia"));
    // A copy that cannot be written says why.
    EXPECT_NE(Db::backupTo(db, dir.filePath(QStringLiteral("no/such/folder/x.db"))), QString());
    EXPECT_NE(Db::backupFile(dir.filePath(QStringLiteral("missing.db")), copy), QString());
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
    Db::close(QStringLiteral("pc2"));
}

TEST(DbFolder, NothingOpensBeforeTheDataFolderIsSet)
{
    Db::setDataFolder(QString());
    EXPECT_THROW(Db::get(QStringLiteral("daz")), DbError);
}
