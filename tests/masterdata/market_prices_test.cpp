// The market prices of a product, typed into the list as the user types them: Enter on the
// grid, the price, Enter in the editor.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "masterdata/market_prices_window.h"
#include "support/fixture.h"
#include "support/screenshot.h"
#include "values/values.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Opens the price list on a database with two suppliers and one product, P01, that has one price.
// Tests act on the window through key events and then read the table back with stored(), so they
// check what was written and not just what the grid shows.
class MarketPricesTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
        db = Db::get(QStringLiteral("daz"));
        Db::exec(db, QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES (4, 'ALFA'), (9, 'BETA')"));
        Db::exec(db, QStringLiteral("INSERT INTO articulos (id_articulo, articulo) VALUES ('P01', 'TOALLA')"));
        // The second price belongs to another product, P02: it must not be listed for P01 nor
        // touched by a correction. Dates are bound as day counts, the form stored() turns back
        // into days.
        Db::exec(db, QStringLiteral("INSERT INTO precios_mercado (id_precio, id_proveedor, id_articulo, precio, "
                                    "fecha) VALUES (1, 9, 'P01', 8.5, ?), (2, 4, 'P02', 3, ?)"),
                 {toDayCount(QDate(2026, 1, 10)), toDayCount(QDate(2026, 1, 10))});
        // The tests open the window after SetUp, so the product is already chosen when the window
        // is created.
        g.cod_articulo_precio = QStringLiteral("P01");
    }
    void TearDown() override
    {
        // Drops the fixture's own handle on the connection before the base class tears down, as Qt
        // expects no copy in use when a connection is removed.
        db = QSqlDatabase();
        InstallationTest::TearDown();
    }

    MarketPricesWindow* window() { return Forms::get<MarketPricesWindow>(Win::frm_precios_mer); }
    // sendEvent delivers the key before it returns, so a test can check the outcome on the next
    // line without running the event loop.
    static void enter(QWidget* w)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    // The prices of the product as stored: (supplier, price, date).
    QStringList stored(const QString& product = QStringLiteral("P01"))
    {
        // Ordered by id_precio, so an added price with a higher number comes last. The seeded row
        // reads "9 8.5 10/01/2026"; a price typed as 12.50 reads back as 12.5.
        QStringList out;
        QSqlQuery q = Db::exec(db, QStringLiteral("SELECT id_proveedor, precio, fecha FROM precios_mercado "
                                                  "WHERE id_articulo = ? ORDER BY id_precio"),
                               {product});
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(),
                                                  fmtDate(fromDayCount(q.value(2).toDouble()).date()));
        return out;
    }

    QSqlDatabase db;
};

}  // namespace

TEST_F(MarketPricesTest, ListsTheProductsPricesWithOneBlankRowForAdding)
{
    auto* w = window();
    FlexGrid* grid = w->MSFlexGrid1;
    // The heading row, the one price of P01 and the blank row; the price of P02 would make it
    // four.
    ASSERT_EQ(grid->Rows(), 3);
    // Both grids head every column in Spanish: the prices and the suppliers, whose
    // card's own fields are named as its boxes are.
    const struct {
        FlexGrid* grid;
        QStringList headings;
    } cases[] = {
        {grid,
         {"Proveedor", "Precio", "Fecha", "Artículo", "Código", "Cód. proveedor", "Teléfono", "Nro"}},
        {w->MSFlexGrid2,
         {"Cód. proveedor",    "Proveedor",         "R.U.C.",           "Dirección",         "Teléfono",
          "Correo",            "Razón social",      "Cód. cliente",     "Tipo",              "Siglas",
          "Dirección (ficha)", "Código postal",     "Cód. vend.",       "Teléfono (ficha)",  "Teléfono 2 (ficha)",
          "Fax",               "Fax 2",             "R.U.C. (ficha)",   "Tipo (ficha)",      "Representante 1",
          "Horario 1",         "Teléfono repr. 1",  "Representante 2",  "Horario 2",         "Teléfono repr. 2",
          "% Descuento",       "Tipo pago",         "Razón fábrica",    "Dirección fábrica", "Monto créd.",
          "Monto acum.",       "Dirección cliente", "Teléfono cliente", "Fax cliente",       "R.U.C. cliente",
          "% Desc. cliente"}},
    };
    // Row 0 holds the headings. The whole list is compared at once, so a missing, extra or
    // reordered column fails, and the message prints the headings found.
    for (const auto& c : cases) {
        QStringList headings;
        for (int col = 0; col < c.grid->Cols(); ++col) headings << c.grid->TextMatrix(0, col);
        EXPECT_EQ(headings, c.headings) << headings.join(u'|').toStdString();
    }
    EXPECT_EQ((QStringList{grid->TextMatrix(1, 0), grid->TextMatrix(1, 1), grid->TextMatrix(1, 2)}),
              (QStringList{"BETA", "8.5", "10/01/2026"}));
    EXPECT_TRUE(grid->TextMatrix(2, 0).trimmed().isEmpty());
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, 1), QStringLiteral("ALFA"));
}

TEST_F(MarketPricesTest, EnterOnTheBlankRowAddsAPriceOfTheChosenSupplierDatedToday)
{
    auto* w = window();
    // Row 0 is the heading and row 1 the recorded price, so row 2 is the blank one. Enter there
    // opens Text2, while a recorded row opens Text3.
    w->MSFlexGrid1->setRow(2);
    w->MSFlexGrid1->setCol(3);
    enter(w->MSFlexGrid1);
    ASSERT_FALSE(w->Text2->isHidden());
    // The supplier is picked after the editor opens and before Enter confirms; the row current in
    // the second grid gives the new price its supplier, 9.
    w->MSFlexGrid2->setRow(2);  // BETA
    w->Text2->setText(QStringLiteral("12.50"));
    enter(w->Text2);

    const QString today = fmtDate(Clock::today());
    // The new row is added after the old one, which keeps its own price and date.
    EXPECT_EQ(stored(), (QStringList{"9 8.5 10/01/2026", "9 12.5 " + today}));
    EXPECT_TRUE(w->Text2->isHidden());
    EXPECT_EQ(w->MSFlexGrid1->Rows(), 4);  // two prices and exactly one blank row
    EXPECT_TRUE(w->MSFlexGrid1->TextMatrix(3, 0).trimmed().isEmpty());
    EXPECT_TRUE(messages->texts().isEmpty());
}

// Whatever cell Enter is pressed on, the correction changes the row's price and its date.
TEST_F(MarketPricesTest, EnterOnARecordedRowCorrectsOnlyItsPrice)
{
    auto* w = window();
    w->MSFlexGrid1->setRow(1);
    w->MSFlexGrid1->setCol(0);  // the supplier's name
    enter(w->MSFlexGrid1);
    ASSERT_FALSE(w->Text3->isHidden());
    // The editor starts from the recorded price, not empty.
    EXPECT_EQ(w->Text3->text(), QStringLiteral("8.5"));
    w->Text3->setText(QStringLiteral("9.75"));
    enter(w->Text3);

    // Still one row: the price was replaced in place, the supplier stayed 9 and the date moved
    // from 10/01/2026 to today.
    EXPECT_EQ(stored(), (QStringList{"9 9.75 " + fmtDate(Clock::today())}));
    EXPECT_EQ(stored(QStringLiteral("P02")), (QStringList{"4 3 10/01/2026"}));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 1), QStringLiteral("9.75"));
    EXPECT_TRUE(w->Text3->isHidden());
}

TEST_F(MarketPricesTest, APriceThatIsNotANumberIsRefusedAndTheEditorStays)
{
    auto* w = window();
    // A word, nothing at all, and 1e999, which is written like a number but exceeds the range of a
    // double.
    for (const QString& typed : {QStringLiteral("caro"), QString(), QStringLiteral("1e999")}) {
        // A refused price adds no row, so the last row is still the blank one on each pass.
        w->MSFlexGrid1->setRow(w->MSFlexGrid1->Rows() - 1);
        enter(w->MSFlexGrid1);
        w->Text2->setText(typed);
        enter(w->Text2);
        EXPECT_FALSE(w->Text2->isHidden()) << typed.toStdString();
        EXPECT_EQ(w->Text2->text(), typed);
    }
    // One message for each of the three refusals.
    EXPECT_EQ(messages->texts(), QStringList(3, QStringLiteral("El precio debe ser un número.")));
    EXPECT_EQ(stored(), (QStringList{"9 8.5 10/01/2026"}));
}

TEST_F(MarketPricesTest, WithEditingOffOrOnEscapeNothingIsWritten)
{
    auto* w = window();
    // With Option1 checked, Enter on a recorded row opens no editor and moves the cursor from
    // column 2 back to column 0.
    w->Option1->setChecked(true);
    w->MSFlexGrid1->setRow(1);
    w->MSFlexGrid1->setCol(2);
    enter(w->MSFlexGrid1);
    EXPECT_TRUE(w->Text3->isHidden());
    EXPECT_EQ(w->MSFlexGrid1->Col(), 0);

    w->Option2->setChecked(true);
    enter(w->MSFlexGrid1);
    // The 1 is typed but not confirmed with Enter, so closing the window must discard it and leave
    // 8.5 stored.
    w->Text3->setText(QStringLiteral("1"));
    w->press(QStringLiteral("Command4"));  // what Escape presses
    EXPECT_EQ(Forms::loaded(Win::frm_precios_mer), nullptr);
    EXPECT_EQ(stored(), (QStringList{"9 8.5 10/01/2026"}));
}

// GoogleTest skips tests whose name starts with DISABLED_ unless told to run them too. This one
// saves a picture and checks that the window fits a 1366 by 768 screen.
TEST_F(MarketPricesTest, DISABLED_Screenshot)
{
    auto* w = window();
    w->Show();
    processEvents();
    EXPECT_LE(w->width(), 1366);
    EXPECT_LE(w->height(), 768);
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("frm_precios_mer")));
}
