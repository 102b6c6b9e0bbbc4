/*
 * Carries a board's moves from tap to solved part and records each move so that it can be taken
 * back. A lifted screw waits in selectedScrew until PutScrewInHole seats it, and that method saves
 * the move before the screw changes hole. InnerHole::HoleClick adds the new hinge joints only
 * after PutScrewInHole returns, so a record holds the joints as they were before the move. A part
 * ends through CheckGameCompletion, or through CheckScrewColor on a daily level, and both then
 * empty the history. Planks, screws and holes are read through Level(), so game must be set before
 * Init.
 */
#include "board/Controller.h"

#include <algorithm>

#include "board/Hole.h"
#include "board/InnerHole.h"
#include "board/InnerScrew.h"
#include "board/LevelData.h"
#include "board/Screw.h"
#include "platform/core/RunStatics.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Engine.h"
#include "startup/SoundsManager.h"
#include "state/GameConstants.h"

namespace {
// Instance is thread_local, so this callback clears only the copy of the thread that runs it.
const bool kReset = pf::RunStatics::Register([] { Controller::Instance = nullptr; });

// A plank at or below this height has fallen off the board.
constexpr float kFallenY = -4.0f;
}  // namespace

void Controller::Awake() {
    Instance = this;
}

void Controller::OnDestroy() {
    // A newer controller may have taken Instance over in its own Awake; destroying the older one
    // must not clear it.
    if (Instance == this) Instance = nullptr;
}

LevelData* Controller::Level() const {
    return game ? game->CurrentLevelData() : nullptr;
}

void Controller::PlayClip(const char* clip) {
    // Without a game host the clip still plays; only a host that answers false to Audible silences
    // it.
    if (game && !game->Audible()) return;
    SoundsManager::Instance().PlayOneShot(clip);
}

void Controller::SetTriggerArea(pf::Vec2 center, pf::Vec2 size) {
    // The previous area goes first, so a repeated call replaces the area instead of adding a
    // second one.
    if (auto* old = gameObject().GetComponent<pf::Collider2D>()) engine().Destroy(*old);
    gameObject().SetPosition({center.x, center.y, 0});
    pf::ShapeDef shape;
    shape.size = size;
    gameObject().AddComponent<pf::Collider2D>(shape, pf::PhysicsLayer::Area, true);
}

// The colours must be sorted before the completion check, which gives up at once while wrongScrews
// holds a screw.
void Controller::Init() {
    EmptyMoveStack();
    NormalizeAllScrews();
    InitScrewColors();
    CheckGameCompletion();
}

void Controller::Update() {
    if (!game || !game->IsGameStarted() || !engine().input().GetMouseButtonDown()) return;
    pf::Vec3 world = engine().input().ScreenToWorld(engine().input().mousePosition());
    pf::PointHit hit = engine().physics().QueryPoint(world.xy());
    // A tap that hits no collider does nothing at all, while one on a collider with another tag
    // goes to OtherInputs and drops the lifted screw.
    if (!hit.collider) return;
    pf::GameObject& obj = hit.collider->gameObject();
    if (obj.CompareTag("InnerScrew")) {
        if (auto* s = obj.GetComponent<InnerScrew>()) s->ScrewClick();
    } else if (obj.CompareTag("InnerHole")) {
        if (auto* h = obj.GetComponent<InnerHole>()) h->HoleClick();
    } else {
        OtherInputs();
    }
}

void Controller::OnTriggerEnter2D(pf::Collider2D&) {
    // Which collider came in does not matter: the check reads the whole board again, so no count
    // of fallen planks has to be kept.
    CheckGameCompletion();
}

void Controller::OtherInputs() {
    if (!game || !game->IsGameStarted()) return;
    if (selectedScrew) selectedScrew->Disselect();
    PlayClip("screwClip");
    ShowHitParticle();
    game->MediumHaptic();
}

void Controller::ShowHitParticle() {
    pf::Vec3 world = engine().input().ScreenToWorld(engine().input().mousePosition());
    pf::PointHit hit = engine().physics().QueryPoint(world.xy());
    if (!hitParticle) return;
    if (hit.collider) hitParticle->gameObject().SetPosition({hit.point.x, hit.point.y, 0});
    hitParticle->Play();
}

void Controller::SetectScrew(Screw* _screw) {
    PlayClip("screwClip");
    if (!selectedScrew) {
        selectedScrew = _screw;
        if (_screw->screwHole) _screw->screwHole->SetJointBody();
    } else if (selectedScrew != _screw) {
        selectedScrew->Disselect();
        selectedScrew = _screw;
    } else {
        // The screw is already lifted: the click is heard, but no second flight or trace event
        // starts.
        return;
    }
    pf::GameObject& o = selectedScrew->gameObject();
    engine().tweens().Kill(o, true);
    // The flight is measured from the hole, not from where the screw is now, so repeated lifts do
    // not add up. With the default screwOpenPos, a hole at (1, 3, 0) gives the target (1, 5, 0).
    pf::Vec3 holePos =
        selectedScrew->screwHole ? selectedScrew->screwHole->gameObject().position() : o.position();
    engine().tweens().Add(o, pf::TweenDef::MoveTo(holePos + screwOpenPos, 0.2f));
    engine().tweens().Add(o, pf::TweenDef::RotateTo({25, 0, 0}, 0.1f));
    engine().services().trace->Emit("screw_lifted", {{"screw", o.name()}});
}

void Controller::PutScrewInHole(Hole* _hole) {
    if (!selectedScrew) return;
    Hole* from = selectedScrew->screwHole;
    // Must come before PutInHole, because the record takes the old hole from the screw. Putting a
    // screw back into its own hole is no move and leaves the history alone.
    if (_hole != from) SaveMoveData(_hole);
    selectedScrew->PutInHole(_hole);
    // Kept for the trace below, which runs after selectedScrew has been cleared.
    Screw* placed = selectedScrew;
    if (GameConstants::isDailyLevel) CheckScrewColor(selectedScrew, _hole);
    selectedScrew = nullptr;
    PlayClip("screwClip");
    engine().services().trace->Emit("screw_placed", {{"screw", placed->gameObject().name()},
                                                     {"hole", _hole->gameObject().name()},
                                                     {"from", from ? from->gameObject().name() : ""}});
}

void Controller::CheckGameCompletion() {
    if (!wrongScrews.empty()) return;
    LevelData* level = Level();
    if (!level) return;
    for (pf::GameObject* h : level->allHoles)
        if (auto* hole = h->GetComponent<Hole>(); hole && hole->HasAnyJoint()) return;
    // One plank above the limit keeps the part running: a height of -3.9 blocks it, -4.0 counts as
    // fallen.
    for (pf::GameObject* p : level->allPlanks)
        if (p->position().y > kFallenY) return;
    // game needs no test here, since Level() returns a registry only when game is set.
    game->FinishGame();
    EmptyMoveStack();
}

// [SECTION] Move history

ItemData Controller::GetData(pf::GameObject* _obj) {
    // Both flags start false; SaveMoveData sets them for the two holes.
    tempItem = ItemData{_obj, _obj->position(), _obj->eulerAngles(), false, false};
    return tempItem;
}

// Needs a selected screw that still has its hole, as both are used without a test.
void Controller::SaveMoveData(Hole* _hole) {
    Screw* s = selectedScrew;
    Hole* h = s->screwHole;
    moveData = GameData{};
    for (pf::HingeJoint2D* j : h->HingeJoints())
        if (j->connectedBody()) moveData.oldBars.push_back(GetData(&j->connectedBody()->gameObject()));
    for (pf::HingeJoint2D* j : _hole->HingeJoints())
        if (j->connectedBody()) moveData.newBars.push_back(GetData(&j->connectedBody()->gameObject()));
    moveData.oldScrew = GetData(&s->gameObject());
    // The screw hangs lifted at this moment, so its seat is saved in place of the object's
    // position.
    moveData.oldScrew.position = s->currentPos;
    moveData.oldHole = GetData(&h->gameObject());
    // The flags of both holes describe the board after the move: the old hole empty and a trigger,
    // the new one solid and filled.
    moveData.oldHole.triggerActive = true;
    moveData.oldHole.screwAvailable = false;
    moveData.newHole = GetData(&_hole->gameObject());
    moveData.newHole.triggerActive = false;
    moveData.newHole.screwAvailable = true;
    if (LevelData* level = Level())
        for (pf::GameObject* p : level->allPlanks) moveData.allPlanks.push_back(GetData(p));
    m_moveBuffer.push_back(moveData);
    UpdateUndoBtn();
}

void Controller::UndoMove() {
    if (m_moveBuffer.empty()) return;
    // Moved out before the pop, so d stays valid for the rest of the undo.
    moveData = std::move(m_moveBuffer.back());
    m_moveBuffer.pop_back();
    const GameData& d = moveData;
    std::vector<pf::GameObject*> restored;
    PlayClip("undoClip");
    Hole* oldHole = d.oldHole.Item->GetComponent<Hole>();
    Hole* newHole = d.newHole.Item->GetComponent<Hole>();
    Screw* screw = d.oldScrew.Item ? d.oldScrew.Item->GetComponent<Screw>() : nullptr;
    // Both holes let go of their planks before any is moved. Pinning waits until planks and holes
    // are back in place, because a joint is anchored at the hole's position.
    oldHole->DestroyAllJoints();
    newHole->DestroyAllJoints();
    // A plank put back keeps no speed from its fall: pinned again with it, it would whirl round its pin.
    auto place = [](const ItemData& it) {
        it.Item->SetPosition(it.position);
        it.Item->SetEulerAngles(it.rotation);
        if (auto* rb = it.Item->GetComponent<pf::Rigidbody2D>()) rb->SetVelocity({0, 0});
    };
    for (auto& b : d.oldBars) place(b);
    for (auto& b : d.newBars) place(b);
    oldHole->gameObject().SetPosition(d.oldHole.position);
    // Each hole takes the flag saved for the other, which turns the state after the move into the
    // one before: the old hole becomes solid, the new one a trigger. screwAvailable is swapped the
    // same way below.
    if (auto* c = oldHole->collider()) c->SetTrigger(d.newHole.triggerActive);
    newHole->gameObject().SetPosition(d.newHole.position);
    if (auto* c = newHole->collider()) c->SetTrigger(d.oldHole.triggerActive);
    if (screw) {
        // The move's flight to the new hole may still run; it must not carry the screw there again.
        engine().tweens().Kill(screw->gameObject(), false);
        // Seated in front of its hole as every resting screw is, so a tap reaches the screw, not the hole.
        screw->gameObject().SetPosition(d.oldScrew.position + screw->Zoffset);
        screw->gameObject().SetEulerAngles({0, 0, 0});
    }
    newHole->barToAttach.clear();
    oldHole->barToAttach.clear();
    newHole->screwAvailable = d.oldHole.screwAvailable;
    oldHole->screwAvailable = d.newHole.screwAvailable;
    auto repin = [&](Hole* hole, const std::vector<ItemData>& bars) {
        for (auto& b : bars) {
            auto* rb = b.Item->GetComponent<pf::Rigidbody2D>();
            if (!rb) continue;
            hole->AddJoint(*rb);
            hole->barToAttach.push_back(rb);
            restored.push_back(b.Item);
        }
    };
    repin(oldHole, d.oldBars);
    repin(newHole, d.newBars);
    if (screw) {
        screw->screwHole = oldHole;
        screw->currentPos = d.oldScrew.position;
    }
    // Planks pinned by neither hole go back too, since they may have swung or fallen after the
    // move. Those just pinned again are skipped, as they were placed before their joints were
    // made.
    for (auto& p : d.allPlanks)
        if (std::find(restored.begin(), restored.end(), p.Item) == restored.end()) place(p);
    UpdateUndoBtn();
    engine().services().trace->Emit("move_undone", {{"screw", d.oldScrew.Item ? d.oldScrew.Item->name() : ""},
                                                    {"hole", oldHole->gameObject().name()}});
}

void Controller::EmptyMoveStack() {
    m_moveBuffer.clear();
    UpdateUndoBtn();
}

void Controller::UpdateUndoBtn() {
    // A board can run without a screen; the history works the same and only the control's look is
    // left out.
    if (!screen) return;
    if (m_moveBuffer.empty())
        screen->DeActiveUndoBtn();
    else
        screen->ActiveUndoBtn();
}

// [SECTION] Boosters and colours

void Controller::HighlightAllScrews() {
    if (LevelData* level = Level())
        for (pf::GameObject* s : level->allScrews)
            if (auto* screw = s->GetComponent<Screw>()) screw->Highlight();
}

void Controller::NormalizeAllScrews() {
    if (LevelData* level = Level())
        for (pf::GameObject* s : level->allScrews)
            if (auto* screw = s->GetComponent<Screw>()) screw->NormalizeScrew();
}

void Controller::RemoveScrew(pf::GameObject* _screw) {
    if (LevelData* level = Level()) std::erase(level->allScrews, _screw);
    // Saved moves may point to the removed screw, and undoing one would seat it in its hole again.
    EmptyMoveStack();
    NormalizeAllScrews();
    GameConstants::unScrew = false;
}

void Controller::UnlockHole() {
    LevelData* level = Level();
    if (!level) return;
    for (pf::GameObject* h : level->allHoles) {
        auto* hole = h->GetComponent<Hole>();
        if (hole && hole->locked) {
            hole->UnlockHole();
            engine().services().trace->Emit("hole_unlocked", {{"hole", h->name()}});
            // One call opens one hole, the first locked one in the order of allHoles.
            return;
        }
    }
}

void Controller::InitScrewColors() {
    wrongScrews.clear();
    LevelData* level = Level();
    if (!level) return;
    for (pf::GameObject* s : level->allScrews) {
        auto* screw = s->GetComponent<Screw>();
        // A screw without a hole has no colour to compare with and is not counted as wrong.
        if (!screw || !screw->screwHole) continue;
        if (screw->screwColor != screw->screwHole->holeColor) {
            wrongScrews.push_back(s);
            screw->isWrong = true;
        }
    }
}

void Controller::CheckScrewColor(Screw* _screw, Hole* _hole) {
    bool match = _screw->screwColor == _hole->holeColor;
    pf::GameObject* obj = &_screw->gameObject();
    // Only a change of state touches the list. With two wrong screws, the first good placement
    // leaves one entry and the second leaves none, which ends the part below without looking at
    // joints or planks.
    if (_screw->isWrong && match) {
        _screw->isWrong = false;
        std::erase(wrongScrews, obj);
    } else if (!_screw->isWrong && !match) {
        _screw->isWrong = true;
        if (std::find(wrongScrews.begin(), wrongScrews.end(), obj) == wrongScrews.end())
            wrongScrews.push_back(obj);
    }
    if (wrongScrews.empty()) {
        if (game) game->FinishGame();
        EmptyMoveStack();
    }
}
