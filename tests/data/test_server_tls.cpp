// The link to the server is encrypted and the server verified before anything is sent to
// it: a stand-in that offers no encryption never gets the password, a server whose
// certificate the installation's authority did not sign is refused, and both are told in
// Spanish. The setting names the authority and, for this same machine's server only,
// may go unencrypted.
#include "data/db.h"
#include "shell/login.h"
#include "support/installation_folder.h"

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
// it keeps.
class StandIn {
public:
    StandIn()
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
            if (code == 80877103) {  // a request for encryption
                askedForEncryption_ = true;
                ::send(fd, "N", 1, MSG_NOSIGNAL);
                continue;
            }
            startedInTheClear_ = true;
            // The password, in clear text, please.
            const char ask[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
            ::send(fd, ask, sizeof ask, MSG_NOSIGNAL);
            char kind = 0;
            if (readAll(fd, &kind, 1) && kind == 'p') gotAPassword_ = true;
            return;
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> askedForEncryption_{false};
    std::atomic<bool> startedInTheClear_{false};
    std::atomic<bool> gotAPassword_{false};
};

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
    const QString otherAuthority =
        QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir().filePath(QStringLiteral("../fixtures/otra_autoridad.crt"));
    ASSERT_TRUE(QFileInfo::exists(otherAuthority)) << otherAuthority.toStdString();
    Db::Server wrong = *testServer();
    wrong.database = QStringLiteral("postgres");
    wrong.ca = QFileInfo(otherAuthority).canonicalFilePath();
    Db::setServer(wrong);
    const Outcome opened = Login::openDatabase(QStringLiteral("daz"));
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.messages,
              QStringList{QStringLiteral("No se pudo abrir la base de datos daz en el servidor %1: el certificado del "
                                         "servidor %2:%3 no se pudo verificar (no lo firma la autoridad de la instalacion "
                                         "o no nombra a ese equipo): el programa no se conecta a un servidor que no puede "
                                         "comprobar.")
                              .arg(wrong.text(), wrong.host)
                              .arg(wrong.port)});
}
