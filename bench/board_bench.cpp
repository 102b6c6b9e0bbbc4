// One frame of the board (a physics step with trigger delivery, the controller's per-frame step and the
// rest of the frame loop) on the largest test layout, beside a bare Box2D world with the same bodies,
// fixtures and joints stepped the same way. Prints both and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <set>

#include "board/Controller.h"
#include "levels/GameManager.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelLayout.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"

namespace {

constexpr int kFrames = 100;  // two seconds of play from the start: planks fall through holes and the area

const LevelLayout& Layout() {
    static LevelLayout layout = LoadLevelFile(PLANKFALL_SOURCE_DIR "/tests/data/levels/large_board.json");
    return layout;
}

struct BoardScene {
    pf::Engine engine;
    BoardScene() {
        GameConstants::ResetRunFlags();
        auto& ctl = engine.CreateObject("Controller").AddComponent<Controller>();
        ctl.SetTriggerArea(Layout().triggerCenter, Layout().triggerSize);
        auto& gm = engine.CreateObject("GameManager").AddComponent<GameManager>();
        ctl.game = &gm;
        gm.PlayLayout(Layout());
        engine.Frame(0);  // starts run before the first timed frame
    }
};

void BM_BoardFrame(benchmark::State& state) {
    pf::Log::SetQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<BoardScene>();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) scene->engine.Frame(0.02);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

struct Filter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return (a->IsSensor() || b->IsSensor()) && b2ContactFilter::ShouldCollide(a, b);
    }
};

struct BareWorld {
    b2World world{b2Vec2(0, -9.81f)};
    Filter filter;
    BareWorld() {
        world.SetContactFilter(&filter);
        const LevelLayout& l = Layout();
        std::map<std::string, b2Body*> planks;
        for (auto& p : l.planks) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(p.position.x, p.position.y);
            bd.angle = p.rotation * pf::kDegToRad;
            bd.angularDamping = kPlankAngularDamping;
            b2Body* b = world.CreateBody(&bd);
            b2PolygonShape box;
            box.SetAsBox(p.size.x / 2, p.size.y / 2);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;
            fd.filter.categoryBits = 1;
            fd.filter.maskBits = 2 | 4;
            b->CreateFixture(&fd);
            planks[p.id] = b;
        }
        std::set<std::string> screwed;
        for (auto& s : l.screws) screwed.insert(s.hole);
        for (auto& h : l.holes) {
            b2BodyDef bd;
            bd.position.Set(h.position.x, h.position.y);
            b2Body* hole = world.CreateBody(&bd);
            b2CircleShape c;
            c.m_radius = 0.2f;
            b2FixtureDef fd;
            fd.shape = &c;
            fd.isSensor = !screwed.count(h.id);
            fd.filter.categoryBits = 2;
            fd.filter.maskBits = 1;
            hole->CreateFixture(&fd);
            for (auto& pin : h.pins) {
                b2RevoluteJointDef jd;
                jd.Initialize(hole, planks[pin], bd.position);
                jd.collideConnected = true;
                world.CreateJoint(&jd);
            }
        }
        b2BodyDef ad;
        ad.position.Set(l.triggerCenter.x, l.triggerCenter.y);
        b2Body* area = world.CreateBody(&ad);
        b2PolygonShape box;
        box.SetAsBox(l.triggerSize.x / 2, l.triggerSize.y / 2);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = true;
        fd.filter.categoryBits = 4;
        fd.filter.maskBits = 1;
        area->CreateFixture(&fd);
    }
};

void BM_BareBox2D(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<BareWorld>();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) w->world.Step(0.02f, 8, 3);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(8);
BENCHMARK(BM_BareBox2D)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(8);

// Keeps each benchmark's time per frame so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> perFrameUs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The fastest repetition: the least disturbed by whatever else the machine is doing.
        for (auto& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            std::string name = r.run_name.function_name;
            double us = r.GetAdjustedRealTime() / kFrames;  // in the run's unit (us)
            if (!perFrameUs.count(name) || us < perFrameUs[name]) perFrameUs[name] = us;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double board = reporter.perFrameUs["BM_BoardFrame"];
    double bare = reporter.perFrameUs["BM_BareBox2D"];
    if (board > 0 && bare > 0)
        std::printf("board frame %.2f us, bare Box2D step %.2f us, ratio %.2f (target <= 1.5)\n", board, bare,
                    board / bare);
    return 0;
}
