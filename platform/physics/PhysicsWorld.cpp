#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <unordered_map>

#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace pf {

namespace {

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

uint16_t MaskOf(PhysicsLayer layer) {
    switch (layer) {
        case PhysicsLayer::Plank:
            return uint16_t(PhysicsLayer::Hole) | uint16_t(PhysicsLayer::Area);
        case PhysicsLayer::Hole:
            return uint16_t(PhysicsLayer::Plank);
        case PhysicsLayer::Area:
            return uint16_t(PhysicsLayer::Plank);
        case PhysicsLayer::Piece:
            return 0;
    }
    return 0;
}

// Layers decide who sees whom; on top, two solid fixtures never make a contact, so nothing ever pushes
// anything (a hole turning solid under its pinned planks must not shove them).
class Filter : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!a->IsSensor() && !b->IsSensor()) return false;
        const b2Filter& fa = a->GetFilterData();
        const b2Filter& fb = b->GetFilterData();
        return (fa.maskBits & fb.categoryBits) != 0 && (fb.maskBits & fa.categoryBits) != 0;
    }
};

struct Event {
    Collider2D* a;
    Collider2D* b;
    bool begin;
};

bool IsSensor(const Collider2D* c) {
    return c->fixture() && static_cast<const b2Fixture*>(c->fixture())->IsSensor();
}

// Two colliders that touch, one of them a trigger: stay is reported from `trigger` to `other` and back.
// A pair of two triggers is reported once, from the one made first.
struct TouchingPair {
    Collider2D* trigger;
    Collider2D* other;
    bool operator<(const TouchingPair& o) const {
        if (trigger->serial() != o.trigger->serial()) return trigger->serial() < o.trigger->serial();
        return other->serial() < o.other->serial();
    }
};

TouchingPair MakePair(Collider2D* a, Collider2D* b) {
    bool sa = IsSensor(a), sb = IsSensor(b);
    if (sa && (!sb || a->serial() < b->serial())) return {a, b};
    return {b, a};
}

// The touching pairs, kept in creation order of the trigger, then of the other collider.
class TouchingPairs {
  public:
    void Add(Collider2D* a, Collider2D* b) {
        TouchingPair p = MakePair(a, b);
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), p);
        if (it == pairs_.end() || it->trigger != p.trigger || it->other != p.other) pairs_.insert(it, p);
    }
    void Remove(Collider2D* a, Collider2D* b) {
        for (TouchingPair p : {TouchingPair{a, b}, TouchingPair{b, a}}) {
            auto it = std::lower_bound(pairs_.begin(), pairs_.end(), p);
            if (it != pairs_.end() && it->trigger == p.trigger && it->other == p.other) {
                pairs_.erase(it);
                return;
            }
        }
    }
    // Every pair with `c` in it; with `keep`, they are sorted in again (its trigger flag changed).
    void Drop(Collider2D* c, bool keep) {
        std::vector<TouchingPair> mine;
        std::erase_if(pairs_, [&](const TouchingPair& p) {
            if (p.trigger != c && p.other != c) return false;
            mine.push_back(p);
            return true;
        });
        if (keep)
            for (auto& p : mine) Add(p.trigger, p.other);
    }
    const std::vector<TouchingPair>& pairs() const { return pairs_; }

  private:
    std::vector<TouchingPair> pairs_;
};

// Records trigger begin and end during the step; they are delivered after it, never inside. Keeps the
// touching pairs up to date on the way, which is all the stay reports need.
class Listener : public b2ContactListener {
  public:
    std::vector<Event> events;
    TouchingPairs touching;
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }

  private:
    void Record(b2Contact* c, bool begin) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        // A fixture that just turned solid ends its contacts quietly: its trigger events have stopped.
        bool trigger = fa->IsSensor() || fb->IsSensor();
        if (begin) {
            if (!trigger) return;
            touching.Add(a, b);
        } else {
            touching.Remove(a, b);
            if (!trigger) return;
        }
        events.push_back({a, b, begin});
    }
};

// Enter (begin) or exit to every component of `target` that handles it.
void Deliver(GameObject& target, Collider2D& other, bool begin) {
    if (target.destroyed()) return;
    // Index loop: a handler may add components.
    auto& comps = target.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (begin) {
            if (!c->skip_.enter && c->isActiveAndEnabled()) c->OnTriggerEnter2D(other);
        } else if (!c->skip_.exit && c->isActiveAndEnabled()) {
            c->OnTriggerExit2D(other);
        }
    }
}

// Every step, for every touching pair: only the components of `target` that handle stay (most objects
// have none). The handlers all sit on `target`, so being active and enabled reads off the two of them.
inline void DeliverStay(GameObject& target, Collider2D& other) {
    if (target.destroyed()) return;
    const auto& handlers = target.StayHandlers();
    for (size_t i = 0; i < handlers.size(); ++i) {
        Component* h = handlers[i];
        if (h->enabled() && !h->destroyed() && target.activeInHierarchy()) h->OnTriggerStay2D(other);
    }
}

inline bool Live(Collider2D* c) {
    return c && c->fixture() && !c->gameObject().destroyed();
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Vec2 g) : world(b2Vec2(g.x, g.y)) {
        world.SetContactFilter(&filter);
        world.SetContactListener(&listener);
    }
    b2World world;
    Filter filter;
    Listener listener;
    std::vector<Collider2D*> followers;  // colliders on static or kinematic bodies that follow objects
    std::vector<Rigidbody2D*> dynamics;  // bodies that drive their objects
    std::vector<HingeJoint2D*> joints;   // live joints, creation order
    uint64_t syncedEpoch = 0;
    std::vector<TouchingPair> stayScratch;
    std::vector<Event> eventScratch;
};

PhysicsWorld::PhysicsWorld(Engine& engine, Vec2 gravity)
    : impl_(std::make_unique<Impl>(gravity)), engine_(engine) {}
PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::Advance(float gameDelta) {
    if (gameDelta <= 0) return 0;
    accumulator_ += gameDelta;
    int n = 0;
    // A small tolerance so that 1/60 s frames give the expected step counts despite rounding.
    while (accumulator_ + 1e-6f >= kFixedStep) {
        accumulator_ -= kFixedStep;
        Step();
        ++n;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    return n;
}

void PhysicsWorld::Step() {
    SyncStaticBodies();
    impl_->world.Step(kFixedStep, 8, 3);
    ++steps_;
    // Dynamic bodies write their pose back to their objects (without re-entering the physics).
    for (Rigidbody2D* rb : impl_->dynamics) {
        auto* body = static_cast<b2Body*>(rb->handle_);
        if (!body || !body->IsAwake()) continue;
        const b2Vec2& p = body->GetPosition();
        rb->gameObject().SetPoseFromPhysics(p.x, p.y, body->GetAngle() * kRadToDeg);
    }
    DeliverEvents();
}

void PhysicsWorld::DeliverEvents() {
    // Swapped with a kept buffer: no allocation per step, and a handler's world changes record afresh.
    auto& events = impl_->eventScratch;
    events.clear();
    events.swap(impl_->listener.events);
    for (auto& e : events) {
        if (!Live(e.a) || !Live(e.b)) continue;
        Deliver(e.a->gameObject(), *e.b, e.begin);
        if (Live(e.a) && Live(e.b)) Deliver(e.b->gameObject(), *e.a, e.begin);
    }
    // Stay: every touching pair, resting bodies included, as it stands after enter and exit went out (a
    // handler there may have turned a trigger solid). Copied: a stay handler may change the pairs.
    auto& pairs = impl_->stayScratch;
    pairs.clear();
    for (const TouchingPair& p : impl_->listener.touching.pairs())
        if (IsSensor(p.trigger)) pairs.push_back(p);
    for (const TouchingPair& p : pairs) {
        if (!Live(p.trigger) || !Live(p.other)) continue;
        DeliverStay(p.trigger->gameObject(), *p.other);
        if (Live(p.trigger) && Live(p.other)) DeliverStay(p.other->gameObject(), *p.trigger);
    }
}

void PhysicsWorld::SyncStaticBodies() {
    uint64_t epoch = engine_.transformEpoch();
    if (epoch == impl_->syncedEpoch) return;
    impl_->syncedEpoch = epoch;
    for (Collider2D* c : impl_->followers) {
        auto* fx = static_cast<b2Fixture*>(c->fixture_);
        if (!fx) continue;
        b2Body* body = fx->GetBody();
        GameObject& o = c->gameObject();
        Vec3 p = o.position();
        float a = o.worldRotationZ() * kDegToRad;
        const b2Vec2& bp = body->GetPosition();
        if (bp.x != p.x || bp.y != p.y || body->GetAngle() != a) body->SetTransform(b2Vec2(p.x, p.y), a);
    }
}

PointHit PhysicsWorld::QueryPoint(Vec2 wp) {
    SyncStaticBodies();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        std::vector<Collider2D*> hits;
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(p)) hits.push_back(ColliderOf(f));
            return true;
        }
    } q;
    q.p = b2Vec2(wp.x, wp.y);
    b2AABB box;
    box.lowerBound = b2Vec2(wp.x - 0.001f, wp.y - 0.001f);
    box.upperBound = b2Vec2(wp.x + 0.001f, wp.y + 0.001f);
    impl_->world.QueryAABB(&q, box);
    // Tree order is arbitrary: the front-most (smallest world z) wins; on a tie the deeper object
    // (a tap target child) wins, then the later collider.
    auto depthOf = [](const GameObject& o) {
        int d = 0;
        for (auto* p = o.parent(); p; p = p->parent()) ++d;
        return d;
    };
    Collider2D* best = nullptr;
    float bestZ = 0;
    int bestDepth = 0;
    for (Collider2D* c : q.hits) {
        if (!Live(c)) continue;
        float z = c->gameObject().position().z;
        int d = depthOf(c->gameObject());
        if (!best || z < bestZ - 1e-6f || (std::abs(z - bestZ) <= 1e-6f && d >= bestDepth)) {
            best = c;
            bestZ = z;
            bestDepth = d;
        }
    }
    return {best, wp};
}

std::vector<HingeJoint2D*> PhysicsWorld::JointsOf(const GameObject& owner) const {
    std::vector<HingeJoint2D*> out;
    for (HingeJoint2D* j : impl_->joints)
        if (&j->gameObject() == &owner && j->joint_) out.push_back(j);
    return out;
}

void PhysicsWorld::CreateBody(Rigidbody2D& rb) {
    if (rb.handle_) return;
    GameObject& o = rb.gameObject();
    b2BodyDef def;
    def.type = rb.type_ == BodyType::Dynamic     ? b2_dynamicBody
               : rb.type_ == BodyType::Kinematic ? b2_kinematicBody
                                                 : b2_staticBody;
    Vec3 p = o.position();
    def.position.Set(p.x, p.y);
    def.angle = o.worldRotationZ() * kDegToRad;
    def.gravityScale = rb.gravityScale;
    def.angularDamping = rb.angularDamping;
    def.linearDamping = rb.linearDamping;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.handle_ = impl_->world.CreateBody(&def);
    if (rb.type_ == BodyType::Dynamic) impl_->dynamics.push_back(&rb);
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb) {
    if (!rb.handle_) return;
    auto* body = static_cast<b2Body*>(rb.handle_);
    if (closing_) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (auto* c = ColliderOf(f)) {
                c->fixture_ = nullptr;
                c->attached_ = nullptr;
            }
        for (b2JointEdge* je = body->GetJointList(); je; je = je->next)
            if (auto* hj = reinterpret_cast<HingeJoint2D*>(je->joint->GetUserData().pointer))
                hj->joint_ = nullptr;
        rb.handle_ = nullptr;
        return;
    }
    // Colliders on this body lose their fixtures with it (collected first: destroying unlinks them).
    std::vector<Collider2D*> colliders;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (auto* c = ColliderOf(f)) colliders.push_back(c);
    for (Collider2D* c : colliders) DestroyFixture(*c);
    // Joints to or from this body go with it.
    for (b2JointEdge* je = body->GetJointList(); je;) {
        b2JointEdge* next = je->next;  // saved before the joint goes
        if (auto* hj = reinterpret_cast<HingeJoint2D*>(je->joint->GetUserData().pointer)) DestroyJoint(*hj);
        je = next;
    }
    impl_->world.DestroyBody(body);
    rb.handle_ = nullptr;
    std::erase(impl_->dynamics, &rb);
}

void PhysicsWorld::CreateFixture(Collider2D& c) {
    if (c.fixture_) return;
    GameObject& o = c.gameObject();
    Rigidbody2D* rb = o.GetComponent<Rigidbody2D>();
    b2Body* body = nullptr;
    if (rb && rb->isActiveAndEnabled()) {
        CreateBody(*rb);
        body = static_cast<b2Body*>(rb->handle_);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vec3 p = o.position();
        def.position.Set(p.x, p.y);
        def.angle = o.worldRotationZ() * kDegToRad;
        body = impl_->world.CreateBody(&def);
        c.ownBody_ = body;
    }
    b2PolygonShape poly;
    b2CircleShape circle;
    b2Shape* shape = &poly;
    const ShapeDef& s = c.shape_;
    if (s.kind == ShapeKind::Circle) {
        circle.m_radius = s.radius;
        circle.m_p.Set(s.offset.x, s.offset.y);
        shape = &circle;
    } else if (s.kind == ShapeKind::Polygon && s.points.size() >= 3) {
        std::vector<b2Vec2> pts;
        for (auto& p : s.points) pts.emplace_back(p.x + s.offset.x, p.y + s.offset.y);
        poly.Set(pts.data(), static_cast<int32>(std::min<size_t>(pts.size(), b2_maxPolygonVertices)));
    } else {
        poly.SetAsBox(s.size.x / 2, s.size.y / 2, b2Vec2(s.offset.x, s.offset.y), 0);
    }
    b2FixtureDef fd;
    fd.shape = shape;
    fd.isSensor = c.trigger_;
    fd.density = rb ? rb->density : 1.0f;
    fd.filter.categoryBits = static_cast<uint16_t>(c.layer_);
    fd.filter.maskBits = MaskOf(c.layer_);
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&fd);
    // Only while the fixture sits on that body: destroying the body takes the fixture, and this, with it.
    c.attached_ = c.ownBody_ ? nullptr : rb;
    if (body->GetType() != b2_dynamicBody) impl_->followers.push_back(&c);
}

void PhysicsWorld::DestroyFixture(Collider2D& c) {
    if (!c.fixture_) return;
    if (closing_) {
        c.fixture_ = c.ownBody_ = nullptr;
        c.attached_ = nullptr;
        return;
    }
    auto* fx = static_cast<b2Fixture*>(c.fixture_);
    b2Body* body = fx->GetBody();
    std::erase(impl_->followers, &c);
    auto& ev = impl_->listener.events;
    // Destroying the fixture may end contacts; their events would name a collider that is gone.
    body->DestroyFixture(fx);
    c.fixture_ = nullptr;
    c.attached_ = nullptr;
    std::erase_if(ev, [&](const Event& e) { return e.a == &c || e.b == &c; });
    impl_->listener.touching.Drop(&c, false);
    if (c.ownBody_) {
        impl_->world.DestroyBody(static_cast<b2Body*>(c.ownBody_));
        c.ownBody_ = nullptr;
    }
}

void PhysicsWorld::RefreshTrigger(Collider2D& c) {
    auto* fx = static_cast<b2Fixture*>(c.fixture_);
    if (!fx || fx->IsSensor() == c.trigger_) return;
    fx->SetSensor(c.trigger_);
    // Contacts are filtered again at the next step: turning solid ends them quietly, turning back into
    // a trigger begins them again (an enter).
    fx->Refilter();
    // Pairs for the touched proxies are otherwise only made at the end of the next step, which would
    // leave a one-step gap in the stay reports of a hole that just became a trigger again.
    const_cast<b2ContactManager&>(impl_->world.GetContactManager()).FindNewContacts();
    // Which side of a pair of two triggers reports may have changed.
    impl_->listener.touching.Drop(&c, true);
    WakeBodiesTouching(c);
}

void PhysicsWorld::WakeBodiesTouching(Collider2D& c) {
    auto* fx = static_cast<b2Fixture*>(c.fixture_);
    if (!fx) return;
    b2Body* body = fx->GetBody();
    body->SetAwake(true);
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    // Sleeping bodies that merely overlap (no contact yet) are woken by the broad-phase query.
    struct Wake : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            f->GetBody()->SetAwake(true);
            return true;
        }
    } wake;
    b2AABB box = fx->GetAABB(0);
    impl_->world.QueryAABB(&wake, box);
}

void PhysicsWorld::CreateJoint(HingeJoint2D& j) {
    if (j.joint_) return;
    GameObject& o = j.gameObject();
    Rigidbody2D* own = o.GetComponent<Rigidbody2D>();
    if (!own || !j.connectedBody_) return;
    CreateBody(*own);
    if (!j.connectedBody_->isActiveAndEnabled()) return;
    CreateBody(*j.connectedBody_);
    auto* a = static_cast<b2Body*>(own->handle_);
    auto* b = static_cast<b2Body*>(j.connectedBody_->handle_);
    if (!a || !b) return;
    Vec3 p = o.position();
    b2RevoluteJointDef def;
    def.Initialize(a, b, b2Vec2(p.x, p.y));
    // With the default false, Box2D drops the hole's sensor contact with the plank and reports an exit
    // while they still overlap.
    def.collideConnected = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.joint_ = impl_->world.CreateJoint(&def);
    j.anchor_ = {p.x, p.y};
    impl_->joints.push_back(&j);
    b->SetAwake(true);
}

void PhysicsWorld::DestroyJoint(HingeJoint2D& j) {
    if (!j.joint_) return;
    if (closing_) {
        j.joint_ = nullptr;
        return;
    }
    auto* joint = static_cast<b2Joint*>(j.joint_);
    joint->GetBodyB()->SetAwake(true);
    joint->GetBodyA()->SetAwake(true);
    j.joint_ = nullptr;
    std::erase(impl_->joints, &j);
    impl_->world.DestroyJoint(joint);
}

void PhysicsWorld::OnObjectMoved(GameObject& obj) {
    if (auto* rb = obj.GetComponent<Rigidbody2D>()) {
        if (auto* body = static_cast<b2Body*>(rb->handle_)) {
            Vec3 p = obj.position();
            body->SetTransform(b2Vec2(p.x, p.y), obj.worldRotationZ() * kDegToRad);
            // SetTransform does not wake a sleeping body.
            body->SetAwake(true);
        }
    }
}

Vec2 PhysicsWorld::BodyVelocity(const Rigidbody2D& rb) const {
    auto* b = static_cast<b2Body*>(rb.handle_);
    if (!b) return {};
    auto v = b->GetLinearVelocity();
    return {v.x, v.y};
}
void PhysicsWorld::SetBodyVelocity(Rigidbody2D& rb, Vec2 v) {
    if (auto* b = static_cast<b2Body*>(rb.handle_)) b->SetLinearVelocity(b2Vec2(v.x, v.y));
}
void PhysicsWorld::SetBodyGravityScale(Rigidbody2D& rb, float g) {
    if (auto* b = static_cast<b2Body*>(rb.handle_)) {
        b->SetGravityScale(g);
        b->SetAwake(true);
    }
}
float PhysicsWorld::BodyAngularVelocity(const Rigidbody2D& rb) const {
    auto* b = static_cast<b2Body*>(rb.handle_);
    return b ? b->GetAngularVelocity() : 0;
}
bool PhysicsWorld::BodyAwake(const Rigidbody2D& rb) const {
    auto* b = static_cast<b2Body*>(rb.handle_);
    return b && b->IsAwake();
}
void PhysicsWorld::WakeBody(Rigidbody2D& rb) {
    if (auto* b = static_cast<b2Body*>(rb.handle_)) b->SetAwake(true);
}
bool PhysicsWorld::TestPoint(const Collider2D& c, Vec2 p) const {
    auto* fx = static_cast<b2Fixture*>(c.fixture_);
    return fx && fx->TestPoint(b2Vec2(p.x, p.y));
}
int PhysicsWorld::bodyCount() const {
    return impl_->world.GetBodyCount();
}
int PhysicsWorld::jointCount() const {
    return impl_->world.GetJointCount();
}

}  // namespace pf
