// The link to the server is encrypted and the server verified before anything is sent to
// it: a stand-in that offers no encryption never gets the password, a server whose
// certificate the installation's authority did not sign is refused, and both are told in
// Spanish. The setting names the authority and, for this same machine's server only,
// may go unencrypted.
#include "data/db.h"
#include "data/installation.h"
#include "data/server_move.h"
#include "shell/login.h"
#include "support/installation_folder.h"
#include "support/relay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A stand-in for the server on a port of 127.0.0.1: it answers a request for encryption
// with "no", and asks whoever goes on in the clear for the password in clear text, which
// it keeps; or, given a refusal (its SQLSTATE and its words), refuses the connection as
// PostgreSQL does.
class StandIn {
public:
    explicit StandIn(const char* state = nullptr, const char* words = nullptr)
        : state_(state ? state : ""), words_(words ? words : "")
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
        ::listen(listener_, 4);
        thread_ = std::thread([this] { serve(); });
    }
    ~StandIn()
    {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    int port() const { return port_; }
    bool askedForEncryption() const { return askedForEncryption_; }
    bool startedInTheClear() const { return startedInTheClear_; }
    bool gotAPassword() const { return gotAPassword_; }

private:
    static bool readAll(int fd, char* out, size_t n)
    {
        while (n > 0) {
            const ssize_t r = ::recv(fd, out, n, 0);
            if (r <= 0) return false;
            out += r;
            n -= size_t(r);
        }
        return true;
    }
    void serve()
    {
        while (!stop_) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            talk(fd);
            ::close(fd);
        }
    }
    void talk(int fd)
    {
        for (;;) {
            char length[4];
            if (!readAll(fd, length, 4)) return;
            const uint32_t size = ntohl(*reinterpret_cast<uint32_t*>(length));
            if (size < 8 || size > 10000) return;
            std::string body(size - 4, '\0');
            if (!readAll(fd, body.data(), body.size())) return;
            const uint32_t code = ntohl(*reinterpret_cast<const uint32_t*>(body.data()));
            if (code == 80877103 || code == 80877104) {  // a request for encryption
                askedForEncryption_ = true;
                ::send(fd, "N", 1, MSG_NOSIGNAL);
                continue;
            }
            startedInTheClear_ = true;
            if (!state_.empty()) {
                std::string fields = "SFATAL";
                fields += '\0';
                fields += "VFATAL";
                fields += '\0';
                fields += 'C' + state_ + '\0';
                fields += 'M' + words_ + '\0';
                fields += '\0';
                const uint32_t replySize = htonl(uint32_t(fields.size() + 4));
                std::string reply = "E";
                reply.append(reinterpret_cast<const char*>(&replySize), 4);
                reply += fields;
                ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
                return;
            }
            // The password, in clear text, please.
            const char ask[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
            ::send(fd, ask, sizeof ask, MSG_NOSIGNAL);
            char kind = 0;
            if (readAll(fd, &kind, 1) && kind == 'p') gotAPassword_ = true;
            return;
        }
    }

    std::string state_;
    std::string words_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> askedForEncryption_{false};
    std::atomic<bool> startedInTheClear_{false};
    std::atomic<bool> gotAPassword_{false};
};

// What the program says of a server whose certificate the authority of `at` did not sign.
QString certificateRefused(const Db::Server& at)
{
    return QStringLiteral("el certificado del servidor %1:%2 no se pudo verificar: no lo firma la autoridad de la "
                          "instalacion (%3). Revise que ese archivo sea el certificado de la autoridad que firmo el "
                          "del servidor, y que %1, el equipo de la linea servidor, sea el servidor de la "
                          "instalacion y uno de los nombres de su certificado (DNS: o IP:); el programa no se "
                          "conecta a un servidor que no puede comprobar")
        .arg(at.host)
        .arg(at.port)
        .arg(at.ca);
}

// The authority of the suite's other certificates: it signed none of the test server's.
QString otherAuthority()
{
    return QFileInfo(QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir().filePath(
                         QStringLiteral("../fixtures/otra_autoridad.crt")))
        .canonicalFilePath();
}

class ServerTlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        Db::setDataFolder(dir_.path());
        hadPassword_ = qEnvironmentVariableIsSet("PGPASSWORD");
        password_ = qgetenv("PGPASSWORD");
        // A password the program would send, wherever else it may find one.
        qputenv("PGPASSWORD", "clave-de-la-recepcion");
    }
    void TearDown() override
    {
        Db::setServer({});
        Db::setDataFolder(QString());
        if (hadPassword_)
            qputenv("PGPASSWORD", password_);
        else
            qunsetenv("PGPASSWORD");
    }
    static Db::Server at(const QString& text)
    {
        QString why;
        const std::optional<Db::Server> s = Db::parseServer(text, &why);
        EXPECT_TRUE(s) << why.toStdString();
        return s.value_or(Db::Server());
    }

    QTemporaryDir dir_;
    bool hadPassword_ = false;
    QByteArray password_;
};

}  // namespace

TEST(ServerSetting, NamesTheAuthorityAndGoesUnencryptedOnlyOnThisMachine)
{
    const struct {
        const char* text;
        const char* read;  // as the setting is written back; nullptr: refused
        const char* why;   // the start of the reason it is refused
    } cases[] = {
        {"mostrador@192.168.1.10:5432/hotel", "mostrador@192.168.1.10:5432/hotel", nullptr},
        {"mostrador@192.168.1.10/hotel?ca=/etc/mostrador/ca.crt", "mostrador@192.168.1.10:5432/hotel?ca=/etc/mostrador/ca.crt",
         nullptr},
        {"mostrador@127.0.0.1:5433/hotel?tls=no", "mostrador@127.0.0.1:5433/hotel?tls=no", nullptr},
        {"mostrador@localhost/hotel?tls=no&ca=/x/ca.crt", "mostrador@localhost:5432/hotel?ca=/x/ca.crt&tls=no", nullptr},
        {"mostrador@192.168.1.10/hotel?tls=no", nullptr, "tls=no solo vale para un servidor en este mismo equipo"},
        {"mostrador@servidor/hotel?ca=ca.crt", nullptr, "el certificado de la autoridad (ca=) se escribe como la ruta"},
        {"mostrador@servidor/hotel?sslmode=disable", nullptr, "opcion del servidor desconocida: sslmode=disable"},
    };
    for (const auto& c : cases) {
        QString why;
        const std::optional<Db::Server> s = Db::parseServer(QString::fromLatin1(c.text), &why);
        if (c.read) {
            ASSERT_TRUE(s) << c.text << ": " << why.toStdString();
            EXPECT_EQ(s->text(), QString::fromLatin1(c.read)) << c.text;
            EXPECT_EQ(Db::parseServer(s->text()), s) << c.text;
        } else {
            EXPECT_FALSE(s) << c.text;
            EXPECT_TRUE(why.startsWith(QString::fromLatin1(c.why))) << c.text << ": " << why.toStdString();
        }
    }
}

TEST_F(ServerTlsTest, AServerThatOffersNoEncryptionNeverGetsThePasswordAndIsNamed)
{
    StandIn standIn;
    Db::setServer(at(QStringLiteral("mostrador@127.0.0.1:%1/hotel").arg(standIn.port())));
    const Outcome opened = Login::openDatabase(QStringLiteral("daz"));
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.messages,
              QStringList{QStringLiteral("No se pudo abrir la base de datos daz en el servidor mostrador@127.0.0.1:%1/hotel: "
                                         "el servidor 127.0.0.1:%1 no ofrece una conexion cifrada, y el programa no se "
                                         "conecta sin cifrar (ni le envia la clave) a un servidor por la red.")
                              .arg(standIn.port())});
    EXPECT_TRUE(standIn.askedForEncryption());
    EXPECT_FALSE(standIn.startedInTheClear());
    EXPECT_FALSE(standIn.gotAPassword());

    // A save meets the same refusal, and says it.
    try {
        Db::get(QStringLiteral("daz"));
        ADD_FAILURE() << "the stand-in was taken for the server";
    } catch (const DbError& e) {
        EXPECT_EQ(dbFailureMessage(e, QStringLiteral("la venta")),
                  QStringLiteral("No se pudo guardar la venta: el servidor 127.0.0.1:%1 no ofrece una conexion cifrada, y "
                                 "el programa no se conecta sin cifrar (ni le envia la clave) a un servidor por la red. "
                                 "No se guardo nada.")
                      .arg(standIn.port()));
    }
    EXPECT_FALSE(standIn.gotAPassword());
}

TEST_F(ServerTlsTest, AServerWhoseCertificateTheInstallationsAuthorityDidNotSignIsRefused)
{
    if (!testServer()) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
    ASSERT_FALSE(otherAuthority().isEmpty());
    Db::Server wrong = *testServer();
    wrong.database = QStringLiteral("postgres");
    wrong.ca = otherAuthority();
    Db::setServer(wrong);
    const Outcome opened = Login::openDatabase(QStringLiteral("daz"));
    EXPECT_FALSE(opened.ok);
    const QString refused = certificateRefused(wrong);
    EXPECT_EQ(opened.messages, QStringList{QStringLiteral("No se pudo abrir la base de datos daz en el servidor %1: %2.")
                                               .arg(wrong.text(), refused)});

    // The creation of an installation says it too.
    QTemporaryDir folder;
    Installation::NewInstallation made;
    made.server = wrong;
    const Outcome created = Installation::create(folder.path(), made);
    ASSERT_EQ(created.messages.size(), 1);
    EXPECT_TRUE(created.messages.first().startsWith(
        QStringLiteral("No se pudo conectar con el servidor %1 para crear la instalacion: %2. (connection to server at ")
            .arg(wrong.text(), refused)))
        << created.messages.first().toStdString();
}

// The creation of an installation on a server that refuses it, or that cannot be reached,
// and the move of one to it, say in Spanish what was refused and what to check, libpq's
// own words after it; a refusal that stays until it is mended is said at the login too.
TEST_F(ServerTlsTest, ACreationTheServerRefusesSaysWhyInSpanishAndWhatToCheck)
{
    // A port nothing listens on.
    int closedPort = 0;
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        closedPort = ntohs(a.sin_port);
        ::close(s);
    }
    const struct Case {
        const char* what;
        const char* state;  // the stand-in's refusal; nullptr: nothing listens on the port
        const char* words;
        const char* spanish;  // %1: the server, as host:port
        bool lasting;
    } cases[] = {
        {"no pg_hba.conf line", "28000",
         "no pg_hba.conf entry for host \"127.0.0.1\", user \"hotel_dueno\", database \"hotel\", no encryption",
         "el servidor %1 no deja entrar desde este equipo a la cuenta hotel_dueno en la base de datos hotel: falta en "
         "su pg_hba.conf la linea de esa base (hostssl hotel hotel_dueno RED_DE_LA_OFICINA scram-sha-256); agreguela y "
         "recargue PostgreSQL (systemctl reload postgresql)",
         true},
        {"wrong password", "28P01", "password authentication failed for user \"hotel_dueno\"",
         "el servidor %1 no acepto la clave de la cuenta hotel_dueno: revise en este equipo su linea de ~/.pgpass "
         "(127.0.0.1:%2:hotel:hotel_dueno:CLAVE, con chmod 600) o PGPASSWORD, y que la clave sea la que tiene esa "
         "cuenta en el servidor",
         true},
        {"no such database", "3D000", "database \"hotel\" does not exist",
         "la base de datos hotel no existe en el servidor %1: revise el nombre escrito despues de la / en la linea "
         "servidor, o cree la base (createdb --owner DUEÑO hotel)",
         true},
        {"no such role", "28000", "role \"hotel_dueno\" does not exist",
         "la cuenta (rol) hotel_dueno no existe en el servidor %1: revise el nombre escrito antes de la @ en la linea "
         "servidor, o cree la cuenta (createuser --pwprompt hotel_dueno)",
         true},
        {"nothing listening", nullptr, "Connection refused",
         "el servidor %1 no acepta conexiones: revise que PostgreSQL este en marcha en ese equipo, que escuche en la "
         "red de la oficina en ese puerto (listen_addresses) y que ningun cortafuegos lo impida",
         false},
    };
    // An installation on the folder's files, to move: a move refused leaves it as it was.
    QTemporaryDir onFiles;
    Installation::NewInstallation shop;
    ASSERT_TRUE(Installation::create(onFiles.path(), shop).ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<StandIn> standIn = c.state ? std::make_unique<StandIn>(c.state, c.words) : nullptr;
        const int port = standIn ? standIn->port() : closedPort;
        const Db::Server server = at(QStringLiteral("hotel_dueno@127.0.0.1:%1/hotel?tls=no").arg(port));
        const QString spanish = QString::fromUtf8(c.spanish)
                                    .replace(QLatin1String("%1"), QStringLiteral("127.0.0.1:%1").arg(port))
                                    .replace(QLatin1String("%2"), QString::number(port));
        QTemporaryDir folder;
        Installation::NewInstallation made;
        made.server = server;
        const Outcome created = Installation::create(folder.path(), made);
        EXPECT_FALSE(created.ok);
        ASSERT_EQ(created.messages.size(), 1);
        const QString message = created.messages.first();
        const QString expected =
            QStringLiteral("No se pudo conectar con el servidor %1 para crear la instalacion: %2. (").arg(server.text(), spanish);
        EXPECT_TRUE(message.startsWith(expected)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("(connection to server at \"127.0.0.1\", port %1 failed: ").arg(port)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.words))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(u')')) << message.toStdString();

        // The move of an installation on the folder's files to that server says it too.
        const ServerMove::Result moved = ServerMove::run(onFiles.path(), server);
        EXPECT_FALSE(moved.ok);
        ASSERT_EQ(moved.messages.size(), 1);
        EXPECT_TRUE(moved.messages.first().startsWith(
            QStringLiteral("No se pudo conectar con el servidor %1: %2. No se copio nada. (connection to server at ")
                .arg(server.text(), spanish)))
            << moved.messages.first().toStdString();
        Db::setDataFolder(dir_.path());

        Db::setServer(server);
        const Outcome opened = Login::openDatabase(QStringLiteral("daz"));
        EXPECT_FALSE(opened.ok);
        if (c.lasting) {
            EXPECT_EQ(opened.messages, QStringList{QStringLiteral("No se pudo abrir la base de datos daz en el servidor "
                                                                  "%1: %2.")
                                                       .arg(server.text(), spanish)});
        }
        Db::setServer({});
    }
}

namespace {
// An installation on the test server, logged in as its administrator.
class ServerInstallationTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        if (!Db::server().isSet()) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
        loginAs(QStringLiteral("ADMIN"), 1);
    }
};
}  // namespace

// The link to the server drops, and what answers when the program connects again holds a
// certificate another authority signed (a stand-in put where the server was): the save
// says that the certificate was refused and what to check, not that the link was lost.
TEST_F(ServerInstallationTest, ASaveThatMeetsAServerItCannotVerifyOnReconnectionSaysTheCertificateWasRefused)
{
    const Db::Server direct = Db::server();
    Relay relay(direct.host, direct.port);
    Db::Server relayed = throughRelay(direct, relay);
    relayed.plain = false;
    QString authority = direct.ca.isEmpty() ? qEnvironmentVariable("PGSSLROOTCERT") : direct.ca;
    if (authority.isEmpty()) authority = QDir::homePath() + QStringLiteral("/.postgresql/root.crt");
    relayed.ca = file(QStringLiteral("autoridad.crt"));
    ASSERT_TRUE(QFile::copy(authority, relayed.ca));
    Db::setServer(relayed);
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    EXPECT_GT(Db::scalar(daz, QStringLiteral("SELECT count(*) FROM usuarios")).toInt(), 0);

    // From now on the server this PC reaches is not one its authority signed.
    ASSERT_TRUE(QFile::remove(relayed.ca));
    ASSERT_TRUE(QFile::copy(otherAuthority(), relayed.ca));
    relay.cut();
    QStringList said;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Transaction tx(daz);
            Db::scalar(daz, QStringLiteral("SELECT count(*) FROM usuarios"), {}, QStringLiteral("usuarios"));
            tx.commit();
            ADD_FAILURE() << "the save went through a server whose certificate does not verify";
        } catch (const DbError& e) {
            said << dbFailureMessage(e, QStringLiteral("la venta"));
        }
    }
    EXPECT_EQ(said.last(),
              QStringLiteral("No se pudo guardar la venta: %1. No se guardo nada.").arg(certificateRefused(relayed)));
    daz = QSqlDatabase();
    Db::setServer(direct);
}
