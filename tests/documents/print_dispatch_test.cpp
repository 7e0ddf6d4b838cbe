// Which form a document gets, by its type, and the two prints nothing starts yet: the
// points ticket and the questionnaire filed for its report.
#include "support/installation_folder.h"

#include "data/db.h"
#include "documents/print/layout_ticket.h"
#include "documents/print/print_dispatch.h"

#include <QSqlQuery>

using namespace Documents;

TEST(PrintDispatchTest, TheFormFollowsTheTypeNeverTheText)
{
    using R = PrintRoute;
    using G = PrintGroup;
    // Each row is a group of windows, a document type and the expected route. The same type can go
    // different ways: a Ticket has no layout in Sales but prints as a receipt at the cash desk,
    // and a Factura from the Guides group goes out as a guide. A credit note is refused in each
    // group it is tried in.
    const struct {
        G group;
        DocType type;
        R route;
    } cases[] = {
        {G::Sales, DocType::Factura, R::InvoiceOnPrinter},
        {G::Sales, DocType::Boleta, R::ReceiptPreview},
        {G::Sales, DocType::NotaPedido, R::OrderNotePreview},
        {G::Sales, DocType::Proforma, R::ProformaPreview},
        {G::Sales, DocType::NotaCredito, R::CreditNoteRefused},
        {G::Sales, DocType::Ticket, R::NoLayout},
        {G::Sales, DocType::Guia, R::NoLayout},
        {G::Other, DocType::Factura, R::InvoiceOnPrinter},
        {G::Other, DocType::NotaCredito, R::CreditNoteRefused},
        {G::Other, DocType::OrdenProduccion, R::NoLayout},
        {G::Guides, DocType::Factura, R::GuideOnPrinter},
        {G::Guides, DocType::Boleta, R::GuideOnPrinter},
        {G::Guides, DocType::NotaCredito, R::CreditNoteRefused},
        {G::WarehouseGuide, DocType::Guia, R::InvoiceOnPrinter},
        // The cash desk: its invoice on the invoice form, a boleta or a ticket as a receipt.
        {G::CashDesk, DocType::Factura, R::InvoiceOnPrinter},
        {G::CashDesk, DocType::Boleta, R::ReceiptPreview},
        {G::CashDesk, DocType::Ticket, R::ReceiptPreview},
        {G::CashDesk, DocType::Proforma, R::NoLayout},
        {G::None, DocType::Boleta, R::NotHere},
    };
    // EXPECT lets the loop go on after a mismatch, and the streamed group and type tell which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(printRoute(c.group, c.type), c.route) << int(c.group) << " " << displayName(c.type).toStdString();

    // The group comes from the window, and it is what printRoute then takes. A window without a
    // print group gives None, which the table above routes to NotHere.
    EXPECT_EQ(printGroupOf(Win::frm_busq_venta), G::Sales);
    EXPECT_EQ(printGroupOf(Win::frm_busq_gr), G::Guides);
    EXPECT_EQ(printGroupOf(Win::frm_GR_ALMACEN), G::WarehouseGuide);
    EXPECT_EQ(printGroupOf(Win::frm_busq_venta1), G::CashDesk);
    EXPECT_EQ(printGroupOf(Win::frm_PRODUC), G::None);
    EXPECT_EQ(msgNoLayout(DocType::Ticket),
              QStringLiteral("El tipo de documento Ticket no tiene formato de impresion"));
    // Of the levels tried, 1 alone may edit the tables; 0 does not count as a higher right.
    EXPECT_TRUE(mayEditPrintTables(1));
    EXPECT_FALSE(mayEditPrintTables(2));
    EXPECT_FALSE(mayEditPrintTables(0));
}

TEST(PointsTicketTest, TheBlockFollowsTheTaxOptionAndTheCheckBox)
{
    // The base ticket, with consumption and the check box left at their defaults. Each case below
    // copies it and changes just the fields it is about.
    PointsTicket t;
    t.date = QStringLiteral("05 - 03 - 2026");
    t.customerName = QStringLiteral("Ana Rojas");
    t.address = QStringLiteral("Jr. Lima 1");
    t.accumulated = QStringLiteral("120");
    t.consumed = QStringLiteral("20");
    t.balance = QStringLiteral("100");
    t.earned = QStringLiteral("6");
    t.consumptionX = QStringLiteral("3000");
    t.consumptionY = QStringLiteral("1700");
    t.typeName = QStringLiteral("Factura");
    t.subtotal = QStringLiteral("50.00");
    t.tax = QStringLiteral("9.50");
    // Writes each text as "x,y,text", one to a line, so a single comparison checks the places, the
    // wording and the order in which the texts are laid out.
    auto texts = [](const PointsTicket& ticket) {
        QStringList out;
        for (const PlacedText& p : pointsTicketLayout(ticket).texts)
            out << QStringLiteral("%1,%2,%3").arg(p.x).arg(p.y).arg(p.text);
        return out.join(u'\n');
    };
    // The head ends with a line break and the totals begin with one, so the points lines that go
    // between them carry none at either end.
    const QString head = QStringLiteral("9000,850,05 - 03 - 2026\n2800,1150,Ana Rojas\n2800,1420,Jr. Lima 1\n");
    const QString totals = QStringLiteral("\n7700,4100,Sub Total : 50.00\n7700,4400,IGV :     9.50");
    PointsTicket consumption = t;
    consumption.consumption = true;
    // The two consumption positions are numbers held as text: 3000 and 1700 become the place of
    // the accumulated points. The other two points lines stay at fixed places.
    EXPECT_EQ(texts(consumption), head +
                                      "3000,1700,Acumulado : 120 ptos\n8000,1420,Consume : 20 ptos\n"
                                      "8000,1690,Saldo actual : 100 ptos" +
                                      totals);
    EXPECT_EQ(texts(t), head + "8000,1420,Hubiera ganado : 6 ptos" + totals);
    PointsTicket ticked = t;
    ticked.advancedSearch = 1;
    // Zero in either spelling, an empty text and one that is no number all count as nothing, and
    // the ticket then says the points were earned.
    for (const char* indicator : {"0", "0.00", "", "abc"})
        EXPECT_TRUE(texts({[&] {
                        PointsTicket x = ticked;
                        x.earnedIndicator = QString::fromLatin1(indicator);
                        return x;
                    }()})
                        .contains(QString::fromUtf8("8000,1690,Ud. ganó : 6 ptos")))
            << indicator;
    // A number other than zero, read despite the leading space, turns the wording into what would
    // have been earned.
    ticked.earnedIndicator = QStringLiteral(" 5");
    EXPECT_EQ(texts(ticked), head + "8000,1420,Acumulado : 120 ptos\n8000,1690,Hubiera ganado : 6 ptos" + totals);
    PointsTicket greyed = t;
    // 2 is Qt's value for a partially checked box. With it and the type name in capitals, just the
    // head is left, with neither points lines nor totals; chopped(1) removes the line break that
    // join would not add at the end.
    greyed.advancedSearch = 2;
    greyed.typeName = QStringLiteral("FACTURA");
    EXPECT_EQ(texts(greyed), head.chopped(1));

    // A position that is no number refuses the ticket before anything is laid out.
    consumption.consumptionY = QStringLiteral("cuota");
    const PrintLayout refused = pointsTicketLayout(consumption);
    EXPECT_FALSE(refused.ok);
    // No half-built ticket comes back with the refusal, so a caller has nothing it could print by
    // mistake.
    EXPECT_TRUE(refused.texts.isEmpty());
    EXPECT_EQ(refused.messages, QStringList{msgPointsPositionNotANumber()});
}

class QuestionnaireTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
};

TEST_F(QuestionnaireTest, GridRowsAreFiledWithTheirAnswerWordsInOneGo)
{
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    // A row left from an earlier filing. It is absent from the expected rows below, so filing must
    // replace the table's content, not add to it.
    Db::exec(daz, QStringLiteral("INSERT INTO impres (pregunta) VALUES ('de antes')"));
    // The first row holds the headings and is not filed. The last column is the answer, tried as a
    // decimal, empty, with a leading space, between two answers and with a letter behind it.
    const QList<QStringList> grid = {
        {"Lin", "Articulo", "Local", "Cantidad", "Precio", "% Desc", "Descuento"},
        {"1", "uno", "", "  ", "a", "b", "1.0"},
        {"", "", "", "", "", "", ""},
        {"3", "x", "y", "z", "w", "v", " 3"},
        {"4", "", "", "", "", "", "2.5"},
        {"5", "", "", "", "", "", "4x"},
    };
    const QuestionnaireOutcome out = fileQuestionnaire(daz, grid);
    ASSERT_TRUE(out.ok) << out.messages.join(u'|').toStdString();
    // Six grid rows less the headings; the blank one is filed too.
    EXPECT_EQ(out.rows, 5);
    EXPECT_EQ(out.reportFile, QStringLiteral("\\IMPRES3D.RPT"));
    // COALESCE shows a NULL as "-", which tells it from an empty text. Empty cells come back as
    // "-", while the cell of two spaces keeps them.
    QSqlQuery q =
        Db::exec(daz, QStringLiteral("SELECT COALESCE(pregunta, '-'), COALESCE(camp0, '-'), "
                                     "COALESCE(camp2, '-'), COALESCE(rusuario, '-') FROM impres ORDER BY rid"));
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                    .join(u'|');
    // The answers in numbers: empty gives NUNCA, 1.0 RARA VEZ, 3 CON FRECUENCIA, and 4x is read as
    // 4, SIEMPRE. 2.5 matches no answer, so its word stays NULL, yet the row is still filed.
    EXPECT_EQ(rows,
              (QStringList{"1|uno|  |RARA VEZ", "-|-|-|NUNCA", "3|x|z|CON FRECUENCIA", "4|-|-|-", "5|-|-|SIEMPRE"}));
}
