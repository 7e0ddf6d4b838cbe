// The bills-of-exchange portfolio, the account statement and the receivables summary
// driven through their boxes, buttons and menu entries.
#include "support/fixture.h"
#include "support/grid_widths.h"
#include "support/screenshot.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "print/printer.h"
#include "print/reports.h"
#include "receivables/bills_fixture.h"
#include "receivables/bills_portfolio_window.h"
#include "receivables/account_statement_window.h"
#include "receivables/receivables_summary_window.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTableView>

namespace {

// Drives the portfolio, statement and summary windows as a user would, by filling boxes, pressing
// buttons and triggering menu entries, then checks grids, messages, tables and printed pages.
// SetUp puts a recording printer in place of the real one and adds the fixture's bills plus three
// invoices, so documents 10, 11 and 12 all have a header here. Windows are fetched through Forms
// after the data is ready, because the portfolio already lists its bills when it opens. The static
// helpers turn grids and print operations into lists of text that can be compared in one step.
class BillsWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. It stays
        // usable only as long as the recording printer is the one installed.
        auto recording = std::make_unique<RecordingPrinter>();
        printer = recording.get();
        setPrinter(std::move(recording));
        addBillFixture(daz());
        // Invoices of the sales window.
        Db::exec(daz(), QStringLiteral("INSERT INTO doc_venta (nro_doc, tipo_doc, vendedor, nombre_cliente, total, "
                                       "estado, vencimiento, saldo, fecha_num, moneda, fecha_tex, ventana) VALUES "
                                       "(10, 'FA', 'PEPE', 'ANA PEREZ', 450, 'Por Cancelar', '10/04/2026', '450', "
                                       "'20251201', 'Soles', '01/12/2025', 'frm_busq_venta'), "
                                       "(11, 'FA', 'RITA', 'LUIS DIAZ', 200, 'Cancelado', '05/02/2026', 'Cancelado', "
                                       "'20251202', 'Soles', '02/12/2025', 'frm_busq_venta'), "
                                       "(12, 'FA', 'RITA', 'BETO CRUZ', 90, 'Por Cancelar', '01/01/2026', '90', "
                                       "'20251130', 'Soles', '30/11/2025', 'frm_busq_venta')"));
    }
    void TearDown() override
    {
        // The recording printer is taken out before the base class clears up, so it does not stay
        // installed for a later test.
        setPrinter(nullptr);
        InstallationTest::TearDown();
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    // Tests that need altered bills change the tables before the first call, since the opening
    // list shows what is stored at that moment.
    static BillsPortfolioWindow* portfolio() { return Forms::get<BillsPortfolioWindow>(Win::frm_credito); }
    static QStringList column(FlexGrid* grid, int col)
    {
        QStringList out;
        // Row 0 of a FlexGrid holds the headings, so the values start at row 1. The overload for
        // table views starts at 0, as a model keeps its headings apart.
        for (int r = 1; r < grid->Rows(); ++r) out << grid->TextMatrix(r, col);
        return out;
    }
    static QStringList column(QTableView* view, int col)
    {
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r) out << view->model()->index(r, col).data().toString();
        return out;
    }
    // The texts of the last printed document with their positions.
    static QStringList placed(const QList<PrintOp>& ops)
    {
        QStringList out;
        // Operations other than text are passed over. Text keeps the order in which it was drawn,
        // so a comparison checks order, place and wording together.
        for (const PrintOp& op : ops)
            if (op.kind == PrintOp::Text) out << QStringLiteral("%1,%2 %3").arg(op.x).arg(op.y).arg(op.text);
        return out;
    }
    static QStringList headings(QTableView* view)
    {
        QStringList out;
        // Hidden columns are skipped, so the result is what a user sees, from left to right in the
        // model's order.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c)) out << view->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Not owned: setPrinter received the object itself.
    RecordingPrinter* printer = nullptr;
};

}  // namespace

TEST_F(BillsWindowTest, OpensOnThePendingBillsAndFindsADocumentsBillsWithTheirSum)
{
    BillsPortfolioWindow* w = portfolio();
    EXPECT_EQ(column(w->MSFlexGrid4, 0), (QStringList{"4", "3", "1"}));
    EXPECT_EQ(w->MSFlexGrid4->TextMatrix(0, 0), QStringLiteral("Nro Letra  "));
    EXPECT_EQ(w->MSFlexGrid4->TextMatrix(0, 5), QStringLiteral("Valor factura"));
    EXPECT_EQ(w->MSFlexGrid4->ColWidth(17), 0);  // hidden, still read
    EXPECT_TRUE(w->Option2->isChecked());
    // Saving stays disabled until a bill has been brought into the panel.
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command23"))->isEnabled());

    w->Tnro->setText(QStringLiteral("10"));
    // Setting the text does not press Enter, so the signal is sent by hand to start the search.
    Q_EMIT w->Tnro->returnPressed();
    EXPECT_EQ(column(w->MSFlexGrid4, 0), (QStringList{"2", "1"}));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1400.5"));

    w->Tnro->setText(QStringLiteral("99"));
    // Same search through the button. With nothing found the grid keeps just its heading row, and
    // the sum box still shows the total of the search before.
    w->press(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts(), QStringList{"NO HAY LETRAS CON ESE NUMERO DE FACTURA"});
    EXPECT_EQ(w->MSFlexGrid4->Rows(), 1);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1400.5"));

    w->Tclien->setText(QStringLiteral("luis"));
    Q_EMIT w->Tclien->returnPressed();
    EXPECT_EQ(column(w->MSFlexGrid4, 0), QStringList{"3"});

    struct Case {
        QRadioButton* option;
        QStringList ids;
    };
    // The test's day is 10 March 2026, as the date box shows at the end. Bill 1, due 10 January,
    // is overdue, but bill 4, due 1 June, is not. Option2 lists the pending bills by number here,
    // while the same bills come newest first when the window opens.
    const Case filters[] = {{w->Option1, {"1", "2", "3", "4"}},
                            {w->Option3, {"1"}},
                            {w->Option4, {"1", "4", "3"}},
                            {w->Option2, {"1", "3", "4"}}};
    for (const Case& c : filters) {
        c.option->setChecked(true);
        w->press(QStringLiteral("Command3"));
        EXPECT_EQ(column(w->MSFlexGrid4, 0), c.ids) << c.option->text().toStdString();
    }
    EXPECT_EQ(w->Tfec->text(), QStringLiteral("10 - 03 - 2026"));
}

// Every shown column is as wide as its heading and its values, whatever list is shown.
TEST_F(BillsWindowTest, ThePortfolioShowsWholeHeadingsAndValues)
{
    // A long client name, a long currency and a six-figure amount widen the columns, so widths
    // that suit only the headings would clip.
    Db::exec(daz(), QStringLiteral("UPDATE credito SET tipo_moneda = 'Dolares', monto = 123456.78, "
                                   "cliente = 'COMERCIAL LOS ANDES DEL NORTE S.A.C.' WHERE id_cred = 1"));
    BillsPortfolioWindow* w = portfolio();
    // The number beside each option is how many bills it lists: three pending, four in all. The
    // heading row is added to it below.
    const std::pair<QRadioButton*, int> lists[] = {{w->Option2, 3}, {w->Option1, 4}};
    for (const auto& [option, rows] : lists) {
        option->setChecked(true);
        w->press(QStringLiteral("Command3"));
        SCOPED_TRACE(option->text().toStdString());
        EXPECT_EQ(w->MSFlexGrid4->Rows(), rows + 1);
        // An empty list means no cell is cut off. The check is repeated after switching lists, as
        // the widths have to fit each new set of values.
        EXPECT_EQ(clippedCells(w->MSFlexGrid4), QStringList{});
        EXPECT_EQ(w->MSFlexGrid4->TextMatrix(0, 3), QStringLiteral("Moneda"));
        // These columns hold values the code still reads, such as the sortable due date in 11, the
        // document number in 14 and the client's number in 17.
        for (int hidden : {11, 12, 14, 16, 17}) EXPECT_TRUE(w->MSFlexGrid4->isColumnHidden(hidden)) << hidden;
    }
}

TEST_F(BillsWindowTest, ADoubleClickFillsThePanelAndGrabarSavesTheTypedState)
{
    BillsPortfolioWindow* w = portfolio();
    // The window opens on 4, 3, 1, so row 3 is bill 1. The row has to be current before the double
    // click is sent, because the signal carries no row.
    w->MSFlexGrid4->setRow(3);  // bill 1
    Q_EMIT w->MSFlexGrid4->DblClick();
    EXPECT_EQ(w->T46->text(), QStringLiteral("1"));
    EXPECT_EQ(w->T47->text(), QStringLiteral("BCP"));
    // The search box now holds the drawer's reference, 001-10, and no longer a bare document
    // number such as 10.
    EXPECT_EQ(w->Tnro->text(), QStringLiteral("001-10"));
    EXPECT_EQ(w->Combo7->currentText(), QStringLiteral("CARTERA"));
    EXPECT_TRUE(w->control<QPushButton>(QStringLiteral("Command23"))->isEnabled());

    // A state typed by hand, not one picked from the stored bills, must be saved just as it is.
    w->Combo7->setCurrentText(QStringLiteral("EN COBRANZA"));
    w->Combo9->setCurrentText(QStringLiteral("Pagado"));
    w->T45->setText(QStringLiteral("N-9"));
    w->press(QStringLiteral("Command23"));
    EXPECT_EQ(messages->texts(), QStringList{"LOS DATOS HAN SIDO GRABADOS"});
    QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT estado, estpago, numunico FROM credito WHERE id_cred = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString(),
              QStringLiteral("EN COBRANZA|Pagado|N-9"));
    // The grid is read again after saving. Bill 1 is now paid and drops out of the pending list,
    // leaving 4 and 3.
    EXPECT_EQ(column(w->MSFlexGrid4, 0), (QStringList{"4", "3"}));
}

TEST_F(BillsWindowTest, TheLetterIsDrawnAndPrintedAtTheStoredPositionsWithThePrintedBillsBank)
{
    {
        // The drawer's name must be on disk before the letter is made. Closing the block destroys
        // the settings object, which writes the file.
        QSettings ini(file(QStringLiteral("instalacion.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("nombre_girador"), QStringLiteral("COMERCIAL EL SOL"));
    }
    Db::exec(daz(),
             QStringLiteral("UPDATE impres_param SET numx = 4321, numy = 5678 WHERE tipo = 2 AND comen = 'banco'"));
    BillsPortfolioWindow* w = portfolio();
    w->Tnro->setText(QStringLiteral("10"));
    w->press(QStringLiteral("Command1"));
    // Document 10 lists bill 2 and then bill 1. The double click leaves BCP in the panel while the
    // current row moves on to bill 2, whose bank is CONTINENTAL. Taking the bank from the panel
    // would print the wrong one.
    w->MSFlexGrid4->setRow(2);  // bill 1, whose bank goes into the panel
    Q_EMIT w->MSFlexGrid4->DblClick();
    w->MSFlexGrid4->setRow(1);  // bill 2 is printed
    w->imprmir1->trigger();

    // Each line is "x,y text" in drawing order. The last one has the position changed above, the
    // others those already stored. The same list serves for the printer, the preview and the
    // second printing.
    const QStringList letter = {"1000,800  2",
                                "3000,800  001-10",
                                "5000,800  Lima",
                                "7000,800 01/12/2025",
                                "8600,800 10/02/2026",
                                "10000,800 US$ 1250.5",
                                "2000,1800 COMERCIAL EL SOL",
                                "2000,1400 SON :    MIL DOSCIENTOS CINCUENTA  Y  50/100    DOLARES AMERICANOS",
                                "2000,2100 ANA PEREZ",
                                "2000,2400 10101",
                                "2000,2700 Jr. Uno 1",
                                "6000,2700 Lince",
                                "8600,2700 555",
                                "4321,5678 CONTINENTAL"};
    EXPECT_EQ(placed(printer->ops()), letter);
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->pageCount(), 1);
    // ASSERT, because the lines below use the preview window and would crash without one.
    ASSERT_NE(w->previewWindow(), nullptr);
    EXPECT_EQ(w->previewWindow()->windowTitle(), QStringLiteral("VISTA PRELIMINAR"));
    EXPECT_EQ(placed(w->previewWindow()->preview()->opsOnPage(1)), letter);
    // The box holds the words alone, without the "SON :" that the letter puts before them.
    EXPECT_EQ(w->Text60->text(), QStringLiteral("MIL DOSCIENTOS CINCUENTA  Y  50/100    DOLARES AMERICANOS"));
    EXPECT_EQ(g.margen_izquierdo, 0);

    // The preview's own print button prints the letter it shows.
    printer->clear();
    // The recorder was emptied just before, so the operations compared next can come only from the
    // preview's button.
    w->previewWindow()->printShown();
    EXPECT_EQ(placed(printer->ops()), letter);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(BillsWindowTest, AnAmountItCannotSpellStopsTheLetter)
{
    // The amount is changed before the window opens. 123456 is over the 99999.99 that can be
    // spelled, and bill 4 is in row 1 of the opening list.
    Db::exec(daz(), QStringLiteral("UPDATE credito SET monto = 123456 WHERE id_cred = 4"));
    BillsPortfolioWindow* w = portfolio();
    w->MSFlexGrid4->setRow(1);
    w->imprmir1->trigger();
    EXPECT_EQ(messages->texts(), QStringList{"MUY ALTO"});
    // The refusal comes before any drawing: no half letter on the printer and no preview window
    // left open.
    EXPECT_TRUE(printer->ops().isEmpty());
    EXPECT_EQ(w->previewWindow(), nullptr);
}

TEST_F(BillsWindowTest, TheNoticeWritesTheListedBillsAndKeepsTheSelectedBill)
{
    BillsPortfolioWindow* w = portfolio();
    w->Option1->setChecked(true);
    w->press(QStringLiteral("Command3"));
    // All four bills are listed by number, so row 2 is bill 2, which pays document 10. Its invoice
    // decides whether the notice may be written.
    w->MSFlexGrid4->setRow(2);  // bill 2
    w->press(QStringLiteral("Command6"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    // Column "10" is the bill's number, "12" the client, "14" the address with its district and
    // "16" the seller.
    QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT \"10\", \"12\", \"14\", \"16\" FROM impres2 ORDER BY rid"));
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                    .join(u'|');
    // Bill 4 has no client name, and its null reads as an empty text here. Its seller is RITA
    // because this fixture, unlike the one for the Bills functions, has an invoice 12.
    EXPECT_EQ(rows, (QStringList{"1|ANA PEREZ|Jr. Uno 1 - Lince|PEPE", "2|ANA PEREZ|Jr. Uno 1 - Lince|PEPE",
                                 "3|LUIS DIAZ|Av. Dos 2 - |RITA", "4||Av. Dos 2 - |RITA"}));
    // The button leaves the report's name in the shared state g, and the run below picks it up
    // from there. The rows in impres2 must still be in place at that point.
    EXPECT_EQ(g.archivo_reporte, QStringLiteral("\\impaviso.RPT"));
    // Writing the notice must not move the selection, or a second press would check another bill's
    // invoice.
    EXPECT_EQ(w->MSFlexGrid4->Row(), 2);
    // The notice's layout over those rows.
    const Reports::Result printed = Reports::run(g.archivo_reporte, Reports::Action::Printer);
    // The page is looked at only if the report ran, and the error text is shown when it did not.
    ASSERT_TRUE(printed.ok()) << printed.error.toStdString();
    const QStringList page = printer->textsOnPage(1);
    EXPECT_TRUE(page.contains(QStringLiteral("AVISO DE VENCIMIENTO DE LETRAS")));
    // The layout prints two decimals, although the stored amount reads 1250.5.
    EXPECT_TRUE(page.contains(QStringLiteral("1250.50")));
    EXPECT_TRUE(page.contains(QStringLiteral("Jr. Uno 1 - Lince")));

    // With invoice 10 gone, the same selected bill is refused. The list holds this message alone,
    // so the first press gave none.
    Db::exec(daz(), QStringLiteral("DELETE FROM doc_venta WHERE nro_doc = 10"));
    w->press(QStringLiteral("Command6"));
    EXPECT_EQ(messages->texts(), QStringList{"no existe la Factura nro : 10 , debe crearla"});
}

TEST_F(BillsWindowTest, CopyingPutsTheWholeGridOnTheClipboard)
{
    BillsPortfolioWindow* w = portfolio();
    w->Tnro->setText(QStringLiteral("11"));
    w->press(QStringLiteral("Command1"));
    w->copaexc->trigger();
    // Rows end in CR LF and cells are parted by tabs. Skipping empty parts drops the blank piece
    // after the last line end.
    const QStringList lines = Clipboard::text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading and the one bill of document 11. ASSERT guards the two index accesses that
    // follow.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Nro Letra  \tRef girador\tFecha Vcto\t")));
    // The line ends with type and client number, columns 16 and 17, so hidden columns are copied
    // as well.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tLUIS DIAZ\tF\t2")));
    EXPECT_EQ(messages->texts(), QStringList{"Ahora debe abrir Excel y poner la opcion pegar"});
}

TEST_F(BillsWindowTest, TheStatementSortsByEachCaptionAndNarrowsToTheDocumentsToPay)
{
    auto* w = Forms::get<AccountStatementWindow>(Win::frmclientes_e);
    // The opening order is that of the document numbers, 10, 11 and 12, and Text3 brings it back.
    EXPECT_EQ(column(w->MSFlexGrid1, 0), (QStringList{"ANA PEREZ", "LUIS DIAZ", "BETO CRUZ"}));
    struct Case {
        const char* box;
        int col;  // the sorted column, or the name for unique orders
        QStringList values;
    };
    // Text2 sorts by the real date: 30/11/2025 comes before 01/12/2025, which plain text would
    // reverse. Text4 compares totals as numbers, 90, 200, 450. Text7 follows the balance as text,
    // '450', '90', 'Cancelado'. Two rows share the state 'Por Cancelar', so for Text5 the state
    // column is compared and not the names, whose order is open.
    const Case cases[] = {
        {"Text1", 0, {"ANA PEREZ", "BETO CRUZ", "LUIS DIAZ"}},
        {"Text2", 0, {"BETO CRUZ", "ANA PEREZ", "LUIS DIAZ"}},
        {"Text3", 0, {"ANA PEREZ", "LUIS DIAZ", "BETO CRUZ"}},
        {"Text4", 0, {"BETO CRUZ", "LUIS DIAZ", "ANA PEREZ"}},
        {"Text5", 6, {"Cancelado", "Por Cancelar", "Por Cancelar"}},
        {"Text6", 0, {"BETO CRUZ", "LUIS DIAZ", "ANA PEREZ"}},
        {"Text7", 0, {"ANA PEREZ", "BETO CRUZ", "LUIS DIAZ"}},
    };
    for (const Case& c : cases) {
        w->press(QString::fromLatin1(c.box));
        EXPECT_EQ(column(w->MSFlexGrid1, c.col), c.values) << c.box;
    }
    // LUIS DIAZ has a cancelled document and disappears. The order by name is that of the last
    // caption pressed.
    w->press(QStringLiteral("Command1"));
    EXPECT_EQ(column(w->MSFlexGrid1, 0), (QStringList{"ANA PEREZ", "BETO CRUZ"}));
    // The width is given in twips and converted, so the check does not depend on a fixed number of
    // pixels.
    EXPECT_EQ(w->MSFlexGrid1->columnWidth(0), FlexGrid::twipsToPixels(2500));

    auto* summary = Forms::get<ReceivablesSummaryWindow>(Win::frmcuentas);
    // The summary leaves out the cancelled document too. BETO CRUZ comes first with the earlier
    // date, 30 November against 1 December.
    EXPECT_EQ(column(summary->DBGrid1, 1), (QStringList{"BETO CRUZ", "ANA PEREZ"}));
}

TEST_F(BillsWindowTest, TheMenusOpenTheThreeWindows)
{
    // show() must succeed and the window must then be registered as loaded. The name is streamed
    // to tell which of the three failed.
    for (const WindowName* name : {&Win::frm_credito, &Win::frmclientes_e, &Win::frmcuentas}) {
        EXPECT_TRUE(Forms::show(*name)) << name->str().toStdString();
        EXPECT_NE(Forms::loaded(*name), nullptr);
    }
}

// The portfolio, the statement and the summary are headed in Spanish over every column
// they show; the columns keep their names, by which they are sorted and read.
TEST_F(BillsWindowTest, EachGridIsHeadedInSpanish)
{
    struct Case {
        const char* name;
        // A function and not a ready list, so each window is opened inside the loop, where the
        // trace names it.
        std::function<QStringList()> shown;
        QStringList headings;
    };
    const Case cases[] = {
        {"the portfolio",
         [] {
             FlexGrid* grid = portfolio()->MSFlexGrid4;
             QStringList out;
             // Columns of width 2 or less count as hidden, and the heading is read from row 0 of
             // the grid itself.
             for (int c = 0; c < grid->Cols(); ++c)
                 if (grid->ColWidth(c) > 2) out << grid->TextMatrix(0, c);
             return out;
         },
         {"Nro Letra  ", "Ref girador", "Fecha Vcto", "Moneda", "Importe  ", "Valor factura", "  Estado", "Nro Unico",
          "Banco", "Fecha giro", "Distrito", "Pago", "Cliente"}},
        {"the account statement",
         [] {
             auto* w = Forms::get<AccountStatementWindow>(Win::frmclientes_e);
             w->control<QPushButton>(QStringLiteral("Text2"))->click();  // sorted by date: headed the same
             return headings(w->MSFlexGrid1);
         },
         {"Cliente", "Fecha", "Tipo doc.", "Nro doc.", "Moneda", "Total", "Estado", "Vencimiento", "Saldo",
          "Cond. pago", "Fecha", "Cód. cliente"}},
        {"the receivables summary",
         [] { return headings(Forms::get<ReceivablesSummaryWindow>(Win::frmcuentas)->DBGrid1); },
         {"Fecha", "Cliente", "Tipo doc.", "Moneda", "Documentos", "Total", "Fecha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList shown = c.shown();
        // Compares the order as well as the wording. The statement and the summary each show two
        // columns headed Fecha, so a missing one would be noticed.
        EXPECT_EQ(shown, c.headings) << shown.join(u'|').toStdString();
    }
}

// GoogleTest skips tests whose name starts with DISABLED_ unless it is told to run them, so the
// pictures are taken only on request.
TEST_F(BillsWindowTest, DISABLED_Screenshots)
{
    BillsPortfolioWindow* w = portfolio();
    w->show();
    w->MSFlexGrid4->setRow(1);
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("frm_credito")));
    auto* statement = Forms::get<AccountStatementWindow>(Win::frmclientes_e);
    // Clears a maximised state first, so that the size set next takes effect.
    statement->setWindowState(Qt::WindowNoState);
    statement->resize(1300, 700);
    statement->show();
    EXPECT_TRUE(saveScreenshot(statement, QStringLiteral("frmclientes_e")));
    auto* summary = Forms::get<ReceivablesSummaryWindow>(Win::frmcuentas);
    summary->show();
    EXPECT_TRUE(saveScreenshot(summary, QStringLiteral("frmcuentas")));
}
