// The board's clock steps: each minute the time used of an open-ended stay and the time
// left of a timed one are written to the live rows and shown on the information panel,
// and a stay whose time is up takes its colours. The minute's timer is driven by hand
// with a fixed clock.
#include "room_board_support.h"

#include "agenda/notice_window.h"
#include "support/other_pc.h"

#include <QTimer>

namespace {

struct ClockCase {
    const char* name;
    const char* hours;
    const char* days;
    int hour, minute;    // when the clock step runs (checked in at 10:00 on the 10th)
    int day;             // of the step
    const char* caption;  // Label7
    const char* shown;    // Label16
    const char* faltan;
    const char* modo;
};

}  // namespace

TEST_F(RoomBoardTest, ClockStepsCountTheTimeUsedAndTheTimeLeft)
{
    const ClockCase cases[] = {
        {"open-ended, 10 minutes on", "LIBRE", "0", 10, 10, 10, "Van: ", "0:10", "00:10:00", "ILIM"},
        {"open-ended with a day, 3 hours on", "LIBRE", "1", 13, 5, 10, "Van: ", "3:05", "03:05:00", "ILIM"},
        {"a day, 10 minutes on", "0", "1", 10, 10, 10, "Quedan:", "23:50", "23:50:00", "OCU"},
        {"two days, the next day", "0", "2", 9, 0, 11, "Quedan:", "25:00", "01:00:00", "OCU"},
        {"hours, an hour on", "2", "0", 11, 0, 10, "Quedan:", "1:00", "01:00:00", "OCU"},
        {"hours, 6 minutes left", "2", "0", 11, 54, 10, "Quedan:", "0:06", "00:06:00", "OCU"},
        {"hours, 5 minutes left", "2", "0", 11, 55, 10, "Quedan:", "0:05", "00:05:00", "ADVER"},
        {"hours, time up", "2", "0", 12, 0, 10, "Quedan:", "0:00", "00:00:00", "TER"},
        {"hours and a day, the day after", "2", "1", 11, 30, 11, "Quedan:", "0:30", "00:30:00", "OCU"},
        {"hours and a day, past its end", "2", "1", 13, 0, 11, "Quedan:", "0:00", "00:00:00", "TER"},
    };
    // A room for each case.
    std::vector<std::string> names;
    for (int i = 0; i < int(std::size(cases)); ++i) names.push_back(std::to_string(201 + i));
    std::vector<RoomSeed> seeds;
    for (const std::string& n : names) seeds.push_back({n.c_str(), "SIMPLE", nullptr, 40});
    seedRooms(seeds);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const ClockCase& c = cases[i];
        const QString room = QString::fromStdString(names[size_t(i)]);
        SCOPED_TRACE(c.name);
        setClock(10, 0);
        checkIn(room, QString::fromLatin1(c.hours), QString::fromLatin1(c.days), QStringLiteral("60"));
        ASSERT_FALSE(live(room, QStringLiteral("modo")).toString().isEmpty());
        // The receptionist looks at the room; the minute's step runs later.
        ASSERT_TRUE(board()->selectRoom(room));
        board()->MSFlexGrid2_Click();
        Forms::unload(Win::frmaviso);
        setClock(c.hour, c.minute, 0, c.day);
        board()->Timer2_Timer();
        // A stay whose time runs out at this step raises the notice, naming the room (the
        // rooms of the cases before may end at the same step: a day's stay the next day).
        const QString headline = QStringLiteral("YA TERMINO EL TIEMPO DE LA HABITACION :   ") + room;
        const bool ended = QLatin1String(c.modo) == QLatin1String("TER");
        auto* notice = qobject_cast<NoticeWindow*>(Forms::loaded(Win::frmaviso));
        ASSERT_EQ(notice != nullptr && notice->isVisible() && notice->Label2->text() == headline, ended);
        if (ended) {
            EXPECT_EQ(notice->Text2->text(), live(room, QStringLiteral("indice1")).toString());
            // Accepted, it stays closed at the next step: the room's time ran out once.
            ASSERT_TRUE(Forms::press(Win::frmaviso, QStringLiteral("Command1")));
            board()->Timer2_Timer();
            EXPECT_EQ(Forms::loaded(Win::frmaviso), nullptr);
        }

        EXPECT_EQ(live(room, QStringLiteral("faltan")).toString(), QString::fromLatin1(c.faltan));
        EXPECT_EQ(live(room, QStringLiteral("modo")).toString(), QString::fromLatin1(c.modo));
        // The panel shows the room's time without another click.
        EXPECT_EQ(text("Label7"), QString::fromLatin1(c.caption));
        EXPECT_EQ(text("Label16"), QString::fromLatin1(c.shown));
        const QString modo = QString::fromLatin1(c.modo);
        const QColor expected = modo == QLatin1String("ILIM")    ? board()->openEndedColour()
                                : modo == QLatin1String("ADVER") ? board()->warningColour()
                                : modo == QLatin1String("TER")   ? board()->endedColour()
                                                                 : board()->occupiedColour();
        EXPECT_EQ(board()->cellColour(room), expected);
        // A click shows what the step showed.
        board()->MSFlexGrid2_Click();
        EXPECT_EQ(text("Label16"), QString::fromLatin1(c.shown));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    }
}

TEST_F(RoomBoardTest, ClockStepsRunEachMinuteWhileTheBoardIsOpen)
{
    seedStandardRooms();
    auto* timer = board()->findChild<QTimer*>(QStringLiteral("Timer2"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 60 * 1000);
    EXPECT_TRUE(timer->isActive());

    // The board opens on the states the stays came to while no board was open.
    setClock(10, 0);
    checkIn(QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("40"));
    Forms::unload(Win::frm_excel);
    processEvents();
    setClock(11, 30);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->cellColour(QStringLiteral("101")), board()->endedColour());
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QStringLiteral("TER"));
    // The time ran out while no board was open: the board says so as it opens.
    auto* notice = qobject_cast<NoticeWindow*>(Forms::loaded(Win::frmaviso));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Label2->text(), QStringLiteral("YA TERMINO EL TIEMPO DE LA HABITACION :   101"));

    // Closed, the board runs no more steps.
    auto* running = board()->findChild<QTimer*>(QStringLiteral("Timer2"));
    ASSERT_NE(running, nullptr);
    const QPointer<QTimer> kept(running);
    Forms::unload(Win::frm_excel);
    EXPECT_TRUE(!kept || !kept->isActive());
}

TEST_F(RoomBoardTest, ClockStepWaitsForNoOtherPcAndWritesAtTheNextMinute)
{
    seedStandardRooms();
    setClock(10, 0);
    checkIn(QStringLiteral("103"), QStringLiteral("LIBRE"), QStringLiteral("0"), QStringLiteral("0"));
    setClock(10, 10);
    {
        // Another PC in the middle of a save on the room database.
        QSqlDatabase other = anotherPcConnection(QStringLiteral("red1"), QStringLiteral("otro_pc"));
        auto saving = std::make_unique<Transaction>(other);
        messages->otherPcsSaving = 1;
        board()->Timer2_Timer();
        // Left for the next minute, with no box and no warning.
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(ctl<QPlainTextEdit>("Text11"), nullptr);
        EXPECT_EQ(live(QStringLiteral("103"), QStringLiteral("faltan")).toString(), QStringLiteral("00:00:00"));
        saving.reset();
        messages->otherPcsSaving = 0;
        other = QSqlDatabase();
    }
    Db::close(QStringLiteral("otro_pc"));
    setClock(10, 11);
    board()->Timer2_Timer();
    EXPECT_EQ(live(QStringLiteral("103"), QStringLiteral("faltan")).toString(), QStringLiteral("00:11:00"));
    EXPECT_EQ(Db::openTransactions(), 0);
}

// With no running stay the clock's step writes nothing, so another PC's save does not touch
// the board's opening; a start of blanks runs no stay either: its step finds the room
// database busy, says nothing, and the board reads the states itself. Either way every room
// opens in its state's colours and no box shows.
TEST_F(RoomBoardTest, ABoardWithNoRunningStayOpensInItsColoursWhileAnotherPcSaves)
{
    for (const bool blankStart : {false, true}) {
        SCOPED_TRACE(blankStart ? "a start of blanks" : "no start");
        Forms::unload(Win::frm_excel);
        Db::exec(red1(), QStringLiteral("DELETE FROM rutas_de_red"));
        Db::exec(red1(), QStringLiteral("DELETE FROM tiempo_real"));
        seedStandardRooms();
        Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET pagar = '0' WHERE maquina = '102'"));
        if (blankStart) Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET \"hora inicial\" = '   ' WHERE maquina = '103'"));
        {
            QSqlDatabase other = anotherPcConnection(QStringLiteral("red1"), QStringLiteral("otro_pc"));
            auto saving = std::make_unique<Transaction>(other);
            messages->otherPcsSaving = 1;
            messages->clear();
            ASSERT_NE(board(), nullptr);
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            EXPECT_EQ(board()->cellColour(QStringLiteral("102")), board()->cleaningColour());
            for (const char* ready : {"101", "103", "104"})
                EXPECT_EQ(board()->cellColour(QString::fromLatin1(ready)), board()->readyColour()) << ready;
            saving.reset();
            messages->otherPcsSaving = 0;
            other = QSqlDatabase();
        }
        Db::close(QStringLiteral("otro_pc"));
        EXPECT_EQ(Db::openTransactions(), 0);
    }
}
