// The bound on every wait for the server's reply (Db::detail::ReplyWatch): one thread
// watches the replies awaited on the server's connections of every thread and shuts the
// link of one not come by its time, so that the wait it is in (libpq's, or the driver's,
// which have no bound of their own) ends at once with the connection lost, and the
// failure's words say that the server did not answer in time.
#include "data/db_internal.h"

#include "data/libpq.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>

using Db::detail::pq;
using namespace Db::internal;

namespace Db::internal {
thread_local QHash<PGconn*, int> gUnanswered;
}  // namespace Db::internal

namespace Db::detail {
namespace {
// The replies awaited on the server's connections of every thread, and the thread that
// shuts the link of one not come by its time.
class ReplyWatcher {
public:
    struct Awaited {
        int socket = -1;
        std::chrono::steady_clock::time_point due;
        bool expired = false;
    };
    static ReplyWatcher& instance()
    {
        // Never destroyed: its thread lives as long as the program.
        static ReplyWatcher* const watcher = new ReplyWatcher;
        return *watcher;
    }
    void arm(Awaited* a)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        awaited_.push_back(a);
        // Asleep until a reply is awaited again, or until the earliest reply is due, which
        // one armed later with the same bound never precedes.
        if (idle_ || a->due < until_) {
            idle_ = false;
            wake_.notify_one();
        }
    }
    // Whether the reply was due before it came (and the link shut).
    bool disarm(Awaited* a)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        awaited_.erase(std::find(awaited_.begin(), awaited_.end(), a));
        return a->expired;
    }

private:
    ReplyWatcher()
    {
        std::thread([this] { run(); }).detach();
    }
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            until_ = std::chrono::steady_clock::time_point::max();
            for (const Awaited* a : awaited_)
                if (!a->expired) until_ = std::min(until_, a->due);
            if (until_ == std::chrono::steady_clock::time_point::max()) {
                idle_ = true;
                wake_.wait(lock, [this] { return !idle_; });
                continue;
            }
            wake_.wait_until(lock, until_);
            const auto now = std::chrono::steady_clock::now();
            for (Awaited* a : awaited_) {
                if (a->expired || a->due > now) continue;
                // The socket is still the connection's: its thread is in the wait, and
                // closes nothing before the watch ends, which takes this lock.
                a->expired = true;
                ::shutdown(a->socket, SHUT_RDWR);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Awaited*> awaited_;
    bool idle_ = false;
    std::chrono::steady_clock::time_point until_ = std::chrono::steady_clock::time_point::max();
};
}  // namespace

struct ReplyWatch::Armed : ReplyWatcher::Awaited {};

ReplyWatch::ReplyWatch(PGconn* conn) : ReplyWatch(conn, gLinkBounds.replyMs) {}

ReplyWatch::ReplyWatch(PGconn* conn, int ms) : conn_(conn)
{
    if (!conn || pq().PQstatus(conn) != CONNECTION_OK || pq().PQsocket(conn) < 0) return;
    armed_ = std::make_unique<Armed>();
    armed_->socket = pq().PQsocket(conn);
    armed_->due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    ms_ = ms;
    ReplyWatcher::instance().arm(armed_.get());
}

// Never less than half the bound (only a test's short bounds come near it).
int commitReplyMs() { return std::max(gLinkBounds.replyMs - gLinkBounds.connectS * 1000, gLinkBounds.replyMs / 2); }

bool unanswered(PGconn* conn) { return conn && gUnanswered.contains(conn); }

ReplyWatch::~ReplyWatch()
{
    if (armed_ && ReplyWatcher::instance().disarm(armed_.get())) gUnanswered.insert(conn_, ms_);
}

}  // namespace Db::detail
