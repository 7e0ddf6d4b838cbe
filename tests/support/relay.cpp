/*
 * Stands between a program and its database server and spoils the connection on demand: slows it,
 * holds it, resets it, refuses it or feeds it garbage. One thread, running State::run, owns the
 * links and does their socket work in rounds: copy the wishes, poll, accept, read, then send what
 * is due. The public methods only change those wishes through State::set, which wakes the thread
 * by writing to a pipe, so they return before the sockets feel the change. A wish tied to awaited
 * bytes is carried out by the thread itself, once it sees them pass from program to server.
 */
#include "support/relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// The delay is fixed when the bytes arrive, so a later change touches only later chunks. With 50
// ms, a question and its answer each wait 50 ms, adding about 100 ms to a round trip.
struct Chunk {
    Clock::time_point due;
    QByteArray bytes;
};

// One way of a link: what came from one socket and is still to go to the other.
struct Way {
    int from = -1;
    int to = -1;
    std::deque<Chunk> pending;
    bool ended = false;  // `from` closed its side
};

struct Link {
    Way up;    // program -> server
    Way down;  // server -> program
    QByteArray seen;  // the end of what the program sent, for bytes split between chunks
    bool held = false;
    bool asked = false;  // the program sent something the server has not answered yet
};

void nonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Closes a socket with a reset rather than an orderly end.
void reset(int fd)
{
    if (fd < 0) return;
    // Lingering on with zero seconds makes close drop unsent data and send a reset, so the peer
    // gets a connection error instead of a normal end of data.
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

// Tries each address the name resolves to until one connects; -1 when none does. The socket is
// still blocking here, so connect gives its final result before run makes it non-blocking.
int connectTo(const QString& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}
}  // namespace

struct Relay::State {
    // What the awaited bytes set off, once: Hold and Cut then apply to every link, Garble only to
    // the link that carried the bytes.
    enum class After { Nothing, Hold, Cut, Garble };

    QString host;
    int targetPort = 0;
    int listener = -1;
    int port = 0;
    int wake[2] = {-1, -1};

    mutable std::mutex mutex;
    bool holding = false;
    bool cutNow = false;
    bool refusing = false;
    bool stopping = false;
    int delayMs = 0;
    After after = After::Nothing;
    QByteArray awaited;
    std::atomic<bool> triggered{false};
    std::atomic<int> links{0};
    std::atomic<int> roundTrips{0};

    std::vector<Link> open;  // the relay thread's own
    std::thread thread;

    // poll may be sleeping without a time limit, and a changed flag alone would not end that; a
    // byte in the pipe does.
    void poke() const
    {
        const char c = 0;
        (void)!::write(wake[1], &c, 1);
    }

    // Each socket is the `from` of one way and the `to` of the other, so closing the two `from`
    // ends closes both sockets exactly once.
    void closeLink(Link& l, bool hard)
    {
        if (hard) {
            reset(l.up.from);
            reset(l.down.from);
        } else {
            ::close(l.up.from);
            ::close(l.down.from);
        }
        l.up.from = l.down.from = -1;
    }

    // Reads what came on `w.from`; false when the link ended or failed.
    bool read(Way& w, int delay)
    {
        char buffer[65536];
        const ssize_t n = ::recv(w.from, buffer, sizeof buffer, 0);
        // An end is no failure yet: chunks read earlier may still be waiting for their time, and
        // run closes the link only when they are gone.
        if (n == 0) {
            w.ended = true;
            return true;
        }
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        w.pending.push_back({Clock::now() + std::chrono::milliseconds(delay), QByteArray(buffer, int(n))});
        return true;
    }

    // Writes what is due of `w`; false when the other side failed.
    static bool flush(Way& w, Clock::time_point now)
    {
        // Stops at the first chunk not yet due, which keeps the bytes in order when the delay is
        // lowered: a chunk read with delay 0 still waits behind one due in 100 ms.
        while (!w.pending.empty() && w.pending.front().due <= now) {
            QByteArray& b = w.pending.front().bytes;
            // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
            // could end the whole test program.
            const ssize_t n = ::send(w.to, b.constData(), size_t(b.size()), MSG_NOSIGNAL);
            if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            b.remove(0, int(n));
            // The socket took only part of the chunk; the rest stays at the front for a later
            // round.
            if (!b.isEmpty()) return true;
            w.pending.pop_front();
        }
        return true;
    }

    // Passes on at once (blocking) what the program sent, before the links are held or cut.
    static void flushNow(Way& w)
    {
        // Ignores the due times. The sockets are non-blocking, so a full one is waited for with
        // poll, 100 ms at a time, and tried again.
        for (Chunk& c : w.pending) {
            qsizetype done = 0;
            while (done < c.bytes.size()) {
                const ssize_t n = ::send(w.to, c.bytes.constData() + done, size_t(c.bytes.size() - done), MSG_NOSIGNAL);
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                    pollfd p{w.to, POLLOUT, 0};
                    ::poll(&p, 1, 100);
                    continue;
                }
                if (n < 0) break;
                done += n;
            }
        }
        w.pending.clear();
    }

    void run()
    {
        for (;;) {
            bool hold, cut, refuse;
            int delay;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                hold = holding;
                refuse = refusing;
                // Taken and cleared in one step, so one request cuts the links open now and leaves
                // later ones alone.
                cut = std::exchange(cutNow, false);
                delay = delayMs;
            }
            if (cut) {
                for (Link& l : open) closeLink(l, true);
                open.clear();
            }
            // The order matters: the pipe is 0, the listener 1, and link i has its program side at
            // 2 + 2i and its server side at 3 + 2i. The reading loop below finds its entries by
            // that sum.
            std::vector<pollfd> fds{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
            Clock::time_point next = Clock::time_point::max();
            for (Link& l : open) {
                l.held = hold;
                for (Way* w : {&l.up, &l.down}) {
                    // A held link is not polled at all: not even its end is seen.
                    fds.push_back({hold ? -1 : w->from, short(w->ended ? 0 : POLLIN), 0});
                    if (!hold && !w->pending.empty()) next = std::min(next, w->pending.front().due);
                }
            }
            // Without waiting chunks the poll sleeps until something happens. Otherwise it sleeps
            // the whole milliseconds left plus one, as the cast rounds down: 2.7 ms left gives 3,
            // not a wake at 2 with nothing due.
            int timeout = -1;
            if (next != Clock::time_point::max())
                timeout = int(std::max<qint64>(
                    0, std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count() + 1));
            ::poll(fds.data(), nfds_t(fds.size()), timeout);
            if (fds[0].revents & POLLIN) {
                char drain[64];
                (void)!::read(wake[0], drain, sizeof drain);
            }
            if (fds[1].revents & POLLIN) {
                const int program = ::accept(listener, nullptr, nullptr);
                // The system has already completed the connection, so the program sees it open and
                // then reset.
                if (program >= 0 && refuse) {
                    reset(program);
                } else if (program >= 0) {
                    const int server = connectTo(host, targetPort);
                    if (server < 0) {
                        ::close(program);
                    } else {
                        nonBlocking(program);
                        nonBlocking(server);
                        Link l;
                        l.up.from = l.down.to = program;
                        l.down.from = l.up.to = server;
                        open.push_back(std::move(l));
                        links++;
                        // `fds` was built before this link existed and has no entries for it;
                        // going on to the loop over `open` would read past its end.
                        continue;  // polled with the others from the next round
                    }
                }
            }
            bool trigger = false;
            std::vector<bool> ended(open.size(), false);
            for (size_t i = 0; i < open.size(); ++i) {
                Link& l = open[i];
                if (l.held) continue;
                bool ok = true;
                const pollfd& up = fds[2 + 2 * i];
                const pollfd& down = fds[3 + 2 * i];
                if (up.revents & (POLLIN | POLLHUP | POLLERR)) {
                    // read also returns true when it added nothing, so the growth of `pending` is
                    // what tells that bytes came.
                    const size_t before = l.up.pending.size();
                    ok = read(l.up, delay) && ok;
                    if (l.up.pending.size() > before) l.asked = true;
                    if (!awaited.isEmpty() && !triggered) {
                        for (size_t c = before; c < l.up.pending.size(); ++c) {
                            // Keeps as many trailing bytes as the awaited text is long. Awaiting
                            // COMMIT, a chunk ending in COM leaves those letters in `seen`, and a
                            // next chunk starting with MIT completes the match.
                            l.seen += l.up.pending[c].bytes;
                            if (l.seen.contains(awaited)) trigger = true;
                            l.seen = l.seen.right(awaited.size());
                        }
                    }
                }
                if (down.revents & (POLLIN | POLLHUP | POLLERR)) {
                    const size_t before = l.down.pending.size();
                    ok = read(l.down, delay) && ok;
                    // Counts the first server bytes after the program sent something. Three sends
                    // followed by an answer in four chunks make one round trip, and bytes nobody
                    // asked for make none.
                    if (l.down.pending.size() > before && std::exchange(l.asked, false)) roundTrips++;
                }
                if (trigger) {
                    // The server must get the awaited bytes before the link is spoiled, even if a
                    // delay is set.
                    flushNow(l.up);
                    // The length 5 is given explicitly because the text holds zero bytes, which
                    // would otherwise end it after the first letter.
                    if (after == After::Garble) {
                        // A message of the server's protocol too short to be one: the program
                        // loses step with the server and drops the link.
                        Way garbage{-1, l.up.from, {{Clock::now(), QByteArray("C\0\0\0\1", 5)}}, false};
                        flushNow(garbage);
                        // Then the link ends, in order: the program reads those bytes first.
                        closeLink(l, false);
                        ended[i] = true;
                    }
                    // The other links wait for the next round, which starts at once and applies a
                    // hold or cut before it polls.
                    break;
                }
                const Clock::time_point now = Clock::now();
                ok = flush(l.up, now) && flush(l.down, now) && ok;
                // An end passes on once what came before it did.
                for (Way* w : {&l.up, &l.down})
                    if (w->ended && w->pending.empty()) ok = false;
                // Either side ending or failing closes both sockets; a link is not kept half open.
                if (!ok) {
                    closeLink(l, false);
                    ended[i] = true;
                }
            }
            // Goes backwards so that erasing one link does not shift the indexes still to be
            // checked against `ended`.
            for (size_t i = open.size(); i-- > 0;)
                if (ended[i]) open.erase(open.begin() + qsizetype(i));
            if (trigger) {
                const std::lock_guard<std::mutex> lock(mutex);
                triggered = true;
                if (after == After::Cut) cutNow = true;
                if (after == After::Hold) holding = true;
                // Disarmed after one use; another holdAfter, cutAfter or garbleAfter is needed to
                // set it off again.
                after = After::Nothing;
                awaited.clear();
            }
        }
        for (Link& l : open) closeLink(l, false);
        open.clear();
    }

    void set(const std::function<void()>& change)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            change();
        }
        // Written after the lock is released, so the woken thread need not wait for it.
        poke();
    }
};

Relay::Relay(const QString& host, int port) : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.host = host;
    s.targetPort = port;
    s.listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(s.listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back for port().
    at.sin_port = 0;
    socklen_t size = sizeof at;
    if (::bind(s.listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(s.listener, 64) != 0 ||
        ::getsockname(s.listener, reinterpret_cast<sockaddr*>(&at), &size) != 0 || ::pipe(s.wake) != 0)
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    s.port = ntohs(at.sin_port);
    nonBlocking(s.wake[0]);
    // The thread works on the State through a reference, so the State must outlive it; the
    // destructor joins before anything is freed.
    s.thread = std::thread([&s] { s.run(); });
}

Relay::~Relay()
{
    state_->set([this] { state_->stopping = true; });
    // run closes the links on its way out, and only after the join are the listener and pipe it
    // polls closed.
    state_->thread.join();
    ::close(state_->listener);
    ::close(state_->wake[0]);
    ::close(state_->wake[1]);
}

int Relay::port() const { return state_->port; }

// Lifts a hold and a refusal; what a held link had waiting then goes on. The delay and an armed
// trigger stay as they are.
void Relay::forward()
{
    state_->set([this] {
        state_->holding = false;
        state_->refusing = false;
    });
}

void Relay::hold()
{
    state_->set([this] { state_->holding = true; });
}

// Resets the links open at that moment, held ones too; the program can connect again straight
// away.
void Relay::cut()
{
    state_->set([this] { state_->cutNow = true; });
}

// Unlike cut, new connections are also reset, until forward is called.
void Relay::down()
{
    state_->set([this] {
        state_->refusing = true;
        state_->cutNow = true;
    });
}

void Relay::delay(int ms)
{
    state_->set([this, ms] { state_->delayMs = ms; });
}

void Relay::holdAfter(const QByteArray& bytes)
{
    state_->set([this, bytes] {
        state_->after = State::After::Hold;
        state_->awaited = bytes;
        state_->triggered = false;
    });
}

void Relay::cutAfter(const QByteArray& bytes)
{
    state_->set([this, bytes] {
        state_->after = State::After::Cut;
        state_->awaited = bytes;
        state_->triggered = false;
    });
}

void Relay::garbleAfter(const QByteArray& bytes)
{
    state_->set([this, bytes] {
        state_->after = State::After::Garble;
        state_->awaited = bytes;
        state_->triggered = false;
    });
}

// With cutAfter this turns true just before the links are reset, so a caller may still find them
// open for a moment.
bool Relay::triggered() const { return state_->triggered; }

// Counts links ever made, not those open now; refused connections and those whose server could not
// be reached are left out.
int Relay::links() const { return state_->links; }

int Relay::roundTrips() const { return state_->roundTrips; }

// The relay connects to the host and port given to its constructor, whatever `server` names, so
// the two should agree.
Db::Server throughRelay(const Db::Server& server, const Relay& relay)
{
    Db::Server relayed = server;
    relayed.host = QStringLiteral("127.0.0.1");
    relayed.port = relay.port();
    relayed.plain = true;
    return relayed;
}
