// The header and totals of the document windows as the user drives them: the layout
// each type gives the sub-total, tax and payment boxes and the tax switch, "Sin IGV" /
// "Con IGV", the installation's IGV rate, the currency box with the lines turned into
// soles, and a stored document shown with the figures it was saved with.
#include "base/files.h"
#include "base/state.h"
#include "documents/model/document_currency.h"
#include "documents/panels/document_panels.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "values/money_text.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class HeaderTotalsTest : public WindowTest {
protected:
    HeaderTotalsTest() : WindowTest({.products = {{"P1", "CUADERNO", 1000}}}) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        g.tipo_instalacion = QStringLiteral("0");
        Db::exec(daz(), QStringLiteral("UPDATE articulos SET PV = 10, grupo = 'UTILES', mostrar = 1 WHERE id_articulo = 'P1'"));
    }

    static DocumentWindow* open(const WindowName& name)
    {
        Forms::show(name);
        return dynamic_cast<DocumentWindow*>(Forms::loaded(name));
    }
    static bool shown(Form* w, const char* name)
    {
        QWidget* c = w->control<QWidget>(QString::fromLatin1(name));
        return c && c->isVisibleTo(w);
    }
    // A line of CUADERNO at `price` typed over the price the search gives.
    void sell(DocumentWindow* w, const QString& price)
    {
        type(w, "txtbusqueda", QStringLiteral("CUAD"));
        w->press(QStringLiteral("cmdbuscar"));
        ASSERT_FALSE(w->found().empty());
        w->acceptFound(0);
        type(w, "Text11", QStringLiteral("1"));
        type(w, "Text29", price);
        w->press(QStringLiteral("Command23"));
        ASSERT_EQ(w->document().lines.size(), 1u) << messages->texts().join(u'|').toStdString();
    }
    static QString totalsShown(Form* w)
    {
        return text(w, "Text6") + u' ' + text(w, "Text7") + u' ' + text(w, "Text8");
    }
};

}  // namespace

TEST_F(HeaderTotalsTest, EachTypeLaysOutTheTaxTheSubTotalThePaymentAndTheTaxSwitch)
{
    struct Step {
        const char* type;  // chosen in the type list; nullptr: as the window opens
        bool subTotal, tax, payment, taxSwitch;
    };
    struct Case {
        const WindowName* window;
        const char* installation;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {&Win::frm_busq_venta,
         "0",
         {{nullptr, true, true, true, false},
          {"Boleta", false, false, false, false},
          {"Guia", false, false, false, true},  // the tax line stays as the Boleta left it
          {"Factura", true, true, true, true}}},  // the switch, once shown, stays
        {&Win::frm_busq_venta, "1", {{nullptr, true, true, false, false}}},  // no terms past the first kind
        {&Win::frm_busq_venta2,
         "0",
         {{nullptr, true, true, true, false},
          {"Proforma", false, false, false, true},
          {"Nota de Pedido", false, false, false, true}}},
        {&Win::frm_busq_venta3, "0", {{nullptr, false, false, false, false}, {"Boleta", false, false, false, false}}},
        {&Win::frm_busq_venta3, "1", {{nullptr, true, true, false, false}, {"Guia", false, true, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->name() + std::string(" tipo_instalacion ") + c.installation);
        g.tipo_instalacion = QString::fromLatin1(c.installation);
        DocumentWindow* w = open(*c.window);
        ASSERT_TRUE(w);
        // The currency box and its letter fit the screen of the front desk.
        EXPECT_LE(w->minimumSizeHint().width(), 1366);
        EXPECT_LE(w->minimumSizeHint().height(), 768);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.type ? s.type : "al abrir");
            if (s.type) chooseType(w, QString::fromLatin1(s.type));
            EXPECT_EQ(shown(w, "Text6"), s.subTotal);
            EXPECT_EQ(shown(w, "Label15"), s.subTotal);
            EXPECT_EQ(shown(w, "Text7"), s.tax);
            EXPECT_EQ(shown(w, "Label16"), s.tax);
            EXPECT_TRUE(shown(w, "Text8"));
            EXPECT_EQ(shown(w, "Option1"), s.payment);
            EXPECT_EQ(shown(w, "Option2"), s.payment);
            EXPECT_EQ(shown(w, "Frame11"), s.taxSwitch);
        }
        Forms::unload(*c.window);
    }
    // The warehouse guide lays out a guide whatever the list shows: no terms, no switch.
    g.tipo_instalacion = QStringLiteral("0");
    DocumentWindow* guide = open(Win::frm_GR_ALMACEN);
    EXPECT_FALSE(shown(guide, "Option1"));
    EXPECT_FALSE(shown(guide, "Option2"));
}

TEST_F(HeaderTotalsTest, SinIgvHidesTheTaxAndConIgvShowsItOnAnyType)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    sell(w, QStringLiteral("10"));
    EXPECT_EQ(totalsShown(w), QStringLiteral("10.00 1.90 11.90"));
    w->press(QStringLiteral("Command33"));  // "&Opciones" brings the switch
    ASSERT_TRUE(shown(w, "Frame11"));
    box<QRadioButton>(w, "Option5")->click();
    EXPECT_FALSE(shown(w, "Text7"));
    EXPECT_FALSE(shown(w, "Label16"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("10.00"));
    box<QRadioButton>(w, "Option6")->click();
    EXPECT_TRUE(shown(w, "Text7"));
    EXPECT_EQ(totalsShown(w), QStringLiteral("10.00 1.90 11.90"));

    // A Boleta hides the tax line; "Con IGV" shows it with the tax, and it is saved so.
    chooseType(w, QStringLiteral("Factura"));
    box<QRadioButton>(w, "Option5")->click();
    chooseType(w, QStringLiteral("Boleta"));
    EXPECT_FALSE(shown(w, "Text7"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("10.00"));
    box<QRadioButton>(w, "Option6")->click();
    EXPECT_TRUE(shown(w, "Text7"));
    EXPECT_EQ(text(w, "Text7"), QStringLiteral("1.90"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("11.90"));
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, subtotal, igv, total FROM doc_venta")),
              QStringLiteral("BO|10|1.9|11.9"))
        << rows(QStringLiteral("SELECT tipo_doc, subtotal, igv, total FROM doc_venta")).toStdString() << messages->texts().join(u'|').toStdString();
}

TEST_F(HeaderTotalsTest, TheInstallationsIgvRateIsShownAndReadByEveryFigure)
{
    struct Case {
        const char* file;  // igv.txt in the data folder; nullptr: none
        const char* rateShown;
        const char* figures;
        const char* stored;
        QStringList messages;
    };
    const Case cases[] = {
        {nullptr, "0.19", "10.00 1.90 11.90", "FA|10|1.9|11.9", {}},
        {" 0.18 ", "0.18", "10.00 1.80 11.80", "FA|10|1.8|11.8", {}},
        {"0.185", "0.185", "10.00 1.85 11.85", "FA|10|1.85|11.85", {}},
        {"18%", "0.19", "10.00 1.90 11.90", "FA|10|1.9|11.9",
         {QStringLiteral("El archivo igv.txt no tiene una tasa del IGV entre 0 y 1; se usa 0.19.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "sin archivo");
        removeSetting(SharedSettings::File::Tax);
        if (c.file) writeSetting(SharedSettings::File::Tax, {QString::fromLatin1(c.file)});
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_venta"));
        messages->clear();
        DocumentWindow* w = open(Win::frm_busq_venta);
        QStringList shownAtOpening = messages->texts();
        shownAtOpening.removeAll(rateMissingMessage());
        EXPECT_EQ(shownAtOpening, c.messages);
        sell(w, QStringLiteral("10"));
        EXPECT_EQ(totalsShown(w), QString::fromLatin1(c.figures));
        // Shown in the options panel, where it cannot be typed over.
        w->toolbarCommand(QStringLiteral("Opciones"));
        EXPECT_TRUE(shown(w, "Frame4"));
        EXPECT_TRUE(shown(w, "Text22"));
        EXPECT_FALSE(box(w, "Text22")->isEnabled());
        EXPECT_EQ(text(w, "Text22"), QString::fromLatin1(c.rateShown));
        w->press(QStringLiteral("Command29"));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, subtotal, igv, total FROM doc_venta")),
                  QString::fromLatin1(c.stored))
            << rows(QStringLiteral("SELECT tipo_doc, subtotal, igv, total FROM doc_venta")).toStdString()
            << messages->texts().join(u'|').toStdString();
        Forms::unload(Win::frm_busq_venta);
    }
}

TEST_F(HeaderTotalsTest, ADollarDocumentsLinesTurnIntoSolesOnce)
{
    writeSetting(SharedSettings::File::Rate, {QStringLiteral("3.48")});
    DocumentWindow* w = open(Win::frm_busq_venta);
    auto* currency = box<QComboBox>(w, "Combo3");
    ASSERT_TRUE(shown(w, "Combo3"));
    currency->setCurrentText(QStringLiteral("Dolares"));
    Q_EMIT currency->activated(currency->currentIndex());
    sell(w, QStringLiteral("10"));  // soles, into dollars at 3.48
    auto* grid = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("2.87"));
    EXPECT_EQ(totalsShown(w), QStringLiteral("2.87 0.55 3.42"));
    EXPECT_FALSE(currency->isEnabled());  // the first line fixed the currency

    // "S" and Enter in the currency letter: the line is back at its own price, in soles.
    ASSERT_TRUE(shown(w, "Text33"));
    messages->clear();
    type(w, "Text33", QStringLiteral("D"));
    enter(box(w, "Text33"));  // only "S" converts
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("2.87"));
    type(w, "Text33", QStringLiteral("S"));
    enter(box(w, "Text33"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("10.00"));
    EXPECT_EQ(grid->TextMatrix(1, 7), QStringLiteral("10.00"));
    EXPECT_EQ(currency->currentText(), QStringLiteral("Soles"));
    EXPECT_EQ(totalsShown(w), QStringLiteral("10.00 1.90 11.90"));
    // Once: a second press converts nothing and says so.
    enter(box(w, "Text33"));
    EXPECT_EQ(messages->texts(), QStringList{alreadyInSolesMessage()});
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("10.00"));
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(rows(QStringLiteral("SELECT moneda, total FROM doc_venta")), QStringLiteral("Soles|11.9"));
    EXPECT_EQ(rows(QStringLiteral("SELECT precio_unit, importe FROM det_doc_venta")), QStringLiteral("10|10"))
        << rows(QStringLiteral("SELECT precio_unit, importe FROM det_doc_venta")).toStdString();
}

TEST(LinesToSoles, EachLineFromItsOwnCurrencyAtTheFullRate)
{
    const Totals::Decimal rate{3'481'234};
    struct Case {
        const char* what;
        QChar letter;
        std::optional<OwnPrice> own;
        Cents price, discount;  // in dollars, as the line holds them
        Cents solesPrice, solesDiscount;
    };
    const Case cases[] = {
        {"priced in dollars", u'D', OwnPrice{10'000'00, 100}, 10'000'00, 100, 34'812'34, 348},
        {"priced in soles: its own price again", u'S', OwnPrice{100'00, 0}, 28'73, 0, 100'00, 0},
        {"read back from a stored document", u'S', std::nullopt, 28'73, 0, 100'02, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentState doc;
        doc.header.currency = Currency::Dolares;
        Line l;
        l.quantity = {2'000};
        l.unitPrice = c.price;
        l.discount = c.discount;
        l.priceCurrency = c.letter;
        l.ownPrice = c.own;
        doc.lines = {l};
        ASSERT_TRUE(linesToSoles(doc, rate).ok);
        EXPECT_EQ(doc.header.currency, Currency::Soles);
        EXPECT_EQ(doc.lines[0].unitPrice, c.solesPrice);
        EXPECT_EQ(doc.lines[0].discount, c.solesDiscount);
        const Outcome again = linesToSoles(doc, rate);
        EXPECT_EQ(again.messages, QStringList{alreadyInSolesMessage()});
        EXPECT_EQ(doc.lines[0].unitPrice, c.solesPrice);
    }
    DocumentState noRate;
    noRate.header.currency = Currency::Dolares;
    noRate.lines = {Line{}};
    EXPECT_EQ(linesToSoles(noRate, {}).messages, QStringList{LineMessages::zeroRate});
    EXPECT_EQ(noRate.header.currency, Currency::Dolares);
}

TEST_F(HeaderTotalsTest, TheSalesWindowsListTheProductsBelowTheirMinimumAsTheyOpen)
{
    g.alerta_stock_minimo = 1;
    struct Case {
        const WindowName* window;
        const char* minimum;  // of P1, whose stock is 50
        bool listed;
    };
    const Case cases[] = {{&Win::frm_busq_venta, "60", true},  {&Win::frm_busq_venta2, "60", true},
                          {&Win::frm_busq_venta3, "60", true}, {&Win::frm_busq_venta, "10", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->name() + std::string(" minimo ") + c.minimum);
        Db::exec(daz(), QStringLiteral("UPDATE articulos SET stock_min = ? WHERE id_articulo = 'P1'"),
                 {QString::fromLatin1(c.minimum).toInt()});
        g.listado_desde_venta.clear();
        Forms::clearRouteLog();
        messages->clear();
        ASSERT_TRUE(open(*c.window));
        EXPECT_EQ(Forms::routeLog().contains(QStringLiteral("frmlistado2")), c.listed);
        EXPECT_EQ(g.listado_desde_venta, c.listed ? QStringLiteral("BUS") : QString());
        EXPECT_FALSE(messages->texts().contains(lowStockQuestion()));  // shown, not asked
        Forms::unloadAll();
    }
    g.alerta_stock_minimo = 0;
}

// The totals panel works alone: the figures of a document with its own rate and
// choices, its handlers telling whoever holds it, and a stored document's figures.
TEST(TotalsPanelAlone, FiguresFromTheDocumentAndItsOwnChoices)
{
    QWidget holder;
    TotalsPanel panel(&holder, false);
    int told = 0;
    panel.changed = [&told] { ++told; };
    DocumentState doc;
    doc.header.type = DocType::Factura;
    Line l;
    l.quantity = {1'000};
    l.unitPrice = 100'00;
    doc.lines = {l};
    const auto shown = [&panel] {
        return QStringList{panel.Text6->text(), panel.Text7->text(), panel.Text8->text()}.join(u' ');
    };
    panel.setTaxRate(Totals::Decimal{180'000});
    EXPECT_EQ(panel.Text22->text(), QStringLiteral("0.18"));
    ASSERT_TRUE(panel.refresh(doc, {}, {}).ok);
    EXPECT_EQ(shown(), QStringLiteral("100.00 18.00 118.00"));

    panel.Option5->click();  // "Sin IGV"
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(panel.Text7->isVisibleTo(&holder));
    ASSERT_TRUE(panel.refresh(doc, {}, {}).ok);
    EXPECT_EQ(panel.Text8->text(), QStringLiteral("100.00"));
    panel.Option6->click();  // "Con IGV"
    panel.optigv2->click();  // "IGV disgregado"
    EXPECT_EQ(told, 3);
    EXPECT_TRUE(panel.Text7->isVisibleTo(&holder));
    ASSERT_TRUE(panel.refresh(doc, {}, {}).ok);
    EXPECT_EQ(shown(), QStringLiteral("84.75 15.25 100.00"));

    panel.Text36->setText(QStringLiteral("5,00"));
    EXPECT_EQ(panel.refresh(doc, {}, {}).messages, QStringList{Money::msgNotANumber(QStringLiteral("El descuento del documento"), QStringLiteral("5,00"))});
    EXPECT_EQ(shown(), QStringLiteral("84.75 15.25 100.00"));  // nothing changed

    // A stored document: its own figures and mode, whatever the panel had chosen.
    doc.storedTotals = StoredTotals{.subTotal = 60'00, .tax = 11'40, .total = 71'40, .discount = 0, .freight = 0,
                                    .mode = Totals::TaxMode::Added};
    ASSERT_TRUE(panel.refresh(doc, {}, {}).ok);
    EXPECT_EQ(shown(), QStringLiteral("60.00 11.40 71.40"));
    EXPECT_EQ(panel.Text36->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(panel.optigv1->isChecked());
    EXPECT_EQ(told, 3);  // showing it is no choice of the user's
}
