// The registers on a shop's first day, walked as a new user at level 1 walks them: the
// shop made by the creation command, where two invoices (one on credit, with two
// bills), a receipt, two remission guides and a purchase were saved today. "&Reportes",
// "Docs de Ventas" opens the sales register (a business installation hides its options
// and lists the invoices, which its totals count); a click on a header sorts the list,
// each row keeping its document; a double click opens the cash invoice in its window,
// where "Anular" annuls it, and "&Mostrar" then lists it "Anulado". "ver guias de
// remision" opens the guide register: one guide annulled, one marked paid. An
// installation of type 0 shows the options, the client and seller boxes and "&Cuotas por
// cobrar", which lists the credit invoice's two bills. "Docs de Compras" lists the
// purchase, a double click opens it with its "Anular", and "Devolucion" opens the return
// window. With two stock books the guide register's "Volver a &generar" posts a guide
// once; with serial numbers "Detalle de ventas" searches the lines and "Docs de Ventas"
// is the register of every column, with its pending invoices and "Ver otros
// documetos". "&Imprimir" prints to PDF where no printer is installed. The spreadsheet
// copy leaves the heading row current, which opens nothing.
#include "registers/register_rows_fixture.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/save/save.h"
#include "documents/save_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "print/preview.h"
#include "purchases/purchase_rows_fixture.h"
#include "purchases/purchase_save.h"
#include "receivables/credit_schedule.h"
#include "receivables/bills_portfolio_window.h"
#include "registers/register_window.h"
#include "support/first_day.h"
#include "values/values.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;

namespace {

class RegisterFirstDayTest : public FirstDayTest {
protected:
    RegisterFirstDayTest() : FirstDayTest(QStringLiteral("registros")) {}

    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    static QString rows(const QString& sql) { return SaveFixture::rows(sql); }

    // What the user found saved: the shop's documents of today.
    void savedToday();
    static qint64 sale(const WindowName& window, DocType type, Cents price, bool credit);

    static RegisterWindow* registerShown(const WindowName& w)
    {
        auto* r = dynamic_cast<RegisterWindow*>(Forms::loaded(w));
        EXPECT_TRUE(r && r->isVisible()) << w.name() << " " << Forms::routeLog().join(u' ').toStdString();
        return r;
    }
    // The list's column whose header is `header`; -1 when none.
    static int column(RegisterWindow* r, const char* header)
    {
        FlexGrid* g = r->grid();
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(0, c).compare(QString::fromLatin1(header), Qt::CaseInsensitive) == 0) return c;
        return -1;
    }
    // The list's cells of one column, from row 1 down.
    static QStringList columnTexts(RegisterWindow* r, const char* header)
    {
        const int c = column(r, header);
        QStringList out;
        for (int row = 1; c >= 0 && row < r->grid()->Rows(); ++row) out << r->grid()->TextMatrix(row, c);
        return out;
    }
    // The row whose `header` cell reads `value`; -1 when none.
    static int rowWhere(RegisterWindow* r, const char* header, const QString& value)
    {
        const QStringList cells = columnTexts(r, header);
        const int i = int(cells.indexOf(value));
        return i < 0 ? -1 : i + 1;
    }
    // A click on a header of the list, as the user sorts it.
    static void clickHeader(RegisterWindow* r, int col)
    {
        r->grid()->setCurrentCell(0, col);
        Q_EMIT r->grid()->cellClicked(0, col);
    }
    // A row chosen and double-clicked.
    static void doubleClickRow(RegisterWindow* r, int row)
    {
        ASSERT_GT(row, 0);
        r->grid()->setCurrentCell(row, 0);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(r->grid(), &dbl);
    }
    static void chooseRow(RegisterWindow* r, int row)
    {
        ASSERT_GT(row, 0);
        r->grid()->setCurrentCell(row, 0);
    }
    // "&Imprimir": the list through the scratch table to the report's preview, printed
    // from there; with no printer installed the print is a PDF in the data folder.
    void printToPdf(RegisterWindow* r, bool asked)
    {
        const QDir printed(Db::dataFolder() + QStringLiteral("/impresiones"));
        const qsizetype before = printed.entryList({QStringLiteral("*.pdf")}, QDir::Files).size();
        messages->clear();
        if (asked) messages->answer(Msg::Yes);
        click(r, "Command21");
        EXPECT_EQ(messages->texts(), asked ? QStringList{QStringLiteral("realmente desea IMPRIMIR este documento?")}
                                           : QStringList{});
        PreviewWindow* preview = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(top); p && p->isVisible()) preview = p;
        ASSERT_NE(preview, nullptr) << r->formName().toStdString();
        preview->printShown();
        const QFileInfoList pdfs = printed.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        ASSERT_EQ(pdfs.size(), before + 1);
        EXPECT_GT(pdfs.front().size(), 0);
        preview->close();
        EXPECT_EQ(messages->texts(), asked ? QStringList{QStringLiteral("realmente desea IMPRIMIR este documento?")}
                                           : QStringList{});
        messages->clear();
    }
    void openReports(Form* menu, const char* button)
    {
        click(menu, "SSCommand7");
        click(menu, button);
    }

    qint64 creditInvoice_ = 0;
    qint64 cashInvoice_ = 0;
};

qint64 RegisterFirstDayTest::sale(const WindowName& window, DocType type, Cents price, bool credit)
{
    Line line = SaveFixture::line(QStringLiteral("P1"), QStringLiteral("CUADERNO"), 2000, price);
    if (credit) line.serial = QStringLiteral("SN-100");  // the credit sale's notebooks carry a serial number
    DocumentState doc = SaveFixture::document(type, {line});
    doc.header.date = Clock::today();
    doc.header.customer.id = QStringLiteral("7");
    doc.header.customer.name = QStringLiteral("Bertha Luna");
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    const Totals::Result figures = Totals::compute(totalsInput(doc));
    in.header.subtotal = figures.subTotal;
    in.header.tax = figures.tax;
    in.header.total = figures.total;
    if (credit) {
        in.flags.credit = true;
        in.header.terms = HeaderWriter::Terms::Letra;
        in.bills = RegisterRows::twoBills(in.header.total, Clock::today());
    }
    const DocumentSave::Result r = DocumentSave::run(daz(), *profileOf(window), doc, in);
    EXPECT_TRUE(r.ok) << r.texts().join(u' ').toStdString();
    return r.number;
}

void RegisterFirstDayTest::savedToday()
{
    SaveFixture::product(QStringLiteral("P1"), QStringLiteral("CUADERNO"), QStringLiteral("3"), QStringLiteral("50"));
    Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIRUC) VALUES (7, 'Bertha Luna', '20100')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz')"));
    creditInvoice_ = sale(Win::frm_busq_venta, DocType::Factura, 1000, true);
    cashInvoice_ = sale(Win::frm_busq_venta, DocType::Factura, 500, false);
    sale(Win::frm_busq_venta, DocType::Boleta, 500, false);
    sale(Win::frm_busq_gr, DocType::Guia, 0, false);
    sale(Win::frm_busq_gr, DocType::Guia, 0, false);
    Db::exec(daz(), QStringLiteral("UPDATE doc_gr SET estado = 'Por Cancelar'"));
    PurchaseSave::Input in;
    in.store = QStringLiteral("1");
    in.user = QStringLiteral("ADMIN");
    in.exchangeRate = {3'500'000};
    Purchases::PurchaseState p =
        PurchaseRows::purchase({PurchaseRows::line(QStringLiteral("P1"), QStringLiteral("CUADERNO"), 10000, 300)});
    p.doc.header.date = Clock::today();
    const PurchaseSave::Result bought = PurchaseSave::run(daz(), p, in);
    EXPECT_TRUE(bought.ok) << bought.texts().join(u' ').toStdString();
}

}  // namespace

TEST_F(RegisterFirstDayTest, TheRegistersOfTheFirstDay)
{
    logIn(nullptr);
    Form* menu = Forms::loaded(Win::frmprincip2);
    ASSERT_TRUE(menu && menu->isVisible()) << Forms::routeLog().join(u' ').toStdString();
    ASSERT_EQ(g.nivel_usuario, 1);
    ASSERT_GT(Val(g.tipo_instalacion), 0);  // a business installation
    savedToday();
    ASSERT_FALSE(HasFailure());
    messages->clear();

    // "Docs de Ventas": the invoices, "Solo Facturas" holding; a shop keeps the type
    // options, and "Todos" finds its Boleta too.
    openReports(menu, "SSCommand29");
    RegisterWindow* sales = registerShown(Win::frmcontrol2);
    ASSERT_TRUE(sales);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    for (const char* o : {"Option1", "Option2", "Option3", "Option4"})
        EXPECT_TRUE(sales->control<QRadioButton>(QString::fromLatin1(o))->isVisible()) << o;
    EXPECT_TRUE(sales->control<QRadioButton>(QStringLiteral("Option2"))->isChecked());
    click(sales, "Option1");
    click(sales, "Command23");  // the list again, by the option chosen
    QStringList types = columnTexts(sales, "Tipo");
    types.sort();
    EXPECT_EQ(types, (QStringList{"BO", "FA", "FA"}));
    click(sales, "Option2");
    click(sales, "Command23");
    QStringList numbers = columnTexts(sales, "Nro. doc.");
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{QString::number(creditInvoice_), QString::number(cashInvoice_)}));
    EXPECT_EQ(sales->control<QLineEdit>(QStringLiteral("Ltot"))->text(), QStringLiteral("35.70"))
        << "the two invoices: 23.80 and 11.90, tax 19 %";

    // A click on the total's header sorts the rows; each keeps its document.
    const int totalColumn = column(sales, "total");
    ASSERT_GE(totalColumn, 0);
    clickHeader(sales, totalColumn);
    EXPECT_EQ(columnTexts(sales, "total"), (QStringList{"11.90", "23.80"}));
    ASSERT_EQ(sales->listing().docs.size(), 2u);
    EXPECT_EQ(sales->listing().docs[0]->number, cashInvoice_);

    // The cash invoice opens in the sales window, and is annulled there.
    doubleClickRow(sales, 1);
    auto* window = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(window && window->isVisible()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(text(window, "Txtnro"), QString::number(cashInvoice_));
    EXPECT_EQ(box<QComboBox>(window, "Combo1")->currentText(), QStringLiteral("Factura"));
    messages->answer(Msg::Yes);
    click(window, "Command25");
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("desea anular este documento?"),
                                              QStringLiteral("Operacion terminada")}));
    window->Unload();
    messages->clear();
    click(sales, "Command23");
    const int annulledRow = rowWhere(sales, "Nro. doc.", QString::number(cashInvoice_));
    ASSERT_GT(annulledRow, 0);
    EXPECT_EQ(sales->grid()->TextMatrix(annulledRow, column(sales, "Estado")), QStringLiteral("Anulado"));
    printToPdf(sales, true);

    // "ver guias de remision": one guide annulled, the other marked paid.
    choose(sales, "guiagr");
    RegisterWindow* guides = registerShown(Win::frmcontrol2gr);
    ASSERT_TRUE(guides);
    ASSERT_EQ(guides->listing().docs.size(), 2u);
    const qint64 firstGuide = guides->listing().docs[0]->number;
    const qint64 secondGuide = guides->listing().docs[1]->number;
    printToPdf(guides, false);
    chooseRow(guides, 1);
    messages->clear();
    messages->answer(Msg::Yes);
    click(guides, "Command5");
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("realmente desea anular este documento?"), QStringLiteral("DOC ANULADO")}));
    EXPECT_FALSE(Forms::loaded(Win::frmcontrol2gr));
    choose(sales, "guiagr");
    guides = registerShown(Win::frmcontrol2gr);
    ASSERT_TRUE(guides);
    const int second = rowWhere(guides, "Nro. doc.", QString::number(secondGuide));
    chooseRow(guides, second);
    messages->clear();
    messages->answer(Msg::Yes);
    click(guides, "Command9");
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("realmente desea cancelar este documento?"),
                                              QStringLiteral("DOC CANCELADO")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_guia, estado, contab FROM doc_gr ORDER BY nro_guia")),
              QStringLiteral("%1|Anulado|1\n%2|Cancelado|1").arg(firstGuide).arg(secondGuide));

    // With two stock books, "Volver a &generar" posts the paid guide's lines into the
    // stock card once; a second press is refused.
    g.modo_inventario = 2;
    choose(sales, "guiagr");
    guides = registerShown(Win::frmcontrol2gr);
    ASSERT_TRUE(guides);
    const QString card = QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE nro_doc = %1").arg(secondGuide);
    const QString before = rows(card);
    const int guideRow = rowWhere(guides, "Nro. doc.", QString::number(secondGuide));
    chooseRow(guides, guideRow);
    messages->clear();
    click(guides, "Command3");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("fin")});
    EXPECT_EQ(guides->grid()->TextMatrix(guideRow, 0), QStringLiteral("GENERADO"));
    const QString posted = rows(card);
    EXPECT_EQ(posted.toInt(), before.toInt() + 1);
    messages->clear();
    click(guides, "Command3");
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().front().contains(QStringLiteral("ya está en el kardex")))
        << messages->texts().front().toStdString();
    EXPECT_EQ(rows(card), posted);
    guides->Unload();
    g.modo_inventario = 0;
    sales->Unload();

    // An installation of type 0: the options, the client and seller boxes and the bills.
    g.tipo_instalacion = QStringLiteral("0");
    messages->clear();
    openReports(menu, "SSCommand29");
    sales = registerShown(Win::frmcontrol2);
    ASSERT_TRUE(sales);
    for (const char* shown : {"Option1", "Option2", "Option3", "Option4", "Tclien", "Tvend", "Command1"})
        EXPECT_TRUE(sales->control<QWidget>(QString::fromLatin1(shown))->isVisible()) << shown;
    chooseRow(sales, rowWhere(sales, "Nro. doc.", QString::number(creditInvoice_)));
    click(sales, "Command1");
    auto* credito = dynamic_cast<BillsPortfolioWindow*>(Forms::loaded(Win::frm_credito));
    ASSERT_TRUE(credito && credito->isVisible());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(credito->MSFlexGrid4->Rows(), 3);
    EXPECT_EQ(credito->Text1->text(), QStringLiteral("23.8"));
    credito->Unload();
    sales->Unload();

    // "Docs de Compras": the purchase, opened with its "Anular"; "Devolucion".
    messages->clear();
    openReports(menu, "SSCommand27");
    RegisterWindow* purchases = registerShown(Win::frmcontrol_compra);
    ASSERT_TRUE(purchases);
    ASSERT_EQ(purchases->listing().docs.size(), 1u);
    printToPdf(purchases, false);
    doubleClickRow(purchases, 1);
    Form* bought = Forms::loaded(Win::FRMFACTUR1);
    ASSERT_TRUE(bought && bought->isVisible()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(box<QLabel>(bought, "Label14")->text(), QStringLiteral("1"));
    EXPECT_TRUE(box<QPushButton>(bought, "Command25")->isVisible());
    choose(purchases, "devo");
    EXPECT_TRUE(Forms::loaded(Win::FRMFACTUR1D) && Forms::loaded(Win::FRMFACTUR1D)->isVisible());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    Forms::unload(Win::FRMFACTUR1D);
    bought->Unload();
    purchases->Unload();

    // Serial numbers kept (inventory mode 1; the menu made again, as at the next login):
    // "Detalle de ventas" with its article and serial-number searches, and "ver donde lo
    // compre" waiting for the goods-receipt window.
    g.modo_inventario = 1;
    messages->clear();
    menu->Unload();
    Forms::show(Win::frmprincip2);
    menu = Forms::loaded(Win::frmprincip2);
    ASSERT_TRUE(menu && menu->isVisible());
    openReports(menu, "SSCommand30");
    RegisterWindow* lines = registerShown(Win::frmcontrol3);
    ASSERT_TRUE(lines);
    type(lines, "Text5", QStringLiteral("CUAD"));
    click(lines, "Command11");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    QStringList found;
    for (const std::optional<Registers::ListedDoc>& d : lines->listing().docs)
        found << (d ? d->code + QString::number(d->number) : QStringLiteral("-"));
    found.sort();
    // The sales' lines and the guides' own (the guide window keeps them under "G").
    EXPECT_EQ(found, (QStringList{"BO1", "FA1", "FA2", QStringLiteral("G%1").arg(firstGuide),
                                  QStringLiteral("G%1").arg(secondGuide)}));
    printToPdf(lines, false);
    // "Codigo": the same lines by the article's code, the book box left empty.
    messages->clear();
    type(lines, "Text7", QStringLiteral("P1"));
    click(lines, "Command15");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    QStringList byCode;
    for (const std::optional<Registers::ListedDoc>& d : lines->listing().docs)
        byCode << (d ? d->code + QString::number(d->number) : QStringLiteral("-"));
    byCode.sort();
    EXPECT_EQ(byCode, found);
    messages->clear();
    type(lines, "Tserie", QStringLiteral("SN"));
    click(lines, "Command3");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    ASSERT_EQ(lines->listing().docs.size(), 1u);
    EXPECT_EQ(lines->listing().docs.front()->number, creditInvoice_);
    EXPECT_EQ(lines->listing().docs.front()->code, QStringLiteral("FA"));
    type(lines, "Tserie", QStringLiteral("SN-100"));
    if (Forms::isBuilt(Win::frm_mov2)) {
        click(lines, "Command13");
        EXPECT_FALSE(Forms::loaded(Win::frmcontrol3));
    } else {
        click(lines, "Command13");
        EXPECT_EQ(messages->texts(),
                  QStringList{QStringLiteral("La ventana de ingreso de artículos (frm_mov2) aún no está disponible.")});
        EXPECT_TRUE(Forms::loaded(Win::frmcontrol3));
    }
    lines->Unload();

    // "Docs de Ventas" is then the register of every column: the invoices awaiting
    // payment, and "Ver otros documetos".
    messages->clear();
    openReports(menu, "SSCommand29");
    RegisterWindow* all = registerShown(Win::frmcontrol2a);
    ASSERT_TRUE(all);
    click(all, "Command2");
    ASSERT_EQ(all->listing().docs.size(), 1u);
    EXPECT_EQ(all->listing().docs.front()->number, creditInvoice_);
    printToPdf(all, false);
    choose(all, "verot");
    EXPECT_FALSE(Forms::loaded(Win::frmcontrol2a));
    sales = registerShown(Win::frmcontrol2);
    ASSERT_TRUE(sales);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    g.modo_inventario = 0;

    // The spreadsheet copy: the list on the clipboard, the headings and one line a row,
    // the lines parted by CR; it leaves the heading row current, where a double click
    // hands over no document.
    Clipboard::clear();
    choose(sales, "cop1");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar")});
    const QStringList copied = Clipboard::text().split(u'\r', Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), 1 + int(sales->listing().docs.size()));
    EXPECT_TRUE(copied.front().split(u'\t').contains(QStringLiteral("Nro. doc."))) << copied.front().toStdString();
    messages->clear();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(sales->grid(), &dbl);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Seleccione un documento de la lista.")});
    EXPECT_FALSE(Forms::loaded(Win::frm_busq_venta) && Forms::loaded(Win::frm_busq_venta)->isVisible());
}
