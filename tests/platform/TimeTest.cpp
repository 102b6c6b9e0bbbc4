// Routines, delayed calls and tweens on the game clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Engine.h"

using namespace pf;

namespace {

// Logs each step with the game clock's time, so a test can check both how far a routine got and
// when.
struct Recorder : Component {
    std::vector<std::pair<std::string, double>> log;
    void Note(const std::string& what) { log.emplace_back(what, engine().clock().time()); }
    // Covers the three kinds of wait in a row. Run at the normal rate, the entries come at 0 s, 1
    // s, 1.5 s and one frame later.
    Routine Steps() {
        Note("start");
        co_await WaitSeconds(1);
        Note("after 1s");
        co_await WaitRealSeconds(0.5);
        Note("after real 0.5s");
        co_await NextFrame();
        Note("next frame");
    }
};

struct TimeFixture : ::testing::Test {
    Engine engine;
    // Initialised from engine, so it must stay declared after it: members are built in declaration
    // order.
    Recorder* rec = &engine.CreateObject("rec").AddComponent<Recorder>();
    void Run(double seconds) {
        // Rounded to the nearest frame, so a product that lands just under a whole number loses no
        // frame: 0.5 s gives 30 and 1.0 / 60 gives 1.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
    }
};

TEST_F(TimeFixture, RoutineRunsItsStepsAtTheirTimes) {
    rec->StartCoroutine(rec->Steps());
    ASSERT_EQ(rec->log.size(), 1u) << "the first step runs at once";
    Run(1.0);
    // Sixty additions of 1/60 need not sum to exactly 1.0, so a strict comparison in the wait
    // could fire one frame late.
    ASSERT_EQ(rec->log.size(), 2u) << "a 1 s wait must not slip a frame on 1/60 s frames";
    EXPECT_NEAR(rec->log[1].second, 1.0, 1e-9);
    Run(0.5);
    ASSERT_EQ(rec->log.size(), 3u);
    Run(1.0 / 60);
    EXPECT_EQ(rec->log.size(), 4u);
}

TEST_F(TimeFixture, RoutinesAndDelayedCallsStandStillWhileTheRateIsZero) {
    rec->StartCoroutine(rec->Steps());
    int calls = 0;
    rec->Invoke("Later", 0.5f, [&] { ++calls; });
    engine.clock().SetRate(0);
    // 300 frames pass, far beyond both waits, yet neither moves. Afterwards the call needs its
    // full 0.5 s and the routine its full 1 s, so the stopped time is not made up.
    Run(5);
    EXPECT_EQ(rec->log.size(), 1u);
    EXPECT_EQ(calls, 0);
    engine.clock().SetRate(1);
    Run(0.5);
    EXPECT_EQ(calls, 1);
    Run(0.5);
    EXPECT_EQ(rec->log.size(), 2u);
}

TEST_F(TimeFixture, DelayedCallsAndRoutinesAreDroppedWithTheirObject) {
    int calls = 0;
    rec->StartCoroutine(rec->Steps());
    rec->Invoke("Later", 0.2f, [&] { ++calls; });
    // Destroyed before any frame has run, with the routine in its first wait and the call still
    // due; the scheduler must hold nothing for it afterwards.
    engine.Destroy(rec->gameObject());
    Run(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(TimeFixture, CancelInvokeDropsOnlyThatName) {
    int a = 0, b = 0;
    rec->Invoke("A", 0.1f, [&] { ++a; });
    rec->Invoke("B", 0.1f, [&] { ++b; });
    EXPECT_TRUE(rec->IsInvoking("A"));
    rec->CancelInvoke("A");
    // Both calls are due after 0.1 s, so twice that leaves the cancellation as the only reason for
    // A not to run.
    Run(0.2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(TimeFixture, KillWithCompletionJumpsToTheEndAndRunsTheEndAction) {
    GameObject& o = engine.CreateObject("moving");
    bool done = false;
    TweenDef move = TweenDef::MoveTo({2, 0, 0}, 1.0f);
    move.onComplete = [&] { done = true; };
    engine.tweens().Add(o, move);
    engine.tweens().Add(o, TweenDef::RotateTo({25, 0, 0}, 1.0f));
    // A quarter of the way, so the position must be strictly between start and end before the
    // kill.
    Run(0.25);
    EXPECT_GT(o.position().x, 0);
    EXPECT_LT(o.position().x, 2);
    engine.tweens().Kill(o, true);
    // Compared exactly: completing sets the end value itself and does not step close to it. The
    // rotation on the same object is completed by the same call.
    EXPECT_EQ(o.position(), (Vec3{2, 0, 0}));
    EXPECT_NEAR(o.eulerAngles().x, 25, 1e-4);
    EXPECT_TRUE(done);
    EXPECT_FALSE(engine.tweens().IsTweening(o));
}

TEST_F(TimeFixture, RealTimeTweensRunWhileTheClockIsStopped) {
    GameObject& o = engine.CreateObject("flying");
    // The last argument puts this tween on real time; "still" has the same move without it and
    // must not leave the origin.
    engine.tweens().Add(o, TweenDef::MoveTo({1, 1, 0}, 0.5f, true));
    engine.tweens().Add(engine.CreateObject("still"), TweenDef::MoveTo({1, 1, 0}, 0.5f));
    engine.clock().SetRate(0);
    Run(0.6);
    EXPECT_EQ(o.position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(engine.Find("still")->position(), (Vec3{0, 0, 0}));
}

}  // namespace
