#include "common/datasource.h"
#include "common/db.h"
#include "support/fixture.h"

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
