// The browser's catalogue module: listings per store, the cascading deletes and the
// in-place stock correction.
#include "base/clock.h"
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_logic_fixture.h"
#include "catalog/catalogue.h"

#include <QSqlQuery>

namespace {

using namespace BrowserRows;

// Checks the catalogue functions directly on the database, without a window. SetUp builds a small
// catalogue in which two categories have a sub-category of the same name, so a listing or delete
// that looked at the sub-category alone would touch the wrong rows. The tests call a listing, a
// delete or a stock correction, then compare the returned outcome with what the tables really
// hold. The cascade suite further down reuses this fixture with a table of deletes.
class CatalogueTest : public CatalogLogicTest {
protected:
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        // Only the second store is added; store 1, PRINCIPAL, already exists in the installation.
        store(db, QStringLiteral("2"), QStringLiteral("SUCURSAL"));
        // BEBIDAS / GASEOSAS: two products in two stores; BEBIDAS / JUGOS: one product;
        // DULCES / GASEOSAS: a sub-category of the same name elsewhere.
        category(db, QStringLiteral("BEBIDAS"));
        category(db, QStringLiteral("DULCES"));
        subcategory(db, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
        subcategory(db, QStringLiteral("BEBIDAS"), QStringLiteral("JUGOS"));
        subcategory(db, QStringLiteral("DULCES"), QStringLiteral("GASEOSAS"));
        // Four products with a row in each of two stores give 8 stock rows, the base for the
        // counts in the tests below.
        for (const auto& [id, grupo, subgrupo] : rows()) {
            product(db, id, grupo, subgrupo);
            stock(db, id, QStringLiteral("1"), grupo, subgrupo);
            stock(db, id, QStringLiteral("2"), grupo, subgrupo);
        }
    }
    // Each entry is code, category and sub-category. No name is passed on to product(), and the
    // article name then equals the code, which the listing test relies on.
    static std::vector<std::array<QString, 3>> rows()
    {
        return {{"BEGA1", "BEBIDAS", "GASEOSAS"},
                {"BEGA2", "BEBIDAS", "GASEOSAS"},
                {"BEJU1", "BEBIDAS", "JUGOS"},
                {"DUGA1", "DULCES", "GASEOSAS"}};
    }
    QStringList products() { return column(db, QStringLiteral("SELECT id_articulo FROM articulos")); }
    QStringList stockRows()
    {
        return column(db, QStringLiteral("SELECT id_articulo || '@' || cod_local FROM almacen"));
    }
    QStringList subcategories() { return column(db, QStringLiteral("SELECT grupo || '/' || subgrupo FROM subgrupos")); }
    QStringList categories() { return column(db, QStringLiteral("SELECT grupo FROM grupos")); }
    // A stock row is an orphan when no product has its code, whatever category the row itself
    // carries.
    int orphanStockRows()
    {
        return Db::scalar(db, QStringLiteral("SELECT count(*) FROM almacen a WHERE NOT EXISTS "
                                             "(SELECT 1 FROM articulos p WHERE p.id_articulo = a.id_articulo)"))
            .toInt();
    }
    // Runs a listing with its own parameters and keeps the order of the query, so comparing the
    // result checks the sorting as well as the choice of rows.
    QStringList listed(const Catalogue::Listing& l, int col = 0)
    {
        QSqlQuery q = Db::exec(db, l.sql, l.params);
        QStringList out;
        while (q.next()) out << q.value(col).toString();
        return out;
    }
};

// Sorted to match the order in which the table helpers return their rows, so the expected codes
// can be written in any order.
QStringList codes(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list) out << QString::fromLatin1(s);
    out.sort();
    return out;
}

}  // namespace

TEST_F(CatalogueTest, ListingsChooseExactlyTheNamesGiven)
{
    // A product named to sort first, and names holding the pattern characters.
    product(db, QStringLiteral("BEGA0"), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"), QStringLiteral("AGUA"));
    // This product gets stock in store 1 alone, so it must appear for PRINCIPAL and be absent for
    // SUCURSAL.
    stock(db, QStringLiteral("BEGA0"), QStringLiteral("1"), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    subcategory(db, QStringLiteral("BEBIDAS"), QStringLiteral("GAS%"));
    // As a LIKE pattern, GASEOSA_ would also match GASEOSAS; as a plain name it must match just
    // itself.
    subcategory(db, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSA_"));

    namespace C = Catalogue;
    using C::storeLines, C::allStoreLines;
    namespace StoreLine = C::StoreLine;
    EXPECT_EQ(listed(C::categories()), QStringList({"BEBIDAS", "DULCES"}));
    // The lower-case argument must find BEBIDAS. The order ignores case as well: in byte order S
    // (83) would come before _ (95), but folded to lower case s (115) comes after it, so GASEOSA_
    // precedes GASEOSAS.
    EXPECT_EQ(listed(C::subcategories(QStringLiteral("bebidas"))),
              QStringList({"GAS%", "GASEOSA_", "GASEOSAS", "JUGOS"}));
    EXPECT_EQ(listed(C::products(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"))),
              QStringList({"BEGA0", "BEGA1", "BEGA2"}));
    EXPECT_EQ(listed(storeLines(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"), QStringLiteral("PRINCIPAL"))),
              QStringList({"BEGA0", "BEGA1", "BEGA2"}));
    EXPECT_EQ(listed(storeLines(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"), QStringLiteral("SUCURSAL"))),
              QStringList({"BEGA1", "BEGA2"}));
    // The first two are real sub-categories without products and the third is no name at all. Used
    // as patterns they would all find the GASEOSAS products, so an empty result shows that names
    // are compared whole. The store name % is tried in the same way.
    for (const char* pattern : {"GAS%", "GASEOSA_", "%"}) {
        EXPECT_TRUE(listed(C::products(QStringLiteral("BEBIDAS"), QString::fromLatin1(pattern))).isEmpty()) << pattern;
        EXPECT_TRUE(
            listed(storeLines(QStringLiteral("BEBIDAS"), QString::fromLatin1(pattern), QStringLiteral("%"))).isEmpty())
            << pattern;
    }
    // The 8 rows from SetUp plus the single one of BEGA0.
    EXPECT_EQ(listed(allStoreLines()).size(), 9);

    // The positions the browser reads.
    QSqlQuery q =
        Db::exec(db, storeLines(QStringLiteral("BEBIDAS"), QStringLiteral("JUGOS"), QStringLiteral("SUCURSAL")).sql,
                 {QStringLiteral("BEBIDAS"), QStringLiteral("JUGOS"), QStringLiteral("SUCURSAL")});
    ASSERT_TRUE(q.next());
    // The StoreLine constants are column positions, so they must follow the order of the SELECT; a
    // column inserted in the middle would shift the ones after it.
    EXPECT_EQ(q.value(StoreLine::id_articulo).toString(), QStringLiteral("BEJU1"));
    EXPECT_EQ(q.value(StoreLine::articulo).toString(), QStringLiteral("BEJU1"));
    EXPECT_EQ(q.value(StoreLine::stock_actual).toDouble(), 5);
    EXPECT_EQ(q.value(StoreLine::cod_local).toString(), QStringLiteral("2"));
    EXPECT_EQ(q.value(StoreLine::cod_u).toString(), QStringLiteral("1"));
}

TEST_F(CatalogueTest, SecondDescriptionIsTheFirstRowsOfThatName)
{
    Db::exec(db, QStringLiteral("UPDATE subgrupos SET descripcion2 = grupo || ' con gas' WHERE subgrupo = 'GASEOSAS'"));
    // The category is not part of the question, so both GASEOSAS rows qualify and the one stored
    // first, under BEBIDAS, answers. Case is ignored here too.
    EXPECT_EQ(Catalogue::secondDescription(db, QStringLiteral("gaseosas")), QStringLiteral("BEBIDAS con gas"));
    EXPECT_EQ(Catalogue::secondDescription(db, QStringLiteral("NINGUNO")), QString());
}

// One delete and the state it must leave behind. The call is stored as a function, so three
// deletes with different arguments can share one test body.
struct CascadeCase {
    const char* name;
    std::function<Catalogue::DeleteOutcome(QSqlDatabase)> remove;
    QStringList products;  // left
    QStringList subcategories;
    QStringList categories;
    // Checked twice: against the real drop in the table and against the count the delete reports.
    int removedStockRows;
};

// Adds the parameter to the fixture, so each case starts from a freshly filled database and the
// cases do not depend on each other.
class CascadeTest : public CatalogueTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(CascadeTest, RemovesEveryStockRowOfItsProducts)
{
    const CascadeCase& c = GetParam();
    // A stock row whose own category copy is stale still goes with its product, and the
    // stock row of a product living elsewhere stays with it.
    Db::exec(db, QStringLiteral("UPDATE almacen SET grupo = 'VIEJO', subgrupo = 'VIEJO' WHERE id_articulo IN "
                                "('BEGA2', 'BEJU1') AND cod_local = '2'"));
    Db::exec(db, QStringLiteral("UPDATE almacen SET grupo = 'BEBIDAS', subgrupo = 'GASEOSAS' WHERE "
                                "id_articulo = 'DUGA1' AND cod_local = '2'"));
    // Taken after the two updates, which change where rows are filed but not how many there are,
    // so it is 8 in each case.
    const qsizetype before = stockRows().size();
    const Catalogue::DeleteOutcome out = c.remove(db);
    EXPECT_TRUE(out.ok) << out.messages.join(u'\n').toStdString();
    EXPECT_EQ(products(), c.products);
    EXPECT_EQ(subcategories(), c.subcategories);
    EXPECT_EQ(categories(), c.categories);
    EXPECT_EQ(before - stockRows().size(), c.removedStockRows);
    EXPECT_EQ(out.stockRows, c.removedStockRows);
    EXPECT_EQ(orphanStockRows(), 0);
    // This row is filed under BEBIDAS / GASEOSAS, but its product belongs to DULCES. A delete that
    // went by the category copy in the stock table would remove it by mistake.
    EXPECT_TRUE(stockRows().contains(QStringLiteral("DUGA1@2")));
}

// The removed rows are products times two stores: three products of BEBIDAS give 6, two of
// GASEOSAS give 4, one product gives 2. The case name becomes part of the test name, so it must be
// unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Deletes, CascadeTest,
    ::testing::Values(
        CascadeCase{"category", [](QSqlDatabase d) { return Catalogue::deleteCategory(d, QStringLiteral("bebidas")); },
                    codes({"DUGA1"}), codes({"DULCES/GASEOSAS"}), codes({"DULCES"}), 6},
        CascadeCase{"subcategory",
                    [](QSqlDatabase d) {
                        // Both names are needed to pick the sub-category; DULCES/GASEOSAS has to
                        // survive.
                        return Catalogue::deleteSubcategory(d, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
                    },
                    codes({"BEJU1", "DUGA1"}), codes({"BEBIDAS/JUGOS", "DULCES/GASEOSAS"}),
                    codes({"BEBIDAS", "DULCES"}), 4},
        CascadeCase{"product", [](QSqlDatabase d) { return Catalogue::deleteProduct(d, QStringLiteral("BEGA2")); },
                    codes({"BEGA1", "BEJU1", "DUGA1"}), codes({"BEBIDAS/GASEOSAS", "BEBIDAS/JUGOS", "DULCES/GASEOSAS"}),
                    codes({"BEBIDAS", "DULCES"}), 2}),
    [](const ::testing::TestParamInfo<CascadeCase>& p) { return std::string(p.param.name); });

TEST_F(CatalogueTest, CascadeIsAllOrNothing)
{
    // Leftover stock rows of a product already deleted, filed under the category, go too.
    stock(db, QStringLiteral("BEGA9"), QStringLiteral("1"), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    const Catalogue::DeleteOutcome cleaned =
        Catalogue::deleteSubcategory(db, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    // BEGA1 and BEGA2 with two rows each, plus the leftover BEGA9 row: 2 x 2 + 1 = 5. The leftover
    // goes by its category copy because it has no product that could say where it belongs.
    EXPECT_EQ(cleaned.stockRows, 5);
    EXPECT_EQ(orphanStockRows(), 0);

    // The database refuses the last step: nothing of the delete stays done.
    Db::exec(db,
             QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON grupos BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The snapshots come after the successful delete and before the refused one, so they hold the
    // state that the rollback must bring back.
    const QStringList productsBefore = products();
    const QStringList stockBefore = stockRows();
    const Catalogue::DeleteOutcome out = Catalogue::deleteCategory(db, QStringLiteral("BEBIDAS"));
    EXPECT_FALSE(out.ok);
    // The message names the table whose statement failed and says that nothing was saved.
    EXPECT_EQ(out.messages,
              QStringList{"No se pudo guardar la eliminacion del grupo BEBIDAS: fallo la base de datos (tabla grupos). "
                          "No se guardo nada."});
    EXPECT_EQ(products(), productsBefore);
    EXPECT_EQ(stockRows(), stockBefore);
    EXPECT_EQ(subcategories(), codes({"BEBIDAS/JUGOS", "DULCES/GASEOSAS"}));
    // A failed delete must also close its transaction; one left open would swallow the work that
    // follows.
    EXPECT_EQ(Db::openTransactions(), 0);
}

TEST_F(CatalogueTest, DeletingWhatIsAlreadyGoneIsNoFailure)
{
    // Removing a product that does not exist succeeds with a count of zero, so a caller can repeat
    // a delete without handling an error.
    const Catalogue::DeleteOutcome out = Catalogue::deleteProduct(db, QStringLiteral("NOEXISTE"));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.products, 0);
    EXPECT_TRUE(Catalogue::deleteCategory(db, QStringLiteral("NINGUNO")).ok);
    // A code is compared whole: a pattern deletes nothing.
    EXPECT_EQ(Catalogue::deleteProduct(db, QStringLiteral("BEGA_")).stockRows, 0);
    // As a pattern, BEGA_ would have taken BEGA1 and BEGA2; all four products are still there.
    EXPECT_EQ(products().size(), 4);
}

TEST_F(CatalogueTest, StockCorrectionIsGatedCheckedAndLogged)
{
    // Fixes the time so that the date and hour written to the movement can be compared exactly.
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(9, 30, 0)));
    // The line stands for BEGA1 in store 2. Its article name is the one written to the movement,
    // and it differs from the stored name, which is the code.
    const Catalogue::StockLine line{QStringLiteral("BEGA1"), QStringLiteral("Cola 1L"), QStringLiteral("2"),
                                    QStringLiteral("1")};
    struct Case {
        const char* typed;
        int level;
        QStringList messages;
    };
    // Level 2 is refused even with a valid number. The decimal sign is the point, so 12,5 is not a
    // number, and an empty text is refused instead of counting as zero.
    const Case refusals[] = {
        {"12", 2, {Catalogue::msgStockLevel()}},       {"abc", 1, {Catalogue::msgStockNotNumber()}},
        {"12,5", 1, {Catalogue::msgStockNotNumber()}}, {"", 1, {Catalogue::msgStockNotNumber()}},
        {"-3", 1, {Catalogue::msgStockNotNumber()}},
    };
    auto stockOf = [this](const char* local) {
        return Db::scalar(db,
                          QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'BEGA1' AND "
                                         "cod_local = ?"),
                          {QString::fromLatin1(local)})
            .toDouble();
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.typed);
        const Outcome out = Catalogue::correctStock(db, line, QString::fromLatin1(c.typed), c.level, g.nombre_usuario);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.messages, c.messages);
    }
    EXPECT_EQ(stockOf("2"), 5);
    // A refused correction must leave no trace in the movements either, not just an unchanged
    // stock.
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM movimientos")).toInt(), 0);

    // Blanks around the number are ignored and decimals are accepted.
    ASSERT_TRUE(Catalogue::correctStock(db, line, QStringLiteral(" 12.5 "), 1, QStringLiteral("ANA")).ok);
    EXPECT_EQ(stockOf("2"), 12.5);
    EXPECT_EQ(stockOf("1"), 5);  // the other store's row keeps its stock
    // The correction touches stock_actual alone; the stock in units keeps its 7.
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT stock_actual_unid FROM almacen WHERE id_articulo = 'BEGA1' "
                                            "AND cod_local = '2'"))
                  .toDouble(),
              7);
    QSqlQuery m = Db::exec(db, QStringLiteral("SELECT tipo, id_artic, articulo, local_o, uso_o, local_d, uso_d, "
                                              "cantidad, stock, usuario, fecha_num, hora FROM movimientos"));
    ASSERT_TRUE(m.next());
    QStringList got;
    for (int i = 0; i < 12; ++i) got << m.value(i).toString();
    // The quantity is the difference, 12.5 - 5 = 7.5, followed by the new stock. Origin and
    // destination are the same store and use, since an adjustment moves nothing between stores.
    EXPECT_EQ(got, QStringList({"Ajuste", "BEGA1", "Cola 1L", "2", "1", "2", "1", "7.5", "12.5", "ANA", "20260504",
                                "09:30:00"}));
    EXPECT_FALSE(m.next());

    // The same count again changes nothing and logs nothing; a line without its row is refused.
    ASSERT_TRUE(Catalogue::correctStock(db, line, QStringLiteral("12.5"), 1, QStringLiteral("ANA")).ok);
    // Still the single movement from before: a difference of zero is accepted but not logged.
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM movimientos")).toInt(), 1);
    // Store 9 has no stock row for this product. The correction reports an error and does not
    // create the row.
    const Catalogue::StockLine gone{QStringLiteral("BEGA1"), QStringLiteral("Cola 1L"), QStringLiteral("9"),
                                    QStringLiteral("1")};
    EXPECT_EQ(Catalogue::correctStock(db, gone, QStringLiteral("1"), 1, QStringLiteral("ANA")).messages,
              QStringList{"se produjo un error"});
}
