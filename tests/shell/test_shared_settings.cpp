// The installation's settings on a server are every PC's: each PC works from its own copy of
// the installation folder, which names the server and nothing more, and reads and changes
// the settings there. The rate one PC takes is the one the other's next sale converts with;
// a master password changed on one PC is the one every PC takes, the old one no longer; a
// new installation on a server keeps its settings there, its folder only naming it. On the
// files every setting is still the folder's file.
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "data/shared_settings.h"
#include "documents/window_fixture.h"
#include "rooms/master_password.h"
#include "shell/welcome_window.h"
#include "shell/login.h"
#include "shell/param_file.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

using namespace Documents;
using namespace WindowFixture;

namespace {

class SharedSettingsTest : public WindowTest {
protected:
    SharedSettingsTest() : WindowTest({.level = 1, .products = {{"P1", "CUADERNO", 2000}}}) {}

    void SetUp() override
    {
        WindowTest::SetUp();
        // A product priced in dollars: 20.00 a piece.
        Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta) VALUES ('IMPORTADOS', 'VARIOS', 'Dolares', 'Dolares');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, mostrar) VALUES
    ('P9', 'VARIOS', 'IMPORTADOS', 'TALADRO IMPORTADO', 12, 20, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES ('P9', '1', '1', 50, 0, 50);
)sql"));
    }

    // Another PC of the installation: a copy of this PC's folder, as "Los demás equipos
    // usan una copia de esa carpeta", holding besides the files an older copy would keep
    // (the rate 3.48, a master password of its own), which a PC on the server never reads.
    QString anotherPcFolder()
    {
        other_ = std::make_unique<QTemporaryDir>();
        const QDir source(folder());
        for (const QString& name : source.entryList(QDir::Files))
            if (!name.endsWith(QLatin1String(".db"))) QFile::copy(source.filePath(name), other_->filePath(name));
        Files::writeLines(other_->filePath(QStringLiteral("dol.txt")), {QStringLiteral(" 3.48 ")});
        QSettings ini(Installation::settingsPath(other_->path()), QSettings::IniFormat);
        ini.setValue(QStringLiteral("clave_maestra"), Installation::hashPassword(QStringLiteral("VIEJA")));
        ini.sync();
        return other_->path();
    }

    // This process goes on as the PC of `pcFolder`: its windows closed, its connections
    // to the server opened afresh, logged in from that folder.
    static void workAsThePcOf(const QString& pcFolder, qint16 level)
    {
        Forms::unloadAll();
        processEvents();
        g.carpeta_programa = pcFolder;
        g.bienvenida_activada = true;
        logIn(pcFolder, QStringLiteral("ADMIN"), level);
    }

    // The rate taken in the welcome window, as the administrator types it.
    void takeTheRate(const QString& typed)
    {
        Forms::show(Win::frmpassw);
        auto* welcome = Forms::get<WelcomeWindow>(Win::frmpassw);
        ASSERT_NE(welcome, nullptr);
        welcome->Text1->setText(typed);
        welcome->runHandler(QStringLiteral("Command1"));
    }

    std::unique_ptr<QTemporaryDir> other_;
};

}  // namespace

// PC1 takes the day's rate 3.90 while PC2's folder still holds 3.48: PC2's next sale of
// the dollar product converts it at 3.90 (20 x 3.90 = 78.00) and keeps that rate.
TEST_F(SharedSettingsTest, TheRateOnePcTakesIsTheRateOfTheOtherPcsNextSale)
{
    if (!testServer()) GTEST_SKIP() << "dos equipos con una copia de la carpeta cada uno: solo en el servidor";
    const QString pc2 = anotherPcFolder();
    g.carpeta_programa = folder();
    takeTheRate(QStringLiteral("3.90"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();

    workAsThePcOf(pc2, 2);
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    find(w, QStringLiteral("TALADRO"), false, 0);
    type(w, "Text11", QStringLiteral("1"));
    w->press(QStringLiteral("Command23"));
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(DocType::Factura, 1)});
    EXPECT_EQ(rows(QStringLiteral("SELECT cambio_moneda FROM doc_venta")), QStringLiteral("3.9"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, precio_unit FROM det_doc_venta")), QStringLiteral("P9|78"));
    // The rate is kept on the server with the day it was taken; the PC's old file is as it was.
    EXPECT_EQ(readSetting(SharedSettings::File::Rate), QStringList{QStringLiteral(" 3.9 ")});
    EXPECT_EQ(rows(QStringLiteral("SELECT valor FROM ajustes WHERE clave = 'dol_fecha'")), QStringLiteral("2026-03-10"));
    EXPECT_EQ(Files::readLines(pc2 + QStringLiteral("/dol.txt")), QStringList{QStringLiteral(" 3.48 ")});
}

// The master password PC1 changes opens PC2's login; the old one, and the one PC2's
// folder still keeps, open nothing.
TEST_F(SharedSettingsTest, AMasterPasswordChangedOnOnePcIsTheOneEveryPcTakes)
{
    if (!testServer()) GTEST_SKIP() << "dos equipos con una copia de la carpeta cada uno: solo en el servidor";
    const QString pc2 = anotherPcFolder();
    const Outcome changed = MasterPassword::change(folder(), QStringLiteral("MAESTRA"), QStringLiteral("NUEVA"),
                                                   QStringLiteral("NUEVA"));
    ASSERT_TRUE(changed) << changed.messages.join(u' ').toStdString();

    workAsThePcOf(pc2, 1);
    EXPECT_EQ(Login::check(QStringLiteral("ADMIN"), QStringLiteral("nueva"), pc2).by, Login::Check::By::MasterPassword);
    for (const char* old : {"MAESTRA", "VIEJA"}) {
        SCOPED_TRACE(old);
        const Login::Check c = Login::check(QStringLiteral("ADMIN"), QString::fromLatin1(old), pc2);
        EXPECT_EQ(c.by, Login::Check::By::Nothing);
        EXPECT_EQ(c.messages, QStringList{Login::wrongPasswordMessage()});
    }
    // PC2 changes it only knowing the new one; PC1, which checked the old one, is refused.
    EXPECT_FALSE(MasterPassword::change(pc2, QStringLiteral("MAESTRA"), QStringLiteral("OTRA"), QStringLiteral("OTRA")));
    EXPECT_TRUE(MasterPassword::check(pc2, QStringLiteral("NUEVA")));
}

// A new installation on a server: its folder's instalacion.ini names the server and
// nothing more, no settings file is written, and the login reads the 18 switches and the
// administrator from the server.
TEST_F(SharedSettingsTest, ANewInstallationOnAServerKeepsItsSettingsThere)
{
    const std::optional<Db::Server> empty = emptyServerDatabase();
    if (!empty) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
    Forms::unloadAll();
    QTemporaryDir made;
    Installation::NewInstallation shop;
    shop.kind = Installation::Kind::Shop;
    shop.adminPassword = QStringLiteral("ADMIN");
    shop.server = *empty;
    const Outcome created = Installation::create(made.path(), shop);
    ASSERT_TRUE(created) << created.messages.join(u' ').toStdString();

    const auto ini = Files::readLines(Installation::settingsPath(made.path()));
    ASSERT_TRUE(ini);
    QStringList written;
    for (const QString& line : *ini)
        if (!line.trimmed().isEmpty() && !line.startsWith(u'[')) written << line;
    EXPECT_EQ(written, QStringList{QStringLiteral("servidor=") + empty->text()});
    for (const char* name : {"param.txt", "dol.txt", "igv.txt", "margen.TXT"})
        EXPECT_FALSE(QFileInfo::exists(made.filePath(QString::fromLatin1(name)))) << name;

    resetProcessState();
    g.carpeta_programa = made.path();
    const Login::Preparation p = Login::prepare(made.path());
    EXPECT_TRUE(p.ok) << p.messages.join(u' ').toStdString();
    EXPECT_EQ(g.tipo_instalacion, QStringLiteral("1"));
    EXPECT_EQ(p.administrator, QStringLiteral("ADMIN"));
    EXPECT_EQ(SharedSettings::readLines(SharedSettings::File::Margin, QString()),
              QStringList(4, Files::numberField(0LL)));
    EXPECT_EQ(SharedSettings::readLines(SharedSettings::File::Rate, QString()), QStringList{QStringLiteral(" 3.48 ")});
    EXPECT_EQ(Login::check(QStringLiteral("ADMIN"), QStringLiteral("admin"), made.path()).by,
              Login::Check::By::Password);
    EXPECT_TRUE(MasterPassword::check(made.path(), shop.masterPassword));
    Db::setServer({});
}

// On the files each setting is still its file in the folder, read and written as always.
TEST_F(SharedSettingsTest, OnTheFilesEachSettingIsTheFoldersFile)
{
    if (testServer()) GTEST_SKIP() << "los archivos de ajustes de la carpeta: solo sin servidor";
    g.carpeta_programa = folder();
    takeTheRate(QStringLiteral("3.90"));
    EXPECT_EQ(Files::readLines(file(QStringLiteral("dol.txt"))), QStringList{QStringLiteral(" 3.9 ")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM ajustes")), QStringLiteral("0"));
    ASSERT_TRUE(MasterPassword::change(folder(), QStringLiteral("MAESTRA"), QStringLiteral("NUEVA"),
                                       QStringLiteral("NUEVA")));
    EXPECT_TRUE(Installation::verifyPassword(
        QStringLiteral("NUEVA"),
        QSettings(Installation::settingsPath(folder()), QSettings::IniFormat).value(QStringLiteral("clave_maestra")).toString()));
}
