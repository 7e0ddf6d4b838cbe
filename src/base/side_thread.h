#pragma once
// Work done on a thread of its own beside the calling one, while the caller goes on with
// something that does not need it.
#include <exception>
#include <functional>
#include <pthread.h>

// The thread starts on another processor than the caller's. Some machines queue a new
// thread on the processor of the thread that starts it and leave it there until that one
// blocks: the work would only be done once it is waited for. Where the process may run on
// one processor only, the thread shares it. Without a thread at all, the work is done at
// once, in the constructor.
class SideThread {
public:
    explicit SideThread(std::function<void()> work);
    // Joins the thread; what the work threw and nobody took is dropped.
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    // Waits until the work is done, and throws again what it threw.
    void wait();

private:
    static void* run(void* self);
    void join();

    std::function<void()> work_;
    std::exception_ptr thrown_;
    pthread_t thread_{};
    bool running_ = false;
};
