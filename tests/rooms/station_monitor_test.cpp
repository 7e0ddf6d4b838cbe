// The station monitor: the activity log across a day with a fixed clock, the station
// matrix of the configuration window, its timers, and sending the stations their
// password (never shown) and the server's path.
#include "configuration_support.h"

#include "rooms/activity_log.h"
#include "rooms/station_monitor.h"
#include "shell/edit_grid.h"
#include "values/values.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTimer>
#include <sqlite3.h>

namespace {

QDateTime at(int day, int h, int m, int s) { return QDateTime(QDate(2026, 3, day), QTime(h, m, s)); }

// Turns a fraction of a day into a time. 08:00:02 is 28802 of 86400 seconds, and multiplying by
// the milliseconds of a day gives 28802000. Rounding is needed because the product may land
// slightly below the whole number, and cutting it off would show 08:00:01.
QString clockText(double fraction)
{
    return QTime(0, 0).addMSecs(int(qRound64(fraction * 86400000.0))).toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

// Renders log rows and matrix boxes as plain text, so a test can compare the whole log in one
// expectation and a failure prints it readably.
class StationTest : public ConfigurationTest {
protected:
    // The rows of the log: day, start and end times, flag.
    QStringList logRows(const QString& room = QStringLiteral("101"))
    {
        QStringList out;
        // Ordering by id gives the rows in the order they were inserted. Their times would not do,
        // since a row can run past midnight and end at a smaller time than it began.
        QSqlQuery q = Db::exec(red1(),
                               QStringLiteral("SELECT fecha, activa_hora_inicial, activa_hora_final, flag FROM "
                                              "inactividad WHERE maquina = ? ORDER BY id"),
                               {room});
        while (q.next())
            out << QStringLiteral("%1 %2-%3 f%4")
                       .arg(fromDayCount(q.value(0).toDouble()).date().toString(QStringLiteral("dd/MM")),
                            clockText(q.value(1).toDouble()), clockText(q.value(2).toDouble()), q.value(3).toString());
        return out;
    }

    QString boxText(const char* array, int i)
    {
        auto* e = qobject_cast<QLineEdit*>(config()->stationControl(QString::fromLatin1(array), i));
        // The marker keeps a box that is missing, or is not a line edit, apart from one that is
        // merely empty.
        return e ? e->text() : QStringLiteral("<ninguno>");
    }
};

TEST_F(StationTest, TheActivityLogFollowsAStationThroughADay)
{
    seedRooms({{"101", "EST1", nullptr, 40}});
    station(QStringLiteral("EST1"), QStringLiteral("a"));
    StationMonitor m(folder());
    // One moment of the day: the clock is set to when, act runs, and the complete log must then
    // equal rows. Each step starts from the monitor and log left by the one before, so steps
    // cannot be reordered or removed alone.
    struct Step {
        QDateTime when;
        const char* what;
        std::function<void()> act;
        QStringList rows;
    };
    auto polls = [&](int n) {
        // The count is captured by value because the returned function runs long after this call
        // has ended; only the monitor, which outlives the steps, is held by reference.
        return [&m, n] {
            for (int i = 0; i < n; ++i) m.poll();
        };
    };
    auto activity = [&m] {
        // The log is refreshed once per kActivityEvery calls, so this loop stands for one full
        // interval.
        for (int i = 0; i < StationMonitor::kActivityEvery; ++i) m.activity();
    };
    // In the flags, 1 is the first row of the day, 3 answering and 2 silent. Answering extends the
    // end of the current row. Falling silent after answering opens a second row, and while the
    // silence lasts both of its times move on, from 08:00:10 to 08:00:14. When the station
    // returns, that same row turns to 3 and keeps its start. On the next day the row takes the new
    // date, so 08:00:14-00:05:00 has an end smaller than its start.
    const std::vector<Step> steps = {
        {at(10, 8, 0, 0),
         "matriz",
         [&] {
             m.build(LiveRows::catalogue(red1()));
             m.start();
         },
         {QStringLiteral("10/03 08:00:00-08:00:00 f1")}},
        {at(10, 8, 0, 2),
         "contesta",
         [&] {
             beat(QStringLiteral("EST1"), QStringLiteral("b"));
             m.poll();
         },
         {QStringLiteral("10/03 08:00:00-08:00:02 f3")}},
        // Two polls without a change, the 4th tick reads nothing, the 5th gives it up.
        {at(10, 8, 0, 10),
         "se calla",
         polls(4),
         {QStringLiteral("10/03 08:00:00-08:00:02 f3"), QStringLiteral("10/03 08:00:10-08:00:10 f2")}},
        {at(10, 8, 0, 14),
         "sigue callada",
         activity,
         {QStringLiteral("10/03 08:00:00-08:00:02 f3"), QStringLiteral("10/03 08:00:14-08:00:14 f2")}},
        // Given up, the poll no longer reads it; the re-check finds it again.
        {at(10, 13, 0, 0),
         "vuelve",
         [&] {
             // The log stays as it was here, because the re-check only makes the station eligible
             // for polling again. The next step's single poll writes the 13:00:02 without a
             // further heartbeat.
             beat(QStringLiteral("EST1"), QStringLiteral("c"));
             m.poll();
             m.recheck();
         },
         {QStringLiteral("10/03 08:00:00-08:00:02 f3"), QStringLiteral("10/03 08:00:14-08:00:14 f2")}},
        {at(10, 13, 0, 2),
         "contesta otra vez",
         polls(1),
         {QStringLiteral("10/03 08:00:00-08:00:02 f3"), QStringLiteral("10/03 08:00:14-13:00:02 f3")}},
        {at(11, 0, 5, 0),
         "dia siguiente",
         activity,
         {QStringLiteral("10/03 08:00:00-08:00:02 f3"), QStringLiteral("11/03 08:00:14-00:05:00 f3")}},
        // The row now dated today counts as the day's first: no second one.
        {at(11, 0, 6, 0),
         "matriz otra vez",
         [&] { m.build(LiveRows::catalogue(red1())); },
         {QStringLiteral("10/03 08:00:00-08:00:02 f3"), QStringLiteral("11/03 08:00:14-00:05:00 f3")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The clock must be set before the action, since the rows are stamped with the time at
        // which it runs.
        Clock::setFixed(s.when);
        s.act();
        EXPECT_EQ(logRows(), s.rows);
    }
}

TEST_F(StationTest, TheActivityLogSkipsATickWhileAnotherPcWritesTheRoomDatabase)
{
    seedRooms({{"101", "EST1", nullptr, 40}});
    station(QStringLiteral("EST1"), QStringLiteral("a"));
    StationMonitor m(folder());
    auto activity = [&m] {
        for (int i = 0; i < StationMonitor::kActivityEvery; ++i) m.activity();
    };
    Clock::setFixed(at(10, 8, 0, 0));
    m.build(LiveRows::catalogue(red1()));
    m.start();
    Clock::setFixed(at(10, 8, 0, 2));
    // A changed heartbeat turns the day's first row into an answering one, which is the baseline
    // the blocked tick must leave untouched.
    beat(QStringLiteral("EST1"), QStringLiteral("b"));
    m.poll();
    const QStringList answering{QStringLiteral("10/03 08:00:00-08:00:02 f3")};
    ASSERT_EQ(logRows(), answering);

    // Another PC is in the middle of a save on the room database.
    const QString otherPc = QStringLiteral("otro-pc");
    // A separate connection to the same database is needed because a lock only holds off other
    // connections; writing through red1 itself would not block the monitor.
    QSqlDatabase other = Db::openFile(Db::pathOf(QStringLiteral("red1")), otherPc, QStringLiteral("red1"));
    auto saving = std::make_unique<Transaction>(other);
    // The insert makes the open transaction hold the write lock, whatever lock it took when it
    // began.
    Db::exec(other, QStringLiteral("INSERT INTO otros (servicio) VALUES ('lavanderia')"));
    // SQLite calls the busy handler each time a statement waits for the lock. A server has
    // no such handler: a tick that waited there would wait out the whole busy timeout, as
    // the lock is held on this same thread.
    int waits = 0;
    // SQLite keeps one busy handler per connection, so this one takes the place of the busy
    // timeout on red1. It counts the call and returns 0, which tells SQLite to give up at once, so
    // a tick that tried to wait shows up in the count without stalling the test.
    if (!Db::server().isSet())
        sqlite3_busy_handler(
            *static_cast<sqlite3**>(red1().driver()->handle().data()),
            [](void* n, int) {
                ++*static_cast<int*>(n);
                return 0;
            },
            &waits);

    // The tick neither waits nor writes.
    Clock::setFixed(at(10, 8, 0, 6));
    QElapsedTimer tick;
    tick.start();
    activity();
    // This is the check that counts on a server, where no handler reports a wait: a tick that had
    // waited for the lock would take at least the whole timeout.
    EXPECT_LT(tick.elapsed(), Db::busyTimeoutMs());
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(logRows(), answering);
    EXPECT_EQ(Db::openTransactions(), 1);  // the other PC's only

    // Once the other PC is done, the next tick writes.
    saving->commit();
    // The transaction object goes first, as it works on the connection that is closed at the end.
    saving.reset();
    Clock::setFixed(at(10, 8, 0, 10));
    activity();
    // The skipped tick leaves no gap: the row keeps its start and its end jumps from 08:00:02
    // straight to 08:00:10.
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("10/03 08:00:00-08:00:10 f3")});
    // Drops this function's handle before closing, because Qt regards a connection as in use while
    // a QSqlDatabase copy still refers to it.
    other = QSqlDatabase();
    Db::close(otherPc);
}

TEST_F(StationTest, TheActivityLogEdges)
{
    seedRooms({{"101", "EST1", nullptr, 40}});
    Clock::setFixed(at(10, 9, 0, 0));
    // Without a row of the room, answering and silent write nothing.
    EXPECT_FALSE(ActivityLog::record(red1(), QStringLiteral("101"), ActivityLog::Answering, Clock::now()));
    EXPECT_FALSE(ActivityLog::record(red1(), QStringLiteral("101"), ActivityLog::NotAnswering, Clock::now()));
    EXPECT_TRUE(logRows().isEmpty());
    // The first of the day once per day; another mode does nothing.
    ActivityLog::record(red1(), QStringLiteral("101"), ActivityLog::FirstOfDay, Clock::now());
    // Half an hour later neither the second first-of-day call nor the unknown mode 7 may move the
    // times, so the row still reads 09:00:00.
    Clock::setFixed(at(10, 9, 30, 0));
    ActivityLog::record(red1(), QStringLiteral("101"), ActivityLog::FirstOfDay, Clock::now());
    ActivityLog::record(red1(), QStringLiteral("101"), 7, Clock::now());
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("10/03 09:00:00-09:00:00 f1")});
    // Silent on a first row turns that same row silent.
    ActivityLog::record(red1(), QStringLiteral("101"), ActivityLog::NotAnswering, Clock::now());
    // Both times move to 09:30:00 and the flag goes from 1 to 2 without a second row. Only silence
    // after an answering row opens a new one, as the day-long test shows.
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("10/03 09:30:00-09:30:00 f2")});
}

TEST_F(StationTest, TheMatrixShowsEachStationAndTheMonitorGivesSilentOnesUp)
{
    // The third room's folder text leads out of the program folder, so it stays in the matrix but
    // its files cannot be read. The later expectations on its empty password and on the re-check
    // error rest on this.
    seedRooms({{"101", "EST1", nullptr, 40}, {"102", "EST2", "-", 40}, {"103", "../fuera", nullptr, 40}});
    station(QStringLiteral("EST1"), QStringLiteral("a"));
    station(QStringLiteral("EST2"), QStringLiteral("a"));
    // The window has to be shown first, because isVisible is false for a control whose window is
    // hidden, and the checks on visible controls would fail.
    config()->Show();
    config()->press(QStringLiteral("mostrar"));
    EXPECT_EQ(cfg<QLineEdit>("Text1")->text(), QStringLiteral("3"));
    // Matrix positions start at 1 and follow the catalogue order, so index 3 is room 103.
    EXPECT_EQ(boxText("Text8", 1), QStringLiteral("101"));
    EXPECT_EQ(boxText("Text4", 2), QStringLiteral("EST2"));
    EXPECT_EQ(boxText("Text2", 3), QStringLiteral("PC3"));
    EXPECT_EQ(boxText("Text3", 2), QStringLiteral("-"));
    for (const char* shown : {"Image1", "Line1", "Text4", "Text8", "Text14"})
        EXPECT_TRUE(config()->stationControl(QString::fromLatin1(shown), 1)->isVisible()) << shown;
    for (const char* hidden : {"Text2", "Label1", "Text3", "Text5", "Text6", "Text9", "Text13"})
        EXPECT_FALSE(config()->stationControl(QString::fromLatin1(hidden), 1)->isVisible()) << hidden;
    EXPECT_FALSE(cfg<QPushButton>("Command1")->isEnabled());
    // Building the matrix opens the day's first log row for each of the three rooms, including the
    // one without a readable folder.
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT count(*) FROM inactividad WHERE flag = 1")), 3);

    config()->press(QStringLiteral("monitorear"));
    EXPECT_TRUE(config()->timer(1)->isActive());
    EXPECT_TRUE(config()->timer(2)->isActive());
    // The third timer drives the re-check, which has no work until a station is given up. It is
    // found running after the fourth tick below.
    EXPECT_FALSE(config()->timer(3)->isActive());
    EXPECT_EQ(config()->timer(1)->interval(), 2100);
    EXPECT_EQ(config()->timer(2)->interval(), 200);
    EXPECT_EQ(config()->timer(3)->interval(), 10000);
    EXPECT_TRUE(config()->findChild<QAction*>(QStringLiteral("passworddelasest"))->isEnabled());
    // Each station's password is shown as a mask, or nothing when it cannot be read.
    EXPECT_EQ(boxText("Text14", 1), QStringLiteral("********"));
    EXPECT_EQ(boxText("Text14", 3), QString());
    // Searches each line edit of the window, hidden ones included, since a hidden box could hold
    // the text as well.
    for (QLineEdit* e : config()->findChildren<QLineEdit*>()) EXPECT_FALSE(e->text().contains(u"CLAVEVIEJA"));

    beat(QStringLiteral("EST1"), QStringLiteral("b"));
    // Text9 counts ticks without a changed heartbeat. The first tick sees the new beat of EST1 and
    // resets its count, and the next two bring it to 2. EST2 never changes and reaches 3, which
    // raises the notice about stations given up. The handler is called directly, so the result
    // does not depend on real time.
    for (int i = 0; i < 3; ++i) config()->Timer1_Timer();
    EXPECT_EQ(boxText("Text9", 1), QStringLiteral("2"));
    EXPECT_EQ(boxText("Text9", 2), QStringLiteral("3"));
    EXPECT_EQ(boxText("Text5", 1), QStringLiteral("b"));
    EXPECT_EQ(boxText("Text13", 1), QStringLiteral(" 9 "));
    auto* notice = cfg<QLabel>("Picture3");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), StationNotices::givenUp());
    config()->Timer1_Timer();
    EXPECT_TRUE(config()->timer(3)->isActive());
    // The re-check finds the second station again; the third one's folder cannot be read,
    // which ends the tick in the error box.
    beat(QStringLiteral("EST2"), QStringLiteral("b"));
    auto* error = cfg<QLineEdit>("txterror");
    EXPECT_FALSE(error->isVisible());
    config()->Timer3_Timer();
    EXPECT_EQ(notice->text(), QStringLiteral("Espere un momento, está leyendo la red"));
    // The second station is back at 0 although the tick ended in an error, so it was handled
    // before the third one failed.
    EXPECT_EQ(boxText("Text9", 2), QStringLiteral("0"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("error en el timer3"));
    EXPECT_TRUE(messages->texts().isEmpty());
    // With "Mostrar los Password" disabled the re-check does not run.
    notice->hide();
    config()->findChild<QAction*>(QStringLiteral("monitorear"))->setEnabled(false);
    config()->Timer3_Timer();
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(StationTest, AStationFolderOutsideTheProgramFolderIsWatchedAndAMissingOneIsRefused)
{
    seedRooms({{"101", "EST1", nullptr, 40}, {"102", "EST2", nullptr, 40}});
    // The station shares its folder elsewhere, as on another PC of the network.
    QTemporaryDir share;
    // The files are prepared in the program folder and then moved, which leaves EST1 in place but
    // without its link files. A monitor that still looked there would find nothing to read.
    const QString est1 = station(QStringLiteral("EST1"), QStringLiteral("a"));
    station(QStringLiteral("EST2"), QStringLiteral("a"));
    for (const QString& name : {QStringLiteral("enlace.txt"), QStringLiteral("ENLACE2.TXT"),
                                QStringLiteral("enlace3.txt"), QStringLiteral("PASS.txt")})
        ASSERT_TRUE(QFile::rename(est1 + u'/' + name, share.path() + u'/' + name));
    // The new path must be in the catalogue before build, which receives the catalogue rows and
    // settles each station's folder from them.
    Db::exec(red1(), QStringLiteral("UPDATE rutas_de_red SET ruta = ? WHERE maquina = '101'"), {share.path()});

    StationMonitor m(folder());
    m.build(LiveRows::catalogue(red1()));
    // The monitor counts its stations from 0, unlike the window's matrix, which counts from 1.
    EXPECT_EQ(m.folderOf(0), share.path());
    m.start();
    // Written after start, so that the poll sees a heartbeat different from the first one and
    // turns the lamp to alive.
    Files::writeLines(share.path() + QStringLiteral("/enlace.txt"), {QStringLiteral("b")});
    m.poll();
    EXPECT_EQ(m.station(0).lamp, Station::Lamp::Alive);
    EXPECT_EQ(m.station(0).lastCommand, QStringLiteral(" 9 "));
    EXPECT_TRUE(m.sendPassword(QStringLiteral("Nueva1")).ok);
    EXPECT_EQ(Files::readLines(share.path() + QStringLiteral("/PASS.txt")), QStringList{QStringLiteral("Nueva1")});

    // Typed in the catalogue, a folder that does not exist is refused and the
    // user stays on the row; one that exists is kept.
    const QString missing = share.path() + QStringLiteral("/no-existe");
    EditGrid* grid = config()->catalogueGrid();
    // The cursor is placed on the second row before the edit, because leaving the row is what
    // saves it. The value goes into the grid's data model, and moving to row 0 then triggers the
    // check. On refusal the cursor is back on row 1 and the table keeps the old folder.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    grid->data()->setData(grid->data()->index(1, 1), missing);
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("No existe la carpeta de la estación: ") + missing});
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT ruta FROM rutas_de_red WHERE maquina = '102'")).toString(),
              QStringLiteral("EST2"));
    // The same row with an existing folder passes the same move and is stored. The path is already
    // used by room 101, so two rooms may share one folder.
    grid->data()->setData(grid->data()->index(1, 1), share.path());
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT ruta FROM rutas_de_red WHERE maquina = '102'")).toString(),
              share.path());
}

TEST_F(StationTest, ThePasswordGoesToTheStationFilesAndIsNeverShown)
{
    seedRooms({{"101", "EST1", nullptr, 40}, {"102", "EST2", nullptr, 40}});
    const QString est1 = station(QStringLiteral("EST1"), QStringLiteral("a"));
    const QString est2 = station(QStringLiteral("EST2"), QStringLiteral("a"));
    // Monitoring comes first because it is what enables the password action.
    config()->press(QStringLiteral("monitorear"));
    config()->press(QStringLiteral("passworddelasest"));
    EXPECT_TRUE(cfg<QWidget>("Frame1")->isVisibleTo(config()));
    config()->press(QStringLiteral("Command10"));
    auto* box = cfg<QLineEdit>("Text15");
    EXPECT_TRUE(box->isVisibleTo(config()));
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);

    // The first press finds the box empty and only asks for a password; the second sends it. Both
    // messages stay in the recorder, so the list below also proves that the order was refusal,
    // then success.
    config()->press(QStringLiteral("Command11"));
    box->setText(QStringLiteral("Secreta7"));
    config()->press(QStringLiteral("Command11"));
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("Debe escribir el nuevo password"),
                                              QStringLiteral("EL PASSWORD HA SIDO CAMBIADO ")}));
    for (const QString& dir : {est1, est2})
        EXPECT_EQ(Files::readLines(dir + QStringLiteral("/PASS.txt")), QStringList{QStringLiteral("Secreta7")});
    EXPECT_TRUE(box->text().isEmpty());
    // The progress text keeps the last station served, so ending at 2 shows that the loop reached
    // the last room.
    EXPECT_EQ(cfg<QLineEdit>("Text7")->text(), QStringLiteral(" enviando a maquina 2"));
    for (QLineEdit* e : config()->findChildren<QLineEdit*>()) EXPECT_FALSE(e->text().contains(u"Secreta7"));
    QFile log(folder() + QStringLiteral("/errores.log"));
    // The log may not exist if no error was recorded, and then there is nothing to search.
    if (log.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(log.readAll().contains("Secreta7"));
    }
}

TEST_F(StationTest, TheServerPathGoesToOneStationOrToAll)
{
    seedRooms({{"101", "EST1", nullptr, 40}, {"102", "EST2", nullptr, 40}, {"103", "EST3", nullptr, 40}});
    const QString est1 = station(QStringLiteral("EST1"), QStringLiteral("a"));
    const QString est2 = station(QStringLiteral("EST2"), QStringLiteral("a"));
    QDir(folder()).mkpath(QStringLiteral("EST3"));  // a station folder without its link files
    // Expected link file after a path has been sent: the first five lines as the station had them,
    // then the folder's own name, then the path twice.
    auto lines = [](const QString& dir, const QString& path) {
        return QStringList{QStringLiteral("08:00:00"),
                           QStringLiteral("x"),
                           QStringLiteral("B"),
                           QStringLiteral("2"),
                           QStringLiteral("e"),
                           QDir(dir).dirName(),
                           path,
                           path};
    };
    config()->Show();
    config()->press(QStringLiteral("Command1"));

    // The icon with no server path typed.
    config()->Image1_DblClick(2);
    // The path sent is the typed server followed by "\datos", so with nothing typed only that
    // suffix remains.
    EXPECT_EQ(Files::readLines(est2 + QStringLiteral("/enlace3.txt")), lines(est2, QStringLiteral("\\datos")));
    // The room box sends the program's own data folder, saying nothing.
    config()->Text8_DblClick(1);
    EXPECT_EQ(Files::readLines(est1 + QStringLiteral("/enlace3.txt")), lines(est1, g.ruta_datos));
    // Two sends have taken place, yet there is one message, which is the icon's; the room box
    // added none.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral(" RUTA ENVIADA     ")});

    messages->clear();
    config()->press(QStringLiteral("indicar"));
    auto* path = cfg<QLineEdit>("Text16");
    EXPECT_TRUE(path->isVisible());
    EXPECT_TRUE(config()->findChild<QAction*>(QStringLiteral("enviar"))->isEnabled());
    path->setText(QStringLiteral("\\\\SERVIDOR"));
    config()->press(QStringLiteral("enviar"));
    // Sending to all goes through the three stations and speaks only of the one that failed, the
    // third, whose folder has no link files. The second still received its path, as the next check
    // shows.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("error en icono 3")});
    EXPECT_EQ(Files::readLines(est2 + QStringLiteral("/enlace3.txt")),
              lines(est2, QStringLiteral("\\\\SERVIDOR\\datos")));

    // A double click on a folder box, delivered as the mouse does.
    messages->clear();
    Files::writeLines(est2 + QStringLiteral("/enlace3.txt"), {QStringLiteral("solo una linea")});
    QWidget* folderBox = config()->stationControl(QStringLiteral("Text4"), 2);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), folderBox->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the file can be checked at once without
    // running the event loop.
    QCoreApplication::sendEvent(folderBox, &dbl);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral(" RUTA ENVIADA     ")});
    EXPECT_EQ(Files::readLines(est2 + QStringLiteral("/enlace3.txt")),
              (QStringList{QStringLiteral("solo una linea"), QString(), QString(), QString(), QString(),
                           QStringLiteral("EST2"), QStringLiteral("\\\\SERVIDOR\\datos"),
                           QStringLiteral("\\\\SERVIDOR\\datos")}));
}
