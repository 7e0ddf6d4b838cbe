// Category and sub-category records with their code rewrites, and the lookup tables of
// units, stores and uses with the deletes and code changes refused while in use.
#include "catalog/browser_support.h"
#include "catalog/catalog_logic_fixture.h"
#include "catalog/categories.h"
#include "data/db.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Categories;

namespace {

// Checks that renames, deletes and refusals touch the right rows and no others. Tests seed rows
// through BrowserRows on the fixture's db, call the Categories functions, then read the tables
// back. filing() turns a whole table into one sorted list, so a single comparison covers both the
// rows that must move and those that must stay.
class CategoriesTest : public CatalogLogicTest {
public:
    // "code:grupo/subgrupo" of every row of a table, sorted.
    QStringList filing(const QString& table, const QString& key = QStringLiteral("id_articulo"))
    {
        // The key is spliced into the SQL as text, so it can be a column name or a quoted
        // constant. With 's' each row begins "s:". A NULL grupo or subgrupo would turn the whole
        // string into NULL.
        return BrowserRows::column(
            db, QStringLiteral("SELECT %1 || ':' || grupo || '/' || subgrupo FROM %2").arg(key, table));
    }
    // Two categories that each hold a sub-category "VARIOS", a product and a stock row in each.
    void twoCategoriesSharingASubcategoryName()
    {
        using namespace BrowserRows;
        // The product code carries the category it started in, so "ROPA-1:TEXTILES/VARIOS" shows
        // at once where a row came from and where it went.
        for (const QString& g : {QStringLiteral("ROPA"), QStringLiteral("COCINA")}) {
            category(db, g);
            subcategory(db, g, QStringLiteral("VARIOS"));
            product(db, g + QStringLiteral("-1"), g, QStringLiteral("VARIOS"));
            stock(db, g + QStringLiteral("-1"), QStringLiteral("1"), g, QStringLiteral("VARIOS"));
        }
    }
};

// Fills only the pair that identifies a sub-category and leaves every other field at its default.
// It must stay below the fixture: declared above it, this function would hide
// BrowserRows::subcategory inside twoCategoriesSharingASubcategoryName(), and the call there would
// not compile.
Subcategory subcategory(const QString& grupo, const QString& subgrupo)
{
    Subcategory s;
    s.grupo = grupo;
    s.subgrupo = subgrupo;
    return s;
}

// A sub-category is identified by category and name together. A rename matching on "VARIOS" alone
// would also move COCINA-1, which the shared seed exposes.
TEST_F(CategoriesTest, SubcategoryRenameRewritesOnlyThatCategorysProductsAndStockRows)
{
    twoCategoriesSharingASubcategoryName();
    // The record starts from the stored row so that the update writes its other columns back
    // unchanged. The old pair travels as separate arguments because the record already holds the
    // new name.
    auto s = *findSubcategory(db, QStringLiteral("ROPA"), QStringLiteral("VARIOS"));
    s.subgrupo = QStringLiteral("OTROS");
    ASSERT_TRUE(updateSubcategory(db, QStringLiteral("ROPA"), QStringLiteral("VARIOS"), s));

    const QStringList expected{QStringLiteral("COCINA-1:COCINA/VARIOS"), QStringLiteral("ROPA-1:ROPA/OTROS")};
    EXPECT_EQ(filing(QStringLiteral("articulos")), expected);
    EXPECT_EQ(filing(QStringLiteral("almacen")), expected);
    EXPECT_EQ(subcategoryNames(db, QStringLiteral("COCINA")), QStringList{QStringLiteral("VARIOS")});
    EXPECT_EQ(subcategoryNames(db, QStringLiteral("ROPA")), QStringList{QStringLiteral("OTROS")});

    // A change of capitals alone is a new code too.
    s.subgrupo = QStringLiteral("Otros");
    // The check for repeated codes ignores capitals ("varios" clashes with VARIOS in a later
    // test), so a row must not be counted as a clash with itself here, or "Otros" would be refused
    // because of "OTROS".
    ASSERT_TRUE(updateSubcategory(db, QStringLiteral("ROPA"), QStringLiteral("OTROS"), s));
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT subgrupo FROM almacen WHERE id_articulo = 'ROPA-1'")).toString(),
              QStringLiteral("Otros"));
}

// The category code is repeated in the products, the stock rows and the sub-categories, so one
// left behind would still be filed under ROPA, which is gone.
TEST_F(CategoriesTest, CategoryRenameCarriesProductsStockRowsAndSubcategories)
{
    twoCategoriesSharingASubcategoryName();
    ASSERT_TRUE(updateCategory(db, QStringLiteral("ROPA"), {QStringLiteral("TEXTILES"), QStringLiteral("telas")}));

    const QStringList expected{QStringLiteral("COCINA-1:COCINA/VARIOS"), QStringLiteral("ROPA-1:TEXTILES/VARIOS")};
    EXPECT_EQ(filing(QStringLiteral("articulos")), expected);
    EXPECT_EQ(filing(QStringLiteral("almacen")), expected);
    // The constant key stands in for a product code, leaving just the category and sub-category to
    // compare.
    EXPECT_EQ(filing(QStringLiteral("subgrupos"), QStringLiteral("'s'")),
              (QStringList{QStringLiteral("s:COCINA/VARIOS"), QStringLiteral("s:TEXTILES/VARIOS")}));
    // The list is not alphabetical: TEXTILES keeps the first place that ROPA had from being seeded
    // first.
    EXPECT_EQ(categoryNames(db), (QStringList{QStringLiteral("TEXTILES"), QStringLiteral("COCINA")}));
    EXPECT_EQ(findCategory(db, QStringLiteral("TEXTILES"))->descripcion1, QStringLiteral("telas"));
}

TEST_F(CategoriesTest, ARenameTheDatabaseRefusesHalfwayLeavesEverythingAsItWas)
{
    twoCategoriesSharingASubcategoryName();
    // The trigger makes any update of a stock row fail, so both renames break off partway.
    // Whatever they wrote to the other tables before that point has to be undone.
    Db::exec(
        db, QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON almacen BEGIN SELECT RAISE(ABORT, 'no'); END"));
    auto s = *findSubcategory(db, QStringLiteral("ROPA"), QStringLiteral("VARIOS"));
    s.subgrupo = QStringLiteral("OTROS");
    // A failure in the database arrives as a DbError exception, unlike a broken rule, which comes
    // back as an Outcome with a message.
    EXPECT_THROW(updateSubcategory(db, QStringLiteral("ROPA"), QStringLiteral("VARIOS"), s), DbError);
    EXPECT_THROW(updateCategory(db, QStringLiteral("ROPA"), {QStringLiteral("TEXTILES"), {}}), DbError);

    // One set of checks serves both failed attempts: neither OTROS nor TEXTILES may show in any of
    // the three lists.
    EXPECT_EQ(subcategoryNames(db, QStringLiteral("ROPA")), QStringList{QStringLiteral("VARIOS")});
    EXPECT_EQ(categoryNames(db), (QStringList{QStringLiteral("ROPA"), QStringLiteral("COCINA")}));
    EXPECT_EQ(filing(QStringLiteral("articulos")),
              (QStringList{QStringLiteral("COCINA-1:COCINA/VARIOS"), QStringLiteral("ROPA-1:ROPA/VARIOS")}));
}

// Each refusal must carry exactly one message and leave the tables as they were. The lists are
// compared after all the cases have run.
TEST_F(CategoriesTest, RepeatedAndBlankCodesAreRefusedBeforeAnyWrite)
{
    twoCategoriesSharingASubcategoryName();
    const QString repeated = msgRepeatedCode();
    struct Case {
        const char* name;
        // Held as a function so that the call is made in the loop and not while the table is being
        // built.
        std::function<Outcome()> run;
        QString message;
    };
    const Case cases[] = {
        {"new category of an existing code",
         [&] {
             // Differs from the stored ROPA only in capitals, and that still counts as repeated.
             return addCategory(db, {QStringLiteral("ropa"), {}});
         },
         repeated},
        {"new blank category",
         [&] {
             // Two spaces count as an empty code, so the test for blank cannot look at the length
             // alone.
             return addCategory(db, {QStringLiteral("  "), {}});
         },
         msgEmptyCode()},
        {"category renamed onto another",
         [&] {
             return updateCategory(db, QStringLiteral("ROPA"), {QStringLiteral("COCINA"), {}});
         },
         repeated},
        {"sub-category repeated in its category",
         [&] { return addSubcategory(db, subcategory(QStringLiteral("ROPA"), QStringLiteral("VARIOS"))); }, repeated},
        {"sub-category renamed onto a sibling",
         [&] {
             // CAMISAS has to exist first, or the rename would be refused as not found instead of
             // repeated. It is the one row these cases add, which is why it appears in the list
             // checked after the loop.
             addSubcategory(db, subcategory(QStringLiteral("ROPA"), QStringLiteral("CAMISAS")));
             return updateSubcategory(db, QStringLiteral("ROPA"), QStringLiteral("CAMISAS"),
                                      subcategory(QStringLiteral("ROPA"), QStringLiteral("varios")));
         },
         repeated},
        {"sub-category in no category", [&] { return addSubcategory(db, subcategory({}, QStringLiteral("SUELTOS"))); },
         msgNotFound()},
        {"sub-category that is not stored",
         [&] {
             // ALGO is free, so the only ground for refusal is that the old name, NADA, is not
             // stored.
             return updateSubcategory(db, QStringLiteral("ROPA"), QStringLiteral("NADA"),
                                      subcategory(QStringLiteral("ROPA"), QStringLiteral("ALGO")));
         },
         msgNotFound()},
    };
    for (const Case& c : cases) {
        const Outcome out = c.run();
        EXPECT_FALSE(out.ok) << c.name;
        EXPECT_EQ(out.messages, QStringList{c.message}) << c.name;
    }
    EXPECT_EQ(categoryNames(db), (QStringList{QStringLiteral("ROPA"), QStringLiteral("COCINA")}));
    // CAMISAS was added last yet comes first, whereas the categories above keep the order in which
    // they were seeded.
    EXPECT_EQ(subcategoryNames(db, QStringLiteral("ROPA")),
              (QStringList{QStringLiteral("CAMISAS"), QStringLiteral("VARIOS")}));
    EXPECT_EQ(filing(QStringLiteral("articulos")),
              (QStringList{QStringLiteral("COCINA-1:COCINA/VARIOS"), QStringLiteral("ROPA-1:ROPA/VARIOS")}));

    // The same name in another category is a different sub-category.
    EXPECT_TRUE(addSubcategory(db, subcategory(QStringLiteral("COCINA"), QStringLiteral("CAMISAS"))));
}

TEST_F(CategoriesTest, SubcategoryKeepsItsFormulaUnitsAndNamesThemOnLoad)
{
    BrowserRows::category(db, QStringLiteral("ROPA"));
    // The two units differ in code and name, so a mix-up of the sale and purchase tables would
    // show in the names loaded below.
    addLookup(db, Lookup::SaleUnits, {QStringLiteral("01"), QStringLiteral("Unidades"), QStringLiteral("1")});
    addLookup(db, Lookup::PurchaseUnits, {QStringLiteral("02"), QStringLiteral("Cajas"), QStringLiteral("12")});
    // The sale unit is left alone: the "Unidades" read back further down comes from the default
    // "01".
    Subcategory s = subcategory(QStringLiteral("ROPA"), QStringLiteral("CAMISAS"));
    s.medida_compra = QStringLiteral("02");
    ASSERT_TRUE(addSubcategory(db, s));
    auto loaded = *findSubcategory(db, QStringLiteral("ROPA"), QStringLiteral("CAMISAS"));
    // An invalid variant means that no formula choice was stored. That is distinct from a stored
    // 0, which would be valid.
    EXPECT_FALSE(loaded.con_formula.isValid());
    EXPECT_FALSE(loaded.formula.isValid());
    EXPECT_EQ(loaded.medida_venta_nombre, QStringLiteral("Unidades"));
    EXPECT_EQ(loaded.medida_compra_nombre, QStringLiteral("Cajas"));

    loaded.con_formula = 1;
    loaded.formula = 12.5;
    loaded.moneda_compra = QStringLiteral("Dolares");
    ASSERT_TRUE(updateSubcategory(db, QStringLiteral("ROPA"), QStringLiteral("CAMISAS"), loaded));
    // No WHERE is needed, since this test stores a single sub-category.
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT con_formula, formula, moneda_compra FROM subgrupos"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12.5);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Dolares"));
}

TEST_F(CategoriesTest, CodesInUseCannotBeDeletedNorChanged)
{
    using namespace BrowserRows;
    // Both unit tables get the code "01", and one sub-category uses both, so each kind is refused
    // through its own column.
    addLookup(db, Lookup::SaleUnits, {QStringLiteral("01"), QStringLiteral("Unidades"), QStringLiteral("1")});
    addLookup(db, Lookup::PurchaseUnits, {QStringLiteral("01"), QStringLiteral("Unidades"), QStringLiteral("1")});
    store(db, QStringLiteral("2"), QStringLiteral("TIENDA"));
    addLookup(db, Lookup::Uses, {QStringLiteral("2"), QStringLiteral("VENTA"), {}});
    category(db, QStringLiteral("ROPA"));
    addSubcategory(db, subcategory(QStringLiteral("ROPA"), QStringLiteral("CAMISAS")));  // units "01"
    product(db, QStringLiteral("P1"), QStringLiteral("ROPA"), QStringLiteral("CAMISAS"));
    // This one row keeps both store 2 and use 2 in use.
    stock(db, QStringLiteral("P1"), QStringLiteral("2"), QStringLiteral("ROPA"), QStringLiteral("CAMISAS"), 5,
          QStringLiteral("2"));

    struct Case {
        Lookup kind;
        QString used;
        QString message;
    };
    const Case cases[] = {
        {Lookup::SaleUnits, QStringLiteral("01"),
         QStringLiteral("LA MEDIDA ESTA EN USO EN ALGUNA SUB CATEGORIA: NO SE PUEDE ELIMINAR NI CAMBIAR SU CODIGO")},
        {Lookup::PurchaseUnits, QStringLiteral("01"),
         QStringLiteral("LA MEDIDA ESTA EN USO EN ALGUNA SUB CATEGORIA: NO SE PUEDE ELIMINAR NI CAMBIAR SU CODIGO")},
        {Lookup::Stores, QStringLiteral("2"),
         QStringLiteral("EL LOCAL TIENE PRODUCTOS EN ALMACEN: NO SE PUEDE ELIMINAR NI CAMBIAR SU CODIGO")},
        {Lookup::Uses, QStringLiteral("2"),
         QStringLiteral("EL USO TIENE PRODUCTOS EN ALMACEN: NO SE PUEDE ELIMINAR NI CAMBIAR SU CODIGO")},
    };
    for (const Case& c : cases) {
        const QString table = tableOf(c.kind);
        const LookupRow before = *findLookup(db, c.kind, c.used);
        Outcome out = deleteLookup(db, c.kind, c.used);
        EXPECT_EQ(out.messages, QStringList{c.message}) << qPrintable(table);
        // "9" is a free code, so the refusal can only come from the old code being in use.
        LookupRow renamed = before;
        renamed.code = QStringLiteral("9");
        out = updateLookup(db, c.kind, c.used, renamed);
        EXPECT_EQ(out.messages, QStringList{c.message}) << qPrintable(table);
        // The name may change while the code stays.
        renamed = before;
        renamed.name = QStringLiteral("NUEVO");
        EXPECT_TRUE(updateLookup(db, c.kind, c.used, renamed)) << qPrintable(table);
        EXPECT_EQ(findLookup(db, c.kind, c.used)->name, QStringLiteral("NUEVO")) << qPrintable(table);

        // Once nothing uses it, it goes.
        Db::exec(db, QStringLiteral("DELETE FROM almacen"));
        // Stock rows hold stores and uses, while sub-categories hold units. Clearing both tables
        // frees the code whichever kind is being tried.
        Db::exec(db, QStringLiteral("DELETE FROM subgrupos"));
        EXPECT_TRUE(deleteLookup(db, c.kind, c.used)) << qPrintable(table);
        EXPECT_FALSE(findLookup(db, c.kind, c.used)) << qPrintable(table);
        EXPECT_TRUE(deleteLookup(db, c.kind, c.used))
            << qPrintable(table) << ": a code no longer there deletes nothing";
        // The next kind needs its code in use again, so the rows cleared above are put back. The
        // deleted lookup row is not, as no later case asks for it.
        addSubcategory(db, subcategory(QStringLiteral("ROPA"), QStringLiteral("CAMISAS")));
        stock(db, QStringLiteral("P1"), QStringLiteral("2"), QStringLiteral("ROPA"), QStringLiteral("CAMISAS"), 5,
              QStringLiteral("2"));
    }
}

TEST_F(CategoriesTest, NewUnitCodesAreTheHighestPlusOne)
{
    // The highest code is neither the last added nor the row count: with 7, 03 and 5 the answer is
    // 8, where last plus one would give 6 and count plus one 4.
    for (const char* code : {"7", "03", "5"})
        addLookup(db, Lookup::SaleUnits, {QString::fromLatin1(code), QStringLiteral("u"), QStringLiteral("1")});
    EXPECT_EQ(nextUnitCode(db, Lookup::SaleUnits), QStringLiteral("8"));
    EXPECT_EQ(nextUnitCode(db, Lookup::PurchaseUnits), QStringLiteral("1"));

    // An empty code asks for the next free one, and the result reports which code was given.
    const LookupAdded added = addLookup(db, Lookup::SaleUnits, {{}, QStringLiteral("Docena"), QStringLiteral("12")});
    ASSERT_TRUE(added);
    EXPECT_EQ(added.code, QStringLiteral("8"));
    // A unit is found by name and quantity together, so a "Docena" of 6 is not the stored "Docena"
    // of 12.
    EXPECT_EQ(findUnit(db, Lookup::SaleUnits, QStringLiteral("Docena"), 12), QStringLiteral("8"));
    EXPECT_FALSE(findUnit(db, Lookup::SaleUnits, QStringLiteral("Docena"), 6));
}

TEST_F(CategoriesTest, RowsAreCheckedAndListedAsEachTableWants)
{
    struct Case {
        const char* name;
        Lookup kind;
        LookupRow row;
        QString message;  // empty: stored
    };
    // The last two cases leave the third field empty and are stored. What each table then holds is
    // checked after the loop: a single space for the address, NULL for the quantity.
    const Case cases[] = {
        {"store code not a number",
         Lookup::Stores,
         {QStringLiteral("A"), QStringLiteral("X"), {}},
         msgNotNumericCode()},
        {"use code 0", Lookup::Uses, {QStringLiteral("0"), QStringLiteral("X"), {}}, msgNotNumericCode()},
        {"use code repeated", Lookup::Uses, {QStringLiteral("1"), QStringLiteral("X"), {}}, msgRepeatedCode()},
        {"unit quantity not a number",
         Lookup::SaleUnits,
         {QStringLiteral("4"), QStringLiteral("Caja"), QStringLiteral("doce")},
         msgBadData()},
        {"store without address", Lookup::Stores, {QStringLiteral("3"), QStringLiteral("DEPOSITO"), {}}, {}},
        {"unit without quantity", Lookup::PurchaseUnits, {QStringLiteral("4"), QStringLiteral("Caja"), {}}, {}},
    };
    for (const Case& c : cases) {
        const LookupAdded out = addLookup(db, c.kind, c.row);
        // An empty expected message stands for success, so it decides both the ok flag and whether
        // any message is allowed.
        EXPECT_EQ(out.ok, c.message.isEmpty()) << c.name;
        EXPECT_EQ(out.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
    }
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT direcc FROM locales WHERE cod_local = '3'")).toString(),
              QStringLiteral(" "));
    EXPECT_TRUE(Db::scalar(db, QStringLiteral("SELECT cantidad FROM medidas_compras")).isNull());

    // A store or use coded 0 stays out of the lists; a unit coded 0 does not.
    BrowserRows::store(db, QStringLiteral("0"), QStringLiteral("OCULTO"));
    // Written straight into the table, so the checks in addLookup play no part in what the list
    // shows.
    Db::exec(db, QStringLiteral("INSERT INTO medidas_ventas (medida_venta, descripcion) VALUES ('0', 'cero')"));
    QStringList stores;
    for (const LookupRow& r : listLookup(db, Lookup::Stores)) stores << r.code + u':' + r.name;
    EXPECT_FALSE(stores.contains(QStringLiteral("0:OCULTO")));
    EXPECT_TRUE(stores.contains(QStringLiteral("3:DEPOSITO")));
    // front() needs a list that is not empty, so this relies on the unit inserted above being
    // listed.
    EXPECT_EQ(listLookup(db, Lookup::SaleUnits).front().code, QStringLiteral("0"));
    // Uses have a code and a name only, with no third column as units and stores have.
    EXPECT_EQ(lookupHeaders(Lookup::Uses), (QStringList{QStringLiteral("cod_u"), QStringLiteral("uso")}));
}

}  // namespace
