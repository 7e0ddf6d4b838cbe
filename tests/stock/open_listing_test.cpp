// An open stock listing holds no lock: another PC commits a write at once while it is shown.
#include "base/state.h"
#include "catalog/catalog_fixture.h"
#include "listing_catalogue.h"
#include "stock/catalogue_listing_window.h"

#include <QTableView>

namespace {

// Both the insert's bound and the expected grid count use this, so it can change without touching
// the assertion.
constexpr int kLines = 5000;

// kLines more products for sale, each with its stock line in store "1".
void addStockLines(QSqlDatabase db)
{
    Transaction tx(db);
    // The recursion stops once i reaches the bound value, giving ids X00001 to X05000. The X
    // prefix is what the next insert selects by.
    Db::exec(db,
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                            "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, stock_min, "
                            "mostrar) SELECT printf('X%05d', i), 'BEBIDAS', 'GASEOSAS', printf('ART %05d', i), "
                            "1, 2, 0, 1 FROM n"),
             {kLines});
    // Reads the rows just inserted, so it must run second. Each line starts with a stock of 3,
    // which differs from the 7 the test writes later.
    Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                                "stock_actual_unid, stk2) SELECT id_articulo, '1', '1', grupo, subgrupo, 3, 0, 0 "
                                "FROM articulos WHERE id_articulo LIKE 'X%'"));
    tx.commit();
}

}  // namespace

class OpenListingTest : public CatalogTest {
public:
    void SetUp() override
    {
        CatalogTest::SetUp();
        ListingCatalogue::create(db);
        addStockLines(db);
        g.busqueda_producto = 0;
        g.tipo_instalacion = QStringLiteral("0");
        g.modo_inventario = 0;
        g.listado_desde_venta.clear();
        g.listado_stock.clear();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        // Qt expects no QSqlDatabase copy to be held when a connection is removed, so the member
        // lets go before the close by name.
        otherPc = QSqlDatabase();
        Db::close(QStringLiteral("otro_pc"));
        Db::setBusyTimeoutMs(previousTimeout);
        CatalogTest::TearDown();
    }
    // Another PC's connection to the same daz.db that does not wait for a lock.
    QSqlDatabase openOtherPc()
    {
        // Saved before the overwrite so TearDown can put it back.
        previousTimeout = Db::busyTimeoutMs();
        Db::setBusyTimeoutMs(0);
        otherPc = Db::openFile(Db::pathOf(QStringLiteral("daz")), QStringLiteral("otro_pc"), QStringLiteral("daz"));
        return otherPc;
    }

    QSqlDatabase otherPc;
    int previousTimeout = 0;
};

TEST_F(OpenListingTest, AnotherPcCommitsAtOnceWhileTheListingIsShown)
{
    auto* w = Forms::get<CatalogueListingWindow>(Win::frmlistado2);
    w->show();
    // Connects only after show(), so the write meets a listing already open.
    QSqlDatabase other = openOtherPc();
    try {
        Transaction tx(other);
        Db::exec(other, QStringLiteral("UPDATE almacen SET stock_actual = 7 WHERE id_articulo = 'X00001'"));
        tx.commit();
    } catch (const DbError& e) {
        FAIL() << "the other PC waited for the open listing: " << e.detail.toStdString();
    }
    // Read through the fixture's own connection: 7 instead of 3 means the other connection's
    // commit is visible here.
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'X00001'")).toInt(),
              7);
    // The window shows every line it read.
    EXPECT_EQ(w->gridRows() - 1, kLines + 4);
    EXPECT_TRUE(messages->texts().isEmpty());
}
