/*
 * Keeps a tree of objects in which each parent owns its children and each object its components.
 * Poses are stored relative to the parent, and world values are computed on demand by walking up
 * the parents. The public transform setters end in OnTransformSet, which informs the engine and
 * physics. Whether an object is active in the hierarchy is cached instead, so changes are pushed
 * down the tree before any component hears of them.
 */
#include "platform/scene/GameObject.h"

#include <cmath>

#include "platform/scene/Engine.h"

namespace pf {

namespace {
Vec2 Rotate(Vec2 v, float deg) {
    float r = deg * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
GameObject::~GameObject() = default;

// Works from the top down, because each child reads the flag its parent has just stored.
void GameObject::RefreshHierarchyFlag() {
    activeInHierarchy_ = active_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& ch : children_) ch->RefreshHierarchyFlag();
}

void GameObject::SetActive(bool on) {
    if (active_ == on || destroyed_) return;
    bool was = activeInHierarchy();
    active_ = on;
    RefreshHierarchyFlag();
    bool now = activeInHierarchy();
    // Runs after the whole subtree's flags are refreshed, since ActivateComponent tests them.
    // Under an inactive parent both values are false, so no moment is called.
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Index loops: a moment may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The pointer stays good if a moment adds components: the vector may move its unique_ptrs,
        // but not the components they own.
        Component* c = components_[i].get();
        if (nowActive)
            engine_->ActivateComponent(*c);
        else
            engine_->DeactivateComponent(*c);
    }
    // An inactive child stays inactive whatever its parent does (this object's own flag has just changed,
    // so it is tested on the children only).
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->PropagateActivation(nowActive);
}

float GameObject::worldRotationZ() const {
    float z = localEuler_.z;
    for (const GameObject* p = parent_; p; p = p->parent_) z += p->localEuler_.z;
    return z;
}

// Recurses through position() up to the root. With this object at (2, 3) turned by 90 degrees,
// local (1, 0) becomes (0, 1) and lands at (2, 4).
Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p = position();
    Vec2 r = Rotate(local.xy(), worldRotationZ());
    return {p.x + r.x, p.y + r.y, p.z + local.z};
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = position();
    // Undoes TransformPoint in reverse order, first the shift and then the turn: (2, 4) gives (0,
    // 1), then (1, 0).
    Vec2 r = Rotate({world.x - p.x, world.y - p.y}, -worldRotationZ());
    return {r.x, r.y, world.z - p.z};
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->TransformPoint(localPos_) : localPos_;
}

void GameObject::SetPosition(Vec3 world) {
    localPos_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    OnTransformSet();
}

void GameObject::SetLocalPosition(Vec3 p) {
    localPos_ = p;
    OnTransformSet();
}

Vec3 GameObject::eulerAngles() const {
    Vec3 e = localEuler_;
    for (const GameObject* p = parent_; p; p = p->parent_) e = e + p->localEuler_;
    return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

void GameObject::SetEulerAngles(Vec3 world) {
    Vec3 parentE;
    for (const GameObject* p = parent_; p; p = p->parent_) parentE = parentE + p->localEuler_;
    // The difference is stored as it is, so a world angle of 10 under a parent at 30 becomes -20.
    localEuler_ = world - parentE;
    OnTransformSet();
}

void GameObject::SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    OnTransformSet();
}

// Skips OnTransformSet, so a pose that comes from physics is not reported back to it as a move.
// World z is kept, as are the x and y angles.
void GameObject::SetPoseFromPhysics(float x, float y, float rotZ) {
    Vec3 world{x, y, position().z};
    localPos_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    float parentZ = parent_ ? parent_->worldRotationZ() : 0;
    localEuler_.z = rotZ - parentZ;
}

void GameObject::OnTransformSet() {
    engine_->BumpTransformEpoch();
    engine_->physics().OnObjectMoved(*this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index].get();
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    // Destroyed children stay listed until the engine collects them, so they are passed over here.
    for (auto& c : children_)
        if (!c->destroyed_ && c->name_ == childName) return c.get();
    return nullptr;
}

GameObject* GameObject::FindDeep(const std::string& objName) {
    if (!destroyed_ && name_ == objName) return this;
    for (auto& c : children_)
        if (auto* f = c->FindDeep(objName)) return f;
    return nullptr;
}

GameObject& GameObject::CreateChild(const std::string& childName) {
    auto child = std::make_unique<GameObject>(*engine_, childName);
    child->parent_ = this;
    // Copied at once so that components attached to the new child can be activated immediately.
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return *children_.back();
}

const std::vector<Component*>& GameObject::RebuildStayHandlers() {
    stayDirty_ = false;
    stayHandlers_.clear();
    for (auto& c : components_)
        if (!c->skip_.stay) stayHandlers_.push_back(c.get());
    return stayHandlers_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    stayDirty_ = true;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Registration assigns the serial by which activation sorts the component into the step lists,
    // so it must come first. Activation also needs the object pointer set above.
    engine_->RegisterComponent(*raw);
    if (activeInHierarchy()) engine_->ActivateComponent(*raw);
}

}  // namespace pf
