#include "thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

TEST(ThreadPool, EveryItemExactlyOnceAcrossAllThreads)
{
    fractals::ThreadPool pool(3);
    for (int count : {0, 1, 7, 1000}) {
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
        std::atomic<unsigned> thread_mask{0};
        pool.parallel_for(count, [&](int item, unsigned thread) {
            visits[static_cast<std::size_t>(item)].fetch_add(1);
            thread_mask.fetch_or(1u << thread);
        });
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(visits[static_cast<std::size_t>(i)].load(), 1) << i;
        EXPECT_LT(thread_mask.load(), 8u);
    }
}

TEST(ThreadPool, RunOnAllGivesEachThreadItsIndexOnce)
{
    fractals::ThreadPool pool(4);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::atomic<int>> calls(4);
        pool.run_on_all([&](unsigned thread) { calls[thread].fetch_add(1); });
        for (auto& c : calls) ASSERT_EQ(c.load(), 1);
    }
}

// The time in jobs covers every thread's share, the calling thread's too:
// here each thread waits inside the job for all the others to arrive, and the
// pool's figure holds at least what the threads saw of it.
TEST(ThreadPool, BusyTimeAddsUpEveryThreadsTimeInJobs)
{
    using Clock = std::chrono::steady_clock;
    constexpr unsigned kThreads = 3;
    fractals::ThreadPool pool(kThreads);
    const auto before = pool.busy_time();
    std::atomic<unsigned> arrived{0};
    std::atomic<std::int64_t> seen_ns{0};
    pool.run_on_all([&](unsigned) {
        const auto start = Clock::now();
        arrived.fetch_add(1);
        while (arrived.load() < kThreads) std::this_thread::yield();
        // Long enough that the threads' shares cannot hide in rounding.
        while (Clock::now() - start < std::chrono::milliseconds(2)) std::this_thread::yield();
        seen_ns.fetch_add(std::chrono::nanoseconds(Clock::now() - start).count());
    });
    const auto busy = pool.busy_time() - before;
    EXPECT_GE(busy.count(), seen_ns.load());
    EXPECT_GE(busy, std::chrono::milliseconds(2) * kThreads);
}
