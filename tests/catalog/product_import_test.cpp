// The import window's products: the paste clean-up keeps every character but a leading
// line feed; codes and names pasted with CR LF, CR or LF become products under the chosen
// group and sub-group with their stock row in the installation's own store; any refused
// row refuses the whole import, naming its row and code; the delete of the listed
// products takes every stock row with them, or nothing when one is still in use.
#include "catalog/catalog_logic_fixture.h"
#include "catalog/product_import.h"
#include "support/other_pc.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

using PasteImport::Rows;

// Prepares the groups, sub-groups and stores an import needs, and gives the tests two tools:
// copied() turns pasted text into the rows that save and deleteListed take, and snapshot() turns
// the product and stock tables into text. A test compares snapshots to prove what was written, or
// that a refused operation left both tables as they were.
class ProductImportTest : public CatalogLogicTest {
public:
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        // Two groups with one sub-group each let a test pair ROPA with PAPELERIA, where both names
        // exist but do not belong together.
        Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo, descripcion1) VALUES ('OFICINA', 'OFICINA'), "
                                    "('ROPA', 'ROPA')"));
        Db::exec(db, QStringLiteral("INSERT INTO subgrupos (subgrupo, grupo) VALUES ('PAPELERIA', 'OFICINA'), "
                                    "('BANO', 'ROPA')"));
        // The installation's own store is "7"; a store "3" exists beside it.
        Db::exec(db, QStringLiteral("UPDATE locales SET predefinido = 0"));
        // The flag was cleared on the existing stores just before, so "7" is the one store marked
        // as own, and imported stock must land there.
        Db::exec(db, QStringLiteral("INSERT INTO locales (cod_local, local, direcc, predefinido) VALUES "
                                    "('3', 'ALMACEN 3', ' ', 0), ('7', 'TIENDA', ' ', 1)"));
    }

    // Every product and stock row, as text, sorted.
    QStringList snapshot()
    {
        // Each row starts with P for a product or A for a stock row, followed by the code. After
        // sorting, the stock rows come first, which is why the expected lists below begin with
        // their A rows.
        QStringList rows;
        for (const char* sql :
             {"SELECT 'P', id_articulo, grupo, subgrupo, articulo, PV, PV_unidad, PC, stock_min, descripcion, "
              "mostrar, marca, igv FROM articulos",
              "SELECT 'A', id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, ubicacion, grupo, "
              "subgrupo FROM almacen"}) {
            QSqlQuery q = Db::exec(db, QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cells;
                // Values pass through QVariant's text form, so expected numbers must be written as
                // it prints them, and a NULL looks the same as an empty text.
                for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
                rows << cells.join(u'|');
            }
        }
        // The queries have no ORDER BY; sorting here keeps the comparison independent of the order
        // in which the database returns rows.
        rows.sort();
        return rows;
    }

    // The window's steps: paste with its boxes, clean up, copy under a group and sub-group.
    static Rows copied(const ProductImport::WindowRow& w, const QString& text, const QString& grupo = "OFICINA",
                       const QString& subgrupo = "PAPELERIA")
    {
        // The order matters: formatear cleans column 0, where the code still stands at this point.
        // copyRows then puts group and sub-group in front, which moves the code to column 2, out
        // of formatear's reach.
        Rows pasted = PasteImport::spread(text, w.rowsBox.toInt(), w.columnsBox.toInt());
        ProductImport::formatear(pasted);
        return ProductImport::copyRows(pasted, grupo, subgrupo);
    }
};

// The basic window lists codes and names; the advanced one also takes an observation, prices and
// stock. Tests pass these rows to save, which treats the list according to the window.
const ProductImport::WindowRow& basic() { return ProductImport::windowRow(Win::mensaj3); }
const ProductImport::WindowRow& advanced() { return ProductImport::windowRow(Win::mensaj4); }

TEST(ProductImportClean, OnlyALeadingLineFeedIsTakenOff)
{
    // One line feed goes, and only from the very front: "\n\nP-1" keeps its second one, and a
    // carriage return or a blank stays.
    const struct {
        QString cell, cleaned;
    } cases[] = {
        {"\nP-1", "P-1"}, {"P-1", "P-1"}, {"\rP-1", "\rP-1"}, {"\n\nP-1", "\nP-1"},
        {"\n", ""},       {"", ""},       {" P-1", " P-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProductImport::withoutLeadingLineFeed(c.cell), c.cleaned) << c.cell.toStdString();

    // Column 0 of the rows after the first; the first row and other columns stay.
    Rows grid{{"\nA", "\nx"}, {"\nB", "\ny"}, {"C"}, {}, {"\n"}};
    // The grid includes a one-cell row and a row with no cells, so the clean-up must not assume
    // that column 0 exists.
    ProductImport::formatear(grid);
    EXPECT_EQ(grid, Rows({{"\nA", "\nx"}, {"B", "\ny"}, {"C"}, {}, {""}}));
}

TEST(ProductImportSizes, TheGridAndTheBlockFollowTheBoxes)
{
    // The grid has one row and one column more than the boxes say, and the block is what a paste
    // may fill. Halves round to the even number: 1.5 gives a grid of 2.5, so 2 rows, while the
    // block's own 2 is held to the 1 data row. A leading number is read out of "3 filas"; text
    // without one, and negative numbers, count as 0. Large boxes stop at 100001 rows and 100
    // columns.
    const struct {
        QString rowsBox, columnsBox;
        int gridRows, gridColumns, blockRows, blockLastColumn;
    } cases[] = {
        {"200", "6", 201, 7, 200, 6},
        {"12.5", "6", 14, 7, 12, 6},  // 13.5 to the even 14; the block 12.5 to 12
        {"1.5", "6", 2, 7, 1, 6},     // the block (2) kept inside the grid's one data row
        {"3 filas", "x", 4, 1, 3, 0},
        {"0", "0", 1, 1, 0, 0},
        {"-4", "-2", 1, 1, 0, 0},
        {"", "", 1, 1, 0, 0},
        {"1e9", "500", 100001, 100, 100000, 99},
        {"100000", "6", 100001, 7, 100000, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowsBox.toStdString() + " / " + c.columnsBox.toStdString());
        const auto grid = ProductImport::gridSize(c.rowsBox, c.columnsBox);
        EXPECT_EQ(grid.rows, c.gridRows);
        EXPECT_EQ(grid.columns, c.gridColumns);
        // The block is worked out from the boxes and the finished grid together, because the two
        // round separately and the block must not run past the grid.
        const auto block = ProductImport::pasteBlock(c.rowsBox, c.columnsBox, grid);
        EXPECT_EQ(block.rows, c.blockRows);
        EXPECT_EQ(block.lastColumn, c.blockLastColumn);
    }
}

TEST(ProductImportSizes, ARowsBoxPastTheGridIsRefusedNotCut)
{
    const struct {
        QString box;
        bool refused;
    } cases[] = {{"100000", false}, {"100000.4", false}, {"100001", true}, {"1e9", true}, {"200", false}, {"", false}};
    // The limit applies to the rounded number, so 100000.4 passes as 100000. gridSize by itself
    // would quietly cut "1e9" to the limit; this refusal is what tells the user that the list does
    // not fit.
    for (const auto& c : cases)
        EXPECT_EQ(!ProductImport::rowsBoxRefusal(c.box).isEmpty(), c.refused) << c.box.toStdString();
    EXPECT_EQ(ProductImport::rowsBoxRefusal("100001"),
              QStringLiteral("EL CUADRO TOMA A LO MAS 100000 FILAS: PEGUE LA LISTA EN PARTES"));
}

TEST(ProductImportWindows, TheTwoWindowsDifferOnlyByTheirRow)
{
    EXPECT_EQ(basic().rowsBox, QStringLiteral("200"));
    EXPECT_EQ(advanced().rowsBox, QStringLiteral("100"));
    EXPECT_EQ(basic().columnsBox, QStringLiteral("6"));
    EXPECT_EQ(advanced().columnsBox, QStringLiteral("6"));
    EXPECT_EQ(basic().pasteHeaders, QStringList({" CODIGO", " NOMBRE", " ", " ", " "}));
    EXPECT_EQ(advanced().pasteHeaders,
              QStringList({" CODIGO", " PRODUCTO", " OBSERVACION", " P VENTA", " P COSTO", " STOCK"}));
    EXPECT_EQ(basic().importHeaders, QStringList({"Grupo", "Subgrupo", "Codigo", "Articulo"}));
    EXPECT_EQ(advanced().importHeaders,
              QStringList({"Grupo", "Subgrupo", "Codigo", "Articulo", "OBS", "P VENTA", "P COSTO", "STOCK"}));
    EXPECT_EQ(basic().notes.size(), 4);
    // The advanced window shows the basic notes without the first, so the two lists must keep the
    // same wording and order.
    EXPECT_EQ(advanced().notes, basic().notes.mid(1));
    EXPECT_FALSE(basic().takesDetails);
    EXPECT_TRUE(advanced().takesDetails);
}

TEST(ProductImportCopy, EveryPastedRowGetsTheGroupAndSixCells)
{
    // Every result row has exactly eight cells: group, sub-group and six pasted ones. A seventh
    // pasted cell is dropped and missing ones become empty, so even an empty row keeps its place
    // and code that reads by column finds its cell.
    const Rows pasted{{"P-1", "PAPEL", "a", "b", "c", "d", "seventh"}, {"P-2"}, {}};
    EXPECT_EQ(ProductImport::copyRows(pasted, "OFICINA", "PAPELERIA"),
              Rows({{"OFICINA", "PAPELERIA", "P-1", "PAPEL", "a", "b", "c", "d"},
                    {"OFICINA", "PAPELERIA", "P-2", "", "", "", "", ""},
                    {"OFICINA", "PAPELERIA", "", "", "", "", "", ""}}));
}

TEST_F(ProductImportTest, PastedRowsBecomeProductsInTheOwnStore)
{
    // The pieces follow the column order of the product query in snapshot(); a column added or
    // moved there changes these texts too.
    const QString bond = "P|P-1|OFICINA|PAPELERIA|PAPEL BOND|";
    // What a product gets from the basic window: 1 for both sale prices, the cost and the minimum
    // stock, a single blank as description, shown, "-" as brand and 0 for igv.
    const QString basicProduct = "1|1|1|1| |1|-|0";
    // In the advanced window one sale price fills both PV and PV_unidad: 10.5 gives "10.5|10.5",
    // then the cost 8. The stock 12 goes to stock_actual and stock_actual_unid stays 0. Cells left
    // empty there become 0, not the 1 of the basic window, while the minimum stock is 1 in both.
    // The expected rows have to be listed in sorted order.
    const struct {
        const char* what;
        const ProductImport::WindowRow& window;
        QString text;
        QStringList rows;  // products and stock rows written
    } cases[] = {
        {"basic, CR LF",
         basic(),
         "P-1\tPAPEL BOND\r\nP-2\tLAPIZ\r\nP-3\tBORRADOR\r\n",
         {"A|P-1|7|1|0|0| |OFICINA|PAPELERIA", "A|P-2|7|1|0|0| |OFICINA|PAPELERIA", "A|P-3|7|1|0|0| |OFICINA|PAPELERIA",
          bond + basicProduct, "P|P-2|OFICINA|PAPELERIA|LAPIZ|" + basicProduct,
          "P|P-3|OFICINA|PAPELERIA|BORRADOR|" + basicProduct}},
        {"basic, lone CR: no code loses a character",
         basic(),
         "P-1\tPAPEL BOND\rP-2\tLAPIZ",
         {"A|P-1|7|1|0|0| |OFICINA|PAPELERIA", "A|P-2|7|1|0|0| |OFICINA|PAPELERIA", bond + basicProduct,
          "P|P-2|OFICINA|PAPELERIA|LAPIZ|" + basicProduct}},
        {"advanced, lone LF: packages only, no loose units",
         advanced(),
         "P-1\tPAPEL BOND\tbond A4\t10.5\t8\t12\nP-2\tLAPIZ\t\t\t\t\n",
         {"A|P-1|7|1|12|0| |OFICINA|PAPELERIA", "A|P-2|7|1|0|0| |OFICINA|PAPELERIA",
          bond + "10.5|10.5|8|1|bond A4 |1|-|0", "P|P-2|OFICINA|PAPELERIA|LAPIZ|0|0|0|1| |1|-|0"}},
        {"advanced, prices as a spreadsheet keeps them: a float's tail cut to 15 digits, a million, four decimals",
         advanced(),
         "P-1\tPAPEL BOND\t\t0.30000000000000004\t1000000\t1e3\r\nP-2\tLAPIZ\t\t2.675\t0.1235\t0.5\r\n",
         {"A|P-1|7|1|1000|0| |OFICINA|PAPELERIA", "A|P-2|7|1|0.5|0| |OFICINA|PAPELERIA",
          // the stored 1,000,000 reads back as QVariant writes it, "1e+06"
          bond + "0.3|0.3|1e+06|1| |1|-|0", "P|P-2|OFICINA|PAPELERIA|LAPIZ|2.675|2.675|0.1235|1| |1|-|0"}},
        {"blank rows between products list nothing; blanks around code and name go",
         basic(),
         "P-1\tPAPEL BOND\r\n\t\r\n  \t \r\n P-3 \t BORRADOR  \r\n",
         {"A|P-1|7|1|0|0| |OFICINA|PAPELERIA", "A|P-3|7|1|0|0| |OFICINA|PAPELERIA", bond + basicProduct,
          "P|P-3|OFICINA|PAPELERIA|BORRADOR|" + basicProduct}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse the same codes, so rows left by one would make the next be refused as
        // already stored.
        Db::exec(db, QStringLiteral("DELETE FROM almacen"));
        Db::exec(db, QStringLiteral("DELETE FROM articulos"));
        // Imported products bring their own codes, so the counter behind the running codes must
        // read the same after the save.
        const int counter = Db::scalar(db, QStringLiteral("SELECT id_articulo FROM datos_generales")).toInt();
        const auto out = ProductImport::save(db, c.window, copied(c.window, c.text));
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.texts(), QStringList{ProductImport::msgSaved()});
        EXPECT_EQ(snapshot(), c.rows);
        // Each product writes one product row and one stock row, so six rows mean three products
        // added.
        EXPECT_EQ(out.productsAdded, int(c.rows.size() / 2));
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT id_articulo FROM datos_generales")).toInt(), counter);
    }
}

TEST_F(ProductImportTest, ARefusedRowRefusesTheWholeImport)
{
    // X-1 is in the catalogue already.
    ASSERT_TRUE(ProductImport::save(db, basic(), copied(basic(), "X-1\tYA ESTA\r\n")));
    // Taken after X-1 is stored. The cases are not reset between runs, so each one also depends on
    // the earlier refusals having written nothing.
    const QStringList before = snapshot();
    // Code and reason go into one arg call, which fills both places in a single pass; a percent
    // sign inside a code is then not mistaken for a place to fill.
    const auto refusal = [](int row, const QString& code, const QString& why) {
        return QStringLiteral("NO SE GRABO NINGUN PRODUCTO: LA FILA %1 (CODIGO \"%2\") NO SE PUEDE GRABAR. %3")
            .arg(row)
            .arg(code, why);
    };
    // A valid first row puts the fault in row 2, so the test also shows that a good row ahead of
    // the bad one is not kept.
    const QString good = "P-1\tPAPEL\tobs\t1\t1\t1\r\n";
    // Codes are compared without regard to case or surrounding blanks: "M1 " and "M1" clash, as do
    // K1 and k1, and the message shows the later code as it was typed, less its blanks. A wholly
    // blank row is skipped, but a price alone makes the row count, and it is then refused for its
    // missing code. Numbers take a point, not a comma.
    const struct {
        const char* what;
        const ProductImport::WindowRow& window;
        QString text;
        QString grupo;
        QString subgrupo;
        QString message;
        // Rows count from 1; 0 with an empty code means that the list as a whole was refused and
        // no row is to blame.
        int row;
        QString code;
    } cases[] = {
        {"code repeated in the list", basic(), "P-1\tA\r\nP-2\tB\r\nP-1\tC\r\n", "OFICINA", "PAPELERIA",
         refusal(3, "P-1", "EL CODIGO YA ESTA EN LA FILA 1."), 3, "P-1"},
        {"code already stored", basic(), "P-1\tA\r\nX-1\tB\r\n", "OFICINA", "PAPELERIA",
         refusal(2, "X-1", "EL CODIGO YA EXISTE EN EL INVENTARIO."), 2, "X-1"},
        {"no code", basic(), "P-1\tA\r\n\tB\r\n", "OFICINA", "PAPELERIA", refusal(2, "", "FALTA EL CODIGO."), 2, ""},
        {"no name in the middle", basic(), "P-1\tA\r\nP-2\t\r\nP-3\tC\r\n", "OFICINA", "PAPELERIA",
         refusal(2, "P-2", "FALTA EL NOMBRE."), 2, "P-2"},
        {"a name of blanks", basic(), "P-1\t   \r\n", "OFICINA", "PAPELERIA", refusal(1, "P-1", "FALTA EL NOMBRE."), 1,
         "P-1"},
        {"only a price, no code nor name", advanced(), good + "\t\t\t4\t\t\r\n", "OFICINA", "PAPELERIA",
         refusal(2, "", "FALTA EL CODIGO."), 2, ""},
        {"codes differing only in case", basic(), "K1\tA\r\nk1\tB\r\n", "OFICINA", "PAPELERIA",
         refusal(2, "k1", "EL CODIGO YA ESTA EN LA FILA 1."), 2, "k1"},
        {"codes differing by blanks around them", basic(), "M1 \tA\r\nM1\tB\r\n", "OFICINA", "PAPELERIA",
         refusal(2, "M1", "EL CODIGO YA ESTA EN LA FILA 1."), 2, "M1"},
        {"a code stored in another case", basic(), "x-1\tB\r\n", "OFICINA", "PAPELERIA",
         refusal(1, "x-1", "EL CODIGO YA EXISTE EN EL INVENTARIO."), 1, "x-1"},
        {"a list of no product", basic(), "\t\r\n", "OFICINA", "PAPELERIA", ProductImport::msgNothingListed(), 0, ""},
        {"price with a comma", advanced(), good + "P-2\tB\t\t10,5\t1\t1\r\n", "OFICINA", "PAPELERIA",
         refusal(2, "P-2", "EL PRECIO DE VENTA DEBE SER UN NUMERO ENTRE 0 Y 1000000"), 2, "P-2"},
        {"price out of range", advanced(), good + "P-2\tB\t\t1\t2000000\t1\r\n", "OFICINA", "PAPELERIA",
         refusal(2, "P-2", "EL PRECIO DE COSTO DEBE SER UN NUMERO ENTRE 0 Y 1000000"), 2, "P-2"},
        {"stock no number", advanced(), good + "P-2\tB\t\t1\t1\tdoce\r\n", "OFICINA", "PAPELERIA",
         refusal(2, "P-2", "EL STOCK DEBE SER UN NUMERO ENTRE 0 Y 1000000"), 2, "P-2"},
        {"stock negative", advanced(), good + "P-2\tB\t\t1\t1\t-1\r\n", "OFICINA", "PAPELERIA",
         refusal(2, "P-2", "EL STOCK DEBE SER UN NUMERO ENTRE 0 Y 1000000"), 2, "P-2"},
        {"group and sub-group of different groups", basic(), "P-1\tA\r\n", "ROPA", "PAPELERIA",
         refusal(1, "P-1", "EL SUBGRUPO \"PAPELERIA\" NO ES DEL GRUPO \"ROPA\"."), 1, "P-1"},
        {"item number and code in group and sub-group", basic(), "P-1\tA\r\n", "1", "P-1",
         refusal(1, "P-1", "EL SUBGRUPO \"P-1\" NO ES DEL GRUPO \"1\"."), 1, "P-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = ProductImport::save(db, c.window, copied(c.window, c.text, c.grupo, c.subgrupo));
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.texts(), QStringList{c.message});
        EXPECT_EQ(out.failedRow, c.row);
        EXPECT_EQ(out.failedCode, c.code);
        EXPECT_EQ(out.productsAdded, 0);
        // Comparing both tables in full also catches a stock row left behind without its product.
        EXPECT_EQ(snapshot(), before);
    }

    // With no store marked as own there is nowhere to put the stock rows, so even a valid list is
    // refused. The snapshot does not read locales, so this change leaves the comparison with the
    // earlier one valid.
    Db::exec(db, QStringLiteral("UPDATE locales SET predefinido = 0"));
    const auto out = ProductImport::save(db, basic(), copied(basic(), "P-1\tA\r\n"));
    EXPECT_EQ(out.texts(), QStringList{ProductImport::msgNoOwnStore()});
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ProductImportTest, DeletingTheListTakesEveryStockRowOrNothing)
{
    // The same rows serve twice, as the import that fills the tables and as the source from which
    // the cases pick what to delete.
    const Rows listed = copied(basic(), "P-1\tA\r\nP-2\tB\r\nP-3\tC\r\nP-4\tD\r\n");
    ASSERT_TRUE(ProductImport::save(db, basic(), listed));
    // P-1 has a second stock row in store "3".
    Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, stock_actual, cod_local, cod_u, grupo, subgrupo) "
                                "VALUES ('P-1', 4, '3', '1', 'OFICINA', 'PAPELERIA')"));
    // Holds nine rows: four products, their four stock rows in store "7" and the extra one of P-1
    // in store "3". Every case is measured against this state.
    const QStringList all = snapshot();
    // Field 1 is the code in both kinds of row, so leaving out P-1 drops three rows: the product
    // and its stock in both stores.
    const auto without = [&](const QStringList& codes) {
        QStringList rows;
        for (const QString& r : all)
            if (!codes.contains(r.section(u'|', 1, 1))) rows << r;
        return rows;
    };
    // A code listed twice must not fail on its second turn, when the product is already gone. A
    // row without a name is passed over, so P-2 stays although its code is there. In the last case
    // P-1 comes before the product in use and must survive as well.
    const struct {
        const char* what;
        Rows rows;
        bool inUse;  // P-2 is named by a purchase line
        QStringList deleted;
        QStringList texts;
    } cases[] = {
        {"three listed, a code listed twice and the empty last row",
         Rows{listed[0], listed[1], listed[0], listed[2], {}},
         false,
         {"P-1", "P-2", "P-3"},
         {ProductImport::msgDeleted()}},
        {"a row without a name lists no product; the rows after it do",
         Rows{listed[0], {"OFICINA", "PAPELERIA", "P-2", ""}, listed[2]},
         false,
         {"P-1", "P-3"},
         {ProductImport::msgDeleted()}},
        {"a product in use refuses the delete",
         Rows{listed[0], listed[1], listed[2]},
         true,
         {},
         {Catalogue::msgProductInUse("P-2")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the state held in "all" for each case, including the second stock row of P-1,
        // and removes any purchase line that would keep P-2 in use.
        Db::exec(db, QStringLiteral("DELETE FROM almacen"));
        Db::exec(db, QStringLiteral("DELETE FROM articulos"));
        Db::exec(db, QStringLiteral("DELETE FROM det_doc_compra"));
        ASSERT_TRUE(ProductImport::save(db, basic(), listed));
        Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, stock_actual, cod_local, cod_u, grupo, "
                                    "subgrupo) VALUES ('P-1', 4, '3', '1', 'OFICINA', 'PAPELERIA')"));
        if (c.inUse)
            Db::exec(db, QStringLiteral("INSERT INTO det_doc_compra (id_articulo, cantidad) VALUES ('P-2', 1)"));
        const auto out = ProductImport::deleteListed(db, c.rows);
        EXPECT_EQ(out.ok, !c.inUse);
        EXPECT_EQ(out.texts(), c.texts);
        // For the refused delete the list of codes is empty, so the expected state is the full
        // nine rows.
        EXPECT_EQ(snapshot(), without(c.deleted));
    }
}

TEST_F(ProductImportTest, EachSaveDecidesOnWhatAnotherPcStoredMeanwhile)
{
    // Another PC stores P-2 while this one waits on the lock: the import names that row.
    const auto saved = whileAnotherPcWrites(
        file(QStringLiteral("daz.db")),
        [](QSqlQuery& q) {
            // The other PC stores a product without a stock row, which is why the count of stock
            // rows below must be 0.
            q.exec(
                QStringLiteral("INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo) VALUES "
                               "('P-2', 'OTRO PC', 'OFICINA', 'PAPELERIA')"));
        },
        [&] { return ProductImport::save(db, basic(), copied(basic(), "P-1\tA\r\nP-2\tB\r\n")); });
    // The check for stored codes has to run once the lock is held. Made before the wait, it would
    // still find P-2 free and the save would go on from an outdated answer.
    EXPECT_EQ(saved.failedRow, 2);
    EXPECT_EQ(saved.texts(),
              QStringList{"NO SE GRABO NINGUN PRODUCTO: LA FILA 2 (CODIGO \"P-2\") NO SE PUEDE GRABAR. EL CODIGO YA "
                          "EXISTE EN EL INVENTARIO."});
    // P-2 is the other PC's product; P-1, valid and first in the list, must not have been stored.
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT group_concat(id_articulo) FROM articulos")).toString(), "P-2");
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM almacen")).toInt(), 0);

    // Another PC buys P-1 while this one waits to delete it: nothing is deleted.
    Db::exec(db, QStringLiteral("DELETE FROM articulos"));
    // P-3 is not in use, so it shows whether the refusal over P-1 protects the rest of the list
    // too.
    const Rows listed = copied(basic(), "P-1\tA\r\nP-3\tC\r\n");
    ASSERT_TRUE(ProductImport::save(db, basic(), listed));
    // Still valid after the other PC writes, because its purchase line goes to det_doc_compra, a
    // table that snapshot() does not read.
    const QStringList before = snapshot();
    const auto deleted = whileAnotherPcWrites(
        file(QStringLiteral("daz.db")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO det_doc_compra (id_articulo, cantidad) VALUES ('P-1', 1)"));
        },
        [&] { return ProductImport::deleteListed(db, listed); });
    // The purchase line did not exist when the delete was asked for, so the check for use must
    // also come after the wait; otherwise P-1 would go while a purchase names it.
    EXPECT_EQ(deleted.texts(), QStringList{Catalogue::msgProductInUse("P-1")});
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
