// The physics semantics the board relies on, through the real Box2D world.
#include <gtest/gtest.h>

#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"

using namespace pf;

namespace {

// Counts the trigger moments an object receives.
struct TriggerLog : Component {
    // A step that brings an enter also brings a stay, so stay counts the steps of contact, the
    // first one included.
    int enter = 0, stay = 0, exit = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enter; }
    void OnTriggerStay2D(Collider2D&) override { ++stay; }
    void OnTriggerExit2D(Collider2D&) override { ++exit; }
};

// The kind is left alone, so this relies on a box being the default of ShapeDef.
ShapeDef Box(float w, float h) {
    ShapeDef s;
    s.size = {w, h};
    return s;
}

ShapeDef Circle(float r) {
    ShapeDef s;
    s.kind = ShapeKind::Circle;
    s.radius = r;
    return s;
}

struct PhysicsFixture : ::testing::Test {
    Engine engine;

    // The position is set before the body is added, so the plank starts out in place instead of
    // being moved there. A gravity of 0 keeps it where it was put. The last argument of the
    // collider makes it solid (false) or a trigger (true).
    GameObject& Plank(Vec3 pos, float gravity = 1) {
        GameObject& o = engine.CreateObject("plank");
        o.SetTag("Bar");
        o.SetPosition(pos);
        o.AddComponent<Rigidbody2D>(BodyType::Dynamic, gravity);
        o.AddComponent<Collider2D>(Box(3, 0.6f), PhysicsLayer::Plank, false);
        return o;
    }
    GameObject& HoleAt(Vec3 pos) {
        GameObject& o = engine.CreateObject("hole");
        o.SetPosition(pos);
        o.AddComponent<Rigidbody2D>(BodyType::Static);
        o.AddComponent<Collider2D>(Circle(0.2f), PhysicsLayer::Hole, true);
        o.AddComponent<TriggerLog>();
        return o;
    }
    // Steps the physics directly, without frames or the game clock, so exactly n steps run.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.physics().Step();
    }
};

TEST_F(PhysicsFixture, StayIsReportedOnEveryStepForARestingPlank) {
    Plank({0, 0, 0}, 0);  // no gravity: it rests and falls asleep over the hole
    GameObject& hole = HoleAt({1.2f, 0, 0});
    Steps(200);
    auto* log = hole.GetComponent<TriggerLog>();
    EXPECT_EQ(log->enter, 1);
    EXPECT_EQ(log->exit, 0);
    // One stay for each of the 200 steps. Sleep must not interrupt them, although a sleeping body
    // no longer moves.
    EXPECT_EQ(log->stay, 200);
}

// Logs "receiver<-other" for every stay it receives.
struct StayOrder : Component {
    // Borrowed from the test, so the list has to outlive the last step.
    std::vector<std::string>* log;
    explicit StayOrder(std::vector<std::string>* l) : log(l) {}
    void OnTriggerStay2D(Collider2D& other) override {
        log->push_back(gameObject().name() + "<-" + other.gameObject().name());
    }
};

TEST_F(PhysicsFixture, StayGoesOutInCreationOrderOfTheTriggerThenTheOther) {
    std::vector<std::string> log;
    // p1 rests over the holes from the start; p2, made after it, only reaches them later, so its
    // contacts are the newer ones.
    GameObject& p1 = Plank({0, 0, 0}, 0);
    p1.SetName("p1");
    GameObject& p2 = Plank({0, 3, 0}, 0);
    p2.SetName("p2");
    GameObject& h1 = HoleAt({1.0f, 0, 0});
    h1.SetName("h1");
    GameObject& h2 = HoleAt({-1.0f, 0, 0});
    h2.SetName("h2");
    // Only the holes log, so each entry has a trigger as its receiver.
    for (GameObject* o : {&h1, &h2}) o->AddComponent<StayOrder>(&log);
    Steps(2);
    p2.SetPosition({0, 0.1f, 0});
    Steps(2);
    // The earlier steps only bring the contacts about; the order is judged on a single step with
    // all four present.
    log.clear();
    Steps(1);
    // Grouped by hole, then by plank. Following the age of the contacts would put both of p1's
    // apart from both of p2's.
    EXPECT_EQ(log, (std::vector<std::string>{"h1<-p1", "h1<-p2", "h2<-p1", "h2<-p2"}));
}

// On its stay, switches off what comes after it on the same object: the later handler, or the object.
struct StaySwitch : Component {
    // Must be set before the first step unless object is true, because the handler uses it
    // unchecked.
    Component* later = nullptr;
    bool object = false;
    void OnTriggerStay2D(Collider2D&) override {
        if (object)
            gameObject().SetActive(false);
        else
            later->SetEnabled(false);
    }
};

TEST_F(PhysicsFixture, StayHandlersSwitchedOffDuringTheStepGetNoStay) {
    for (bool object : {false, true}) {
        // A new engine for each round, so no object or count carries over from the round before.
        Engine local;
        GameObject& plank = local.CreateObject("plank");
        plank.AddComponent<Rigidbody2D>(BodyType::Dynamic, 0);
        plank.AddComponent<Collider2D>(Box(3, 0.6f), PhysicsLayer::Plank, false);
        GameObject& hole = local.CreateObject("hole");
        hole.SetPosition({1.2f, 0, 0});
        // This hole has no Rigidbody2D; a collider alone must still work as a trigger.
        hole.AddComponent<Collider2D>(Circle(0.2f), PhysicsLayer::Hole, true);
        // The order of adding matters: the switch has to get its stay before the handler it turns
        // off.
        auto& first = hole.AddComponent<StaySwitch>();
        auto& later = hole.AddComponent<TriggerLog>();
        auto& off = hole.AddComponent<TriggerLog>();
        off.SetEnabled(false);
        first.later = &later;
        first.object = object;
        for (int i = 0; i < 3; ++i) local.physics().Step();
        // Enter reaches every enabled handler before the first stay goes out. That is why later
        // counts one enter but no stay, even though it is switched off within the same step.
        EXPECT_EQ(later.enter, 1) << object;
        EXPECT_EQ(later.stay, 0) << object;
        EXPECT_EQ(off.enter + off.stay, 0) << object;
    }
}

TEST_F(PhysicsFixture, APairOfTwoTriggersIsReportedOnceFromTheOneMadeFirst) {
    for (bool triggerPlankFirst : {true, false}) {
        Engine local;
        std::vector<std::string> log;
        auto make = [&](const char* name, PhysicsLayer layer) {
            GameObject& o = local.CreateObject(name);
            // Box2D pairs nothing between two static bodies.
            o.AddComponent<Rigidbody2D>(layer == PhysicsLayer::Plank ? BodyType::Dynamic : BodyType::Static,
                                        0);
            o.AddComponent<Collider2D>(Box(1, 1), layer, true);
            o.AddComponent<StayOrder>(&log);
        };
        if (triggerPlankFirst) make("plank", PhysicsLayer::Plank);
        make("hole", PhysicsLayer::Hole);
        if (!triggerPlankFirst) make("plank", PhysicsLayer::Plank);
        for (int i = 0; i < 3; ++i) local.physics().Step();
        // Within a step, the trigger made first reports the pair and the other one follows.
        std::vector<std::string> once = triggerPlankFirst
                                            ? std::vector<std::string>{"plank<-hole", "hole<-plank"}
                                            : std::vector<std::string>{"hole<-plank", "plank<-hole"};
        // 3 steps with 2 reports each make 6; handling the pair once from each side would give 12.
        // The fatal check also guarantees that the last two entries exist.
        ASSERT_EQ(log.size(), 6u) << triggerPlankFirst;
        EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), once) << triggerPlankFirst;
    }
}

TEST_F(PhysicsFixture, HoleTurnedSolidEndsQuietlyAndReportsEnterWhenItIsATriggerAgain) {
    Plank({0, 0, 0}, 0);
    GameObject& hole = HoleAt({1.2f, 0, 0});
    auto* log = hole.GetComponent<TriggerLog>();
    Steps(3);
    // By now there are 1 enter and 3 stays. The 5 solid steps must add nothing, and the 2 after
    // switching back add one enter and two stays, giving 2 and 5.
    hole.GetComponent<Collider2D>()->SetTrigger(false);
    Steps(5);
    EXPECT_EQ(log->exit, 0) << "turning solid must not look like the plank left";
    EXPECT_EQ(log->stay, 3) << "a solid hole gets no trigger moments";
    hole.GetComponent<Collider2D>()->SetTrigger(true);
    Steps(2);
    EXPECT_EQ(log->enter, 2);
    EXPECT_EQ(log->stay, 5);
}

TEST_F(PhysicsFixture, PlankFallingThroughAHoleReportsEnterAndExit) {
    Plank({0, 2, 0});
    GameObject& hole = HoleAt({0, 0, 0});
    Steps(150);
    auto* log = hole.GetComponent<TriggerLog>();
    EXPECT_EQ(log->enter, 1);
    EXPECT_EQ(log->exit, 1);
    // How many steps the plank spends over the hole depends on its speed, so only the presence of
    // stays is checked.
    EXPECT_GT(log->stay, 0);
}

TEST_F(PhysicsFixture, OneHingeKeepsThePoseAndLetsThePlankSwing) {
    GameObject& plank = Plank({0, 0, 0});
    GameObject& hole = HoleAt({1.2f, 0, 0});
    // The hinge sits on the static hole and pins the plank at the hole's position, 1.2 from the
    // plank's centre.
    auto& joint = hole.AddComponent<HingeJoint2D>(plank.GetComponent<Rigidbody2D>());
    ASSERT_TRUE(joint.live());
    EXPECT_EQ(plank.position(), (Vec3{0, 0, 0})) << "making the joint must not move the plank";
    Steps(100);
    Vec3 p = plank.position();
    // It swings about the hole: its centre stays 1.2 from the anchor while it drops below it.
    EXPECT_NEAR(Distance({p.x, p.y, 0}, {1.2f, 0, 0}), 1.2f, 0.02f);
    // Needed besides the distance check, which a plank that never moved would pass too.
    EXPECT_LT(p.y, -0.3f);
}

TEST_F(PhysicsFixture, TwoHingesHoldThePlankStill) {
    GameObject& plank = Plank({0, 0, 0});
    for (float x : {-1.2f, 1.2f})
        HoleAt({x, 0, 0}).AddComponent<HingeJoint2D>(plank.GetComponent<Rigidbody2D>());
    Steps(200);
    EXPECT_NEAR(plank.position().x, 0, 1e-3f);
    // Gravity pulls along y, so this tolerance is ten times the one for x.
    EXPECT_NEAR(plank.position().y, 0, 1e-2f);
    EXPECT_NEAR(plank.worldRotationZ(), 0, 0.5f);
}

TEST_F(PhysicsFixture, DestroyedJointReleasesThePlankAndIsNoLongerListed) {
    GameObject& plank = Plank({0, 0, 0});
    GameObject& a = HoleAt({-1.2f, 0, 0});
    GameObject& b = HoleAt({1.2f, 0, 0});
    a.AddComponent<HingeJoint2D>(plank.GetComponent<Rigidbody2D>());
    auto& jb = b.AddComponent<HingeJoint2D>(plank.GetComponent<Rigidbody2D>());
    Steps(50);  // asleep by now
    engine.Destroy(jb);
    // Checked before any further step or frame: a destroyed joint has to leave the list at once.
    EXPECT_TRUE(engine.physics().JointsOf(b).empty());
    EXPECT_EQ(engine.physics().JointsOf(a).size(), 1u);
    Steps(50);
    // This also shows that losing the joint wakes the plank, as a body still asleep would stay
    // where it was.
    EXPECT_LT(plank.position().y, -0.3f) << "the released end swings down";
}

TEST_F(PhysicsFixture, MovingASleepingPlankWakesIt) {
    GameObject& plank = Plank({0, 0, 0}, 0);
    Steps(100);
    // Without a sleeping plank the check after the move would prove nothing, so the test ends here
    // if it is awake.
    ASSERT_FALSE(plank.GetComponent<Rigidbody2D>()->awake());
    plank.SetPosition({0, 1, 0});
    EXPECT_TRUE(plank.GetComponent<Rigidbody2D>()->awake());
}

TEST_F(PhysicsFixture, PointQueryPicksTheFrontMostColliderAndSkipsDisabledOnes) {
    Plank({0, 0, 0}, 0);
    GameObject& front = engine.CreateObject("front");
    // The smaller z is nearer the viewer, so this circle lies in front of the plank at z 0.
    front.SetPosition({0, 0, -1});
    auto& c = front.AddComponent<Collider2D>(Circle(0.3f), PhysicsLayer::Piece, false);
    EXPECT_EQ(&engine.physics().QueryPoint({0.1f, 0}).collider->gameObject(), &front);
    c.SetEnabled(false);
    EXPECT_EQ(engine.physics().QueryPoint({0.1f, 0}).collider->gameObject().name(), "plank");
    // A miss is reported as a null collider, so callers have to test for it before use.
    EXPECT_EQ(engine.physics().QueryPoint({5, 5}).collider, nullptr);
}

TEST_F(PhysicsFixture, TriggersSeeOnlyPlanks) {
    GameObject& hole = HoleAt({0, 0, 0});
    GameObject& piece = engine.CreateObject("screw");
    // Dynamic, so that only the layers can keep this pair from being reported.
    piece.AddComponent<Rigidbody2D>(BodyType::Dynamic, 0.0f);
    piece.AddComponent<Collider2D>(Circle(0.3f), PhysicsLayer::Piece, false);
    Steps(5);
    EXPECT_EQ(hole.GetComponent<TriggerLog>()->enter, 0);
}

TEST_F(PhysicsFixture, NoStepsRunWhileTheClockIsStopped) {
    GameObject& plank = Plank({0, 0, 0});
    engine.clock().SetRate(0);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.physics().stepCount(), 0u);
    EXPECT_EQ(plank.position().y, 0);
    engine.clock().SetRate(1);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
    // 50 steps a second means 0.02 s each. The second spent stopped is not made up afterwards,
    // which would give 100, and rounding in the 60 frame times must not cost the last step.
    EXPECT_EQ(engine.physics().stepCount(), 50u) << "one second of game time is 50 fixed steps";
}

}  // namespace
