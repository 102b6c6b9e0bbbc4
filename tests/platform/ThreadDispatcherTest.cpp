// The main-thread dispatcher: several producer threads against a draining main thread, nested posts,
// failing actions, an action that queues itself forever, and the engine's late step and teardown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/ThreadDispatcher.h"
#include "tests/platform/storage/LogCapture.h"

using pf::ThreadDispatcher;

namespace {

// The expected totals come from the constants alone, so a lost, doubled or reordered action shows
// up however the threads interleave. Producers post from their own threads, the test's thread
// drains, and a third kind of thread joins the producers.
TEST(ThreadDispatcher, ManyProducersKeepTheirOrderThroughNestedPostsAndFailures) {
    constexpr int kProducers = 8;
    constexpr int kPerProducer = 5000;
    constexpr int kNestEvery = 50;    // such an action queues a follow-up from the main thread
    constexpr int kThrowEvery = 997;  // such an action throws after recording itself
    pftest::LogCapture logs;
    ThreadDispatcher dispatcher;

    // Written only by actions, that is, only on the main thread.
    std::vector<std::vector<int>> seen(kProducers);
    // Plain ints and vectors are enough here because the actions run inside RunPending on this
    // thread; the flags that threads share are atomics.
    std::vector<int> nestedSeen(kProducers, 0);
    int drains = 0;
    size_t ranWhileProducing = 0;  // how much of the work overlapped the producers
    std::atomic<int> done{0};
    std::atomic<int> started{0};
    std::atomic<bool> go{false};

    auto begin = std::chrono::steady_clock::now();
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            // Producers report in and then spin until go is set, so that they all begin posting
            // together instead of one finishing before the next is created.
            ++started;
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPerProducer; ++i) {
                dispatcher.Post([&, p, i] {
                    seen[p].push_back(i);
                    if (done.load() == 0) ++ranWhileProducing;
                    if (i % kNestEvery == 0) {
                        // Taken after the push, so it counts the parent too: for i = 0 it is 1.
                        // The follow-up may run after later actions of the same producer, hence at
                        // least this size and not exactly it.
                        size_t parentAt = seen[p].size();
                        dispatcher.Post([&, p, parentAt] {
                            ++nestedSeen[p];
                            EXPECT_GE(seen[p].size(), parentAt);
                        });
                    }
                    // Thrown last, so a failing action has already recorded itself and queued its
                    // follow-up. Action 0 does all three: it records, nests and throws.
                    if (i % kThrowEvery == 0) throw std::runtime_error("producer " + std::to_string(p));
                });
                if (i % 512 == 0) dispatcher.Post(nullptr);  // an empty action is skipped
            }
        });
    }
    while (started.load() < kProducers) std::this_thread::yield();
    go = true;

    size_t ran = 0;
    // Joining blocks, so it gets its own thread and leaves this one free to drain while the
    // producers are still posting.
    std::thread joiner([&] {
        for (auto& t : producers) t.join();
        done = 1;
    });
    // The frame loop: drain until every producer has finished and nothing is left.
    for (;;) {
        // Read before the drain: once it is true, the producers have made their last post, so this
        // drain has their whole output in front of it. The pending() check then keeps the loop
        // going if anything is still queued.
        bool finished = done.load() == 1;
        ran += dispatcher.RunPending();
        ++drains;
        if (finished && dispatcher.pending() == 0) break;
    }
    joiner.join();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();

    // Rounded up because index 0 counts as well: (5000 + 49) / 50 = 100 follow-ups and (5000 +
    // 996) / 997 = 6 throws for each producer.
    const int nestedPer = (kPerProducer + kNestEvery - 1) / kNestEvery;
    const int throwsPer = (kPerProducer + kThrowEvery - 1) / kThrowEvery;
    // 8 * (5000 + 100) = 40800. Actions that throw are counted as run, while the empty ones posted
    // every 512 steps are not.
    EXPECT_EQ(ran, size_t(kProducers) * (kPerProducer + nestedPer));
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), size_t(kPerProducer)) << "producer " << p;
        for (int i = 0; i < kPerProducer; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
        EXPECT_EQ(nestedSeen[p], nestedPer);
    }
    int failures = 0;
    for (auto& [level, text] : logs.lines)
        if (level == pf::LogLevel::Error && text.find("an action failed: producer") != std::string::npos)
            ++failures;
    // 8 * 6 = 48 lines, one for each throw, so no failure is swallowed and none stops the actions
    // behind it.
    EXPECT_EQ(failures, kProducers * throwsPer);
    EXPECT_TRUE(dispatcher.adEventsQueueEmpty());
    std::printf(
        "[ dispatcher ] %d threads x %d actions + %zu nested, %d throwing: %zu run in %d drains "
        "(%zu while the producers ran), %.1f ms\n",
        kProducers, kPerProducer, size_t(kProducers) * nestedPer, kProducers * throwsPer, ran, drains,
        ranWhileProducing, ms);
}

// Two chains probe the bound from both sides: one that ends exactly at kMaxPasses and must stay
// silent, and one that never ends and must be cut off.
TEST(ThreadDispatcher, WorkQueuedByWorkRunsInTheSameDrainUpToTheBoundThenWaitsWithOneLogLine) {
    pftest::LogCapture logs;
    ThreadDispatcher dispatcher;
    std::vector<int> chain;
    std::function<void(int)> link = [&](int depth) {
        chain.push_back(depth);
        // Depths run from 0 to kMaxPasses - 1, so the last link posts nothing and the queue is
        // empty when the final pass ends. One link more would be left waiting.
        if (depth + 1 < ThreadDispatcher::kMaxPasses) dispatcher.Post([&, depth] { link(depth + 1); });
    };
    dispatcher.Post([&] { link(0); });
    dispatcher.RunPending();
    EXPECT_EQ(chain.size(), size_t(ThreadDispatcher::kMaxPasses));
    EXPECT_TRUE(dispatcher.adEventsQueueEmpty());
    EXPECT_TRUE(logs.lines.empty());

    // An action that queues itself forever.
    int selfRuns = 0, others = 0;
    bool stop = false;
    // The lambda refers to itself through the captured variable, so again has to outlive every
    // drain that can still run it.
    std::function<void()> again = [&] {
        ++selfRuns;
        if (!stop) dispatcher.Post(again);
    };
    dispatcher.Post(again);
    dispatcher.Post([&] { ++others; });
    dispatcher.RunPending();
    // Each pass runs the action once and finds the next copy in the following pass. The other
    // action ran in the first pass, so the endless one does not starve it, and the copy queued by
    // the last pass is the one still pending.
    EXPECT_EQ(selfRuns, ThreadDispatcher::kMaxPasses);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(dispatcher.pending(), 1u);
    dispatcher.RunPending();  // the same streak: no second line
    EXPECT_EQ(selfRuns, 2 * ThreadDispatcher::kMaxPasses);
    int warnings = 0;
    for (auto& [level, text] : logs.lines) warnings += text.find("still queued after") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // The waiting copy still runs once more but no longer requeues itself, which lets the queue
    // drain to zero.
    stop = true;
    dispatcher.RunPending();
    EXPECT_EQ(dispatcher.pending(), 0u);
}

// Marks the two steps of a frame, so that posted work can be placed relative to them. The log is
// borrowed and must outlive the engine.
struct LateWork : pf::Component {
    std::vector<std::string>* log;
    explicit LateWork(std::vector<std::string>* l) : log(l) {}
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

TEST(ThreadDispatcher, TheEngineRunsPostedWorkAfterTheLateStepAndDropsItWithTheRunReset) {
    std::vector<std::string> log;
    {
        pf::Engine engine;
        engine.CreateObject("o").AddComponent<LateWork>(&log);
        // Creating an engine does not bind its dispatcher; the static calls work on it from
        // Initialize onwards.
        EXPECT_FALSE(ThreadDispatcher::isInitialized());
        ThreadDispatcher::Initialize();
        ASSERT_EQ(ThreadDispatcher::Current().get(), &engine.dispatcher());
        // This frame's entries are cleared, so the next check sees exactly one frame.
        engine.Frame(1.0 / 60);
        log.clear();
        // Joined before the check, so the action is certainly queued; the empty log then proves
        // that Enqueue does not run it on the calling thread.
        std::thread([&] { ThreadDispatcher::Enqueue([&] { log.push_back("posted"); }); }).join();
        EXPECT_EQ(log, std::vector<std::string>{});
        engine.Frame(1.0 / 60);
        EXPECT_EQ(log, (std::vector<std::string>{"Update", "LateUpdate", "posted"}));

        ThreadDispatcher::Enqueue([&] { log.push_back("stale"); });
        // Unbinds the dispatcher and empties the queue of the engine that is still alive, so
        // "stale" cannot run after a later Initialize.
        ThreadDispatcher::ResetStatics();
        EXPECT_FALSE(ThreadDispatcher::isInitialized());
        EXPECT_EQ(engine.dispatcher().pending(), 0u);
        ThreadDispatcher::Initialize();
        ThreadDispatcher::Enqueue([&] { log.push_back("kept"); });
    }
    // The engine went away with work still queued: it never runs, and nothing is bound any more.
    EXPECT_FALSE(ThreadDispatcher::isInitialized());
    pftest::LogCapture logs;
    // With nothing bound the action is neither run nor stored; an error line is the only trace it
    // leaves.
    ThreadDispatcher::Enqueue([&] { log.push_back("late"); });
    EXPECT_TRUE(logs.Has(pf::LogLevel::Error, "not initialised"));
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "LateUpdate", "posted"}));
}

}  // namespace
