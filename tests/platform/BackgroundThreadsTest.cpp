// The work beside the frames, through both executors: the sliced one runs every slice once, in order, on
// the main thread, the oldest job first, within each call's budget (so the work is spread over frames and
// finished); the threaded one runs each job on a worker. With either, a delayed job waits unless it is
// finished early, a dropped job stops, a throwing slice ends its job, results and errors reach the main
// thread, and the completions a job hands to the dispatcher arrive there once, in order per producer.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Background.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ThreadDispatcher.h"
#include "tests/platform/storage/LogCapture.h"

using namespace pf;

namespace {

struct Ran {
    int job, slice;
    std::thread::id on;
};

// A job of `slices` slices that records each one in `log` (main thread only for the sliced executor; the
// threaded tests read it after the job is finished).
Executor::Slice Recording(std::vector<Ran>& log, int job, int slices) {
    return [&log, job, slices, next = 0]() mutable {
        log.push_back({job, next++, std::this_thread::get_id()});
        return next == slices;
    };
}

TEST(SlicedExecutor, RunsEverySliceOnceInOrderOnTheMainThreadOldestJobFirstOverFrames) {
    SlicedExecutor ex;
    std::vector<Ran> log;
    auto first = ex.Start(Recording(log, 0, 3));
    auto second = ex.Start(Recording(log, 1, 2));
    EXPECT_TRUE(log.empty()) << "nothing runs before the first frame's slices";
    EXPECT_EQ(ex.waiting(), 2u);
    // With no time to spare each frame runs one slice: five frames for five slices.
    int frames = 0;
    while (ex.RunSlices(0)) {
        ++frames;
        ASSERT_EQ(log.size(), static_cast<size_t>(frames)) << "one slice a frame";
    }
    ++frames;
    EXPECT_EQ(frames, 5);
    const std::vector<std::pair<int, int>> order = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
    ASSERT_EQ(log.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(std::make_pair(log[i].job, log[i].slice), order[i]) << "slice " << i;
        EXPECT_EQ(log[i].on, std::this_thread::get_id());
    }
    EXPECT_TRUE(first->done());
    EXPECT_TRUE(second->done());
    EXPECT_EQ(ex.waiting(), 0u);
    EXPECT_FALSE(ex.RunSlices(1)) << "nothing runs twice";
    EXPECT_EQ(log.size(), 5u);

    // With a budget a frame runs slices until it is spent; a long budget finishes the work in one frame.
    auto third = ex.Start(Recording(log, 2, 40));
    EXPECT_FALSE(ex.RunSlices(10));
    EXPECT_EQ(log.size(), 45u);
    EXPECT_TRUE(third->done());
}

TEST(SlicedExecutor, AJobFinishedEarlyRunsItsRestAtOnceAndItsSlicesAreNotRunAgain) {
    SlicedExecutor ex;
    std::vector<Ran> log;
    auto first = ex.Start(Recording(log, 0, 4));
    auto second = ex.Start(Recording(log, 1, 2));
    ex.RunSlices(0);
    second->Finish();  // the main thread needs the second's result now
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].job, 1);
    EXPECT_EQ(log[2].job, 1);
    while (ex.RunSlices(0)) {
    }
    ASSERT_EQ(log.size(), 6u);
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(log[i].job, 0);
    EXPECT_EQ(log[5].slice, 3);
}

// Behaviour both executors share, each in its own case.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<Executor>()> make;
};
void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}

class Executors : public ::testing::TestWithParam<Kind> {
  protected:
    std::unique_ptr<Executor> ex = GetParam().make();
    // Runs the frames' slices (nothing to do with threads) until `pending` is ready; false after 5 s.
    template <class T>
    bool FramesUntil(const Pending<T>& pending) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pending.ready()) {
            if (std::chrono::steady_clock::now() > until) return false;
            ex->RunSlices(0);
            if (ex->threaded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_P(Executors, ResultsAndErrorsReachTheMainThread) {
    auto main = std::this_thread::get_id();
    int steps = 0;
    std::thread::id ranOn;
    Pending<std::string> text = RunInSlices<std::string>(
        [&] {
            ranOn = std::this_thread::get_id();
            return ++steps == 3;
        },
        [&] { return "after " + std::to_string(steps); }, 0, *ex);
    ASSERT_TRUE(FramesUntil(text));
    EXPECT_EQ(text.get(), "after 3");
    EXPECT_FALSE(text.valid());
    EXPECT_EQ(ranOn != main, ex->threaded());

    auto failing = RunInBackground([]() -> int { throw std::runtime_error("bad file"); }, *ex);
    ASSERT_TRUE(FramesUntil(failing));
    EXPECT_THROW(failing.get(), std::runtime_error);

    // A slice that throws ends its job with a log line; the job after it still runs.
    pftest::LogCapture logs;
    int after = 0;
    auto thrower = ex->Start([]() -> bool { throw std::runtime_error("broken slice"); });
    auto next = RunInBackground([&] { return ++after; }, *ex);
    ASSERT_TRUE(FramesUntil(next));
    thrower->Finish();
    EXPECT_TRUE(thrower->done());
    EXPECT_EQ(next.get(), 1);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "broken slice"));

    std::thread::id calledOn;
    ex->CallApart([&] { calledOn = std::this_thread::get_id(); });
    EXPECT_EQ(calledOn != main, ex->threaded()) << "an outside service's own thread where there are threads";
}

TEST_P(Executors, ADelayedJobWaitsUnlessFinishedEarlyAndADroppedOneStops) {
    int ran = 0;
    auto later = RunInSlices<int>([&] { return ++ran > 0; }, [&] { return ran; }, 3600, *ex);
    ex->RunSlices(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(later.ready()) << "due in an hour";
    auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(later.get(), 1) << "finished early, it runs now";
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));

    // Dropped before it was due, a job never runs; the handle going is the only way to stop one.
    int never = 0;
    {
        auto dropped = RunInSlices<int>([&] { return ++never > 0; }, [&] { return never; }, 3600, *ex);
    }
    while (ex->RunSlices(1)) {
    }
    EXPECT_EQ(never, 0);
}

TEST_P(Executors, CompletionsHandedToTheDispatcherArriveOnTheMainThreadOnceInOrderPerProducer) {
    Engine engine;
    ThreadDispatcher::Initialize();
    constexpr int kProducers = 3, kEach = 20;
    auto main = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kProducers);
    bool offMain = false;
    std::vector<Pending<int>> jobs;
    for (int p = 0; p < kProducers; ++p) {
        jobs.push_back(RunInSlices<int>(
            [p, &seen, &offMain, main, n = 0]() mutable {
                // The producer's thread hands its completion over; the main thread records it.
                ThreadDispatcher::Enqueue([p, n, &seen, &offMain, main] {
                    if (std::this_thread::get_id() != main) offMain = true;
                    seen[p].push_back(n);
                });
                return ++n == kEach;
            },
            [] { return 0; }, 0, *ex));
    }
    // Frames until every job is in and its completions delivered.
    for (int frame = 0; frame < 1000; ++frame) {
        ex->RunSlices(0);
        engine.Frame(1.0 / 60);
        bool all = true;
        for (auto& j : jobs) all = all && j.ready();
        if (all && engine.dispatcher().pending() == 0) break;
        if (ex->threaded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(offMain);
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(kEach)) << "producer " << p;
        for (int n = 0; n < kEach; ++n) EXPECT_EQ(seen[p][n], n) << "producer " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Executors,
                         ::testing::Values(Kind{"Threaded",
                                                [] { return std::make_unique<ThreadedExecutor>(); }},
                                           Kind{"Sliced", [] { return std::make_unique<SlicedExecutor>(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The build's own executor is the one of its option, until another is put in its place.
TEST(Background, IsTheBuildsOwnUnlessReplaced) {
    EXPECT_EQ(Background().threaded(), BuildHasThreads());
    SlicedExecutor sliced;
    UseBackground(&sliced);
    EXPECT_EQ(&Background(), &sliced);
    UseBackground(nullptr);
    EXPECT_EQ(Background().threaded(), BuildHasThreads());
}

}  // namespace
