#pragma once
// A TCP relay on 127.0.0.1 that stands for a network between a PC and the server: each
// chunk that comes from either side is held a fixed delay and then passed on, in order
// (both ways: a round trip takes twice the delay more than it would). The kernel here
// has no network emulation, so the server benchmarks put their connections through it.
//
// It also reads what the clients send, as the server's protocol frames it, and keeps,
// while asked to, the text of every statement run: a simple query's text, and for the
// extended protocol the text its Bind names (prepared before under that name, or
// unnamed) at each Execute. So a benchmark checks that its bare client runs the very
// statements the program runs. It counts round trips as well: turns where a client sent
// and the server then answered (a request or a reply in several chunks is one turn).
// The clients must speak plainly (sslmode=disable) for their statements to be read.
//
// The relay runs on a thread of its own; every call returns at once.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

class DelayRelay {
public:
    // Listens on a free port of 127.0.0.1, relaying each connection to 127.0.0.1:`port`.
    explicit DelayRelay(int serverPort) : serverPort_(serverPort)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(listener_, 64) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0 || ::pipe(wake_) != 0) {
            std::fprintf(stderr, "bench: the relay cannot listen on 127.0.0.1\n");
            std::abort();
        }
        port_ = ntohs(at.sin_port);
        nonBlocking(listener_);
        nonBlocking(wake_[0]);
        thread_ = std::thread([this] { run(); });
    }
    ~DelayRelay()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        poke();
        thread_.join();
        ::close(listener_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    DelayRelay(const DelayRelay&) = delete;
    DelayRelay& operator=(const DelayRelay&) = delete;

    int port() const { return port_; }

    // Holds each chunk `ms` before passing it on, from the next chunk that comes.
    void delay(int ms)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        delayMs_ = ms;
    }

    // A statement run: its text and the values bound to it (text form; none: NULL or
    // bytes; empty for a simple query).
    struct Ran {
        std::string text;
        std::vector<std::optional<std::string>> values;
    };

    // Starts keeping the statements run from now on (what was kept is dropped), and
    // hands them over in the order they were run (over every link).
    void record()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        recording_ = true;
        statements_.clear();
    }
    std::vector<Ran> recorded()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        recording_ = false;
        return std::exchange(statements_, {});
    }

    int roundTrips() const { return roundTrips_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
    };
    struct Way {
        int from = -1, to = -1;
        std::deque<Chunk> pending;
        bool ended = false;
    };
    struct Link {
        Way up, down;  // client -> server, server -> client
        bool asked = false;
        // The reading of the client's messages.
        std::string unread;
        bool started = false;  // the untyped start-up message is behind
        std::map<std::string, std::string> prepared;
        Ran bound;  // the statement the last Bind named, with its values
    };

    static void nonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }
    static void noDelay(int fd)
    {
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    }
    void poke() const
    {
        const char c = 0;
        (void)!::write(wake_[1], &c, 1);
    }

    int connectServer() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        at.sin_port = htons(std::uint16_t(serverPort_));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    static std::uint32_t be32(const char* p)
    {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return ntohl(v);
    }

    // Reads the client's whole messages in `l.unread`, keeping the statements run.
    void readClient(Link& l)
    {
        size_t at = 0;
        for (;;) {
            const size_t head = l.started ? 5 : 4;
            if (l.unread.size() - at < head) break;
            const char type = l.started ? l.unread[at] : 0;
            const size_t length = be32(l.unread.data() + at + (l.started ? 1 : 0));
            const size_t whole = (l.started ? 1 : 0) + length;
            if (l.unread.size() - at < whole) break;
            const char* body = l.unread.data() + at + head;
            const size_t bodySize = whole - head;
            if (!l.started) {
                // An encryption request is followed by another untyped message.
                const std::uint32_t code = bodySize >= 4 ? be32(body) : 0;
                if (code != 80877103 && code != 80877104) l.started = true;
            } else if (type == 'Q') {
                keep({std::string(body, strnlen(body, bodySize)), {}});
            } else if (type == 'P') {
                const std::string name(body, strnlen(body, bodySize));
                const char* text = body + name.size() + 1;
                l.prepared[name] = std::string(text, strnlen(text, bodySize - name.size() - 1));
            } else if (type == 'B') {
                const std::string portal(body, strnlen(body, bodySize));
                const char* statement = body + portal.size() + 1;
                const std::string name(statement, strnlen(statement, bodySize - portal.size() - 1));
                l.bound = {l.prepared[name], boundValues(statement + name.size() + 1, body + bodySize)};
            } else if (type == 'E') {
                keep(l.bound);
            } else if (type == 'C' && bodySize > 0 && body[0] == 'S') {
                l.prepared.erase(std::string(body + 1, strnlen(body + 1, bodySize - 1)));
            }
            at += whole;
        }
        l.unread.erase(0, at);
    }
    void keep(Ran ran)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (recording_) statements_.push_back(std::move(ran));
    }
    static std::uint16_t be16(const char* p)
    {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return ntohs(v);
    }
    // The values of a Bind, from its format codes on.
    static std::vector<std::optional<std::string>> boundValues(const char* p, const char* end)
    {
        std::vector<std::optional<std::string>> out;
        if (end - p < 2) return out;
        const int formats = be16(p);
        std::vector<int> format;
        p += 2;
        for (int i = 0; i < formats && end - p >= 2; ++i, p += 2) format.push_back(be16(p));
        if (end - p < 2) return out;
        const int values = be16(p);
        p += 2;
        for (int i = 0; i < values && end - p >= 4; ++i) {
            const std::int32_t length = std::int32_t(be32(p));
            p += 4;
            const int f = format.empty() ? 0 : format.size() == 1 ? format[0] : format[size_t(i)];
            if (length < 0 || f != 0) {
                out.push_back(std::nullopt);
            } else {
                out.push_back(std::string(p, size_t(length)));
            }
            if (length > 0) p += length;
        }
        return out;
    }

    // Reads what came on w.from; false when it failed.
    bool read(Way& w, int delay, Link* client)
    {
        char buffer[65536];
        const ssize_t n = ::recv(w.from, buffer, sizeof buffer, 0);
        if (n == 0) {
            w.ended = true;
            return true;
        }
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        w.pending.push_back({Clock::now() + std::chrono::milliseconds(delay), std::string(buffer, size_t(n))});
        if (client) {
            client->unread.append(buffer, size_t(n));
            readClient(*client);
        }
        return true;
    }
    static bool flush(Way& w, Clock::time_point now)
    {
        while (!w.pending.empty() && w.pending.front().due <= now) {
            std::string& b = w.pending.front().bytes;
            const ssize_t n = ::send(w.to, b.data(), b.size(), MSG_NOSIGNAL);
            if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            b.erase(0, size_t(n));
            if (!b.empty()) return true;
            w.pending.pop_front();
        }
        return true;
    }

    void run()
    {
        for (;;) {
            int delay;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) break;
                delay = delayMs_;
            }
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            Clock::time_point next = Clock::time_point::max();
            for (Link& l : open_)
                for (Way* w : {&l.up, &l.down}) {
                    short events = w->ended ? 0 : POLLIN;
                    // A chunk due that the other side could not take yet waits for it.
                    if (!w->pending.empty()) next = std::min(next, w->pending.front().due);
                    fds.push_back({w->from, events, 0});
                }
            timespec wait{}, *bound = nullptr;
            if (next != Clock::time_point::max()) {
                const auto left = std::max<std::int64_t>(
                    0, std::chrono::duration_cast<std::chrono::nanoseconds>(next - Clock::now()).count());
                wait.tv_sec = time_t(left / 1000000000);
                wait.tv_nsec = long(left % 1000000000);
                bound = &wait;
            }
            ::ppoll(fds.data(), nfds_t(fds.size()), bound, nullptr);
            if (fds[0].revents & POLLIN) {
                char drain[64];
                (void)!::read(wake_[0], drain, sizeof drain);
            }
            std::vector<bool> ended(open_.size(), false);
            for (size_t i = 0; i < open_.size(); ++i) {
                Link& l = open_[i];
                bool ok = true;
                if (fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    const size_t before = l.up.pending.size();
                    ok = read(l.up, delay, &l) && ok;
                    if (l.up.pending.size() > before) l.asked = true;
                }
                if (fds[3 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    const size_t before = l.down.pending.size();
                    ok = read(l.down, delay, nullptr) && ok;
                    if (l.down.pending.size() > before && std::exchange(l.asked, false)) roundTrips_++;
                }
                const Clock::time_point now = Clock::now();
                ok = flush(l.up, now) && flush(l.down, now) && ok;
                for (Way* w : {&l.up, &l.down})
                    if (w->ended && w->pending.empty()) ok = false;
                if (!ok) {
                    ::close(l.up.from);
                    ::close(l.down.from);
                    ended[i] = true;
                }
            }
            for (size_t i = open_.size(); i-- > 0;)
                if (ended[i]) open_.erase(open_.begin() + std::ptrdiff_t(i));
            if (fds[1].revents & POLLIN) {
                const int client = ::accept(listener_, nullptr, nullptr);
                if (client >= 0) {
                    const int server = connectServer();
                    if (server < 0) {
                        ::close(client);
                    } else {
                        for (int fd : {client, server}) {
                            nonBlocking(fd);
                            noDelay(fd);
                        }
                        Link l;
                        l.up.from = l.down.to = client;
                        l.down.from = l.up.to = server;
                        open_.push_back(std::move(l));
                    }
                }
            }
        }
        for (Link& l : open_) {
            ::close(l.up.from);
            ::close(l.down.from);
        }
    }

    int serverPort_;
    int listener_ = -1, port_ = 0;
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    bool stopping_ = false, recording_ = false;
    int delayMs_ = 0;
    std::vector<Ran> statements_;
    std::atomic<int> roundTrips_{0};
    std::vector<Link> open_;  // the relay thread's own
    std::thread thread_;
};

}  // namespace bench
