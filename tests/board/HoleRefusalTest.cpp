// Why a hole refused the lifted screw: the plank in the way glows briefly and the trace names it, while
// the move rules stay as they are (the screw stays lifted, nothing is recorded).
#include "board/HoleRefusal.h"
#include "tests/board/BoardFixture.h"

namespace {

// p1 is pinned at both ends (s1 in h1, s2 in h2); the empty hole h5 lies under its middle, p1's marker
// for it `offset` away from it (no marker at all with a negative offset). With `over`, a second plank p2,
// pinned upright through h5's place, covers h5 with solid wood.
std::string Covered(float offset, bool over = false) {
    std::string marker = offset < 0 ? "" : ", [" + std::to_string(offset) + ", 0]";
    std::string p2 = over ? R"(, {"id": "p2", "position": [0, 1], "rotation": 90, "size": [2, 0.6],
                                  "markers": [[0.7, 0], [-0.7, 0]]})"
                          : "";
    std::string pins2 = over ? R"(, {"id": "h7", "position": [0, 1.7], "pins": ["p2"]},
                                    {"id": "h8", "position": [0, 0.3], "pins": ["p2"]})"
                             : "";
    std::string screws2 = over ? R"(, {"id": "s7", "hole": "h7"}, {"id": "s8", "hole": "h8"})" : "";
    return R"({"planks": [{"id": "p1", "position": [0, 1], "size": [3.4, 0.6],
                           "markers": [[-1.4, 0], [1.4, 0])" +
           marker + "]}" + p2 + R"(],
      "holes": [{"id": "h1", "position": [-1.4, 1], "pins": ["p1"]}, {"id": "h2", "position": [1.4, 1], "pins": ["p1"]},
                {"id": "h5", "position": [0, 1]}, {"id": "h6", "position": [1.5, -3]})" +
           pins2 + R"(],
      "screws": [{"id": "s1", "hole": "h1"}, {"id": "s2", "hole": "h2"})" +
           screws2 + "]}";
}

using HoleRefusal = BoardFixture;

TEST_F(HoleRefusal, CoveredHoleMarksThePlankInTheWayAndTakesNothing) {
    struct Case {
        const char* what;
        float offset;
        bool over;
        const char* blocking;  // "" when the hole takes the screw
    };
    const Case cases[] = {{"no drilled hole there", -1, false, "Plank_p1"},
                          {"drilled hole 0.05 out of line", 0.05f, false, "Plank_p1"},
                          {"drilled hole 0.03 out of line", 0.03f, false, ""},
                          {"a second plank without a hole on it", 0, true, "Plank_p2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(Covered(c.offset, c.over));
        TapScrew("s1");
        TapHole("h5");
        std::vector<nlohmann::json> refused;
        for (auto& l : engine.services().trace->Recorded())
            if (l["ev"] == "hole_refused") refused.push_back(l);
        if (!*c.blocking) {
            EXPECT_TRUE(refused.empty());
            EXPECT_EQ(ScrewNamed("s1").screwHole, &HoleNamed("h5"));
            continue;
        }
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0]["hole"], "Hole_h5");
        EXPECT_EQ(refused[0]["plank"], c.blocking);
        EXPECT_EQ(controller->selectedScrew, &ScrewNamed("s1")) << "the screw stays lifted";
        EXPECT_TRUE(controller->m_moveBuffer.empty());
        EXPECT_FALSE(HoleNamed("h5").screwAvailable);

        auto& sprite = *Obj(c.blocking).GetComponent<pf::SpriteRenderer>();
        auto* mark = Obj(c.blocking).GetComponent<PlankMark>();
        ASSERT_NE(mark, nullptr);
        Seconds(PlankMark::kSeconds / 4);  // the top of the first pulse
        EXPECT_LT(sprite.color.g, 0.5f) << "the plank glows red";
        EXPECT_EQ(sprite.color.r, 1.0f);
        if (c.over) {
            EXPECT_EQ(Plank("p1").GetComponent<PlankMark>(), nullptr) << "p1 has its hole there";
        }
        Seconds(PlankMark::kSeconds);
        EXPECT_FALSE(mark->glowing());
        EXPECT_EQ(sprite.color, (pf::Color{1, 1, 1, 1})) << "and looks as before";
    }
}

TEST_F(HoleRefusal, OnlyATapThatCouldHaveTakenTheScrewIsExplained) {
    Play(Covered(-1));
    TapHole("h5");  // nothing lifted: nothing was refused
    TapScrew("s1");
    TapHole("h1");  // its own hole: put back down
    Seconds(0.3);
    TapScrew("s1");
    TapHole("h6");  // a bare hole takes it
    EXPECT_EQ(Count("hole_refused"), 0);
    EXPECT_EQ(Count("screw_placed"), 1);
}

}  // namespace
