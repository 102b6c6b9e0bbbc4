/*
 * Tracks the planks lying over a hole and pins them with hinge joints on the hole's own object.
 * While the collider is a trigger, its events rebuild barToAttach; Init makes it solid for a
 * resting screw, and DetachJointBody turns it back into a trigger. CheckHoleOpen judges from that
 * list whether a screw fits.
 */
#include "board/Hole.h"

#include <algorithm>

#include "board/SpriteTables.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "state/GameConstants.h"

namespace {
// Hole markers within this distance of the hole (strictly) line up with it.
constexpr float kAligned = 0.05f;
}  // namespace

void Hole::Start() {
    if (auto* overlay = gameObject().GetChild(0)) overlay->SetActive(locked);
    SetJointBody();
    screwAvailable = false;
}

void Hole::OnEnable() {
    if (holeSprite && GameConstants::isDailyLevel) SetHoleColor();
}

void Hole::SetHoleColor() {
    auto sprite = SpriteTables::HoleDaily(holeColor);
    // A colour outside the enum leaves both tint and sprite as they were.
    if (!DailySpriteIndex(holeColor)) return;
    holeSprite->color = {1, 1, 1, 1};
    if (sprite) holeSprite->sprite = *sprite;
}

void Hole::Init() {
    screwAvailable = true;
    if (auto* c = collider()) c->SetTrigger(false);
}

bool Hole::CheckHoleOpen() {
    int count = 0;
    for (pf::Rigidbody2D* body : barToAttach) count += AlignedMarkers(body->gameObject());
    // The sum of aligned markers must equal the number of planks. With no planks 0 == 0 counts as
    // open; two planks with one drilled hole in line give 1 against 2, so the hole is closed.
    return count == static_cast<int>(barToAttach.size());
}

int Hole::AlignedMarkers(const pf::GameObject& plank) const {
    int count = 0;
    pf::Vec3 here = gameObject().position();
    for (int i = 0; i < plank.childCount(); ++i)
        if (pf::Distance(plank.GetChild(i)->position(), here) < kAligned) ++count;
    return count;
}

std::vector<pf::HingeJoint2D*> Hole::HingeJoints() const {
    return engine().physics().JointsOf(gameObject());
}

void Hole::SetJointBody() {
    joint = HingeJoints();
    for (pf::HingeJoint2D* j : joint) {
        pf::Rigidbody2D* body = j->connectedBody();
        // A plank held by several joints is listed once, since a second entry would raise the
        // count CheckHoleOpen compares with.
        if (body && std::find(barToAttach.begin(), barToAttach.end(), body) == barToAttach.end())
            barToAttach.push_back(body);
    }
}

void Hole::DetachJointBody() {
    joint = HingeJoints();
    for (pf::HingeJoint2D* j : joint) engine().Destroy(*j);
    joint.clear();
    // As a trigger again, the emptied hole hears of the planks over it through OnTriggerStay2D.
    if (auto* c = collider()) c->SetTrigger(true);
}

void Hole::DestroyAllJoints() {
    for (pf::HingeJoint2D* j : HingeJoints()) engine().Destroy(*j);
}

pf::HingeJoint2D& Hole::AddJoint(pf::Rigidbody2D& body) {
    return gameObject().AddComponent<pf::HingeJoint2D>(&body);
}

void Hole::UnlockHole() {
    if (auto* overlay = gameObject().GetChild(0)) overlay->SetActive(false);
    locked = false;
}

void Hole::OnTriggerEnter2D(pf::Collider2D& other) {
    if (!other.gameObject().CompareTag("Bar")) return;
    // The list starts over when a plank enters or leaves; OnTriggerStay2D then adds back those
    // still overlapping.
    barToAttach.clear();
}

void Hole::OnTriggerStay2D(pf::Collider2D& other) {
    if (locked || !other.gameObject().CompareTag("Bar")) return;
    pf::Rigidbody2D* body = other.attachedRigidbody();
    if (body && std::find(barToAttach.begin(), barToAttach.end(), body) == barToAttach.end())
        barToAttach.push_back(body);
}

void Hole::OnTriggerExit2D(pf::Collider2D& other) {
    if (!other.gameObject().CompareTag("Bar")) return;
    barToAttach.clear();
}
