// The paste import: a block copied from a spreadsheet (tabs, CR LF) pasted into the
// window's grid and saved as products of "SUMINISTROS" with their stock rows (in the
// installation's own store), sub-groups and units; saving again writes nothing more;
// counts, amounts and grid sizes out of range are refused or bounded.
#include "base/state.h"
#include "catalog/catalog_fixture.h"
#include "catalog/paste_import_window.h"
#include "catalog/paste_import.h"
#include "catalog/products.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "support/screenshot.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A header line, a run of three PAPEL rows broken by an empty line, and a run of two
// TINTA rows; cells as a spreadsheet copies them.
const QString kBlock = QStringLiteral(
    "LINEA\tCODIGO\tNOMBRE\tMEDIDA\tCANT\tSTOCK\tX\tMONEDA\tPRECIO\r\n"
    "PAPEL\tP-1\tPAPEL BOND\tPAQUETE\t12\t5\t\tUS$\t10.5\r\n"
    "PAPEL\tP-2\tPAPEL CARTA\tPAQUETE\t12\t3\t\t\t\r\n"
    "\t\t\t\t\t\t\t\t\r\n"
    "PAPEL\tP-3\tPAPEL OFICIO\t\t\t2\t\t\t4\r\n"
    "TINTA\tT-1\tTINTA NEGRA\tFRASCO\t1\tx\t\tS/.\t7\r\n"
    "TINTA\tT-2\tTINTA AZUL\tFRASCO\t1\t1\t\tEUR\t7\r\n");

// Fixture for the window tests and the tests that call PasteImport directly. Its main tool is
// snapshot(): two equal snapshots show that a save changed nothing in the selected columns, so a
// refused save is judged by the stored data as well as by its message.
class PasteImportTest : public CatalogTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the inserts below already use db.
        CatalogTest::SetUp();
        // The last unit codes are 7 (sale) and 9 (purchase); a sale unit PAQUETE of 12 exists as 3.
        Db::exec(db, QStringLiteral("INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES "
                                    "('3', 'PAQUETE', 12), ('7', 'OTRA', 1)"));
        // PAQUETE of 12 exists as a sale unit but not as a purchase unit, so the import must reuse
        // sale code 3 and still add a purchase unit. Starting at 9 makes the next two purchase
        // codes 10 and 11. A text maximum would stay at "9" after 10 was added and give 10 twice.
        Db::exec(db, QStringLiteral("INSERT INTO medidas_compras (medida_compra, descripcion, cantidad) VALUES "
                                    "('9', 'OTRA', 1)"));
    }

    // Every row of the tables the import writes, as text, sorted.
    QStringList snapshot()
    {
        QStringList rows;
        // The leading letter names the table, so rows of different tables stay apart in the one
        // list. A column that is not selected here can change without any test noticing, so a new
        // column written by the import should be added.
        for (const char* sql :
             {"SELECT 'P', id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, stock_min, stock_max, "
              "descripcion FROM articulos",
              "SELECT 'G', grupo FROM grupos",
              "SELECT 'A', id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, ubicacion FROM almacen",
              "SELECT 'S', grupo, subgrupo, moneda_compra, moneda_venta, medida_compra, medida_venta FROM subgrupos",
              "SELECT 'V', medida_venta, descripcion, cantidad FROM medidas_ventas",
              "SELECT 'C', medida_compra, descripcion, cantidad FROM medidas_compras"}) {
            QSqlQuery q = Db::exec(db, QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cells;
                // A NULL and an empty text both become an empty cell, so a snapshot does not tell
                // them apart. The single space stored for an empty description does stay visible.
                for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
                rows << cells.join(u'|');
            }
        }
        // Sorting makes the result independent of the order in which the database returns rows. It
        // is text order, so "C|10" and "C|11" come before "C|9" in the expected lists.
        rows.sort();
        return rows;
    }

    // paste() and the tests each call this and rely on reaching the same window, since a test
    // reads the grid that paste() has filled.
    PasteImportWindow* window() { return Forms::get<PasteImportWindow>(Win::frm_traslado); }

    // The order matters: Command4 sizes the grid from the boxes and enables Command1, which then
    // pastes the clipboard. The default of 15 rows holds the seven lines of kBlock. A test that
    // needs another column count must set txtcol before calling this.
    void paste(const QString& text, const QString& rows = QStringLiteral("15"))
    {
        auto* w = window();
        w->txtfilas->setText(rows);
        w->press(QStringLiteral("Command4"));
        Clipboard::setText(text);
        w->press(QStringLiteral("Command1"));
    }
};

}  // namespace

TEST_F(PasteImportTest, SavingTwiceGivesTheRowsOfOneSave)
{
    const QString folder = g.ruta_datos;
    paste(kBlock);
    auto* w = window();
    // Pasted lines start at grid row 1, so row 1 holds the heading line and row 2 holds P-1.
    // Splitting at the CR alone would leave a line feed in front of PAPEL.
    EXPECT_EQ(w->MSFlexGrid4->TextMatrix(2, 0), QStringLiteral("PAPEL"));  // no line feed carried over
    w->Text2->setText(QStringLiteral("4"));
    // The paste has already left its own message, which would otherwise come first in the
    // comparison below.
    messages->clear();
    const auto first = w->Command3_Click();
    ASSERT_TRUE(first.ok) << first.texts().join(u' ').toStdString();
    EXPECT_EQ(messages->texts(),
              QStringList({"operacion completada", "FILAS TRASLADADAS: 5 PRODUCTOS NUEVOS, 0 YA ESTABAN REGISTRADOS"}));
    const QStringList once = snapshot();
    // Seven pasted lines give five products, as the heading and the empty line are skipped. A
    // sub-group carries the currency and units of the first row of its run: TINTA stays in Soles
    // although T-2 says EUR. The stock "x" of T-1 is stored as 0, and the typed minimum 4 lands in
    // stock_min.
    EXPECT_EQ(once, QStringList({
                        "A|P-1|1|1|5|0| ",
                        "A|P-2|1|1|3|0| ",
                        "A|P-3|1|1|2|0| ",
                        "A|T-1|1|1|0|0| ",
                        "A|T-2|1|1|1|0| ",
                        "C|10|PAQUETE|12",
                        "C|11|FRASCO|1",
                        "C|9|OTRA|1",
                        "G|SUMINISTROS",
                        "P|P-1|SUMINISTROS|PAPEL|PAPEL BOND|0|10.5|1|4|10| ",
                        "P|P-2|SUMINISTROS|PAPEL|PAPEL CARTA|0|0|1|4|10| ",
                        "P|P-3|SUMINISTROS|PAPEL|PAPEL OFICIO|0|4|1|4|10| ",
                        "P|T-1|SUMINISTROS|TINTA|TINTA NEGRA|0|7|1|4|10| ",
                        "P|T-2|SUMINISTROS|TINTA|TINTA AZUL|0|7|1|4|10| ",
                        "S|SUMINISTROS|PAPEL|Dolares|Dolares|10|3",
                        "S|SUMINISTROS|TINTA|Soles|Soles|11|8",
                        "V|3|PAQUETE|12",
                        "V|7|OTRA|1",
                        "V|8|FRASCO|1",
                    }));
    // Grid row 3 is P-2, pasted with an empty price cell; the save has put the 0 it stored back
    // into the grid.
    EXPECT_EQ(w->MSFlexGrid4->TextMatrix(3, PasteImport::ColPrice), QStringLiteral("0"));

    messages->clear();
    const auto second = w->Command3_Click();
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(messages->texts(),
              QStringList({"operacion completada", "FILAS TRASLADADAS: 0 PRODUCTOS NUEVOS, 5 YA ESTABAN REGISTRADOS"}));
    // Equal snapshots also show that stock is not added up again: P-1 stays at 5 instead of going
    // to 10.
    EXPECT_EQ(snapshot(), once);
    EXPECT_EQ(g.ruta_datos, folder);
    EXPECT_EQ(Db::dataFolder(), folder);
}

// In the two-row cases the first row is valid and the second is not, so an unchanged snapshot
// shows that nothing of row 1 remains either: product, stock row, sub-group or units.
TEST_F(PasteImportTest, ARowThatCannotBeWrittenLeavesNothingWritten)
{
    const QStringList before = snapshot();
    struct Case {
        QString block;
        QStringList texts;
    };
    const QString refused = Products::msgRefused();
    const Case cases[] = {
        {"PAPEL\tP-1\tPAPEL BOND\tPAQUETE\t12\t5\r\nPAPEL\t\tSIN CODIGO\r\n",
         {refused, "NO SE GRABO NINGUNA FILA: REVISE LA FILA 2 (CODIGO \"\")"}},
        {"PAPEL\tP-1\tPAPEL BOND\tPAQUETE\t12\t5\r\nPAPEL\tP-9\t\r\n",
         {refused, "NO SE GRABO NINGUNA FILA: REVISE LA FILA 2 (CODIGO \"P-9\")"}},
        // Counts and amounts out of range.
        {"PAPEL\tP-1\tPAPEL BOND\tPAQUETE\t12\t5\r\nPAPEL\tP-2\tPAPEL CARTA\tPAQUETE\t12\t-5\r\n",
         {"EL STOCK DEBE SER UN NUMERO ENTRE 0 Y 1000000",
          "NO SE GRABO NINGUNA FILA: REVISE LA FILA 2 (CODIGO \"P-2\")"}},
        {"PAPEL\tP-1\tPAPEL BOND\tPAQUETE\t12\t1e300\r\n",
         {"EL STOCK DEBE SER UN NUMERO ENTRE 0 Y 1000000",
          "NO SE GRABO NINGUNA FILA: REVISE LA FILA 1 (CODIGO \"P-1\")"}},
        {"PAPEL\tP-1\tPAPEL BOND\tPAQUETE\t12\t5\t\tUS$\t-10\r\n",
         {"EL PRECIO DEBE SER UN NUMERO ENTRE 0 Y 1000000",
          "NO SE GRABO NINGUNA FILA: REVISE LA FILA 1 (CODIGO \"P-1\")"}},
        {"PAPEL\tP-1\tPAPEL BOND\tPAQUETE\t12\t5\t\tUS$\t1e300\r\n",
         {"EL PRECIO DEBE SER UN NUMERO ENTRE 0 Y 1000000",
          "NO SE GRABO NINGUNA FILA: REVISE LA FILA 1 (CODIGO \"P-1\")"}},
        {"PAPEL\tP-1\tPAPEL BOND\tPAQUETE\t-12\t5\r\n",
         {"LA CANTIDAD POR PAQUETE DEBE SER UN NUMERO ENTRE 0 Y 1000000",
          "NO SE GRABO NINGUNA FILA: REVISE LA FILA 1 (CODIGO \"P-1\")"}},
    };
    for (const Case& c : cases) {
        messages->clear();
        // The last argument is the minimum stock as typed. Unlike the "x" of the test above, which
        // counts as 0, "-5" and "1e300" can be read as numbers and are refused by the range check.
        const auto out = PasteImport::save(db, PasteImport::spread(c.block, 15, 14), "0");
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.texts(), c.texts);
        EXPECT_EQ(snapshot(), before);
    }
    // A code under which an old stock row is stored is not a new product either.
    Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u) VALUES ('P-1', '1', '1')"));
    const auto out = PasteImport::save(db, PasteImport::spread("PAPEL\tP-1\tPAPEL BOND\r\n", 15, 14), "0");
    EXPECT_EQ(out.texts(), QStringList({refused, "NO SE GRABO NINGUNA FILA: REVISE LA FILA 1 (CODIGO \"P-1\")"}));
    // The snapshot taken at the start no longer fits, because the stock row has just been inserted
    // by hand. Counting sub-groups shows instead that the refused row did not leave PAPEL behind.
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM subgrupos")).toInt(), 0);
}

TEST_F(PasteImportTest, AMinimumStockOutOfRangeOrNoOwnStoreSavesNothing)
{
    const QStringList before = snapshot();
    // The row itself is valid, so the refusals below can come only from the typed minimum or from
    // the store.
    const auto rows = PasteImport::spread("PAPEL\tP-1\tPAPEL BOND\tPAQUETE\t12\t5\r\n", 15, 14);
    for (const char* typed : {"-5", "1e300", "2000000"}) {
        SCOPED_TRACE(typed);
        const auto out = PasteImport::save(db, rows, typed);
        // The minimum belongs to the whole save and not to a row, so there is one message and no
        // second one naming a line.
        EXPECT_EQ(out.texts(), QStringList{"EL STOCK MINIMO DEBE SER UN NUMERO ENTRE 0 Y 1000000"});
        EXPECT_EQ(snapshot(), before);
    }
    Db::exec(db, QStringLiteral("UPDATE locales SET predefinido = 0"));
    EXPECT_EQ(PasteImport::save(db, rows, "0").texts(), QStringList{PasteImport::msgNoOwnStore()});
    EXPECT_EQ(snapshot(), before);
}

// spread() cuts silently, whereas paste() refuses a text with too many lines. Its limits are a
// number of rows and the index of the last column: 3 and 1 keep three rows of two cells, so "c"
// and the lines "g" and "h" are dropped. Short rows and missing lines are not padded.
TEST_F(PasteImportTest, SpreadKeepsToTheBlockAndCurrencyWordsAreFixed)
{
    const auto rows = PasteImport::spread(QStringLiteral("a\tb\tc\r\nd\te\r\nf\rg\nh"), 3, 1);
    EXPECT_EQ(rows, PasteImport::Rows({{"a", "b"}, {"d", "e"}, {"f"}}));
    EXPECT_EQ(PasteImport::spread(QStringLiteral("a\r\n"), 5, 3), PasteImport::Rows({{"a"}}));
    // The match is exact, including case, so "us$" is as unknown as "EUR". Both give a single
    // space rather than an empty text.
    const std::pair<QString, QString> words[] = {
        {"US$", "Dolares"}, {"S/.", "Soles"}, {"", " "}, {"us$", " "}, {"EUR", " "}};
    for (const auto& [cell, word] : words) EXPECT_EQ(PasteImport::currencyWord(cell), word) << cell.toStdString();
}

TEST(PasteImportParse, SpreadsheetTextBecomesRowsAndCellsAsTheSpreadsheetHeldThem)
{
    using PasteImport::Rows;
    // A leading quote opens a quoted cell only if its closing quote is followed by a tab, a line
    // end or the end of the text. Otherwise the quotes are plain characters and tabs still split,
    // which keeps one stray quote from swallowing the following cells. Inside a quoted cell two
    // quotes stand for one. An empty line is a row with one empty cell, while an empty text has no
    // rows.
    const struct {
        const char* what;
        QString text;
        Rows rows;
    } cases[] = {
        {"CR LF lines, the last line end makes no line", "a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"lone CR and lone LF", "a\rb\nc", {{"a"}, {"b"}, {"c"}}},
        {"a cell holding a line break comes quoted", "P-1\t\"dos\nlineas\"\t3\r\nP-2\tuna\t4\r\n",
         {{"P-1", "dos\nlineas", "3"}, {"P-2", "una", "4"}}},
        {"a quoted cell holding CR LF and a tab", "\"a\r\nb\tc\"\tx\r\n", {{"a\r\nb\tc", "x"}}},
        {"doubled quotes inside a quoted cell", "\"Regla \"\"30\"\"\"\tx\r\n", {{"Regla \"30\"", "x"}}},
        {"an empty quoted cell", "\"\"\tx\r\n", {{"", "x"}}},
        {"a quote inside a plain cell stays", "Tubo 3\"\tx\r\n", {{"Tubo 3\"", "x"}}},
        {"a quote that does not close the cell is a plain character", "\"hola\" mundo\tx\r\n",
         {{"\"hola\" mundo", "x"}}},
        {"a quote never closed takes the cell plain", "\"abierto\tx\r\n", {{"\"abierto", "x"}}},
        {"empty cells and an empty line", "\t\r\n\r\na\r\n", {{"", ""}, {""}, {"a"}}},
        {"no text", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(PasteImport::parse(c.text), c.rows) << c.what;

    // A paste takes every line or none, and says how many.
    const auto fits = PasteImport::paste("a\tb\tc\r\n\"d\ne\"\r\n", 2, 1);
    EXPECT_TRUE(fits.ok);
    EXPECT_EQ(fits.rows, Rows({{"a", "b"}, {"d\ne"}}));
    EXPECT_EQ(fits.texts(), QStringList{"operacion completada: 2 filas pegadas"});
    const auto tooLong = PasteImport::paste("a\r\nb\r\nc\r\n", 2, 1);
    EXPECT_FALSE(tooLong.ok);
    EXPECT_TRUE(tooLong.rows.isEmpty());
    EXPECT_EQ(tooLong.texts(), QStringList{PasteImport::msgTooManyLines(3, 2)});
}

TEST_F(PasteImportTest, PasteStaysInsideTheSizedGrid)
{
    auto* w = window();
    EXPECT_FALSE(w->Command1->isEnabled());
    // This must be set before paste(), which presses Command4 and so fixes the size. Two typed
    // columns give a grid of three, indexes 0 to 2, which is why "d" is lost below.
    w->txtcol->setText(QStringLiteral("2"));
    paste(QStringLiteral("a\tb\tc\td\r\ne\r\n"), QStringLiteral("2"));
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_EQ(w->MSFlexGrid4->Rows(), 3);
    EXPECT_EQ(w->MSFlexGrid4->Cols(), 3);
    EXPECT_EQ(w->MSFlexGrid4->clipText(1, 0, 2, 2), QStringLiteral("a\tb\tc\r\ne\t\t\r\n"));
    // A size typed after sizing the grid cannot take the paste past its edge: a text
    // longer than the grid is refused whole, and the grid keeps what it held.
    w->txtfilas->setText(QStringLiteral("900"));
    Clipboard::setText(QStringLiteral("x\r\ny\r\nz\r\n"));
    w->press(QStringLiteral("Command1"));
    EXPECT_EQ(w->MSFlexGrid4->Rows(), 3);
    EXPECT_EQ(w->MSFlexGrid4->clipText(1, 0, 2, 2), QStringLiteral("a\tb\tc\r\ne\t\t\r\n"));
    EXPECT_EQ(messages->texts(),
              QStringList({"operacion completada: 2 filas pegadas",
                           "LO COPIADO TIENE 3 FILAS Y EL CUADRO SOLO 2: NO SE PEGO NINGUNA. AUMENTE \"nro filas\", "
                           "PULSE \"Aceptar\" Y PEGUE DE NUEVO"}));

    // Sizes far past what a number of rows or columns can be are bounded before they
    // become whole numbers.
    const struct {
        const char* rows;
        const char* cols;
        int gridRows, gridCols;
    } sizes[] = {{"1e300", "-1e300", 5001, 1}, {"-1e300", "1e300", 1, 100}, {"7.9", "2.5", 8, 3}};
    // The grid has one row and one column more than the bounded number: 1e300 rows become 5000 +
    // 1, 1e300 columns become 99 + 1, and negative sizes become 0 + 1. Fractions are cut, not
    // rounded: 7.9 gives 7 + 1 = 8 and 2.5 gives 2 + 1 = 3.
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.rows);
        w->txtfilas->setText(size.rows);
        w->txtcol->setText(size.cols);
        w->press(QStringLiteral("Command4"));
        EXPECT_EQ(w->MSFlexGrid4->Rows(), size.gridRows);
        EXPECT_EQ(w->MSFlexGrid4->Cols(), size.gridCols);
    }
    w->txtfilas->setText(QStringLiteral("1e300"));
    w->press(QStringLiteral("Command1"));
    // The last size above left 8 rows. Pasting the three lines still on the clipboard must not
    // resize the grid to the number now typed.
    EXPECT_EQ(w->MSFlexGrid4->Rows(), 8);
}

// GoogleTest skips tests whose name starts with DISABLED_ unless it is told to run them, so this
// picture is made on request.
TEST_F(PasteImportTest, DISABLED_Screenshot)
{
    paste(kBlock);
    auto* w = window();
    w->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(w, Win::frm_traslado.str()));
}
