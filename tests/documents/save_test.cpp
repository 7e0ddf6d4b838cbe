// Saving a document of the sales window: the plan that runs for each type and flag,
// the rows each writer leaves, the refusals that write nothing, a failed writer that
// leaves every file as it was, and two PCs saving at once.
#include "documents/save_fixture.h"

#include "base/state.h"
#include "documents/save/numbering.h"
#include "support/full_disk.h"
#include "support/other_pc.h"

#include <chrono>
#include <future>
#include <thread>

using namespace Documents;
using namespace SaveFixture;

namespace {

class DocumentSaveTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("2.5"), QStringLiteral("25"));
        Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (total, ingreso) VALUES (100, 100)"));
    }
    static DocumentState sale(DocType type) { return document(type, {line("P1", "Clavos", 5000, 400)}); }
};

struct PlanCase {
    const char* label;
    DocType type;
    void (*adjust)(DocumentSave::SaveInput&);
    const char* report;
    const char* header;  // tipo_doc|nro_doc|estado|cond_pago|stk|total
    const char* stock;   // stock_actual|stk2 of P1
    const char* card;    // tipo_doc|STK|CANTS|cantV
    const char* cash;    // tipo_doc|nro_doc|ingreso|total
};

void none(DocumentSave::SaveInput&) {}
void credit(DocumentSave::SaveInput& in)
{
    in.flags.credit = true;
    in.header.terms = HeaderWriter::Terms::Letra;
}
void secondBook(DocumentSave::SaveInput& in) { in.flags.stockBook = StockBook::Two; }
void services(DocumentSave::SaveInput& in) { in.flags.services = true; }
void serialMode(DocumentSave::SaveInput& in) { in.flags.serialMode = true; }

}  // namespace

TEST_F(DocumentSaveTest, ThePlanOfTheSalesWindowByTypeAndFlagsAndTheRowsEachWriterLeaves)
{
    const PlanCase cases[] = {
        {"Factura", DocType::Factura, none, "numero:1 stock:1 cabecera:1 lineas:1 kardex:1 caja:1",
         "FA|1|Cancelado|Contado|STK1|20", "20|25", "F|STK1|20|5", "F|1|20|120"},
        {"Boleta", DocType::Boleta, none, "numero:1 stock:1 cabecera:1 lineas:1 kardex:1 caja:1",
         "BO|1|Cancelado|Contado|STK1|20", "20|25", "B|STK1|20|5", "B|1|20|120"},
        // A guide moves the goods but brings no money.
        {"Guia", DocType::Guia, none, "numero:1 stock:1 cabecera:1 lineas:1 kardex:1", "GR|1|-|Contado|STK1|20",
         "20|25", "G|STK1|20|5", ""},
        // A proforma is a quotation: no stock, no stock card, no cash.
        {"Proforma", DocType::Proforma, none, "numero:1 cabecera:1 lineas:1", "PR|1|-|Contado|STK1|20", "25|25", "",
         ""},
        // A credit sale is owed: its money comes with its bills, not at the save.
        {"Factura a credito", DocType::Factura, credit, "numero:1 stock:1 cabecera:1 lineas:1 kardex:1",
         "FA|1|Por Cancelar|Letra|STK1|20", "20|25", "F|STK1|20|5", ""},
        // The second stock book moves stk2 and posts no valued stock card.
        {"Factura STOCK2", DocType::Factura, secondBook, "numero:1 stock:1 cabecera:1 lineas:1 caja:1",
         "FA|1|Cancelado|Contado|STK2|20", "25|20", "", "F|1|20|120"},
        // The sales window posts everything while services are being sold.
        {"Factura con servicios", DocType::Factura, services, "numero:1 stock:1 cabecera:1 lineas:1 kardex:1 caja:1",
         "FA|1|Cancelado|Contado|STK1|20", "20|25", "F|STK1|20|5", "F|1|20|120"},
        // Serial mode adds the serial step; a line without a purchase line skips it.
        {"Factura en modo series", DocType::Factura, serialMode,
         "numero:1 stock:1 cabecera:1 lineas:1 series:0 kardex:1 caja:1", "FA|1|Cancelado|Contado|STK1|20", "20|25",
         "F|STK1|20|5", "F|1|20|120"},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(daz());  // rolled back: each case starts from the same shop
        DocumentState doc = sale(c.type);
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.header.total = 2000;
        c.adjust(in);
        const DocumentSave::Result r = save(doc, in);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(r.number, 1);
        EXPECT_EQ(report(r), QString::fromLatin1(c.report));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, estado, cond_pago, stk, total FROM doc_venta")),
                  QString::fromLatin1(c.header));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, articulo, cantidad, importe FROM det_doc_venta")),
                  code(c.type, CodeSet::TwoLetter) + QStringLiteral("|1|Clavos|5|20"));
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stk2 FROM almacen WHERE id_articulo = 'P1'")),
                  QString::fromLatin1(c.stock));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, STK, CANTS, cantV FROM movim_anglo")),
                  QString::fromLatin1(c.card));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, ingreso, total FROM caja_almacen WHERE id > 1")),
                  QString::fromLatin1(c.cash));
        // The stored rows give back the plan that saved the document.
        const SaveFlags stored = storedFlags(daz(), sales(), c.type, 1);
        EXPECT_EQ(planFor(sales(), c.type, stored).steps, r.plan.steps);
        EXPECT_EQ(doc.header.number, 1);
        EXPECT_EQ(doc.flags.save, SaveMark::Saved);
        EXPECT_EQ(r.notices, QStringList{QStringLiteral("El Documento %1 1 ha sido grabado").arg(displayName(c.type))});
    }
}

TEST_F(DocumentSaveTest, TheCashDeskModeHandsTheLinesOverAndWritesNothing)
{
    const QString before = everything();
    DocumentState doc = sale(DocType::Factura);
    doc.header.customer.id.clear();  // no check runs either
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.flags.cashDeskMode = true;
    const DocumentSave::Result r = save(doc, in);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.plan.handOverToCashDesk);
    EXPECT_TRUE(r.texts().isEmpty());
    EXPECT_EQ(everything(), before);
}

// A user of level 3 saves no document in any member, its counter untouched; in the
// cash-desk mode that user's lines still go to the cash desk, and another level saves.
TEST_F(DocumentSaveTest, ALevelThreeUserSavesNothingButStillHandsTheLinesToTheCashDesk)
{
    const QString before = everything() + rows(QStringLiteral("SELECT COUNT(*) FROM caja"));
    g.nivel_usuario = 3;
    for (const WindowName& member : {Win::frm_busq_venta, Win::frm_busq_venta2, Win::frm_busq_venta3,
                                     Win::frm_busq_venta1, Win::frm_GR_ALMACEN, Win::frm_busq_orden}) {
        SCOPED_TRACE(member.name());
        DocumentState doc = sale(DocType::Factura);
        const DocumentSave::Result r = DocumentSave::run(daz(), *profileOf(member), doc, DocumentSave::inputFromState(doc));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages,
                  QStringList{QStringLiteral("Un usuario de nivel 3 no puede grabar este documento: no se grabó nada.")});
        EXPECT_TRUE(r.report.empty());
        EXPECT_EQ(doc.flags.save, SaveMark::Pending);
        EXPECT_EQ(everything() + rows(QStringLiteral("SELECT COUNT(*) FROM caja")), before);
    }
    DocumentState doc = sale(DocType::Factura);
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.flags.cashDeskMode = true;
    const DocumentSave::Result handed = save(doc, in);
    EXPECT_TRUE(handed.ok) << handed.messages.join(u' ').toStdString();
    EXPECT_TRUE(handed.plan.handOverToCashDesk);

    g.nivel_usuario = 2;
    const DocumentSave::Result r = save(doc);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta")), QStringLiteral("FA|1"));
}

TEST_F(DocumentSaveTest, TheChecksOfTheSaveButtonRefuseBeforeAnythingIsWritten)
{
    struct Case {
        const char* label;
        void (*spoil)(DocumentState&, DocumentSave::SaveInput&);
        const char* message;
    };
    const Case cases[] = {
        {"guide number with two stock books",
         [](DocumentState&, DocumentSave::SaveInput& in) {
             in.twoStockBooks = true;
             in.header.guideNumber = QStringLiteral(" ");
         },
         "DEBE PONER EL NRO DE GUIA"},
        {"nothing to save", [](DocumentState& d, DocumentSave::SaveInput&) { d.flags.save = SaveMark::Saved; },
         "no hay datos para grabar"},
        {"no customer before no lines",
         [](DocumentState& d, DocumentSave::SaveInput&) {
             d.header.customer.id.clear();
             d.lines.clear();
         },
         "DEBE RELLENAR LOS DATOS DEL CLIENTE"},
        {"no lines", [](DocumentState& d, DocumentSave::SaveInput&) { d.lines.clear(); },
         "no hay ningun dato para grabar"},
        {"unknown seller", [](DocumentState& d, DocumentSave::SaveInput&) { d.header.seller.id = QStringLiteral("9"); },
         "tabla vendedores esta vacia: agregue los vendedores en \"Empleados\" (\"Utilidades\" del menú principal) "
         "y elija uno en la lista de vendedores. No se grabó el documento."},
    };
    const QString before = everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DocumentState doc = sale(DocType::Factura);
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        c.spoil(doc, in);
        const DocumentSave::Result r = save(doc, in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(everything(), before);
    }
}

// A writer that failed halfway left the rows of the writers before it (or, in the
// window, a status that made every later save fail as well).
TEST_F(DocumentSaveTest, AFailureInTheLastWriterLeavesEveryFileAsItWasAndASecondSaveSucceeds)
{
    Db::exec(daz(), QStringLiteral("CREATE TEMP TRIGGER caja_falla BEFORE INSERT ON main.caja_almacen "
                                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    const QString before = everything();
    DocumentState doc = sale(DocType::Factura);
    const DocumentState untouched = doc;
    DocumentSave::Result r = save(doc);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("Transaccion interrumpida en la tabla : caja_almacen")});
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(Db::openTransactions(), 0);
    EXPECT_EQ(doc.flags.save, SaveMark::Pending);
    EXPECT_EQ(doc.savedLines, untouched.savedLines);
    EXPECT_EQ(doc.header.number, untouched.header.number);

    Db::exec(daz(), QStringLiteral("DROP TRIGGER caja_falla"));
    r = save(doc);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, 1);  // the number the failed save did not keep
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta")), QStringLiteral("FA|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM caja_almacen")), QStringLiteral("2"));
}

// A full disk (the data folder's, or the server's): the save says so, names the disk and
// that nothing was saved, and leaves every database as it was; with room again the same
// sale saves.
TEST_F(DocumentSaveTest, AFullDiskFailsTheSaveSayingWhichDiskAndThatNothingWasSaved)
{
    const QString before = everything();
    FullDisk full(QStringLiteral("doc_venta"));
    DocumentState doc = sale(DocType::Factura);
    DocumentSave::Result r = save(doc);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("No se pudo guardar el documento: %1 esta lleno. No se guardo "
                                                     "nada; libere espacio en ese disco e intente de nuevo.")
                                          .arg(FullDisk::disk())});
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(Db::openTransactions(), 0);
    EXPECT_EQ(doc.flags.save, SaveMark::Pending);

    full.makeRoom();
    r = save(doc);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta")), QStringLiteral("FA|1"));
}

// Two PCs press "Grabar" at once, each with its own connection: the other PC takes the
// write lock first, this one queues on it and then decides on what that PC saved: the
// next number, the stock and the cash balance it left.
TEST_F(DocumentSaveTest, TwoPcsSavingAtOnceGetDistinctNumbersAndContinueEachOthersStockAndCash)
{
    // Both windows show the same proposal.
    EXPECT_EQ(Numbering::propose(daz(), sales(), DocType::Factura).number, 1);
    DocumentState there = sale(DocType::Factura);
    DocumentSave::SaveInput thereInput = DocumentSave::inputFromState(there);
    thereInput.header.total = Totals::compute(totalsInput(there)).total;
    const QString path = Db::pathOf(QStringLiteral("daz"));
    std::promise<void> holding;
    DocumentSave::Result first;
    qint64 proposedThere = 0;
    std::thread otherPc([&] {
        {
            QSqlDatabase other = Db::openFile(path, QStringLiteral("otro_pc"), QStringLiteral("daz"));
            proposedThere = Numbering::propose(other, sales(), DocType::Factura).number.value_or(0);
            Transaction pressed(other);  // its save has the lock
            holding.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            first = DocumentSave::run(other, sales(), there, thereInput);
            pressed.commit();
        }
        Db::close(QStringLiteral("otro_pc"));
    });
    holding.get_future().wait();
    DocumentState here = sale(DocType::Factura);
    const DocumentSave::Result second = save(here);
    otherPc.join();
    EXPECT_EQ(proposedThere, 1);
    ASSERT_TRUE(first.ok) << first.messages.join(u' ').toStdString();
    ASSERT_TRUE(second.ok) << second.messages.join(u' ').toStdString();
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(second.number, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta ORDER BY nro_doc")),
              QStringLiteral("FA|1\nFA|2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("15"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, total FROM caja_almacen WHERE id > 1 ORDER BY id")),
              QStringLiteral("1|123.8\n2|147.6"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_fac, caja_almacen FROM datos_generales")), QStringLiteral("3|147.6"));
}

// A product missing from the catalogue was valued at no cost, or stopped the save
// halfway, after the stock had been lowered.
TEST_F(DocumentSaveTest, AProductWithoutItsCostRowIsRefusedBeforeAnythingIsWrittenNamingIt)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) "
                                   "VALUES ('P9', '1', '1', 4)"));
    const QString before = everything();
    DocumentState doc =
        document(DocType::Factura, {line("P1", "Clavos", 1000, 400), line("P9", "Tornillos", 1000, 100)});
    const DocumentSave::Result r = save(doc);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral(
                              "El producto Tornillos (P9) no está en el catálogo y no tiene costo: no se grabó el "
                              "documento.")});
    EXPECT_EQ(everything(), before);
    // A proforma posts no stock card: it needs no cost.
    DocumentState quote = document(DocType::Proforma, {line("P9", "Tornillos", 1000, 100)});
    EXPECT_TRUE(save(quote).ok);
}

// The serial step lowered the purchase line whatever it held (to -1) and marked it
// sold only at exactly 0; a line without a purchase line stopped every save.
TEST_F(DocumentSaveTest, SerialItemsAreRefusedWithoutStockLeftAndMarkedSoldAtZeroOrLess)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO det_doc_compra (id_detc, id_articulo, serie, cant_stk, est) VALUES "
                                   "(11, 'P1', 'S-11', 1, 0), (12, 'P1', 'S-12', 5, 0), (13, 'P1', 'S-13', 0.5, 0)"));
    const auto serialLine = [](qint64 purchaseLine, qint64 quantity, const char* serial) {
        Line l = line("P1", "Clavos", quantity, 400);
        l.purchaseLineId = purchaseLine;
        l.serial = QString::fromLatin1(serial);
        return l;
    };
    const auto saveSerial = [&](std::vector<Line> lines) {
        DocumentState doc = document(DocType::Factura, std::move(lines));
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.flags.serialMode = true;
        return save(doc, in);
    };
    const QString before = everything();
    DocumentSave::Result r = saveSerial({serialLine(11, 2000, "S-11")});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral(
                              "No queda stock de la serie S-11 de Clavos para vender 2: no se grabó el documento.")});
    r = saveSerial({serialLine(99, 1000, "S-99")});
    EXPECT_EQ(
        r.messages,
        QStringList{QStringLiteral("La serie S-99 de Clavos ya no está en las compras: no se grabó el documento.")});
    EXPECT_EQ(everything(), before);

    r = saveSerial({serialLine(11, 1000, "S-11"), serialLine(12, 2000, "S-12"), serialLine(13, 500, "S-13"),
                    serialLine(0, 1000, "")});
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(report(r), QStringLiteral("numero:1 stock:4 cabecera:1 lineas:4 series:3 kardex:4 caja:4"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_detc, cant_stk, est FROM det_doc_compra ORDER BY id_detc")),
              QStringLiteral("11|0|1\n12|3|0\n13|0|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT detc, serie FROM det_doc_venta ORDER BY id_detv")),
              QStringLiteral("11|S-11\n12|S-12\n13|S-13\n|"));
}

TEST_F(DocumentSaveTest, TheHeaderAndLineRowsAsStored)
{
    DocumentState doc = sale(DocType::Factura);
    Line& l = doc.lines.front();
    l.discountPercent = {12'500};
    l.discount = 250;
    l.warranty = QStringLiteral("12 meses");
    l.measureKind = QStringLiteral("cajas");
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.header = {.subtotal = 1750,
                 .tax = 333,
                 .total = 2083,
                 .freight = 0,
                 .discount = 250,
                 .terms = HeaderWriter::Terms::Cheque,
                 .handOver = QStringLiteral("Contraentrega"),
                 .bank = QStringLiteral("Banco Sur"),
                 .guideNumber = QStringLiteral("44"),
                 .orderNumber = {}};
    in.twoStockBooks = true;
    const DocumentSave::Result r = save(doc, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, subtotal, igv, total, fecha_tex, id_cliente, id_vendedor, vendedor, "
                                  "vencimiento, cambio_moneda, tipo_doc, moneda, estado, fecha_num, flete, descuento, "
                                  "nombre_cliente, contab, nro_guia, nro_orden, cond_pago, forma_pago, banco, stk "
                                  "FROM doc_venta")),
              QStringLiteral("1|17.5|3.33|20.83|05 - 03 - 2026|1|1|Luis Paz|-|3.48|FA|Soles|-|20260305|0.00|2.50|"
                             "Ana Rojas|0|44| |Cheque|Contraentrega |Banco Sur|STK1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT articulo, cantidad, precio_unit, porciento_desc, descuento, importe, "
                                  "id_articulo, obs, nro_doc, tipo_doc, medida, garantia, STK, detc, serie "
                                  "FROM det_doc_venta")),
              QStringLiteral("Clavos|5|4|12.5|2.5|17.5|P1|UND|1|FA|cajas|12|STK1|-|"));
}

// A product sold as a line and again inside a kit of the same document: each of its
// stock-card rows closed on the stock left after the whole save (42, opening 45, 43
// and 46), so no row showed the stock around its own movement.
TEST_F(DocumentSaveTest, AProductMovedTwiceInOneSaveChainsItsStockCardRows)
{
    Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = 50 WHERE id_articulo = 'P1'"));
    product(QStringLiteral("P2"), QStringLiteral("Tuercas"), QStringLiteral("1"), QStringLiteral("10"));
    product(QStringLiteral("K"), QStringLiteral("Kit"), QStringLiteral("30"), QStringLiteral("none"));
    Db::exec(daz(),
             QStringLiteral("INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('K', 'P1', 2), ('K', 'P2', 1)"));
    DocumentState doc = document(
        DocType::Factura,
        {line("P1", "Clavos", 3000, 400), composite(line("K", "Kit", 2000, 900)), line("P1", "Clavos", 1000, 400)});
    const DocumentSave::Result r = save(doc);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual FROM almacen WHERE id_articulo IN ('P1', 'P2') "
                                  "ORDER BY id_articulo")),
              QStringLiteral("P1|42\nP2|8"));
    // In the order the rows were written, each continues from the one before it of
    // the same product, quantity and amount (a kit's components too, at the card's
    // average); the last holds the stock left. Only an annulment's rows carry
    // `stock`.
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, STK, CANTi, cantV, CANTS, impi, impS, stock, nro_doc "
                                  "FROM movim_anglo ORDER BY id_mov"))
                  .toStdString(),
              "P1|STK1|50|3|47|125|117.5|-|1\n"
              "K|-|-|2|-|60|0|-|1\n"
              "P1|STK1|47|1|46|117.5|115|-|1\n"
              "P1|STK1|46|4|42|115|105|-|1\n"
              "P2|STK1|10|2|8|10|8|-|1");
}

TEST_F(DocumentSaveTest, ThePaymentStateByTypeAndTerms)
{
    using HeaderWriter::Terms;
    struct Case {
        DocType type;
        Terms terms;
        const char* estado;
    };
    const Case cases[] = {
        {DocType::Factura, Terms::Contado, "Cancelado"},
        {DocType::Factura, Terms::Letra, "Por Cancelar"},
        {DocType::Factura, Terms::Cheque, ""},
        {DocType::Boleta, Terms::Cheque, "Cancelado"},
        {DocType::Boleta, Terms::Letra, "Por Cancelar"},
        {DocType::Ticket, Terms::Cheque, "Cancelado"},
        {DocType::NotaPedido, Terms::Letra, "-"},
        {DocType::Proforma, Terms::Contado, "-"},
        {DocType::Guia, Terms::Contado, "-"},
        {DocType::NotaCredito, Terms::Contado, "Cancelado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(displayName(c.type).toStdString());
        EXPECT_EQ(HeaderWriter::estado(c.type, c.terms), QString::fromLatin1(c.estado));
    }
}

TEST_F(DocumentSaveTest, ADocumentInDollarsWithoutTheDaysRateIsRefused)
{
    const QString before = everything();
    DocumentState doc = sale(DocType::Factura);
    doc.header.currency = Currency::Dolares;
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.exchangeRate = {0};
    const DocumentSave::Result r = save(doc, in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("No hay tipo de cambio del día para llevar el documento a caja: "
                                                     "no se grabó el documento.")});
    EXPECT_EQ(everything(), before);
}

TEST_F(DocumentSaveTest, AMemberThatPostsNothingWhileServicesAreSoldLeavesThatReadableInItsRows)
{
    const DocWindowProfile& variant = *profileOf(Win::frm_busq_venta2);
    for (bool services : {false, true}) {
        SCOPED_TRACE(services);
        Transaction scope(daz());
        DocumentState doc = sale(DocType::Boleta);
        doc.flags.servicesMode = services;
        const DocumentSave::Result r = DocumentSave::run(daz(), variant, doc, DocumentSave::inputFromState(doc));
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(report(r), services ? QStringLiteral("numero:1 stock:1 cabecera:1 lineas:1")
                                      : QStringLiteral("numero:1 stock:1 cabecera:1 lineas:1 kardex:1 caja:1"));
        EXPECT_EQ(storedFlags(daz(), variant, DocType::Boleta, 1).services, services);
        EXPECT_EQ(planFor(variant, DocType::Boleta, storedFlags(daz(), variant, DocType::Boleta, 1)).steps,
                  r.plan.steps);
    }
}

// The save read the counter, the stock and the cash balance before it held the lock,
// and overwrote what another PC saved meanwhile.
TEST_F(DocumentSaveTest, ASaveQueuedBehindAnotherPcDecidesOnWhatThatPcSaved)
{
    DocumentState doc = sale(DocType::Factura);
    EXPECT_EQ(Numbering::propose(daz(), sales(), DocType::Factura).number, 1);
    const DocumentSave::Result r = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, ventana) VALUES ('FA', 1, 'frm_busq_venta')"));
            q.exec(QStringLiteral("UPDATE datos_generales SET nro_fac = 2, caja_almacen = 150"));
            q.exec(QStringLiteral("UPDATE almacen SET stock_actual = 22 WHERE id_articulo = 'P1'"));
            q.exec(QStringLiteral("INSERT INTO caja_almacen (ingreso, total) VALUES (50, 150)"));
        },
        [&] { return save(doc); });
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("17"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso, total FROM caja_almacen ORDER BY id DESC LIMIT 1")),
              QStringLiteral("23.8|173.8"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_fac, caja_almacen FROM datos_generales")), QStringLiteral("3|173.8"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CANTS, CANTi FROM movim_anglo")), QStringLiteral("17|22"));
}
