// The owner's upgrade of an installation on the server killed on its way (kill -9): the
// installation stays whole at its older version, and the next upgrade brings it up.
#include "data/db.h"
#include "data/db_server.h"
#include "data/earlier_server.h"
#include "data/schemas.h"
#include "support/installation_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <functional>

namespace {
using namespace EarlierServer;

QString upgrader() { return QCoreApplication::applicationDirPath() + QStringLiteral("/upgrader"); }

class ServerUpgradeTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        if (!Db::server().isSet()) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
        loginAs(QStringLiteral("ADMIN"), 1);
    }

    // Waits up to 30 s for `ready`, reading again every 50 ms.
    static bool waitFor(const std::function<bool()>& ready)
    {
        QElapsedTimer timer;
        timer.start();
        while (!ready()) {
            if (timer.elapsed() > 30000) return false;
            QThread::msleep(50);
        }
        return true;
    }
};

int count(QSqlDatabase pg, const QString& sql)
{
    QSqlQuery q = raw(pg, sql);
    return q.next() ? q.value(0).toInt() : -1;
}
}  // namespace

TEST_F(ServerUpgradeTest, AnUpgradeKilledOnItsWayLeavesTheOlderVersionWhole)
{
    const Db::Server here = Db::server();
    Db::closeAll();
    leaveMainDatabaseAt(here, 15);
    const QString reading = QStringLiteral("pc-leyendo");
    QSqlDatabase reader = Db::detail::openServer(here, reading, here.database, {});
    const QString rowsBefore = rowsOf(reader, QStringLiteral("SELECT string_agg(nro_doc || ':' || nro_guia, ',' ORDER BY "
                                                             "nro_doc) FROM daz.doc_compra"))
                                   .join(u';');
    // A PC reading the purchases keeps the upgrade from dropping their table: the upgrade
    // has read every row and migrated them, and waits there, with its transaction open.
    raw(reader, QStringLiteral("BEGIN"));
    raw(reader, QStringLiteral("SELECT count(*) FROM daz.doc_compra"));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(upgrader(), {folder()});
    ASSERT_TRUE(program.waitForStarted(30000));
    const QString waiting = QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'relation' AND NOT granted AND "
                                           "mode = 'AccessExclusiveLock'");
    ASSERT_TRUE(waitFor([&] { return count(reader, waiting) > 0; }))
        << "the upgrade never reached the drop: " << program.readAllStandardOutput().toStdString();
    program.kill();
    ASSERT_TRUE(program.waitForFinished(30000));
    raw(reader, QStringLiteral("COMMIT"));
    // The killed program's server process ends its transaction, rolled back, and lets go.
    ASSERT_TRUE(waitFor([&] {
        return count(reader, QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 55")) ==
               0;
    })) << "the killed upgrade's locks were never released";
    EXPECT_EQ(serverVersion(reader, QStringLiteral("daz")), 15);
    EXPECT_EQ(supplierNumberType(reader), QStringLiteral("bigint"));
    EXPECT_EQ(rowsOf(reader, QStringLiteral("SELECT string_agg(nro_doc || ':' || nro_guia, ',' ORDER BY nro_doc) FROM "
                                            "daz.doc_compra"))
                  .join(u';'),
              rowsBefore);
    // The next upgrade runs whole.
    QProcess again;
    again.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    again.start(upgrader(), {folder()});
    ASSERT_TRUE(again.waitForFinished(60000));
    const QString out = QString::fromUtf8(again.readAllStandardOutput());
    EXPECT_EQ(again.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.startsWith(QStringLiteral("daz: de la version 15 a la %1\n").arg(kSchemaDaz.size()))) << out.toStdString();
    EXPECT_EQ(serverVersion(reader, QStringLiteral("daz")), int(kSchemaDaz.size()));
    EXPECT_EQ(rowsOf(reader, QStringLiteral("SELECT string_agg(nro_doc || ':' || COALESCE(nro_guia, '-'), ',' ORDER BY "
                                            "nro_doc) FROM daz.doc_compra")),
              QStringList{QStringLiteral("1:4521,2:-")});
    reader = QSqlDatabase();
    Db::close(reading);
}
