// The cash desk's bill as its writers leave it: the header settled by the payment
// option (its saldo, its state, its due date), the movement rows valued (cost of the
// quantity sold, profit in soles at the day's rate), a Proforma that books no movement
// and no cash, and a bill queued behind another cash desk that continues the number,
// the stock and the cash book that desk left.
#include "documents/save_fixture.h"

#include "base/state.h"
#include "documents/save/cash_desk.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save/movement_writer.h"
#include "support/other_pc.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

class CashDeskSaveTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('CLAVOS', 'FERRETERIA', 'Soles', 'Soles', NULL), ('IMPORTADOS', 'FERRETERIA', 'Dolares', 'Soles', 'M12');
)sql"));
        // Cost per package: 2.50 soles, 6.00 and 1.20 dollars; the last one has no
        // units per package.
        product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("2.5"), QStringLiteral("25"));
        product(QStringLiteral("P2"), QStringLiteral("Tornillos"), QStringLiteral("6"), QStringLiteral("40"));
        product(QStringLiteral("P3"), QStringLiteral("Focos"), QStringLiteral("1.2"), QStringLiteral("10"));
        product(QStringLiteral("P4"), QStringLiteral("Brocas"), QStringLiteral("3"), QStringLiteral("10"));
        Db::runScript(daz(), QStringLiteral(R"sql(
UPDATE articulos SET grupo = 'FERRETERIA', subgrupo = 'CLAVOS' WHERE id_articulo IN ('P1', 'P4');
UPDATE articulos SET grupo = 'FERRETERIA', subgrupo = 'IMPORTADOS' WHERE id_articulo IN ('P2', 'P3');
)sql"));
    }
    static const DocWindowProfile& desk() { return *profileOf(Win::frm_busq_venta1); }
    static Line loose(Line l)
    {
        l.measureKind = QStringLiteral("unidades");
        return l;
    }
    // The bill saved at the cash desk with its total, at 3.80 soles a dollar.
    static DocumentSave::Result bill(DocumentState& doc, Cents total,
                                     HeaderWriter::Terms terms = HeaderWriter::Terms::Contado,
                                     Totals::Decimal rate = {3'800'000}, QSqlDatabase db = daz())
    {
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.exchangeRate = rate;
        in.header.subtotal = total;
        in.header.total = total;
        in.header.terms = terms;
        return DocumentSave::run(db, desk(), doc, in);
    }
};

}  // namespace

// 5 packages of Clavos at 4.00 (cost 2.50 soles each), 6 loose Tornillos at 1.00 (a
// 12-unit package costs 6.00 dollars), 2 packages of Focos at 10.00 (1.20 dollars
// each), 3 loose Brocas whose unit says nothing of a package.
TEST_F(CashDeskSaveTest, MovementRowsCarryTheCostAndTheProfitAtTheDaysRate)
{
    DocumentState doc =
        document(DocType::Boleta, {line("P1", "Clavos", 5000, 400), loose(line("P2", "Tornillos", 6000, 100)),
                                   line("P3", "Focos", 2000, 1000), loose(line("P4", "Brocas", 3000, 100))});
    const DocumentSave::Result r = bill(doc, 4900);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, cantidad, cantidad_unid, importe, moneda_venta, moneda_compra, "
                                  "p_compra, medida, ganancia, cliente FROM MOVIMIENTOS ORDER BY id_mov")),
              QStringLiteral("P1|5|-|20|Soles|Soles|12.5|CAJAS|7.5|Ana Rojas\n"
                             // 6/12 of 6.00 dollars is 3.00, 11.40 soles: a loss of 5.40.
                             "P2|-|6|6|Soles|Dolares|3|unidades|-5.4|Ana Rojas\n"
                             // 2.40 dollars are 9.12 soles.
                             "P3|2|-|20|Soles|Dolares|2.4|CAJAS|10.88|Ana Rojas\n"
                             "P4|-|3|3|Soles|Soles|-|unidades|-|Ana Rojas"));
}

TEST_F(CashDeskSaveTest, TheProfitOfADollarCostOrSaleNeedsTheDaysRate)
{
    struct Case {
        const char* name;
        Currency currency;
        Totals::Decimal rate;
        QString rows;  // p_compra | ganancia of Clavos, then Focos
    };
    const std::vector<Case> cases{
        {"soles, no rate", Currency::Soles, {0}, QStringLiteral("12.5|7.5\n2.4|-")},
        {"soles at 3.50", Currency::Soles, {3'500'000}, QStringLiteral("12.5|7.5\n2.4|11.6")},
        // The sale in dollars: 20.00 dollars are 76.00 soles at 3.80.
        {"dollars at 3.80", Currency::Dolares, {3'800'000}, QStringLiteral("12.5|63.5\n2.4|66.88")},
        // A sale in dollars without the day's rate is refused before anything is written
        // (see ABillInDollarsEntersTheCashBookInSoles).
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentState doc =
            document(DocType::Ticket, {line("P1", "Clavos", 5000, 400), line("P3", "Focos", 2000, 1000)});
        doc.header.currency = c.currency;
        const DocumentSave::Result r = bill(doc, 4000, HeaderWriter::Terms::Contado, c.rate);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT p_compra, ganancia FROM MOVIMIENTOS WHERE nro_doc = %1 AND "
                                      "tipo_doc = 'T' ORDER BY id_mov")
                           .arg(r.number)),
                  c.rows);
    }
}

// "Cancelado" paid in cash, the total as shown and owed ("Por Cancelar") on the other
// payment option, nothing by cheque; the one-letter code and its own counter; the due date when one was given.
TEST_F(CashDeskSaveTest, TheHeaderIsSettledByThePaymentOption)
{
    struct Case {
        DocType type;
        HeaderWriter::Terms terms;
        QDate due;
        QString header;  // tipo_doc | nro_doc | total | saldo | estado | vencimiento
    };
    const std::vector<Case> cases{
        {DocType::Boleta, HeaderWriter::Terms::Contado, {}, QStringLiteral("B|1|23|Cancelado|cancelado|-")},
        {DocType::Boleta, HeaderWriter::Terms::Letra, {}, QStringLiteral("B|2|23|23.00|Por Cancelar|-")},
        {DocType::Factura, HeaderWriter::Terms::Cheque, {}, QStringLiteral("F|1|23|-|-|-")},
        {DocType::Ticket, HeaderWriter::Terms::Contado, QDate(2026, 4, 5),
         QStringLiteral("T|1|23|Cancelado|cancelado|05/04/2026")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(displayName(c.type).toStdString() + " " + std::to_string(int(c.terms)));
        DocumentState doc = document(c.type, {line("P1", "Clavos", 5000, 460)});
        doc.header.dueDate = c.due;
        const DocumentSave::Result r = bill(doc, 2300, c.terms);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, total, saldo, estado, vencimiento FROM doc_venta "
                                      "WHERE tipo_doc = '%1' AND nro_doc = %2")
                           .arg(desk().headerCode(c.type))
                           .arg(r.number)),
                  c.header);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_bol, nro_fac, nro_tic FROM datos_generales")), QStringLiteral("3|2|2"));
}

TEST_F(CashDeskSaveTest, AProformaBooksNoMovementAndNoCash)
{
    DocumentState doc = document(DocType::Proforma, {line("P1", "Clavos", 5000, 400)});
    const DocumentSave::Result r = bill(doc, 2000);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(report(r), QStringLiteral("numero:1 cabecera:1 lineas:1 pedido cobrado:0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, saldo, estado FROM doc_venta")),
              QStringLiteral("P|Cancelado|cancelado"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM caja")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("25"));
}

// The other cash desk holds the lock while it bills Boleta 1: 4 Clavos out, 50.00 into
// the cash book (balance 300.00). This bill, queued behind it, is Boleta 2, its
// movement row shows the 16 Clavos both sales left and its cash-book row continues
// from 300.00.
TEST_F(CashDeskSaveTest, ABillQueuedBehindAnotherCashDeskContinuesItsNumberStockAndCashBook)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO caja (\"c/v\", ingreso_total, saldo) VALUES ('V', 250, 250)"));
    DocumentState doc = document(DocType::Boleta, {line("P1", "Clavos", 5000, 400)});
    const DocumentSave::Result r = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, total, ventana) VALUES ('B', 1, 50, "
                                  "'frm_busq_venta1')"));
            q.exec(QStringLiteral("UPDATE datos_generales SET nro_bol = 2"));
            q.exec(QStringLiteral("UPDATE almacen SET stock_actual = stock_actual - 4 WHERE id_articulo = 'P1'"));
            q.exec(
                QStringLiteral("INSERT INTO caja (\"c/v\", tipo_doc, nro_doc, ingreso_total, saldo) "
                               "VALUES ('V', 'Boleta', 1, 50, 300)"));
        },
        [&] { return bill(doc, 2000); });
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, stock FROM MOVIMIENTOS")), QStringLiteral("2|16"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, ingreso_total, saldo FROM caja ORDER BY codig DESC LIMIT 1")),
              QStringLiteral("2|20|320"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("16"));
}

// A failure in any of the cash desk's own writers (the movement log, the cash book,
// the removal of the order billed) rolls the whole bill back, the order still
// waiting; the same bill then saves once the table takes rows again.
TEST_F(CashDeskSaveTest, AFailingWriterRollsTheWholeBillBackAndItSavesAfterwards)
{
    const QString number = QStringLiteral("27");
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QStringLiteral("7"),
                                     document(DocType::Boleta, {line("P1", "Clavos", 5000, 400)}))
                    .ok);
    const auto files = [] {
        return everything() + rows(QStringLiteral("SELECT * FROM MOVIMIENTOS")) +
               rows(QStringLiteral("SELECT * FROM caja")) + rows(QStringLiteral("SELECT * FROM en_caja"));
    };
    const QString before = files();
    for (const char* table : {"MOVIMIENTOS", "caja", "en_caja"}) {
        SCOPED_TRACE(table);
        const bool removal = QLatin1String(table) == QLatin1String("en_caja");
        Db::exec(daz(), QStringLiteral("CREATE TEMP TRIGGER falla BEFORE %1 ON main.%2 BEGIN SELECT RAISE(ABORT, "
                                       "'disco lleno'); END")
                            .arg(removal ? QStringLiteral("DELETE") : QStringLiteral("INSERT"), QLatin1String(table)));
        DocumentState doc = document(DocType::Boleta, {line("P1", "Clavos", 5000, 400)});
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.header.total = 2000;
        in.billedOrder = CashDeskOrders::load(daz(), number);
        const DocumentSave::Result r = DocumentSave::run(daz(), desk(), doc, in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{QStringLiteral("Transaccion interrumpida en la tabla : ") + table});
        EXPECT_EQ(files(), before);
        EXPECT_EQ(doc.flags.save, SaveMark::Pending);
        Db::exec(daz(), QStringLiteral("DROP TRIGGER falla"));
    }
    DocumentState doc = document(DocType::Boleta, {line("P1", "Clavos", 5000, 400)});
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.header.total = 2000;
    in.billedOrder = CashDeskOrders::load(daz(), number);
    ASSERT_TRUE(in.billedOrder);
    const DocumentSave::Result r = DocumentSave::run(daz(), desk(), doc, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(report(r), QStringLiteral("numero:1 stock:1 cabecera:1 lineas:1 movimientos:1 libro de caja:1 "
                                        "pedido cobrado:1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM en_caja")), QStringLiteral("0"));
}

// A Proforma took no stock, so its annulment gives none back; a Boleta's gives back
// exactly what it took.
TEST_F(CashDeskSaveTest, AnAnnulmentGivesBackOnlyTheStockTheBillTook)
{
    for (DocType type : {DocType::Proforma, DocType::Boleta}) {
        SCOPED_TRACE(displayName(type).toStdString());
        DocumentState doc = document(type, {line("P1", "Clavos", 5000, 400)});
        const DocumentSave::Result r = bill(doc, 2000);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        const Outcome annulled = CashDesk::annul(
            daz(), {.type = type, .number = r.number, .store = QStringLiteral("1"), .date = QDate(2026, 3, 6)});
        ASSERT_TRUE(annulled.ok) << annulled.messages.join(u' ').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")),
                  QStringLiteral("25"));
    }
}

// An empty stock is none: the bill leaves it below zero by what was sold (never 100),
// packages and loose units each on their own, and the movement rows say so.
TEST_F(CashDeskSaveTest, AnEmptyStockCountsAsNone)
{
    product(QStringLiteral("P5"), QStringLiteral("Tuercas"), QStringLiteral("1"), QStringLiteral("null"));
    DocumentState doc =
        document(DocType::Boleta, {line("P5", "Tuercas", 5000, 100), loose(line("P5", "Tuercas", 2000, 10))});
    const DocumentSave::Result r = bill(doc, 520);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid FROM almacen WHERE id_articulo = 'P5'")),
              QStringLiteral("-5|-2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT cantidad, cantidad_unid, stock, stock_unidades FROM MOVIMIENTOS ORDER BY "
                                  "id_mov")),
              QStringLiteral("5|-|-5|-2\n-|2|-5|-2"));
}

// The cash book keeps one balance, in soles: a bill in dollars enters it at the day's
// rate, its annulment takes the same soles out; without a rate it is refused before
// anything is written.
TEST_F(CashDeskSaveTest, ABillInDollarsEntersTheCashBookInSoles)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO caja (\"c/v\", ingreso_total, saldo) VALUES ('V', 100, 100)"));
    DocumentState refused = document(DocType::Boleta, {line("P1", "Clavos", 5000, 400)});
    refused.header.currency = Currency::Dolares;
    const QString before = everything() + rows(QStringLiteral("SELECT * FROM caja"));
    const DocumentSave::Result none = bill(refused, 2000, HeaderWriter::Terms::Contado, {0});
    EXPECT_EQ(none.messages, QStringList{QStringLiteral("No hay tipo de cambio del día para llevar el documento a "
                                                        "caja: no se grabó el documento.")});
    EXPECT_EQ(everything() + rows(QStringLiteral("SELECT * FROM caja")), before);

    DocumentState doc = document(DocType::Boleta, {line("P1", "Clavos", 5000, 400)});
    doc.header.currency = Currency::Dolares;
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.exchangeRate = {3'800'000};
    in.header.subtotal = 1695;
    in.header.tax = 305;
    in.header.total = 2000;
    const DocumentSave::Result r = DocumentSave::run(daz(), desk(), doc, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    // 16.95, 3.05 and 20.00 dollars at 3.80.
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso_subtotal, ingreso_igv, ingreso_total, saldo FROM caja ORDER BY "
                                  "codig DESC LIMIT 1")),
              QStringLiteral("64.41|11.59|76|176"));
    ASSERT_TRUE(
        CashDesk::annul(
            daz(),
            {.type = DocType::Boleta, .number = r.number, .store = QStringLiteral("1"), .date = QDate(2026, 3, 6)})
            .ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT egreso_total, saldo FROM caja ORDER BY codig DESC LIMIT 1")),
              QStringLiteral("76|100"));
}

// The row records what the stock writer moved: only "unidades" is a loose-unit line,
// so a line whose measure reads "Unidades" lowered packages and is logged as packages.
TEST_F(CashDeskSaveTest, TheMovementRowCountsWhatTheStockMoved)
{
    Line capital = line("P1", "Clavos", 2000, 400);
    capital.measureKind = QStringLiteral("Unidades");
    DocumentState doc = document(DocType::Boleta, {capital, loose(line("P2", "Tornillos", 3000, 100))});
    const DocumentSave::Result r = bill(doc, 1100);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid FROM almacen ORDER BY id_articulo LIMIT 2")),
              QStringLiteral("23|-\n40|-3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, cantidad, cantidad_unid, medida, stock, stock_unidades FROM "
                                  "MOVIMIENTOS ORDER BY id_mov")),
              QStringLiteral("P1|2|-|CAJAS|23|-\nP2|-|3|unidades|40|-3"));
}
