#include "thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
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
