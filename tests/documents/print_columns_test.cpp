// Every form the document windows print or preview, with the widest fields a document
// carries, read back from what the print stage draws: no text over another, none past
// its column or the page, and every figure whole.
#include "data/db.h"
#include "documents/print/cash_desk_print.h"
#include "documents/print/layout_earlier.h"
#include "documents/print/layout_forms.h"
#include "documents/print/layout_ticket.h"
#include "print/printer.h"
#include "support/fixture.h"

#include <functional>

using namespace Documents;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

QStringList wideLine(const char* number, const char* article, const char* unit)
{
    // Cells that are not filled below stay empty strings, but they exist, so a layout may index up
    // to 15.
    QStringList cells(16);
    cells[0] = QString::fromLatin1(number);
    cells[1] = QString::fromLatin1(article);
    cells[3] = QStringLiteral("1200");
    cells[4] = QStringLiteral("12345.50");
    cells[7] = QStringLiteral("148146.00");
    cells[8] = QStringLiteral("P000123");
    // The unit goes into both cells 10 and 11, so a form shows it whichever of the two it reads.
    cells[10] = QString::fromLatin1(unit);
    cells[11] = QString::fromLatin1(unit);
    return cells;
}

// A Factura on credit whose every box is as full as a document gets.
PrintView wideView(bool services = false)
{
    PrintView v;
    v.type = DocType::Factura;
    v.typeName = QStringLiteral("Factura");
    v.number = QStringLiteral("1234567");
    v.date = QStringLiteral("25 - 12 - 2026");
    v.day = QStringLiteral("25");
    // Not the month of the date above: Septiembre is the longest Spanish month name, so it fills
    // the month box as far as a real document can.
    v.month = QStringLiteral("Septiembre");
    v.year = QStringLiteral("2026");
    v.customerName = QStringLiteral("DISTRIBUIDORA COMERCIAL DEL NORTE Y DEL SUR SOCIEDAD ANONIMA CERRADA");
    v.address = QStringLiteral("AV. REPUBLICA DE PANAMA 3591 OFICINA 401 SAN ISIDRO LIMA");
    v.ruc = QStringLiteral("20123456789");
    v.phone = QStringLiteral("01-4445566");
    v.fax = QStringLiteral("01-4445567");
    v.sellerName = QStringLiteral("MARIA FERNANDA GUTIERREZ DE LA CRUZ");
    v.orderNumber = QStringLiteral("OC-2026-000123");
    v.guideNumber = QStringLiteral("001-0001234");
    v.terms = PrintView::Terms::Credito;
    v.termsCaption = QStringLiteral("Letra");
    v.dueDate = QStringLiteral("25/01/2027");
    v.bank = QStringLiteral("BANCO DE CREDITO DEL PERU");
    // The three amounts agree: 1255474.58 + 238540.17 = 1494014.75, and the words below spell that
    // same total. Change them together.
    v.subtotal = QStringLiteral("1255474.58");
    v.tax = QStringLiteral("238540.17");
    v.total = QStringLiteral("1494014.75");
    v.currencyName = QStringLiteral("Dolares");
    v.symbol = QStringLiteral("$ ");
    v.words = QStringLiteral(
        "UN MILLON CUATROCIENTOS NOVENTA Y CUATRO MIL CATORCE Y 75/100 DOLARES AMERICANOS");
    v.withTax = true;
    v.servicesMode = services;
    // A short line, one with a long description and one with a two-digit number and an asterisk in
    // its text. The first is also the line that AFacturasUnitStaysOutOfTheDescription searches for
    // by its COLA and CAJA, so renaming it breaks that test.
    v.rows = {wideLine("1", "COLA", "CAJA X12"),
              wideLine("2", "GASEOSA DE COLA EN BOTELLA DE VIDRIO RETORNABLE DE UN LITRO", "UNIDADES"),
              wideLine("10", "MANTENIMIENTO PREVENTIVO DEL EQUIPO*REVISION DE LAS TUBERIAS Y DEL TANQUE", "SERV")};
    return v;
}

// Carries the fields of wideView over to the cash desk's own structure, so both families of forms
// are tried with the same widths. The date is the exception, written here with slashes.
CashDeskPrint::Sheet wideSheet()
{
    const PrintView v = wideView();
    CashDeskPrint::Sheet s;
    s.name = v.customerName;
    s.address = v.address;
    s.ruc = v.ruc;
    s.date = QStringLiteral("25/12/2026");
    s.number = v.number;
    s.typeName = v.typeName;
    s.subtotal = v.subtotal;
    s.tax = v.tax;
    s.total = v.total;
    s.currencyName = v.currencyName;
    s.credit = true;
    s.dueDate = v.dueDate;
    s.rows = v.rows;
    // The receipt's quantity column is 200 twips: two digits, as a cashier sells.
    for (QStringList& row : s.rows) row[3] = QStringLiteral("12");
    return s;
}

class PrintColumnsTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // Comes after the base SetUp, which prepares the installation the login belongs to.
        loginAs(QStringLiteral("ADMIN"), 1);
    }
};

}  // namespace

namespace {

using Layout = std::function<PrintLayout(const PrintView&)>;
// One form to try: the name identifies it in a failure and, with underscores for spaces, becomes
// its PDF file name, so names must stay distinct or one file would overwrite another.
struct FormCase {
    const char* name;
    Layout layout;
    // False for the guide alone. In services form the column test then looks for the total but not
    // for the line amount 148146.00.
    bool servicesLines = true;  // prints its lines in services form
};

// Every form of the document windows, on paper and on their previews.
std::vector<FormCase> everyForm()
{
    // The earlier preview takes its positions as an argument, so a fixed set is built here, and
    // the result does not depend on what a database stores.
    const Layout earlierPositions = [](const PrintView& d) {
        Positions at;
        const std::pair<const char*, Positions::Point> stored[] = {{"cliente", {2500, 300}},
                                                                   {"direccion", {2500, 600}},
                                                                   {"RUC", {5500, 600}},
                                                                   {"fecha", {10000, 1300}},
                                                                   {"detalle", {1000, 1900}}};
        for (const auto& [key, point] : stored) at.points.append(std::make_pair(QString::fromLatin1(key), point));
        return earlierPreviewInvoice(d, at);
    };
    // The entries are functions, not finished layouts: the database is asked for and the form laid
    // out when a test calls one, so the same list serves both the plain and the services view.
    return {
        {"factura", [](const PrintView& d) { return invoice(daz(), d, InvoiceColumns::Sales); }},
        {"factura de las guias", [](const PrintView& d) { return invoice(daz(), d, InvoiceColumns::Guides); }},
        {"factura de produccion", [](const PrintView& d) { return invoice(daz(), d, InvoiceColumns::Production); }},
        {"guia de remision", [](const PrintView& d) { return guide(daz(), d); }, false},
        {"boleta", [](const PrintView& d) { return receiptLayout(d); }},
        {"nota de pedido", [](const PrintView& d) { return orderNoteLayout(d); }},
        {"proforma", [](const PrintView& d) { return proformaLayout(d); }},
        {"vista de la boleta", [](const PrintView& d) { return receiptPreview(d); }},
        {"vista de la nota de pedido", [](const PrintView& d) { return orderNotePreview(d); }},
        {"vista de un documento", [](const PrintView& d) { return openDocumentPreview(d); }},
        {"vista de la factura", [](const PrintView& d) { return invoicePreview(d); }},
        {"vista de la proforma", [](const PrintView& d) { return proformaPreview(d); }},
        {"vista anterior de la factura", earlierPositions},
        {"factura anterior", [](const PrintView& d) { return earlierPrintedInvoice(d, 0); }},
        {"factura anterior con margen", [](const PrintView& d) { return earlierPrintedInvoice(d, 300); }},
    };
}

}  // namespace

TEST_F(PrintColumnsTest, EveryFormKeepsEachFieldInItsColumn)
{
    for (const bool services : {false, true}) {
        const PrintView view = wideView(services);
        for (const FormCase& form : everyForm()) {
            // Without this a failure inside the loops would not tell which form and mode it came
            // from.
            SCOPED_TRACE(std::string(form.name) + (services ? ", servicios" : ""));
            const PrintLayout layout = form.layout(view);
            // A refused layout ends the whole test here, because an empty page would have no
            // collisions and would pass the next check for nothing.
            ASSERT_TRUE(layout.ok) << layout.messages.join(u' ').toStdString();
            RecordingPrinter paper;
            drawLayout(layout, paper);
            // The collisions are joined into one text so that a failure lists each of them; an
            // empty text means there were none.
            EXPECT_EQ(paper.collisions().join(u'\n').toStdString(), "");
            // The figures are printed whole, however narrow their column.
            QStringList drawn;
            for (const PrintOp& op : paper.texts()) drawn << op.text;
            // The line break between texts keeps a split figure from passing: 148146.00 drawn as
            // 148 and 146.00 would read as two lines and not be found.
            const QString all = drawn.join(u'\n');
            QStringList figures = {view.total};
            // The total is required of each form in both modes, the line amount just where the
            // form prints its lines.
            if (!services || form.servicesLines) figures << QStringLiteral("148146.00");
            for (const QString& figure : figures)
                EXPECT_TRUE(all.contains(figure)) << figure.toStdString() << "\n" << all.toStdString();
        }
    }
}

// The page: a Factura's unit wider than its column no longer runs into the
// description beside it.
TEST_F(PrintColumnsTest, AFacturasUnitStaysOutOfTheDescription)
{
    RecordingPrinter paper;
    drawLayout(invoice(daz(), wideView(), InvoiceColumns::Sales), paper);
    // The list is held in a variable because unit and description point into it; looping over a
    // temporary would leave them dangling.
    const QList<PrintOp> texts = paper.texts();
    const PrintOp* unit = nullptr;
    const PrintOp* description = nullptr;
    for (const PrintOp& op : texts) {
        // The first match is kept, and the beginning of the text is enough, so a unit cut short to
        // fit its column is still found.
        if (!unit && op.text.startsWith(QStringLiteral("CAJA"))) unit = &op;
        if (!description && op.text.startsWith(QStringLiteral("COLA X 1 "))) description = &op;
    }
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(description, nullptr);
    // Both must be on the same row, or comparing their horizontal places would prove nothing.
    EXPECT_EQ(unit->y, description->y);
    // The unit's right edge plus the gap may reach the description but not pass it. A unit at 1000
    // that is 400 wide needs a description at 1400 plus the gap or further right.
    EXPECT_LE(unit->x + ColumnFit::textWidth(unit->text, unit->font) + ColumnFit::kGap, description->x);
    EXPECT_EQ(paper.collisions(), QStringList{});
}

TEST_F(PrintColumnsTest, TheCashDesksFormsAndThePointsTicketKeepEachFieldInItsColumn)
{
    using CashDeskPrint::Form;
    for (const Form form : {Form::Boleta, Form::SmallInvoice, Form::LargeInvoice, Form::Reprint}) {
        SCOPED_TRACE(int(form));
        // The cash desk's layouts take the page height from the caller, so A4 is given here.
        const PrintLayout layout = CashDeskPrint::layout(form, wideSheet(), a4Height());
        ASSERT_TRUE(layout.ok);
        RecordingPrinter paper;
        drawLayout(layout, paper);
        EXPECT_EQ(paper.collisions().join(u'\n').toStdString(), "");
    }
    PointsTicket ticket;
    ticket.date = QStringLiteral("25/12/2026");
    ticket.customerName = wideView().customerName;
    ticket.address = wideView().address;
    ticket.typeName = QStringLiteral("Factura");
    ticket.subtotal = wideView().subtotal;
    ticket.tax = wideView().tax;
    ticket.accumulated = QStringLiteral("1234567");
    ticket.consumed = QStringLiteral("123456");
    ticket.balance = QStringLiteral("1111111");
    ticket.earned = QStringLiteral("98765");
    // The check box changes which points lines the ticket carries, so unticked and ticked are both
    // drawn.
    for (const int search : {0, 1}) {
        SCOPED_TRACE(search);
        ticket.advancedSearch = search;
        RecordingPrinter paper;
        drawLayout(pointsTicketLayout(ticket), paper);
        EXPECT_EQ(paper.collisions().join(u'\n').toStdString(), "");
    }
}

// Not part of the suite: prints every form to PDF files in the folder named by
// MOSTRADOR_PDF_SALIDA (a shop's installation with MOSTRADOR_PDF_TIENDA), to be read back
// with a PDF reader of one's own.
TEST_F(PrintColumnsTest, DISABLED_EveryFormToPdf)
{
    const QString out = qEnvironmentVariable("MOSTRADOR_PDF_SALIDA");
    // Asking GoogleTest to run disabled tests is not enough: without a folder the test skips
    // itself and writes nothing.
    if (out.isEmpty()) GTEST_SKIP() << "MOSTRADOR_PDF_SALIDA names no folder";
    // It is enough that the variable is set, whatever its value. The parameter is changed before
    // the first layout is made, so it holds for all the files.
    if (qEnvironmentVariableIsSet("MOSTRADOR_PDF_TIENDA")) setParamLine(14, QStringLiteral("1"));
    auto toPdf = [&](const QString& name, const PrintLayout& layout) {
        // The printer belongs to this call and is destroyed at its end, so one PDF is finished
        // with before the next is opened.
        std::unique_ptr<DevicePrinter> pdf = DevicePrinter::pdf(out + u'/' + name + QStringLiteral(".pdf"));
        drawLayout(layout, *pdf);
        EXPECT_EQ(pdf->error(), QString()) << name.toStdString();
    };
    for (const bool services : {false, true})
        for (const FormCase& form : everyForm())
            toPdf(QString::fromUtf8(form.name).replace(u' ', u'_') + (services ? QStringLiteral("_servicios") : QString()),
                  form.layout(wideView(services)));
    using CashDeskPrint::Form;
    for (const Form form : {Form::Boleta, Form::SmallInvoice, Form::LargeInvoice, Form::Reprint})
        toPdf(QStringLiteral("caja_%1").arg(int(form)), CashDeskPrint::layout(form, wideSheet(), a4Height()));
}
