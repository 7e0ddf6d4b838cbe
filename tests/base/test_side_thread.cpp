#include "base/side_thread.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <stdexcept>

namespace {

// The calling thread's processors for as long as it lives, given back afterwards.
class Processors {
public:
    explicit Processors(const cpu_set_t& only)
    {
        sched_getaffinity(0, sizeof before_, &before_);
        set_ = sched_setaffinity(0, sizeof only, &only) == 0;
    }
    ~Processors() { sched_setaffinity(0, sizeof before_, &before_); }
    Processors(const Processors&) = delete;
    Processors& operator=(const Processors&) = delete;
    bool set() const { return set_; }

private:
    cpu_set_t before_;
    bool set_ = false;
};

bool isSubset(const cpu_set_t& part, const cpu_set_t& whole)
{
    cpu_set_t both;
    CPU_AND(&both, &part, &whole);
    return CPU_EQUAL(&both, &part);
}

TEST(SideThreadTest, TheWorkRunsOnAProcessorTheStarterIsNotOnWhenItMayUseAnother)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // The first one or two processors the tests may use.
    const auto first = [&all](int count) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&some) < count; ++cpu)
            if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &some);
        return some;
    };
    for (const int count : {1, 2}) {
        SCOPED_TRACE(count);
        const cpu_set_t allowed = first(count);
        // A machine with one processor has only the first case.
        if (CPU_COUNT(&allowed) < count) continue;
        const Processors pinned(allowed);
        ASSERT_TRUE(pinned.set());
        cpu_set_t workers;
        CPU_ZERO(&workers);
        int ranOn = -1;
        SideThread side([&] {
            sched_getaffinity(0, sizeof workers, &workers);
            ranOn = sched_getcpu();
        });
        side.wait();
        // With one processor the thread shares it; with two, it gets the one its starter
        // was not on.
        EXPECT_EQ(CPU_COUNT(&workers), count == 1 ? 1 : count - 1);
        EXPECT_TRUE(isSubset(workers, allowed));
        ASSERT_GE(ranOn, 0);
        EXPECT_TRUE(CPU_ISSET(ranOn, &workers));
    }
}

TEST(SideThreadTest, WaitThrowsAgainWhatTheWorkThrewOnce)
{
    SideThread side([] { throw std::runtime_error("no se pudo"); });
    try {
        side.wait();
        ADD_FAILURE() << "wait() did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no se pudo");
    }
    EXPECT_NO_THROW(side.wait());
    // Nobody waits for this one: its end drops what it threw instead of ending the program.
    SideThread untaken([] { throw std::runtime_error("sin esperar"); });
}

}  // namespace
