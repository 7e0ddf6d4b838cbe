// How many times the import window's save waits on the network: a list of products
// written on the server through a relay that counts the round trips. A list of 500 waits
// as often as one of 10, twice: once for the own store and every check of the list (with
// BEGIN and the write lock), once for the rows and the COMMIT.
#include "catalog/catalog_logic_fixture.h"
#include "catalog/product_import.h"
#include "data/db_server.h"
#include "support/relay.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace {

// The round trips of an import that no row refuses, whatever its number of products.
constexpr int kRoundTrips = 2;

class ImportRoundTripsTest : public CatalogLogicTest {
protected:
    void SetUp() override
    {
        if (!testServer()) GTEST_SKIP() << "las idas y vueltas de la red: solo en el servidor";
        CatalogLogicTest::SetUp();
        Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo, descripcion1) VALUES ('OFICINA', 'OFICINA')"));
        Db::exec(db, QStringLiteral("INSERT INTO subgrupos (subgrupo, grupo) VALUES ('PAPELERIA', 'OFICINA')"));
        Db::exec(db, QStringLiteral("UPDATE locales SET predefinido = 0"));
        Db::exec(db, QStringLiteral("INSERT INTO locales (cod_local, local, direcc, predefinido) VALUES "
                                    "('7', 'TIENDA', ' ', 1)"));
        // X-1 is stored already, and an old stock row is left under Y-1.
        Db::exec(db, QStringLiteral("INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo) VALUES "
                                    "('X-1', 'YA ESTA', 'OFICINA', 'PAPELERIA')"));
        Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES "
                                    "('Y-1', '3', '1', 4)"));
        db = QSqlDatabase();
        direct_ = Db::server();
        relay_ = std::make_unique<Relay>(direct_.host, direct_.port);
        Db::setServer(throughRelay(direct_, *relay_));
        Db::close(QStringLiteral("daz"));  // opened again through the relay
        db = Db::get(QStringLiteral("daz"));
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        if (relay_) Db::setServer(direct_);
        CatalogLogicTest::TearDown();
    }

    // The advanced window's grid for `count` products `prefix`1, `prefix`2, ... under
    // OFICINA / PAPELERIA, each with a remark, prices and stock; `last`, when given,
    // listed after them.
    static PasteImport::Rows listed(const QString& prefix, int count, const QString& last = {})
    {
        PasteImport::Rows rows;
        for (int i = 1; i <= count; ++i)
            rows.append({"OFICINA", "PAPELERIA", prefix + QString::number(i), QStringLiteral("PRODUCTO %1").arg(i),
                         "caja", QString::number(i % 50 + 1), QStringLiteral("%1.25").arg(i % 40), QString::number(i)});
        if (!last.isEmpty()) rows.append({"OFICINA", "PAPELERIA", last, "OTRO", "", "1", "1", "1"});
        return rows;
    }
    struct Counted {
        ProductImport::SaveOutcome out;
        int roundTrips = 0;
    };
    Counted import(const PasteImport::Rows& rows)
    {
        const int before = relay_->roundTrips();
        Counted c;
        c.out = ProductImport::save(db, ProductImport::windowRow(Win::mensaj4), rows);
        c.roundTrips = relay_->roundTrips() - before;
        return c;
    }
    // The first row of `sql`, its cells as text joined by "|".
    QString one(const QString& sql)
    {
        QSqlQuery q = Db::exec(db, sql);
        QStringList cells;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        return cells.join(u'|');
    }

    Db::Server direct_;
    std::unique_ptr<Relay> relay_;
};

// An import of 500 products waits on the network as often as one of 10, and writes every
// product with its stock row in the own store.
TEST_F(ImportRoundTripsTest, AListOfFiveHundredWaitsAsOftenAsAListOfTen)
{
    const Counted ten = import(listed("A", 10));
    ASSERT_TRUE(ten.out.ok) << ten.out.messages.join(u' ').toStdString();
    const Counted many = import(listed("B", 500));
    ASSERT_TRUE(many.out.ok) << many.out.messages.join(u' ').toStdString();
    RecordProperty("round_trips_10_products", ten.roundTrips);
    RecordProperty("round_trips_500_products", many.roundTrips);
    EXPECT_EQ(ten.roundTrips, kRoundTrips);
    EXPECT_EQ(many.roundTrips, kRoundTrips);
    EXPECT_EQ(many.out.productsAdded, 500);

    EXPECT_EQ(one("SELECT count(*) FROM articulos WHERE id_articulo LIKE 'B%'"), "500");
    EXPECT_EQ(one("SELECT count(*) FROM almacen WHERE id_articulo LIKE 'B%' AND cod_local = '7' AND cod_u = '1' "
                  "AND stock_actual_unid = 0 AND ubicacion = ' ' AND grupo = 'OFICINA' AND subgrupo = 'PAPELERIA'"),
              "500");
    EXPECT_EQ(one("SELECT articulo, pv, pv_unidad, pc, descripcion, stock_min, mostrar, marca, igv, grupo, subgrupo "
                  "FROM articulos WHERE id_articulo = 'B437'"),
              "PRODUCTO 437|38|38|37.25|caja |1|1|-|0|OFICINA|PAPELERIA");
    EXPECT_EQ(one("SELECT stock_actual FROM almacen WHERE id_articulo = 'B437'"), "437");
}

// A code stored already, as a product or only as an old stock row, refuses a long import
// at its row, wherever the hundred it falls in, and nothing is written.
TEST_F(ImportRoundTripsTest, AStoredCodeRefusesTheWholeListAtItsRow)
{
    const struct {
        QString code;
        int row;
    } cases[] = {{"x-1", 251}, {"Y-1", 251}, {"X-1", 100}, {"Y-1", 101}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const Counted refused = import(listed("C", c.row - 1, c.code) + listed("D", 300));
        EXPECT_FALSE(refused.out.ok);
        EXPECT_EQ(refused.out.texts(),
                  QStringList{QStringLiteral("NO SE GRABO NINGUN PRODUCTO: LA FILA %1 (CODIGO \"%2\") NO SE PUEDE "
                                             "GRABAR. EL CODIGO YA EXISTE EN EL INVENTARIO.")
                                  .arg(c.row)
                                  .arg(c.code)});
        EXPECT_EQ(refused.out.failedRow, c.row);
        EXPECT_EQ(one("SELECT count(*) FROM articulos"), "1");
        EXPECT_EQ(one("SELECT count(*) FROM almacen"), "1");
    }
}

// The server takes Ñ and ñ as one letter, where the list's own check of repeated codes
// (capitals of A to Z) does not: the second code is refused at its row as stored, whether
// the first went to the server in an earlier hundred or waits in the same one.
TEST_F(ImportRoundTripsTest, ACodeTheServerTakesAsOneListedBeforeIsRefusedAsStored)
{
    const struct {
        int first, second;
    } cases[] = {{120, 130}, {50, 130}, {100, 101}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        PasteImport::Rows rows = listed("E", 200);
        rows[c.first - 1][ProductImport::ColCode] = QStringLiteral("Ñ-1");
        rows[c.second - 1][ProductImport::ColCode] = QStringLiteral("ñ-1");
        const Counted refused = import(rows);
        EXPECT_FALSE(refused.out.ok);
        EXPECT_EQ(refused.out.texts(),
                  QStringList{QStringLiteral("NO SE GRABO NINGUN PRODUCTO: LA FILA %1 (CODIGO \"ñ-1\") NO SE PUEDE "
                                             "GRABAR. EL CODIGO YA EXISTE EN EL INVENTARIO.")
                                  .arg(c.second)});
        EXPECT_EQ(refused.out.failedRow, c.second);
        EXPECT_EQ(one("SELECT count(*) FROM articulos"), "1");
        EXPECT_EQ(one("SELECT count(*) FROM almacen"), "1");
    }
}

// Successive imports into a catalogue that grows look its codes up by their index every
// time: the lookup planned while the catalogue was small, a scan of it, is not kept for
// the runs after it (a scan for every code once it grew, seconds an import).
TEST_F(ImportRoundTripsTest, TheCodesOfEachImportAreLookedUpByTheIndexAsTheCatalogueGrows)
{
    for (int round = 1; round <= 8; ++round) {
        const Counted c = import(listed(QStringLiteral("G%1-").arg(round), 500));
        ASSERT_TRUE(c.out.ok) << c.out.messages.join(u' ').toStdString();
    }
    const QString name =
        one("SELECT name FROM pg_prepared_statements WHERE statement LIKE 'SELECT 1 WHERE EXISTS "
            "(SELECT 1 FROM articulos%'");
    ASSERT_FALSE(name.isEmpty());
    QSqlQuery plan = Db::exec(db, QStringLiteral("EXPLAIN EXECUTE %1('{H-1,H-2,H-3}', '{H-1,H-2,H-3}')").arg(name));
    QStringList steps;
    while (plan.next()) steps << plan.value(0).toString().trimmed();
    const QString shown = steps.join(QStringLiteral(" | "));
    EXPECT_FALSE(shown.contains(QStringLiteral("Seq Scan on articulos"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Index"))) << shown.toStdString();
}

}  // namespace
