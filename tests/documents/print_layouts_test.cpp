// The printed forms of the documents as the recording printer gets them: every text
// with its point, for a small document, and the pages of a long one.
#include "data/db.h"
#include "documents/print/layout_forms.h"
#include "print/printer.h"
#include "support/fixture.h"

#include <QSqlQuery>

using namespace Documents;

namespace {

// Turns a hand-made PrintView into a PrintLayout, plays it through drawLayout into a
// RecordingPrinter and compares the texts that arrive, each with its point. The layout functions
// fall into two kinds: invoice and guide also take the database, because their positions are rows
// of impres_param, while the others work from the view alone. A test that changes a stored
// position therefore does so before it builds the layout. A layout that carries messages draws
// nothing. A fresh printer is taken for every drawing whose texts are compared, so that one
// drawing's texts don't mix with another's.
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// Builds one row as the layouts read it, by cell index: 0 line number, 1 article, 3 quantity, 4
// price, 7 amount, 8 code, 11 unit. The remaining cells of the 16 stay null strings. A new index
// here has to match what the layout functions look up. The amounts are ready-made text, so nothing
// checks that quantity times price gives the amount.
QStringList line(const char* number, const char* article, const char* quantity, const char* price, const char* amount,
                 const char* code)
{
    QStringList cells(16);
    cells[0] = QString::fromLatin1(number);
    cells[1] = QString::fromLatin1(article);
    cells[3] = QString::fromLatin1(quantity);
    cells[4] = QString::fromLatin1(price);
    cells[7] = QString::fromLatin1(amount);
    cells[8] = QString::fromLatin1(code);
    cells[11] = QStringLiteral("UND");
    return cells;
}

// Two lines, cash, in soles.
PrintView invoiceView()
{
    // The figures agree with each other: the lines' 40.00 and 19.50 make the total 59.50, which is
    // also the sub-total 50.00 plus the tax 9.50. Tests that need another case change their own
    // copy, so a value changed here shows up in the expected tables of nearly the whole suite.
    PrintView v;
    v.type = DocType::Factura;
    v.typeName = QStringLiteral("Factura");
    v.number = QStringLiteral("15");
    v.date = QStringLiteral("05 - 03 - 2026");
    // The date is held twice because the forms differ: the invoice in the Sales columns and the
    // guide print day, month and year at three points ("5", "Marzo", "2026"), the other forms
    // print the date whole ("05 - 03 - 2026").
    v.day = QStringLiteral("5");
    v.month = QStringLiteral("Marzo");
    v.year = QStringLiteral("2026");
    v.customerName = QStringLiteral("Ana Rojas");
    v.address = QStringLiteral("Jr. Lima 1");
    v.ruc = QStringLiteral("20100");
    v.phone = QStringLiteral("555");
    v.sellerName = QStringLiteral("Luis Paz");
    v.orderNumber = QStringLiteral("7");
    // The terms and their caption are separate inputs. The invoice prints the caption and looks at
    // it for the bill mark, while the order note words its payment from the terms.
    v.terms = PrintView::Terms::Contado;
    v.termsCaption = QStringLiteral("Contado");
    v.subtotal = QStringLiteral("50.00");
    v.tax = QStringLiteral("9.50");
    v.total = QStringLiteral("59.50");
    v.currencyName = QStringLiteral("Soles");
    v.symbol = QStringLiteral("S/.");
    v.words = QStringLiteral("CINCUENTA Y NUEVE  Y  50/100    NUEVOS SOLES");
    v.withTax = true;
    v.rows = {line("1", "CUADERNO", "2", "20.00", "40.00", "P1"), line("2", "LAPIZ", "1", "19.50", "19.50", "P3")};
    return v;
}

// The texts drawn, one "x,y,text" a line.
QString recorded(const RecordingPrinter& printer)
{
    // The texts stand in the order they were drawn, not sorted by position, so a full comparison
    // also fixes the drawing order. The page isn't part of the line: texts at the same point on
    // two pages look alike here, which is why the long document is checked page by page instead.
    QStringList out;
    for (const PrintOp& op : printer.texts()) out << QStringLiteral("%1,%2,%3").arg(op.x).arg(op.y).arg(op.text);
    return out.join(u'\n');
}

// Joined exactly as the recorded texts are, with no newline at the end. The result can be compared
// with a whole drawing, or searched for in one, where it then stands for a run of texts drawn
// directly after each other.
QString table(std::initializer_list<const char*> rows)
{
    QStringList out;
    for (const char* r : rows) out << QString::fromUtf8(r);
    return out.join(u'\n');
}

class PrintLayoutsTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    // A line's text and another text of one page at the same height whose spans cross:
    // a line printed over the form's items or over another line.
    static QStringList overprints(const RecordingPrinter& printer, int page)
    {
        // Recognises a line's text by the values of the forty-line document: code P1, unit UND,
        // article CUADERNO, price and amount 20.00 with or without a symbol before it. Any whole
        // number counts too, so the order number 7 in a header is treated like a line's quantity.
        // Lines with other values need this test extended, or their overprints go unnoticed.
        auto isLine = [](const QString& t) {
            bool number = false;
            t.toInt(&number);
            return number || t.contains(QLatin1String("CUADERNO")) || t == QLatin1String("P1") ||
                   t.endsWith(QLatin1String("20.00")) || t == QLatin1String("UND");
        };
        QStringList found;
        const QList<PrintOp> texts = printer.texts();
        // Starting j after i takes each pair once and never compares a text with itself.
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const PrintOp &a = texts[i], &b = texts[j];
                // 200 is the closest row step of the forms, that of the invoice. Rows at 3600 and
                // 3800 are exactly 200 apart and so count as different heights; anything nearer is
                // treated as the same height.
                if (a.page != page || b.page != page || std::abs(a.y - b.y) >= 200) continue;
                // Two header or footer texts that cross are passed over, since this looks for
                // trouble caused by the lines; one line text in the pair is enough to have it
                // measured.
                if (!isLine(a.text) && !isLine(b.text)) continue;
                const double wa = printer.TextWidth(a.text), wb = printer.TextWidth(b.text);
                // Strict comparisons let spans touch: a text at 1000 that is 800 wide ends at 1800
                // and doesn't cross one that starts there, but at 801 wide it does.
                if (a.x < b.x + wb && b.x < a.x + wa) found << a.text + QStringLiteral(" / ") + b.text;
            }
        return found;
    }
};

// One form drawn from the view alone, with the complete text expected of it. The layout is a plain
// function pointer, so the lambdas put in the table can't capture anything.
struct LayoutCase {
    const char* name;
    PrintLayout (*layout)(const PrintView&);
    QString expected;
};

}  // namespace

TEST_F(PrintLayoutsTest, InvoiceAtTheStoredPositions)
{
    // The installation's positions, one of them moved by the administrator.
    Db::exec(daz(), QStringLiteral("UPDATE impres_param SET numx = 1500 WHERE tipo = 0 AND comen = 'cliente'"));
    RecordingPrinter printer;
    // The layout is built after the UPDATE, so the customer stands at x 1500 while the address and
    // RUC below keep 1400: one moved row moves one text and leaves its neighbours.
    drawLayout(invoice(daz(), invoiceView(), InvoiceColumns::Sales), printer);
    // Leading blanks count: one before the sub-total, four before the tax and the total. The "X 1"
    // after the article is neither quantity nor line number, as the first line has quantity 2 and
    // the second has number 2.
    EXPECT_EQ(recorded(printer), table({
                                     "1500,2200, Ana Rojas",
                                     "1400,2500, Jr. Lima 1",
                                     "1400,2800, 20100",
                                     "7600,2500,7",
                                     "7600,2800,Luis Paz",
                                     "7600,2200,5",
                                     "8500,2200,Marzo",
                                     "10400,2200,2026",
                                     "7600,3100,Contado",
                                     "600,3600,1",
                                     "1000,3600,P1",
                                     "2200,3600,2",
                                     "3000,3600,UND",
                                     "3800,3600,CUADERNO X 1 UND",
                                     "9200,3600,20.00",
                                     "10300,3600,40.00",
                                     "600,3800,2",
                                     "1000,3800,P3",
                                     "2200,3800,1",
                                     "3000,3800,UND",
                                     "3800,3800,LAPIZ X 1 UND",
                                     "9200,3800,19.50",
                                     "10300,3800,19.50",
                                     "1000,9400,SON :    CINCUENTA Y NUEVE  Y  50/100    NUEVOS SOLES",
                                     "9000,9800, 50.00",
                                     "9000,10100,    9.50",
                                     "9000,10400,    59.50",
                                 }));
    // The test never ends the document itself; drawLayout does, once per drawing.
    EXPECT_EQ(printer.documentsEnded(), 1);
}

TEST_F(PrintLayoutsTest, InvoiceOnCreditCarriesDueDateBillMarkBankAndLinkedGuide)
{
    PrintView v = invoiceView();
    v.terms = PrintView::Terms::Credito;
    v.termsCaption = QStringLiteral("Letra");
    v.dueDate = QStringLiteral("05/04/2026");
    v.bank = QStringLiteral("BCP");
    v.guideNumber = QStringLiteral("12");
    // v.type stays Factura here, so it is the printed name of the type that takes the sub-total
    // and the IGV away.
    v.typeName = QStringLiteral("Boleta");  // no sub-total and IGV but for a "Factura"
    RecordingPrinter printer;
    drawLayout(invoice(daz(), v, InvoiceColumns::Sales), printer);
    const QString texts = recorded(printer);
    for (const char* expected :
         {"4800,2800,12", "8500,1300,05/04/2026", "7600,3100,Letra", "4800,3100,X", "1400,3100,BCP"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    // Only the point is searched for, with its comma, so that any text at all drawn there fails
    // the check, an empty one included.
    EXPECT_FALSE(texts.contains(QStringLiteral("9000,9800,")));
    EXPECT_FALSE(texts.contains(QStringLiteral("9000,10100,")));

    // On credit without bills of exchange: the due date, no bill mark.
    v.termsCaption = QStringLiteral("Credito");
    // The terms are still Credito and only the caption has changed. The due date staying and the
    // mark going shows that the first follows the terms and the second needs the caption "Letra"
    // as well.
    RecordingPrinter noBills;
    drawLayout(invoice(daz(), v, InvoiceColumns::Sales), noBills);
    EXPECT_TRUE(recorded(noBills).contains(QStringLiteral("8500,1300,05/04/2026")));
    EXPECT_FALSE(recorded(noBills).contains(QStringLiteral("3100,X")));

    // Paid in cash: no due date, no bill mark, no guide number that was not linked.
    RecordingPrinter cash;
    // A new view, which has neither due date nor guide number; not even an empty text may be drawn
    // at their points.
    drawLayout(invoice(daz(), invoiceView(), InvoiceColumns::Sales), cash);
    for (const char* absent : {"8500,1300", "3100,X", "4800,2800"})
        EXPECT_FALSE(recorded(cash).contains(QString::fromLatin1(absent))) << absent;
}

TEST_F(PrintLayoutsTest, TheGuideAndProductionWindowsInvoiceHasItsOwnColumnsAndTheWholeDate)
{
    PrintView v = invoiceView();
    // One line is enough, and it lets the expected row be written as one run of texts with nothing
    // of a second row after it.
    v.rows.removeLast();
    // Credit with the caption "Letra" is what makes the sales invoice print the condition and the
    // bill mark. Their absence below is then the work of the column set and not of the terms.
    v.terms = PrintView::Terms::Credito;
    v.termsCaption = QStringLiteral("Letra");
    const struct {
        InvoiceColumns columns;
        const char* line;
    } cases[] = {
        {InvoiceColumns::Guides,
         "600,3600,1\n1000,3600,P1\n2200,3600,2\n3000,3600,UND\n3800,3600,CUADERNO\n9000,3600,S/.20.00\n"
         "9900,3600,S/.40.00"},
        {InvoiceColumns::Production,
         "600,3600,1\n1400,3600,P1\n2200,3600,CUADERNO\n7000,3600,2\n8300,3600,S/.20.00\n10200,3600,S/.40.00"},
    };
    for (const auto& c : cases) {
        RecordingPrinter printer;
        const PrintLayout layout = invoice(daz(), v, c.columns);
        drawLayout(layout, printer);
        const QString texts = recorded(printer);
        // Searching for the row as one string checks the cells' order and that nothing is drawn
        // between them. Guides prints the bare article without its "X 1 UND"; Production has no
        // unit and puts the article before the quantity.
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.line))) << texts.toStdString();
        // The whole date once; no condition, bill mark or bank: those windows have none.
        EXPECT_TRUE(texts.contains(QStringLiteral("7600,2200,05 - 03 - 2026")));
        EXPECT_FALSE(texts.contains(QStringLiteral("Letra")));
        EXPECT_FALSE(texts.contains(QStringLiteral("3100,X")));
    }
    // A position added to or dropped from either column set changes these counts.
    EXPECT_EQ(invoiceKeys(InvoiceColumns::Guides).size(), 12);
    EXPECT_EQ(invoiceKeys(InvoiceColumns::Sales).size(), 15);
}

TEST_F(PrintLayoutsTest, AMissingPositionIsNamedAndNothingIsPrinted)
{
    // Two ways for a position to be missing: the row is gone, or it is there with a NULL
    // coordinate. Both must give the same message.
    Db::exec(daz(), QStringLiteral("DELETE FROM impres_param WHERE tipo = 0 AND comen = 'fecha'"));
    Db::exec(daz(), QStringLiteral("UPDATE impres_param SET numy = NULL WHERE tipo = 1 AND comen = 'total'"));
    RecordingPrinter printer;
    const PrintLayout inv = invoice(daz(), invoiceView(), InvoiceColumns::Sales);
    drawLayout(inv, printer);
    EXPECT_EQ(inv.messages,
              QStringList{QStringLiteral("Falta la posicion de impresion \"fecha\" (tipo 0): no se imprimio")});
    // The guide names both gaps, the NULL total of its own tipo 1 and the deleted date of tipo 0,
    // which it borrows from the invoice. Every gap is collected rather than stopping at the first,
    // so the administrator can see them together.
    const PrintLayout gr = guide(daz(), invoiceView());
    drawLayout(gr, printer);
    EXPECT_EQ(gr.messages,
              (QStringList{QStringLiteral("Falta la posicion de impresion \"total\" (tipo 1): no se imprimio"),
                           QStringLiteral("Falta la posicion de impresion \"fecha\" (tipo 0): no se imprimio")}));
    // The same printer was given both layouts, so this one check covers the two of them; with no
    // document ended either, no blank page comes out.
    EXPECT_TRUE(printer.ops().isEmpty());
    EXPECT_EQ(printer.documentsEnded(), 0);

    // A lines area with no room for one line is refused too.
    Db::exec(daz(),
             QStringLiteral("INSERT INTO impres_param (tipo, comen, numx, numy) VALUES (0, 'fecha', 7600, 2200)"));
    Db::exec(daz(), QStringLiteral("UPDATE impres_param SET numy = 9300 WHERE tipo = 0 AND comen = 'detalle'"));
    EXPECT_EQ(invoice(daz(), invoiceView(), InvoiceColumns::Sales).messages, QStringList{msgNoRoomForLines()});
}

TEST_F(PrintLayoutsTest, RemissionGuideTakesItsDateFromTheInvoiceRow)
{
    Db::exec(daz(),
             QStringLiteral("UPDATE impres_param SET numx = 1000, numy = 5000 WHERE tipo = 1 AND comen = 'detalle'"));
    // A date row of the guide's own is put at 1,1 to show that it is ignored: the day still
    // appears at 7600,2200, the invoice's point. Month and year follow it at 600 and 1800 to the
    // right, closer than on the invoice, where they are 900 and 2800 away.
    Db::exec(daz(), QStringLiteral("INSERT INTO impres_param (tipo, comen, numx, numy) VALUES (1, 'fecha', 1, 1)"));
    PrintView v = invoiceView();
    // The total remains 59.50 although the line left amounts to 40.00: the layout prints the
    // view's figures and adds nothing up.
    v.rows.removeLast();
    RecordingPrinter printer;
    drawLayout(guide(daz(), v), printer);
    // With the lines' x stored as 1000, the cells stand 400 to the right of the invoice's Guides
    // columns: the code at 1400 instead of 1000, the amount at 10300 instead of 9900. The line
    // number isn't printed.
    EXPECT_EQ(recorded(printer), table({
                                     "1400,2200, Ana Rojas",
                                     "1400,2500, Jr. Lima 1",
                                     "1400,2800, 20100",
                                     "7600,2200,5",
                                     "8200,2200,Marzo",
                                     "9400,2200,2026",
                                     "1400,5000,P1",
                                     "2600,5000,2",
                                     "3400,5000,UND",
                                     "4200,5000,CUADERNO",
                                     "9400,5000,S/.20.00",
                                     "10300,5000,S/.40.00",
                                     "1000,9400,SON :    CINCUENTA Y NUEVE  Y  50/100    NUEVOS SOLES",
                                     "9000,9800, 50.00",
                                     "9000,10100,    9.50",
                                     "9000,10400,    59.50",
                                 }));
}

TEST_F(PrintLayoutsTest, FixedFormsAndPreviewsOfASmallDocument)
{
    // The caption is left at "Contado" on purpose of the check further down: the order note must
    // still say credit, because it goes by the terms.
    PrintView credit = invoiceView();
    credit.terms = PrintView::Terms::Credito;
    credit.dueDate = QStringLiteral("05/04/2026");
    const LayoutCase cases[] = {
        {"boleta", [](const PrintView& v) { return receiptLayout(v); },
         table({"2000,3000, Ana Rojas", "2000,3400, Jr. Lima 1", "9900,3400, 20100", "2000,3800,05 - 03 - 2026",
                "600,5100,2", "1800,5100,P1", "2600,5100,CUADERNO", "8800,5100,S/.20.00", "9800,5100,S/.40.00",
                "600,5500,1", "1800,5500,P3", "2600,5500,LAPIZ", "8800,5500,S/.19.50", "9800,5500,S/.19.50",
                "2400,10000,SON :    CINCUENTA Y NUEVE  Y  50/100    NUEVOS SOLES", "9900,10900, S/.59.50"})},
        {"nota de pedido", [](const PrintView& v) { return orderNoteLayout(v); },
         table({"2500,2800,CLIENTE : Ana Rojas", "2500,3100,DIRECC : Jr. Lima 1", "5500,3100,RUC : 20100",
                "2500,3500,VENDEDOR : Luis Paz", "3500,3700,PAGO : CONTADO", "5500,3700,05 - 03 - 2026", "1000,4300,2",
                "1800,4300,CUADERNO", "8000,4300,20.00", "9000,4300,40.00", "1000,4700,1", "1800,4700,LAPIZ",
                "8000,4700,19.50", "9000,4700,19.50",
                "2400,10300,SON :    CINCUENTA Y NUEVE  Y  50/100    NUEVOS SOLES", "5500,10900, 50.00",
                "7100,10900, 9.50", "8500,10900, 59.50  Soles"})},
        {"proforma", [](const PrintView& v) { return proformaLayout(v); },
         table({"2000,2500,PROFORMA DE VENTA",
                "2500,3300,CLIENTE : Ana Rojas",
                "2500,3700,DIRECC : Jr. Lima 1",
                "6500,3700,RUC : 20100",
                "1200,4400,7",
                "4500,4400,Luis Paz",
                "10000,4400,05 - 03 - 2026",
                "1000,5600,CANT.",
                "1800,5600,CODIGO",
                "2600,5600,DESCRIPCION",
                "8800,5600,PRECIO UNIT",
                "10300,5600,PRECIO TOT",
                "1000,6200,2",
                "1800,6200,P1",
                "2600,6200,CUADERNO",
                "8800,6200,20.00",
                "10300,6200,40.00",
                "1000,6600,1",
                "1800,6600,P3",
                "2600,6600,LAPIZ",
                "8800,6600,19.50",
                "10300,6600,19.50",
                "2400,10600,SON :    CINCUENTA Y NUEVE  Y  50/100    NUEVOS SOLES",
                "4500,11700,Sub Total : 50.00",
                "6700,11700,IGV : 9.50",
                "8500,11700,Total : 59.50  Soles"})},
        {"vista de la boleta", [](const PrintView& v) { return receiptPreview(v); },
         table({"2500,2800,CLIENTE : Ana Rojas", "5500,2800,05 - 03 - 2026", "2500,3100,DIRECC : Jr. Lima 1",
                "5500,3100,RUC : 20100", "1000,3700,2", "1800,3700,CUADERNO", "7000,3700,S/.20.00",
                "8400,3700,S/.40.00", "1000,4100,1", "1800,4100,LAPIZ", "7000,4100,S/.19.50", "8400,4100,S/.19.50",
                "2400,7500,SON :    CINCUENTA Y NUEVE  Y  50/100    NUEVOS SOLES", "8000,7700,Total :    S/.59.50"})},
        {"vista de la nota de pedido", [](const PrintView& v) { return orderNotePreview(v); },
         table({"2500,2800,CLIENTE : Ana Rojas", "2500,3100,DIRECC : Jr. Lima 1", "5500,3100,RUC : 20100",
                "2500,3500,VENDEDOR : Luis Paz", "3500,3700,PAGO : CONTADO", "5500,3700,05 - 03 - 2026", "1000,4300,2",
                "1800,4300,CUADERNO", "7000,4300,20.00", "8400,4300,40.00", "1000,4700,1", "1800,4700,LAPIZ",
                "7000,4700,19.50", "8400,4700,19.50", "2400,9500,SON :    CINCUENTA Y NUEVE  Y  50/100    NUEVOS SOLES",
                "5000,9900,Sub Total : 50.00", "6600,9900,IGV :     9.50", "8000,9900,Total :    59.50",
                "1400,6700,*** Gracias por su compra... ***"})},
        {"vista del documento", [](const PrintView& v) { return openDocumentPreview(v); },
         table({"500,300,05 - 03 - 2026", "500,900,Ana Rojas", "500,1200,Jr. Lima 1", "500,1500,555", "500,1800,20100",
                "500,2100,Luis Paz", "4000,900,15", "4000,1500,Soles", "1000,2800,2", "1800,2800,CUADERNO",
                "5000,2800,20.00", "6400,2800,40.00", "1000,3200,1", "1800,3200,LAPIZ", "5000,3200,19.50",
                "6400,3200,19.50", "6400,5500,50.00", "6400,5800,9.50", "6400,6100,59.50"})},
        {"vista de la factura", [](const PrintView& v) { return invoicePreview(v); },
         table({"2500,300,CLIENTE : Ana Rojas",
                "2500,600,DIRECC : Jr. Lima 1",
                "5500,600,RUC : 20100",
                "1200,1300,7",
                "4500,1300,Luis Paz",
                "10000,1300,05 - 03 - 2026",
                "1000,1900,2",
                "1800,1900,P1",
                "2600,1900,CUADERNO",
                "7800,1900,S/.20.00",
                "9200,1900,S/.40.00",
                "1000,2300,1",
                "1800,2300,P3",
                "2600,2300,LAPIZ",
                "7800,2300,S/.19.50",
                "9200,2300,S/.19.50",
                "2400,6500,SON :    CINCUENTA Y NUEVE  Y  50/100    NUEVOS SOLES",
                "5000,6900,Sub Total : 50.00",
                "6600,6900,IGV :     9.50",
                "8000,6900,Total :    59.50"})},
        {"vista de la proforma", [](const PrintView& v) { return proformaPreview(v); },
         table({"2500,500,PROFORMA DE VENTA ",
                "2500,1000,CLIENTE : Ana Rojas",
                "2500,1300,DIRECC : Jr. Lima 1",
                "5500,1300,RUC : 20100",
                "2500,1700,VENDEDOR : Luis Paz",
                "3500,1900,PAGO : CONTADO",
                "5500,1900,05 - 03 - 2026",
                "1000,2500,CANT.",
                "1800,2500,CODIGO",
                "2600,2500,DESCRIPCION",
                "8800,2500,PRECIO UNIT",
                "10300,2500,PRECIO TOT",
                "1000,3100,2",
                "1800,3100,P1",
                "2600,3100,CUADERNO",
                "7800,3100,20.00",
                "9200,3100,40.00",
                "1000,3500,1",
                "1800,3500,P3",
                "2600,3500,LAPIZ",
                "7800,3500,19.50",
                "9200,3500,19.50",
                "2400,6500,SON :    CINCUENTA Y NUEVE  Y  50/100    NUEVOS SOLES",
                "5000,6900,Sub Total : 50.00",
                "6600,6900,IGV :     9.50",
                "8000,6900,Total :    59.50"})},
    };
    for (const LayoutCase& c : cases) {
        RecordingPrinter printer;
        drawLayout(c.layout(invoiceView()), printer);
        // Equality covers the drawing order too. In the order note's preview the thanks at height
        // 6700 come last, after the words at 9500, because they are drawn last.
        EXPECT_EQ(recorded(printer).toStdString(), c.expected.toStdString()) << c.name;
        EXPECT_EQ(printer.documentsEnded(), 1) << c.name;
    }
    // On credit the order note says so with its due date, on a line the form crowds: the
    // payment's words are cut at the due date's column, the due date and the date whole.
    RecordingPrinter printer;
    drawLayout(orderNoteLayout(credit), printer);
    const QString drawn = recorded(printer);
    // This leaves open where exactly the cut falls. That the words keep clear of the due date at
    // 4500 is shown by the empty list of collisions at the end.
    EXPECT_TRUE(drawn.contains(QStringLiteral("3500,3700,PAGO : CR"))) << drawn.toStdString();
    // The newlines on both sides make these two complete texts, so a due date or date cut short
    // would not match.
    EXPECT_TRUE(drawn.contains(QStringLiteral("\n4500,3700,VENCIM : 05/04/2026\n5500,3700,05 - 03 - 2026\n")))
        << drawn.toStdString();
    EXPECT_EQ(printer.collisions(), QStringList{});
}

TEST_F(PrintLayoutsTest, ServiceLinesAreCutIntoPiecesBesideTheirPriceAndAmount)
{
    const struct {
        const char* description;
        QStringList pieces;
    } cases[] = {
        {"", {}},
        {"abc*def", {"abc", "def"}},
        {"abc**def", {"abc", "", "def"}},
        {"*abc", {"", "abc"}},
        {"abc*", {"abc"}},
        {"*", {""}},
    };
    // An asterisk separates pieces. Two in a row keep an empty piece between them and a leading
    // one gives an empty first piece, but a trailing one adds nothing: "abc*" is one piece and "*"
    // alone is one empty piece.
    for (const auto& c : cases) EXPECT_EQ(servicePieces(QString::fromLatin1(c.description)), c.pieces) << c.description;
    const QString hundred = QString(100, u'a');
    // A piece holds at most 44 characters, so 100 become 44, 44 and 12. Exactly 44 stay one piece
    // with no empty one after it, and 45 leave a single character over.
    EXPECT_EQ(servicePieces(hundred), (QStringList{QString(44, u'a'), QString(44, u'a'), QString(12, u'a')}));
    EXPECT_EQ(servicePieces(QString(44, u'b')).size(), 1);
    EXPECT_EQ(servicePieces(QString(45, u'b')), (QStringList{QString(44, u'b'), QStringLiteral("b")}));

    // The receipt: pieces 300 apart, price and amount beside the first, 400 after the row.
    PrintView v = invoiceView();
    // Services mode changes the receipt's columns: the description moves from 2600 to 1800, and
    // price and amount lose their symbol. The second row's height follows from the first row's
    // pieces: 5100 plus twice 300 plus 400 gives 6100.
    v.servicesMode = true;
    v.rows[0][1] = QStringLiteral("abc*def");
    RecordingPrinter printer;
    drawLayout(receiptLayout(v), printer);
    EXPECT_TRUE(recorded(printer).contains(
        table({"1800,5100,abc", "9000,5100,20.00", "10000,5100,40.00", "1800,5400,def", "1800,6100,LAPIZ"})))
        << recorded(printer).toStdString();
}

TEST_F(PrintLayoutsTest, FortyLinesGoOnOverPagesWithoutOverprint)
{
    PrintView v = invoiceView();
    v.rows.clear();
    // The number's temporary buffer lives until the end of the statement, and line() has copied it
    // into a QString by then, so the pointer passed is good for the call.
    for (int i = 1; i <= 40; ++i)
        v.rows << line(QByteArray::number(i).constData(), "CUADERNO", "1", "20.00", "20.00", "P1");
    const struct {
        const char* name;
        std::function<PrintLayout(const PrintView&)> layout;
        // The lines that fit a page, divided into 40 and rounded up. The order note fits 15 from
        // 4300 down to its words at 10300, so 3 pages; its preview stops at the thanks at 6700,
        // which leaves 6 lines a page and makes 7. Moving a form's first line or the text below
        // its lines can change this number.
        int pages;
    } cases[] = {
        // 3600 down to 9400, 200 apart: 29 lines a page.
        {"factura", [](const PrintView& d) { return invoice(daz(), d, InvoiceColumns::Sales); }, 2},
        // 5100 down to 10000, 400 apart: 12 lines a page.
        {"boleta", [](const PrintView& d) { return receiptLayout(d); }, 4},
        {"nota de pedido", [](const PrintView& d) { return orderNoteLayout(d); }, 3},
        {"proforma", [](const PrintView& d) { return proformaLayout(d); }, 4},
        {"guia", [](const PrintView& d) { return guide(daz(), d); }, 3},
        {"vista de la boleta", [](const PrintView& d) { return receiptPreview(d); }, 4},
        {"vista de la nota de pedido", [](const PrintView& d) { return orderNotePreview(d); }, 7},
        {"vista de la proforma", [](const PrintView& d) { return proformaPreview(d); }, 5},
    };
    for (const auto& c : cases) {
        RecordingPrinter printer;
        drawLayout(c.layout(v), printer);
        // The overprint check needs real widths: if the printer measured texts as 0 wide, no spans
        // would cross and every page would pass.
        ASSERT_GT(printer.TextWidth(QStringLiteral("CUADERNO")), 500);
        EXPECT_EQ(printer.pageCount(), c.pages) << c.name;
        int lines = 0;
        for (int page = 1; page <= printer.pageCount(); ++page) {
            EXPECT_EQ(overprints(printer, page), QStringList{}) << c.name << " page " << page;
            // Every page carries the customer; the words and total only the last.
            const QString texts = printer.textsOnPage(page).join(u'\n');
            EXPECT_TRUE(texts.contains(QStringLiteral("Ana Rojas"))) << c.name << " page " << page;
            // Compared as two truth values, this fails both when the words appear on an earlier
            // page and when the last page lacks them.
            EXPECT_EQ(texts.contains(QStringLiteral("SON :")), page == printer.pageCount())
                << c.name << " page " << page;
            // Each count takes whole texts that are equal, so "CUADERNO X 1 UND" of the invoice
            // isn't counted again as "CUADERNO", and the sum works for both ways of printing the
            // article.
            lines += int(printer.textsOnPage(page).count(QStringLiteral("CUADERNO")) +
                         printer.textsOnPage(page).count(QStringLiteral("CUADERNO X 1 UND")));
        }
        // Summed over the pages, 40 means that no line was lost at a page break and none was
        // printed again on the next page.
        EXPECT_EQ(lines, 40) << c.name;
    }
}
