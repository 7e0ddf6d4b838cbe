// Goods returned to a supplier: the stock goes down as a purchase's raise would go
// back, and in every inventory mode the card takes them out in the window's book,
// opening where the product's last row closed, the cost following the average of the
// first book; the return is a document of the purchases' series, its lines at its own
// price, and what the supplier gives back is income in the cash register; no purchase's
// movement-log rows are touched.
#include "purchases/purchase_return.h"
#include "purchase_rows_fixture.h"

#include <gtest/gtest.h>
#include <functional>

using namespace PurchaseRows;
using namespace Documents;

namespace {

// Seeds one product whose stock row and card deliberately disagree (20 packages in stock, 23 on
// the card's last STK1 row), so a result shows which of the two a figure came from. Each test
// starts from that shop; the table of successful returns also rebuilds it before every case, while
// the refusals share one shop because none of them may change it.
class PurchaseReturnTest : public PurchaseRowsTest {
protected:
    void SetUp() override
    {
        PurchaseRowsTest::SetUp();
        freshShop();
    }
    // Static and callable again at any point, since it empties its four tables before filling
    // them. It leaves the purchase documents, the cash register and the purchase counter alone; a
    // test that reads those resets them itself.
    static void freshShop()
    {
        for (const char* t : {"movim_anglo", "almacen", "articulos", "MOVIMIENTOS"})
            Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        product("A1", "Arroz", 10, "20", 30, 8);
        // Each book gets its own last row: STK1 closes at 23 units worth 138, STK2 at 8 worth 24.
        // A return must open on the row of its own book.
        Db::exec(daz(), QStringLiteral("INSERT INTO movim_anglo (id_artic, tipo, STK, CANTS, punitS, impS) "
                                       "VALUES ('A1', 'compra', 'STK1', 23, 6, 138), "
                                       "('A1', 'compra', 'STK2', 8, 3, 24)"));
        // Movement-log rows of purchase 1 and of the number a return window proposes.
        Db::exec(daz(), QStringLiteral("INSERT INTO MOVIMIENTOS (id_artic, tipo, nro_doc, tipo_doc, cantidad) "
                                       "VALUES ('A1', 'compra', 1, 'F', 4), ('A1', 'compra', 2, 'F', 5)"));
    }
    // Has no WHERE or ORDER BY, so it reads as one row only while A1 is the one product with a
    // stock row.
    static QString stock() { return rows("SELECT stock_actual, stock_actual_unid, stk2 FROM almacen"); }
};

// The two-book flag follows mode 2, as the cases expect. The rate is held in millionths: 3'500'000
// is 3.5 soles to the dollar.
PurchaseSave::Input input(int inventoryMode)
{
    PurchaseSave::Input in;
    in.store = QStringLiteral("1");
    in.user = QStringLiteral("ANA");
    in.inventoryMode = inventoryMode;
    in.twoStockBooks = inventoryMode == 2;
    in.exchangeRate = {3'500'000};
    return in;
}

// Quantities are passed positive, as in a purchase; the save turns them negative, so 3'000
// thousandths is stored as -3. Supplier, line numbers, price currency and the pending mark come
// from purchase().
Purchases::PurchaseState returned(std::vector<Line> lines, StockBook book = StockBook::One,
                                  Currency currency = Currency::Soles)
{
    Purchases::PurchaseState p = purchase(std::move(lines), currency);
    p.doc.header.date = QDate(2026, 12, 17);
    p.doc.header.number = 2;  // the purchase series' proposal, which the return takes no part of
    p.doc.flags.stockBook = book;
    return p;
}

}  // namespace

TEST_F(PurchaseReturnTest, ReturnsByCase)
{
    struct Case {
        const char* name;
        Purchases::PurchaseState p;
        int inventoryMode;
        QString stock;  // stock_actual|stock_actual_unid|stk2 after
        QString card;   // the rows the return adds to the card
        // The cost moves only with packages of the first book; loose units and the second book
        // leave it at 10. The sale price stays at 10 in every case.
        QString pc;     // PC|PV of A1 after
        QString books;  // its header, its line and its cash row
        Cents owed;     // what the supplier gives back, in the return's currency
    };
    // The filter on tipo keeps the seeded 'compra' rows out, leaving what the return posted.
    const char* cardColumns =
        "SELECT tipo, COALESCE(STK, '-'), CANTi, impi, cantC, punitC, impC, CANTS, punitS, impS, fecha_tex, "
        "fecha_num, nro_doc FROM movim_anglo WHERE tipo = 'devolucion de proveedor' ORDER BY id_mov";
    // First case: 3 packages at 8.00 take 24 from 138, leaving 114 over 23 - 3 = 20 units, an
    // average of 5.7; with 19% tax the supplier owes 28.56. In dollars, 1 package at 2.00 goes on
    // the card as 7 soles, so 131 over 22 gives 5.9545; the document keeps 2.38 dollars while the
    // register takes 2.38 x 3.5 = 8.33 soles.
    const std::vector<Case> cases{
        {"packages, two stock books", returned({line("A1", "Arroz", 3'000, 800)}), 2, "17|30|8",
         "devolucion de proveedor|STK1|23|138|-3|8|-24|20|5.7|114|17/12/2026|20261217|1", "5.7|10",
         "1|D|DEVOLUCION|-24|-4.56|-28.56|Soles\n1|D|A1|-3|8|-24\n1|D|compra|28.56", 2856},
        {"packages, one stock book", returned({line("A1", "Arroz", 3'000, 800)}), 0, "17|30|8",
         "devolucion de proveedor|STK1|23|138|-3|8|-24|20|5.7|114|17/12/2026|20261217|1", "5.7|10",
         "1|D|DEVOLUCION|-24|-4.56|-28.56|Soles\n1|D|A1|-3|8|-24\n1|D|compra|28.56", 2856},
        {"loose units in the first book", returned({line("A1", "Arroz", 4'000, 50, "unidades")}), 2, "20|26|8",
         "devolucion de proveedor|-|-|-|-|0.5|-2|-|-|-|17/12/2026|20261217|1", "10|10",
         "1|D|DEVOLUCION|-2|-0.38|-2.38|Soles\n1|D|A1|-4|0.5|-2\n1|D|compra|2.38", 238},
        {"the second book", returned({line("A1", "Arroz", 2'000, 300)}, StockBook::Two), 2, "20|30|6",
         "devolucion de proveedor|STK2|8|24|-2|3|-6|6|3|18|17/12/2026|20261217|1", "10|10",
         "1|D|DEVOLUCION|-6|-1.14|-7.14|Soles\n1|D|A1|-2|3|-6\n1|D|compra|7.14", 714},
        {"dollars, at the return's rate",
         returned({line("A1", "Arroz", 1'000, 200)}, StockBook::One, Currency::Dolares), 2, "19|30|8",
         "devolucion de proveedor|STK1|23|138|-1|7|-7|22|5.9545|131|17/12/2026|20261217|1", "5.9545|10",
         "1|D|DEVOLUCION|-2|-0.38|-2.38|Dolares\n1|D|A1|-1|2|-2\n1|D|compra|8.33", 238},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshShop();
        // The checks below read these tables whole, so rows left by the previous case would show
        // up in the comparison.
        for (const char* t : {"doc_compra", "det_doc_compra", "caja_almacen"})
            Db::exec(daz(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // With the counter back at 0 each return is numbered 1, although its header proposes 2.
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET codigo_compra = 0"));
        // Taken after the shop is rebuilt, because rebuilding rewrites the log. Its rows carry
        // numbers 1 and 2, so a save that touched log rows by either the number it takes or the
        // one proposed would be caught.
        const QString untouched = table("MOVIMIENTOS");
        const PurchaseSave::Result r = PurchaseReturn::save(daz(), c.p, input(c.inventoryMode));
        ASSERT_TRUE(r.ok) << r.texts().join(u'\n').toStdString();
        EXPECT_EQ(r.notices, QStringList{PurchaseReturn::savedMessage(1, c.owed)});
        EXPECT_EQ(r.number, 1);
        EXPECT_EQ(stock(), c.stock);
        EXPECT_EQ(rows(QString::fromLatin1(cardColumns)), c.card);
        // Header, line and cash row are joined into one text, so a missing or extra row in any of
        // the three fails the comparison.
        EXPECT_EQ(rows("SELECT nro_doc, tipo_doc, estado, subtotal, igv, total, moneda FROM doc_compra") + u'\n' +
                      rows("SELECT nro_doc, tipo_doc, id_articulo, cantidad, precio_unit, importe FROM det_doc_compra") +
                      u'\n' + rows("SELECT nro_doc, tipo_doc, mov, ingreso FROM caja_almacen"),
                  c.books);
        EXPECT_EQ(rows("SELECT codigo_compra FROM datos_generales"), "1");
        EXPECT_EQ(table("MOVIMIENTOS"), untouched);
        EXPECT_EQ(rows("SELECT PC, PV FROM articulos"), c.pc);
    }
}

TEST_F(PurchaseReturnTest, RefusedWithNothingWritten)
{
    Purchases::PurchaseState posted = returned({line("A1", "Arroz", 3'000, 800)});
    posted.doc.flags.save = SaveMark::Saved;
    posted.doc.savedLines = 1;
    // B1 is in the catalogue but has no stock row, which makes the missing stock row the reason
    // for the refusal.
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PC) VALUES ('B1', 'Bolsa', 1)"));
    // The valid A1 line comes first, so the case also proves that a bad later line keeps the good
    // one from moving stock.
    Purchases::PurchaseState noStockRow = returned({line("A1", "Arroz", 1'000, 800), line("B1", "Bolsa", 1'000, 100)});
    Purchases::PurchaseState badRate = returned({line("A1", "Arroz", 1'000, 200)}, StockBook::One, Currency::Dolares);
    PurchaseSave::Input noRate = input(2);
    // A zero rate matters here because the return is in dollars and has to be carried to soles.
    noRate.exchangeRate = {0};
    PurchaseSave::Input levelThree = input(2);
    levelThree.userLevel = 3;
    struct Case {
        const char* name;
        Purchases::PurchaseState p;
        PurchaseSave::Input in;
        QString message;
    };
    const std::vector<Case> cases{
        {"empty", returned({}), input(2), "no hay ningun dato para grabar"},
        {"posted already", posted, input(2), "no hay datos para grabar"},
        {"a product without its stock row", noStockRow, input(2),
         "El producto Bolsa (B1) no tiene fila de stock en el almacen 1: no se grabó la devolución."},
        {"dollars without a rate", badRate, noRate, "El tipo de cambio debe ser mayor que cero."},
        {"a user of level 3", returned({line("A1", "Arroz", 1'000, 800)}), levelThree,
         "Un usuario de nivel 3 no puede grabar este documento: no se grabó nada."},
    };
    // Read once, after all the setup; the shop is not rebuilt between cases, so a row written by
    // one refusal would fail the later cases too.
    const QString tables = stock() + table("movim_anglo") + table("MOVIMIENTOS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PurchaseSave::Result r = PurchaseReturn::save(daz(), c.p, c.in);
        EXPECT_FALSE(r.ok);
        // The whole list is compared: one refusal gives exactly one message.
        EXPECT_EQ(r.messages, QStringList{c.message});
        EXPECT_TRUE(r.notices.isEmpty());
        EXPECT_EQ(stock() + table("movim_anglo") + table("MOVIMIENTOS"), tables);
    }
}
