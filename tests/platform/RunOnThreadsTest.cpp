// A batch shared out over threads: every job runs exactly once whatever the thread count, and a job that
// declines stops the jobs not yet started.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/core/RunOnThreads.h"

using namespace pf;

TEST(RunOnThreads, EveryJobRunsOnceAndADeclineSkipsTheRest) {
    for (int threads : {1, 2, 4, 9}) {
        for (int count : {0, 1, 3, 50}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            EXPECT_TRUE(RunOnThreads(count, threads, [&](int i) { return ++runs[i] > 0; }));
            for (int i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << threads << " threads, job " << i;
        }
        // Job 5 declines: the batch says so, and with one thread nothing after it starts (with more, the
        // jobs other threads had taken meanwhile still run).
        std::atomic<int> ran{0};
        EXPECT_FALSE(RunOnThreads(40, threads, [&](int i) {
            ++ran;
            return i != 5;
        }));
        if (threads == 1) {
            EXPECT_EQ(ran.load(), 6);
        }
    }
}
