// The HUD's tip line: the first level's lesson says each step while the hand points at it and why the
// plank falls after the first move; the first hard part and the first locked hole each get their line
// once, for a few seconds after the hard part's notice, and a saved record keeps them from coming back.
#include "screens/TipLine.h"

#include "state/GameConstantsJson.h"
#include "tests/levels/FlowFixture.h"

namespace {

using TipLineTest = FlowFixture;

// A OneScrew part with a locked hole beside it.
std::string WithLock() {
    return R"({"levelTime": 60,
      "planks": [{"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[0, 0]]}],
      "holes": [{"id": "h1", "position": [0, 1], "pins": ["p1"]}, {"id": "h2", "position": [1.5, -2.5]},
                {"id": "h3", "position": [-1.5, -2.5], "locked": true}],
      "screws": [{"id": "s1", "hole": "h1"}]})";
}

class TipLines : public FlowFixture {
  protected:
    const TipLine& tips() { return *ui().gamePanel->gameObject().GetComponent<TipLine>(); }
    std::string Line() {
        pf::GameObject* strip = engine->Find("TipStrip");
        return strip ? tips().shownText() : "";
    }
};

TEST_F(TipLines, TheFirstLevelSaysEachStepWhereTheHandPointsAndWhyThePlankFalls) {
    ShippedLevelOne();
    NoOffers();
    Start();
    Click("PlayButton");
    Frames(1);
    EXPECT_EQ(Line(), TipLine::kLift);
    pf::GameObject& hand = ui().tutorialHand->gameObject();
    auto tapAtHand = [&] {
        pf::Vec3 p = hand.position();
        TapWorld(p.x, p.y);
        Frames(1);
    };
    tapAtHand();
    EXPECT_EQ(Line(), TipLine::kPlace);
    tapAtHand();
    EXPECT_EQ(Line(), TipLine::kFalls) << "the lesson's move is made: why a plank falls";
    std::vector<std::string> said;
    for (auto& e : Events("tip")) said.push_back(e["text"]);
    EXPECT_EQ(said, (std::vector<std::string>{TipLine::kLift, TipLine::kPlace, TipLine::kFalls}));
}

TEST_F(TipLines, TheHardPartAndTheLockedHoleEachGetTheirLineOnceAcrossRestarts) {
    // Each run plays level 2 to its hard part (a locked hole in it) and reads the line there; the record
    // is saved and loaded between runs as a restart would.
    std::string saved;
    const char* expected[] = {TipLine::kHardPart, TipLine::kLock, ""};
    for (const char* want : expected) {
        SCOPED_TRACE(std::string("expecting \"") + want + "\"");
        Reboot();
        auto& c = LevelCatalog::Current();
        for (int i = 0; i < 2; ++i) {
            c.easyParts.push_back(flowtest::Layout(flowtest::OneScrew(60), "easy"));
            c.hardParts.push_back(flowtest::Layout(WithLock(), "hard"));
        }
        if (!saved.empty()) {
            std::string error;
            ASSERT_TRUE(GameConstantsFromText(saved, record(), error)) << error;
        }
        record().currentLevelNo = 2;
        NoOffers();
        Start();
        Click("PlayButton");
        Frames(2);
        EXPECT_EQ(Line(), "") << "an easy part without locks says nothing";
        SolveOneScrew();
        for (int i = 0; i < 600 && !Shown(ui().hardLevelPanel); ++i) Frames(1);
        ASSERT_TRUE(Shown(ui().hardLevelPanel)) << "the hard part's notice";
        ASSERT_EQ(GameConstants::currentLevelPart, 1);
        EXPECT_EQ(Line(), "") << "not under the notice";
        for (int i = 0; i < 600 && GameConstants::UiOpen; ++i) Frames(1);
        Frames(1);
        EXPECT_EQ(Line(), want);
        Seconds(TipLine::kTipSeconds);
        EXPECT_EQ(Line(), "") << "gone after its seconds";
        saved = GameConstantsToText(record());
    }
    EXPECT_NE(saved.find("\"hardPartTipShown\": true"), std::string::npos);
    EXPECT_NE(saved.find("\"lockTipShown\": true"), std::string::npos);
    EXPECT_NE(saved.find("\"cageTipShown\": false"), std::string::npos);
}

}  // namespace
