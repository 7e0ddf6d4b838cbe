// One rate on every open window: a purchase started before another PC changed the IGV rate
// or the day's rate saves nothing at the settings it showed; the window says what changed,
// shows the settings of now, and the next save is at them. On the files the other PC is
// another program writing the data folder's setting files; on a server, another connection.
#include "purchases/purchase_window_fixture.h"
#include "support/other_pc.h"

#include <gtest/gtest.h>

using namespace PurchaseWindowFixture;

namespace {
class PurchaseSharedRateTest : public PurchaseWindowTest {};
}  // namespace

TEST_F(PurchaseSharedRateTest, ASettingChangedElsewhereIsShownAndTheSaveWaitsForTheNextPress)
{
    const struct {
        const char* what;
        SharedSettings::File file;
        const char* value;
        const char* message;
        const char* shownBox;  // the box that shows the setting, and what it shows after
        const char* shown;
        const char* stored;    // igv, total, cambio_moneda of the purchase saved at the second press
    } cases[] = {
        {"the IGV rate", SharedSettings::File::Tax, "0.10",
         "La tasa del IGV pasó de 0.18 a 0.10 desde que se abrió el documento (otro equipo lo cambió). "
         "No se grabó el documento: se muestran sus importes con el valor nuevo; revíselos y grábelo otra vez.",
         "Text22", "0.10", "3|33|3.5"},
        {"the day's rate", SharedSettings::File::Rate, "3.8",
         "El tipo de cambio del día pasó de 3.50 a 3.80 desde que se abrió el documento (otro equipo lo cambió). "
         "No se grabó el documento: se muestran sus importes con el valor nuevo; revíselos y grábelo otra vez.",
         "Text42", "3.80", "5.4|35.4|3.8"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++number;
        writeSetting(SharedSettings::File::Rate, {QStringLiteral("3.5")});
        writeSetting(SharedSettings::File::Tax, {QStringLiteral("0.18")});
        PurchaseWindow* w = open(Win::FRMFACTUR1);
        ASSERT_TRUE(w);
        add(w, pickOf("P1", "CUADERNO", "S", "3"), "10");
        type(w, "Tfac", QStringLiteral("77"));
        anotherPcSets(c.file, QString::fromLatin1(c.value));
        messages->clear();
        w->press(QStringLiteral("Command5"));
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_compra")), QString::number(number - 1));
        EXPECT_EQ(text(w, c.shownBox), QString::fromLatin1(c.shown));
        // The second press saves at the settings of now.
        messages->clear();
        w->press(QStringLiteral("Command5"));
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento %1 ha sido grabado").arg(number)});
        EXPECT_EQ(rows(QStringLiteral("SELECT igv, total, cambio_moneda FROM doc_compra ORDER BY id_compra DESC LIMIT 1")), QString::fromLatin1(c.stored));
        w->runHandler(QStringLiteral("Command21"));
    }
}
