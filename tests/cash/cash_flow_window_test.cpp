// The monthly cash-flow sheet "Caja chica" driven as a user drives it: a figure double
// clicked, typed over and accepted is saved to the record behind its cell and the sheet
// shows it at once with the month's new profits; a month added gets its own column; Delete
// on the sheet does nothing; and the petty-cash procedures it keeps by name over the
// petty-cash module (the list, its print, its delete, the entry dialogs).
#include "base/clock.h"
#include "base/state.h"
#include "cash/workbook/cash_flow_window.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "office/grid_dialog.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace S = CashFlowSheet;

namespace {

QSqlDatabase daz() { return Db::get(u"daz"_s); }

class CashFlowWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(u"ADMIN"_s, 1);
        Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    }
    // Records as "ap1,eq1,mes,gast1,ingre1,ingre2,vstock,impu"; an empty text is NULL.
    static void records(const std::vector<const char*>& rows)
    {
        for (const char* row : rows) {
            QVariantList params;
            for (const QString& x : QString::fromLatin1(row).split(u','))
                params << (x.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(x.toDouble()));
            Db::exec(daz(), u"INSERT INTO caja_flujo (ap1, eq1, mes, gast1, ingre1, ingre2, vstock, impu) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     params);
        }
    }
    static std::string stored()
    {
        QStringList out;
        QSqlQuery q = Db::exec(daz(), u"SELECT ap1, eq1, mes, gast1, ingre1, ingre2, vstock, impu FROM caja_flujo "
                                      "ORDER BY id"_s);
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 8; ++c) row << (q.value(c).isNull() ? QString() : q.value(c).toString());
            out << row.join(u',');
        }
        return out.join(u';').toStdString();
    }
    static CashFlowWindow* open()
    {
        EXPECT_TRUE(Forms::show(Win::frmgastos3));
        auto* w = dynamic_cast<CashFlowWindow*>(Forms::loaded(Win::frmgastos3));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QPoint cellCentre(FlexGrid* grid, int r, int c)
    {
        grid->scrollTo(grid->model()->index(r, c));
        return grid->visualRect(grid->model()->index(r, c)).center();
    }
    static void click(FlexGrid* grid, int r, int c)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, r, c));
    }
    static void doubleClick(FlexGrid* grid, int r, int c)
    {
        const QPoint at = cellCentre(grid, r, c);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    static QLineEdit* box(CashFlowWindow* w, const char* name)
    {
        return w->control<QLineEdit>(QString::fromLatin1(name));
    }
    static void type(QLineEdit* b, const char* text)
    {
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, QString::fromLatin1(text));
        EXPECT_EQ(b->text(), QString::fromLatin1(text));
    }
    static void clickButton(CashFlowWindow* w, const char* name)
    {
        auto* b = w->control<QPushButton>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // One row of the sheet as shown, from its figures' columns on.
    static std::string sheetRow(CashFlowWindow* w, int row)
    {
        QStringList cells;
        for (int c = S::kOpeningCol; c < w->MSFlexGrid2->Cols(); ++c) cells << w->MSFlexGrid2->TextMatrix(row, c);
        return cells.join(u'|').toStdString();
    }
    std::string shown() const { return messages->texts().join(u'|').toStdString(); }
};

const char* const kSheet[] = {"1000,250,,,,,,", "0,0,1,100,500,200,50,30", "0,0,2,10,20,30,40,50"};

// ---- The sheet edited -----------------------------------------------------------------------------

struct CellCase {
    const char* label;
    int row, col;          // the cell double clicked
    const char* before;    // what the cell editor takes from it
    const char* typed;
    const char* message;   // empty: saved
    const char* stored;
    const char* edited;    // the edited row of the sheet afterwards, MES0 on
    const char* gross;     // the profit rows afterwards, MES0 on
    const char* net;
};

class CashFlowCellTest : public CashFlowWindowTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CashFlowCellTest, SavesTheFigureAndShowsTheSheetAgain)
{
    const CellCase& c = GetParam();
    records({std::begin(kSheet), std::end(kSheet)});
    CashFlowWindow* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->MSFlexGrid2->Cols(), 5);  // captions, signs, MES0, MES1, MES2
    doubleClick(w->MSFlexGrid2, c.row, c.col);
    EXPECT_EQ(box(w, "Text2")->text(), QString::fromLatin1(c.before));
    type(box(w, "Text2"), c.typed);
    clickButton(w, "Command2");
    EXPECT_EQ(shown(), c.message);
    EXPECT_EQ(stored(), c.stored);
    EXPECT_EQ(sheetRow(w, c.row), c.edited);
    EXPECT_EQ(sheetRow(w, S::Bruta), c.gross);
    EXPECT_EQ(sheetRow(w, S::Neta), c.net);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CashFlowCellTest,
    ::testing::Values(
        CellCase{"OpeningContribution", S::Aporte, 2, "1000", "1200.75", "",
                 "1200.75,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "1200.75||", "|620|30", "|520|-50"},
        CellCase{"FirstMonthSales", S::VentasRow, 3, "500", "600", "",
                 "1000,250,,,,,,;0,0,1,100,600,200,50,30;0,0,2,10,20,30,40,50", "|600|20",
                 "|720|30", "|620|-50"},
        CellCase{"SecondMonthStock", S::StockRow, 4, "40", "0.5", "",
                 "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,0.5,50", "|50|0.5", "|620|-9.5",
                 "|520|-10.5"},
        CellCase{"EmptiedFigure", S::GastosRow, 3, "100", "", "",
                 "1000,250,,,,,,;0,0,1,0,500,200,50,30;0,0,2,10,20,30,40,50", "|0|10", "|720|30", "|620|-50"},
        CellCase{"NotAFigure", S::GastosRow, 4, "10", "diez",
                 "Gastos administrativos \"diez\" no es un número: escríbalo con punto decimal (12.50).",
                 "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "|100|10", "|620|30", "|520|-50"},
        CellCase{"AProfit", S::Bruta, 3, "620", "1",
                 "Esa celda no guarda una cifra. Haga doble clic en una cifra del aporte o del inventario inicial, o "
                 "de un mes.",
                 "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "|620|30", "|620|30", "|520|-50"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(CashFlowWindowTest, AMonthAddedGetsItsOwnColumn)
{
    records({std::begin(kSheet), std::end(kSheet)});
    CashFlowWindow* w = open();
    ASSERT_NE(w, nullptr);
    const char* typed[] = {"3", "100", "500", "200", "50", "30"};
    for (int i = 0; i < 6; ++i) type(box(w, QStringLiteral("Text%1").arg(4 + i).toLatin1().constData()), typed[i]);
    clickButton(w, "Command3");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(stored(), "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50;,,3,100,500,200,50,30");
    ASSERT_EQ(w->MSFlexGrid2->Cols(), 6);
    EXPECT_EQ(sheetRow(w, S::Heading), "MES0|MES1|MES2|MES3");
    EXPECT_EQ(sheetRow(w, S::Bruta), "|620|30|620");
    EXPECT_EQ(sheetRow(w, S::Neta), "|520|-50|520");
    // The list shows the new record too, headed in Spanish, and the boxes keep what was typed.
    EXPECT_EQ(w->MSFlexGrid1->Rows(), 5);
    QStringList headings;
    for (int c = 0; c < w->MSFlexGrid1->Cols(); ++c) headings << w->MSFlexGrid1->TextMatrix(0, c);
    EXPECT_EQ(headings, (QStringList{u"Aporte"_s, u"Inv. inicial"_s, u"Mes"_s, u"Nombre del mes"_s,
                                     u"Año"_s, u"Gastos adm."_s, u"Ing. ventas"_s, u"Ing. servicios"_s,
                                     u"Valor stock"_s, u"Impuestos"_s, u"Nro"_s}));
    EXPECT_EQ(box(w, "Text4")->text(), u"3"_s);

    // A fifth and a sixth month: every month its column, each written by its own key.
    for (const char* mes : {"4", "5", "6"}) {
        type(box(w, "Text4"), mes);
        clickButton(w, "Command3");
    }
    ASSERT_EQ(w->MSFlexGrid2->Cols(), 9);
    doubleClick(w->MSFlexGrid2, S::ImpuestosRow, 8);
    type(box(w, "Text2"), "1");
    clickButton(w, "Command2");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(sheetRow(w, S::Neta), "|520|-50|520|520|520|549");
}

TEST_F(CashFlowWindowTest, AnEmptySheetTakesItsOpeningFigureAndAMonth)
{
    CashFlowWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shown(), "");
    ASSERT_EQ(w->MSFlexGrid2->Cols(), 3);
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(S::Aporte, 0), u"Aporte inicial"_s);
    doubleClick(w->MSFlexGrid2, S::Aporte, 2);
    type(box(w, "Text2"), "500");
    clickButton(w, "Command2");
    type(box(w, "Text4"), "1");
    type(box(w, "Text6"), "80");
    clickButton(w, "Command3");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(stored(), "500,,,,,,,;,,1,0,80,0,0,0");
    EXPECT_EQ(sheetRow(w, S::Aporte), "500|");
    EXPECT_EQ(sheetRow(w, S::Bruta), "|80");
}

TEST_F(CashFlowWindowTest, DeleteOnTheSheetOrTheListDoesNothing)
{
    records({std::begin(kSheet), std::end(kSheet)});
    CashFlowWindow* w = open();
    ASSERT_NE(w, nullptr);
    type(box(w, "Text4"), "9");
    click(w->MSFlexGrid2, S::GastosRow, 3);
    QTest::keyClick(w->MSFlexGrid2, Qt::Key_Delete);
    click(w->MSFlexGrid1, 1, 0);
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_Delete);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(stored(), "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50");
    EXPECT_EQ(sheetRow(w, S::GastosRow), "|100|10");
}

// ---- The petty-cash procedures, pressed by name -----------------------------------------------------

class CashFlowPettyCashTest : public CashFlowWindowTest {
protected:
    void SetUp() override
    {
        CashFlowWindowTest::SetUp();
        records({std::begin(kSheet), std::end(kSheet)});
        Db::exec(daz(), u"INSERT INTO caja_chica (tipo, fecha, descripcion, quien, cantidad, para_oficina, "
                        "para_usuario) VALUES ('1', '20260310', '2 COPIAS', 'ANA', 12.5, 6.25, 6.25), "
                        "('3', '20260311', 'TAXI', 'LUIS', -8, -8, 0), "
                        "('1', '20260312', 'ANILLADO', 'ANA', 4, 2, 2)"_s);
    }
    static std::string pettyCash()
    {
        QSqlQuery q = Db::exec(daz(), u"SELECT descripcion FROM caja_chica ORDER BY codig"_s);
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out.join(u'|').toStdString();
    }
};

TEST_F(CashFlowPettyCashTest, DeletesOnlyAListedPettyCashRowByItsCode)
{
    CashFlowWindow* w = open();
    ASSERT_NE(w, nullptr);
    // The list shows the cash-flow records: their first column is no petty-cash code.
    click(w->MSFlexGrid1, 1, 0);
    EXPECT_TRUE(w->press(u"borrar_registro"_s));
    EXPECT_EQ(shown(), "La lista no muestra filas de caja chica: no se borró nada.");
    EXPECT_EQ(pettyCash(), "2 COPIAS|TAXI|ANILLADO");

    messages->clear();
    EXPECT_TRUE(w->press(u"calcular_caja"_s));
    EXPECT_EQ(shown(), "OPERACION TERMINADA");
    ASSERT_TRUE(w->listsPettyCash());
    EXPECT_EQ(w->MSFlexGrid1->Rows(), 4);
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(2, 3), u"TAXI"_s);

    messages->clear();
    messages->answer(Msg::No);
    click(w->MSFlexGrid1, 2, 3);
    EXPECT_TRUE(w->press(u"borrar_registro"_s));
    EXPECT_EQ(pettyCash(), "2 COPIAS|TAXI|ANILLADO");
    messages->answer(Msg::Yes);
    click(w->MSFlexGrid1, 2, 3);
    EXPECT_TRUE(w->press(u"borrar_registro"_s));
    EXPECT_EQ(shown(), "desea eliminar este registro?|desea eliminar este registro?");
    EXPECT_EQ(pettyCash(), "2 COPIAS|ANILLADO");
    EXPECT_EQ(w->MSFlexGrid1->Rows(), 3);
    // The sheet is not touched.
    EXPECT_EQ(stored(), "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50");
}

TEST_F(CashFlowPettyCashTest, ADeleteBelowLevelOneIsRefused)
{
    loginAs(u"CAJERA"_s, 4);
    CashFlowWindow* w = open();
    ASSERT_NE(w, nullptr);
    w->press(u"calcular_caja"_s);
    messages->clear();
    click(w->MSFlexGrid1, 1, 3);
    EXPECT_TRUE(w->press(u"borrar_registro"_s));
    EXPECT_EQ(shown(), "Su nivel de usuario no permite borrar");
    EXPECT_EQ(pettyCash(), "2 COPIAS|TAXI|ANILLADO");
}

TEST_F(CashFlowPettyCashTest, PrintsTheListThroughTheScratchTable)
{
    CashFlowWindow* w = open();
    ASSERT_NE(w, nullptr);
    w->press(u"calcular_caja"_s);
    messages->clear();
    EXPECT_TRUE(w->press(u"imprimir_caja"_s));
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(g.archivo_reporte, u"\\IMPRES5.RPT"_s);
    QSqlQuery q = Db::exec(daz(), u"SELECT \"1\", \"2\", \"3\", \"4\" FROM impres1"_s);
    QStringList rows;
    while (q.next()) rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                         q.value(3).toString()}
                                 .join(u';');
    EXPECT_EQ(rows.join(u'|').toStdString(), "20260310;2 COPIAS;ANA ;12.5|20260311;TAXI;LUIS ;-8|20260312;ANILLADO;ANA ;4");
}

TEST_F(CashFlowPettyCashTest, OpensTheEntryDialogsByName)
{
    CashFlowWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->press(u"anotar_ingreso"_s));
    auto* entry = Forms::get<GridDialog>(Win::frm_cartucho);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->mode(), u"ingresos"_s);
    EXPECT_TRUE(w->press(u"anotar_gasto"_s));
    EXPECT_EQ(entry->mode(), u"gastos"_s);
    EXPECT_TRUE(w->press(u"abrir_inventario_utiles"_s));
    Form* supplies = Forms::loaded(Win::frm_cartucho1);
    ASSERT_NE(supplies, nullptr);
    EXPECT_TRUE(supplies->isVisible());
    EXPECT_EQ(shown(), "");
}

// Not a check: the window for the documentation (docs/screens/frmgastos3.png).
TEST_F(CashFlowWindowTest, DISABLED_Screenshot)
{
    records({"1000,250,,,,,,", "0,0,1,100,500,200,50,30", "0,0,2,120,640,310,45,38", "0,0,3,95,580,260,60,41"});
    CashFlowWindow* w = open();
    ASSERT_NE(w, nullptr);
    doubleClick(w->MSFlexGrid2, S::VentasRow, 4);
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_TRUE(saveScreenshot(w, u"frmgastos3"_s));
}

}  // namespace
