#include "common/clock.h"
#include "common/db.h"
#include "common/files.h"
#include "common/installation.h"
#include "common/state.h"
#include "common/values.h"
#include "shell/backup_rotation.h"
#include "shell/frmpass.h"
#include "shell/frmpassw.h"
#include "shell/param_file.h"
#include "support/fixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

namespace {
// True when `wanted` appears in `log` in this order (other routes may come between).
bool routedInOrder(const QStringList& log, const QStringList& wanted)
{
    int at = 0;
    for (const QString& w : wanted) {
        at = int(log.indexOf(w, at));
        if (at < 0) return false;
        ++at;
    }
    return true;
}

QString dolText(const QString& folder)
{
    return Files::readLines(folder + QStringLiteral("/dol.txt")).value_or(QStringList()).value(0);
}

class StartupTest : public InstallationTest {
protected:
    // Opens the login window as the program does and types a user and password.
    frmpass* openLogin()
    {
        Forms::show(QStringLiteral("frmpass"));
        return Forms::get<frmpass>(QStringLiteral("frmpass"));
    }
    void typeAndAccept(frmpass* login, const QString& user, const QString& password)
    {
        login->Combo1->setCurrentText(user);
        login->Text1->setText(password);
        login->press(QStringLiteral("Command1"));
    }
    void addUser(const QString& name, const QString& password, int level)
    {
        Db::setDataFolder(folder());
        Db::exec(Db::get(QStringLiteral("daz")),
                 QStringLiteral("INSERT INTO usuarios (identificacion, password, derechos) VALUES (?, ?, ?)"),
                 {name, Installation::hashPassword(password), level});
    }
};
}  // namespace

TEST_F(StartupTest, SettingsLinesAreReadInTheirOrder)
{
    struct Case {
        const char* what;
        int line;
        const char* text;
        ParamResult result;
        qint16 sinControl, busqueda, especial, rubro;
        const char* tipo;
    };
    const Case cases[] = {
        {"hotel settings", 0, "", ParamResult::Ok, 0, 0, 0, 0, "0"},
        {"search key and special search", 13, "12", ParamResult::Ok, 0, 1, 2, 0, "0"},
        {"search key alone", 13, "1", ParamResult::Ok, 0, 1, 0, 0, "0"},
        {"special search not a digit", 13, "1x", ParamResult::Ok, 0, 1, 0, 0, "0"},
        {"business installation", 14, "1abc", ParamResult::Ok, 0, 0, 0, 0, "1"},
        {"production workshop", 17, "1", ParamResult::Ok, 0, 0, 0, 1, "0"},
        {"line 3 a letter stops everything after it", 3, "S", ParamResult::BadLine, 0, 0, 0, 0, ""},
        {"empty line 3 stops too", 3, "", ParamResult::BadLine, 0, 0, 0, 0, ""},
        {"line 18 bad keeps what came before", 18, "x", ParamResult::BadLine, 0, 0, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files::writeLines(file(QStringLiteral("param.txt")), Installation::hotelParamLines());
        if (c.line) setParamLine(c.line, QString::fromLatin1(c.text));
        resetProcessState();
        g.sin_control_stock = 0;
        EXPECT_EQ(leer_param(folder()), c.result);
        EXPECT_EQ(g.ruta_datos, folder());
        EXPECT_EQ(g.esquema_codigo, QStringLiteral("1"));
        EXPECT_EQ(g.sin_control_stock, c.sinControl);
        EXPECT_EQ(g.busqueda_producto, c.busqueda);
        EXPECT_EQ(g.busqueda_especial, c.especial);
        EXPECT_EQ(g.rubro_negocio, c.rubro);
        EXPECT_EQ(g.tipo_instalacion, QString::fromLatin1(c.tipo));
    }
}

TEST_F(StartupTest, LineSevenMovesTheDataFolderToLineOne)
{
    setParamLine(1, QStringLiteral("/srv/hotel/datos "));
    setParamLine(7, QStringLiteral("1"));
    EXPECT_EQ(leer_param(folder()), ParamResult::Ok);
    EXPECT_EQ(g.ruta_datos, QStringLiteral("/srv/hotel/datos "));  // taken whole, untrimmed
}

TEST_F(StartupTest, AMissingOrShortSettingsFileLeavesNoDataFolder)
{
    QStringList lines = Installation::hotelParamLines();
    lines.removeLast();
    Files::writeLines(file(QStringLiteral("param.txt")), lines);
    EXPECT_EQ(leer_param(folder()), ParamResult::Missing);
    EXPECT_EQ(g.ruta_datos, QString());
    QFile::remove(file(QStringLiteral("param.txt")));
    EXPECT_EQ(leer_param(folder()), ParamResult::Missing);
    // Extra lines are ignored.
    lines = Installation::hotelParamLines();
    lines << QStringLiteral("sobra");
    Files::writeLines(file(QStringLiteral("PARAM.TXT")), lines);
    EXPECT_EQ(leer_param(folder()), ParamResult::Ok);
}

TEST_F(StartupTest, WithoutSettingsTheLoginSaysSoAndTheProgramStops)
{
    QFile::remove(file(QStringLiteral("param.txt")));
    Forms::show(QStringLiteral("frmpass"));
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("FALTA DEFINIR LOS DATOS,  NO SE ENCONTRO PARAM.TXT")}));
    EXPECT_EQ(programEnds, 1);
}

TEST_F(StartupTest, LoadFailuresNameTheStep)
{
    struct Case {
        const char* what;
        std::function<void(StartupTest*)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"bad settings line", [](StartupTest* t) { t->setParamLine(4, QStringLiteral("z")); },
         "FALTA DEFINIR LOS DATOS,  NO SE ENCONTRO PARAM.TXT"},
        {"no users",
         [](StartupTest* t) {
             Db::setDataFolder(t->folder());
             Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("DELETE FROM usuarios"));
             Db::setDataFolder(QString());
         },
         "FALTA DEFINIR LOS DATOS,  NO SE ENCONTRO PARAM.TXT"},
        {"no predefined store",
         [](StartupTest* t) {
             Db::setDataFolder(t->folder());
             Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("UPDATE locales SET predefinido = 0"));
             Db::setDataFolder(QString());
         },
         "FALTA DEFINIR LOS DATOS,  NO SE HA PREDEFINIDO EL LOCAL"},
        {"no main database", [](StartupTest* t) { QFile::remove(t->file(QStringLiteral("daz.db"))); },
         "FALTA DEFINIR LOS DATOS,  NO SE ENCONTRO PARAM.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt(this);
        setParamLine(6, QStringLiteral("0"));  // would log in automatically, but must not
        frmpass* login = openLogin();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(messages->texts(), QStringList({QString::fromLatin1(c.message)}));
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(programEnds, 0);
        EXPECT_EQ(g.nivel_usuario, 0);
        messages->clear();
        Forms::unloadAll();
        processEvents();
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, PasswordsCompareInCapitalsAndBlanksCount)
{
    struct Case {
        const char* user;
        const char* password;
        bool ok;
    };
    const Case cases[] = {
        {"admin", "admin", true}, {"ADMIN", "AdMiN", true},  {"admin", "admin ", false},
        {"admin", "", false},     {"nadie", "admin", false}, {"Admin", "ADMIN", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        frmpass* login = openLogin();
        typeAndAccept(login, QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        if (c.ok) {
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            EXPECT_EQ(g.nivel_usuario, 1);
            EXPECT_EQ(g.nombre_usuario, QString::fromLatin1(c.user));
            EXPECT_EQ(programEnds, 0);
        } else {
            EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("PASSWORD INCORRECTO")}));
            EXPECT_EQ(programEnds, 1);
            EXPECT_EQ(g.nivel_usuario, 0);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, TheLoginRoutesByLevel)
{
    struct Case {
        int level;
        QStringList route;
        bool backup;
    };
    const Case cases[] = {
        {1, {QStringLiteral("frmpassw"), QStringLiteral("frmmenu1")}, false},
        {2, {QStringLiteral("frmpassw"), QStringLiteral("frm_busq_venta"), QStringLiteral("frmmenu1")}, true},
        {3, {QStringLiteral("frmpassw"), QStringLiteral("frm_busq_venta"), QStringLiteral("frmmenu1")}, true},
        {4, {QStringLiteral("frmpassw"), QStringLiteral("frmgastos2"), QStringLiteral("frmmenu1")}, false},
        {5, {QStringLiteral("frmpassw"), QStringLiteral("frm_busq_venta"), QStringLiteral("frmmenu1")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        addUser(QStringLiteral("RECEPCION"), QStringLiteral("clave"), c.level);
        frmpass* login = openLogin();
        typeAndAccept(login, QStringLiteral("recepcion"), QStringLiteral("CLAVE"));
        EXPECT_TRUE(routedInOrder(Forms::routeLog(), c.route)) << Forms::routeLog().join(u' ').toStdString();
        EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("backup1.db"))), c.backup);
        EXPECT_EQ(g.nivel_usuario, c.level);
        EXPECT_EQ(g.nombre_usuario, QStringLiteral("recepcion"));
        EXPECT_EQ(dolText(folder()), QStringLiteral(" 3.48 "));  // the file's rate accepted at once
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, TheMasterPasswordSetsTheLevelBeforeTheWelcomeWindowRoutes)
{
    frmpass* login = openLogin();
    typeAndAccept(login, QStringLiteral("ADMIN"), QStringLiteral("maestra"));
    EXPECT_EQ(g.nivel_usuario, 1);
    EXPECT_EQ(g.nombre_usuario, QStringLiteral("ADMIN"));
    // A level-1 user goes to the menu, not to the sales window.
    EXPECT_FALSE(Forms::routeLog().contains(QStringLiteral("frm_busq_venta")));
    EXPECT_TRUE(routedInOrder(Forms::routeLog(), {QStringLiteral("frmpassw"), QStringLiteral("frmmenu1")}));
}

TEST_F(StartupTest, WithModeTwoTheWelcomeWindowWaitsForTheRate)
{
    setParamLine(6, QStringLiteral("2"));
    frmpass* login = openLogin();
    typeAndAccept(login, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    auto* welcome = Forms::get<frmpassw>(QStringLiteral("frmpassw"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_EQ(welcome->windowTitle(), QStringLiteral("VALOR DIARIO DEL DOLAR        "));
    EXPECT_FALSE(welcome->Frame1->isVisible());
    EXPECT_EQ(welcome->Text1->text(), QStringLiteral(" 3.48 "));
    EXPECT_EQ(welcome->Text2->text(), QStringLiteral("10/03/2026"));
    EXPECT_FALSE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));

    welcome->Text1->setText(QStringLiteral("3,5"));
    welcome->press(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("Solo se permiten numeros")}));
    EXPECT_EQ(dolText(folder()), QStringLiteral(" 3.48 "));
    EXPECT_TRUE(welcome->isLoaded());

    welcome->Text1->setText(QStringLiteral("3.5"));
    welcome->press(QStringLiteral("Command1"));
    EXPECT_EQ(dolText(folder()), QStringLiteral(" 3.5 "));
    EXPECT_FLOAT_EQ(g.tipo_cambio, 3.5f);
    EXPECT_TRUE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));
}

TEST_F(StartupTest, AnEmptyRateAcceptsTheDefaultAndTheRateFileRoundTrips)
{
    g.nivel_usuario = 1;
    g.carpeta_programa = folder();
    Db::setDataFolder(folder());
    auto* welcome = Forms::get<frmpassw>(QStringLiteral("frmpassw"));
    welcome->Text1->clear();
    welcome->press(QStringLiteral("Command1"));
    EXPECT_EQ(dolText(folder()), QStringLiteral(" 3.48 "));
    EXPECT_FLOAT_EQ(g.tipo_cambio, 3.48f);
    processEvents();
    // Read back by the next load exactly as written.
    welcome = Forms::get<frmpassw>(QStringLiteral("frmpassw"));
    EXPECT_EQ(welcome->Text3->text(), QStringLiteral(" 3.48 "));
    EXPECT_FLOAT_EQ(float(Val(welcome->Text3->text())), 3.48f);
}

TEST_F(StartupTest, ShownAgainTheWelcomeWindowDoesNoRouting)
{
    frmpass* login = openLogin();
    typeAndAccept(login, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    processEvents();
    Forms::clearRouteLog();
    g.nivel_usuario = 2;  // would run the backup and open sales on a first activation
    Forms::show(QStringLiteral("frmpassw"));
    EXPECT_EQ(Forms::routeLog(), QStringList({QStringLiteral("frmpassw")}));
    EXPECT_TRUE(Forms::loaded(QStringLiteral("frmpassw"))->isVisible());
}

TEST_F(StartupTest, AutomaticLoginWorksOnlyWithTheDefaultPassword)
{
    setParamLine(6, QStringLiteral("0"));
    Forms::show(QStringLiteral("frmpass"));
    EXPECT_EQ(Forms::loaded(QStringLiteral("frmpass")), nullptr);  // closed before it was shown
    EXPECT_EQ(g.nivel_usuario, 1);
    EXPECT_TRUE(routedInOrder(Forms::routeLog(), {QStringLiteral("frmpassw"), QStringLiteral("frmmenu1")}));
    TearDown();
    SetUp();

    setParamLine(6, QStringLiteral("0"));
    Db::setDataFolder(folder());
    Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("UPDATE usuarios SET password = ?"),
             {Installation::hashPassword(QStringLiteral("otra"))});
    Forms::show(QStringLiteral("frmpass"));
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("PASSWORD INCORRECTO")}));
    EXPECT_EQ(programEnds, 1);
}

TEST_F(StartupTest, PointOfSaleStartGoesStraightToTheDocumentWindow)
{
    struct Case {
        int level;
        QStringList route;
    };
    const Case cases[] = {
        {2, {QStringLiteral("frm_busq_venta")}},
        {3, {QStringLiteral("frm_busq_venta")}},
        {4, {QStringLiteral("frm_busq_venta1")}},
        {5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        setParamLine(9, QStringLiteral("1"));
        addUser(QStringLiteral("CAJA"), QStringLiteral("1"), c.level);
        frmpass* login = openLogin();
        Forms::clearRouteLog();
        typeAndAccept(login, QStringLiteral("CAJA"), QStringLiteral("1"));
        EXPECT_EQ(Forms::routeLog(), c.route);
        EXPECT_EQ(g.nombre_usuario, QStringLiteral("CAJA"));  // documents carry their user
        EXPECT_EQ(Forms::loaded(QStringLiteral("frmpass")), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, WithTwoUsersOfOneNameTheFirstDecides)
{
    addUser(QStringLiteral("ana"), QStringLiteral("uno"), 2);
    addUser(QStringLiteral("ANA"), QStringLiteral("dos"), 1);
    frmpass* login = openLogin();
    typeAndAccept(login, QStringLiteral("Ana"), QStringLiteral("dos"));
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("PASSWORD INCORRECTO")}));
}

TEST_F(StartupTest, TheDailyRotationAlternatesItsCopies)
{
    // Seven days in a row from counter 1: five copies to backup1, one to backup2, then backup1 again.
    Files::writeLines(file(QStringLiteral("cop.txt")), {QStringLiteral("260301"), QStringLiteral(" 1 ")});
    const char* expected[] = {"backup1.db", "backup1.db", "backup1.db", "backup1.db",
                              "backup1.db", "backup2.db", "backup1.db"};
    const char* counters[] = {" 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 1 ", " 2 "};
    for (int day = 0; day < 7; ++day) {
        const QDate today = QDate(2026, 3, 2).addDays(day);
        const RotationResult r = copiar_backup(folder(), today);
        EXPECT_TRUE(r.ok) << r.reason.toStdString();
        EXPECT_EQ(r.target, QString::fromLatin1(expected[day]));
        EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(),
                  QStringList({today.toString(QStringLiteral("yyMMdd")), QString::fromLatin1(counters[day])}));
        // A second start the same day makes no copy.
        const RotationResult again = copiar_backup(folder(), today);
        EXPECT_TRUE(again.ok);
        EXPECT_FALSE(again.copied);
    }
    // The copy is a real database holding the main database's rows.
    QSqlDatabase copy = Db::openFile(file(QStringLiteral("backup2.db")), QStringLiteral("copia"), QString());
    EXPECT_EQ(Db::scalar(copy, QStringLiteral("SELECT count(*) FROM usuarios")).toInt(), 1);
    Db::close(QStringLiteral("copia"));
}

TEST_F(StartupTest, TheWelcomeWindowRotatesOncePerDayOfTheClock)
{
    // Counter 5 on the evening of the 9th: the first start of the 10th copies to backup1
    // (counter 6), a later start that day copies nothing, and the 11th wraps to backup2.
    Files::writeLines(file(QStringLiteral("cop.txt")), {QStringLiteral("260309"), QStringLiteral(" 5 ")});
    g.ruta_datos = folder();
    struct Step { QDateTime at; const char* cop; bool backup1; bool backup2; };
    const Step steps[] = {
        {QDateTime(QDate(2026, 3, 10), QTime(0, 5)), " 6 ", true, false},
        {QDateTime(QDate(2026, 3, 10), QTime(23, 59)), " 6 ", false, false},
        {QDateTime(QDate(2026, 3, 11), QTime(7, 0)), " 1 ", false, true},
    };
    for (const Step& st : steps) {
        QFile::remove(file(QStringLiteral("backup1.db")));
        QFile::remove(file(QStringLiteral("backup2.db")));
        Clock::setFixed(st.at);
        Forms::get<frmpassw>(QStringLiteral("frmpassw"))->copiar_backup();
        EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(),
                  QStringList({st.at.date().toString(QStringLiteral("yyMMdd")), QString::fromLatin1(st.cop)}));
        EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("backup1.db"))), st.backup1);
        EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("backup2.db"))), st.backup2);
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(StartupTest, ARotationThatFailsSaysSoAndKeepsItsState)
{
    struct Case {
        const char* what;
        QStringList cop;
        bool removeMain;
    };
    const Case cases[] = {
        {"one line only", {QStringLiteral("260301")}, false},
        {"counter not a number", {QStringLiteral("260301"), QStringLiteral(" x ")}, false},
        {"main database missing", {QStringLiteral("260301"), QStringLiteral(" 2 ")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files::writeLines(file(QStringLiteral("cop.txt")), c.cop);
        if (c.removeMain) QFile::remove(file(QStringLiteral("daz.db")));
        g.ruta_datos = folder();
        Forms::get<frmpassw>(QStringLiteral("frmpassw"))->copiar_backup();
        EXPECT_EQ(messages->texts(), QStringList({rotationFailureMessage()}));
        EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(), c.cop);
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("backup1.db"))));
        TearDown();
        SetUp();
    }
    QFile::remove(file(QStringLiteral("cop.txt")));
    g.ruta_datos = folder();
    EXPECT_FALSE(copiar_backup(folder(), QDate(2026, 3, 10)).ok);
}

TEST_F(StartupTest, TheHiddenButtonShowsTheDateThirtyDaysOn)
{
    auto* welcome = Forms::get<frmpassw>(QStringLiteral("frmpassw"));
    welcome->press(QStringLiteral("Command3"));
    EXPECT_EQ(welcome->Text3->text(), QStringLiteral("09/04/2026"));
}

TEST_F(StartupTest, PasswordsAreStoredAsSaltedHashes)
{
    Db::setDataFolder(folder());
    const QString stored =
        Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT password FROM usuarios")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("ADMIN"), Qt::CaseInsensitive));
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("admin"), stored));
    const QString a = Installation::hashPassword(QStringLiteral("x"));
    const QString b = Installation::hashPassword(QStringLiteral("x"));
    EXPECT_NE(a, b);  // salted
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("X"), a));
    EXPECT_FALSE(Installation::verifyPassword(QStringLiteral("x "), a));
    EXPECT_TRUE(Installation::verifyPassword(QString(), QString()));
    EXPECT_FALSE(Installation::verifyPassword(QStringLiteral("x"), QString()));
    const QString ini = QString::fromLatin1(QFile(Installation::settingsPath(folder())).exists() ? "ok" : "");
    EXPECT_EQ(ini, QStringLiteral("ok"));
    const Installation::Settings s = Installation::loadSettings(folder());
    EXPECT_EQ(s.usuario_administrador, QStringLiteral("ADMIN"));
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("maestra"), s.clave_maestra_hash));
}

TEST_F(StartupTest, ARateThatIsNoUsableNumberIsRefused)
{
    struct Case {
        const char* typed;
        bool accepted;
        float rate;
    };
    const Case cases[] = {
        {"3,5", false, 0},     {"inf", false, 0},      {"nan", false, 0}, {"1e39", false, 0},  // beyond a single
        {" 3.6 ", true, 3.6f}, {"1e3", true, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        loginAs(QStringLiteral("ADMIN"), 1);
        auto* welcome = Forms::get<frmpassw>(QStringLiteral("frmpassw"));
        welcome->Text1->setText(QString::fromLatin1(c.typed));
        welcome->press(QStringLiteral("Command1"));
        if (c.accepted) {
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            EXPECT_FLOAT_EQ(g.tipo_cambio, c.rate);
            EXPECT_TRUE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));
        } else {
            EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("Solo se permiten numeros")}));
            EXPECT_EQ(dolText(folder()), QStringLiteral(" 3.48 "));
            EXPECT_FALSE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, AnUnreadableRateFileLeavesTheWelcomeWindowInSight)
{
    // The login accepts the rate at once; a level-2 user's welcome window has
    // already closed itself, so the refusal must bring it back to be answered.
    Files::writeLines(file(QStringLiteral("dol.txt")), {QStringLiteral(" tres ")});
    addUser(QStringLiteral("RECEPCION"), QStringLiteral("clave"), 2);
    frmpass* login = openLogin();
    typeAndAccept(login, QStringLiteral("RECEPCION"), QStringLiteral("clave"));
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("Solo se permiten numeros")}));
    EXPECT_FALSE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));
    auto* welcome = Forms::get<frmpassw>(QStringLiteral("frmpassw"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->isVisible());
    welcome->Text1->setText(QStringLiteral("3.5"));
    welcome->press(QStringLiteral("Command1"));
    EXPECT_EQ(dolText(folder()), QStringLiteral(" 3.5 "));
    EXPECT_TRUE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));
}
