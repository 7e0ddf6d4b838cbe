// The tests' relay between the program and a server, on an echo server of the test's own:
// what it passes on, holds and cuts.
#include "support/relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {
// A server that sends back whatever it reads, one link at a time, until its listening
// socket is shut.
class Echo {
public:
    Echo()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(listener_, 8);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] {
            int link;
            while ((link = ::accept(listener_, nullptr, nullptr)) >= 0) {
                char buffer[256];
                ssize_t n;
                while ((n = ::recv(link, buffer, sizeof buffer, 0)) > 0) ::send(link, buffer, size_t(n), MSG_NOSIGNAL);
                ::close(link);
            }
        });
    }
    ~Echo()
    {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(uint16_t(port));
    ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
    return fd;
}

// What comes back on `fd` within `ms`: the bytes, "" when nothing came, "<reset>" or
// "<end>" when the link ended.
std::string reply(int fd, int ms = 10000)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) == 0) return {};
    char buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) return errno == ECONNRESET ? "<reset>" : "<error>";
    if (n == 0) return "<end>";
    return std::string(buffer, size_t(n));
}

void say(int fd, const char* text) { ::send(fd, text, strlen(text), MSG_NOSIGNAL); }
}  // namespace

TEST(RelayTest, PassesOnHoldsAndCutsLikeANetwork)
{
    Echo echo;
    Relay relay(QStringLiteral("127.0.0.1"), echo.port());
    const int link = connectTo(relay.port());
    say(link, "hola");
    EXPECT_EQ(reply(link), "hola");
    relay.delay(20);
    say(link, "despacio");
    EXPECT_EQ(reply(link), "despacio");
    relay.delay(0);

    // Held: nothing passes, and the link stays open; what was held passes once let go.
    relay.hold();
    say(link, "retenido");
    EXPECT_EQ(reply(link, 300), "");
    relay.forward();
    EXPECT_EQ(reply(link), "retenido");

    // Held once the awaited bytes passed on: the echo got them, its answer waits.
    relay.holdAfter("COMMIT");
    say(link, "SELECT 1");
    EXPECT_EQ(reply(link), "SELECT 1");
    EXPECT_FALSE(relay.triggered());
    say(link, "COMMIT");
    EXPECT_EQ(reply(link, 300), "");
    EXPECT_TRUE(relay.triggered());
    relay.forward();
    EXPECT_EQ(reply(link), "COMMIT");

    // Cut: the link ends with a reset; a new one passes again.
    relay.cutAfter("COMMIT");
    say(link, "COMMIT");
    EXPECT_EQ(reply(link), "<reset>");
    ::close(link);
    const int again = connectTo(relay.port());
    say(again, "de nuevo");
    EXPECT_EQ(reply(again), "de nuevo");
    relay.cut();
    EXPECT_EQ(reply(again), "<reset>");
    ::close(again);
    EXPECT_EQ(relay.links(), 2);
}
