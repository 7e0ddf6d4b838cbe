// The configuration windows fit a 1366 x 768 screen. The disabled test is not a check:
// it draws each window into docs/screens/<window>.png for the documentation. Run it
// with --gtest_also_run_disabled_tests --gtest_filter=*ConfigurationScreens*; the
// pictures go to the screenshot folder (support/screenshot.h).
#include "configuration_support.h"
#include "support/screenshot.h"

namespace {

// One list of windows drives both tests: the first opens each window, measures it and unloads it,
// the second fills the hotel with data and saves a picture of each. A window added here therefore
// gets the size check and a picture together. Both fetch windows by name from Forms and unload one
// before opening the next.
const WindowName kWindows[] = {Win::MATRIZ2b, Win::MATRIZ, Win::frmconfig, Win::Form1, Win::frmeventos};

}  // namespace

TEST_F(ConfigurationTest, EachConfigurationWindowFitsTheScreen)
{
    seedStandardRooms();
    for (const WindowName& name : kWindows) {
        SCOPED_TRACE(name.name());
        Form* w = Forms::get(name);
        ASSERT_NE(w, nullptr);
        w->Show();
        processEvents();
        // The frame geometry counts the title bar and borders as well, and the height limit of 740
        // leaves 28 of the 768 pixels free.
        EXPECT_LE(w->frameGeometry().width(), 1366);
        EXPECT_LE(w->frameGeometry().height(), 740);
        w->Unload();
        processEvents();
    }
    // Opening and closing the windows must not raise a message either.
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ConfigurationTest, DISABLED_ConfigurationScreens)
{
    seedRooms({{"101", "SIMPLE", nullptr, 40},
               {"102", "SIMPLE", nullptr, 40},
               {"103", "DOBLE", nullptr, 60},
               {"104", "DOBLE", nullptr, 60},
               {"105", "MATRIMONIAL", nullptr, 80},
               {"201", "SIMPLE", nullptr, 40},
               {"202", "DOBLE", nullptr, 60},
               {"203", "SUITE", "-", 120}});
    // putStay updates the room's live row, so the rooms have to be seeded first; for an unknown
    // room it would change nothing.
    putStay(QStringLiteral("102"), QStringLiteral("JUAN PEREZ"));
    putStay(QStringLiteral("203"), QStringLiteral("ROSA DIAZ"));
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO articulos (id_articulo, grupo, articulo, PC, PV) VALUES ('C1', 'Computadoras', 'PC ESCRITORIO', 900, 1200),
    ('C2', 'Computadoras', 'LAPTOP', 1500, 1900);
INSERT INTO acciones (accion, descripcion, prioridad) VALUES ('Llamar', 'clientes del mes', 1),
    ('Visitar', 'agencias de viaje', 2), ('Enviar', 'tarifas de temporada', 3);
)sql"));
    // Written before the loop opens the first window, so that a window reading it while loading
    // finds all nine lines, three of them empty.
    Files::writeLines(file(QStringLiteral("config1.TXT")),
                      {QStringLiteral("2Costos individuales al pedir mas tiempo"), QStringLiteral("003Opcion dos"),
                       QStringLiteral("x0"), QStringLiteral("0Opcion cuatro"),
                       QStringLiteral("8Reporte de maquinas prendidas y apagadas"), QString(), QString(), QString(),
                       QStringLiteral("0Opcion nueve")});
    auto save = [&](Form* w, const QString& name) {
        w->Show();
        processEvents();
        // An EXPECT, so one failed picture does not keep the others from being drawn.
        EXPECT_TRUE(saveScreenshot(w, name)) << name.toStdString();
    };
    for (const WindowName& name : kWindows) {
        Form* w = Forms::get(name);
        save(w, name.str());
        w->Unload();
        processEvents();
    }
    // The station matrix of the configuration window.
    for (const char* ruta : {"SIMPLE", "DOBLE", "MATRIMONIAL", "SUITE"})
        station(QString::fromLatin1(ruta), QStringLiteral("a"));
    // The loop has unloaded this window, so config() loads it anew, with the station folders
    // already in place.
    config()->press(QStringLiteral("monitorear"));
    config()->press(QStringLiteral("passworddelasest"));
    config()->press(QStringLiteral("Command10"));
    // A name of its own keeps this picture from replacing the one the loop took of the same
    // window.
    save(config(), QStringLiteral("MATRIZ2b_estaciones"));
}
