// The room board driven offscreen: painting, check-in for hours, days, open-ended
// and across midnight, and the live and history rows each writes.
#include "room_board_support.h"

#include "forms/flexgrid.h"
#include "values/values.h"

#include "support/user_keys.h"

namespace {

// One check-in: what is typed into the dialog, then what the live row and the history row must
// hold. The cases fill it by position, so the order of the fields matters. Expected columns are
// text because the stored form is tested too: a price typed as "35.50" is kept as "35.5".
struct CheckInCase {
    const char* name;
    int hour, minute;
    const char* hours;
    const char* days;
    const char* price;
    // live row
    const char* start;
    // Counts the hours but not the days: two days from 10:00 still end at "10:00:00". The date
    // joins both start and end when the hours run past midnight, as from 22:30 for two hours.
    const char* end;
    const char* duration;
    // Equal to the duration, as no time has passed at the moment of check-in.
    const char* left;
    // "OCU" for a stay of fixed length, "ILIM" when the hours box says LIBRE, even if days are
    // given with it.
    const char* modo;
    // The hour price divided by sixty, as short text: 12 gives "0.2", 30 gives "0.5" and 60 gives
    // "1.".
    const char* tarifa1;
    const char* tarifa60;
    const char* total;
    // The start's day of the month plus the booked days: 10 and 2 days give "12". Hours do not
    // move it, so the stay that crosses midnight keeps "10".
    const char* hoy;
    const char* ficha;
    // The start plus both days and hours, unlike the live end time. "Mar", "Mie" and "Jue" are
    // weekdays, martes to jueves, not months.
    const char* ficha2;
    // LIBRE is stored as "0" hours.
    const char* horas;
    // history row
    double costo;
    // The booked length in words. The days form ends in a space, and an open-ended stay without
    // days leaves it empty.
    const char* duracionWords;
    const char* jornada;
    const char* historyEnd = nullptr;  // "hora final" of the row, when it is not ficha2
};

}  // namespace

// Runs each case on room 101 through the dialog, then compares the live row, the single history
// row, the cell colour and the closed dialog. The cases share one database, so each starts by
// undoing what the one before wrote.
TEST_F(RoomBoardTest, CheckInWritesTheLiveRowAndOneHistoryRow)
{
    // Hour 22 and hour 5 get their own tariffs, to see the start hour's row is read.
    Db::exec(Db::get(QStringLiteral("red1")),
             QStringLiteral("UPDATE tarifas_hora SET p60 = 60, p15 = 15 WHERE hora = '22'"));
    Db::exec(Db::get(QStringLiteral("red1")), QStringLiteral("UPDATE tarifas_hora SET p60 = 30 WHERE hora = '5'"));

    const CheckInCase cases[] = {
        {"hours only at 10:00",
         10,
         0,
         "2",
         "0",
         "35.50",
         "10:00:00",
         "12:00:00",
         "02:00:00",
         "02:00:00",
         "OCU",
         "0.2",
         "12",
         "35.5",
         "10",
         "10:00  Mar 10",
         "12:00  Mar 10",
         "2",
         35.5,
         "2 Horas",
         ""},
        {"days only",     10,         0,     "0",       "2",  "40.00", "10:00:00", "10:00:00",
         "00:00:00",      "00:00:00", "OCU", "0.2",     "12", "40",    "12",       "10:00  Mar 10",
         "10:00  Jue 12", "0",        40,    "2 dias ", ""},
        {"open-ended",    10,         0,      "LIBRE",   "1",  "25", "10:00:00", "10:00:00",
         "00:00:00",      "00:00:00", "ILIM", "0.2",     "12", "25", "11",       "10:00  Mar 10",
         "10:00  Mie 11", "0",        25,     "1 dias ", ""},
        // Open-ended needs no length: it runs until the check-out, and its row ends "LIBRE".
        {"open-ended without days",
         10,
         0,
         "LIBRE",
         "0",
         "25",
         "10:00:00",
         "10:00:00",
         "00:00:00",
         "00:00:00",
         "ILIM",
         "0.2",
         "12",
         "25",
         "10",
         "10:00  Mar 10",
         "10:00  Mar 10",
         "0",
         25,
         "",
         "",
         "LIBRE"},
        {"across midnight",
         22,
         30,
         "2",
         "0",
         "50",
         "10/03/2026 22:30:00",
         "11/03/2026 00:30:00",
         "02:00:00",
         "02:00:00",
         "OCU",
         "1.",
         "60",
         "50",
         "10",
         "22:30  Mar 10",
         "00:30  Mie 11",
         "2",
         50,
         "2 Horas",
         ""},
        {"before six counts for the night shift",
         5,
         30,
         "6",
         "0",
         "30",
         "05:30:00",
         "11:30:00",
         "06:00:00",
         "06:00:00",
         "OCU",
         "0.5",
         "30",
         "30",
         "10",
         "05:30  Mar 10",
         "11:30  Mar 10",
         "6",
         30,
         "6 Horas",
         "otro"},
    };
    seedStandardRooms();
    for (const CheckInCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The window goes before the rows are reset, so that the next check-in opens a board on
        // the reset rows and not one painted for the previous stay.
        Forms::unload(Win::frm_excel);
        Db::exec(red1(), QStringLiteral("DELETE FROM historico"));
        // An empty start with NULL modo and pagar is the state of a fresh row, which the board
        // paints as ready.
        Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET \"hora inicial\" = '', modo = NULL, pagar = NULL"));
        // The clock has to be set before the check-in, since the start, the tariff row and the
        // dates are all taken from it.
        setClock(c.hour, c.minute);
        messages->clear();
        checkIn(QStringLiteral("101"), QString::fromLatin1(c.hours), QString::fromLatin1(c.days),
                QString::fromLatin1(c.price));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();

        const QString r = QStringLiteral("101");
        EXPECT_EQ(live(r, QStringLiteral("hora inicial")).toString().toStdString(), c.start);
        EXPECT_EQ(live(r, QStringLiteral("hora final")).toString().toStdString(), c.end);
        EXPECT_EQ(live(r, QStringLiteral("duracion")).toString().toStdString(), c.duration);
        EXPECT_EQ(live(r, QStringLiteral("faltan")).toString().toStdString(), c.left);
        EXPECT_EQ(live(r, QStringLiteral("modo")).toString().toStdString(), c.modo);
        EXPECT_EQ(live(r, QStringLiteral("tarifa_1")).toString().toStdString(), c.tarifa1);
        EXPECT_EQ(live(r, QStringLiteral("tarifa_60")).toString().toStdString(), c.tarifa60);
        EXPECT_EQ(live(r, QStringLiteral("total")).toString().toStdString(), c.total);
        EXPECT_EQ(live(r, QStringLiteral("hoy")).toString().toStdString(), c.hoy);
        EXPECT_EQ(live(r, QStringLiteral("ficha")).toString().toStdString(), c.ficha);
        EXPECT_EQ(live(r, QStringLiteral("ficha2")).toString().toStdString(), c.ficha2);
        EXPECT_EQ(live(r, QStringLiteral("horas")).toString().toStdString(), c.horas);
        EXPECT_EQ(live(r, QStringLiteral("pagar")).toString(), QStringLiteral("0"));
        EXPECT_EQ(live(r, QStringLiteral("dia")).toString(), QStringLiteral("10/03/26"));
        EXPECT_EQ(live(r, QStringLiteral("cliente")).toString(), QStringLiteral("JUAN PEREZ"));
        EXPECT_EQ(live(r, QStringLiteral("dni")).toString(), QStringLiteral("40404040"));
        EXPECT_EQ(live(r, QStringLiteral("ticket")).toString(), QStringLiteral("101"));

        // Fatal unless there is exactly one row, as the checks below read the first row without a
        // WHERE.
        ASSERT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 1);
        QSqlQuery h =
            Db::exec(red1(), QStringLiteral("SELECT maquina, \"hora inicial\", \"hora final\", duracion, costo, "
                                            "fecha_tex, fecha_num, cliente, comentario, tipo, jornada, "
                                            "tipohabit, id_histo FROM historico"));
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.value(0).toString(), r);
        EXPECT_EQ(h.value(1).toString().toStdString(), c.ficha);
        // An open-ended stay without days files "LIBRE" as its end, although the live row's ficha2
        // repeats the start time.
        EXPECT_EQ(h.value(2).toString().toStdString(), c.historyEnd ? c.historyEnd : c.ficha2);
        EXPECT_EQ(h.value(3).toString().toStdString(), c.duracionWords);
        // One price rule: the history files the live row's total.
        EXPECT_DOUBLE_EQ(h.value(4).toDouble(), c.costo);
        EXPECT_EQ(h.value(5).toString(), QStringLiteral("10/03/26"));
        EXPECT_EQ(h.value(6).toString(), QStringLiteral("20260310"));
        EXPECT_EQ(h.value(7).toString(), QStringLiteral("JUAN PEREZ"));
        EXPECT_EQ(h.value(8).toString(), QStringLiteral("sin novedad"));
        EXPECT_EQ(h.value(9).toString(), QStringLiteral("1"));
        EXPECT_EQ(h.value(10).toString().toStdString(), c.jornada);
        EXPECT_EQ(h.value(11).toString(), QStringLiteral("SIMPLE"));
        // The live row keeps its stay's own history key.
        EXPECT_EQ(live(r, QStringLiteral("extra27")).toLongLong(), h.value(12).toLongLong());

        const QColor expected =
            QString::fromLatin1(c.modo) == u"ILIM" ? board()->openEndedColour() : board()->occupiedColour();
        EXPECT_EQ(board()->cellColour(r), expected);
        EXPECT_FALSE(ctl<QGroupBox>("Frame2")->isVisible());
        EXPECT_EQ(g.ultima_accion_habitacion, QStringLiteral("1a"));
    }
}

// One room for each combination of modo and pagar. A modo that is set decides the colour by
// itself: 107 shows the warning although its pagar is 1. With modo empty, pagar decides: NULL or 1
// is ready, 0 or an empty string is cleaning.
TEST_F(RoomBoardTest, BoardPaintsEveryRoomByItsLiveState)
{
    seedRooms({{"101", "SIMPLE", nullptr, 40},
               {"102", "SIMPLE", nullptr, 40},
               {"103", "SIMPLE", nullptr, 40},
               {"104", "SIMPLE", nullptr, 40},
               {"105", "SIMPLE", nullptr, 40},
               {"106", "SIMPLE", nullptr, 40},
               {"107", "SIMPLE", nullptr, 40},
               {"108", "SIMPLE", nullptr, 40}});
    Db::exec(
        red1(),
        QStringLiteral(
            "UPDATE tiempo_real SET modo = 'OCU', pagar = '0', \"hora inicial\" = '09:00:00' WHERE maquina = '102'"));
    Db::exec(
        red1(),
        QStringLiteral(
            "UPDATE tiempo_real SET modo = 'ILIM', pagar = '0', \"hora inicial\" = '09:00:00' WHERE maquina = '103'"));
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET modo = '', pagar = '0' WHERE maquina = '104'"));
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET modo = '', pagar = '1' WHERE maquina = '105'"));
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET modo = 'TER', pagar = '0' WHERE maquina = '106'"));
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET modo = 'ADVER', pagar = '1' WHERE maquina = '107'"));
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET pagar = '' WHERE maquina = '108'"));

    // The board is first opened here, after the updates, so its opening paint is what the colours
    // below test.
    RoomBoardWindow* b = board();
    EXPECT_EQ(b->cellColour(QStringLiteral("101")), b->readyColour());  // fresh row: NULL pagar
    EXPECT_EQ(b->cellColour(QStringLiteral("102")), b->occupiedColour());
    EXPECT_EQ(b->cellColour(QStringLiteral("103")), b->openEndedColour());
    EXPECT_EQ(b->cellColour(QStringLiteral("104")), b->cleaningColour());
    EXPECT_EQ(b->cellColour(QStringLiteral("105")), b->readyColour());
    EXPECT_EQ(b->cellColour(QStringLiteral("106")), b->endedColour());
    EXPECT_EQ(b->cellColour(QStringLiteral("107")), b->warningColour());
    EXPECT_EQ(b->cellColour(QStringLiteral("108")), b->cleaningColour());  // '' is not ready
    EXPECT_EQ(b->occupiedColour(), QColor(255, 255, 128));
    EXPECT_EQ(b->cleaningColour(), QColor(224, 224, 224));
    EXPECT_EQ(b->readyColour(), QColor(0, 255, 255));
    EXPECT_EQ(b->openEndedColour(), QColor(0, 64, 64));

    auto* grid = ctl<FlexGrid>("MSFlexGrid2");
    EXPECT_EQ(grid->Cols(), 6);
    // Six columns by eleven rows give 66 cells, of which 63 are numbered. Cells past the last room
    // show their own position: with eight rooms, row 1 column 2 is the ninth cell and reads "09".
    // Row 10 column 2 is number 63, and the cell after it is blank.
    EXPECT_EQ(grid->Rows(), 11);
    EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("101"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("09"));
    EXPECT_EQ(grid->CellForeColor(1, 2), b->noRoomColour());
    EXPECT_EQ(grid->TextMatrix(10, 2), QStringLiteral("63"));
    EXPECT_EQ(grid->TextMatrix(10, 3), QString());
    auto* combo4 = ctl<QComboBox>("Combo4");
    // The list offers the occupied and uncleaned rooms too; whether a room can be taken is checked
    // when it is picked.
    ASSERT_EQ(combo4->count(), 8);
    EXPECT_EQ(combo4->itemText(7), QStringLiteral("108"));
    // isVisibleTo asks whether the label would show if the board did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(ctl<QLabel>("Label20")->isVisibleTo(b));
    EXPECT_TRUE(ctl<QLabel>("Label8")->isVisibleTo(b));
}

// Seventy rooms pass the 63 numbered cells of a small hotel, so the board has to grow. Cells count
// from 0, which puts room 170, the seventieth, in cell 69.
TEST_F(RoomBoardTest, AHotelOfMoreThanSixtyThreeRoomsShowsThemAll)
{
    std::vector<std::string> names;
    // The strings are all built before the first c_str() is taken: a vector that grows may move
    // its strings and leave earlier pointers dangling.
    for (int i = 1; i <= 70; ++i) names.push_back(std::to_string(100 + i));
    std::vector<RoomSeed> seeds;
    for (const std::string& n : names) seeds.push_back({n.c_str(), "SIMPLE", nullptr, 40});
    seedRooms(seeds);
    EXPECT_EQ(board()->cellCount(), 70);
    EXPECT_EQ(board()->cellOf(QStringLiteral("170")), 69);
    EXPECT_EQ(board()->cellColour(QStringLiteral("170")), board()->readyColour());
}

// Clicks an occupied room and then a free one, to see that the panel and the two buttons follow
// the selection and that nothing of 102's stay is left when 101 is shown.
TEST_F(RoomBoardTest, ClickShowsTheRoomInTheInformationPanel)
{
    seedStandardRooms();
    setClock(14, 0);
    checkIn(QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    // Selecting moves the current cell, and the click handler, which takes no argument, reads the
    // room from there. A handler called without this step would work on the earlier room.
    ASSERT_TRUE(board()->selectRoom(QStringLiteral("102")));
    board()->MSFlexGrid2_Click();
    EXPECT_EQ(board()->windowTitle(), QStringLiteral("Quintara"));
    EXPECT_EQ(text("Label6"), QStringLiteral("102"));
    EXPECT_EQ(text("Label14"), QStringLiteral("60.00"));
    EXPECT_EQ(text("Label15"), QStringLiteral("2 horas"));
    EXPECT_EQ(text("Label16"), QStringLiteral("2:00"));
    EXPECT_EQ(text("Label7"), QStringLiteral("Quedan:"));
    // Start and finish are enabled in opposition: an occupied room can only be finished, a free
    // one only started.
    EXPECT_FALSE(ctl<QPushButton>("cEmpezar")->isEnabled());
    EXPECT_TRUE(ctl<QPushButton>("cTerminar")->isEnabled());

    board()->selectRoom(QStringLiteral("101"));
    board()->MSFlexGrid2_Click();
    EXPECT_EQ(text("Label6"), QStringLiteral("101"));
    // A free room shows a dash for price and length, not 0.00 or the values of the room clicked
    // before.
    EXPECT_EQ(text("Label14"), QStringLiteral("-"));
    EXPECT_EQ(text("Label15"), QStringLiteral("-"));
    EXPECT_TRUE(ctl<QPushButton>("cEmpezar")->isEnabled());
    EXPECT_FALSE(ctl<QPushButton>("cTerminar")->isEnabled());

    // The double click on an occupied room fills the dialog from its live row.
    openRoom(QStringLiteral("102"));
    EXPECT_EQ(text("Label21"), QStringLiteral("14:00  Mar 10"));
    EXPECT_EQ(text("Label22"), QStringLiteral("16:00  Mar 10"));
    EXPECT_EQ(text("Tcliente"), QStringLiteral("JUAN PEREZ"));
    EXPECT_EQ(text("Tcosto"), QStringLiteral("60.00"));
    EXPECT_EQ(text("Combo1"), QStringLiteral("2"));
    EXPECT_EQ(text("Combo3"), QStringLiteral("DOBLE"));
    EXPECT_TRUE(ctl<QGroupBox>("Frame2")->isVisibleTo(board()));
    EXPECT_EQ(ctl<QGroupBox>("Frame2")->title(), QStringLiteral("102"));
}

// The board opens on each room's state; a click reads the room as it is now, whole, and
// repaints its cell: a stay another PC took after the board opened shows at once.
TEST_F(RoomBoardTest, AClickShowsTheRoomAsAnotherPcLeftIt)
{
    seedStandardRooms();
    setClock(14, 0);
    RoomBoardWindow* b = board();
    // Opens the board and pins its old view of 103, so that the later colour can only come from
    // the click.
    EXPECT_EQ(b->cellColour(QStringLiteral("103")), b->readyColour());
    {
        // A second connection to the same file, under its own name, plays the other PC. The braces
        // end the handle's life before removeDatabase, which Qt requires: a connection must not be
        // removed while a QSqlDatabase still refers to it.
        QSqlDatabase other = Db::openFile(Db::pathOf(QStringLiteral("red1")), QStringLiteral("otro_pc"), {});
        Db::exec(other,
                 QStringLiteral("UPDATE tiempo_real SET modo = 'OCU', \"hora inicial\" = '10/03/2026 14:00:00', "
                                "duracion = '03:00:00', faltan = '03:00:00', total = '80', cliente = 'ANA RUIZ', "
                                "pagar = '0' WHERE maquina = '103'"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otro_pc"));
    ASSERT_TRUE(b->selectRoom(QStringLiteral("103")));
    b->MSFlexGrid2_Click();
    EXPECT_EQ(b->cellColour(QStringLiteral("103")), b->occupiedColour());
    EXPECT_EQ(text("Label14"), QStringLiteral("80.00"));
    EXPECT_EQ(text("Label15"), QStringLiteral("3 horas"));
    EXPECT_FALSE(ctl<QPushButton>("cEmpezar")->isEnabled());
    // The dialog must show the other PC's guest too, not a blank form for a room that was free
    // when the board opened.
    b->MSFlexGrid2_DblClick();
    EXPECT_EQ(text("Tcliente"), QStringLiteral("ANA RUIZ"));
}

// A double click on a cell past the last room says where to click instead.
TEST_F(RoomBoardTest, ADoubleClickOnACellWithNoRoomSaysWhereToClick)
{
    seedStandardRooms();
    RoomBoardWindow* b = board();
    auto* grid = b->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid2"));
    ASSERT_NE(grid, nullptr);
    // The bottom-right cell lies past the last room as long as the hotel has fewer rooms than the
    // grid has cells.
    grid->setCurrentCell(grid->rowCount() - 1, grid->columnCount() - 1);
    messages->clear();
    b->MSFlexGrid2_DblClick();
    EXPECT_EQ(messages->texts(),
              QStringList{"Esa casilla no tiene habitacion: haga doble click en una habitacion del tablero."});
    // The panel still holds its blank, a single space, so the refused double click selected no
    // room.
    EXPECT_EQ(text("Label6"), QStringLiteral(" "));
}

// The price is checked before the length: with everything empty, the price message alone appears.
// Zero hours with zero or blank days is no length, and none of the refusals may leave a history
// row or a modo.
TEST_F(RoomBoardTest, CheckInRefusesMissingPriceOrTime)
{
    seedStandardRooms();
    struct C {
        const char* hours;
        const char* days;
        const char* price;
        const char* message;
    };
    const C cases[] = {{"", "", "", "DEBE PONER EL COSTO DE LA HABITACION"},
                       {"0", "0", "20", "DEBE PONER TIEMPO DE ESTADIA"},
                       {"0", "", "20", "DEBE PONER TIEMPO DE ESTADIA"}};
    for (const C& c : cases) {
        messages->clear();
        checkIn(QStringLiteral("101"), QString::fromLatin1(c.hours), QString::fromLatin1(c.days),
                QString::fromLatin1(c.price));
        EXPECT_EQ(messages->texts(), QStringList{QString::fromLatin1(c.message)});
    }
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 0);
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QString());
}

// The length boxes are read as quantities: what is no number is refused with the
// reader's message and nothing is saved, at check-in and when a running stay is changed.
TEST_F(RoomBoardTest, AStayLengthThatIsNoNumberIsRefused)
{
    seedStandardRooms();
    setClock(10, 0);
    // A real stay in 102 gives the change cases something to damage, and makes one history row the
    // count to hold throughout.
    checkIn(QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("50"));
    // Matches on length and price as well as room, so a row rewritten by a refused change would
    // drop the count to 0 even if the total number of rows stayed at 1.
    const QString bookedRow = QStringLiteral(
        "SELECT COUNT(*) FROM historico WHERE maquina = '102' AND "
        "duracion = '2 Horas' AND costo = 50");
    ASSERT_EQ(count(red1(), bookedRow), 1);
    struct C {
        const char* name;
        bool change;  // a change of 102's stay, else a check-in of 101
        const char* hours;
        const char* days;
        const char* message;
    };
    // A box that reads well does not excuse the other: 6 hours with -1 days is refused, not
    // netted. The messages contain accented letters, hence fromUtf8 where they are compared.
    const C cases[] = {
        {"days in letters", false, "0", "abc",
         "La cantidad de días \"abc\" no es un número: escríbala con punto decimal (2.5)."},
        {"days with a decimal comma", false, "0", "1,5",
         "La cantidad de días \"1,5\" no es un número: escríbala con punto decimal (2.5)."},
        {"days below zero", false, "6", "-1", "La cantidad de días \"-1\" no puede ser menor que cero."},
        {"hours in letters", false, "seis", "0",
         "La cantidad de horas \"seis\" no es un número: escríbala con punto decimal (2.5)."},
        {"hours below zero", false, "-2", "1", "La cantidad de horas \"-2\" no puede ser menor que cero."},
        {"a change with days in letters", true, "2", "dos",
         "La cantidad de días \"dos\" no es un número: escríbala con punto decimal (2.5)."},
        {"a change with hours in letters", true, "tres", "0",
         "La cantidad de horas \"tres\" no es un número: escríbala con punto decimal (2.5)."},
    };
    // There is no reset between cases, because each must leave both rooms untouched: 101 free, 102
    // with its 2 hours and 0 days. A case that wrote something would also fail those after it.
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        if (c.change) {
            openRoom(QStringLiteral("102"));
            setText("Combo1", QString::fromLatin1(c.hours));
            setText("Combo2", QString::fromUtf8(c.days));
            // Label52 saves a change to a running stay, where a new stay goes through cEmpezar.
            board()->press(QStringLiteral("Label52"));
        } else {
            checkIn(QStringLiteral("101"), QString::fromLatin1(c.hours), QString::fromUtf8(c.days),
                    QStringLiteral("20"));
        }
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QString());
        EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("dias")).toString(), QStringLiteral("0"));
        EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("horas")).toString(), QStringLiteral("2"));
        EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 1);
        EXPECT_EQ(count(red1(), bookedRow), 1);
    }
}

// A stay by hours as the desk enters it: "Dias" offers whole days only, so 0 is typed
// there and the hours picked from "Horas"; the stay is charged the price in "Costo :".
TEST_F(RoomBoardTest, AStayByHoursIsZeroTypedIntoTheDaysBox)
{
    seedStandardRooms();
    setClock(15, 0);
    openRoom(QStringLiteral("102"));
    auto* days = ctl<QComboBox>("Combo2");
    auto* hours = ctl<QComboBox>("Combo1");
    QStringList offered;
    // Days first, then hours; the two expected lists below follow this order.
    for (QComboBox* box : {days, hours}) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        offered << items.join(u' ');
    }
    EXPECT_EQ(offered, (QStringList{"1 2 3 4 5 6 7 10 15", "0 2 6 12 24 LIBRE"}));
    // The days list starts at 1, so 0 can only be typed, which goes through the box's line edit.
    UserKeys::type(days->lineEdit(), QStringLiteral("0"));
    hours->setCurrentIndex(hours->findText(QStringLiteral("6")));
    // The price is set after the length, because entering days or hours puts a proposed price in
    // this box and would overwrite one entered earlier.
    setText("Tcosto", QStringLiteral("30"));
    setText("Tcliente", QStringLiteral("ANA RUIZ"));
    board()->press(QStringLiteral("cEmpezar"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    QSqlQuery h = Db::exec(red1(), QStringLiteral("SELECT maquina, \"hora inicial\", \"hora final\", duracion, costo "
                                                  "FROM historico"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(QStringList({h.value(0).toString(), h.value(1).toString(), h.value(2).toString(),
                           h.value(3).toString(), h.value(4).toString()}),
              (QStringList{"102", "15:00  Mar 10", "21:00  Mar 10", "6 Horas", "30"}));
    // The second next() fails when there is no further row, so the stay was filed once.
    EXPECT_FALSE(h.next());
    EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("modo")).toString(), QStringLiteral("OCU"));
    EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("dias")).toString(), QStringLiteral("0"));
}

// Two checks-in that fail at different steps, the tariff lookup and the duration. Each must give
// its one message, write no history row and leave the cell in the ready colour.
TEST_F(RoomBoardTest, AFailedStepStopsTheCheckInAndWritesNothing)
{
    seedStandardRooms();
    // A stay priced earlier left its fields; the failed run must not reuse them.
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET tarifa_60 = '99', total = '' WHERE maquina = '101'"));
    // Without the row for hour 10, a check-in at 10:15 finds no tariff.
    Db::exec(red1(), QStringLiteral("DELETE FROM tarifas_hora WHERE hora = '10'"));
    setClock(10, 15);
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("NO HAY TARIFA PARA LA HORA 10, LA ESTADIA NO SE REGISTRO")});
    EXPECT_EQ(text("Text11"), QStringLiteral("Advertencia, actuar sobre BD"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("hora inicial")).toString(), QString());
    // The 99 planted above is still there: the failed run neither used it for the stay nor
    // replaced it.
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("tarifa_60")).toString(), QStringLiteral("99"));
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 0);
    EXPECT_EQ(board()->cellColour(QStringLiteral("101")), board()->readyColour());

    messages->clear();
    // Hour 11 still has its tariff row, so this check-in gets past the lookup and the 600 hours
    // are what stops it.
    setClock(11, 0);
    checkIn(QStringLiteral("102"), QStringLiteral("600"), QStringLiteral("0"), QStringLiteral("40"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("COMPRUEBE LOS DATOS ...(f dur)")});
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 0);
    EXPECT_EQ(board()->cellColour(QStringLiteral("102")), board()->readyColour());
}

TEST_F(RoomBoardTest, ZeroPriceIsPostedWithAWarning)
{
    seedStandardRooms();
    // The text begins with letters, so no number is read from it and the price counts as 0. Zero
    // is within bounds: it brings a warning, but the stay is still saved, live row and history
    // alike.
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("S/ 20"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Atencion, el precio es cero")});
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("total")).toString(), QStringLiteral("0"));
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico WHERE costo = 0")), 1);
}

// Goes through the NUEVO dialog, where the room is picked from a list and not from the board,
// first with a room that is still to be cleaned and then with a ready one.
TEST_F(RoomBoardTest, RoomPickedFromTheListMustBeReady)
{
    seedStandardRooms();
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET modo = '', pagar = '0' WHERE maquina = '102'"));
    board()->press(QStringLiteral("Label44"));  // NUEVO
    EXPECT_TRUE(ctl<QGroupBox>("Frame2")->isVisibleTo(board()));
    setText("Combo4", QStringLiteral("102"));
    // The handlers are called by hand after the text is set, standing in for the user's pick from
    // the list.
    board()->Combo4_Click();
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("La habitacion 102 esta por limpiar")});
    // Refusing the room also closes the dialog, which is why NUEVO is pressed again below.
    EXPECT_FALSE(ctl<QGroupBox>("Frame2")->isVisibleTo(board()));

    messages->clear();
    board()->press(QStringLiteral("Label44"));
    setText("Combo3", QStringLiteral("SIMPLE"));
    // Picking a type narrows the room list to that type, here two rooms; picking the room then
    // fills in its price.
    board()->Combo3_Click();
    ASSERT_EQ(ctl<QComboBox>("Combo4")->count(), 2);
    setText("Combo4", QStringLiteral("101"));
    board()->Combo4_Click();
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(text("Tcosto"), QStringLiteral("40.00"));
    setText("Tcliente", QStringLiteral("ANA"));
    board()->press(QStringLiteral("cEmpezar"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("cliente")).toString(), QStringLiteral("ANA"));
    EXPECT_EQ(board()->cellColour(QStringLiteral("101")), board()->occupiedColour());
}

TEST_F(RoomBoardTest, RoomNamesReachSqlAsValues)
{
    // Pasted into SQL text, the first name would end its string literal early and the second could
    // turn a condition into one that matches every row. Bound as values, they are plain names: the
    // stay lands on 10'1 and the other room stays free.
    seedRooms({{"10'1", "SIMPLE", nullptr, 40}, {"x\" OR 1=1 --", "SIMPLE", nullptr, 40}});
    checkIn(QStringLiteral("10'1"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
    EXPECT_EQ(live(QStringLiteral("10'1"), QStringLiteral("modo")).toString(), QStringLiteral("OCU"));
    EXPECT_EQ(live(QStringLiteral("x\" OR 1=1 --"), QStringLiteral("modo")).toString(), QString());
    EXPECT_EQ(
        count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico WHERE maquina = ?"), {QStringLiteral("10'1")}), 1);
}

// Covers the clock labels, the user level needed for a command, the data folder and closing the
// board, in one run on the same window.
TEST_F(RoomBoardTest, ClockAndCommands)
{
    seedStandardRooms();
    setClock(9, 5, 7);
    board()->Timer1_Timer();
    EXPECT_EQ(text("Label38"), QStringLiteral("09:05:07"));
    EXPECT_EQ(text("Label39"), QStringLiteral("10/03/2026"));

    g.nivel_usuario = 3;
    board()->press(QStringLiteral("Label42"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("NO TIENE ACCESO A ESTA OPCION")});
    // Checked before the second press, as the route log is expected to hold internet9 from then
    // on.
    EXPECT_FALSE(Forms::routeLog().contains(QStringLiteral("internet9")));
    messages->clear();
    // Level 2 is let through where 3 was refused.
    g.nivel_usuario = 2;
    board()->press(QStringLiteral("Label43"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(Forms::routeLog().contains(QStringLiteral("internet9")));
    // When internet9 is not part of the build, its button must be disabled with a tooltip that
    // names the window; when it is, neither holds and the check is skipped.
    if (!Forms::isBuilt(Win::internet9)) {
        EXPECT_FALSE(ctl<QPushButton>("Label42")->isEnabled());
        EXPECT_TRUE(ctl<QPushButton>("Label42")->toolTip().contains(QStringLiteral("internet9")));
    }

    // The data folder stays the one the login opened.
    EXPECT_EQ(g.ruta_hotel, g.ruta_datos);
    EXPECT_EQ(g.ruta_datos, folder());

    board()->press(QStringLiteral("Label40"));
    // Lets pending events run, so that a close which finishes in the event loop is complete before
    // the window is looked up.
    processEvents();
    EXPECT_EQ(Forms::loaded(Win::frm_excel), nullptr);
}

// The price box is the stay's single-precision price: written as its shortest text
// wherever it shows, and refused before anything is written when it is no price.
TEST_F(RoomBoardTest, StayPricesAreSinglesWithinBounds)
{
    seedStandardRooms();
    const QString refusal = QStringLiteral("El precio debe ser un numero entre 0 y 1000000");
    struct C {
        const char* price;
        const char* total;  // as stored; nullptr: refused
        const char* shown;  // as the panel and the stay's box show it
    };
    // Both bounds are tried: 1000000 is accepted, 1000000.5 is not. 1e39 fits a double but not a
    // single, and 1e999 fits neither. 85.70 has no exact single, yet must be stored as "85.7" and
    // not with the digits of the nearest one.
    const C cases[] = {
        {"85.70", "85.7", "85.70"},      {"0.1", "0.1", "0.10"},      {"1000000", "1000000", "1000000.00"},
        {"1e39", nullptr, nullptr},      {"1e999", nullptr, nullptr}, {"inf", nullptr, nullptr},
        {"-Infinity", nullptr, nullptr}, {"nan", nullptr, nullptr},   {"-50", nullptr, nullptr},
        {"1000000.5", nullptr, nullptr}};
    const QString r = QStringLiteral("101");
    for (const C& c : cases) {
        SCOPED_TRACE(c.price);
        messages->clear();
        checkIn(r, QStringLiteral("2"), QStringLiteral("0"), QString::fromLatin1(c.price));
        if (!c.total) {
            EXPECT_EQ(messages->texts(), QStringList{refusal});
            EXPECT_EQ(live(r, QStringLiteral("modo")).toString(), QString());
            EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 0);
            // A refusal has written nothing, so the room is still free and the clean-up at the end
            // of the loop is not needed.
            continue;
        }
        const QString total = QString::fromLatin1(c.total);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(live(r, QStringLiteral("total")).toString(), total);
        EXPECT_DOUBLE_EQ(Db::scalar(red1(), QStringLiteral("SELECT costo FROM historico")).toDouble(), Val(total));
        board()->selectRoom(r);
        board()->MSFlexGrid2_Click();
        EXPECT_EQ(text("Label14"), QString::fromLatin1(c.shown));
        openRoom(r);
        EXPECT_EQ(text("Tcosto"), QString::fromLatin1(c.shown));
        // The same price through "Modificar".
        setText("Tcosto", QString::fromLatin1(c.price));
        // Saving the price again as a change must give the same stored text as the check-in did.
        board()->press(QStringLiteral("Command2"));
        EXPECT_EQ(live(r, QStringLiteral("total")).toString(), total);
        checkOut(r);
        Db::exec(red1(), QStringLiteral("DELETE FROM historico"));
        // Marks the rooms ready again after the check-out, so that the next price can be checked
        // in to the same room; the board is then unloaded and opens on these rows.
        Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET pagar = '1'"));
        Forms::unload(Win::frm_excel);
    }
}

// Every date the board writes comes from the program's clock, not the database's.
TEST_F(RoomBoardTest, HistoryRowsCarryTheProgramsDate)
{
    seedStandardRooms();
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PC, marca, modelo) "
                                   "VALUES ('A1', 'JABON', 1.5, '1', '0')"));
    g.traslado_automatico = 1;
    // A fixed date well away from the day the test runs, so a date taken from the database or the
    // system clock would not match.
    Clock::setFixed(QDateTime(QDate(2031, 5, 20), QTime(23, 0)));
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
    // Two hours from 23:00 end at 01:00 on the next day. The check-in row, tipo 1, and the row
    // left at check-out, tipo 5, must therefore carry different dates.
    Clock::setFixed(QDateTime(QDate(2031, 5, 21), QTime(1, 0)));
    checkOut(QStringLiteral("101"));
    QSqlQuery q = Db::exec(red1(), QStringLiteral("SELECT tipo, fecha FROM historico ORDER BY id_histo"));
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + u'|' + QString::number(q.value(1).toDouble());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|") + QString::number(toDayCount(QDate(2031, 5, 20))),
                                 QStringLiteral("5|") + QString::number(toDayCount(QDate(2031, 5, 21)))}));
}

// The price box proposes what the stay costs: every day at the room's price, the hours
// at the tariff of the stay's start hour, charged as an open-ended stay is charged for
// that time. The receptionist may type over it; the stay is saved at what the box holds.
TEST_F(RoomBoardTest, TheStayDialogProposesWhatTheStayCosts)
{
    seedStandardRooms();  // 103 costs 80 a day
    // Makes the hour prices distinct from the room's 80 a day: one day and two hours is 80 + 30 =
    // 110, and 1.5 hours is one and a half times 18, 27.
    Db::exec(red1(), QStringLiteral("UPDATE tarifas_hora SET p30 = 9, p60 = 18, p120 = 30 WHERE hora = '10'"));
    struct C {
        const char* days;
        const char* hours;
        bool picked;           // from the boxes' lists; otherwise typed
        const char* proposed;  // the price box afterwards
        const char* typed;     // typed over the proposal; nullptr: taken as proposed
        const char* total;     // the live row's total and the stay row's amount
    };
    const C cases[] = {
        {"2", "0", false, "160.00", nullptr, "160"}, {"0", "2", false, "30.00", nullptr, "30"},
        {"1", "2", true, "110.00", nullptr, "110"},  {"0", "1.5", false, "27.00", nullptr, "27"},
        {"3", "0", true, "240.00", "200", "200"},
    };
    const QString room = QStringLiteral("103");
    for (const C& c : cases) {
        SCOPED_TRACE(std::string(c.days) + " dias " + c.hours + " horas");
        setClock(10, 0);
        openRoom(room);
        EXPECT_EQ(text("Tcosto"), QStringLiteral("80.00"));  // one day
        // Days are entered before hours, and the proposal is read once both are in, so it has to
        // reflect the two boxes together and not just the last one touched.
        for (const auto& [name, value] : {std::pair{"Combo2", c.days}, std::pair{"Combo1", c.hours}}) {
            auto* box = ctl<QComboBox>(name);
            if (c.picked) {
                box->setCurrentIndex(box->findText(QString::fromLatin1(value)));
                // Qt emits activated when the user picks an item, not when code sets the index, so
                // the signal is sent by hand here.
                Q_EMIT box->activated(box->currentIndex());
            } else {
                UserKeys::type(box->lineEdit(), QString::fromLatin1(value));
            }
        }
        EXPECT_EQ(text("Tcosto"), QString::fromLatin1(c.proposed));
        // Typed after the proposal has been read: the total saved must be the 200 in the box, not
        // the 240 proposed.
        if (c.typed) UserKeys::type(ctl<QLineEdit>("Tcosto"), QString::fromLatin1(c.typed));
        board()->press(QStringLiteral("cEmpezar"));
        EXPECT_EQ(live(room, QStringLiteral("total")).toString(), QString::fromLatin1(c.total));
        EXPECT_DOUBLE_EQ(Db::scalar(red1(), QStringLiteral("SELECT costo FROM historico")).toDouble(),
                         Val(QString::fromLatin1(c.total)));
        checkOut(room);
        Db::exec(red1(), QStringLiteral("DELETE FROM historico"));
        Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET pagar = '1'"));
        Forms::unload(Win::frm_excel);
    }
}

// A change of a running stay prices its hours at the tariff of the hour it started,
// not of the hour it is changed at.
TEST_F(RoomBoardTest, AChangedStayIsProposedAtTheTariffOfItsStart)
{
    seedStandardRooms();
    Db::exec(red1(), QStringLiteral("UPDATE tarifas_hora SET p120 = 30 WHERE hora = '10'"));
    setClock(10, 0);
    checkIn(QStringLiteral("103"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("30"));
    setClock(14, 0);
    openRoom(QStringLiteral("103"));
    // Opening a running stay shows its saved price; nothing is proposed until a length is changed.
    EXPECT_EQ(text("Tcosto"), QStringLiteral("30.00"));  // what the stay was saved at
    UserKeys::type(ctl<QComboBox>("Combo1")->lineEdit(), QStringLiteral("3"));
    // Three hours at 15 an hour, the 2-hour price of 10:00; at 14:00 they would cost 30.
    EXPECT_EQ(text("Tcosto"), QStringLiteral("45.00"));
    // The stay is saved while the clock reads 14:00, and the total must still be the 45 worked out
    // from the 10:00 tariff.
    board()->press(QStringLiteral("Label52"));
    EXPECT_EQ(live(QStringLiteral("103"), QStringLiteral("total")).toString(), QStringLiteral("45"));
}
