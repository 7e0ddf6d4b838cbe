// The cash desk's paper from the window: a bill prints as it is saved, on the form its
// type asks for (the invoice after "desea impresion normal?"), under the number the
// save took; "Volver a Imprimir" reprints a billed document called back, unless it was
// annulled since; a printer failure is said once and leaves the window as it was.
#include "base/state.h"
#include "data/db.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save/save.h"
#include "documents/save_fixture.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "print/printer.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

using namespace Documents;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// A printer that fails at its first text, as a printer gone offline does.
class FailingPrinter : public RecordingPrinter {
protected:
    void draw(const PrintOp& op) override
    {
        if (op.kind == PrintOp::Text) throw std::runtime_error("printer offline");
        RecordingPrinter::draw(op);
    }
};

class CashDeskPrintWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("CAJA"), 4);
        g.variante_ventas = 0;
        g.alerta_stock_minimo = 0;
        Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIRUC, CLIDIRE) "
                                       "VALUES (1, 'Ana Rojas', '20100', 'Jr. Lima 1')"));
        Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz')"));
        SaveFixture::product(QStringLiteral("P3"), QStringLiteral("LAPIZ"), QStringLiteral("5"), QStringLiteral("50"));
        usePrinter(std::make_unique<RecordingPrinter>());
    }
    void TearDown() override
    {
        setPrinter(nullptr);
        InstallationTest::TearDown();
    }
    void usePrinter(std::unique_ptr<RecordingPrinter> p)
    {
        printer = p.get();
        setPrinter(std::move(p));
    }

    // An order of two pencils at 5.90 of `type` waiting as order 2, loaded at the desk.
    DocumentWindow* deskWithOrder(DocType type)
    {
        DocumentState order = SaveFixture::document(type, {SaveFixture::line("P3", "LAPIZ", 2000, 590)});
        order.header.customer.address = QStringLiteral("Jr. Lima 1");
        order.header.customer.ruc = QStringLiteral("20100");
        EXPECT_TRUE(CashDeskOrders::send(daz(), 2, QString(), order).ok);
        DocumentWindow* w = WindowFixture::cashDeskOnFirstOrder();
        messages->clear();
        return w;
    }
    QStringList printed() const
    {
        QStringList out;
        for (const PrintOp& op : printer->texts()) out << QStringLiteral("%1,%2 %3").arg(op.x).arg(op.y).arg(op.text);
        return out;
    }

    RecordingPrinter* printer = nullptr;
};

}  // namespace

// A bill prints as it is saved: the type picks the form, the number is the saved one.
TEST_F(CashDeskPrintWindowTest, TheBillPrintsOnTheFormItsTypeAsksForUnderItsSavedNumber)
{
    struct Case {
        DocType type;
        std::optional<int> answer;  // to "desea impresion normal?"
        QStringList expected;       // empty: nothing printed
    };
    // The clock's day as the date box shows it; the Facturas counted 1, 2, 3; an order
    // carries no unit of measure, and an empty cell leaves no mark.
    const Case cases[] = {
        {DocType::Boleta,
         std::nullopt,
         {"1600,1300 Ana Rojas", "1600,1600 Jr. Lima 1", "7200,1600 10 - 03 - 2026", "4000,1000 1", "700,2300 2",
          "1500,2300 LAPIZ", "6700,2300 5.90", "8100,2300 11.80", "7900,4700 11.80  Soles"}},
        {DocType::Factura,
         Msg::Yes,
         {"1600,1900 Ana Rojas", "1700,2300 Jr. Lima 1", "1700,2700 20100", "9300,2700 10 - 03 - 2026", "4000,1000 1",
          "800,3400 2", "2300,3400 LAPIZ", "9200,3400 5.90", "10600,3400 11.80", "10000,7300 9.92", "10000,7600 1.88",
          "10000,7900 11.80  Soles"}},
        {DocType::Factura,
         Msg::No,
         {"1800,2500 Ana Rojas", "1800,2900 Jr. Lima 1", "1800,3300 20100", "9400,3300 10 - 03 - 2026", "4000,800 2",
          "800,4200 2", "2300,4200 LAPIZ", "9200,4200 5.90", "10600,4200 11.80", "10300,14900 9.92", "10300,15200 1.88",
          "10300,15500 11.80"}},
        {DocType::Factura, Msg::Cancel, {}},
        {DocType::Ticket, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(displayName(c.type).toStdString() + " " + std::to_string(c.answer.value_or(0)));
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_venta"));
        Db::exec(daz(), QStringLiteral("DELETE FROM en_caja"));
        DocumentWindow* w = deskWithOrder(c.type);
        ASSERT_TRUE(w);
        printer->clear();
        if (c.answer) messages->answer(*c.answer);
        w->runHandler(QStringLiteral("Command29"));
        QStringList expectedTexts{DocumentSave::savedNotice(c.type, SaveFixture::rows(QStringLiteral("SELECT nro_doc FROM doc_venta")).toLongLong())};
        if (c.answer) {
            expectedTexts << QStringLiteral("desea impresion normal?");
            EXPECT_EQ(messages->shown().back().title, QStringLiteral("ADVERTENCIA"));
        }
        EXPECT_EQ(messages->texts(), expectedTexts);
        const QStringList got = printed();
        EXPECT_EQ(got, c.expected) << got.join(u'\n').toStdString();
        EXPECT_EQ(printer->documentsEnded(), c.expected.isEmpty() ? 0 : 1);
        Forms::unload(Win::frm_busq_venta1);
    }
}

// The unit column of the cash desk reads the unit sold: loose units as "unid" on the
// narrow boleta, a package as no unit at all, never the stored kind "medida"; and the
// article prints at its own place, a blank apart from the unit.
TEST_F(CashDeskPrintWindowTest, TheUnitColumnShowsTheUnitSoldNeverTheWordMedida)
{
    Line box = SaveFixture::line("P3", "LAPIZ", 2000, 590);
    box.measureKind = QStringLiteral("medida");
    Line loose = SaveFixture::line("P4", "CUADERNO", 3000, 100);
    loose.measureKind = QStringLiteral("unidades");
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), SaveFixture::document(DocType::Boleta, {box, loose})).ok);
    DocumentWindow* w = WindowFixture::cashDeskOnFirstOrder();
    ASSERT_TRUE(w);
    auto* grid = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(0, 10), QStringLiteral("Unid. medida"));
    EXPECT_EQ(grid->TextMatrix(1, 10), QString());
    EXPECT_EQ(grid->TextMatrix(2, 10), QStringLiteral("unidades"));
    messages->clear();
    printer->clear();
    w->runHandler(QStringLiteral("Command29"));
    const QStringList got = printed();
    EXPECT_TRUE(got.contains(QStringLiteral("900,2600 unid"))) << got.join(u'\n').toStdString();
    EXPECT_TRUE(got.contains(QStringLiteral("1500,2300 LAPIZ"))) << got.join(u'\n').toStdString();
    for (const QString& text : got) EXPECT_FALSE(text.contains(QStringLiteral("medida"))) << text.toStdString();
    // The package's line prints nothing in the unit column.
    for (const QString& text : got) EXPECT_FALSE(text.startsWith(QStringLiteral("900,2300"))) << text.toStdString();
}

TEST_F(CashDeskPrintWindowTest, VolverAImprimirReprintsACalledBackInvoiceWithItsSubTotalAndIgvWithoutAsking)
{
    DocumentWindow* w = deskWithOrder(DocType::Factura);
    ASSERT_TRUE(w);
    messages->answer(Msg::Yes);
    w->runHandler(QStringLiteral("Command29"));
    ASSERT_EQ(SaveFixture::rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta")), QStringLiteral("F|1"));

    w->runHandler(QStringLiteral("Command24"));
    w->control<QComboBox>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("Factura"));
    w->control<QLineEdit>(QStringLiteral("Text34"))->setText(QStringLiteral("1"));
    w->runHandler(QStringLiteral("Command1"));
    auto* reprint = w->control<QPushButton>(QStringLiteral("Command30"));
    ASSERT_TRUE(reprint);
    EXPECT_EQ(reprint->text(), QStringLiteral("Volver a Imprimir"));
    EXPECT_TRUE(reprint->isVisibleTo(w));
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command32"))->isVisibleTo(w));

    messages->clear();
    printer->clear();
    reprint->click();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    const QStringList got = printed();
    for (const char* expected :
         {"4000,1000 1", "1600,1300 Ana Rojas", "700,2300 2", "1500,2300 LAPIZ", "8100,2300 11.80",
          "4400,5700 Sub Total : 9.92", "4400,6000 IGV :     1.88", "7900,4700 11.80  Soles"})
        EXPECT_TRUE(got.contains(QString::fromLatin1(expected))) << expected << "\n" << got.join(u'\n').toStdString();
    EXPECT_EQ(printer->documentsEnded(), 1);

    // Annulled, it is not printed again: its paper would pass for a valid invoice.
    messages->clear();
    messages->answer(Msg::Yes);
    w->runHandler(QStringLiteral("Command25"));
    ASSERT_EQ(SaveFixture::rows(QStringLiteral("SELECT estado FROM doc_venta")), QStringLiteral("anulado"));
    for (const char* button : {"Command30", "Command32"}) {
        SCOPED_TRACE(button);
        messages->clear();
        printer->clear();
        w->runHandler(QString::fromLatin1(button));
        EXPECT_EQ(messages->texts(), QStringList{"El documento está anulado: no se imprime."});
        EXPECT_TRUE(printer->ops().isEmpty());
    }
}

// A bill on credit says so on each form, with the due date its condition gave, and so
// does its reprint; annulled, its one bill leaves the portfolio. Paid or owed, the
// cash takes only what was paid.
TEST_F(CashDeskPrintWindowTest, ABillOnCreditPrintsItsDueDateAndItsAnnulmentRemovesItsBill)
{
    struct Case {
        DocType type;
        std::optional<int> answer;  // to "desea impresion normal?"
        const char* payment;        // where "PAGO : CREDITO" prints
        const char* due;            // and the due date
    };
    const Case cases[] = {
        {DocType::Boleta, std::nullopt, "1600,1900 PAGO : CREDITO", "4000,1900 VENCIM : 09/04/2026"},
        {DocType::Factura, Msg::Yes, "1700,3050 PAGO : CREDITO", "4100,3050 VENCIM : 09/04/2026"},
        {DocType::Factura, Msg::No, "1800,3700 PAGO : CREDITO", "4200,3700 VENCIM : 09/04/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(displayName(c.type).toStdString() + " " + std::to_string(c.answer.value_or(0)));
        DocumentWindow* w = deskWithOrder(c.type);
        ASSERT_TRUE(w);
        auto* customers = w->control<QComboBox>(QStringLiteral("Combo6"));
        customers->setEditText(QStringLiteral("Ana Rojas"));
        Q_EMIT customers->activated(customers->findText(QStringLiteral("Ana Rojas")));
        w->control<QAbstractButton>(QStringLiteral("Option2"))->click();
        auto* condition = w->control<QComboBox>(QStringLiteral("Combo2"));
        condition->setCurrentIndex(condition->findText(QStringLiteral("credito 30 dias")));
        Q_EMIT condition->activated(condition->currentIndex());
        printer->clear();
        if (c.answer) messages->answer(*c.answer);
        w->press(QStringLiteral("Command29"));
        const qint64 number =
            SaveFixture::rows(QStringLiteral("SELECT max(nro_doc) FROM doc_venta WHERE tipo_doc = '") +
                              code(c.type, CodeSet::OneLetter) + u'\'')
                .toLongLong();
        ASSERT_EQ(messages->texts().value(0), DocumentSave::savedNotice(c.type, number));
        QStringList got = printed();
        EXPECT_TRUE(got.contains(QString::fromLatin1(c.payment))) << got.join(u'\n').toStdString();
        EXPECT_TRUE(got.contains(QString::fromLatin1(c.due))) << got.join(u'\n').toStdString();
        const QString billKey = QStringLiteral(" FROM credito WHERE tipo_doc = '%1' AND nro_doc = %2")
                                    .arg(code(c.type, CodeSet::OneLetter))
                                    .arg(number);
        EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT monto, fecha1, estpago") + billKey),
                  QStringLiteral("11.8|09 - 04 - 2026|Pendiente"));
        EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT count(*) FROM caja")), QStringLiteral("0"));

        // Called back, the reprint says it too.
        w->press(QStringLiteral("Command24"));
        w->control<QComboBox>(QStringLiteral("Combo1"))->setCurrentText(displayName(c.type));
        w->control<QLineEdit>(QStringLiteral("Text34"))->setText(QString::number(number));
        w->press(QStringLiteral("Command1"));
        printer->clear();
        w->control<QPushButton>(QStringLiteral("Command30"))->click();
        got = printed();
        EXPECT_TRUE(got.contains(QStringLiteral("1600,1900 PAGO : CREDITO"))) << got.join(u'\n').toStdString();
        EXPECT_TRUE(got.contains(QStringLiteral("4000,1900 VENCIM : 09/04/2026"))) << got.join(u'\n').toStdString();

        messages->clear();
        messages->answer(Msg::Yes);
        w->press(QStringLiteral("Command25"));
        EXPECT_EQ(messages->texts().value(1), QStringLiteral("Operacion terminada"));
        EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT count(*)") + billKey), QStringLiteral("0"));
        EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT count(*) FROM caja")), QStringLiteral("0"));
        Db::exec(daz(), QStringLiteral("DELETE FROM en_caja"));
        Forms::unload(Win::frm_busq_venta1);
    }
}

TEST_F(CashDeskPrintWindowTest, APrinterFailureIsSaidOnceAndTheWindowKeepsItsBill)
{
    DocumentWindow* w = deskWithOrder(DocType::Boleta);
    ASSERT_TRUE(w);
    usePrinter(std::make_unique<FailingPrinter>());
    // "solo Imprimir", hidden as designed, pressed as the bill's save presses it.
    w->runHandler(QStringLiteral("Command32"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("se detecto error en la impresion")});
    EXPECT_EQ(printer->documentsKilled(), 1);
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(w->document().lines.size(), 1u);
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Text41"))->text(), QStringLiteral("Ana Rojas"));
    EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("0"));
}
