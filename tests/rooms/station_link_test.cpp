// The station link files on their own: orders, the state file rewrite and the
// folder rule.
#include "base/files.h"
#include "rooms/station_link.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a request for a station reached through its folder, which the dash as address stands for.
// With modify left true, a Start gives order 13. The games flag is not touched.
StationLink::Request request(const QString& base, const QString& hours, StationLink::Action a, bool modify = true)
{
    StationLink::Request r;
    r.baseFolder = base;
    r.ruta = QStringLiteral("DOBLE");
    r.address = QStringLiteral("-");
    r.hoursText = hours;
    r.action = a;
    r.modifyMode = modify;
    return r;
}

}  // namespace

TEST(StationLink, OrderCodes)
{
    StationLink::Request r;
    // One request is altered step by step, so each expectation depends on the fields set before
    // it. Modify turns a Start from 9 into 13, and games with modify off gives 15. End gives 6
    // even though games is still set, so the action decides first.
    r.action = StationLink::Action::Start;
    r.modifyMode = true;
    EXPECT_EQ(StationLink::orderCode(r), 13);
    r.modifyMode = false;
    EXPECT_EQ(StationLink::orderCode(r), 9);
    r.games = true;
    EXPECT_EQ(StationLink::orderCode(r), 15);
    r.action = StationLink::Action::End;
    EXPECT_EQ(StationLink::orderCode(r), 6);
}

TEST(StationLink, StateFileIsRewrittenWithSevenLines)
{
    QTemporaryDir dir;
    // The folder is created in lower case and the state file in mixed case, while the request says
    // "DOBLE", so the link must find both regardless of case. This matters on file systems that
    // distinguish them.
    QDir(dir.path()).mkdir(QStringLiteral("doble"));
    const QString state = dir.path() + QStringLiteral("/doble/Enlace3.Txt");
    Files::writeLines(state, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("15"),
                              QStringLiteral("e"), QStringLiteral("C:\\estacion"), QStringLiteral("C:\\srv\\datos"),
                              QStringLiteral("C:\\srv\\datos"), QStringLiteral("nine")});
    // Zero hours means free time: the first line becomes 00:00:00 and the fourth the free-time
    // text instead of a number. The other lines up to the seventh are kept, and the eighth and
    // ninth are dropped.
    StationLink::Result r = StationLink::act(request(dir.path(), QStringLiteral("0"), StationLink::Action::Start));
    EXPECT_TRUE(r.acted);
    EXPECT_TRUE(r.warning.isEmpty()) << r.warning.toStdString();
    EXPECT_TRUE(r.messages.isEmpty());
    EXPECT_EQ(*Files::readLines(state),
              (QStringList{QStringLiteral("00:00:00"), QStringLiteral("b"), QStringLiteral("B"),
                           QStringLiteral("TIEMPO LIBRE"), QStringLiteral("e"), QStringLiteral("C:\\estacion"),
                           QStringLiteral("C:\\srv\\datos")}));
    // The order file did not exist before the call, so act created it. It holds the order code
    // with one space on each side, which is part of the format compared here.
    const QString order = Files::findFile(dir.path() + QStringLiteral("/doble"), QStringLiteral("ENLACE2.TXT"));
    EXPECT_EQ(*Files::readLines(order), QStringList{QStringLiteral(" 13 ")});

    // The second call works on the seven-line file the first one left. Twelve hours gives " 12 "
    // in the fourth line, padded like the order code, and 12:00:00 in the first.
    r = StationLink::act(request(dir.path(), QStringLiteral("12"), StationLink::Action::Start));
    EXPECT_EQ(Files::readLines(state)->at(3), QStringLiteral(" 12 "));
    EXPECT_EQ(Files::readLines(state)->at(0), QStringLiteral("12:00:00"));
}

TEST(StationLink, MissingFilesAndUnsafeFolders)
{
    QTemporaryDir dir;
    // A change of a room without its folder writes nothing and says nothing.
    StationLink::Result r = StationLink::act(request(dir.path(), QStringLiteral("2"), StationLink::Action::Start));
    EXPECT_FALSE(r.acted);
    EXPECT_TRUE(r.warning.isEmpty());
    // Its check-out warns.
    r = StationLink::act(request(dir.path(), QStringLiteral("2"), StationLink::Action::End));
    EXPECT_FALSE(r.acted);
    EXPECT_EQ(r.warning, QStringLiteral("error en proceso escribir_archivo"));
    // A folder text that would leave the program's folder is not used.
    StationLink::Request bad = request(dir.path(), QStringLiteral("2"), StationLink::Action::End);
    bad.ruta = QStringLiteral("../fuera");
    // A refused folder text gives an empty path, and the check-out then reports the same warning
    // as for a folder that is absent.
    EXPECT_EQ(StationLink::stationFolder(dir.path(), bad.ruta), QString());
    EXPECT_EQ(StationLink::act(bad).warning, QStringLiteral("error en proceso escribir_archivo"));
    // A network-addressed station is left alone.
    bad.address = QStringLiteral("10.0.0.7");
    // The folder text is still the refused one, so the missing warning shows that the address
    // alone decides that nothing is done.
    EXPECT_FALSE(StationLink::act(bad).acted);
    EXPECT_TRUE(StationLink::act(bad).warning.isEmpty());
}

TEST(StationLink, AStationFolderIsANameInsideTheProgramFolderOrAnExistingFullPath)
{
    QTemporaryDir program;
    // A second temporary directory, so its path is a full one that does not lie below the program
    // folder.
    QTemporaryDir share;  // a folder elsewhere, as a network share is
    QDir(program.path()).mkdir(QStringLiteral("doble"));
    const QString elsewhere = share.path();
    const QString missing = share.path() + QStringLiteral("/no-existe");
    QString typedTheWindowsWay = elsewhere;
    typedTheWindowsWay.replace(u'/', u'\\');
    struct Case {
        const char* what;
        QString ruta;
        QString folder;   // the folder the link uses, empty: none
        QString refusal;  // what the catalogue answers when it is typed
    };
    // A plain name always resolves below the program folder: "DOBLE" takes the spelling found on
    // disk, and "SIMPLE" yields a path and no refusal although no such folder exists. A full path
    // has to exist, otherwise it gives no folder and a refusal. A relative path is refused for its
    // form. Empty text gives neither a folder nor a refusal, so an empty refusal does not by
    // itself mean that a folder is available.
    const Case cases[] = {
        {"a name inside the program folder", QStringLiteral("DOBLE"), program.path() + QStringLiteral("/doble"), {}},
        {"a room type without a folder", QStringLiteral("SIMPLE"), program.path() + QStringLiteral("/SIMPLE"), {}},
        {"an existing folder elsewhere", elsewhere, elsewhere, {}},
        {"the same typed with backslashes", typedTheWindowsWay, elsewhere, {}},
        {"a folder elsewhere that does not exist",
         missing,
         {},
         QStringLiteral("No existe la carpeta de la estación: ") + missing},
        {"a relative path",
         QStringLiteral("../fuera"),
         {},
         QStringLiteral("La carpeta de la estación debe ser una ruta completa: ../fuera")},
        {"nothing", QString(), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both functions get the same text because they have to agree: what the catalogue refuses
        // must not resolve to a folder either.
        EXPECT_EQ(StationLink::stationFolder(program.path(), c.ruta), c.folder);
        EXPECT_EQ(StationLink::folderRefusal(c.ruta), c.refusal);
    }

    // The link writes its fixed files inside the folder elsewhere.
    Files::writeLines(elsewhere + QStringLiteral("/enlace3.txt"),
                      {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("15"),
                       QStringLiteral("e"), QStringLiteral("estacion"), QStringLiteral("datos")});
    StationLink::Request r = request(program.path(), QStringLiteral("2"), StationLink::Action::Start);
    // Uses the backslash spelling, so the folder reported back must be the normalised one with
    // forward slashes.
    r.ruta = typedTheWindowsWay;
    const StationLink::Result started = StationLink::act(r);
    EXPECT_TRUE(started.acted);
    EXPECT_EQ(started.folder, elsewhere);
    EXPECT_EQ(Files::readLines(elsewhere + QStringLiteral("/enlace3.txt"))->at(3), QStringLiteral(" 2 "));
    r.action = StationLink::Action::End;
    EXPECT_TRUE(StationLink::act(r).acted);
    // The End order replaces the one written by the Start, so the file holds a single line and no
    // history.
    EXPECT_EQ(*Files::readLines(Files::findFile(elsewhere, QStringLiteral("ENLACE2.TXT"))),
              QStringList{QStringLiteral(" 6 ")});
}
