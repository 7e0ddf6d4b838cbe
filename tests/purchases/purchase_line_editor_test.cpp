// The purchase windows' line editor, as a table: the lines already on the grid, the
// action (a product picked and ">>", "&Modificar", "&Eliminar"), the purchase's currency
// and the product's, serial mode and "varios nro de serie" -> the grid, the messages and
// what the editor keeps.
#include "purchases/purchase_window_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include <functional>

using namespace PurchaseWindowFixture;

namespace {

// Each table case opens its own window, lets the case act on it, and compares three texts: the
// grid's lines, the messages raised and what the editor still holds. The mode and rate are set
// before the window opens, the currency before the act, and the messages are cleared just before
// it. A refused line must leave both the grid and the typed values alone, so refusals are checked
// on all three texts. The second test keeps one window open and follows its totals through a
// change of tax mode and a deletion.
class PurchaseLineEditorTest : public PurchaseWindowTest {};

// The cases fill this by position and leave off the tail, so the order of the members matters: a
// case that needs another window has to spell out mode, currency and rate first. New members
// belong at the end, with a default.
struct Case {
    const char* what;
    // May hold expectations of its own, for states that are gone by the time the final comparison
    // runs.
    std::function<void(PurchaseWindow*)> act;
    // One line per grid row, joined by a newline, with code, article, quantity, price and amount
    // first and the serial last. Empty means that nothing reached the grid.
    const char* grid;
    QStringList messages;
    // Name, quantity, price, currency and serial. After a line is taken the texts are empty but
    // the currency of the last product stays: "|||D|" after a dollar product.
    const char* editor;
    int inventoryMode = 0;
    const char* currency = "Soles";
    // Zero stands for no rate at all: the loop then removes the setting instead of writing 0.
    float rate = 3.5f;
    const WindowName* window = &Win::FRMFACTUR1;
    bool severalSerials = false;
};

// Shared by the plain add and the change of a line. The refusal in serial mode has a text of its
// own, which ends in a space that the comparison needs.
const QString kRepeated =
    QStringLiteral("El artículo está repetido. Si quiere modificar el artículo pulse el botón correspondiente.");

TEST_F(PurchaseLineEditorTest, TheEditorHandsLinesToTheGridOrSaysWhyNot)
{
    const auto cuaderno = [](const char* currency = "S", const char* price = "5") {
        return pickOf("P1", "CUADERNO", currency, price);
    };
    const auto cola = [](const char* currency = "S", const char* price = "18") {
        return pickOf("B1", "COLA 500ML", currency, price);
    };
    // Prices are converted to the purchase's currency at 3.5: 10 dollars become 35.00 on a soles
    // purchase, so 2 make 70.00, and 35 soles become 10.00 on a dollar one. The lambdas capture by
    // reference, so the table must not outlive the two pick builders above.
    const std::vector<Case> cases = {
        {"a soles product on a soles purchase",
         [&](auto* w) { add(w, cuaderno(), "3"); },
         "P1|CUADERNO|3|5.00|15.00|1|medida|0|",
         {},
         "|||S|"},
        {"a dollar product on a soles purchase converts once at the day's rate",
         [&](auto* w) { add(w, cola("D", "10"), "2"); },
         "B1|COLA 500ML|2|35.00|70.00|1|medida|0|",
         {},
         "|||D|"},
        {"a soles product on a dollar purchase",
         [&](auto* w) { add(w, cuaderno("S", "35"), "1"); },
         "P1|CUADERNO|1|10.00|10.00|1|medida|0|",
         {},
         "|||S|",
         0,
         "Dolares"},
        {"loose units keep their unit",
         [&](auto* w) { add(w, pickOf("B1", "COLA 500ML", "S", "1.5", "unidades"), "6"); },
         "B1|COLA 500ML|6|1.50|9.00|1|unidades|0|",
         {},
         "|||S|"},
        {"a product already on a line is refused and the editor keeps what was typed",
         [&](auto* w) {
             add(w, cuaderno(), "3");
             // Quantity and price both differ from the first add, so the grid shows whether the
             // line was overwritten and the editor whether the typed 4 and 6 survived.
             add(w, cuaderno(), "4", "6");
         },
         "P1|CUADERNO|3|5.00|15.00|1|medida|0|",
         {kRepeated},
         "CUADERNO|4|6|S|"},
        {"a name typed without a product picked is refused",
         [&](auto* w) {
             // Typing goes straight into the boxes and no pick is taken. Quantity and price are
             // valid, so the missing product is the only ground for refusal.
             type(w, "Text12", QStringLiteral("TIZA"));
             type(w, "Text11", QStringLiteral("2"));
             type(w, "Text29", QStringLiteral("1"));
             w->press(QStringLiteral("Command23"));
         },
         "",
         {QStringLiteral("DEBE ESCOGER UN PRODUCTO")},
         "TIZA|2|1|S|"},
        {"a quantity of zero",
         [&](auto* w) { add(w, cuaderno(), "0"); },
         "",
         {QStringLiteral("La cantidad debe ser mayor que cero.")},
         "CUADERNO|0|5|S|"},
        {"a quantity that is no number",
         [&](auto* w) { add(w, cuaderno(), "2,5"); },
         "",
         {QStringLiteral("La cantidad \"2,5\" no es un número: escríbala con punto decimal (2.5).")},
         "CUADERNO|2,5|5|S|"},
        {"a negative price",
         [&](auto* w) { add(w, cuaderno(), "1", "-2"); },
         "",
         {QStringLiteral("El precio \"-2\" no puede ser menor que cero.")},
         "CUADERNO|1|-2|S|"},
        {"a price of more than two decimals",
         [&](auto* w) { add(w, cuaderno(), "1", "2.555"); },
         "",
         {QStringLiteral("El precio \"2.555\" tiene más de dos decimales: escríbalo con dos a lo más (12.50).")},
         "CUADERNO|1|2.555|S|"},
        {"a price of zero is taken",
         [&](auto* w) { add(w, cuaderno(), "1", "0"); },
         "P1|CUADERNO|1|0.00|0.00|1|medida|0|",
         {},
         "|||S|"},
        {"a dollar product with no rate is refused",
         [&](auto* w) { add(w, cola("D", "10"), "1"); },
         "",
         {QStringLiteral("El tipo de cambio es cero: no se puede convertir el precio.")},
         "COLA 500ML|1|10|D|",
         0,
         "Soles",
         0.0f},
        {"serial mode asks for the serial number",
         [&](auto* w) { add(w, cuaderno(), "1"); },
         "",
         {QStringLiteral("debe poner el nro de serie")},
         "CUADERNO|1|5|S|",
         1},
        {"serial mode takes one product under two serial numbers, not twice under one",
         [&](auto* w) {
             // The null price leaves the one that came with the pick, 5; the last argument is the
             // serial.
             add(w, cuaderno(), "1", nullptr, "A1");
             add(w, cuaderno(), "1", nullptr, "A2");
             // Product and serial both match the first line here. A2 was accepted with the same
             // product, so in this mode the pair has to be unique, not the code.
             add(w, cuaderno(), "1", nullptr, "A1");
         },
         "P1|CUADERNO|1|5.00|5.00|1|medida|0|A1\nP1|CUADERNO|1|5.00|5.00|2|medida|0|A2",
         {QStringLiteral("El artículo y el nro de serie están repetidos. ")},
         "CUADERNO|1|5|S|A1",
         1},
        {"varios nro de serie keeps the product, each serial converted once from dollars",
         [&](auto* w) {
             add(w, cola("D", "10"), "1", nullptr, "S1");
             // Only the serial is typed, because the ticked box left product, quantity and price
             // in the editor. The price kept must be the 10 dollars: if the converted 35 stayed
             // there, this line would come out at 122.50.
             type(w, "Tserie", QStringLiteral("S2"));
             w->press(QStringLiteral("Command23"));
         },
         "B1|COLA 500ML|1|35.00|35.00|1|medida|0|S1\nB1|COLA 500ML|1|35.00|35.00|2|medida|0|S2",
         {},
         "COLA 500ML|1|10|D|",
         1,
         "Soles",
         3.5f,
         &Win::FRMFACTUR1,
         true},
        {"a changed dollar line is converted once from its own currency",
         [&](auto* w) {
             add(w, cola("D", "10"), "1");
             add(w, cuaderno(), "2");
             chooseRow(w, 1);
             w->press(QStringLiteral("Command3"));
             // The editor gets the 10.00 dollars back, not the 35.00 soles on the grid. Loading
             // 35.00 as dollars would turn it into 122.50 on the way back; this way 3 units give
             // 105.00.
             EXPECT_EQ(editor(w), QStringLiteral("COLA 500ML|1|10.00|D|"));
             type(w, "Text11", QStringLiteral("3"));
             // During a change the button replaces the chosen line where it stands, so COLA stays
             // first and the second line is untouched.
             w->press(QStringLiteral("Command23"));
         },
         "B1|COLA 500ML|3|35.00|105.00|1|medida|0|\nP1|CUADERNO|2|5.00|10.00|2|medida|0|",
         {},
         "|||D|"},
        {"a change to the code of another line is refused, the change kept",
         [&](auto* w) {
             add(w, cola(), "1");
             add(w, cuaderno(), "2");
             chooseRow(w, 2);
             w->press(QStringLiteral("Command3"));
             // A new pick in mid-change replaces the product in the editor, with quantity 1 and
             // price 18 instead of the line's 2 and 5. B1 is already on the first row, so handing
             // it over must fail.
             w->takePick(cola());
             w->press(QStringLiteral("Command23"));
         },
         "B1|COLA 500ML|1|18.00|18.00|1|medida|0|\nP1|CUADERNO|2|5.00|10.00|2|medida|0|",
         {kRepeated},
         "COLA 500ML|1|18|S|"},
        {"deleting ends the change in progress: the next >> adds",
         [&](auto* w) {
             add(w, cola(), "1");
             add(w, cuaderno(), "2");
             chooseRow(w, 2);
             w->press(QStringLiteral("Command3"));
             // The row deleted is not the row being changed, which shows that any deletion ends
             // the change and not just that of its own line.
             chooseRow(w, 1);
             w->press(QStringLiteral("Command13"));
             // isVisibleTo asks about the label relative to the window, so the answer doesn't
             // depend on the window itself being on screen.
             EXPECT_FALSE(box<QLabel>(w, "Label46")->isVisibleTo(w));
             add(w, cola(), "5");
         },
         "P1|CUADERNO|2|5.00|10.00|2|medida|0|\nB1|COLA 500ML|5|18.00|90.00|2|medida|0|",
         {},
         "|||S|"},
        {"Modificar on an empty row",
         [&](auto* w) { w->runHandler(QStringLiteral("Command3")); },
         "",
         {QStringLiteral("esta en blanco")},
         "|||S|"},
        {"the return window keeps the code in column 8 and asks for no serial",
         [&](auto* w) { add(w, cuaderno(), "2"); },
         "P1|CUADERNO|2|5.00|10.00|1|medida|0|",
         {},
         "|||S|",
         1,
         "Soles",
         3.5f,
         &Win::FRMFACTUR1D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, defaults included, so that no case inherits the mode or the rate of
        // the one before.
        g.modo_inventario = qint16(c.inventoryMode);
        g.tipo_cambio = c.rate;
        // The day's rate the window reads, as the login took it (none when it took none).
        if (c.rate > 0)
            writeSetting(SharedSettings::File::Rate, {QString::number(double(c.rate))});
        else
            removeSetting(SharedSettings::File::Rate);
        PurchaseWindow* w = open(*c.window);
        // Ends the whole test, not just this case, since the window is used right after.
        ASSERT_TRUE(w);
        box<QComboBox>(w, "Combo3")->setCurrentText(QString::fromLatin1(c.currency));
        if (c.severalSerials) box<QCheckBox>(w, "Check1")->setChecked(true);
        // Drops whatever opening the window or choosing the currency may have said, leaving only
        // the messages of the act.
        messages->clear();
        c.act(w);
        EXPECT_EQ(gridLines(w), QString::fromUtf8(c.grid));
        EXPECT_EQ(messages->texts(), c.messages);
        EXPECT_EQ(editor(w), QString::fromUtf8(c.editor));
        // The next case expects a grid with its own lines only. The checks above don't return on
        // failure, so this is reached even when a case fails.
        w->Unload();
    }
}

// Totals follow every change of the lines and of the IGV mode: 60 + 40 with the
// installation's rate.
TEST_F(PurchaseLineEditorTest, TotalsFollowTheLinesAndTheTaxMode)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    ASSERT_TRUE(w);
    add(w, pickOf("P1", "CUADERNO", "S", "6"), "10");
    add(w, pickOf("B1", "COLA 500ML", "S", "20"), "2");
    // The tax goes on top at first: 19% of 100.00 is 19.00, which makes 119.00.
    EXPECT_EQ(QStringList({text(w, "Text6"), text(w, "Text7"), text(w, "Text8")}),
              QStringList({"100.00", "19.00", "119.00"}));
    // Now the 100.00 already contains the tax: 100 / 1.19 = 84.03, and the remaining 15.97 is the
    // tax.
    box<QRadioButton>(w, "optigv2")->setChecked(true);
    EXPECT_EQ(QStringList({text(w, "Text6"), text(w, "Text7"), text(w, "Text8")}),
              QStringList({"84.03", "15.97", "100.00"}));
    chooseRow(w, 2);
    w->press(QStringLiteral("Command13"));
    // Removing the 40.00 line leaves 60.00. The total equals the lines' sum because the tax is
    // still inside the prices.
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("60.00"));
}

}  // namespace
