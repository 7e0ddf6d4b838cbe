// The configuration window: a new hotel sets its rooms and prices, the rebuild of
// the live table keeps the running stays, the restore from backup_bd.TXT checks the
// file first, the menu's routes and the master password.
#include "configuration_support.h"

#include "data/installation.h"
#include "data/shared_settings.h"
#include "rooms/master_password.h"
#include "shell/grid_editor.h"

#include <QAction>
#include <QFile>
#include <QTableView>

namespace {

// Works the configuration window through its controls and then reads the databases, the settings
// file and the recorded messages to see what came of it. Answers and typed texts are queued in
// messages before the press that asks for them, and the texts shown are compared afterwards, so
// they are cleared between steps. A rebuild or restore that goes through closes the window, while
// a refused one leaves it open; config() loads it again when needed. Several tests run a table of
// cases in one fixture, where a later case can build on what an earlier one left.
const QString kAsk = QStringLiteral("Desea continuar?");

// Types a row into the trailing new-record row of a grid and leaves it, as the user does.
void typeNewRow(EditGrid* grid, const QStringList& values)
{
    // The record count leaves out the trailing new row, so with rows counted from 0 it is that
    // row's index: 0 in an empty grid, 1 after the first record.
    const int row = grid->data()->recordCount();
    grid->setCurrentIndex(grid->model()->index(row, 0));
    // Indexes for setData come from data() and those for the cursor from model(), since a Qt index
    // is only valid for the model that made it.
    for (int c = 0; c < values.size(); ++c) grid->data()->setData(grid->data()->index(row, c), values[c]);
    // Moving off the row is what writes it; without this step the record would stay an unsaved
    // edit.
    grid->setCurrentIndex(grid->model()->index(row + 1, 0));
}

// A backup line: the given fields (by position) padded to ten characters, blanks elsewhere.
QString backupLine(const std::map<int, QString>& fields)
{
    // 26 fields of 10 characters make the 260 that the restore demands of each line it reads.
    QString line(260, u' ');
    // Field i starts at i * 10, so field 12 fills positions 120 to 129. The last argument cuts
    // longer text to ten characters, which keeps the later fields in place and the line at 260.
    for (const auto& [i, text] : fields) line.replace(i * 10, 10, text.leftJustified(10, u' ', true));
    return line;
}

}  // namespace

// Starts from a hotel without rooms and goes the whole way: catalogue, prices, rebuild, board and
// a first check-in.
TEST_F(ConfigurationTest, ANewHotelSetsItsRoomsAndPricesAndSeesThemOnTheBoard)
{
    ConfigurationWindow* w = config();
    ASSERT_NE(w, nullptr);
    w->Show();
    EXPECT_EQ(w->catalogueGrid()->data()->recordCount(), 0);
    EXPECT_EQ(w->catalogueGrid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Habitacion"));
    EXPECT_EQ(w->catalogueGrid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
    // The catalogue's other columns are headed in Spanish, not by their stored names.
    EXPECT_EQ(w->catalogueGrid()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
    EXPECT_EQ(w->catalogueGrid()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Orden"));
    EXPECT_EQ(w->catalogueGrid()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Precio"));
    // The live rows' grid too: its columns by what they hold, not by their stored names.
    {
        QStringList live;
        QAbstractItemModel* m = w->liveGrid()->model();
        for (int c = 0; c < 6; ++c) live << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(live, (QStringList{"Habitación", "Hora inicial", "Hora final", "Duración", "Faltan", "Estado"}));
    }
    // Values go in the order of the headings checked above. 201 is typed first but gets order 2,
    // and 202 gets order 1, so that the order typed and the order stored can be told apart later.
    typeNewRow(w->catalogueGrid(),
               {QStringLiteral("201"), QStringLiteral("SIMPLE"), QString(), QStringLiteral("2"), QStringLiteral("45")});
    typeNewRow(w->catalogueGrid(),
               {QStringLiteral("202"), QStringLiteral("DOBLE"), QString(), QStringLiteral("1"), QStringLiteral("70")});
    // Nothing was pressed to save: leaving each row has already written it.
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT count(*) FROM rutas_de_red")), 2);

    // "Definir Precios" opens the tariff of every start hour.
    w->press(QStringLiteral("definirprecios"));
    // The name kept in tabla_edicion differs from the table the editor really opens, tarifas_hora,
    // checked below.
    EXPECT_EQ(g.tabla_edicion, QStringLiteral("tarifas"));
    auto* tariffs = Forms::get<GridEditor>(Win::frm_usuarios3);
    ASSERT_NE(tariffs, nullptr);
    ASSERT_TRUE(tariffs->isVisible());
    EXPECT_EQ(tariffs->model()->source().table, QStringLiteral("tarifas_hora"));
    // Looked up by name, so the test does not depend on where the column stands.
    const int p60 = int(tariffs->model()->columnNames().indexOf(QStringLiteral("p60")));
    // Rows run by start hour from 0, so row 8 is the price for hour 8, as the query on consulta1
    // confirms.
    tariffs->DBGrid1->setCurrentIndex(tariffs->model()->index(8, p60));
    tariffs->model()->setData(tariffs->model()->index(8, p60), QStringLiteral("18"));
    // Stepping to row 9 writes row 8; the query after it would otherwise still find the old price.
    tariffs->DBGrid1->setCurrentIndex(tariffs->model()->index(9, p60));
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT \"60\" FROM consulta1 WHERE hora = '8'")).toDouble(), 18.0);
    tariffs->Unload();

    // The answer is queued first because the question comes up during the press itself.
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command8"));
    // The rooms are listed by their order in the catalogue, 202 before 201, not as they were
    // typed.
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Se rehara la tabla de habitaciones (tiempo_real) desde el catalogo.\n"
                                         "Se agregan: 202, 201.\n") +
                          kAsk});
    // The second button is the default, so pressing Enter without reading does not take the first
    // one. Masking with the flag ignores the other button bits.
    EXPECT_EQ(messages->shown().front().buttons & Msg::DefaultButton2, Msg::DefaultButton2);
    EXPECT_EQ(Forms::loaded(Win::MATRIZ2b), nullptr);
    // The live table takes its index from the catalogue order: 202 with order 1 comes first.
    EXPECT_EQ(liveOrder(), (QStringList{QStringLiteral("202:1"), QStringLiteral("201:2")}));

    EXPECT_EQ(board()->cellCount(), 2);
    // A room just added is ready to let without any further step, which the check-in below then
    // proves.
    EXPECT_EQ(board()->cellColour(QStringLiteral("202")), board()->readyColour());
    checkIn(QStringLiteral("201"), QStringLiteral("1"), QStringLiteral("0"), QString());
    EXPECT_EQ(live(QStringLiteral("201"), QStringLiteral("modo")).toString(), QStringLiteral("OCU"));
}

// Changes the catalogue under three running stays, so that one rebuild has to keep, move, add and
// drop rooms at once.
TEST_F(ConfigurationTest, TheRebuildKeepsTheRunningStaysOfTheRoomsThatStay)
{
    seedStandardRooms();
    putStay(QStringLiteral("101"), QStringLiteral("ANA"));
    putStay(QStringLiteral("103"), QStringLiteral("LUIS"));
    putStay(QStringLiteral("104"), QStringLiteral("RAUL"));
    // 104 leaves the catalogue while its stay is running, which is what calls for the warning in
    // the question.
    Db::exec(red1(), QStringLiteral("DELETE FROM rutas_de_red WHERE maquina = '104'"));
    // Order 0 puts 103 ahead of 101, so its stay has to follow it to a new place.
    Db::exec(red1(), QStringLiteral("UPDATE rutas_de_red SET orden = 0 WHERE maquina = '103'"));
    Db::exec(red1(), QStringLiteral("INSERT INTO rutas_de_red (maquina, ruta, orden, precio) VALUES ('105', 'SUITE', "
                                    "9, 90)"));
    // Taken after the catalogue was changed: those edits alone leave the live rows as they were,
    // and so must the answer No.
    const QStringList before = liveOrder();
    // The 3 counts rooms kept, not stays: 101 and 103 are occupied and 102 is not. Only 104 is
    // named as losing a stay.
    const QString question = QStringLiteral(
                                 "Se rehara la tabla de habitaciones (tiempo_real) desde el catalogo.\n"
                                 "Se conservan 3 habitaciones con sus alquileres en curso.\n"
                                 "Se agregan: 105.\n"
                                 "Se quitan: 104.\n"
                                 "Atencion: se perdera el alquiler en curso de 104.\n") +
                             kAsk;

    // Answered No, nothing changes and the window stays.
    messages->answer(Msg::No);
    config()->press(QStringLiteral("Command8"));
    EXPECT_EQ(messages->texts(), QStringList{question});
    EXPECT_EQ(liveOrder(), before);
    ASSERT_NE(Forms::loaded(Win::MATRIZ2b), nullptr);

    messages->clear();
    messages->answer(Msg::Yes);
    config()->press(QStringLiteral("Command8"));
    EXPECT_EQ(messages->texts(), QStringList{question});
    // The catalogue orders 0, 1, 2 and 9 become the indexes 1 to 4 without gaps.
    EXPECT_EQ(liveOrder(), (QStringList{QStringLiteral("103:1"), QStringLiteral("101:2"), QStringLiteral("102:3"),
                                        QStringLiteral("105:4")}));
    // The stay is tied to the room's number, not to its place: ANA's room went from index 1 to 2.
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("cliente")).toString(), QStringLiteral("ANA"));
    EXPECT_EQ(live(QStringLiteral("103"), QStringLiteral("modo")).toString(), QStringLiteral("OCU"));
    EXPECT_EQ(live(QStringLiteral("103"), QStringLiteral("hora inicial")).toString(),
              QStringLiteral("10/03/2026 08:00:00"));
    // A new room is free: no state at all.
    EXPECT_TRUE(live(QStringLiteral("105"), QStringLiteral("pagar")).isNull());
    EXPECT_TRUE(live(QStringLiteral("105"), QStringLiteral("modo")).isNull());
    EXPECT_EQ(Forms::loaded(Win::MATRIZ2b), nullptr);
}

// Each case must leave the live table exactly as it was, whether the rebuild stops before asking
// or fails while writing.
TEST_F(ConfigurationTest, TheRebuildRefusesOrRollsBackAsAWhole)
{
    struct Case {
        const char* setup;
        QString message;
    };
    // The first two cases are caught by checking the catalogue, before any question. The trigger
    // lets the checks pass and then makes SQLite abort the insert, so whatever the rebuild had
    // done by then has to be undone.
    const Case cases[] = {
        {"DELETE FROM rutas_de_red",
         QStringLiteral("El catalogo no tiene habitaciones: no se cambio la tabla tiempo_real")},
        {"UPDATE rutas_de_red SET maquina = ' ' WHERE maquina = '102'",
         QStringLiteral("Hay una habitacion sin numero en el catalogo (orden 2): no se cambio la tabla tiempo_real")},
        {"CREATE TRIGGER refuse BEFORE INSERT ON tiempo_real BEGIN SELECT RAISE(ABORT, 'disco lleno'); END",
         QStringLiteral(
             "No se pudo guardar la tabla de habitaciones: fallo la base de datos (tabla tiempo_real). No se "
             "guardo nada.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        Db::exec(red1(), QStringLiteral("DELETE FROM rutas_de_red"));
        Db::exec(red1(), QStringLiteral("DELETE FROM tiempo_real"));
        // Goes before the seeding, which fills the live table and would itself be refused by a
        // trigger left from an earlier case.
        Db::exec(red1(), QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        seedStandardRooms();
        // 104 is to go and 106 to come: the failing case must not lose 104.
        Db::exec(red1(), QStringLiteral("UPDATE rutas_de_red SET maquina = '106' WHERE maquina = '104'"));
        // Runs after the seeding for the same reason: the trigger may only meet the rebuild's own
        // inserts.
        Db::exec(red1(), QString::fromLatin1(c.setup));
        const QStringList before = liveOrder();
        messages->clear();
        // Only the database failure comes after the question, so only that case needs a Yes and
        // shows two messages; the others show just the refusal.
        const bool asks = c.message.startsWith(QLatin1String("No se pudo"));
        if (asks) messages->answer(Msg::Yes);
        config()->press(QStringLiteral("Command8"));
        EXPECT_EQ(messages->texts().last(), c.message);
        EXPECT_EQ(messages->texts().size(), asks ? 2 : 1);
        EXPECT_EQ(liveOrder(), before);
        // The window stays open, so the user can correct the catalogue and try again.
        ASSERT_NE(Forms::loaded(Win::MATRIZ2b), nullptr);
    }
}

// Lines are matched to live rows by position: the second one names no room and still lands on 102.
TEST_F(ConfigurationTest, TheRestoreReadsAGoodBackupFileIntoTheLiveRows)
{
    seedRooms({{"101", "SIMPLE", nullptr, 40}, {"102", "DOBLE", nullptr, 60}});
    // Marks both rows beforehand. The lines leave duracion blank, so KEEP must survive, while
    // ANTES must give way to the guests in the file.
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET duracion = 'KEEP', cliente = 'ANTES'"));
    // The name differs in case from the one in the question, and the file must be found all the
    // same. The third line is neither 260 characters long nor matched by a room, yet it does no
    // harm, as reading stops after two rooms.
    Files::writeLines(file(QStringLiteral("Backup_BD.txt")),
                      {backupLine({{0, QStringLiteral("101")},
                                   {1, QStringLiteral("  08:00   ")},
                                   {5, QStringLiteral("OCU")},
                                   {12, QStringLiteral("ANA")},
                                   {15, QStringLiteral("7")},
                                   {22, QStringLiteral("0")},
                                   {25, QStringLiteral("OTRO1")}}),
                       backupLine({{12, QStringLiteral("  BETO  ")}}), QStringLiteral("linea de mas, sin leer")});

    messages->answer(Msg::Yes);
    config()->press(QStringLiteral("Command2"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("Se reemplazaran los datos de las 2 habitaciones de la tabla tiempo_real con "
                                          "los del archivo backup_bd.TXT.\n") +
                               kAsk,
                           QStringLiteral("operacion terminada")}));
    // The blanks around the value in its ten characters are trimmed away.
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("hora inicial")).toString(), QStringLiteral("08:00"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("duracion")).toString(), QStringLiteral("KEEP"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QStringLiteral("OCU"));
    // The index comes from the file as well: 101 was seeded with 1 and now has 7.
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("indice1")).toInt(), 7);
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("pagar")).toString(), QStringLiteral("0"));
    // Field 25 is the last one, so this also shows that the line is read to its end.
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("SN")).toString(), QStringLiteral("OTRO1"));
    EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("cliente")).toString(), QStringLiteral("BETO"));
    // A blank field means leave as it is, not clear it.
    EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("duracion")).toString(), QStringLiteral("KEEP"));
    EXPECT_EQ(Forms::loaded(Win::MATRIZ2b), nullptr);
}

// Four files are refused on reading and a fifth only by the database; in no case may a single row
// change.
TEST_F(ConfigurationTest, TheRestoreChangesNothingUnlessTheWholeFileIsGood)
{
    seedRooms({{"101", "SIMPLE", nullptr, 40}, {"102", "DOBLE", nullptr, 60}});
    // Valid by itself and carrying a guest's name, so a line applied too early would show up in
    // the count of clients below.
    const QString good = backupLine({{12, QStringLiteral("NUEVO")}});
    const QString path = file(QStringLiteral("backup_bd.TXT"));
    struct Case {
        const char* name;
        QStringList lines;  // empty: no file
        bool asks;
        QString message;
    };
    // Positions in the messages count from 1: field 15 starts at offset 150 and so is characters
    // 151 to 160. The short line is the second of its file, so a good first line must not have
    // been applied before the fault was found.
    const Case cases[] = {
        {"sin archivo",
         {},
         false,
         QStringLiteral("No se encontro el archivo %1: no se cambio ninguna habitacion").arg(path)},
        {"linea corta",
         {good, good.left(200)},
         false,
         QStringLiteral("La linea 2 de backup_bd.TXT no tiene los 260 caracteres de sus 26 campos: no se cambio "
                        "ninguna habitacion")},
        {"indice no entero",
         {backupLine({{15, QStringLiteral("7a")}}), good},
         false,
         QStringLiteral("La linea 1 de backup_bd.TXT no tiene un numero entero en el campo indice1 (caracteres 151 a "
                        "160): no se cambio ninguna habitacion")},
        {"faltan lineas",
         {good},
         false,
         QStringLiteral("El archivo backup_bd.TXT tiene 1 lineas y la tabla tiempo_real tiene 2 habitaciones: no se "
                        "cambio ninguna habitacion")},
        // The second line would name the first room again: the database refuses it and
        // the first line's change goes back too.
        {"habitacion repetida",
         {good, backupLine({{0, QStringLiteral("101")}})},
         true,
         QStringLiteral("No se pudo guardar la recuperacion de los alquileres: fallo la base de datos (tabla "
                        "tiempo_real). No se guardo nada.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file, without which the case that has no lines would still
        // find one.
        QFile::remove(path);
        if (!c.lines.isEmpty()) Files::writeLines(path, c.lines);
        messages->clear();
        if (c.asks) messages->answer(Msg::Yes);
        // Another control for the same restore that Command2 starts in the test above.
        config()->press(QStringLiteral("recu"));
        EXPECT_EQ(messages->texts().last(), c.message);
        // Only the repeated room gets past the reading, so it alone shows the question before the
        // failure.
        EXPECT_EQ(messages->texts().size(), c.asks ? 2 : 1);
        // The seeded rooms have no client, so one client that is not null would mean that a line
        // was written and kept.
        EXPECT_EQ(count(red1(), QStringLiteral("SELECT count(*) FROM tiempo_real WHERE cliente IS NOT NULL")), 0);
        EXPECT_EQ(liveOrder(), (QStringList{QStringLiteral("101:1"), QStringLiteral("102:2")}));
        ASSERT_NE(Forms::loaded(Win::MATRIZ2b), nullptr);
    }
}

// Runs each control from a fresh state and checks the window opened, the table name left behind
// and whether the configuration window stays.
TEST_F(ConfigurationTest, TheMenuOpensTheTariffsUsersOptionsAndImportForAnAdministrator)
{
    struct Case {
        const char* control;
        qint16 level;
        const char* route;  // empty: refused
        const char* tabla;  // tabla_edicion afterwards
        bool configStaysOpen;
    };
    // Several controls lead to the same window and are tried one by one. Levels 2 and 3 are
    // refused, and a refusal must leave tabla_edicion empty and the configuration window open.
    const Case cases[] = {
        {"definirprecios", 1, "frm_usuarios3", "tarifas", true},
        {"modificaradmin", 1, "frm_usuarios", "usuario", false},
        {"Image4", 1, "frm_usuarios", "usuario", false},
        {"menuconf", 1, "frmconfig", "", true},
        {"Label11", 1, "frmconfig", "", true},
        {"Image3", 1, "frmconfig", "", true},
        {"definirprecios", 2, "", "", true},
        {"modificaradmin", 3, "", "", true},
        {"Command7", 2, "", "", true},
        {"traslad", 1, "MATRIZ", "", false},  // last: the import window stays open for the check below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " nivel " + std::to_string(c.level));
        // Unloading at the start of a case rather than at its end is what leaves the last window
        // loaded for the check after the loop.
        Forms::unloadAll();
        processEvents();
        g.nivel_usuario = c.level;
        // Cleared so that a name left by the case before cannot pass for this one's.
        g.tabla_edicion.clear();
        messages->clear();
        config()->Show();
        // Cleared after Show, so that only routes taken by the press are counted; a refusal
        // expects none at all.
        Forms::clearRouteLog();
        config()->press(QString::fromLatin1(c.control));
        // Tests the first character: an empty route stands for a refusal.
        if (*c.route) {
            EXPECT_TRUE(Forms::routeLog().contains(QString::fromLatin1(c.route)))
                << Forms::routeLog().join(u' ').toStdString();
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        } else {
            EXPECT_TRUE(Forms::routeLog().isEmpty());
            EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("NO TIENE ACCESO A ESTA OPCION")});
        }
        EXPECT_EQ(g.tabla_edicion, QString::fromLatin1(c.tabla));
        EXPECT_EQ(Forms::loaded(Win::MATRIZ2b) != nullptr, c.configStaysOpen);
    }
    // The import window opens on its copy panel.
    auto* import = Forms::loaded(Win::MATRIZ);
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->control<QWidget>(QStringLiteral("Frame2"))->isVisible());
}

// Each case lists the texts typed and the prompts they meet, the last text shown being the
// outcome.
TEST_F(ConfigurationTest, TheMasterPasswordChangesOnlyAfterTheCurrentOne)
{
    const QString ask = QStringLiteral("Escriba la clave principal actual:");
    const QString fresh = QStringLiteral("Escriba la nueva clave principal:");
    const QString again = QStringLiteral("Escriba otra vez la nueva clave principal:");
    struct Case {
        QStringList typed;
        QStringList shown;
        bool changed;
    };
    // A wrong current password ends the dialogue after one prompt, while faults in the new one are
    // told only after both entries. The lower-case entry and the two spellings of the new password
    // show that case does not count. The successful case has to be last, as the others need
    // MAESTRA still in force.
    const Case cases[] = {
        {{QStringLiteral("OTRA")},
         {ask, QStringLiteral("La clave principal actual no es correcta: no se cambio la clave principal")},
         false},
        {{QStringLiteral("maestra"), QStringLiteral("NUEVA1"), QStringLiteral("NUEVA2")},
         {ask, fresh, again, QStringLiteral("Las dos claves nuevas no coinciden: no se cambio la clave principal")},
         false},
        {{QStringLiteral("MAESTRA"), QString(), QString()},
         {ask, fresh, again, QStringLiteral("La nueva clave no puede estar vacia: no se cambio la clave principal")},
         false},
        {{QStringLiteral("MAESTRA"), QStringLiteral("Hotel2026"), QStringLiteral("HOTEL2026")},
         {ask, fresh, again, QStringLiteral("Se cambio la clave principal")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.join(u' ').toStdString());
        messages->clear();
        // One text is queued for each prompt expected, in the order in which they are asked.
        for (const QString& t : c.typed) messages->type(t);
        config()->press(QStringLiteral("Command7"));
        EXPECT_EQ(messages->texts(), c.shown);
        // Read again from the folder after each case, so the message alone is not taken as proof
        // of a change.
        const Installation::Settings s = loadSettingsAsOwner(folder());
        // The two checks go together: exactly one of the passwords must fit, the new one after a
        // change and the old one otherwise.
        EXPECT_EQ(Installation::verifyPassword(QStringLiteral("HOTEL2026"), s.clave_maestra_hash), c.changed);
        EXPECT_EQ(Installation::verifyPassword(QStringLiteral("MAESTRA"), s.clave_maestra_hash), !c.changed);
    }
    // Only the salted hash is kept.
    QFile ini(Installation::settingsPath(folder()));
    // Has to stop the test on failure: a file that did not open would read as empty, and the check
    // below would pass without having looked at anything.
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Upper-cased before the search, so the password is found in whichever case it might have been
    // written.
    EXPECT_FALSE(ini.readAll().toUpper().contains("HOTEL2026"));
}

// Covers the window and the MasterPassword calls behind it, starting from settings whose hash has
// been removed.
TEST_F(ConfigurationTest, WithoutAMasterPasswordNoCurrentOneIsTakenAndOnlyTheAdministratorSetsTheFirst)
{
    Installation::Settings s = loadSettingsAsOwner(folder());
    // Only the hash is emptied, the other settings go back as they were loaded; the same copy
    // serves again near the end.
    s.clave_maestra_hash.clear();
    ASSERT_TRUE(saveSettingsAsOwner(folder(), s));
    // Nothing matches a missing master password: an empty one neither.
    EXPECT_FALSE(MasterPassword::check(folder(), QString()).ok);
    // An empty current password must not open the way to a change when no hash is stored.
    EXPECT_FALSE(MasterPassword::change(folder(), QString(), QStringLiteral("X1"), QStringLiteral("X1")).ok);
    const QString first = QStringLiteral("La instalacion no tiene clave principal: escriba la primera.");
    const QString fresh = QStringLiteral("Escriba la nueva clave principal:");
    const QString again = QStringLiteral("Escriba otra vez la nueva clave principal:");
    struct Case {
        int level;
        QStringList typed;
        QStringList shown;
        bool set;
    };
    // The cases build on each other: the refused level and the mismatch leave no password, the
    // third sets it, and the fourth finds it there and is asked for the current one. That is why
    // the last case expects it set although its own attempt fails.
    const Case cases[] = {
        {2, {}, {QStringLiteral("NO TIENE ACCESO A ESTA OPCION")}, false},
        {1,
         {QStringLiteral("UNO"), QStringLiteral("DOS")},
         {first, fresh, again, QStringLiteral("Las dos claves nuevas no coinciden: no se cambio la clave principal")},
         false},
        {1,
         {QStringLiteral("Primera9"), QStringLiteral("PRIMERA9")},
         {first, fresh, again, QStringLiteral("Se cambio la clave principal")},
         true},
        // Once set, the current one is asked for again, and an empty one is not it.
        {1,
         {QString()},
         {QStringLiteral("Escriba la clave principal actual:"),
          QStringLiteral("La clave principal actual no es correcta: no se cambio la clave principal")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.join(u' ').toStdString());
        g.nivel_usuario = c.level;
        messages->clear();
        for (const QString& t : c.typed) messages->type(t);
        // On a server the server sets the first one, for the administrator's own key.
        QStringList shown = c.shown;
        // Picks out the case that succeeds, the only one to end with that message. The extra
        // prompt goes before the outcome: of four texts the last moves from index 3 to 4 and the
        // key prompt takes index 3.
        if (SharedSettings::onServer() && shown.contains(again) &&
            shown.endsWith(QStringLiteral("Se cambio la clave principal"))) {
            messages->type(QStringLiteral("ADMIN"));
            shown.insert(shown.size() - 1, QStringLiteral("Escriba su clave de administrador:"));
        }
        config()->press(QStringLiteral("Command7"));
        EXPECT_EQ(messages->texts(), shown);
        // Checked in lower case, though it was typed in two other spellings.
        EXPECT_EQ(Installation::verifyPassword(QStringLiteral("primera9"),
                                               loadSettingsAsOwner(folder()).clave_maestra_hash),
                  c.set);
    }
    // The first one is set only while none is stored, and only by level 1.
    EXPECT_EQ(MasterPassword::setFirst(folder(), 1, QStringLiteral("OTRA"), QStringLiteral("OTRA")).messages,
              QStringList{QStringLiteral("La instalacion ya tiene clave principal: no se cambio la clave principal")});
    // Takes the password out again; otherwise the next call would be refused because one is stored
    // and would say nothing about the level.
    s.clave_maestra_hash.clear();
    ASSERT_TRUE(saveSettingsAsOwner(folder(), s));
    // The level is the one passed in, so setFirst holds to the rule itself and does not rely on
    // the window having checked it.
    EXPECT_EQ(MasterPassword::setFirst(folder(), 2, QStringLiteral("OTRA"), QStringLiteral("OTRA")).messages,
              QStringList{QStringLiteral(
                  "Solo un administrador pone la primera clave principal: no se cambio la clave principal")});
    // The refused call has stored nothing.
    EXPECT_FALSE(MasterPassword::isSet(folder()));
}

// Follows one edit through refusal and correction, then a deletion, and last the grid that has a
// single fixed row.
TEST_F(ConfigurationTest, EditsTypedInTheGridsAreWrittenOnLeavingTheRowAndDeletedAfterAsking)
{
    seedStandardRooms();
    EditGrid* grid = config()->catalogueGrid();
    // A price that is not a number is refused and the user stays on the row.
    grid->setCurrentIndex(grid->model()->index(0, 4));
    // Setting the value raises nothing yet; it is judged when the cursor tries to leave the row.
    grid->data()->setData(grid->data()->index(0, 4), QStringLiteral("caro"));
    grid->setCurrentIndex(grid->model()->index(1, 4));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("El valor \"caro\" no es valido en la columna Precio: debe ser un numero")});
    // The move to row 1 was undone, so the bad value is still under the cursor to be put right.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    grid->data()->setData(grid->data()->index(0, 4), QStringLiteral("42.5"));
    // The same move now succeeds and writes 42.5.
    grid->setCurrentIndex(grid->model()->index(1, 4));
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT precio FROM rutas_de_red WHERE maquina = '101'")).toDouble(),
              42.5);

    messages->clear();
    // The same row is tried twice, first with No and then with Yes. Three of the four rooms left
    // show that the No was obeyed, as otherwise two would be gone.
    messages->answer(Msg::No);
    grid->deleteRecord(3);
    messages->answer(Msg::Yes);
    grid->deleteRecord(3);
    EXPECT_EQ(messages->texts(), QStringList(2, QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL")));
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT count(*) FROM rutas_de_red")), 3);

    // The server name is changed in place; its row is never added to nor deleted.
    EditGrid* server = config()->serverGrid();
    EXPECT_EQ(server->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("IP_servidor"));
    // One row and no trailing empty one, unlike the catalogue, so there is nowhere to type a
    // second server.
    EXPECT_EQ(server->data()->rowCount(), 1);
    server->setCurrentIndex(server->model()->index(0, 0));
    server->data()->setData(server->data()->index(0, 0), QStringLiteral("RECEPCION"));
    // With no other row to move to, closing the window is what has to write the edit. The grid
    // pointers taken above are not used after this.
    config()->Unload();
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT NOMBRE_SERVIDOR FROM VALORES_GENERALES")).toString(),
              QStringLiteral("RECEPCION"));
}

// The same grid serves rooms and products, and the choice must last no longer than the window.
TEST_F(ConfigurationTest, AlmacenShowsTheProductsAndHidesTheRebuild)
{
    seedStandardRooms();
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo) VALUES ('A1', 'JABON')"));
    // Shown first because a Qt widget in a hidden window is never visible, which would make the
    // check on Command8 pass for the wrong reason.
    config()->Show();
    config()->press(QStringLiteral("ALM"));
    // The button changes the table behind the grid, so from here on its records are products.
    EXPECT_EQ(config()->catalogueGrid()->data()->source().table, QStringLiteral("articulos"));
    EXPECT_EQ(config()->catalogueGrid()->data()->recordCount(), 1);
    // The rebuild works from the room catalogue, which is not what the grid holds now.
    EXPECT_FALSE(cfg<QPushButton>("Command8")->isVisible());
    config()->Unload();
    processEvents();
    // config() loads a new window here, and it starts on the rooms again, with the four seeded
    // ones.
    EXPECT_EQ(config()->catalogueGrid()->data()->source().table, QStringLiteral("rutas_de_red"));
    EXPECT_EQ(config()->catalogueGrid()->data()->recordCount(), 4);
}

// Deletes through the same grid as the rooms and then looks at both tables.
TEST_F(ConfigurationTest, AlmacenDeletesAProductWithItsStockRows)
{
    seedStandardRooms();
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo) VALUES ('A1', 'JABON'), "
                                   "('A2', 'TOALLA')"));
    // A1 has stock in two places, so a deletion that took only one of its rows would be noticed;
    // A2 is there to show that nothing else goes.
    Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES "
                                   "('A1', '1', '1', 4), ('A1', '2', '1', 1), ('A2', '1', '1', 9)"));
    config()->Show();
    config()->press(QStringLiteral("ALM"));
    messages->answer(Msg::Yes);
    // Row 0 is A1, and the Yes queued above answers the question that deleting asks.
    config()->catalogueGrid()->deleteRecord(0);
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT count(*) FROM articulos WHERE id_articulo = 'A1'")).toInt(), 0);
    // No stock row is left without its product; the other product keeps its own.
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT group_concat(id_articulo) FROM almacen")).toString(),
              QStringLiteral("A2"));
}
