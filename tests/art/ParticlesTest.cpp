// Particle kinds drawn from a burst's age: sparks spread and fade, confetti rises and falls, bursts end.
#include <gtest/gtest.h>

#include "art/Particles.h"

using namespace pf;
using namespace pf::art;

namespace {
// Checks the quads that ParticleQuads returns for a burst of a given kind, place, age and
// lifetime. Summarise reduces a list of quads to its count, mean height, mean alpha and greatest
// distance from the tap, so a test can compare two ages of one burst without knowing exact
// positions. The later tests only ask whether the list is empty, and whether two equal calls
// agree.
struct Summary {
    size_t count = 0;
    float meanY = 0, meanAlpha = 0, maxDistance = 0;
};

Summary Summarise(const std::vector<ParticleQuad>& quads, pf::Vec2 at) {
    Summary s;
    s.count = quads.size();
    for (auto& q : quads) {
        s.meanY += q.center.y;
        s.meanAlpha += q.color.a;
        s.maxDistance = std::max(s.maxDistance, std::hypot(q.center.x - at.x, q.center.y - at.y));
    }
    // An empty list keeps its zero means instead of dividing by zero.
    if (s.count) s.meanY /= s.count, s.meanAlpha /= s.count;
    return s;
}
}  // namespace

TEST(Particles, HitSparksSpreadFromTheTapAndFadeOut) {
    pf::Vec2 at{1, -2};
    Summary early = Summarise(ParticleQuads("hit", at, 0.05f, 0.6f), at);
    Summary late = Summarise(ParticleQuads("hit", at, 0.45f, 0.6f), at);
    ASSERT_GT(early.count, 5u);
    EXPECT_GT(late.maxDistance, early.maxDistance);
    EXPECT_LT(late.maxDistance, 1.0f) << "sparks stay near the tap";
    EXPECT_LT(late.meanAlpha, early.meanAlpha);
    for (auto& q : ParticleQuads("hit", at, 0.2f, 0.6f)) EXPECT_EQ(q.sprite.rfind("fx/", 0), 0u);
}

TEST(Particles, ConfettiIsThrownUpThenFalls) {
    pf::Vec2 at{0, -1};
    Summary rising = Summarise(ParticleQuads("win", at, 0.35f, 2.5f), at);
    Summary falling = Summarise(ParticleQuads("win", at, 2.2f, 2.5f), at);
    ASSERT_GT(rising.count, 30u);
    // World y grows upwards: with the burst at -1, the mean height has to be above 0 by 0.35 s.
    EXPECT_GT(rising.meanY, at.y + 1.0f);
    EXPECT_LT(falling.meanY, rising.meanY);
    EXPECT_LT(falling.meanAlpha, 0.5f) << "fading by the end";
}

TEST(Particles, BurstsEndAtTheirLifetimeAndUnknownKindsDrawNothing) {
    struct Case {
        const char* kind;
        float age, lifetime;
        bool any;
    };
    // The end is exclusive: "win" still draws at 2.49 of 2.5 but not at 2.5, and a negative age
    // draws nothing. A lifetime of 0 does not end the burst at once: "hit" still draws at 0.3 and
    // is gone by 0.7.
    const Case cases[] = {
        {"hit", 0, 0.6f, true},     {"hit", 0.6f, 0.6f, false}, {"hit", -0.1f, 0.6f, false},
        {"win", 2.49f, 2.5f, true}, {"win", 2.5f, 2.5f, false}, {"hit", 0.3f, 0, true},
        {"hit", 0.7f, 0, false},    {"smoke", 0.1f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.age));
        EXPECT_EQ(!ParticleQuads(c.kind, {0, 0}, c.age, c.lifetime).empty(), c.any);
    }
    EXPECT_TRUE(IsKnownParticle("hit"));
    EXPECT_TRUE(IsKnownParticle("win"));
    EXPECT_FALSE(IsKnownParticle("smoke"));
}

TEST(Particles, TheSameBurstAtTheSameAgeLooksTheSame) {
    auto a = ParticleQuads("win", {0.5f, 0}, 1.1f, 2.5f), b = ParticleQuads("win", {0.5f, 0}, 1.1f, 2.5f);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Exact equality, so any scatter in the burst has to follow from the arguments alone.
        EXPECT_EQ(a[i].center, b[i].center);
        EXPECT_EQ(a[i].rotation, b[i].rotation);
    }
}
