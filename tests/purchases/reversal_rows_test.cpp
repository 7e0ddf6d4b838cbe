// The stock card's rows that take purchased goods back out: each line leaves its book
// at its own amount, opening on the article's last closing in that book (a product new
// to the book on its stock before the goods left), and the cost follows the average of
// book STK1 while the sale price stays the owner's.
#include "stock/stock_card_reversal.h"
#include "purchase_rows_fixture.h"

#include <gtest/gtest.h>
#include <functional>

using namespace PurchaseRows;
using StockCard::ReversalLine;

namespace {

// Shares its fixture with the purchase tests, so product(), rows() and the two database handles
// used below come from there.
class ReversalRowsTest : public PurchaseRowsTest {};

// A card row of an earlier movement: its book, closing quantity, unit cost and amount.
void cardRow(const QString& id, const QString& book, double cants, double punitS, double impS, int inic = 1)
{
    // Type 'compra' keeps these seeds out of the query that reads the results. An inic of 1 makes
    // a row usable as an opening balance, and one case passes 2 to have it skipped. The seed date
    // is later than the one in annulment(), yet the expected rows still open on the seeds, so the
    // opening isn't chosen by date.
    Db::exec(daz(),
             QStringLiteral("INSERT INTO movim_anglo (id_artic, tipo, STK, CANTS, punitS, impS, inic, fecha_num) "
                            "VALUES (?, 'compra', ?, ?, ?, ?, ?, '20260101')"),
             {id, book, cants, punitS, impS, inic});
}

StockCard::ReversalRows annulment(qint64 number = 7)
{
    // The month and year columns expected below, 03 and 2024, have no field here: postReversals
    // must work them out from the date.
    return {.kind = StockCard::annulledKind(),
            .fechaTex = QStringLiteral("15 - 03 - 2024"),
            .fechaNum = QStringLiteral("20240315"),
            .usuario = QStringLiteral("ANA"),
            .nroDoc = number};
}

// Quantities come in three groups of quantity, unit cost and amount: opening, movement, closing.
// Ordering by id_mov gives the rows in the order they were posted, which the two-line chain
// depends on.
const char* kColumns =
    "SELECT id_artic, tipo, STK, CANTi, puniti, impi, cantC, punitC, impC, CANTS, punitS, impS, fecha_tex, "
    "fecha_num, mes, anho, usuario, nro_doc FROM movim_anglo WHERE tipo LIKE 'devolucion%' ORDER BY id_mov";

}  // namespace

// Table-driven: every case seeds an empty shop, posts its lines through postReversals, then
// compares the card rows, the cost and the sale price.
TEST_F(ReversalRowsTest, RowsByCase)
{
    // The seeding is a function, not data, because all cases are built before the loop clears the
    // tables.
    struct Case {
        const char* name;
        std::function<void()> given;  // the shop once the stock step lowered the stock
        std::vector<ReversalLine> lines;
        StockCard::ReversalRows rows;
        QString expected;  // the rows written
        QString pc;        // the catalogue's cost afterwards
    };
    // Prices are in hundredths, so 800 is 8 and 4000 is 40 on the card. The cost of 8 differs from
    // the seeded 6 on purpose: 90 - 40 = 50 over 10 units gives 5, while leaving at the card's
    // cost would keep 6.
    const ReversalLine fiveAtEight{
        .idArticulo = "A1", .articulo = "Arroz", .book = "STK1", .quantity = 5, .unitPrice = 800, .amount = 4000};
    const std::vector<Case> cases{
        {"leaves at its own amount from the last row of the book",
         [] {
             product("A1", "Arroz", 6, "10");
             cardRow("A1", "STK1", 15, 6, 90);
         },
         {fiveAtEight},
         annulment(),
         "A1|devolucion a proveedor|STK1|15|6|90|-5|8|-40|10|5|50|15 - 03 - 2024|20240315|03|2024|ANA|7", "5"},
        {"no row in the book: the opening is valued at PC",
         [] {
             // Neither seed can serve as the opening, so it is rebuilt from the lowered stock: 10
             // + 5 = 15 units at PC 4, or 60.
             product("A1", "Arroz", 4, "10");
             cardRow("A1", "STK2", 99, 1, 99);
             cardRow("A1", "STK1", 50, 3, 150, 2);  // a month's total row never serves as the balance
         },
         {{.idArticulo = "A1", .articulo = "Arroz", .book = "STK1", .quantity = 5, .unitPrice = 400, .amount = 2000}},
         annulment(),
         "A1|devolucion a proveedor|STK1|15|4|60|-5|4|-20|10|4|40|15 - 03 - 2024|20240315|03|2024|ANA|7", "4"},
        {"nothing left: the line's own cost",
         [] {
             // 5 - 5 leaves zero units and zero amount, so there is no average to divide and the
             // cost stays 6.
             product("A1", "Arroz", 6, "0");
             cardRow("A1", "STK1", 5, 6, 30);
         },
         {{.idArticulo = "A1", .articulo = "Arroz", .book = "STK1", .quantity = 5, .unitPrice = 600, .amount = 3000}},
         annulment(),
         "A1|devolucion a proveedor|STK1|5|6|30|-5|6|-30|0|6|0|15 - 03 - 2024|20240315|03|2024|ANA|7", "6"},
        {"second book: its stock and its own balance",
         [] {
             // The STK1 row is the newest of the article, so the opening of 10 shows that the
             // lookup goes by book. PC stays 6 because STK1 didn't move.
             product("A1", "Arroz", 6, "50", 0, 4);
             cardRow("A1", "STK2", 10, 3, 30);
             cardRow("A1", "STK1", 60, 6, 360);
         },
         {{.idArticulo = "A1", .articulo = "Arroz", .book = "STK2", .quantity = 6, .unitPrice = 300, .amount = 1800}},
         annulment(),
         "A1|devolucion a proveedor|STK2|10|3|30|-6|3|-18|4|3|12|15 - 03 - 2024|20240315|03|2024|ANA|7", "6"},
        {"two lines of one article make a chain",
         [] {
             // Stock 10 already reflects both lines (18 - 5 - 3). The second line opens on the
             // first one's closing of 13 although its id is in lower case, and its row keeps that
             // spelling.
             product("A1", "Arroz", 6, "10");
             cardRow("A1", "STK1", 18, 6, 108);
         },
         {{.idArticulo = "A1", .articulo = "Arroz", .book = "STK1", .quantity = 5, .unitPrice = 600, .amount = 3000},
          {.idArticulo = "a1", .articulo = "Arroz", .book = "STK1", .quantity = 3, .unitPrice = 600, .amount = 1800}},
         annulment(),
         "A1|devolucion a proveedor|STK1|18|6|108|-5|6|-30|13|6|78|15 - 03 - 2024|20240315|03|2024|ANA|7\n"
         "a1|devolucion a proveedor|STK1|13|6|78|-3|6|-18|10|6|60|15 - 03 - 2024|20240315|03|2024|ANA|7", "6"},
        {"another store's stock leaves the card's balance alone",
         [] {
             // These 500 units would distort the balance if stock were read without filtering by
             // store.
             Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) "
                                            "VALUES ('A1', '2', '1', 500)"));
             product("A1", "Arroz", 6, "10");
             cardRow("A1", "STK1", 15, 6, 90);
         },
         {fiveAtEight},
         annulment(),
         "A1|devolucion a proveedor|STK1|15|6|90|-5|8|-40|10|5|50|15 - 03 - 2024|20240315|03|2024|ANA|7", "5"},
        {"a return names no purchase",
         [] {
             product("A1", "Arroz", 6, "10");
             cardRow("A1", "STK1", 15, 6, 90);
         },
         {fiveAtEight},
         {.kind = StockCard::returnedKind(),
          .fechaTex = "17/12/2026",
          .fechaNum = "20261217",
          .usuario = "ANA",
          .nroDoc = 0},
         "A1|devolucion de proveedor|STK1|15|6|90|-5|8|-40|10|5|50|17/12/2026|20261217|12|2026|ANA|0", "5"},
        {"no stock row in the store: the card's own balance",
         [] {
             // With no stock to consult, the opening of 15 can come only from the seeded row.
             product("A1", "Arroz", 6, "");
             cardRow("A1", "STK1", 15, 6, 90);
         },
         {fiveAtEight},
         annulment(),
         "A1|devolucion a proveedor|STK1|15|6|90|-5|8|-40|10|5|50|15 - 03 - 2024|20240315|03|2024|ANA|7", "5"},
        {"a loose-unit line: no book, no quantities, no cost",
         [] {
             // The amount of 4 is still recorded, but the STK1 balance isn't used and PC stays 6.
             product("A1", "Arroz", 6, "10");
             cardRow("A1", "STK1", 15, 6, 90);
         },
         {{.idArticulo = "A1",
           .articulo = "Arroz",
           .book = "STK1",
           .quantity = 4,
           .unitPrice = 100,
           .amount = 400,
           .stockKnown = false}},
         annulment(),
         "A1|devolucion a proveedor|-|-|-|-|-|1|-4|-|-|-|15 - 03 - 2024|20240315|03|2024|ANA|7", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database within a single test, so rows left by one would become the
        // opening balance of the next.
        Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo"));
        Db::exec(daz(), QStringLiteral("DELETE FROM almacen"));
        Db::exec(daz(), QStringLiteral("DELETE FROM articulos"));
        c.given();
        const QString pvBefore = rows(QStringLiteral("SELECT PV FROM articulos"));
        // One row is counted per line, including the loose-unit line that moves no quantity.
        EXPECT_EQ(StockCard::postReversals(daz(), c.rows, c.lines), int(c.lines.size()));
        EXPECT_EQ(rows(QString::fromLatin1(kColumns)), c.expected);
        EXPECT_EQ(rows(QStringLiteral("SELECT PC FROM articulos")), c.pc) << "PC follows the card";
        EXPECT_EQ(rows(QStringLiteral("SELECT PV FROM articulos")), pvBefore) << "PV stays the owner's";
    }
}
