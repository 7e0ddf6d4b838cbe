// The registers' hand-overs on the windows' side: a listed document copied into the
// sales window as a new, unsaved document of the type the window shows (its customer,
// seller, currency and lines; the window's tax rate and store column untouched), and
// each register's print run through its report over the scratch rows its map wrote.
#include "documents/window_fixture.h"
#include "registers/register_print.h"
#include "registers/register_viewer.h"

#include "print/reports.h"
#include "support/sale_rows.h"

using namespace WindowFixture;
using Registers::DocTable;
using Registers::ListedDoc;

namespace {

class RegisterCopyTest : public PrintingWindowTest {
protected:
    RegisterCopyTest()
        : PrintingWindowTest({.customers = Customers::WithAnaRojas,
                              .products = {{"P1", "CUADERNO", 2000}, {"P2", "LAPIZ", 150}}})
    {
    }
    void SetUp() override
    {
        PrintingWindowTest::SetUp();
        plainSalesSettings();
        Db::exec(daz(), QStringLiteral("UPDATE articulos SET marca = 'ALPHA'"));
    }
    // A Factura of frm_busq_venta, with `count` lines, for customer 7 and seller 1.
    static qint64 invoice(int count)
    {
        std::vector<Line> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(SaveFixture::line(QStringLiteral("P1"), QStringLiteral("CUADERNO %1").arg(i + 1),
                                              1000 * (i + 1), 2000));
        DocumentState doc = SaveFixture::document(DocType::Factura, lines);
        doc.header.customer.id = QStringLiteral("7");
        const DocumentSave::Result r =
            DocumentSave::run(daz(), *profileOf(Win::frm_busq_venta), doc, DocumentSave::inputFromState(doc));
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return r.number;
    }
    // A register's print of the list `sql` reads, as its "&Imprimir" runs it: the scratch
    // rows of its map, then its report on the recording printer. The rows listed.
    int printList(Registers::PrintMapKind kind, const char* sql)
    {
        Registers::PrintInput list;
        list.startDate = QStringLiteral("01/03/2026");
        list.endDate = QStringLiteral("31/03/2026");
        Db::TextRead how;
        how.columns = &list.fields;
        Db::readText(daz(), QString::fromLatin1(sql), QStringLiteral("lista"), how, [&](const Db::TextRow& r) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i) cells << r.text(i);
            list.rows << cells;
        });
        const Registers::PrintSpec spec = Registers::printSpec(kind);
        const Registers::PrintOutcome filled = Registers::fillScratch(daz(), spec, list);
        EXPECT_TRUE(filled.ok) << filled.texts().join(u'|').toStdString();
        printer->clear();
        Reports::Request request;
        request.reportFile = spec.reportFile;
        request.variant = spec.variant;
        request.action = Reports::Action::Printer;
        request.params = Registers::printParams(list);
        const Reports::Result r = Reports::run(request);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.rows, int(list.rows.size()));
        return r.rows;
    }
};

}  // namespace

TEST_F(RegisterCopyTest, TheSalesWindowTakesTheListedDocumentAsANewOneAndKeepsItsOwnBoxes)
{
    const qint64 number = invoice(3);
    // A receipt of the same number, stored by the order window: never part of the copy.
    DocumentState other = SaleRows::document(DocType::Boleta, QDate(2026, 3, 5), QStringLiteral("9"), QString(),
                                             {SaleRows::line(QStringLiteral("P2"), QStringLiteral("LAPIZ"), 9, 150)});
    other.header.currency = Currency::Dolares;
    SaleRows::store(daz(), Win::frm_busq_orden, other, number);
    const QString before = rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta ORDER BY rid"));

    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    w->Show();
    chooseType(w, QStringLiteral("Boleta"));
    const QString taxRate = text(w, "Text22");

    const Registers::CopyOutcome copy = Registers::copyOf(
        daz(), ListedDoc{.table = DocTable::Sales, .code = "FA", .type = DocType::Factura, .number = number});
    ASSERT_TRUE(copy.ok) << copy.texts().join(u'|').toStdString();
    auto* target = dynamic_cast<DocumentCopyTarget*>(Forms::get(Win::frm_busq_venta));
    ASSERT_NE(target, nullptr);
    messages->clear();
    const Outcome out = target->takeCopy(copy.copy);
    EXPECT_TRUE(out.ok) << out.texts().join(u'|').toStdString();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();

    // A new Boleta, the window's type, with the invoice's customer, seller and lines.
    EXPECT_EQ(w->document().header.type, DocType::Boleta);
    EXPECT_FALSE(w->document().stored);
    EXPECT_EQ(w->document().flags.save, SaveMark::Pending);
    EXPECT_EQ(text(w, "Text18"), QStringLiteral("grabar"));
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("Ana Rojas"));
    EXPECT_EQ(w->document().header.customer.id, QStringLiteral("7"));
    EXPECT_EQ(box<QComboBox>(w, "Combo5")->currentText(), QStringLiteral("Luis Paz"));
    ASSERT_EQ(w->document().lines.size(), 3u);
    auto* grid = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grid->TextMatrix(row, 1), QStringLiteral("CUADERNO %1").arg(row));
        EXPECT_EQ(grid->TextMatrix(row, 3).toDouble(), row);
        // The store column holds no brand.
        EXPECT_NE(grid->TextMatrix(row, 2), QStringLiteral("ALPHA"));
    }
    // The tax rate stays the window's: the line count never goes there.
    EXPECT_EQ(text(w, "Text22"), taxRate);
    // Nothing was saved by the copy.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta ORDER BY rid")), before);

    // The copy of the receipt sharing the number carries its own line only.
    const Registers::CopyOutcome receipt = Registers::copyOf(
        daz(), ListedDoc{.table = DocTable::Sales, .code = "B", .type = DocType::Boleta, .number = number});
    ASSERT_TRUE(receipt.ok);
    ASSERT_EQ(receipt.copy.lines.size(), 1u);
    EXPECT_EQ(receipt.copy.lines[0].article, QStringLiteral("LAPIZ"));
    EXPECT_EQ(receipt.copy.currency, Currency::Dolares);
}

// Each register's print: the scratch rows of its map, then its report over them.
TEST_F(RegisterCopyTest, EveryRegistersReportPrintsTheRowsItsMapWrote)
{
    invoice(2);
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia, nombre_cliente, moneda, total, fecha_tex) "
                                   "VALUES ('GR', 12, 'Ana Rojas', 'Soles', 30, '03/12/2026')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_compra (nro_doc, tipo_doc, subtotal, igv, total, moneda) VALUES "
                                   "(5, 'F', 40, 7.2, 47.2, 'Soles')"));
    struct Case {
        Registers::PrintMapKind kind;
        const char* sql;
        QString shown;  // a text the report prints
    };
    const Case cases[] = {
        {Registers::PrintMapKind::Sales, "SELECT * FROM consul_ventas1", "Ana Rojas"},
        {Registers::PrintMapKind::Guides, "SELECT * FROM gr_ventas", "03/12/2026"},
        {Registers::PrintMapKind::AllColumns, "SELECT * FROM consul_ventas1", "20100"},
        {Registers::PrintMapKind::Simple, "SELECT * FROM consul_ventas", "FA"},
        {Registers::PrintMapKind::OrderNotes, "SELECT * FROM consul_ventas1", "FA"},
        // Its amounts with their two decimals, as the list shows them.
        {Registers::PrintMapKind::Purchases, "SELECT * FROM consul_compras1", "47.20"},
        {Registers::PrintMapKind::SalesLines, "SELECT * FROM consul_detventa1", "Del 01/03/2026 al 31/03/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_GE(printList(c.kind, c.sql), 1);
        EXPECT_TRUE(printer->textsOnPage(1).contains(c.shown)) << printer->textsOnPage(1).join(u'|').toStdString();
        EXPECT_EQ(printer->collisions(), QStringList{});
    }
}

// The registers' printed lists read their amounts as the lists show them, with two
// decimals, a zero tax too; and their days as dates.
TEST_F(RegisterCopyTest, TheRegistersPrintedListsKeepTheCents)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, nombre_cliente, id_cliente, moneda, subtotal, "
                                   "igv, total, fecha_tex, estado) VALUES ('FA', 31, 'Ana Rojas', '7', 'Soles', 20, "
                                   "3.8, 23.8, '05/03/2026', '')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_compra (nro_doc, tipo_doc, subtotal, igv, total, moneda) VALUES "
                                   "(6, 'B', 12.5, 0, 12.5, 'Soles')"));
    const struct {
        Registers::PrintMapKind kind;
        const char* sql;
        QStringList amounts;  // one listed row's, in the order printed
    } cases[] = {
        {Registers::PrintMapKind::Sales, "SELECT * FROM consul_ventas1 WHERE nro_doc = 31",
         {"05/03/2026", "FA", "31", "Ana Rojas", "20100", "Soles", "20.00", "3.80", "23.80"}},
        {Registers::PrintMapKind::AllColumns, "SELECT * FROM consul_ventas1 WHERE nro_doc = 31",
         {"05/03/2026", "31", "Ana Rojas", "20100", "Soles", "20.00", "3.80", "23.80"}},
        {Registers::PrintMapKind::Simple, "SELECT * FROM consul_ventas WHERE nro_doc = 31",
         {"05/03/2026", "FA", "31", "Soles", "23.80"}},
        {Registers::PrintMapKind::Purchases, "SELECT * FROM consul_compras1 WHERE nro_doc = 6",
         {"6", "B ", "12.50", "0.00", "12.50", "Soles"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ASSERT_EQ(printList(c.kind, c.sql), 1);
        QStringList texts = printer->textsOnPage(1);
        // Between the headings and the page's foot: the one row.
        const qsizetype first = texts.indexOf(c.amounts.front());
        ASSERT_GE(first, 0) << texts.join(u'|').toStdString();
        EXPECT_EQ(texts.mid(first, c.amounts.size()), c.amounts) << texts.join(u'|').toStdString();
    }
}
