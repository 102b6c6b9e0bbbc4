// Objects, components, their moments and screen loads.
#include <gtest/gtest.h>

#include <utility>

#include "platform/scene/Engine.h"

using namespace pf;

namespace {

struct Moments : Component {
    std::vector<std::string>* log;
    std::string tag;
    Moments(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Awake() override { log->push_back(tag + ".Awake"); }
    void OnEnable() override { log->push_back(tag + ".OnEnable"); }
    void Start() override { log->push_back(tag + ".Start"); }
    void OnDisable() override { log->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ".OnDestroy"); }
};

TEST(Scene, ActivatingAnInactiveTreeRunsEnableAtOnceAndStartsInCreationOrderBeforeTheFrame) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still reports OnDestroy
    Engine engine;
    GameObject& root = engine.CreateObject("root");
    root.SetActive(false);
    root.CreateChild("hole").AddComponent<Moments>(&log, "hole");
    root.CreateChild("screw").AddComponent<Moments>(&log, "screw");
    EXPECT_TRUE(log.empty());
    root.SetActive(true);
    EXPECT_EQ(log,
              (std::vector<std::string>{"hole.Awake", "hole.OnEnable", "screw.Awake", "screw.OnEnable"}));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log[4], "hole.Start");
    EXPECT_EQ(log[5], "screw.Start");
}

TEST(Scene, ChildPositionsFollowTheirParentsRotation) {
    Engine engine;
    GameObject& plank = engine.CreateObject("plank");
    GameObject& marker = plank.CreateChild("marker");
    marker.SetLocalPosition({1, 0, 0});
    plank.SetEulerAngles({0, 0, 90});
    EXPECT_NEAR(marker.position().x, 0, 1e-6);
    EXPECT_NEAR(marker.position().y, 1, 1e-6);
    marker.SetPosition({0, 2, 0});
    EXPECT_NEAR(marker.localPosition().x, 2, 1e-5);
    EXPECT_NEAR(plank.eulerAngles().z, 90, 1e-4);
    plank.SetEulerAngles({0, 0, -30});
    EXPECT_NEAR(plank.eulerAngles().z, 330, 1e-4) << "angles read back in 0..360";
}

TEST(Scene, ScreenLoadKeepsSurvivorsAndRemakesTheRest) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still reports OnDestroy
    Engine engine;
    int builds = 0;
    engine.RegisterScreen(2, "GamePlay", [&](Engine& e) {
        ++builds;
        e.CreateObject("level").AddComponent<Moments>(&log, "level");
    });
    GameObject& service = engine.CreateObject("service");
    engine.DontDestroyOnLoad(service);
    engine.LoadScreenNow(2);
    engine.LoadScreen("GamePlay");
    EXPECT_EQ(builds, 1) << "a requested load waits for the end of the frame";
    engine.Frame(1.0 / 60);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine.roots().size(), 2u);
    EXPECT_EQ(engine.roots()[0].get(), &service);
    EXPECT_NE(std::find(log.begin(), log.end(), "level.OnDestroy"), log.end());
}

TEST(Scene, DestroyedComponentsAreGoneFromLookupsAtOnce) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still reports OnDestroy
    Engine engine;
    GameObject& o = engine.CreateObject("o");
    auto& m = o.AddComponent<Moments>(&log, "m");
    engine.Destroy(m);
    EXPECT_EQ(o.GetComponent<Moments>(), nullptr);
    EXPECT_EQ(log.back(), "m.OnDestroy");
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(o.components().empty());
}

// Logs its frame steps; the first one made destroys the second and makes a third in its first Update.
struct Stepper : Component {
    std::vector<std::string>* log;
    std::string tag;
    Stepper* victim = nullptr;
    GameObject* spawnOn = nullptr;
    Stepper(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Update() override {
        log->push_back(tag + ".Update");
        if (victim) engine().Destroy(*std::exchange(victim, nullptr));
        if (spawnOn) std::exchange(spawnOn, nullptr)->AddComponent<Stepper>(log, "c");
    }
    void LateUpdate() override { log->push_back(tag + ".LateUpdate"); }
};

TEST(Scene, FrameStepsRunInCreationOrderAndFollowDestroyAndCreateWithinTheFrame) {
    std::vector<std::string> log;
    Engine engine;
    GameObject& o = engine.CreateObject("o");
    for (int i = 0; i < 50; ++i) o.AddComponent<Component>();  // nothing to do each frame
    auto& a = o.AddComponent<Stepper>(&log, "a");
    auto& b = o.AddComponent<Stepper>(&log, "b");
    auto& idle = engine.CreateObject("idle").AddComponent<Stepper>(&log, "idle");
    idle.SetEnabled(false);
    a.victim = &b;
    a.spawnOn = &o;
    engine.Frame(1.0 / 60);
    // b is gone before its turn; c, made during Update, starts right after it and joins the late step.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate", "c.LateUpdate"}));
    log.clear();
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate",
                                             "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}));
    log.clear();
    idle.SetEnabled(true);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "idle.Update", "c.Update", "a.LateUpdate",
                                             "idle.LateUpdate", "c.LateUpdate"}));
}

// Once armed, its Update switches what it was given: itself off, one component on, one object off.
struct Switcher : Stepper {
    bool selfOff = false;
    Component* switchOn = nullptr;
    GameObject* objectOff = nullptr;
    using Stepper::Stepper;
    void Update() override {
        Stepper::Update();
        if (std::exchange(selfOff, false)) SetEnabled(false);
        if (switchOn) std::exchange(switchOn, nullptr)->SetEnabled(true);
        if (objectOff) std::exchange(objectOff, nullptr)->SetActive(false);
    }
};

TEST(Scene, ComponentsSwitchedOnOrOffDuringAStepRunByTheirPlaceInCreationOrder) {
    std::vector<std::string> log;
    Engine engine;
    auto& early = engine.CreateObject("early").AddComponent<Switcher>(&log, "early");
    auto& sw = engine.CreateObject("switch").AddComponent<Switcher>(&log, "switch");
    auto& on = engine.CreateObject("on").AddComponent<Switcher>(&log, "on");
    GameObject& offObject = engine.CreateObject("off");
    offObject.AddComponent<Stepper>(&log, "off");
    engine.Frame(1.0 / 60);  // all of them start
    early.SetEnabled(false);
    on.SetEnabled(false);
    // Off goes the one running and an object ahead of it; on comes one ahead, which runs in this frame.
    sw.selfOff = true;
    sw.switchOn = &on;
    sw.objectOff = &offObject;
    log.clear();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"switch.Update", "on.Update", "on.LateUpdate"}));
    // On comes one behind the one running: from the late step on.
    on.switchOn = &early;
    log.clear();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"on.Update", "early.LateUpdate", "on.LateUpdate"}));
}

}  // namespace
