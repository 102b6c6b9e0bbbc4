/*
 * Moves a screw between its holes and keeps screw and hole in step. Disselect returns it to the
 * hole it came from, while PutInHole releases the old hole before claiming the new one; both glide
 * it to rest, turn its colliders on and close its animation. Which screw is lifted is known only
 * from the controller's selectedScrew.
 */
#include "board/Screw.h"

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/SpriteTables.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"

namespace {
constexpr float kSettle = 0.2f;

void TweenTo(pf::GameObject& o, pf::Vec3 pos, pf::Vec3 euler, float moveTime, float rotateTime) {
    auto& tw = o.engine().tweens();
    tw.Add(o, pf::TweenDef::MoveTo(pos, moveTime));
    tw.Add(o, pf::TweenDef::RotateTo(euler, rotateTime));
}
}  // namespace

void Screw::Start() {
    if (screwHole) currentPos = screwHole->gameObject().position() + Zoffset;
    _inner = gameObject().GetChild(2);
    // Claims the starting hole: it counts as taken and its collider becomes solid.
    if (screwHole) screwHole->Init();
}

void Screw::OnEnable() {
    if (!GameConstants::isDailyLevel) {
        if (screwTop)
            if (auto s = SpriteTables::Screw(GameConstants::Instance().selectedScrew)) screwTop->sprite = *s;
    } else {
        SetScrewColor();
    }
}

void Screw::OnDestroy() {
    // Without this the controller would go on pointing at a destroyed screw.
    if (Controller::Instance && Controller::Instance->selectedScrew == this)
        Controller::Instance->selectedScrew = nullptr;
}

void Screw::SetScrewColor() {
    if (!screwTop) return;
    screwTop->color = {1, 1, 1, 1};
    // A colour outside the enum still gets the white tint but keeps its present sprites.
    if (!DailySpriteIndex(screwColor)) return;
    if (auto s = SpriteTables::ScrewDaily(screwColor)) screwTop->sprite = *s;
    if (screwInner)
        if (auto s = SpriteTables::ScrewInnerDaily(screwColor)) screwInner->sprite = *s;
}

void Screw::OpenScrewAnim() {
    if (!screwAnim) return;
    screwAnim->SetBool("Open", true);
    screwAnim->SetBool("Close", false);
}

void Screw::CloseScrewAnim() {
    if (!screwAnim) return;
    screwAnim->SetBool("Open", false);
    screwAnim->SetBool("Close", true);
}

void Screw::SetCollidersEnabled(bool on) {
    if (auto* c = gameObject().GetComponent<pf::Collider2D>()) c->SetEnabled(on);
    // _inner is set in Start, so an earlier call reaches only the screw's own collider.
    if (_inner)
        if (auto* c = _inner->GetComponent<pf::Collider2D>()) c->SetEnabled(on);
}

bool Screw::lifted() const {
    return Controller::Instance && Controller::Instance->selectedScrew == this;
}

void Screw::Disselect() {
    // Ends the tweens still running on the screw, so they do not compete with the return for its
    // position.
    engine().tweens().Kill(gameObject(), true);
    pf::Vec3 rest = screwHole ? screwHole->gameObject().position() + Zoffset : currentPos;
    TweenTo(gameObject(), rest, {0, 0, 0}, kSettle, kSettle);
    if (BoardScreen* screen = Controller::Screen()) screen->ShowTutorial(true);
    SetCollidersEnabled(true);
    if (Controller::Instance) Controller::Instance->selectedScrew = nullptr;
    CloseScrewAnim();
}

// Needs a non-null hole, and leaves selectedScrew as it is, unlike Disselect.
void Screw::PutInHole(Hole* hole) {
    // Going back into the same hole skips this, so the joints that pin planks there survive.
    if (hole != screwHole && screwHole) {
        screwHole->DetachJointBody();
        screwHole->screwAvailable = false;
    }
    screwHole = hole;
    // Zoffset sets the screw off from its hole in depth: a hole at z 0 gives a rest at z -0.1.
    pf::Vec3 rest = hole->gameObject().position() + Zoffset;
    TweenTo(gameObject(), rest, {0, 0, 0}, kSettle, kSettle);
    currentPos = rest;
    SetCollidersEnabled(true);
    hole->screwAvailable = true;
    CloseScrewAnim();
}

void Screw::Highlight() {
    if (auto* h = gameObject().GetChild(1)) h->SetActive(true);
}

void Screw::NormalizeScrew() {
    if (auto* h = gameObject().GetChild(1)) h->SetActive(false);
}
