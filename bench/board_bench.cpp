// One frame of the board (the physics step with trigger delivery and every component's frame) over every
// shipped part, beside a bare Box2D world of the same bodies (static ones included: the board, the holes,
// the screws, the tap targets and the controller's trigger area), fixtures and joints, stepped the same
// way. Two windows of each part's first twelve seconds are timed: frames 0-99, while planks swing and
// fall, and frames 500-599, once the board has settled. The game and the bare world run in turns, part by
// part and round by round, so the machine's drift falls on both alike.
//   board_bench [--rounds N] [--parts DIR]
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/Controller.h"
#include "levels/GameManager.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelLayout.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"

namespace {

constexpr int kWindow = 100;       // frames per timed window
constexpr int kSettledFrom = 500;  // ten seconds in: every plank that can rest is resting
constexpr int kFrames = kSettledFrom + kWindow;
constexpr double kFrameSeconds = 0.02;  // one fixed step per frame

using Clock = std::chrono::steady_clock;

struct Windows {
    double busy = 0, settled = 0;  // seconds over the window
};

// Runs kFrames frames through `frame`, timing the two windows.
template <class Frame>
Windows RunFrames(Frame&& frame) {
    Windows w;
    auto t0 = Clock::now();
    for (int i = 0; i < kWindow; ++i) frame();
    w.busy = std::chrono::duration<double>(Clock::now() - t0).count();
    for (int i = kWindow; i < kSettledFrom; ++i) frame();
    t0 = Clock::now();
    for (int i = kSettledFrom; i < kFrames; ++i) frame();
    w.settled = std::chrono::duration<double>(Clock::now() - t0).count();
    return w;
}

Windows RunGame(const LevelLayout& layout) {
    GameConstants::ResetRunFlags();
    auto engine = std::make_unique<pf::Engine>();
    auto& ctl = engine->CreateObject("Controller").AddComponent<Controller>();
    ctl.SetTriggerArea(layout.triggerCenter, layout.triggerSize);
    auto& gm = engine->CreateObject("GameManager").AddComponent<GameManager>();
    ctl.game = &gm;
    gm.PlayLayout(layout);
    engine->Frame(0);  // starts run before the first timed frame
    return RunFrames([&] { engine->Frame(kFrameSeconds); });
}

// The game's collision rule: two solid fixtures never make a contact; layers decide the rest.
struct Filter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return (a->IsSensor() || b->IsSensor()) && b2ContactFilter::ShouldCollide(a, b);
    }
};

uint16_t Bits(pf::PhysicsLayer l) {
    return static_cast<uint16_t>(l);
}

// The bodies the level copy makes, one for one (see levels/LevelBuilder.cpp).
struct BareWorld {
    b2World world{b2Vec2(0, -9.81f)};
    Filter filter;

    b2Body* Body(b2BodyType type, pf::Vec2 at, float degrees = 0) {
        b2BodyDef bd;
        bd.type = type;
        bd.position.Set(at.x, at.y);
        bd.angle = degrees * pf::kDegToRad;
        return world.CreateBody(&bd);
    }
    void Fixture(b2Body* body, const b2Shape& shape, pf::PhysicsLayer layer, bool sensor) {
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.isSensor = sensor;
        fd.filter.categoryBits = Bits(layer);
        fd.filter.maskBits = layer == pf::PhysicsLayer::Plank
                                 ? Bits(pf::PhysicsLayer::Hole) | Bits(pf::PhysicsLayer::Area)
                             : layer == pf::PhysicsLayer::Piece ? 0
                                                                : Bits(pf::PhysicsLayer::Plank);
        body->CreateFixture(&fd);
    }
    void Circle(pf::Vec2 at, float r, pf::PhysicsLayer layer, bool sensor, b2Body* on = nullptr) {
        b2CircleShape c;
        c.m_radius = r;
        Fixture(on ? on : Body(b2_staticBody, at), c, layer, sensor);
    }

    explicit BareWorld(const LevelLayout& l) {
        world.SetContactFilter(&filter);
        if (l.boardSprite) {
            b2PolygonShape box;
            box.SetAsBox(l.boardSize.x / 2, l.boardSize.y / 2);
            Fixture(Body(b2_staticBody, l.boardPosition), box, pf::PhysicsLayer::Piece, false);
        }
        std::map<std::string, b2Body*> planks;
        for (auto& p : l.planks) {
            b2Body* b = Body(b2_dynamicBody, p.position, p.rotation);
            b->SetAngularDamping(kPlankAngularDamping);
            b2PolygonShape shape;
            if (p.polygon.size() >= 3) {
                std::vector<b2Vec2> pts;
                for (auto& v : p.polygon) pts.emplace_back(v.x, v.y);
                shape.Set(pts.data(),
                          static_cast<int32>(std::min<size_t>(pts.size(), b2_maxPolygonVertices)));
            } else {
                shape.SetAsBox(p.size.x / 2, p.size.y / 2);
            }
            Fixture(b, shape, pf::PhysicsLayer::Plank, false);
            planks[p.id] = b;
        }
        std::set<std::string> screwed;
        for (auto& s : l.screws) screwed.insert(s.hole);
        std::map<std::string, pf::Vec2> holeAt;
        for (auto& h : l.holes) {
            b2Body* hole = Body(b2_staticBody, h.position);
            Circle(h.position, kHoleRadius, pf::PhysicsLayer::Hole, !screwed.count(h.id), hole);
            Circle(h.position, kHoleTapRadius, pf::PhysicsLayer::Piece, false);
            for (auto& pin : h.pins) {
                b2RevoluteJointDef jd;
                jd.Initialize(hole, planks.at(pin), hole->GetPosition());
                jd.collideConnected = true;
                world.CreateJoint(&jd);
            }
            holeAt[h.id] = h.position;
        }
        for (auto& s : l.screws) {
            pf::Vec2 at{holeAt[s.hole].x + s.zOffset.x, holeAt[s.hole].y + s.zOffset.y};
            Circle(at, kScrewRadius, pf::PhysicsLayer::Piece, false);
            Circle(at, kScrewTapRadius, pf::PhysicsLayer::Piece, false);
        }
        b2PolygonShape area;
        area.SetAsBox(l.triggerSize.x / 2, l.triggerSize.y / 2);
        Fixture(Body(b2_staticBody, l.triggerCenter), area, pf::PhysicsLayer::Area, true);
    }
};

Windows RunBare(const LevelLayout& layout) {
    auto w = std::make_unique<BareWorld>(layout);
    return RunFrames([&] { w->world.Step(static_cast<float>(kFrameSeconds), 8, 3); });
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    std::string dir = PLANKFALL_SOURCE_DIR "/assets/levels";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--parts") && i + 1 < argc)
            dir = argv[++i];
        else {
            std::fprintf(stderr, "usage: board_bench [--rounds N] [--parts DIR]\n");
            return 2;
        }
    }
    pf::Log::SetQuiet(true);
    std::vector<LevelLayout> parts;
    std::vector<std::string> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (auto& f : files) parts.push_back(LoadLevelFile(f));
    if (parts.empty()) {
        std::fprintf(stderr, "no layouts under %s\n", dir.c_str());
        return 1;
    }

    std::vector<double> busyRatio, settledRatio, gameBusy, gameSettled, bareBusy, bareSettled;
    // Round 0 warms the caches and the allocator and is not counted.
    for (int r = 0; r <= rounds; ++r) {
        Windows game, bare;
        for (size_t p = 0; p < parts.size(); ++p) {
            // Which side goes first alternates, so neither always runs on a warmer cache.
            bool gameFirst = (r + p) % 2 == 0;
            Windows a = gameFirst ? RunGame(parts[p]) : RunBare(parts[p]);
            Windows b = gameFirst ? RunBare(parts[p]) : RunGame(parts[p]);
            const Windows& g = gameFirst ? a : b;
            const Windows& w = gameFirst ? b : a;
            game.busy += g.busy;
            game.settled += g.settled;
            bare.busy += w.busy;
            bare.settled += w.settled;
        }
        if (r == 0) continue;
        double frames = static_cast<double>(parts.size()) * kWindow;
        gameBusy.push_back(game.busy / frames * 1e6);
        gameSettled.push_back(game.settled / frames * 1e6);
        bareBusy.push_back(bare.busy / frames * 1e6);
        bareSettled.push_back(bare.settled / frames * 1e6);
        busyRatio.push_back(game.busy / bare.busy);
        settledRatio.push_back(game.settled / bare.settled);
        std::printf("round %2d: busy %.2f / %.2f us (%.2f), settled %.2f / %.2f us (%.2f)\n", r,
                    gameBusy.back(), bareBusy.back(), busyRatio.back(), gameSettled.back(),
                    bareSettled.back(), settledRatio.back());
    }
    std::printf("%zu parts, %d rounds, medians per frame:\n", parts.size(), rounds);
    std::printf("busy frames 0-99:      board %.2f us, bare Box2D %.2f us, ratio %.2f\n", Median(gameBusy),
                Median(bareBusy), Median(busyRatio));
    std::printf("settled frames 500-599: board %.2f us, bare Box2D %.2f us, ratio %.2f (goal <= 1.3)\n",
                Median(gameSettled), Median(bareSettled), Median(settledRatio));
    return 0;
}
