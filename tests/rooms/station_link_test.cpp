// The station link files on their own: orders, the state file rewrite and the
// folder rule.
#include "common/files.h"
#include "rooms/station_link.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    QDir(dir.path()).mkdir(QStringLiteral("doble"));
    const QString state = dir.path() + QStringLiteral("/doble/Enlace3.Txt");
    Files::writeLines(state, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("15"),
                              QStringLiteral("e"), QStringLiteral("C:\\estacion"), QStringLiteral("C:\\srv\\datos"),
                              QStringLiteral("C:\\srv\\datos"), QStringLiteral("nine")});
    StationLink::Result r = StationLink::act(request(dir.path(), QStringLiteral("0"), StationLink::Action::Start));
    EXPECT_TRUE(r.acted);
    EXPECT_TRUE(r.warning.isEmpty()) << r.warning.toStdString();
    EXPECT_TRUE(r.messages.isEmpty());
    EXPECT_EQ(*Files::readLines(state),
              (QStringList{QStringLiteral("00:00:00"), QStringLiteral("b"), QStringLiteral("B"),
                           QStringLiteral("TIEMPO LIBRE"), QStringLiteral("e"), QStringLiteral("C:\\estacion"),
                           QStringLiteral("C:\\srv\\datos")}));
    const QString order = Files::findFile(dir.path() + QStringLiteral("/doble"), QStringLiteral("ENLACE2.TXT"));
    EXPECT_EQ(*Files::readLines(order), QStringList{QStringLiteral(" 13 ")});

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
    EXPECT_EQ(StationLink::stationFolder(dir.path(), bad.ruta), QString());
    EXPECT_EQ(StationLink::act(bad).warning, QStringLiteral("error en proceso escribir_archivo"));
    // A network-addressed station is left alone.
    bad.address = QStringLiteral("10.0.0.7");
    EXPECT_FALSE(StationLink::act(bad).acted);
    EXPECT_TRUE(StationLink::act(bad).warning.isEmpty());
}
