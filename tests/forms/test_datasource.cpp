#include "data/db.h"
#include "forms/datasource.h"
#include "forms/page_feed.h"
#include "support/fixture.h"
#include "support/query_plans.h"
#include "support/shown_cells.h"

#include <QCoreApplication>
#include <QScrollBar>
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

// A listing shows its amounts with two decimals and its days as dates on both engines, the
// server's reals, sums and NULLs alike; its values are read back as stored.
TEST_F(DataSourceTest, AListingShowsAmountsWithTwoDecimalsAndDaysAsDates)
{
    loginAs(QStringLiteral("ADMIN"), 1);
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    Db::exec(
        daz,
        QStringLiteral("INSERT INTO caja_almacen (fecha, ingreso, egreso, total, fechanum, mov, nro_doc, descripcion) "
                       "VALUES (?, ?, NULL, ?, '20261228', 'venta', '20261228', 'SUITE'), "
                       "(?, ?, NULL, ?, '20261229', 'venta', '46384', 'SALON')"),
        {46384.0, 352592.59, 352592.59, 46385.5, 123456.78, 476049.37});
    DataSource data1;
    data1.setDatabase(QStringLiteral("daz"));
    QTableView grid;
    data1.attach(&grid);

    data1.setRecordSource(QStringLiteral(
        "SELECT fecha, ingreso, egreso, total, fechanum, nro_doc, descripcion FROM caja_almacen ORDER BY id"));
    data1.Refresh();
    EXPECT_EQ(
        shownRow(&grid, 0).join(u'|'),
        (QStringList{QStringLiteral("28/12/2026"), QStringLiteral("352592.59"), QString(), QStringLiteral("352592.59"),
                     QStringLiteral("28/12/2026"), QStringLiteral("20261228"), QStringLiteral("SUITE")})
            .join(u'|'));
    EXPECT_EQ(
        shownRow(&grid, 1).join(u'|'),
        (QStringList{QStringLiteral("29/12/2026"), QStringLiteral("123456.78"), QString(), QStringLiteral("476049.37"),
                     QStringLiteral("29/12/2026"), QStringLiteral("46384"), QStringLiteral("SALON")})
            .join(u'|'));
    // The values as stored, for the windows that read them.
    EXPECT_EQ(data1.value(1, QStringLiteral("fecha")).toDouble(), 46385.5);
    EXPECT_EQ(data1.value(0, 1).toDouble(), 352592.59);

    // Sums, counts and the earliest day of a listing, as each engine types them.
    data1.setRecordSource(
        QStringLiteral("SELECT SUM(ingreso) AS total, COUNT(*) AS documentos, MIN(fecha) AS fecha, "
                       "ROUND(SUM(ingreso) / 3, 2) AS importe FROM caja_almacen"));
    data1.Refresh();
    EXPECT_EQ(shownRow(&grid, 0).join(u'|'), (QStringList{QStringLiteral("476049.37"), QStringLiteral("2"),
                                                          QStringLiteral("28/12/2026"), QStringLiteral("158683.12")})
                                                 .join(u'|'));
}

// A sorted listing read by pages goes on after the last row shown, by its sort columns,
// on their index: scrolled to its end it lists every row once in its order (the rows
// without a name first, ties by key, a page ending among either), each page read without
// sorting the table; read
// again, it keeps the rows its user had reached.
TEST_F(DataSourceTest, ASortedListingReadByPagesGoesOnByKeyOnItsIndex)
{
    loginAs(QStringLiteral("ADMIN"), 1);
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    Db::exec(daz, QStringLiteral("DELETE FROM clientes"));
    const int all = 450;
    Db::exec(daz, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO clientes (id_cliente, nombre) SELECT 1000 + i, CASE WHEN i % 9 = 0 "
                                 "OR i BETWEEN 100 AND 300 THEN NULL WHEN i % 2 = 0 THEN 'nombre ' || ((i * 7) % 150) "
                                 "ELSE 'NOMBRE ' || ((i * 7) % 150) END FROM n")
                      .arg(all));
    QStringList expected;
    for (QSqlQuery q = Db::exec(daz, QStringLiteral("SELECT id_cliente FROM clientes WHERE id_cliente > ? "
                                                    "ORDER BY nombre IS NOT NULL, nombre, id_cliente"),
                                {1000});
         q.next();)
        expected << q.value(0).toString();
    ASSERT_EQ(expected.size(), all);

    // Read on the index, and as a source the database sorts for each page.
    for (bool indexed : {true, false}) {
    SCOPED_TRACE(indexed);
    DataSource data1;
    data1.setDatabase(QStringLiteral("daz"));
    QTableView grid;
    data1.attach(&grid);
    data1.readByPages(&grid);
    data1.setRecordSource(QStringLiteral("SELECT id_cliente, nombre FROM clientes WHERE id_cliente > ?"), {1000},
                          {{QStringLiteral("nombre"), QStringLiteral("id_cliente")}, true, indexed});
    grid.resize(300, 200);
    grid.show();
    const auto toEnd = [&] {
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::processEvents();
            grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        }
    };
    const bool sqlite = indexed && Db::sqliteHandle(daz) != nullptr;
    const QStringList plans = !sqlite ? QStringList() : plansOf(daz, [&] {
        data1.Refresh();
        EXPECT_EQ(data1.rowCount(), PageFeed::kPageRows);
        toEnd();
    });
    if (!sqlite) {
        data1.Refresh();
        toEnd();
    }
    QStringList listed;
    for (int r = 0; r < data1.rowCount(); ++r) listed << data1.value(r, 0).toString();
    EXPECT_EQ(listed, expected);
    // The nameless rows (more than a page of them), then the named ones; each on the
    // names' index.
    ASSERT_EQ(plans.size(), sqlite ? 2 + 2 : 0);
    for (const QString& plan : plans) {
        EXPECT_TRUE(plan.startsWith("SEARCH clientes USING ")) << plan.toStdString();
        EXPECT_TRUE(plan.contains("INDEX clientes_nombre")) << plan.toStdString();
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
    }

    data1.Refresh();
    EXPECT_EQ(data1.rowCount(), all);
    EXPECT_EQ(data1.value(all - 1, 0).toString(), expected.last());
    }
}
