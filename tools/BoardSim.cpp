/*
 * Plays one part in a headless engine of its own and answers questions about the board by index.
 * The constructor builds the board either through the whole gameplay screen or, for an aside
 * board, from the pieces and a controller alone; both routes fill the same index tables, so the
 * rest of the code need not know which was taken. Moves go in as taps and frames, and the answers
 * are read back from the live holes, screws and joints. The run-time flags are set before the
 * engine exists, and the engine goes before they are reset or put back.
 */
#include "tools/BoardSim.h"

#include <algorithm>
#include <cmath>

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/LevelData.h"
#include "board/Screw.h"
#include "game/Screens.h"
#include "levels/GameManager.h"
#include "levels/LevelBuilder.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"

namespace {
// Hole markers within this distance of a hole line up with it (the game's own threshold).
constexpr float kAligned = 0.05f;
// The driver's engine seed when none is given.
constexpr uint64_t kSeed = 1;
// A loose plank this far below the board's edge (beyond its own reach) is gone for good.
constexpr float kGoneMargin = 0.5f;
}  // namespace

// A box is centred on the plank's origin and listed counterclockwise from its lower left: a size
// of 4 by 1 gives (-2, -0.5), (2, -0.5), (2, 0.5), (-2, 0.5).
std::vector<pf::Vec2> PlankCorners(const PlankDef& p) {
    if (!p.polygon.empty()) return p.polygon;
    float w = p.size.x / 2, h = p.size.y / 2;
    return {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
}

const char* PartKindName(PartKind kind) {
    switch (kind) {
        case PartKind::Normal:
            return "normal";
        case PartKind::Cage:
            return "cage";
        case PartKind::Daily:
            return "daily";
    }
    // Reached just for a value outside the enum; the switch has no default, so a compiler can warn
    // about a kind added later.
    return "normal";
}

// This thread's statics of the pieces while an aside board lives, and the level flow that board reports
// to (silent, with no haptics).
struct BoardSim::Aside : BoardGame {
    // These initialisers run while the Aside is being made, before the constructor resets the
    // flags and before a second Controller exists, so they hold the outer game's values.
    Controller* controller = Controller::Instance;
    GameConstants::RunFlags flags = GameConstants::RunFlagsNow();
    // Null until MakeAside has built the part, which includes the controller's first frame.
    LevelData* level = nullptr;

    ~Aside() override {
        GameConstants::RestoreRunFlags(flags);
        Controller::Instance = controller;
    }
    bool Audible() const override { return false; }
    bool IsGameStarted() const override {
        return GameConstants::LevelStarted && !GameConstants::LevelComplete;
    }
    // The flag set here is what Finished() reads and what ends IsGameStarted().
    void FinishGame() override { GameConstants::LevelComplete = true; }
    void MediumHaptic() override {}
    LevelData* CurrentLevelData() const override { return level; }
    // The caller gets a reference, so the empty list is static and outlives the call.
    const std::vector<std::string>& Sprites(SpriteTable) const override {
        static const std::vector<std::string> none;
        return none;
    }
};

// The layout is kept by reference and read again by Move, Gone and RestLayout, so it must outlive
// the board; a temporary will not do.
BoardSim::BoardSim(const LevelLayout& layout, PartKind kind, SimHost host) : layout_(layout) {
    if (host == SimHost::Aside) {
        aside_ = std::make_unique<Aside>();
        GameConstants::ResetRunFlags();
        GameConstants::isDailyLevel = kind == PartKind::Daily;
        GameConstants::isCageLevel = kind == PartKind::Cage;
        // If this throws, the destructor body does not run, but the members still go in reverse
        // order of declaration: the engine first, then the Aside, which puts the saved statics
        // back.
        MakeAside(layout);
        return;
    }
    GameConstants::ResetRunFlags();
    GameConstants::ResetInstance();
    // The pieces read these while the layout is made (colour sprites) and played (colour rule, dog).
    GameConstants::isDailyLevel = kind == PartKind::Daily;
    GameConstants::isCageLevel = kind == PartKind::Cage;
    engine_ = std::make_unique<pf::Engine>(pf::EngineConfig{kSeed});
    RegisterGameScreens(*engine_);
    // As the driver's `load`: the gameplay screen, one frame for its start, the part, one frame.
    engine_->LoadScreenNow(kGamePlayScreen);
    engine_->Frame(pf::ScriptDriver::kFrame);
    if (!GameManager::Instance) throw LevelError(layout.name + ": the gameplay screen has no GameManager");
    GameManager::Instance->PlayLayout(layout);
    Frames(1);
    LevelData* level = GameManager::Instance->currentLevelData;
    if (!level) throw LevelError(layout.name + ": the part was not made");
    planks_ = level->allPlanks;
    for (pf::GameObject* h : level->allHoles) holes_.push_back(h->GetComponent<Hole>());
    for (pf::GameObject* s : level->allScrews) screws_.push_back(s->GetComponent<Screw>());
    ReadPlanks();
}

// The same steps as the gameplay screen and the driver's `load` take, in the same order, with only the
// pieces that take part in the physics: the controller with its first trigger area, one frame, the part,
// its trigger area, the board's Init, one frame.
void BoardSim::MakeAside(const LevelLayout& layout) {
    pf::EngineConfig config{kSeed};
    // The running game's engine stays the current one.
    config.makeCurrent = false;
    engine_ = std::make_unique<pf::Engine>(config);
    pf::GameObject& ctlObj = engine_->CreateObject("Controller");
    auto& ctl = ctlObj.AddComponent<Controller>();
    // Set before the first frame, so that the controller already has its level flow when it
    // starts.
    ctl.game = aside_.get();
    ctl.SetTriggerArea({0, -20}, {60, 20});
    engine_->Frame(pf::ScriptDriver::kFrame);
    pf::GameObject& part = InstantiateLevel(*engine_, layout);
    part.SetActive(true);
    aside_->level = part.GetComponent<LevelData>();
    ctl.SetTriggerArea(layout.triggerCenter, layout.triggerSize);
    GameConstants::LevelStarted = true;
    ctl.Init();
    Frames(1);
    LevelData* level = aside_->level;
    if (!level) throw LevelError(layout.name + ": the part was not made");
    planks_ = level->allPlanks;
    for (pf::GameObject* h : level->allHoles) holes_.push_back(h->GetComponent<Hole>());
    for (pf::GameObject* s : level->allScrews) screws_.push_back(s->GetComponent<Screw>());
    ReadPlanks();
}

// The engine goes first, so whatever its pieces do to the statics on their way out happens before
// the Aside restores them. A board in the gameplay screen saved nothing and just resets the flags.
BoardSim::~BoardSim() {
    engine_.reset();
    if (aside_) {
        aside_.reset();
        return;
    }
    GameConstants::ResetRunFlags();
}

// Reach is the distance from the plank's origin to its farthest corner, so it holds at any
// rotation: a 4 by 3 box has a reach of 2.5. The tables are appended to, so this must run once per
// board, and planks_ must be in the layout's order.
void BoardSim::ReadPlanks() {
    for (size_t p = 0; p < planks_.size(); ++p) {
        bodies_.push_back(planks_[p]->GetComponent<pf::Rigidbody2D>());
        float reach = 0;
        for (pf::Vec2 c : PlankCorners(layout_.planks[p]))
            reach = std::max(reach, std::sqrt(c.x * c.x + c.y * c.y));
        reach_.push_back(reach);
    }
}

// The constructor's first frame goes straight to the engine, so frame_ starts at 1 on a new board.
void BoardSim::Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Frame(pf::ScriptDriver::kFrame);
    frame_ += count;
}

pf::Vec2 BoardSim::ScrewTapPoint(const LevelLayout& layout, int screw, int hole) {
    const ScrewDef& s = layout.screws[screw];
    pf::Vec2 h = layout.holes[hole].position;
    return {h.x + s.zOffset.x, h.y + s.zOffset.y};
}

pf::Vec2 BoardSim::HoleTapPoint(const LevelLayout& layout, int hole) {
    return layout.holes[hole].position;
}

// A screw without a hole returns false before any frame runs; a move the board refuses has still
// used its two frames.
bool BoardSim::Move(int screw, int hole) {
    // The same input as the driver's `tapw X Y`: a tap at the world point's screen position, one frame.
    auto tap = [this](pf::Vec2 w) {
        engine_->input().PushTap(engine_->input().camera().WorldToScreen({w.x, w.y, 0}));
        Frames(1);
    };
    int from = ScrewHole(screw);
    if (from < 0) return false;
    tap(ScrewTapPoint(layout_, screw, from));
    tap(HoleTapPoint(layout_, hole));
    return ScrewHole(screw) == hole && Controller::Instance && !Controller::Instance->selectedScrew;
}

int BoardSim::ScrewHole(int screw) const {
    Hole* h = screws_[screw] ? screws_[screw]->screwHole : nullptr;
    auto it = std::find(holes_.begin(), holes_.end(), h);
    return it == holes_.end() ? -1 : static_cast<int>(it - holes_.begin());
}

// Asks the screws and not the hole, so the answer agrees with ScrewHole.
int BoardSim::HoleScrew(int hole) const {
    for (size_t s = 0; s < screws_.size(); ++s)
        if (screws_[s] && screws_[s]->screwHole == holes_[hole]) return static_cast<int>(s);
    return -1;
}

bool BoardSim::Locked(int hole) const {
    return holes_[hole]->locked;
}

bool BoardSim::HoleOpen(int hole) const {
    return holes_[hole]->CheckHoleOpen();
}

// A null body, or one that belongs to no plank, gives -1, which the callers drop.
int BoardSim::PlankIndex(const pf::Rigidbody2D* body) const {
    for (size_t p = 0; p < planks_.size(); ++p)
        if (body && &body->gameObject() == planks_[p]) return static_cast<int>(p);
    return -1;
}

std::vector<int> BoardSim::Over(int hole) const {
    std::vector<int> out;
    for (pf::Rigidbody2D* b : holes_[hole]->barToAttach)
        if (int p = PlankIndex(b); p >= 0) out.push_back(p);
    return out;
}

// Sorted by index, so the list does not depend on the order in which the joints were made; Over
// keeps the hole's own order.
std::vector<int> BoardSim::Pins(int hole) const {
    std::vector<int> out;
    for (pf::HingeJoint2D* j : holes_[hole]->HingeJoints())
        if (int p = PlankIndex(j->connectedBody()); p >= 0) out.push_back(p);
    std::sort(out.begin(), out.end());
    return out;
}

bool BoardSim::MarkerOn(int plank, int hole) const {
    pf::Vec3 here = holes_[hole]->gameObject().position();
    const pf::GameObject& p = *planks_[plank];
    for (int i = 0; i < p.childCount(); ++i)
        if (pf::Distance(p.GetChild(i)->position(), here) < kAligned) return true;
    return false;
}

pf::Vec2 BoardSim::PlankPosition(int plank) const {
    return planks_[plank]->position().xy();
}

float BoardSim::PlankRotation(int plank) const {
    return planks_[plank]->eulerAngles().z;
}

bool BoardSim::Loose(int plank) const {
    for (Hole* h : holes_)
        for (pf::HingeJoint2D* j : h->HingeJoints())
            if (PlankIndex(j->connectedBody()) == plank) return false;
    return true;
}

// The reach covers any rotation. With the board's bottom at -5, a reach of 2.5 and the margin of
// 0.5, a plank is gone once its centre is below -8.
bool BoardSim::Gone(int plank) const {
    float bottom = layout_.boardPosition.y - layout_.boardSize.y / 2;
    return PlankPosition(plank).y < bottom - reach_[plank] - kGoneMargin;
}

bool BoardSim::AtRest() const {
    // One pass over the hinge joints: which planks are still pinned.
    std::vector<char>& pinned = pinnedScratch_;
    pinned.assign(planks_.size(), 0);
    for (Hole* h : holes_)
        for (pf::HingeJoint2D* j : h->HingeJoints())
            if (int p = PlankIndex(j->connectedBody()); p >= 0) pinned[p] = 1;
    // A loose plank counts as moving until it is gone, even if its body sleeps, for instance when
    // it lies caught on something.
    for (int p = 0; p < plankCount(); ++p) {
        if (!pinned[p]) {
            if (!Gone(p)) return false;
        } else if (const pf::Rigidbody2D* rb = bodies_[p]; rb && rb->awake()) {
            return false;
        }
    }
    return true;
}

// Tests before each frame and once more after the last: maxFrames 0 tests without running a frame,
// 3 runs at most three frames and tests up to four times.
int BoardSim::Settle(int maxFrames) {
    for (int f = 0; f <= maxFrames; ++f) {
        if (AtRest()) return f;
        if (f < maxFrames) Frames(1);
    }
    return -1;
}

LevelLayout BoardSim::RestLayout() const {
    LevelLayout out = layout_;
    out.planks.clear();
    for (int p = 0; p < plankCount(); ++p) {
        if (Loose(p)) continue;
        // Starts from the plank's definition, so its shape and other fields stay and just the pose
        // changes.
        PlankDef d = layout_.planks[p];
        d.position = PlankPosition(p);
        d.rotation = PlankRotation(p);
        out.planks.push_back(d);
    }
    for (int h = 0; h < holeCount(); ++h) {
        out.holes[h].pins.clear();
        // A pinned plank is not loose, so each id written here belongs to a plank kept above.
        for (int p : Pins(h)) out.holes[h].pins.push_back(layout_.planks[p].id);
    }
    for (int s = 0; s < screwCount(); ++s) {
        int h = ScrewHole(s);
        out.screws[s].hole = h >= 0 ? layout_.holes[h].id : "";
    }
    return out;
}

bool BoardSim::Finished() const {
    return GameConstants::LevelComplete;
}
