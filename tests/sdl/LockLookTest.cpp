// Locks as a player sees them, in pixels of the real renderer: a locked hole against the same board
// with its lock opened. The lock shows on a bare board and through a plank's drilled hole, stays hidden
// under solid wood, and a screw resting in a locked hole carries a padlock badge that goes when the
// screw is lifted.
#include <cmath>

#include "art/ArtSources.h"
#include "board/LockView.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/Screenshot.h"
#include "tests/board/BoardFixture.h"
#include "tests/sdl/SdlTestSupport.h"

namespace {

// p1 has a drilled hole over the locked l1; p2 is solid wood over the locked l2; l3 is bare; s5 rests
// in the locked l4.
const char* kLocks = R"({
 "planks": [{"id": "p1", "position": [0, 1.5], "size": [3.4, 0.6], "markers": [[-1.4, 0], [1.4, 0], [0, 0]]},
            {"id": "p2", "position": [0, -0.5], "size": [3.4, 0.6], "markers": [[-1.4, 0], [1.4, 0]]}],
 "holes": [{"id": "h1", "position": [-1.4, 1.5], "pins": ["p1"]}, {"id": "h2", "position": [1.4, 1.5], "pins": ["p1"]},
           {"id": "l1", "position": [0, 1.5], "locked": true},
           {"id": "h3", "position": [-1.4, -0.5], "pins": ["p2"]}, {"id": "h4", "position": [1.4, -0.5], "pins": ["p2"]},
           {"id": "l2", "position": [0, -0.5], "locked": true},
           {"id": "l3", "position": [-1.2, -2.5], "locked": true}, {"id": "l4", "position": [1.2, -2.5], "locked": true},
           {"id": "h6", "position": [-2, 3]}],
 "screws": [{"id": "s1", "hole": "h1"}, {"id": "s2", "hole": "h2"}, {"id": "s3", "hole": "h3"},
            {"id": "s4", "hole": "h4"}, {"id": "s5", "hole": "l4"}]})";

class LockLook : public BoardFixture {
  protected:
    LockLook() { sdltest::UseDummyDrivers(); }
    pf::RgbaImage Picture() {
        pf::OffscreenRenderer r(pf::art::Sprites());
        EXPECT_TRUE(r.ok()) << r.error();
        pf::RgbaImage img;
        r.Draw(pf::BuildDrawList(engine));
        r.ReadPixels(img);
        return img;
    }
    // Mean colour difference of two pictures in a disc of `radius` pixels around a world point.
    float Difference(const pf::RgbaImage& a, const pf::RgbaImage& b, pf::Vec2 world, float radius = 12) {
        pf::Vec2 c = engine.input().camera().WorldToScreen({world.x, world.y, 0});
        float sum = 0;
        int n = 0;
        for (int y = int(c.y - radius); y <= int(c.y + radius); ++y)
            for (int x = int(c.x - radius); x <= int(c.x + radius); ++x) {
                if (std::hypot(x - c.x, y - c.y) > radius) continue;
                sdltest::Rgb p = sdltest::At(a, x, y), q = sdltest::At(b, x, y);
                sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
                ++n;
            }
        return n ? sum / n : 0;
    }
    void UnlockAll() {
        for (const char* id : {"l1", "l2", "l3", "l4"}) HoleNamed(id).UnlockHole();
        Frames(1);
    }
};

TEST_F(LockLook, LocksShowOnTheBoardAndThroughDrilledHolesButNotThroughWood) {
    Play(kLocks);
    pf::RgbaImage locked = Picture();
    UnlockAll();
    pf::RgbaImage open = Picture();
    EXPECT_GT(Difference(locked, open, {-1.2f, -2.5f}), 0.3f) << "bare board";
    EXPECT_GT(Difference(locked, open, {0, 1.5f}, 8), 0.3f) << "through p1's drilled hole";
    EXPECT_LT(Difference(locked, open, {0, -0.5f}), 0.01f) << "under p2's solid wood";
}

TEST_F(LockLook, AScrewInALockedHoleCarriesABadgeUntilItIsLifted) {
    Play(kLocks);
    Frames(1);
    auto& view = *HoleNamed("l4").gameObject().GetChild(0)->GetComponent<LockView>();
    EXPECT_TRUE(view.badgeShown());
    EXPECT_FALSE(HoleNamed("l3").gameObject().GetChild(0)->GetComponent<LockView>()->badgeShown());
    const pf::Vec2 badge{1.2f + 0.2f, -2.5f - 0.2f};
    pf::RgbaImage withBadge = Picture();

    TapScrew("s5");
    Frames(1);
    EXPECT_FALSE(view.badgeShown()) << "the screw is in the air";
    pf::RgbaImage lifted = Picture();
    EXPECT_GT(Difference(withBadge, lifted, badge, 6), 0.3f);

    TapScrew("s5");  // put back down: the badge returns
    Frames(1);
    EXPECT_TRUE(view.badgeShown());
    UnlockAll();
    EXPECT_FALSE(HoleNamed("l4").gameObject().GetChild(0)->activeInHierarchy()) << "unlocked: no lock at all";
}

}  // namespace
