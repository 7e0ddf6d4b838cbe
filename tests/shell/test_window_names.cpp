// Every window the code names is one of the constants of window_names.h (a misspelt
// name does not compile); these checks keep that list honest against the registry.
#include "forms/forms.h"
#include "forms/window_names.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(WindowNamesTest, EachNameIsRegisteredOrStillToBuild)
{
    QStringList registeredButPlanned, builtButMissing;
    for (const WindowName& w : Win::all()) {
        if (w.planned() && Forms::isBuilt(w)) registeredButPlanned << w.str();
        if (!w.planned() && !Forms::isBuilt(w)) builtButMissing << w.str();
    }
    EXPECT_TRUE(registeredButPlanned.isEmpty())
        << "registered, but still on the to-build list: " << registeredButPlanned.join(u' ').toStdString();
    EXPECT_TRUE(builtButMissing.isEmpty())
        << "on the built list, but no window registered: " << builtButMissing.join(u' ').toStdString();
}

TEST(WindowNamesTest, EveryRegisteredWindowIsNamedInTheList)
{
    QStringList known;
    for (const WindowName& w : Win::all()) known << w.str().toLower();
    for (const QString& name : Forms::builtNames())
        EXPECT_TRUE(known.contains(name.toLower())) << name.toStdString() << " is registered but not in window_names.h";
}

TEST(WindowNamesTest, EachBuiltNameNamesTheClassItsRegistrationMakes)
{
    // The table is what a reader follows from a name to its file: a class renamed, or a
    // window registered with another class, without the table following fails here.
    QStringList wrong;
    for (const WindowName& w : Win::all()) {
        if (w.planned()) continue;
        const QString made = Forms::classOf(w);
        if (made != QLatin1String(w.className()))
            wrong << QStringLiteral("%1: table %2, made %3").arg(w.str(), QLatin1String(w.className()), made);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(WindowNamesTest, NoNameIsMadeOutsideTheList)
{
    // A window name made in place would slip past the list and the checks above.
    const QRegularExpression made(QStringLiteral(R"(\bWindowName\s*\{|\bWindowName\s*\(\s*")"));
    QDirIterator it(QStringLiteral(MOSTRADOR_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    QStringList offenders;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("forms/window_names.h"))) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        if (made.match(QString::fromUtf8(f.readAll())).hasMatch()) offenders << path;
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u' ').toStdString();
}
