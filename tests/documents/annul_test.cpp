// Annulling a saved document undoes exactly what its save wrote: the stock, the
// serial items and the bills come back as they were, and the stock card and the cash
// register, which keep the sale's rows, net to nothing for the document. A second
// annulment is refused, also when another PC annulled first, and a failure leaves
// everything as it was. The paid mark changes only the header's state.
#include "documents/save_fixture.h"

#include "base/clock.h"
#include "base/state.h"
#include "documents/save/annul.h"
#include "documents/save/document_convert.h"
#include "support/other_pc.h"
#include "support/sale_rows.h"
#include "values/values.h"

#include <functional>

using namespace Documents;
using namespace SaveFixture;

namespace {

class AnnulTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        product(QStringLiteral("P"), QStringLiteral("Pernos"), QStringLiteral("2.5"), QStringLiteral("10"),
                QStringLiteral("12"));
        product(QStringLiteral("K"), QStringLiteral("Kit"), QStringLiteral("9"), QStringLiteral("5"));
        product(QStringLiteral("A"), QStringLiteral("Brazo"), QStringLiteral("1"), QStringLiteral("20"));
        Db::exec(daz(), QStringLiteral("INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('K', 'A', 2)"));
        Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, "
                                       "stock_actual_unid, stk2) VALUES ('P', '7', '1', 4, 0, 4)"));
        Db::exec(daz(), QStringLiteral("INSERT INTO det_doc_compra (id_detc, id_articulo, serie, cant_stk, est) "
                                       "VALUES (11, 'P', 'S-11', 1, 0), (12, 'P', 'S-12', 5, 0)"));
        // An earlier sale in the register: the balance the annulment comes back to.
        Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (ingreso, total, tipo_doc, nro_doc, mov) "
                                       "VALUES (10, 10, 'F', '99', 'venta')"));
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET caja_almacen = 10, nro_letra = 57"));
    }
    // What an annulment must give back exactly.
    static QString restored()
    {
        return rows(QStringLiteral("SELECT id_articulo, cod_local, stock_actual, stock_actual_unid, stk2 FROM almacen "
                                   "ORDER BY id_almacen")) +
               u'\n' + rows(QStringLiteral("SELECT id_detc, cant_stk, est FROM det_doc_compra ORDER BY id_detc")) +
               u'\n' + rows(QStringLiteral("SELECT COUNT(*) FROM credito")) + u'\n' +
               rows(QStringLiteral("SELECT caja_almacen FROM datos_generales")) + u'\n' +
               rows(QStringLiteral("SELECT COALESCE((SELECT total FROM caja_almacen ORDER BY id DESC LIMIT 1), 0)"));
    }
    // The document's rows on the stock card and in the register, summed: 0 once annulled.
    static QString net()
    {
        return rows(QStringLiteral(
                   "SELECT ROUND(COALESCE(SUM(cantV), 0), 3), ROUND(COALESCE(SUM(impV), 0), 2), "
                   "ROUND(COALESCE(SUM(cantC), 0), 3), ROUND(COALESCE(SUM(impC), 0), 2) FROM movim_anglo")) +
               u'|' +
               rows(QStringLiteral("SELECT ROUND(COALESCE(SUM(ingreso), 0) - COALESCE(SUM(egreso), 0), 2) "
                                   "FROM caja_almacen WHERE nro_doc <> '99'"));
    }
    static Annul::Result annulIn(const WindowName& window, DocType type, qint64 number)
    {
        return Annul::annul(daz(), *profileOf(window), type, number, Annul::inputFromState());
    }
};

Line serialItem(Line l, qint64 purchaseLine)
{
    l.purchaseLineId = purchaseLine;
    l.serial = QStringLiteral("S-") + QString::number(purchaseLine);
    return l;
}

CreditSchedule::Schedule twoBills(CreditSchedule::Cents value)
{
    CreditSchedule::Schedule s;
    s.invoiceValue = value;
    s.drawn = QDate(2026, 3, 5);
    s.place = QStringLiteral("Lima");
    EXPECT_TRUE(CreditSchedule::split(s, QStringLiteral("2")));
    for (const char* due : {"05 - 04 - 2026", "05 - 05 - 2026"}) {
        CreditSchedule::Entry e;
        e.amount = CreditSchedule::amountText(s.standard);
        e.due = QString::fromUtf8(due);
        EXPECT_TRUE(CreditSchedule::add(s, e));
    }
    return s;
}

}  // namespace

// Save, then annul: every table as before, for the members, types and flags a save
// can combine. "changed" lists what the save changed that the annulment gave back.
TEST_F(AnnulTest, AnnullingUndoesTheSaveExactly)
{
    struct Case {
        const char* label;
        WindowName window;
        DocType type;
        std::vector<Line> lines;
        StockBook book = StockBook::One;
        bool serialMode = false;
        bool credit = false;
        bool incoming = false;
        bool toward7 = false;
        bool noStockControl = false;
        bool dollars = false;    // booked in soles at the document's rate
        const char* plan = "";   // the steps undone
        bool stockMoves = true;  // the save changed the stock
    };
    const Line pernos = line("P", "Pernos", 3000, 150);
    const Case cases[] = {
        {.label = "factura al contado, paquetes, unidades sueltas y un compuesto",
         .window = Win::frm_busq_venta,
         .type = DocType::Factura,
         .lines = {pernos, withKind(line("P", "Pernos", 2000, 10), "unidades"), composite(line("K", "Kit", 2000, 900))},
         .plan = "numero stock cabecera lineas kardex caja"},
        {.label = "boleta con series",
         .window = Win::frm_busq_venta,
         .type = DocType::Boleta,
         .lines = {serialItem(line("P", "Pernos", 1000, 150), 11), serialItem(line("P", "Pernos", 2000, 150), 12)},
         .serialMode = true,
         .plan = "numero stock cabecera lineas series kardex caja"},
        {.label = "factura con letras",
         .window = Win::frm_busq_venta,
         .type = DocType::Factura,
         .lines = {pernos},
         .credit = true,
         .plan = "numero stock cabecera lineas kardex letras"},
        {.label = "proforma",
         .window = Win::frm_busq_venta,
         .type = DocType::Proforma,
         .lines = {pernos},
         .plan = "numero cabecera lineas",
         .stockMoves = false},
        {.label = "sin control de stock",
         .window = Win::frm_busq_venta,
         .type = DocType::Boleta,
         .lines = {pernos},
         .noStockControl = true,
         .plan = "numero stock cabecera lineas kardex caja",
         .stockMoves = false},
        {.label = "segundo libro de stock",
         .window = Win::frm_busq_venta2,
         .type = DocType::Factura,
         .lines = {pernos},
         .book = StockBook::Two,
         .plan = "numero stock cabecera lineas caja"},
        {.label = "guia de almacen: salida hacia el 7",
         .window = Win::frm_GR_ALMACEN,
         .type = DocType::Guia,
         .lines = {pernos, withKind(line("P", "Pernos", 2000, 0), "unidades")},
         .toward7 = true,
         .plan = "numero stock cabecera lineas kardex"},
        {.label = "guia de almacen: ingreso desde el 7",
         .window = Win::frm_GR_ALMACEN,
         .type = DocType::Guia,
         .lines = {pernos},
         .incoming = true,
         .toward7 = true,
         .plan = "numero stock cabecera lineas kardex"},
        {.label = "orden de compra: factura con los codigos de una letra",
         .window = Win::frm_busq_orden,
         .type = DocType::Factura,
         .lines = {pernos},
         .plan = "numero stock cabecera lineas kardex caja"},
        {.label = "boleta en dolares de la tercera variante",
         .window = Win::frm_busq_venta3,
         .type = DocType::Boleta,
         .lines = {pernos, line("P", "Pernos", 1000, 333)},
         .dollars = true,
         .plan = "numero stock cabecera lineas kardex caja"},
        {.label = "guia de remision: factura del segundo libro, cabecera en doc_gr",
         .window = Win::frm_busq_gr,
         .type = DocType::Factura,
         .lines = {pernos},
         .book = StockBook::Two,
         .plan = "numero stock guia de remision lineas caja"},
        {.label = "pinturas: el stock sube al grabar y baja al anular",
         .window = Win::frm_PINTURA,
         .type = DocType::Boleta,
         .lines = {pernos, pernos},
         .plan = "numero stock cabecera lineas kardex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(daz());
        g.sin_control_stock = c.noStockControl ? 1 : 0;
        const QString before = restored();
        const QString stockBefore = rows(QStringLiteral("SELECT * FROM almacen ORDER BY id_almacen"));
        DocumentState doc = document(c.type, c.lines);
        doc.flags.stockBook = c.book;
        doc.flags.incoming = c.incoming;
        if (c.dollars) doc.header.currency = Currency::Dolares;
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        if (c.dollars) in.exchangeRate = {3'480'000};
        in.flags.serialMode = c.serialMode;
        in.flags.towardStoreSeven = c.toward7;
        in.twoStockBooks = c.book == StockBook::Two;
        if (in.twoStockBooks) in.header.guideNumber = QStringLiteral("1");
        in.header.total = Totals::compute(totalsInput(doc)).total;
        if (c.credit) {
            in.flags.credit = true;
            in.header.terms = HeaderWriter::Terms::Letra;
            in.bills = twoBills(in.header.total);
        }
        const DocumentSave::Result saved = DocumentSave::run(daz(), *profileOf(c.window), doc, in);
        ASSERT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM almacen ORDER BY id_almacen")) != stockBefore, c.stockMoves);

        const Annul::Result r = annulIn(c.window, c.type, saved.number);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        QStringList steps;
        for (const Annul::StepReport& s : r.report) steps << stepName(s.step);
        EXPECT_EQ(steps.join(u' ').toStdString(), c.plan);
        EXPECT_EQ(r.notices, QStringList{QStringLiteral("Operacion terminada")});
        EXPECT_EQ(restored(), before);
        EXPECT_EQ(net(), QStringLiteral("0|0|0|0|0"));
        // Every reversing row on the stock card mirrors a row of the save.
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE tipo = 'venta'")),
                  rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE tipo = 'devolucion de cliente'")));
        const DocWindowProfile& p = *profileOf(c.window);
        EXPECT_EQ(Annul::storedState(daz(), p, c.type, saved.number), QStringLiteral("Anulado"));
        QSqlQuery header = Db::exec(daz(),
                                    p.headerTable == HeaderTable::DocGr
                                        ? QStringLiteral("SELECT total, contab FROM doc_gr WHERE tipo_doc = ? "
                                                         "AND nro_guia = ?")
                                        : QStringLiteral("SELECT total, contab FROM doc_venta WHERE tipo_doc = ? "
                                                         "AND nro_doc = ?"),
                                    {p.headerCode(c.type), saved.number});
        ASSERT_TRUE(header.next());
        EXPECT_EQ(header.value(0).toDouble(), 0.0);
        EXPECT_EQ(header.value(1).toInt(), 1);
        header.finish();
        // Pressed again, or on another window: refused, nothing written.
        const QString annulled = everything();
        const Annul::Result again = annulIn(c.window, c.type, saved.number);
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.messages, QStringList{Annul::alreadyAnnulledMessage()});
        EXPECT_EQ(everything(), annulled);
    }
    g.sin_control_stock = 0;
}

// The reversal rows: the sale's codes and cost, the stock before and after the
// annulment running on, row by row, to the stock the restore left (the save's own rows
// both close on the stock after all its lines); the register books what the customer
// paid, tax included, shared out over the lines to the cent, and the annulment pays
// out exactly what was booked, dated today with its date key, under the type's first
// two letters.
TEST_F(AnnulTest, TheReversingRowsOfTheStockCardAndTheRegister)
{
    DocumentState doc = document(DocType::Factura, {line("P", "Pernos", 3000, 150), line("P", "Pernos", 2000, 150)});
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.header.total = 885;  // 7.50 with the tax
    const DocumentSave::Result saved = save(doc, in);
    ASSERT_TRUE(saved.ok);
    Db::exec(daz(), QStringLiteral("UPDATE articulos SET PC = 4 WHERE id_articulo = 'P'"));  // cost moved since
    ASSERT_TRUE(annulIn(Win::frm_busq_venta, DocType::Factura, saved.number).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo, tipo_doc, nro_doc, STK, CANTi, CANTS, cantV, impV, punitV, puniti, "
                                  "impi, impS FROM movim_anglo ORDER BY id_mov"))
                  .toStdString(),
              // the sale's two rows of one product follow each other on the product's
              // card, its stock in both stores: 14 -> 11 -> 9, and back at the card's
              // average, not at the cost the catalogue moved to
              "venta|F|1|STK1|14|11|3|4.5|1.5|2.5|35|27.5\n"
              "venta|F|1|STK1|11|9|2|3|1.5|2.5|27.5|22.5\n"
              "devolucion de cliente|F|1|STK1|9|12|-3|-4.5|1.5|2.5|22.5|30\n"
              "devolucion de cliente|F|1|STK1|12|14|-2|-3|1.5|2.5|30|35");
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso, egreso, total, descripcion, tipo_doc, nro_doc, mov "
                                  "FROM caja_almacen ORDER BY id")),
              QStringLiteral("10|-|10|-|F|99|venta\n"
                             "5.31|-|15.31|Pernos|F|1|venta\n"
                             "3.54|-|18.85|Pernos|F|1|venta\n"
                             "-|8.85|10|DOC ANULADO 1|Fa|1|ANULADO"));
    EXPECT_EQ(rows(QStringLiteral("SELECT fechanum FROM caja_almacen WHERE mov = 'ANULADO'")),
              fecha_num(Clock::today()));
    EXPECT_EQ(rows(QStringLiteral("SELECT caja_almacen FROM datos_generales")), QStringLiteral("10"));
}

// Annulling one document never touches another's cash rows: another type's rows of the
// same number stay, and the balance runs on from the register's last row.
TEST_F(AnnulTest, TheCashRowsAreFoundByTheDocumentsOwnTypeAndNumber)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (ingreso, total, tipo_doc, nro_doc, mov) "
                                   "VALUES (5, 15, 'B', '1', 'venta')"));
    DocumentState doc = document(DocType::Factura, {line("P", "Pernos", 1000, 200)});
    const DocumentSave::Result saved = save(doc);
    ASSERT_TRUE(saved.ok);
    ASSERT_TRUE(annulIn(Win::frm_busq_venta, DocType::Factura, saved.number).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, ingreso, egreso, total FROM caja_almacen ORDER BY id")),
              QStringLiteral("F|10|-|10\nB|5|-|15\nF|2.38|-|17.38\nFa|-|2.38|15"));
}

// A failing step leaves everything as it was, and says which step failed.
TEST_F(AnnulTest, AFailingStepRollsEverythingBack)
{
    DocumentState doc = document(DocType::Factura, {line("P", "Pernos", 3000, 150)});
    ASSERT_TRUE(save(doc).ok);
    Db::exec(daz(), QStringLiteral("CREATE TEMP TRIGGER refuse_cash BEFORE INSERT ON caja_almacen "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString before = everything();
    const Annul::Result r = annulIn(Win::frm_busq_venta, DocType::Factura, 1);
    Db::exec(daz(), QStringLiteral("DROP TRIGGER refuse_cash"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages,
              QStringList{QStringLiteral(
                  "No se anuló el documento: falló el paso caja en la tabla caja_almacen. No se cambió nada.")});
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(annulIn(Win::frm_busq_venta, DocType::Factura, 1).ok);
}

// Two PCs press "Anular" on the same document: the second one, queued on the lock,
// reads the state the first one saved (in other capitals) and writes nothing.
TEST_F(AnnulTest, TwoPcsAnnullingAtOnceOneWins)
{
    DocumentState doc = document(DocType::Factura, {line("P", "Pernos", 3000, 150)});
    ASSERT_TRUE(save(doc).ok);
    const QString stock = rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE cod_local = '1'"));
    const Annul::Result r = whileAnotherPcWrites(
        Db::dataFolder() + QStringLiteral("/daz.db"),
        [](QSqlQuery& q) { q.exec(QStringLiteral("UPDATE doc_venta SET estado = 'ANULADO' WHERE nro_doc = 1")); },
        [&] { return annulIn(Win::frm_busq_venta, DocType::Factura, 1); });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{Annul::alreadyAnnulledMessage()});
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE cod_local = '1'")), stock);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE tipo = 'devolucion de cliente'")),
              QStringLiteral("0"));
}

// What cannot be annulled is refused with nothing written.
TEST_F(AnnulTest, RefusalsWriteNothing)
{
    DocumentState doc = document(DocType::Factura, {line("P", "Pernos", 1000, 150)});
    ASSERT_TRUE(save(doc).ok);
    const QString before = everything();
    EXPECT_EQ(annulIn(Win::frm_busq_venta, DocType::Factura, 2).messages,
              QStringList{QStringLiteral("El documento no existe")});
    // The same number under another window's codes is another document.
    EXPECT_EQ(annulIn(Win::frm_busq_orden, DocType::Factura, 1).messages,
              QStringList{QStringLiteral("El documento no existe")});
    // A cash desk's bill is annulled as the cash desk does: its state, nothing else here.
    SaleRows::store(daz(), Win::frm_busq_venta1, SaleRows::document(DocType::Boleta, QDate(2026, 3, 5)), 3);
    const Annul::Result desk = annulIn(Win::frm_busq_venta1, DocType::Boleta, 3);
    EXPECT_TRUE(desk.ok) << desk.messages.join(u' ').toStdString();
    EXPECT_EQ(desk.notices, QStringList{QStringLiteral("Operacion terminada")});
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta WHERE tipo_doc = 'B'")), QStringLiteral("anulado"));
    Db::exec(daz(), QStringLiteral("DELETE FROM doc_venta WHERE tipo_doc = 'B'"));
    EXPECT_EQ(everything(), before);
}

// A production order keeps no lines: what it brought in is read from its stock-card
// rows, and goes down again; without them nothing can be told and nothing is annulled.
TEST_F(AnnulTest, AProductionOrderGoesDownByItsStockCard)
{
    const QString stock = QStringLiteral("SELECT stock_actual FROM almacen WHERE cod_local = '1' ORDER BY id_articulo");
    const QString before = rows(stock);
    DocumentState order = document(DocType::Boleta, {line("P", "Pernos", 1000, 150)});
    const DocumentSave::Result made =
        DocumentSave::run(daz(), *profileOf(Win::frm_PRODUC), order, DocumentSave::inputFromState(order));
    ASSERT_TRUE(made.ok) << made.messages.join(u' ').toStdString();
    ASSERT_NE(rows(stock), before);
    const Annul::Result r = annulIn(Win::frm_PRODUC, DocType::Boleta, made.number);
    EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(stock), before);
    EXPECT_EQ(annulIn(Win::frm_PRODUC, DocType::Boleta, made.number).messages,
              QStringList{Annul::alreadyAnnulledMessage()});

    DocumentState second = document(DocType::Boleta, {line("P", "Pernos", 1000, 150)});
    const DocumentSave::Result again =
        DocumentSave::run(daz(), *profileOf(Win::frm_PRODUC), second, DocumentSave::inputFromState(second));
    ASSERT_TRUE(again.ok);
    // An order saved before bookings were kept, whose stock-card rows are gone.
    for (const char* table : {"asiento_doc", "asiento_stock"})
        Db::exec(daz(), QStringLiteral("DELETE FROM %1 WHERE nro_doc = ?").arg(QLatin1String(table)), {again.number});
    Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo WHERE nro_doc = ? AND tipo = 'venta'"), {again.number});
    const QString withOrder = everything();
    EXPECT_EQ(annulIn(Win::frm_PRODUC, DocType::Boleta, again.number).messages,
              QStringList{QStringLiteral(
                  "Este documento no guarda sus líneas: no se sabe qué stock devolver. No se anuló nada.")});
    EXPECT_EQ(everything(), withOrder);
}

// The paid mark: only the state and the day of payment change, in its own
// transaction; annulled or paid documents are refused whatever their capitals.
TEST_F(AnnulTest, MarkingPaid)
{
    DocumentState doc = document(DocType::Factura, {line("P", "Pernos", 1000, 150)});
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.flags.credit = true;
    in.header.terms = HeaderWriter::Terms::Letra;
    ASSERT_TRUE(save(doc, in).ok);
    const QString header = QStringLiteral("SELECT estado, total, forma_pago, cond_pago FROM doc_venta");
    EXPECT_EQ(rows(header), QStringLiteral("Por Cancelar|0| |Letra"));
    const Outcome paid = Annul::markPaid(daz(), sales(), DocType::Factura, 1);
    EXPECT_TRUE(paid.ok);
    EXPECT_EQ(paid.texts(), QStringList{QStringLiteral("Operacion terminada")});
    EXPECT_EQ(rows(header), QStringLiteral("Cancelado|0| |Letra"));
    // The day it was marked, the clock's.
    EXPECT_EQ(rows(QStringLiteral("SELECT fecha_cancel FROM doc_venta")), Annul::paidDayText(Clock::today()));
    EXPECT_EQ(Annul::markPaid(daz(), sales(), DocType::Factura, 1).messages, QStringList{Annul::alreadyPaidMessage()});
    Db::exec(daz(), QStringLiteral("UPDATE doc_venta SET estado = 'anulado'"));
    EXPECT_EQ(Annul::markPaid(daz(), sales(), DocType::Factura, 1).messages,
              QStringList{Annul::alreadyAnnulledMessage()});
    EXPECT_EQ(Annul::markPaid(daz(), sales(), DocType::Boleta, 1).messages,
              QStringList{QStringLiteral("El documento no existe")});
    // A warehouse guide's state is the direction of its goods: never marked paid.
    DocumentState incoming = SaleRows::document(DocType::Guia, QDate(2026, 3, 5));
    incoming.flags.incoming = true;
    SaleRows::store(daz(), Win::frm_GR_ALMACEN, incoming, 4);
    EXPECT_EQ(Annul::markPaid(daz(), *profileOf(Win::frm_GR_ALMACEN), DocType::Guia, 4).messages,
              QStringList{Annul::noPaymentMessage()});
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta WHERE tipo_doc = 'GR'")), QStringLiteral("INGRESO"));
}

// The annulment undoes what the save booked, as the save stored it, whatever the
// settings and the recipes are when it runs: a sale saved with stock control off and
// annulled after it was turned on added stock, another station's annulment restored
// into its own store, and a kit annulled after its recipe changed restored the new
// recipe. A document saved before bookings were kept is undone from its rows with the
// station's settings.
TEST_F(AnnulTest, TheAnnulmentUndoesWhatTheSaveBookedNotTodaysSettings)
{
    struct Case {
        const char* label;
        std::vector<Line> lines;
        bool savedWithoutStockControl = false;
        std::function<void()> meanwhile;  // what changes between the save and the annulment
        bool savedBeforeBookings = false;
        const char* booked;  // the stock rows the save kept: store|product|column|quantity
    };
    const Line pernos = line("P", "Pernos", 3000, 150);
    const Case cases[] = {
        {.label = "grabada sin control de stock, anulada con control",
         .lines = {pernos},
         .savedWithoutStockControl = true,
         .meanwhile = [] { g.sin_control_stock = 0; },
         .booked = ""},
        {.label = "anulada en otra estacion, que trabaja en el almacen 7",
         .lines = {pernos, withKind(line("P", "Pernos", 2000, 10), "unidades")},
         .meanwhile = [] { g.cod_local_predefinido = QStringLiteral("7"); },
         .booked = "1|P|stock_actual|-3\n1|P|stock_actual_unid|-2"},
        {.label = "un compuesto cuya receta cambio despues de venderlo",
         .lines = {composite(line("K", "Kit", 2000, 900))},
         .meanwhile =
             [] {
                 Db::exec(daz(), QStringLiteral("UPDATE compuestos SET cant = 5 WHERE id_artic = 'K'"));
                 Db::exec(daz(),
                          QStringLiteral("INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('K', 'P', 1)"));
             },
         .booked = "1|A|stock_actual|-4"},
        {.label = "grabada antes de guardar lo asentado: se anula con los datos de hoy",
         .lines = {pernos},
         .meanwhile = [] {},
         .savedBeforeBookings = true,
         .booked = "1|P|stock_actual|-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(daz());
        g.sin_control_stock = c.savedWithoutStockControl ? 1 : 0;
        g.cod_local_predefinido = QStringLiteral("1");
        const QString stock = QStringLiteral(
            "SELECT id_articulo, cod_local, stock_actual, stock_actual_unid FROM almacen ORDER BY id_almacen");
        const QString before = rows(stock);
        DocumentState doc = document(DocType::Factura, c.lines);
        const DocumentSave::Result saved = save(doc);
        ASSERT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT cod_local, id_articulo, columna, cantidad FROM asiento_stock "
                                      "WHERE tabla = 'doc_venta' AND tipo_doc = 'FA' AND nro_doc = ? "
                                      "ORDER BY id_asiento_stock")
                           .replace(u'?', QString::number(saved.number))),
                  QString::fromLatin1(c.booked));
        if (c.savedBeforeBookings) {
            for (const char* table : {"asiento_doc", "asiento_stock"})
                Db::exec(daz(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        }
        c.meanwhile();
        const Annul::Result r = annulIn(Win::frm_busq_venta, DocType::Factura, saved.number);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(rows(stock), before);
        EXPECT_EQ(net(), QStringLiteral("0|0|0|0|0"));
    }
    g.sin_control_stock = 0;
    g.cod_local_predefinido = QStringLiteral("1");
}

// A Factura made from a Guia that lowered the stock books the sale's header, lines and
// cash only; annulled, it takes back only those: the stock stays as the guide left it.
TEST_F(AnnulTest, AnInvoiceMadeFromAGuideTakesBackOnlyWhatItBooked)
{
    DocumentState guide = document(DocType::Guia, {line("P", "Pernos", 3000, 150)});
    ASSERT_TRUE(save(guide).ok);
    const QString stock =
        QStringLiteral("SELECT stock_actual FROM almacen WHERE cod_local = '1' AND id_articulo = 'P'");
    EXPECT_EQ(rows(stock), QStringLiteral("7"));
    guide.header.type = DocType::Factura;
    guide.stored = StoredKey{.type = DocType::Guia, .number = guide.header.number, .state = QStringLiteral("-")};
    DocumentSave::SaveInput in = DocumentSave::inputFromState(guide);
    in.header.total = Totals::compute(totalsInput(guide)).total;
    const DocumentSave::Result invoice = DocumentConvert::run(daz(), sales(), guide, in, DocumentConvert::From::Guide);
    ASSERT_TRUE(invoice.ok) << invoice.messages.join(u' ').toStdString();
    EXPECT_EQ(report(invoice), QStringLiteral("numero:1 cabecera:1 lineas:1 caja:1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, pasos FROM asiento_doc ORDER BY id_asiento")),
              QStringLiteral("GR|numero,stock,cabecera,lineas,kardex\nFA|numero,cabecera,lineas,caja"));
    const Annul::Result r = annulIn(Win::frm_busq_venta, DocType::Factura, invoice.number);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    QStringList steps;
    for (const Annul::StepReport& s : r.report) steps << stepName(s.step);
    EXPECT_EQ(steps.join(u' '), QStringLiteral("numero cabecera lineas caja"));
    EXPECT_EQ(rows(stock), QStringLiteral("7"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE tipo = 'devolucion de cliente'")),
              QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, ingreso, egreso FROM caja_almacen WHERE nro_doc <> '99' "
                                  "ORDER BY id")),
              QStringLiteral("F|5.36|-\nFa|-|5.36"));
}
