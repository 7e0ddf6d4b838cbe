// The product record: a new product with its stock row, a change that keeps the code,
// copies into another store, lookups by exact code, and the proposed sale price.
#include "catalog/catalog_logic_fixture.h"
#include "catalog/products.h"

#include <gtest/gtest.h>

namespace {

class ProductsTest : public CatalogLogicTest {
public:
    // The sub-category the products are filed under.
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo, descripcion1) VALUES ('ROPA', 'ROPA')"));
        Db::exec(db, QStringLiteral("INSERT INTO subgrupos (subgrupo, grupo) VALUES ('BANO', 'ROPA')"));
    }
    static Products::ProductFields fields(const QString& code)
    {
        Products::ProductFields f;
        f.id_articulo = code;
        f.articulo = QStringLiteral("TOALLA");
        f.PC = QStringLiteral("10");
        f.PV = QStringLiteral("13");
        f.PV_unidad = QStringLiteral("13");
        f.stock_min = QStringLiteral("0");
        f.descripcion = QStringLiteral("blanca");
        f.mostrar = QStringLiteral("1");
        f.marca = QStringLiteral("--");
        f.igv = 0;
        f.observacion = QStringLiteral("IQPF");
        f.grupo = QStringLiteral("ROPA");
        f.subgrupo = QStringLiteral("BANO");
        return f;
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return Db::scalar(db, sql, params); }
    int count(const QString& table, const QString& code)
    {
        return value(QStringLiteral("SELECT count(*) FROM %1 WHERE id_articulo = ?").arg(table), {code}).toInt();
    }
    int counter() { return value(QStringLiteral("SELECT id_articulo FROM datos_generales")).toInt(); }
};

TEST_F(ProductsTest, NewProductGetsExactlyOneStockRowAndTheCounterMovesOnlyWhenAsked)
{
    const int before = counter();
    auto f = fields(QStringLiteral("000001"));
    f.stock_min = QStringLiteral("12abc");
    f.stockMinAsValue = true;
    ASSERT_TRUE(Products::insertProduct(db, f, 2.5, QStringLiteral("2"), true));
    ASSERT_TRUE(Products::insertProduct(db, fields(QStringLiteral("RO-BA-1")), 0, QStringLiteral("2"), false));

    EXPECT_EQ(counter(), before + 1);
    const auto p = Products::find(db, QStringLiteral("000001"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->descripcion, QStringLiteral("blanca "));
    EXPECT_EQ(p->stock_min, QStringLiteral("12"));
    EXPECT_EQ(p->PC, QStringLiteral("10"));
    EXPECT_EQ(p->observacion, QStringLiteral("IQPF"));
    EXPECT_EQ(count(QStringLiteral("almacen"), QStringLiteral("000001")), 1);
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT stock_actual, stock_actual_unid, ubicacion, cod_local, cod_u, "
                                              "grupo, subgrupo FROM almacen WHERE id_articulo = '000001'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 2.5);
    EXPECT_EQ(q.value(1).toDouble(), 0.0);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral(" "));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("2"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("1"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("ROPA"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("BANO"));
}

TEST_F(ProductsTest, RefusedNewProductWritesNothing)
{
    ASSERT_TRUE(Products::insertProduct(db, fields(QStringLiteral("A1")), 1, QStringLiteral("2"), false));
    const int before = counter();
    Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u) VALUES ('D1', '2', '1')"));
    // The stock row of B1 fails after its product row was written.
    Db::exec(db, QStringLiteral("CREATE TEMP TRIGGER fail_b1 BEFORE INSERT ON almacen WHEN NEW.id_articulo = 'B1' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    struct Case {
        const char* why;
        QString code;
        QString pc;
    };
    const Case cases[] = {
        {"code already there (any letter case)", QStringLiteral("a1"), QStringLiteral("1")},
        {"code of a stock row left without its product", QStringLiteral("D1"), QStringLiteral("1")},
        {"cost that is not a number", QStringLiteral("C1"), QStringLiteral("1,5")},
        {"stock row refused after the product row", QStringLiteral("B1"), QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto f = fields(c.code);
        f.PC = c.pc;
        f.articulo = QStringLiteral("OTRO");
        const Outcome out = Products::insertProduct(db, f, 1, QStringLiteral("2"), true);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.messages, QStringList{Products::msgRefused()});
        EXPECT_EQ(counter(), before);
    }
    EXPECT_EQ(Products::find(db, QStringLiteral("A1"))->articulo, QStringLiteral("TOALLA"));
    EXPECT_EQ(count(QStringLiteral("almacen"), QStringLiteral("A1")), 1);
    EXPECT_FALSE(Products::exists(db, QStringLiteral("B1")));
    EXPECT_FALSE(Products::exists(db, QStringLiteral("C1")));
    EXPECT_FALSE(Products::exists(db, QStringLiteral("D1")));
}

TEST_F(ProductsTest, ChangeKeepsTheCodeAndTouchesOnlyTheOpenedStockRow)
{
    auto f = fields(QStringLiteral("A1"));
    f.modelo = QStringLiteral("LOZA");
    ASSERT_TRUE(Products::insertProduct(db, f, 4, QStringLiteral("2"), false));
    ASSERT_TRUE(Products::copyToStore(db, QStringLiteral("A1"), QStringLiteral("7"), 9, f.grupo, f.subgrupo));
    const auto row = Products::firstStockRow(db, QStringLiteral("A1"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->cod_local, QStringLiteral("2"));

    auto changed = fields(QStringLiteral("A2"));  // a changed code box is not taken
    changed.articulo = QStringLiteral("TOALLA GRANDE");
    changed.stock_min = QStringLiteral("3");
    changed.modelo.reset();
    changed.observacion.reset();
    changed.grupo = QStringLiteral("BLANCOS");  // a change keeps where the product is filed
    const Products::StockEdit six{6, 1, QStringLiteral("ANA")};
    ASSERT_TRUE(Products::updateProduct(db, QStringLiteral("A1"), row->id_almacen, changed, six));

    EXPECT_FALSE(Products::exists(db, QStringLiteral("A2")));
    const auto p = Products::find(db, QStringLiteral("A1"));
    EXPECT_EQ(p->articulo, QStringLiteral("TOALLA GRANDE"));
    EXPECT_EQ(p->modelo, QStringLiteral("LOZA"));
    EXPECT_EQ(p->observacion, QStringLiteral("IQPF"));
    EXPECT_EQ(p->grupo, QStringLiteral("ROPA"));
    EXPECT_EQ(value(QStringLiteral("SELECT stock_actual || grupo FROM almacen WHERE cod_local = '2'")).toString(),
              QStringLiteral("6.0ROPA"));
    EXPECT_EQ(value(QStringLiteral("SELECT stock_actual || grupo FROM almacen WHERE cod_local = '7'")).toString(),
              QStringLiteral("9.0ROPA"));

    // The opened stock row is gone (another PC deleted it): nothing is changed.
    Db::exec(db, QStringLiteral("DELETE FROM almacen WHERE id_almacen = ?"), {row->id_almacen});
    changed.articulo = QStringLiteral("OTRO");
    const Outcome out = Products::updateProduct(db, QStringLiteral("A1"), row->id_almacen, changed);
    EXPECT_EQ(out.messages, QStringList{Products::msgRefused()});
    EXPECT_EQ(Products::find(db, QStringLiteral("A1"))->articulo, QStringLiteral("TOALLA GRANDE"));
}

TEST_F(ProductsTest, CopyToAnotherStore)
{
    ASSERT_TRUE(Products::insertProduct(db, fields(QStringLiteral("A1")), 5, QStringLiteral("2"), false));
    const int before = counter();
    struct Case {
        const char* why;
        QString code;
        QString store;
        QStringList texts;
    };
    const Case cases[] = {
        {"first copy", QStringLiteral("A1"), QStringLiteral("7"), {Products::msgCopied()}},
        {"second copy into the same store", QStringLiteral("A1"), QStringLiteral("7"), {Products::msgAlreadyInStore()}},
        {"the product's own store", QStringLiteral("A1"), QStringLiteral("2"), {Products::msgAlreadyInStore()}},
        {"a code with no product", QStringLiteral("ZZ"), QStringLiteral("7"), {Products::msgNoProductToCopy()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Outcome out =
            Products::copyToStore(db, c.code, c.store, 5, QStringLiteral("ROPA"), QStringLiteral("BANO"));
        EXPECT_EQ(out.texts(), c.texts);
    }
    EXPECT_EQ(counter(), before);
    EXPECT_EQ(count(QStringLiteral("almacen"), QStringLiteral("A1")), 2);
    EXPECT_EQ(count(QStringLiteral("almacen"), QStringLiteral("ZZ")), 0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT stock_actual || '/' || stock_actual_unid || '/' || ubicacion || '/' || cod_u "
                             "FROM almacen WHERE cod_local = '7'"))
            .toString(),
        QStringLiteral("5.0/0.0/ /1"));
}

TEST_F(ProductsTest, CodeIsFoundExactlyNeverAsAPattern)
{
    ASSERT_TRUE(Products::insertProduct(db, fields(QStringLiteral("AB_1")), 1, QStringLiteral("2"), false));
    for (const QString& code :
         {QStringLiteral("AB%"), QStringLiteral("AB?1"), QStringLiteral("ABx1"), QStringLiteral("AB*")}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_FALSE(Products::find(db, code));
        EXPECT_FALSE(Products::firstStockRow(db, code));
    }
    EXPECT_TRUE(Products::find(db, QStringLiteral("ab_1")));
}

TEST_F(ProductsTest, BrandAndModelListsInStoredOrder)
{
    Db::exec(db, QStringLiteral("INSERT INTO marcas (marca) VALUES ('REY'), (NULL), ('BASA')"));
    Db::exec(db, QStringLiteral("INSERT INTO modelos (modelo) VALUES ('PLASTICO')"));
    EXPECT_EQ(Products::brands(db), (QStringList{QStringLiteral("REY"), QString(), QStringLiteral("BASA")}));
    EXPECT_EQ(Products::models(db), QStringList{QStringLiteral("PLASTICO")});
}

TEST(SalePriceProposal, TableOfCases)
{
    struct Case {
        const char* cost;
        const char* compra;
        const char* venta;
        bool formulaOn;
        double formula;
        double tipoCambio;
        const char* proposed;  // "" when nothing is proposed
    };
    const Case cases[] = {
        {"10", "Soles", "Soles", true, 30, 3.5, "13"},
        {"10", "Dolares", "soles", true, 30, 3.5, "45.5"},
        {"7", "DOLARES", "Soles", true, 12.5, 3.45, "27.16875"},
        {"10", "Soles", "Dolares", true, 30, 3.5, "13"},
        {"10", "Dolares", "Dolares", true, 30, 3.5, "13"},
        {"10", "", "Soles", true, 30, 3.5, "13"},
        {"10", "Dolares", "Soles", true, 0, 3.5, "35"},
        {"12abc", "Soles", "Soles", true, 50, 3.5, "18"},
        {"1 500", "Soles", "Soles", true, 10, 3.5, "1650"},
        {"abc", "Soles", "Soles", true, 30, 3.5, "0"},
        {"10", "Soles", "Soles", false, 30, 3.5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        const Products::PriceRule rule{QString::fromUtf8(c.compra), QString::fromUtf8(c.venta), c.formulaOn, c.formula};
        const auto price = Products::proposedSalePrice(QString::fromUtf8(c.cost), rule, c.tipoCambio);
        EXPECT_EQ(price ? Products::priceText(*price) : QString(), QString::fromUtf8(c.proposed));
    }
}

}  // namespace

