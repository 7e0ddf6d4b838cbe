// Saving in the two sales variants and the warehouse guide: their plans, the payment
// columns each stores, the guide's stock in and out on both stock books with store
// "7", its stock-card rows, and the due date worked out from a term in days.
#include "documents/save_fixture.h"

#include "base/state.h"
#include "documents/model/due_date.h"
#include "documents/save/guide_stockcard_writer.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

// Checks first which steps a save is planned to take, then what the save really leaves in the
// tables. planFor turns a window's profile, the document type and the flags into steps, which
// planText writes as a line of names in order, or as "a caja" when the document is handed to the
// cash desk. The later tests save through DocumentSave::run and compare the stored columns as
// text. Quantities are in thousandths and prices in cents.
QString planText(const WindowName& window, DocType type, SaveFlags flags)
{
    const SavePlan plan = planFor(*profileOf(window), type, flags);
    if (plan.handOverToCashDesk) return QStringLiteral("a caja");
    QStringList names;
    for (SaveStep s : plan.steps) names << stepName(s);
    return names.join(u' ');
}

// Sets the four flags the plan table varies; the others keep their defaults.
SaveFlags flagsOf(bool services, StockBook book, bool credit, bool cashDesk)
{
    SaveFlags f;
    f.services = services;
    f.stockBook = book;
    f.credit = credit;
    f.cashDeskMode = cashDesk;
    return f;
}

}  // namespace

TEST(VariantsPlanTest, TheVariantsAndTheGuideByTypeAndFlags)
{
    struct Case {
        WindowName window;
        DocType type;
        SaveFlags flags;
        const char* plan;
    };
    const StockBook one = StockBook::One, two = StockBook::Two;
    // In the variants, the services flag drops both the stock card (kardex) and the cash entry
    // (caja), credit drops only the cash entry, and the second book drops only the stock card. A
    // proforma moves no stock, while a nota de pedido does even with services. The guide has no
    // cash step, and its last row shows that the services and cash desk flags leave its plan as it
    // was.
    const Case cases[] = {
        {Win::frm_busq_venta2, DocType::Factura, flagsOf(false, one, false, false),
         "numero stock cabecera lineas kardex caja"},
        {Win::frm_busq_venta2, DocType::Factura, flagsOf(true, one, false, false), "numero stock cabecera lineas"},
        {Win::frm_busq_venta2, DocType::Factura, flagsOf(false, one, true, false),
         "numero stock cabecera lineas kardex"},
        // Neither variant has the order box the cash desk needs: they save as always.
        {Win::frm_busq_venta2, DocType::Factura, flagsOf(false, one, false, true),
         "numero stock cabecera lineas kardex caja"},
        {Win::frm_busq_venta3, DocType::Boleta, flagsOf(false, one, false, true),
         "numero stock cabecera lineas kardex caja"},
        {Win::frm_busq_venta3, DocType::Proforma, flagsOf(false, one, false, false), "numero cabecera lineas"},
        {Win::frm_busq_venta3, DocType::NotaPedido, flagsOf(true, one, false, false), "numero stock cabecera lineas"},
        {Win::frm_busq_venta3, DocType::Factura, flagsOf(false, two, false, false),
         "numero stock cabecera lineas caja"},
        // The guide moves stock whatever the type; its second book posts no stock card.
        {Win::frm_GR_ALMACEN, DocType::Guia, flagsOf(false, one, false, false), "numero stock cabecera lineas kardex"},
        {Win::frm_GR_ALMACEN, DocType::Guia, flagsOf(false, two, false, false), "numero stock cabecera lineas"},
        {Win::frm_GR_ALMACEN, DocType::Guia, flagsOf(true, one, false, true), "numero stock cabecera lineas kardex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window.name()) + " " + displayName(c.type).toStdString());
        // Compared as one string, so the order of the steps counts as much as their presence.
        EXPECT_EQ(planText(c.window, c.type, c.flags).toStdString(), c.plan);
    }
}

TEST(DueDateTest, TheDocumentDatePlusTheTerm)
{
    struct Case {
        QDate date;
        const char* term;
        QDate due;  // invalid: refused
        QString message;
    };
    const QDate march15(2005, 3, 15);
    // The term counts calendar days across months and years: 20 December 2024 plus 45 is 11 days
    // to the year's end, 31 in January and 3 more, so 3 February 2025. An empty term means zero
    // days, and spaces around the number are ignored. 3650 is the longest term accepted. An
    // invalid document date has its own message, even with a good term.
    const Case cases[] = {
        {march15, "30", QDate(2005, 4, 14), {}},
        {march15, "", march15, {}},
        {march15, " 7 ", QDate(2005, 3, 22), {}},
        {QDate(2024, 12, 20), "45", QDate(2025, 2, 3), {}},
        {march15, "3650", march15.addDays(3650), {}},
        {march15, "3651", {}, DueDate::badTermMessage()},
        {march15, "-1", {}, DueDate::badTermMessage()},
        {march15, "2.5", {}, DueDate::badTermMessage()},
        {march15, "treinta", {}, DueDate::badTermMessage()},
        {QDate(), "30", {}, DueDate::badDateMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const DueDate::Result r = DueDate::fromTerm(c.date, QString::fromLatin1(c.term));
        EXPECT_EQ(r.ok, c.due.isValid());
        // For a refused row, due is an invalid date, so this also checks that no date comes back
        // with the refusal.
        EXPECT_EQ(r.date, c.due);
        EXPECT_EQ(r.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

namespace {

// Gives the tests P1 in two stores: 10 packages, 10 loose units and 10 on the second book in store
// "1", and 4 packages with 4 on the second book in store "7". The stock expected in the tables
// below is worked out from these figures.
class VariantsSaveTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("2.5"), QStringLiteral("10"),
                QStringLiteral("10"));
        // Inserted by hand because product() leaves no row in store "7"; the refusal of P2 further
        // down depends on that.
        Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, "
                                       "stock_actual_unid, stk2) VALUES ('P1', '7', '1', 4, 0, 4)"));
    }
    // The document goes in by non-const reference, so a caller should not count on it being
    // unchanged after the save.
    static DocumentSave::Result saveIn(const WindowName& window, DocumentState& doc, const DocumentSave::SaveInput& in)
    {
        return DocumentSave::run(daz(), *profileOf(window), doc, in);
    }
};

}  // namespace

// What each member stores in the header, the lines and the cash book, by type and terms.
TEST_F(VariantsSaveTest, HeaderLinesAndCashOfEachMember)
{
    struct Case {
        const char* label;
        WindowName window;
        DocType type;
        bool credit;
        const char* term;
        bool incoming;
        const char* header;  // tipo_doc|estado|cond_pago|forma_pago|vencimiento|descuento|banco
        const char* line;    // tipo_doc|obs|serie
        const char* cash;    // tipo_doc|ingreso
    };
    // Two units at 10.00 make 20.00: the factura's cash row holds 23.8 with the tax, and the
    // boleta's holds 20. Sales on credit and guides leave no cash row. V2 stores the days in
    // cond_pago and Contado or Credito in forma_pago, whereas V3 and the warehouse guide put
    // Contado or Letra in cond_pago. The warehouse guide uses estado for the direction of the
    // goods.
    const Case cases[] = {
        {"V2 al contado", Win::frm_busq_venta2, DocType::Factura, false, "", false, "FA|Cancelado|-|Contado|-|0.00|-",
         "FA|UND|-", "Fa|23.8"},
        // The due date: the document's date (5 March 2026) plus the term.
        {"V2 a credito", Win::frm_busq_venta2, DocType::Factura, true, "30", false,
         "FA|Por Cancelar|30|Credito|04/04/2026|0.00|-", "FA|UND|-", ""},
        {"V2 guia a credito", Win::frm_busq_venta2, DocType::Guia, true, "7", false,
         "GR|-|7|Credito|12/03/2026|0.00|-", "GR|UND|-", ""},
        {"V3 boleta", Win::frm_busq_venta3, DocType::Boleta, false, "", false, "BO|Cancelado|Contado| |-|0.00|-",
         "BO|UND|-", "Bo|20"},
        {"V3 letra", Win::frm_busq_venta3, DocType::Factura, true, "", false, "FA|Por Cancelar|Letra| |-|0.00|-",
         "FA|UND|-", ""},
        {"guia de salida", Win::frm_GR_ALMACEN, DocType::Guia, false, "", false, "GR|SALIDA|Contado| |-|-|-",
         "GR|UND|-", ""},
        {"guia de ingreso", Win::frm_GR_ALMACEN, DocType::Guia, true, "", true, "GR|INGRESO|Letra| |-|-|-",
         "GR|UND|-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Nothing commits this scope, and the rows depend on that: the queries below read whole
        // tables and expect just the document of the current row.
        Transaction scope(daz());
        Line l = line(QStringLiteral("P1"), QStringLiteral("Clavos"), 2000, 1000);
        l.serial = QStringLiteral("S-1");  // stored only in serial mode
        DocumentState doc = document(c.type, {l});
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        // The header's total comes from the same calculation the document uses, so the cash figure
        // expected in the table follows from the lines.
        in.header.total = Totals::compute(totalsInput(doc)).total;
        if (c.credit) {
            in.flags.credit = true;
            in.header.terms = HeaderWriter::Terms::Letra;
            // The empty term of the last two credit rows gives the document's own date. Their
            // vencimiento is still expected as "-", so handing over a due date does not mean that
            // the window stores it.
            const DueDate::Result due = DueDate::fromTerm(doc.header.date, QString::fromLatin1(c.term));
            in.header.termDays = due.days;
            in.header.dueDate = due.date;
        }
        in.flags.incoming = c.incoming;
        const DocumentSave::Result r = saveIn(c.window, doc, in);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, estado, cond_pago, forma_pago, vencimiento, descuento, banco "
                                      "FROM doc_venta")),
                  QString::fromUtf8(c.header));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, obs, serie FROM det_doc_venta")), QString::fromUtf8(c.line));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, ingreso FROM caja_almacen")), QString::fromUtf8(c.cash));
        // The stored rows give back the plan that saved the document.
        const DocWindowProfile& p = *profileOf(c.window);
        EXPECT_EQ(planFor(p, c.type, storedFlags(daz(), p, c.type, r.number)).steps, r.plan.steps);
        // No step name tells goods in from goods out, so the direction read back from the stored
        // rows is compared by itself.
        EXPECT_EQ(storedFlags(daz(), p, c.type, r.number).incoming, c.incoming);
    }
}

// The serial number is stored by the variants in serial mode only.
TEST_F(VariantsSaveTest, SerialNumberOnlyInSerialMode)
{
    Line l = line(QStringLiteral("P1"), QStringLiteral("Clavos"), 1000, 1000);
    l.serial = QStringLiteral("S-1");
    DocumentState doc = document(DocType::Boleta, {l});
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    // The test before this one saves the same serial number without the flag and finds "-" in the
    // column.
    in.flags.serialMode = true;
    ASSERT_TRUE(saveIn(Win::frm_busq_venta3, doc, in).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT serie, detc FROM det_doc_venta")), QStringLiteral("S-1|"));
}

// The warehouse guide's stock and stock card: in or out by its choice on either stock
// book, store "7" opposite on the first book, a line in loose units valued on them.
TEST_F(VariantsSaveTest, WarehouseGuideStockInAndOutOnBothBooksWithStoreSeven)
{
    struct Case {
        const char* label;
        StockBook book;
        bool incoming;
        bool toward7;
        bool looseUnits;
        const char* store1;  // stock_actual|stock_actual_unid|stk2
        const char* store7;  // stock_actual|stk2
        const char* card;    // STK|CANTS|CANTi|cantV|cantC|punitS|impS|impi|comentario
    };
    const StockBook one = StockBook::One, two = StockBook::Two;
    // Three packages out of 10 leave 7, worth 7 x 2.5 = 17.5, against 25 before the move. With
    // store "7" opposite, its stock moves the other way: 4 + 3 = 7 when goods leave for it, 4 - 3
    // = 1 when they come from it. Loose units lower only stock_actual_unid, so the card repeats 10
    // as the package count, takes its values from the loose units, 7 x 2.5, and carries the
    // loose-units text in place of "nota".
    const Case cases[] = {
        {"salida", one, false, false, false, "7|10|10", "4|4", "STK1|7|10|3|-|2.5|17.5|25|nota"},
        {"ingreso", one, true, false, false, "13|10|10", "4|4", "STK1|13|10|-|3|2.5|32.5|25|nota"},
        {"salida hacia el 7", one, false, true, false, "7|10|10", "7|4", "STK1|7|10|3|-|2.5|17.5|25|nota"},
        {"ingreso desde el 7", one, true, true, false, "13|10|10", "1|4", "STK1|13|10|-|3|2.5|32.5|25|nota"},
        {"unidades sueltas", one, false, false, true, "10|7|10", "4|4",
         "STK1|10|10|-|-|2.5|17.5|25|3 unidades sueltas, quedan: 7 Unid"},
        // The second book follows the in/out choice too, posts no stock card and leaves
        // store "7" alone.
        {"STOCK2 salida", two, false, true, false, "10|10|7", "4|4", ""},
        {"STOCK2 ingreso", two, true, true, false, "10|10|13", "4|4", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(daz());
        // The line's price is zero, so the 2.5 on the card can only come from the product.
        Line l = line(QStringLiteral("P1"), QStringLiteral("Clavos"), 3000, 0);
        // This word in measureKind is what turns the 3 from packages into loose units.
        if (c.looseUnits) l.measureKind = QStringLiteral("unidades");
        DocumentState doc = document(DocType::Guia, {l});
        // Direction and book are set on the document before inputFromState, which carries them
        // into the save input; the store "7" flag and the remark are set on that input afterwards.
        doc.flags.incoming = c.incoming;
        doc.flags.stockBook = c.book;
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.flags.towardStoreSeven = c.toward7;
        in.remark = QStringLiteral("nota");
        const DocumentSave::Result r = saveIn(Win::frm_GR_ALMACEN, doc, in);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid, stk2 FROM almacen WHERE cod_local = '1'")),
                  QString::fromUtf8(c.store1));
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stk2 FROM almacen WHERE cod_local = '7'")),
                  QString::fromUtf8(c.store7));
        EXPECT_EQ(rows(QStringLiteral("SELECT STK, CANTS, CANTi, cantV, cantC, punitS, impS, impi, comentario "
                                      "FROM movim_anglo")),
                  QString::fromUtf8(c.card));
        // The second book posts no card, so there is no row to read. Where there is one, tipo is
        // "venta" for goods coming in as well as going out.
        if (!QString::fromUtf8(c.card).isEmpty()) {
            EXPECT_EQ(rows(QStringLiteral("SELECT tipo, tipo_doc, nro_doc, cliente FROM movim_anglo")),
                      QStringLiteral("venta|GR|%1|Ana Rojas").arg(r.number));
        }
    }
}

// One product on several lines of a guide: each row starts where the row before it left
// the stock, in packages and in loose units, out or in.
TEST_F(VariantsSaveTest, WarehouseGuideRowsOfOneProductFollowEachOther)
{
    struct Case {
        const char* label;
        bool incoming;
        std::vector<std::pair<int, bool>> lines;  // thousandths, in loose units
        const char* card;                         // CANTS|CANTi|impS|impi|comentario per row
    };
    // The second row of "salida" opens with the 7 the first one left and closes at 7 - 4 = 3,
    // worth 7.5. Packages and loose units are followed separately: after 2 loose units go out, the
    // package row still opens at 10, and after 3 packages go out, the loose row shows 7 packages
    // but is valued on 10 loose units falling to 8, so 25 and 20.
    const Case cases[] = {
        {"salida", false, {{3000, false}, {4000, false}}, "7|10|17.5|25|nota\n3|7|7.5|17.5|nota"},
        {"ingreso", true, {{3000, false}, {4000, false}}, "13|10|32.5|25|nota\n17|13|42.5|32.5|nota"},
        {"sueltas antes", false, {{2000, true}, {3000, false}},
         "10|10|20|25|2 unidades sueltas, quedan: 8 Unid\n7|10|17.5|25|nota"},
        {"sueltas despues", false, {{3000, false}, {2000, true}},
         "7|10|17.5|25|nota\n7|7|20|25|2 unidades sueltas, quedan: 8 Unid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(daz());
        std::vector<Line> lines;
        for (const auto& [quantity, loose] : c.lines) {
            Line l = line(QStringLiteral("P1"), QStringLiteral("Clavos"), quantity, 0);
            if (loose) l.measureKind = QStringLiteral("unidades");
            lines.push_back(l);
        }
        DocumentState doc = document(DocType::Guia, lines);
        doc.flags.incoming = c.incoming;
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.remark = QStringLiteral("nota");
        const DocumentSave::Result r = saveIn(Win::frm_GR_ALMACEN, doc, in);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        // Sorted by id_mov because the sequence of the rows is what is being checked.
        EXPECT_EQ(rows(QStringLiteral("SELECT CANTS, CANTi, impS, impi, comentario FROM movim_anglo ORDER BY id_mov")),
                  QString::fromUtf8(c.card));
    }
}

// An entry's row carries the guide's own price and amount on the entry side.
TEST_F(VariantsSaveTest, WarehouseGuideEntryRowCarriesThePriceOfTheLine)
{
    // Five units at 1.20 make 6. The entry takes this price, not the product's 2.5, and the
    // columns of the exit side stay unfilled.
    DocumentState doc = document(DocType::Guia, {line(QStringLiteral("P1"), QStringLiteral("Clavos"), 5000, 120)});
    doc.flags.incoming = true;
    ASSERT_TRUE(saveIn(Win::frm_GR_ALMACEN, doc, DocumentSave::inputFromState(doc)).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT cantC, punitC, impC, cantV, punitV, impV FROM movim_anglo")),
              QStringLiteral("5|1.2|6|-|-|-"));
}

// What the guide refuses before writing anything: a product without its row in store
// "7" when the goods go there, a guide without lines, a guide already saved.
TEST_F(VariantsSaveTest, WarehouseGuideRefusalsWriteNothing)
{
    product(QStringLiteral("P2"), QStringLiteral("Tornillos"), QStringLiteral("1"), QStringLiteral("5"));
    // Taken after P2 is added, so that the only difference a later comparison could find is
    // something a refused save wrote.
    const QString before = everything();
    struct Case {
        const char* label;
        std::vector<Line> lines;
        SaveMark mark;
        bool toward7;
        QString message;
    };
    // In the first row P1 could be moved and only the second line fails, so the check has to cover
    // all the lines before any stock changes. The other two rows share one message: a guide
    // already saved is refused as if it had no data, although it has a line.
    const Case cases[] = {
        {"sin fila en el 7",
         {line(QStringLiteral("P1"), QStringLiteral("Clavos"), 1000, 0),
          line(QStringLiteral("P2"), QStringLiteral("Tornillos"), 1000, 0)},
         SaveMark::Pending,
         true,
         QStringLiteral("El producto Tornillos (P2) no tiene stock en el almacen 7: no se grabó el documento.")},
        {"sin lineas", {}, SaveMark::Pending, false, QStringLiteral("no hay ningun dato para grabar")},
        {"ya grabada",
         {line(QStringLiteral("P1"), QStringLiteral("Clavos"), 1000, 0)},
         SaveMark::Saved,
         false,
         QStringLiteral("no hay ningun dato para grabar")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DocumentState doc = document(DocType::Guia, c.lines);
        doc.flags.save = c.mark;
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.flags.towardStoreSeven = c.toward7;
        const DocumentSave::Result r = saveIn(Win::frm_GR_ALMACEN, doc, in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{c.message});
        // The rows run without a transaction of their own, so anything written by one refusal
        // would also make the following rows fail.
        EXPECT_EQ(everything(), before);
    }
}

TEST(GuideStockCardTest, LooseUnitsRemark)
{
    // The first number is what was moved and the second what is left. Decimals appear only when
    // needed: 3 stays "3", 2.5 stays "2.5", and nothing left is written as 0.
    EXPECT_EQ(GuideStockCard::looseUnitsRemark(3, 7), QStringLiteral("3 unidades sueltas, quedan: 7 Unid"));
    EXPECT_EQ(GuideStockCard::looseUnitsRemark(2.5, 0), QStringLiteral("2.5 unidades sueltas, quedan: 0 Unid"));
}
