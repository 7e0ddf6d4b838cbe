#include "common/datasource.h"
#include "common/db.h"
#include "support/fixture.h"

#include <QSqlRecord>
#include <QTableView>

class DataSourceTest : public InstallationTest {};

TEST_F(DataSourceTest, ListsItsQueryAndRefreshesAfterWrites)
{
    loginAs(QStringLiteral("ADMIN"), 1);
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    DataSource data1;
    data1.setDatabase(QStringLiteral("daz"));
    data1.setRecordSource(
        QStringLiteral("SELECT identificacion, derechos FROM usuarios WHERE identificacion LIKE ? ESCAPE '\\' "
                       "ORDER BY rid"),
        {Db::likePrefix(QStringLiteral("a"))});
    QTableView dbgrid1;
    data1.attach(&dbgrid1);
    data1.Refresh();
    EXPECT_EQ(data1.rowCount(), 1);
    EXPECT_EQ(data1.value(0, QStringLiteral("identificacion")).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(dbgrid1.model()->rowCount(), 1);

    Db::exec(daz, QStringLiteral("INSERT INTO usuarios (identificacion, derechos) VALUES ('ana', 2), ('beto', 3)"));
    EXPECT_EQ(data1.rowCount(), 1);  // until refreshed
    data1.Refresh();
    EXPECT_EQ(data1.rowCount(), 2);
    EXPECT_EQ(data1.value(1, 1).toInt(), 2);

    data1.setRecordSource(QStringLiteral("SELECT nada FROM usuarios"));
    EXPECT_THROW(data1.Refresh(), DbError);
}

TEST_F(DataSourceTest, AShownListingLeavesTheDatabaseFreeForAnotherConnection)
{
    loginAs(QStringLiteral("ADMIN"), 1);
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    Db::exec(daz,
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                            "INSERT INTO usuarios (identificacion, derechos) SELECT printf('u%04d', i), 1 FROM n"));
    DataSource data1;
    data1.setDatabase(QStringLiteral("daz"));
    data1.setRecordSource(QStringLiteral("SELECT identificacion, derechos FROM usuarios ORDER BY rid"));
    QTableView dbgrid1;
    data1.attach(&dbgrid1);
    data1.Refresh();
    EXPECT_EQ(dbgrid1.model()->rowCount(), 5001);
    EXPECT_EQ(data1.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("identificacion"));
    EXPECT_EQ(data1.model()->record(1).value(QStringLiteral("identificacion")).toString(), QStringLiteral("u0001"));

    const int previous = Db::busyTimeoutMs();
    Db::setBusyTimeoutMs(0);
    {
        QSqlDatabase other =
            Db::openFile(Db::pathOf(QStringLiteral("daz")), QStringLiteral("otro_pc"), QStringLiteral("daz"));
        Transaction tx(other);
        Db::exec(other, QStringLiteral("DELETE FROM usuarios WHERE identificacion LIKE 'u%'"));
        EXPECT_NO_THROW(tx.commit());
    }
    Db::close(QStringLiteral("otro_pc"));
    Db::setBusyTimeoutMs(previous);
    EXPECT_EQ(data1.rowCount(), 5001);  // until refreshed
    data1.Refresh();
    EXPECT_EQ(data1.rowCount(), 1);
}
