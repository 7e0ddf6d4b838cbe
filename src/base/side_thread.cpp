#include "base/side_thread.h"

#include <sched.h>
#include <utility>

namespace {
// The processors this process may run on, but the one the calling thread runs on now;
// false when there is no other.
bool otherProcessors(cpu_set_t* others)
{
    CPU_ZERO(others);
    if (sched_getaffinity(0, sizeof *others, others) != 0) return false;
    const int current = sched_getcpu();
    if (current >= 0 && current < CPU_SETSIZE) CPU_CLR(current, others);
    return CPU_COUNT(others) > 0;
}
}  // namespace

SideThread::SideThread(std::function<void()> work) : work_(std::move(work))
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    cpu_set_t others;
    if (otherProcessors(&others)) pthread_attr_setaffinity_np(&attr, sizeof others, &others);
    // A placement the system refuses (processors it no longer gives this process): the
    // thread goes wherever the system puts it.
    running_ = pthread_create(&thread_, &attr, &SideThread::run, this) == 0 ||
               pthread_create(&thread_, nullptr, &SideThread::run, this) == 0;
    pthread_attr_destroy(&attr);
    if (!running_) run(this);
}

SideThread::~SideThread() { join(); }

void* SideThread::run(void* self)
{
    auto* side = static_cast<SideThread*>(self);
    try {
        side->work_();
    } catch (...) {
        side->thrown_ = std::current_exception();
    }
    return nullptr;
}

void SideThread::join()
{
    if (running_) pthread_join(thread_, nullptr);
    running_ = false;
}

void SideThread::wait()
{
    join();
    if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
}
