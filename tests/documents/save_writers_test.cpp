// The writers of the save one by one: the stock arithmetic, the valued stock-card rows
// and the cash register's rows, with their values to the cent.
#include "documents/save_fixture.h"

#include "base/clock.h"
#include "documents/save/cash_writer.h"
#include "documents/save/stock_writer.h"
#include "documents/save/stockcard_writer.h"
#include "values/values.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

class SaveWritersTest : public SaveTest {
protected:
    // Runs one writer over the document, as the save would with number 7.
    template <class Writer>
    static int run(Writer writer, const DocumentState& doc, DocType type = DocType::Factura,
                   StockBook book = StockBook::One, bool noStockControl = false)
    {
        SaveFlags flags;
        flags.stockBook = book;
        const WriteContext ctx{.db = daz(),
                               .profile = sales(),
                               .doc = doc,
                               .type = type,
                               .number = 7,
                               .flags = flags,
                               .noStockControl = noStockControl,
                               .store = QStringLiteral("1"),
                               .user = QStringLiteral("ADMIN"),
                               .exchangeRate = {3'480'000}};
        return writer(ctx);
    }
};

Line service(Line l)
{
    l.use = QStringLiteral("SERVICIO_");
    return l;
}

}  // namespace

// An empty stock became 100; a composite's components were lowered on whatever row
// came first, by a quantity that went through the regional number text.
TEST_F(SaveWritersTest, StockArithmetic)
{
    struct Case {
        const char* label;
        std::vector<Line> lines;
        StockBook book;
        bool noStockControl;
        const char* expected;  // id:stock_actual/stock_actual_unid/stk2 of every stock row, in key order
        int changed;
    };
    const Line p = line("P", "Pernos", 3000, 100);
    const Case cases[] = {
        {"packages", {p}, StockBook::One, false, "P:7/12/10 N:-/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8", 1},
        {"an empty stock counts as 0",
         {line("N", "Nuevo", 3000, 100)},
         StockBook::One,
         false,
         "P:10/12/10 N:-3/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         1},
        {"loose units",
         {withKind(line("P", "Pernos", 5000, 10), "unidades")},
         StockBook::One,
         false,
         "P:10/7/10 N:-/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         1},
        {"an empty loose-unit stock counts as 0",
         {withKind(line("N", "Nuevo", 2000, 10), "unidades")},
         StockBook::One,
         false,
         "P:10/12/10 N:-/-2/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         1},
        {"Unidades in capitals is a package line",
         {withKind(p, "Unidades")},
         StockBook::One,
         false,
         "P:7/12/10 N:-/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         1},
        {"the second book",
         {p, withKind(p, "unidades")},
         StockBook::Two,
         false,
         "P:10/12/4 N:-/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         2},
        {"a fraction",
         {line("P", "Pernos", 2500, 100)},
         StockBook::One,
         false,
         "P:7.5/12/10 N:-/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         1},
        {"the same product twice",
         {p, p},
         StockBook::One,
         false,
         "P:4/12/10 N:-/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         2},
        {"below zero",
         {line("P", "Pernos", 13000, 100)},
         StockBook::One,
         false,
         "P:-3/12/10 N:-/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         1},
        // 3 of K (2 of A and 1.5 of B each): A's row of store 1 and B's lower; K and
        // A's row of store 9 do not move.
        {"a composite",
         {composite(line("K", "Kit", 3000, 900))},
         StockBook::One,
         false,
         "P:10/12/10 N:-/-/- K:5/-/5 A:50/-/50 A:14/-/20 B:3.5/-/8",
         2},
        {"a composite of a fraction",
         {composite(line("K", "Kit", 500, 900))},
         StockBook::One,
         false,
         "P:10/12/10 N:-/-/- K:5/-/5 A:50/-/50 A:19/-/20 B:7.25/-/8",
         2},
        {"no stock row in the store",
         {line("Z", "Sin fila", 3000, 100), p},
         StockBook::One,
         false,
         "P:7/12/10 N:-/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         1},
        {"a service",
         {service(line("P", "Pernos", 3000, 100))},
         StockBook::One,
         false,
         "P:10/12/10 N:-/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         0},
        {"no stock control",
         {p, line("N", "Nuevo", 1000, 1)},
         StockBook::One,
         true,
         "P:10/12/10 N:-/-/- K:5/-/5 A:50/-/50 A:20/-/20 B:8/-/8",
         0},
    };
    product(QStringLiteral("P"), QStringLiteral("Pernos"), QStringLiteral("1"), QStringLiteral("10"),
            QStringLiteral("12"));
    product(QStringLiteral("N"), QStringLiteral("Nuevo"), QStringLiteral("1"), QStringLiteral("null"));
    product(QStringLiteral("K"), QStringLiteral("Kit"), QStringLiteral("9"), QStringLiteral("5"));
    // A's row of another store comes first; only its row of store "1" moves.
    Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stk2) "
                                   "VALUES ('A', '9', '1', 50, 50)"));
    product(QStringLiteral("A"), QStringLiteral("Brazo"), QStringLiteral("1"), QStringLiteral("20"));
    product(QStringLiteral("B"), QStringLiteral("Base"), QStringLiteral("1"), QStringLiteral("8"));
    Db::exec(daz(),
             QStringLiteral("INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('K', 'A', 2), ('K', 'B', 1.5)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(daz());
        const DocumentState doc = document(DocType::Factura, c.lines);
        EXPECT_EQ(run(StockWriter::write, doc, DocType::Factura, c.book, c.noStockControl), c.changed);
        EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual, stock_actual_unid, stk2 FROM almacen "
                                      "ORDER BY id_almacen"))
                      .replace(u'\n', u' '),
                  QString::fromLatin1(c.expected).replace(u':', u'|').replace(u'/', u'|'));
    }
}

TEST_F(SaveWritersTest, StockCardRowsToTheCent)
{
    // After the stock writer: 20 packages of C left, 7 of A and 3 of B.
    product(QStringLiteral("C"), QStringLiteral("Cemento"), QStringLiteral("2.5"), QStringLiteral("20"));
    product(QStringLiteral("U"), QStringLiteral("Cable"), QStringLiteral("1.333"), QStringLiteral("3"));
    product(QStringLiteral("Z"), QStringLiteral("Sin fila"), QStringLiteral("4.1"), QStringLiteral("none"));
    product(QStringLiteral("K"), QStringLiteral("Kit"), QStringLiteral("30"), QStringLiteral("9"));
    product(QStringLiteral("A"), QStringLiteral("Brazo"), QStringLiteral("5"), QStringLiteral("7"));
    product(QStringLiteral("B"), QStringLiteral("Base"), QStringLiteral("6"), QStringLiteral("3"));
    Db::exec(daz(),
             QStringLiteral("INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('K', 'A', 2), ('K', 'B', 1)"));
    Line hab = line("HAB", "Habitacion 101", 1000, 8000);
    const DocumentState doc =
        document(DocType::Factura, {line("C", "Cemento", 5000, 1250),
                                    withKind(line("U", "Cable", 4000, 75), "unidades"), line("U", "Cable", 3000, 205),
                                    line("Z", "Sin fila", 2000, 999), hab, composite(line("K", "Kit", 3000, 4500))});
    EXPECT_EQ(run(StockCardWriter::write, doc), 7);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT id_artic, tipo, STK, CANTi, puniti, impi, cantV, punitV, impV, CANTS, punitS, "
                            "impS, cantC, fecha_tex, fecha_num, mes, anho, usuario, cliente, nro_doc, tipo_doc, inic "
                            "FROM movim_anglo ORDER BY id_mov")).toStdString(),
        QStringLiteral(
            "C|venta|STK1|25|2.5|62.5|5|12.5|62.5|20|2.5|50|-|05 - 03 - 2026|20260305|03|2026|ADMIN|Ana Rojas|7|F|1\n"
            // loose units: no stock columns, no quantity, the opening valued at nothing
            "U|venta|-|-|1.333|0|-|0.75|3|-|1.333|0|-|05 - 03 - 2026|20260305|03|2026|ADMIN|Ana Rojas|7|F|1\n"
            // 3 packages leaving 3: 6 before, valued to the cent
            "U|venta|STK1|6|1.333|8|3|2.05|6.15|3|1.3333|4|-|05 - 03 - 2026|20260305|03|2026|ADMIN|Ana Rojas|7|F|1\n"
            // no stock row in the store: no stock columns, the opening on the quantity
            "Z|venta|-|-|4.1|8.2|2|9.99|19.98|-|4.1|0|-|05 - 03 - 2026|20260305|03|2026|ADMIN|Ana Rojas|7|F|1\n"
            // the composite's own row carries no stock; its components follow the lines
            "K|venta|-|-|30|90|3|45|135|-|30|0|-|05 - 03 - 2026|20260305|03|2026|ADMIN|Ana Rojas|7|F|1\n"
            // its components leave the card at its average, so their chain goes on
            "A|venta|STK1|13|5|65|6|45|-|7|5|35|-|05 - 03 - 2026|20260305|03|2026|ADMIN|Ana Rojas|7|F|1\n"
            "B|venta|STK1|6|6|36|3|45|-|3|6|18|-|05 - 03 - 2026|20260305|03|2026|ADMIN|Ana Rojas|7|F|1").toStdString());
    EXPECT_EQ(rows(QStringLiteral("SELECT articulo FROM movim_anglo WHERE id_artic IN ('A', 'B') ORDER BY id_mov")),
              QStringLiteral("Brazo\nBase"));
}

// The register's rows of a line with what the customer paid for it: its share of the
// document's total.
static int bookCash(const WriteContext& ctx)
{
    return CashWriter::write(ctx, Totals::compute(totalsInput(ctx.doc)).total);
}

// The balance came from the register's stored order, in whatever currency each
// document was in, and only some rows carried their document's date.
TEST_F(SaveWritersTest, CashRowsCarryTheDocumentsDateAndOneBalanceInSoles)
{
    const double today = toDayCount(Clock::today());
    // The last row by key holds the balance, whatever order the rows are read in.
    Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (id, total) VALUES (5, 100), (3, 999)"));
    const DocumentState doc = document(
        DocType::Boleta,
        {line("P", "Pernos", 1000, 1000), line("Q", "Tuercas", 2000, 1000), line("R", "Arandelas", 1000, 500)});
    EXPECT_EQ(run(bookCash, doc, DocType::Boleta), 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT fecha = %1, fechanum, ingreso, egreso, total, descripcion, tipo_doc, "
                                  "nro_doc, mov FROM caja_almacen WHERE id > 5 ORDER BY id")
                       .arg(today, 0, 'f', 6)),
              QStringLiteral("1|20260305|10|-|110|Pernos|B|7|venta\n"
                             "1|20260305|20|-|130|Tuercas|B|7|venta\n"
                             "1|20260305|5|-|135|Arandelas|B|7|venta"));
    EXPECT_EQ(rows(QStringLiteral("SELECT caja_almacen FROM datos_generales")), QStringLiteral("135"));

    // A document in dollars is booked in soles at its rate (3.48): 10.33 and its tax,
    // 12.29 dollars, are 42.77 soles.
    DocumentState dollars = document(DocType::Factura, {line("P", "Pernos", 1000, 1033)});
    dollars.header.currency = Currency::Dolares;
    EXPECT_EQ(run(bookCash, dollars), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso, total, tipo_doc FROM caja_almacen ORDER BY id DESC LIMIT 1")),
              QStringLiteral("42.77|177.77|F"));
}

TEST_F(SaveWritersTest, AnEmptyRegisterStartsFromTheFirstAmount)
{
    const DocumentState doc = document(DocType::Ticket, {line("P", "Pernos", 1000, 1250)});
    EXPECT_EQ(run(bookCash, doc, DocType::Ticket), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso, total, tipo_doc FROM caja_almacen")), QStringLiteral("12.5|12.5|T"));
    EXPECT_EQ(rows(QStringLiteral("SELECT caja_almacen FROM datos_generales")), QStringLiteral("12.5"));
}

// The annulment put back what the save had not taken: a composite's own row instead
// of its components, the loose units instead of the second book, a proforma's lines.
TEST_F(SaveWritersTest, TheRestoreIsTheExactInverseOfTheSave)
{
    product(QStringLiteral("P"), QStringLiteral("Pernos"), QStringLiteral("1"), QStringLiteral("10"),
            QStringLiteral("12"));
    product(QStringLiteral("N"), QStringLiteral("Nuevo"), QStringLiteral("1"), QStringLiteral("null"));
    product(QStringLiteral("K"), QStringLiteral("Kit"), QStringLiteral("9"), QStringLiteral("5"));
    product(QStringLiteral("A"), QStringLiteral("Brazo"), QStringLiteral("1"), QStringLiteral("20"));
    Db::exec(daz(), QStringLiteral("INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('K', 'A', 2)"));
    const DocumentState doc =
        document(DocType::Factura, {line("P", "Pernos", 3000, 100), withKind(line("P", "Pernos", 2000, 10), "unidades"),
                                    line("N", "Nuevo", 1500, 100), composite(line("K", "Kit", 3000, 900))});
    const QString stock = QStringLiteral(
        "SELECT id_articulo, stock_actual, stock_actual_unid, stk2 FROM almacen "
        "ORDER BY id_almacen");
    for (StockBook book : {StockBook::One, StockBook::Two}) {
        SCOPED_TRACE(stockBookName(book).toStdString());
        Transaction scope(daz());
        const QString before = rows(stock);
        EXPECT_EQ(run(StockWriter::write, doc, DocType::Factura, book), 4);
        EXPECT_NE(rows(stock), before);
        EXPECT_EQ(run(StockWriter::restore, doc, DocType::Factura, book), 4);
        // An empty stock comes back as 0, the count it was taken from.
        EXPECT_EQ(rows(stock), QString(before).replace(QStringLiteral("N|-|-|-"), book == StockBook::One
                                                                                      ? QStringLiteral("N|0|-|-")
                                                                                      : QStringLiteral("N|-|-|0")));
    }
}

// The save reads each product's cost and stock once, before it writes, and follows
// the stock writer's moves: its stock-card rows are those the writers give reading the
// stock rows after the moves (a code typed in small letters, an empty stock, loose
// units beside packages, no stock row, a kit's component also sold on its own line,
// a row of another store first), each product's last row closing on its stock now.
TEST_F(SaveWritersTest, TheSavesStockCardClosesOnTheStockLeft)
{
    product(QStringLiteral("C"), QStringLiteral("Cemento"), QStringLiteral("2.5"), QStringLiteral("20"));
    product(QStringLiteral("U"), QStringLiteral("Cable"), QStringLiteral("1.333"), QStringLiteral("3"),
            QStringLiteral("12"));
    product(QStringLiteral("N"), QStringLiteral("Nuevo"), QStringLiteral("4"), QStringLiteral("null"));
    product(QStringLiteral("Z"), QStringLiteral("Sin fila"), QStringLiteral("4.1"), QStringLiteral("none"));
    product(QStringLiteral("K"), QStringLiteral("Kit"), QStringLiteral("30"), QStringLiteral("9"));
    Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) "
                                   "VALUES ('A', '9', '1', 50)"));
    product(QStringLiteral("A"), QStringLiteral("Brazo"), QStringLiteral("5"), QStringLiteral("7"));
    product(QStringLiteral("B"), QStringLiteral("Base"), QStringLiteral("6"), QStringLiteral("3"));
    Db::exec(daz(),
             QStringLiteral("INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('K', 'A', 2), ('K', 'B', 1)"));
    const std::vector<Line> lines = {line("C", "Cemento", 5000, 1250),
                                     line("c", "Cemento", 2000, 1250),
                                     withKind(line("U", "Cable", 4000, 75), "unidades"),
                                     line("U", "Cable", 1000, 205),
                                     line("N", "Nuevo", 1500, 100),
                                     line("Z", "Sin fila", 2000, 999),
                                     line("HAB", "Habitacion 101", 1000, 8000),
                                     composite(line("K", "Kit", 1000, 4500)),
                                     line("A", "Brazo", 1000, 700)};
    const QString card =
        QStringLiteral("SELECT id_artic, STK, CANTi, CANTS, puniti, impi, impS FROM movim_anglo ORDER BY id_mov");
    const QString stock = QStringLiteral(
        "SELECT id_articulo, cod_local, stock_actual, stock_actual_unid FROM almacen ORDER BY id_almacen");
    QString saved;
    {
        Transaction scope(daz());
        DocumentState doc = document(DocType::Factura, lines);
        const DocumentSave::Result r = save(doc);
        ASSERT_TRUE(r.ok) << r.texts().join(u'|').toStdString();
        saved = rows(card);
        EXPECT_EQ(rows(stock), QStringLiteral("C|1|13|-\nU|1|2|8\nN|1|-1.5|-\nK|1|9|-\nA|9|50|-\nA|1|4|-\nB|1|2|-"));
    }
    {
        Transaction scope(daz());
        const DocumentState doc = document(DocType::Factura, lines);
        run(StockWriter::write, doc);
        run(StockCardWriter::write, doc);
        EXPECT_EQ(rows(card), saved);
    }
    EXPECT_EQ(saved.toStdString(), QStringLiteral("C|STK1|20|15|2.5|50|37.5\n"
                                                  "c|STK1|15|13|2.5|37.5|32.5\n"
                                                  "U|-|-|-|1.333|0|0\n"
                                                  "U|STK1|3|2|1.333|4|2.67\n"
                                                  "N|STK1|0|-1.5|4|0|-6\n"
                                                  "Z|-|-|-|4.1|8.2|0\n"
                                                  "K|-|-|-|30|30|0\n"
                                                  // the product's card counts its stock in
                                                  // every store (50 in store 9), a kit's
                                                  // components valued at the card's average
                                                  "A|STK1|57|56|5|285|280\n"
                                                  "A|STK1|56|54|5|280|270\n"
                                                  "B|STK1|3|2|6|18|12")
                                       .toStdString());
}

// The register books what the customer paid: the total shared over the lines in
// proportion, to the cent, adding up to the total exactly (a Factura paid 28.44 was
// booked as its lines' 23.90).
TEST(CashSharesTest, TheLinesSharesAddUpToTheTotalToTheCent)
{
    struct Case {
        const char* label;
        Cents total;
        std::vector<Cents> lines;
        std::vector<Cents> shares;
    };
    const Case cases[] = {
        {"the tax shared out, the cent left to the largest remainder", 2844, {1000, 1390}, {1190, 1654}},
        {"two lines of 4.50 and 3.00 paid 8.85", 885, {450, 300}, {531, 354}},
        {"three equal lines of one sol", 100, {1, 1, 1}, {34, 33, 33}},
        {"a total equal to the lines", 999, {333, 333, 333}, {333, 333, 333}},
        {"nothing paid", 0, {500}, {0}},
        {"lines of no amount: the last takes the total", 1000, {0, 0}, {0, 1000}},
        {"a line below zero: the last takes what is left", 1000, {-200, 1000}, {-200, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CashWriter::shares(c.total, c.lines), c.shares);
    }
}
