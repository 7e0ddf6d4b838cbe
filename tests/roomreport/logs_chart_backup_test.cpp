// The stations' logs and their clearing, the hourly chart's rows and clearing, and the
// on-demand copies of the databases.
#include "base/files.h"
#include "data/db.h"
#include "roomreport/occupancy_chart.h"
#include "roomreport/room_backups.h"
#include "roomreport/station_logs.h"
#include "support/installation_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Sets up three stations in red1 and a log database for the first of them. The log, chart and
// backup tests all share this fixture through aliases, so each begins with these rows and folders.
// Files outside the red1 connection are checked by opening them under a separate connection name
// and closing it again.
class StationLogsTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        // The three routes cover different cases: a name with a quote, which would break SQL that
        // pasted it in as text, a folder outside the data folder, and a folder that exists but
        // holds no log.
        Db::exec(red1(), QStringLiteral("INSERT INTO rutas_de_red (maquina, ruta, orden) VALUES (?, ?, ?)"),
                 {QStringLiteral("PC'1"), QStringLiteral("estacion1"), 1});
        Db::exec(red1(), QStringLiteral("INSERT INTO rutas_de_red (maquina, ruta, orden) VALUES (?, ?, ?)"),
                 {QStringLiteral("PC2"), QStringLiteral("../fuera"), 2});
        Db::exec(red1(), QStringLiteral("INSERT INTO rutas_de_red (maquina, ruta, orden) VALUES (?, ?, ?)"),
                 {QStringLiteral("PC3"), QStringLiteral("sinlog"), 3});
        QDir(folder()).mkpath(QStringLiteral("estacion1"));
        QDir(folder()).mkpath(QStringLiteral("sinlog"));
        // The station software's log, in a file it made itself.
        {
            // The handle lives in its own block so that it is gone before Db::close(): Qt wants no
            // QSqlDatabase copies left when a connection is removed.
            QSqlDatabase log = Db::openFile(stationFolder() + QStringLiteral("/GRABA.db"),
                                            QStringLiteral("station-setup"), QStringLiteral("GRABA"));
            // Inserted as 3, 1, 2 so that insertion order differs from display order; an unsorted
            // listing would start with "evento 3".
            for (int orden : {3, 1, 2})
                Db::exec(log,
                         QStringLiteral("INSERT INTO archivos (descripcion, orden, fecha, hora) VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("evento %1").arg(orden), orden, QStringLiteral("10/03/2026"),
                          QStringLiteral("10:00")});
        }
        Db::close(QStringLiteral("station-setup"));
    }

    static QSqlDatabase red1() { return Db::get(QStringLiteral("red1")); }
    QString stationFolder() const { return folder() + QStringLiteral("/estacion1"); }
    // What a database file outside the data folder answers to `sql`.
    static QVariant scalarOf(const QString& path, const QString& sql)
    {
        // Declared outside the block so the value outlives the database handle, which must be gone
        // before the close.
        QVariant v;
        {
            QSqlDatabase db = Db::openFile(path, QStringLiteral("file-check"), QString());
            v = Db::scalar(db, sql);
        }
        Db::close(QStringLiteral("file-check"));
        return v;
    }
    // Opens the file anew for each count, so the result comes from what is stored there and not
    // from a listing read earlier.
    int logRows() const
    {
        return scalarOf(stationFolder() + QStringLiteral("/GRABA.db"), QStringLiteral("SELECT count(*) FROM archivos"))
            .toInt();
    }
};

}  // namespace

TEST_F(StationLogsTest, StationLogInDisplayOrder)
{
    const StationLogs::StationLog out = StationLogs::stationLog(red1(), QStringLiteral("PC'1"), folder());
    ASSERT_TRUE(out.ok) << out.messages.join(' ').toStdString();
    EXPECT_EQ(QDir(out.folder).canonicalPath(), QDir(stationFolder()).canonicalPath());
    // The header row plus three events; row 0 holds the column names, so the lowest orden is in
    // row 1.
    ASSERT_EQ(out.log.rows(), 4);
    EXPECT_EQ(out.log.cells[0], (QStringList{"descripcion", "orden", "fecha", "hora"}));
    EXPECT_EQ(out.log.at(1, 0), QStringLiteral("evento 1"));
    EXPECT_EQ(out.log.at(3, 0), QStringLiteral("evento 3"));
}

TEST_F(StationLogsTest, StationLogNotFound)
{
    struct Case {
        const char* name;
        QString station;
        // Whether the result still carries the station's folder although the log was not found.
        bool folderKept;
    };
    const Case cases[] = {
        {"NoStationChosen", QString(), false},
        {"UnknownStation", QStringLiteral("PC9"), false},
        {"FolderOutsideTheProgram", QStringLiteral("PC2"), false},
        {"FolderWithoutLog", QStringLiteral("PC3"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StationLogs::StationLog out = StationLogs::stationLog(red1(), c.station, folder());
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.messages, QStringList{StationLogs::notFoundMessage()});
        // Only PC3 keeps its folder: it exists inside the data folder and merely lacks the log.
        // The other three cases come back with an empty path.
        EXPECT_EQ(!out.folder.isEmpty(), c.folderKept);
    }
    // Looking never makes a log database.
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/sinlog/GRABA.db")));
}

TEST_F(StationLogsTest, ClearingTheStationLog)
{
    // Of the values tried only 1 is let through; the chart has its own mayClear(), which also
    // accepts 2.
    EXPECT_TRUE(StationLogs::mayClear(1));
    EXPECT_FALSE(StationLogs::mayClear(2));
    EXPECT_FALSE(StationLogs::mayClear(0));

    // Clearing takes the station's folder, not its name, which is why an empty path further down
    // stands for no station shown.
    Outcome out = StationLogs::clearStationLog(stationFolder());
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.texts(), QStringList{QStringLiteral("se elimino el contenido")});
    EXPECT_EQ(logRows(), 0);
    // Already empty: nothing to say.
    out = StationLogs::clearStationLog(stationFolder());
    // An empty log counts as success without text, unlike a missing log, which fails with a
    // message.
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.texts().isEmpty());
    // No station shown yet, or a folder without a log.
    for (const QString& f : {QString(), folder() + QStringLiteral("/sinlog")}) {
        out = StationLogs::clearStationLog(f);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.messages, QStringList{QStringLiteral("se produjo un error ")});
    }
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/sinlog/GRABA.db")));
}

TEST_F(StationLogsTest, ClearingTheActivityReportOfOneStation)
{
    // Two rows for one station and one for another: clearing must take both of the first and leave
    // the second.
    for (const QString& m : {QStringLiteral("PC'1"), QStringLiteral("PC'1"), QStringLiteral("PC2")})
        Db::exec(red1(), QStringLiteral("INSERT INTO graba (maquina, orden) VALUES (?, 1)"), {m});
    GridText left;
    // The optional last argument receives the station's report as it stands after the clearing;
    // the later call leaves it out.
    Outcome out = StationLogs::clearActivityReport(red1(), QStringLiteral("PC'1"), &left);
    EXPECT_EQ(out.texts(), QStringList{QStringLiteral("se elimino el contenido")});
    EXPECT_EQ(left.rows(), 1);  // the header row
    // group_concat joins the remaining names into one string, so any surviving row of PC'1 would
    // show up beside PC2.
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT group_concat(maquina) FROM graba")).toString(),
              QStringLiteral("PC2"));
    // No station chosen: nothing selected, nothing said.
    out = StationLogs::clearActivityReport(red1(), QString());
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.texts().isEmpty());
}

TEST_F(StationLogsTest, ActivityReportFile)
{
    // Asked before BACK.TXT exists, so the missing file gives the same message as a station log
    // that is not found.
    EXPECT_EQ(StationLogs::activityReport(folder()).messages, QStringList{StationLogs::notFoundMessage()});
    ASSERT_TRUE(Files::writeLines(folder() + QStringLiteral("/BACK.TXT"), {"PC1 encendida", "PC1 apagada"}));
    const StationLogs::ActivityReport r = StationLogs::activityReport(folder());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.lines, (QStringList{"PC1 encendida", "PC1 apagada"}));
}

// ---- The hourly chart ----

using ChartTest = StationLogsTest;

// ChartTest is an alias of the fixture above, so its SetUp() runs here too and only the suite name
// changes.
TEST_F(ChartTest, DayKeyFromTheBoxes)
{
    struct Case {
        const char *day, *month, *year, *key;
    };
    const Case cases[] = {
        {"10", "03", "2026", "20260310"}, {"5", "3", "2026", "20260305"}, {" 7 ", "12", "2025", "20251207"},
        {"", "03", "2026", ""},           {"1a", "03", "2026", ""},       {"10", "3", "26x", ""},
        {"123", "03", "2026", ""},
    };
    // Short parts are padded and spaces trimmed: "5", "3", "2026" gives 20260305 and " 7 " gives
    // day 07. An empty day, a letter in a part or a three-digit day gives an empty key.
    for (const Case& c : cases)
        EXPECT_EQ(OccupancyChart::dayKey(c.day, c.month, c.year), QString::fromLatin1(c.key)) << c.day << c.month;
}

TEST_F(ChartTest, DayChartCells)
{
    // Machine 102 is inserted before 101, so finding 101 in row 1 shows that the chart sorts by
    // machine.
    Db::exec(red1(), QStringLiteral("INSERT INTO horas (maquina, fecha_num, h00, h10, h11, h12, h23) "
                                    "VALUES ('102', '20260310', '1', '1', '2', '', '1')"));
    Db::exec(red1(), QStringLiteral("INSERT INTO horas (maquina, fecha_num) VALUES ('101', '20260310')"));
    Db::exec(red1(), QStringLiteral("INSERT INTO horas (maquina, fecha_num) VALUES ('103', '20260309')"));
    const GridText chart = OccupancyChart::dayChart(red1(), QStringLiteral("20260310"));
    // The header, 101 and 102; machine 103 belongs to the day before.
    ASSERT_EQ(chart.rows(), 3);
    EXPECT_EQ(chart.at(0, 0), QStringLiteral("maquina"));
    EXPECT_EQ(chart.at(0, 1), QStringLiteral("h00"));
    // An hour's column is the hour plus one, because column 0 holds the machine: h00 is column 1
    // and h23 is column 24.
    EXPECT_EQ(chart.at(0, 24), QStringLiteral("h23"));
    EXPECT_EQ(chart.at(1, 0), QStringLiteral("101"));
    using OccupancyChart::Mark;
    // Traced from the insert: h00, h10 and h23 hold '1' and are stays, while h11 with '2' is
    // another mark. The empty string in h12 also counts as Other, whereas h01, left out of the
    // insert, is None, so an empty value and an unset one are not interchangeable.
    const std::vector<std::pair<int, Mark>> marks = {{1, Mark::Stay},   {2, Mark::None},   {11, Mark::Stay},
                                                     {12, Mark::Other}, {13, Mark::Other}, {24, Mark::Stay}};
    for (const auto& [col, mark] : marks) EXPECT_EQ(OccupancyChart::markOf(chart.at(2, col)), mark) << col;
    for (int c = 1; c <= 24; ++c) EXPECT_EQ(OccupancyChart::markOf(chart.at(1, c)), Mark::None) << c;

    // A day without rows still gives the header. The chart of all dates has the header and the
    // three rows inserted above.
    EXPECT_EQ(OccupancyChart::dayChart(red1(), QStringLiteral("20260311")).rows(), 1);
    EXPECT_EQ(OccupancyChart::allDatesChart(red1()).rows(), 4);
}

TEST_F(ChartTest, ClearingTheChart)
{
    EXPECT_FALSE(OccupancyChart::mayClear(0));
    EXPECT_TRUE(OccupancyChart::mayClear(2));
    EXPECT_EQ(OccupancyChart::refusalMessage(), QStringLiteral("No tiene permiso para ingresar a Reportes"));
    Db::exec(red1(), QStringLiteral("INSERT INTO horas (maquina, fecha_num) VALUES ('101', '20260310')"));
    Db::exec(red1(), QStringLiteral("INSERT INTO horas (maquina, fecha_num) VALUES ('102', '20260310')"));
    EXPECT_EQ(OccupancyChart::clear(red1()).texts(), QStringList{QStringLiteral("los datos han sido borrados")});
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT count(*) FROM horas")).toInt(), 0);
    // The second clearing finds nothing and says so. The trailing spaces belong to the text and
    // are compared exactly.
    EXPECT_EQ(OccupancyChart::clear(red1()).texts(), QStringList{QStringLiteral("no hay registros        ")});
}

// ---- Copies of the databases ----

using BackupTest = StationLogsTest;

// On a server the room window's copies say that its copies are pg_dump's and copy nothing.
TEST_F(BackupTest, OnAServerTheCopiesSayTheyArePgDumpsJob)
{
    // The tests that make copies skip on the opposite condition, so a given setup runs either this
    // one or those.
    if (!Db::server().isSet()) GTEST_SKIP() << "on the folder's files the copies are made (the tests beside this one)";
    // Taken before the copies are tried; hidden files are included so that a leftover work file
    // would be noticed, and sorting by name makes the two lists comparable.
    const QStringList before = QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Both calls run while the list is being built, before the first pass of the loop.
    for (const Outcome& out : {RoomBackups::generateBackup(), RoomBackups::copyRoomDatabase()}) {
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.texts(), QStringList{*Db::serverBackupMessage()});
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    EXPECT_FALSE(QDir(folder() + QStringLiteral("/copias")).exists());
}

TEST_F(BackupTest, CopiesToTheConfiguredTargets)
{
    if (Db::server().isSet()) GTEST_SKIP() << "a server's databases are copied by pg_dump, not as files of the folder";
    Outcome out = RoomBackups::generateBackup();
    EXPECT_EQ(out.texts(),
              QStringList{QStringLiteral(" se ha realizado una copa de seguridad en el archivo backup2.mdb")});
    // This copy says nothing when it succeeds, unlike generateBackup(), which names the file it
    // made.
    out = RoomBackups::copyRoomDatabase();
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.texts().isEmpty());

    // Each copy is a whole database of its source; run again, it is replaced.
    Db::exec(red1(), QStringLiteral("INSERT INTO horas (maquina, fecha_num) VALUES ('101', '20260310')"));
    ASSERT_TRUE(RoomBackups::copyRoomDatabase());
    const struct {
        QString path, table;
        int rows;  // -1: any
    } copies[] = {
        {RoomBackups::backupTarget(folder()), QStringLiteral("usuarios"), -1},
        {RoomBackups::roomCopyTarget(folder()), QStringLiteral("horas"), 1},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.path.toStdString());
        const int rows = scalarOf(c.path, QStringLiteral("SELECT count(*) FROM ") + c.table).toInt();
        if (c.rows >= 0) {
            EXPECT_EQ(rows, c.rows);
        }
        // No file under the partial name may stay beside a finished copy.
        EXPECT_FALSE(QFileInfo::exists(c.path + QStringLiteral(".parcial")));
    }
}

TEST_F(BackupTest, FailedCopyIsReportedAndKeepsThePreviousOne)
{
    if (Db::server().isSet()) GTEST_SKIP() << "a server's databases are copied by pg_dump, not as files of the folder";
    // A target whose folder cannot be made: a file stands where the folder would be.
    ASSERT_TRUE(Files::writeLines(folder() + QStringLiteral("/bloqueo"), {"x"}));
    const QString target = folder() + QStringLiteral("/bloqueo/red1.db");
    // An explicit target takes the place of the default one. The failure text names only the file,
    // red1.db, not its path.
    Outcome out = RoomBackups::copyRoomDatabase(target);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.texts(),
              QStringList{QStringLiteral("No se pudo realizar la copia de seguridad en el archivo red1.db")});

    // A source that cannot be read: the backup made before stays as it was.
    ASSERT_TRUE(RoomBackups::generateBackup());
    const QString backup = RoomBackups::backupTarget(folder());
    const qint64 size = QFileInfo(backup).size();
    // Open connections are dropped before the source is cut to zero bytes, so the next backup has
    // to open the emptied file again.
    Db::closeAll();
    ASSERT_TRUE(QFile::resize(folder() + QStringLiteral("/daz.db"), 0));
    out = RoomBackups::generateBackup();
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.texts(),
              QStringList{QStringLiteral("No se pudo realizar la copia de seguridad en el archivo backup2.db")});
    // A failed run that had already overwritten the target would normally show here as a changed
    // size.
    EXPECT_EQ(QFileInfo(backup).size(), size);
}

TEST_F(BackupTest, CopiesMadeAtOnceEachWriteTheirOwnWorkFile)
{
    if (Db::server().isSet()) GTEST_SKIP() << "a server's databases are copied by pg_dump, not as files of the folder";
    const QString target = RoomBackups::backupTarget(folder());
    // Two calls for the same target must give different names, or copies running at the same time
    // would write into one file.
    const QString first = RoomBackups::workFile(target), second = RoomBackups::workFile(target);
    EXPECT_NE(first, second);
    for (const QString& work : {first, second}) {
        // The work file sits in the target's own folder, where a finished file can take the
        // target's place without crossing file systems.
        EXPECT_EQ(QFileInfo(work).absolutePath(), QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFileInfo(work).fileName().startsWith(QStringLiteral("backup2.db.")));
    }

    // Another PC's copy is being written beside the target while this one runs: its work
    // file is left alone, and this copy replaces the target with a whole database.
    const QString others = target + QStringLiteral(".parcial");
    ASSERT_TRUE(Files::writeLines(others, {"copia de otro equipo"}));
    ASSERT_TRUE(RoomBackups::generateBackup());
    EXPECT_EQ(Files::readLines(others), QStringList{"copia de otro equipo"});
    // Being able to count users shows that the target is a readable database with its rows.
    EXPECT_GT(scalarOf(target, QStringLiteral("SELECT count(*) FROM usuarios")).toInt(), 0);
    // The pattern matches the target's name followed by a dot and more, which covers the work file
    // names checked above but not the target itself. Only the other PC's file may remain, so this
    // run has removed its own.
    const QStringList left =
        QDir(folder()).entryList({QStringLiteral("backup2.db.*")}, QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(left, QStringList{QStringLiteral("backup2.db.parcial")});
}
