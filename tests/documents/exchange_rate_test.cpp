// Choosing a currency shows the day's exchange rate beside the currency box in the
// sales variants and the warehouse guide, whichever currency is chosen; the other
// members show none.
#include "base/files.h"
#include "base/state.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "support/fixture.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>

using namespace Documents;

namespace {

class ExchangeRateTest : public InstallationTest {
protected:
    void SetUp() override
    {
        // The base class prepares the installation first; the login and the sales variant are then
        // laid over what it set up.
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 2);
        g.variante_ventas = 0;
    }
};

}  // namespace

TEST_F(ExchangeRateTest, ChoosingACurrencyShowsTheRateWhereTheWindowHasIt)
{
    struct Case {
        const WindowName* window;
        const char* caption;  // none: no rate shown
    };
    const Case cases[] = {{&Win::frm_busq_venta2, "T. Cambio:"},  {&Win::frm_busq_venta3, "Tipo Cambio:"},
                          {&Win::frm_GR_ALMACEN, "Tipo Cambio:"}, {&Win::frm_busq_venta, nullptr},
                          {&Win::frm_busq_orden, nullptr},        {&Win::frm_busq_venta1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->name());
        Forms::show(*c.window);
        // The cast gives null both when the window did not load and when it is no DocumentWindow,
        // so the assertion below covers either failure.
        auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(*c.window));
        ASSERT_TRUE(w);
        auto* caption = w->control<QLabel>(QStringLiteral("Label11_1"));
        auto* rate = w->control<QLabel>(QStringLiteral("Label11_2"));
        auto* currency = w->control<QComboBox>(QStringLiteral("Combo3"));
        ASSERT_TRUE(currency);
        // Here the labels must not exist at all, which is stricter than hidden. Since `continue`
        // skips the end of the loop, this branch unloads the window itself.
        if (!c.caption) {
            EXPECT_FALSE(caption);
            EXPECT_FALSE(rate);
            Forms::unload(*c.window);
            continue;
        }
        ASSERT_TRUE(caption && rate);
        // Where the window has the labels they start hidden. `isVisibleTo(w)` leaves the state of
        // `w` itself out of the answer.
        EXPECT_FALSE(caption->isVisibleTo(w));
        EXPECT_FALSE(rate->isVisibleTo(w));
        // Either entry shows it, the one already chosen too, with the rate of the moment.
        const std::tuple<int, float, const char*> choices[] = {
            {0, 3.5f, "3.50"}, {1, 3.48f, "3.48"}, {0, 12.f, "12.00"}};
        for (const auto& [entry, day, shown] : choices) {
            // The rate changes while the window is open, so a text fixed at opening would fail:
            // the third choice goes back to entry 0 and must show 12.00, not the earlier 3.50.
            g.tipo_cambio = day;
            currency->setCurrentIndex(entry);
            // Qt emits `activated` only for a choice made by the user, not for `setCurrentIndex`,
            // so the test sends it by hand.
            Q_EMIT currency->activated(entry);
            EXPECT_TRUE(caption->isVisibleTo(w));
            EXPECT_TRUE(rate->isVisibleTo(w));
            EXPECT_EQ(caption->text(), QString::fromUtf8(c.caption));
            EXPECT_EQ(rate->text(), QString::fromLatin1(shown));
        }
        Forms::unload(*c.window);
    }
}

TEST_F(ExchangeRateTest, TheWindowReadsTheDataFoldersRateAndKeepsTheLoginsWithoutOne)
{
    // The program's folder is not the data folder; its own dol.txt is never read.
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    // No row below expects 9.99, so a rate taken from this folder would fail whichever case read
    // it.
    g.carpeta_programa = program.path();
    Files::writeLines(program.filePath(QStringLiteral("dol.txt")), {QStringLiteral(" 9.99 ")});
    struct Case {
        const char* what;
        const char* inDataFolder;  // none: no file
        float atLogin;             // 0: the login took none (a point of sale's seller)
        const char* shown;
        bool missingSaid;
    };
    const Case cases[] = {
        {"the day's file", " 3.6 ", 3.48f, "3.60", false},
        {"no file", nullptr, 3.48f, "3.48", false},
        {"no number in the file", " tres ", 3.5f, "3.50", false},
        {"neither", nullptr, 0.f, "0.00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the row before must go, or "no file" would still find 3.6 and show 3.60
        // instead of the login's 3.48.
        removeSetting(SharedSettings::File::Rate);
        if (c.inDataFolder) writeSetting(SharedSettings::File::Rate, {QString::fromLatin1(c.inDataFolder)});
        // Set before the window opens, so that the first row shows the file winning: 3.48 from the
        // login gives way to 3.60.
        g.tipo_cambio = c.atLogin;
        messages->clear();
        Forms::show(Win::frm_busq_venta2);
        auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta2));
        ASSERT_TRUE(w);
        // Checked before a currency is chosen: the message belongs to the opening, and only when
        // file and login both give no rate.
        EXPECT_EQ(messages->texts().contains(rateMissingMessage()), c.missingSaid) << messages->texts().join(u'|').toStdString();
        auto* currency = w->control<QComboBox>(QStringLiteral("Combo3"));
        currency->setCurrentIndex(1);
        Q_EMIT currency->activated(1);
        EXPECT_EQ(w->control<QLabel>(QStringLiteral("Label11_2"))->text(), QString::fromLatin1(c.shown));
        Forms::unload(Win::frm_busq_venta2);
    }
}
