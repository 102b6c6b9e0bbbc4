/*
 * Follows the running part's board and finds out, once for each state it comes to rest in, whether
 * the part can still be finished. Update compares the board's text every frame: a change forgets
 * everything, and a still board starts a search on the layout BoardLayout makes. Pace and Due then
 * fix the frame at which Answered traces the result and sets the notice. AnswerNow skips that wait
 * for the hint control and blocks until the answer is there. With a worker, the step count and the
 * done flag are shared under the mutex in Progress; answer_ is written on the main thread alone.
 */
#include "screens/DeadEndWatch.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/LevelData.h"
#include "board/Screw.h"
#include "levels/GameManager.h"
#include "platform/core/RunStatics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "screens/Panel.h"
#include "screens/UIManager.h"
#include "state/GameConstants.h"

namespace {

// The variable exists so that the registration runs during static initialisation, before any watch
// is made.
const bool kReset = pf::RunStatics::Register([] { DeadEndWatch::Instance = nullptr; });

// Below this speed (world units or radians a second) a pinned plank counts as hanging still.
constexpr float kStill = 0.02f;

// The id of a piece from its object's name ("Plank_p1" -> "p1").
std::string IdOf(const pf::GameObject& obj) {
    const std::string& n = obj.name();
    // Only the first underscore cuts: "Hole_a_b" gives "a_b". A name without one is its own id.
    size_t cut = n.find('_');
    return cut == std::string::npos ? n : n.substr(cut + 1);
}

// Joints without a connected body pin nothing and are skipped. A plank held by two joints of the
// same hole is listed twice.
std::vector<const pf::GameObject*> PinnedBy(const Hole& hole) {
    std::vector<const pf::GameObject*> out;
    for (pf::HingeJoint2D* j : hole.HingeJoints())
        if (j->connectedBody()) out.push_back(&j->connectedBody()->gameObject());
    return out;
}

// The planks some hole pins, gathered in one pass over the holes.
class PinnedPlanks {
  public:
    explicit PinnedPlanks(const LevelData& level) {
        for (pf::GameObject* h : level.allHoles)
            if (auto* hole = h->GetComponent<Hole>())
                for (const pf::GameObject* p : PinnedBy(*hole)) planks_.push_back(p);
    }
    bool Has(const pf::GameObject* plank) const {
        return std::find(planks_.begin(), planks_.end(), plank) != planks_.end();
    }

  private:
    std::vector<const pf::GameObject*> planks_;
};

// The link is kept on the screw, so finding a hole's screw means a pass over all of them; nullptr
// means the hole is empty.
Screw* ScrewIn(const LevelData& level, const Hole* hole) {
    for (pf::GameObject* s : level.allScrews)
        if (auto* screw = s->GetComponent<Screw>(); screw && screw->screwHole == hole) return screw;
    return nullptr;
}

}  // namespace

// Two boards are the same to the watch when this text is equal. A hole h1 with a screw and planks
// p1 and p2, then a locked empty hole h2, gives "h1*:p1:p2 h2#". Plank positions are left out, so
// swinging alone is no change.
std::string DeadEndWatch::BoardState(const LevelData& level) {
    std::string out;
    for (pf::GameObject* h : level.allHoles) {
        auto* hole = h->GetComponent<Hole>();
        if (!hole) continue;
        if (!out.empty()) out += ' ';
        out += IdOf(*h);
        out += ScrewIn(level, hole) ? "*" : "";
        out += hole->locked ? "#" : "";
        std::vector<std::string> pins;
        for (const pf::GameObject* p : PinnedBy(*hole)) pins.push_back(IdOf(*p));
        // Sorted so that the order in which a hole keeps its joints cannot look like a new board.
        std::sort(pins.begin(), pins.end());
        for (const std::string& p : pins) out += ":" + p;
    }
    return out;
}

// Starts from a copy of the part, so whatever is not rewritten below carries over. Planks that no
// hole pins are left out, even if they are still falling through the scene.
LevelLayout DeadEndWatch::BoardLayout(const LevelLayout& part, const LevelData& level) {
    LevelLayout out = part;
    out.planks.clear();
    const PinnedPlanks pinned(level);
    for (const PlankDef& def : part.planks) {
        auto it = std::find_if(level.allPlanks.begin(), level.allPlanks.end(),
                               [&](const pf::GameObject* p) { return IdOf(*p) == def.id; });
        if (it == level.allPlanks.end() || !pinned.Has(*it)) continue;
        PlankDef d = def;
        d.position = (*it)->position().xy();
        d.rotation = (*it)->eulerAngles().z;
        out.planks.push_back(d);
    }
    for (HoleDef& def : out.holes) {
        // Emptied first: a definition without a live hole ends with no pins and keeps its defined
        // lock.
        def.pins.clear();
        for (pf::GameObject* h : level.allHoles) {
            auto* hole = h->GetComponent<Hole>();
            if (!hole || IdOf(*h) != def.id) continue;
            def.locked = hole->locked;
            for (const pf::GameObject* p : PinnedBy(*hole)) def.pins.push_back(IdOf(*p));
        }
    }
    out.screws.clear();
    for (pf::GameObject* s : level.allScrews) {
        auto* screw = s->GetComponent<Screw>();
        auto def = std::find_if(part.screws.begin(), part.screws.end(),
                                [&](const ScrewDef& d) { return d.id == IdOf(*s); });
        // A screw that sits in no hole, or that the part does not define, has no place in the
        // layout.
        if (!screw || !screw->screwHole || def == part.screws.end()) continue;
        ScrewDef d = *def;
        d.hole = IdOf(screw->screwHole->gameObject());
        out.screws.push_back(d);
    }
    return out;
}

// Sleeping planks count as still without a look at their speed. Unpinned ones are ignored, as
// BoardLayout drops them too, so a falling plank does not hold up the search. With nothing pinned
// the board is at rest.
bool DeadEndWatch::AtRest(const LevelData& level) {
    const PinnedPlanks pinned(level);
    for (pf::GameObject* p : level.allPlanks) {
        auto* rb = p->GetComponent<pf::Rigidbody2D>();
        if (!rb || !rb->awake() || !pinned.Has(p)) continue;
        // Hanging where it will come to rest, only not asleep yet: the search settles it again anyway.
        pf::Vec2 v = rb->velocity();
        if (std::fabs(rb->angularVelocity()) > kStill || std::fabs(v.x) > kStill || std::fabs(v.y) > kStill)
            return false;
    }
    return true;
}

void DeadEndWatch::Update() {
    GameManager* gm = GameManager::Instance;
    LevelData* level = gm ? gm->currentLevelData : nullptr;
    if (!level || !gm->currentLayout || !GameConstants::LevelStarted || GameConstants::LevelComplete ||
        !PartSearch::Maker()) {
        // An empty state_ means there is nothing to forget, so this runs once when a part ends and
        // not on every idle frame.
        if (!state_.empty()) Forget();
        return;
    }
    std::string now = BoardState(*level);
    if (now != state_) {
        // A search or an answer for another board is of no use any more.
        Forget();
        state_ = now;
    }
    if (answered_) return;
    if (!progress_) {
        // Rest is needed only to start. A search under way goes on if a plank swings again while
        // the pins stay as they are.
        if (!AtRest(*level)) return;
        StartSearch();
    }
    ++frames_;
    // Taken as soon as it is there (its worker is done with), told at the answer's frame.
    if (Pace() && !taken_) Take();
    if (taken_ && Due()) Answered();
}

// The share is a running total: on the tenth frame 3 * 10 = 30 steps must have been made since the
// start. Without threads the missing steps are run here; with a worker this only waits until it
// has reached that number, and it may be far ahead.
bool DeadEndWatch::Pace() {
    const int share = kStepsPerFrame * frames_;
    if (here_) {
        try {
            while (!progress_->done && progress_->steps < share) {
                progress_->done = here_->Step(kBoardsPerSlice);
                ++progress_->steps;
            }
        } catch (const std::exception& e) {
            answer_ = {};
            answer_.reason = e.what();
            here_.reset();
            // Marked as taken because here_ is gone: a later Take would turn to the worker's
            // search, which was never started.
            taken_ = progress_->done = true;
        }
        return progress_->done;
    }
    // A worker behind the pace is waited for (a script's frames outrun real time); one whose job ended
    // without its last step (a slice that threw) is not.
    std::unique_lock lock(progress_->m);
    // A slice that throws never signals `moved`, so the wait ends every 2 ms to look at search_
    // again.
    while (!progress_->done && progress_->steps < share && search_.valid() && !search_.ready())
        progress_->moved.wait_for(lock, std::chrono::milliseconds(2));
    if (!progress_->done && (!search_.valid() || search_.ready())) progress_->done = true;
    return progress_->done;
}

int DeadEndWatch::Steps() {
    std::lock_guard lock(progress_->m);
    return progress_->steps;
}

// The step count is rounded up to whole frames: 181 steps need (181 + 2) / 3 = 61 frames. Up to
// 180 steps the minimum of 60 frames decides. Speed of the machine plays no part.
bool DeadEndWatch::Due() {
    const int stepsFrames = (Steps() + kStepsPerFrame - 1) / kStepsPerFrame;
    return frames_ >= std::max(kAnswerFrames, stepsFrames);
}

// Blocks until the search has ended, either by running the remaining steps here or by waiting for
// the worker's result. A search that throws still counts as taken, with the exception's text as
// its reason.
void DeadEndWatch::Take() {
    if (here_) {
        try {
            while (!progress_->done) {
                progress_->done = here_->Step(kBoardsPerSlice);
                ++progress_->steps;
            }
            answer_ = here_->answer();
        } catch (const std::exception& e) {
            answer_ = {};
            answer_.reason = e.what();
        }
        here_.reset();
        taken_ = true;
        return;
    }
    try {
        answer_ = search_.get();
    } catch (const std::exception& e) {
        answer_ = {};
        answer_.reason = e.what();
    }
    taken_ = true;
}

// Unlike Forget it keeps state_ and the answer. If Update runs again on a board not yet answered,
// it finds no progress_ and starts a new search.
void DeadEndWatch::StopSearch() {
    search_.reset();
    here_.reset();
    progress_.reset();
    taken_ = false;
}

// Needs a current level, its layout and a Maker. Update has checked all three on the way here, and
// AnswerNow relies on a filled state_ as the sign of it.
void DeadEndWatch::StartSearch() {
    GameManager* gm = GameManager::Instance;
    std::shared_ptr<PartSearch> search =
        PartSearch::Maker()(BoardLayout(*gm->currentLayout, *gm->currentLevelData),
                            GameConstants::isDailyLevel, GameConstants::isCageLevel);
    progress_ = std::make_shared<Progress>();
    frames_ = 0;
    taken_ = false;
    if (!pf::Background().threaded()) {
        // No worker to run ahead: the frames run the steps, their share each (Pace).
        here_ = std::move(search);
        return;
    }
    // The slices hold shared pointers to the search and its progress and do not capture this
    // component, so neither can be freed under a running slice.
    search_ = pf::RunInSlices<PartAnswer>(
        [search, progress = progress_] {
            const bool done = search->Step(kBoardsPerSlice);
            {
                // Both fields change under one lock: whoever sees done also sees the final step
                // count, on which Due rests.
                std::lock_guard lock(progress->m);
                ++progress->steps;
                progress->done = done;
            }
            progress->moved.notify_all();
            return done;
        },
        [search] { return search->answer(); });
}

// Update comes first, so a board that has just changed is not given the old answer. After that
// neither rest nor the frame pace is waited for: Answered takes the result at once, blocking if it
// must.
const PartAnswer* DeadEndWatch::AnswerNow() {
    Update();
    if (state_.empty()) return nullptr;
    if (!answered_) {
        if (!progress_) StartSearch();
        Answered();
    }
    return &answer_;
}

void DeadEndWatch::OfferHint() {
    UIManager* ui = UIManager::Instance;
    const PartAnswer* a = AnswerNow();
    if (!ui) return;
    int item = 4;
    // From a dead end, 2 when the move buffer holds something to undo, otherwise 3. Without an
    // answer, or with an undecided one, the hint itself (4) is offered.
    if (a && a->deadEnd) item = Controller::Instance && !Controller::Instance->m_moveBuffer.empty() ? 2 : 3;
    engine().services().trace->Emit("hint_offer", {{"item", item}, {"board", state_}});
    ui->ShowUnlockItemPanel(item);
}

bool DeadEndWatch::CanShowHint() {
    const PartAnswer* a = AnswerNow();
    // A way out that names no screw leaves nothing to mark.
    return a && a->wayOut && !a->screw.empty();
}

bool DeadEndWatch::ShowHint() {
    // Passing this check means a part is running and answer_ belongs to its present board, so the
    // pointers below need no test.
    if (!CanShowHint()) return false;
    LevelData* level = GameManager::Instance->currentLevelData;
    auto find = [](const std::vector<pf::GameObject*>& in, const std::string& name) -> pf::GameObject* {
        for (pf::GameObject* o : in)
            if (o->name() == name) return o;
        return nullptr;
    };
    // The answer's names are compared with full object names here, not with the short ids of IdOf.
    pf::GameObject* screw = find(level->allScrews, answer_.screw);
    pf::GameObject* hole = find(level->allHoles, answer_.to);
    pf::GameObject* from = find(level->allHoles, answer_.from);
    if (!screw || !hole || !from) return false;
    if (screwMark) screwMark->SetPosition({from->position().x, from->position().y, 0});
    if (holeMark) holeMark->SetPosition({hole->position().x, hole->position().y, 0});
    ShowMarks(true);
    // Milliseconds with one decimal: 0.01234 s becomes round(123.4) / 10 = 12.3.
    engine().services().trace->Emit("hint_shown", {{"board", state_},
                                                   {"screw", answer_.screw},
                                                   {"from", answer_.from},
                                                   {"to", answer_.to},
                                                   {"moves", answer_.moves},
                                                   {"ms", std::round(answer_.seconds * 1e4) / 10}});
    return true;
}

void DeadEndWatch::ShowMarks(bool on) {
    for (pf::GameObject* m : {screwMark, holeMark})
        if (m && m->activeSelf() != on) m->SetActive(on);
}

void DeadEndWatch::Awake() {
    Instance = this;
}

void DeadEndWatch::OnDestroy() {
    // Another watch may have become Instance already; its pointer must stay.
    if (Instance == this) Instance = nullptr;
}

void DeadEndWatch::Forget() {
    ShowNotice(false);
    if ((screwMark && screwMark->activeSelf()) || (holeMark && holeMark->activeSelf())) {
        ShowMarks(false);
        // Traced before state_ is cleared below, because the line names the board whose marks are
        // going.
        engine().services().trace->Emit("hint_hidden", {{"board", state_}});
    }
    search_.reset();
    here_.reset();
    progress_.reset();
    answered_ = taken_ = false;
    answer_ = {};
    state_.clear();
}

// Runs once per board state, as both callers test answered_ first. From AnswerNow the result may
// not be taken yet, and then Take blocks here.
void DeadEndWatch::Answered() {
    if (!taken_) Take();
    answered_ = true;
    nlohmann::json line{{"board", state_},
                        {"answer", answer_.wayOut    ? "way_out"
                                   : answer_.deadEnd ? "dead_end"
                                                     : "unknown"},
                        {"boards", answer_.boards},
                        {"frames", frames_},
                        {"steps", progress_ ? Steps() : 0},
                        {"ms", std::round(answer_.seconds * 1e4) / 10}};
    if (answer_.wayOut) {
        line["moves"] = answer_.moves;
        line["next"] = {{"screw", answer_.screw}, {"from", answer_.from}, {"to", answer_.to}};
    }
    if (!answer_.reason.empty()) line["reason"] = answer_.reason;
    engine().services().trace->Emit("board_search", line);
    ShowNotice(answer_.deadEnd);
}

void DeadEndWatch::ShowNotice(bool on) {
    if (!notice || notice->gameObject().activeSelf() == on) return;
    if (on)
        notice->Show();
    else
        notice->Hide();
}
