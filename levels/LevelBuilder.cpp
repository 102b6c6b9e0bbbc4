/*
 * Builds the object tree of a level under one root and lists its pieces in the root's LevelData.
 * The order of the build carries the references: planks leave their bodies in a map by id, holes
 * look these up for their hinge joints and enter a second map, and screws find their hole there.
 * An id that names nothing makes std::map::at throw. The root stays inactive throughout, and the
 * caller activates it once the tree is whole.
 */
#include "levels/LevelBuilder.h"

#include <cstdio>
#include <map>
#include <set>

#include "board/DogView.h"
#include "board/Hole.h"
#include "board/InnerHole.h"
#include "board/InnerScrew.h"
#include "board/LevelData.h"
#include "board/LiftMark.h"
#include "board/LockView.h"
#include "board/Screw.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Holes and hole markers share z = 0: alignment is measured in three dimensions. For the point query
// (smaller z is nearer the camera) the tap targets sit in front, a screw's before its hole's, so a tap
// reaches the piece the player sees on top.
constexpr float kBoardZ = 0.5f;
constexpr float kPlankZ = 0.0f;
constexpr float kHoleZ = 0.0f;
// Relative to the parent: a hole's tap target lies at z -0.2 and a screw's at zOffset.z - 0.2, so
// the screw's is in front only while zOffset.z is negative.
constexpr float kTapZ = -0.2f;

// Drawing order (higher in front): board, holes and their locks, planks, screws and their overlays, and
// the padlock badges on screws that rest in locked holes.
constexpr int kBoardOrder = 0, kHoleOrder = 5, kLockOrder = 6, kPlankOrder = 10, kScrewOrder = 100,
              kLockBadgeOrder = 900;
// The mark at a lifted screw's hole: over every plank, under every screw.
constexpr int kLiftMarkOrder = kScrewOrder - 1;

pf::ShapeDef Circle(float r) {
    pf::ShapeDef s;
    s.kind = pf::ShapeKind::Circle;
    s.radius = r;
    return s;
}

pf::ShapeDef Box(pf::Vec2 size) {
    pf::ShapeDef s;
    s.size = size;
    return s;
}

}  // namespace

// A 3 by 0.6 plank with markers at (-1, 0) and (1, 0) is named
// "plank/3.00,0.60/-1.00,0.00;1.00,0.00". Planks that agree to two decimals share a name, and the
// format and marker order are part of what the art is found by.
std::string PlankSpriteName(const PlankDef& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "plank/%.2f,%.2f/", p.size.x, p.size.y);
    std::string name = buf;
    for (size_t i = 0; i < p.markers.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%.2f,%.2f", i ? ";" : "", p.markers[i].x, p.markers[i].y);
        name += buf;
    }
    return name;
}

pf::GameObject& InstantiateLevel(pf::Engine& engine, const LevelLayout& layout) {
    pf::GameObject& root = engine.CreateObject("Level:" + layout.name);
    // Switched off before any component is added, so that no piece runs its enable moment while
    // the tree is half built.
    root.SetActive(false);
    auto& data = root.AddComponent<LevelData>();
    data.levelTime = layout.levelTime;

    if (layout.boardSprite) {
        pf::GameObject& board = root.CreateChild("Board");
        board.SetLocalPosition({layout.boardPosition.x, layout.boardPosition.y, kBoardZ});
        data.board =
            &board.AddComponent<pf::SpriteRenderer>(*layout.boardSprite, layout.boardSize, kBoardOrder);
        board.AddComponent<pf::Collider2D>(Box(layout.boardSize), pf::PhysicsLayer::Piece, false);
    }

    std::map<std::string, pf::Rigidbody2D*> bodies;
    for (size_t i = 0; i < layout.planks.size(); ++i) {
        const PlankDef& p = layout.planks[i];
        pf::GameObject& plank = root.CreateChild("Plank_" + p.id);
        plank.SetTag("Bar");
        plank.SetLocalPosition({p.position.x, p.position.y, kPlankZ});
        plank.SetLocalEulerAngles({0, 0, p.rotation});
        auto& rb = plank.AddComponent<pf::Rigidbody2D>(pf::BodyType::Dynamic);
        rb.angularDamping = kPlankAngularDamping;
        bodies[p.id] = &rb;
        pf::ShapeDef shape = Box(p.size);
        // The polygon replaces only the collider's outline; the sprite and its name still use
        // p.size.
        if (!p.polygon.empty()) {
            shape.kind = pf::ShapeKind::Polygon;
            shape.points = p.polygon;
        }
        plank.AddComponent<pf::Collider2D>(shape, pf::PhysicsLayer::Plank, false);
        // Later planks are drawn over earlier ones: index 3 gets order 13. They stay under the
        // lift mark's 99 as long as the index is below 89.
        plank.AddComponent<pf::SpriteRenderer>(PlankSpriteName(p), p.size, kPlankOrder + static_cast<int>(i));
        // Markers are children of the plank, in its own coordinates, so they move and turn with
        // it.
        for (size_t m = 0; m < p.markers.size(); ++m)
            plank.CreateChild("Marker" + std::to_string(m))
                .SetLocalPosition({p.markers[m].x, p.markers[m].y, 0});
        data.allPlanks.push_back(&plank);
    }

    std::map<std::string, Hole*> holes;
    std::set<std::string> screwed;
    // Gathered before the holes are made, because each hole's collider needs to know whether a
    // screw starts in it, and the screws themselves are built later.
    for (auto& s : layout.screws) screwed.insert(s.hole);
    for (const HoleDef& h : layout.holes) {
        pf::GameObject& obj = root.CreateChild("Hole_" + h.id);
        obj.SetLocalPosition({h.position.x, h.position.y, kHoleZ});
        obj.AddComponent<pf::Rigidbody2D>(pf::BodyType::Static);
        // The last argument is the trigger flag: a hole without a screw starts as a trigger, an
        // occupied one does not.
        obj.AddComponent<pf::Collider2D>(Circle(kHoleRadius), pf::PhysicsLayer::Hole, !screwed.count(h.id));
        auto& hole = obj.AddComponent<Hole>();
        hole.locked = h.locked;
        hole.holeColor = h.color;
        hole.holeSprite = &obj.AddComponent<pf::SpriteRenderer>("hole", pf::Vec2{0.56f, 0.56f}, kHoleOrder);
        // Made for unlocked holes too, with only its active state following h.locked. This keeps
        // the lock at child 0 and the tap target at child 1 for every hole, so the order of
        // creation matters.
        pf::GameObject& lock = obj.CreateChild("Lock");
        lock.AddComponent<pf::SpriteRenderer>("lock", pf::Vec2{0.6f, 0.6f}, kLockOrder);
        lock.AddComponent<LockView>();
        pf::GameObject& badge = lock.CreateChild("LockBadge");
        badge.SetLocalPosition({0.2f, -0.2f, 0});
        badge.AddComponent<pf::SpriteRenderer>("lock", pf::Vec2{0.36f, 0.36f}, kLockBadgeOrder);
        badge.SetActive(false);
        lock.SetActive(h.locked);
        pf::GameObject& tap = obj.CreateChild("Tap");
        tap.SetTag("InnerHole");
        tap.SetLocalPosition({0, 0, kTapZ});
        tap.AddComponent<pf::Collider2D>(Circle(kHoleTapRadius), pf::PhysicsLayer::Piece, false);
        tap.AddComponent<InnerHole>();
        // One joint per pinned plank, so a hole whose screw holds two planks gets two. The bodies
        // must exist by now, which is why planks are built first.
        for (auto& pin : h.pins) obj.AddComponent<pf::HingeJoint2D>(bodies.at(pin));
        holes[h.id] = &hole;
        data.allHoles.push_back(&obj);
    }

    for (size_t i = 0; i < layout.screws.size(); ++i) {
        const ScrewDef& s = layout.screws[i];
        Hole* hole = holes.at(s.hole);
        pf::GameObject& obj = root.CreateChild("Screw_" + s.id);
        // Hole and screw are both direct children of the root, so the hole's local position can be
        // used as it is.
        obj.SetLocalPosition(hole->gameObject().localPosition() + s.zOffset);
        obj.AddComponent<pf::Collider2D>(Circle(kScrewRadius), pf::PhysicsLayer::Piece, false);
        // Steps of 4 keep the three sprites of one screw together: the first screw uses 100 to
        // 102, the second 104 to 106. The lock badges at 900 stay above them up to index 199,
        // whose highlight has 898.
        int order = kScrewOrder + 4 * static_cast<int>(i);
        auto& top = obj.AddComponent<pf::SpriteRenderer>("screw/0", pf::Vec2{0.56f, 0.56f}, order);
        auto& anim = obj.AddComponent<pf::Animator>();
        auto& screw = obj.AddComponent<Screw>();
        screw.Zoffset = s.zOffset;
        screw.screwHole = hole;
        screw.screwColor = s.color;
        screw.screwTop = &top;
        screw.screwAnim = &anim;
        // Inner, Highlight and Tap must be created in this order, because they are known by child
        // index 0 to 2.
        pf::GameObject& inner = obj.CreateChild("Inner");
        screw.screwInner =
            &inner.AddComponent<pf::SpriteRenderer>("screw_inner/0", pf::Vec2{0.3f, 0.3f}, order + 1);
        pf::GameObject& glow = obj.CreateChild("Highlight");
        glow.AddComponent<pf::SpriteRenderer>("highlight", pf::Vec2{0.9f, 0.9f}, order + 2);
        glow.SetActive(false);
        pf::GameObject& tap = obj.CreateChild("Tap");
        tap.SetTag("InnerScrew");
        tap.SetLocalPosition({0, 0, kTapZ});
        tap.AddComponent<pf::Collider2D>(Circle(kScrewTapRadius), pf::PhysicsLayer::Piece, false);
        tap.AddComponent<InnerScrew>();
        data.allScrews.push_back(&obj);
    }

    pf::GameObject& liftMark = root.CreateChild("LiftMark");
    liftMark.AddComponent<LiftMark>().mark =
        &liftMark.AddComponent<pf::SpriteRenderer>("lift_mark", pf::Vec2{0.78f, 0.78f}, kLiftMarkOrder);

    if (layout.hasDog) {
        pf::GameObject& dog = root.CreateChild("Dog");
        dog.SetLocalPosition({layout.dogPosition.x, layout.dogPosition.y, 0.3f});
        // Set only for a layout with a dog, so users of the animator must allow for its absence,
        // as GameManager::FreeDog does.
        data.animator = &dog.AddComponent<pf::Animator>();
        // Orders 2 and 3 put the dog behind its cage, and both above the board (0) and below the
        // holes (5).
        dog.AddComponent<pf::SpriteRenderer>("dog", pf::Vec2{1.6f, 1.6f}, 2);
        pf::GameObject& cage = dog.CreateChild("Cage");
        cage.AddComponent<pf::SpriteRenderer>("cage", pf::Vec2{1.9f, 1.9f}, 3);
        dog.AddComponent<DogView>();
    }
    if (layout.hasWinParticle) {
        pf::GameObject& fx = root.CreateChild("WinParticle");
        fx.SetLocalPosition({layout.winParticlePosition.x, layout.winParticlePosition.y, 0});
        data.winParticle = &fx.AddComponent<pf::ParticleSystem>("win", 1.6f);
    }
    return root;
}
