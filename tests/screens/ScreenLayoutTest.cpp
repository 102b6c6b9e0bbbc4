// Layout rules that a change to the screens could break without a test failing elsewhere, read from the
// frame's draw list and the elements' rectangles: every board piece is drawn under the HUD, the booster
// bar and the ad views, even while a falling plank passes over them; the panels that come with the MREC
// keep their title, price and balance below it; the hole of a lifted screw is marked.
#include <filesystem>
#include <fstream>

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/Screw.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/AdOverlay.h"
#include "tests/levels/FlowFixture.h"

namespace {

using ScreenLayout = FlowFixture;

// Also used on sizes: treating width and height as a point lets one tolerance cover both axes.
float Apart(pf::Vec2 a, pf::Vec2 b) {
    return pf::Distance(pf::Vec3{a.x, a.y, 0}, pf::Vec3{b.x, b.y, 0});
}

// Rectangles are compared by height only, so the sideways extent is left out.
struct Rect {
    float top, bottom;  // world units, y up
};
// Takes the object's position as its centre, so y 2 with height 1 gives top 2.5 and bottom 1.5.
// Without a UIElement the height is 0 and both edges fall on the position.
Rect RectOf(pf::GameObject& o) {
    auto* el = o.GetComponent<pf::UIElement>();
    float y = o.position().y, h = el ? el->size.y : 0;
    return {y + h / 2, y - h / 2};
}

// Searching backwards from index 0 can only match at the start, so this is a prefix test: "screw"
// also covers longer names that begin with it. A board sprite with a new prefix must be added
// here, or the draw order test won't notice it.
bool BoardPiece(const pf::DrawItem& d) {
    for (const char* p : {"plank/", "screw", "hole", "board/", "lift_mark", "lock"})
        if (d.sprite.rfind(p, 0) == 0) return true;
    return false;
}

// The place in the draw list of the first UI item drawn at an element's centre with its size.
size_t IndexOf(const pf::DrawList& list, pf::GameObject& o) {
    // The object must carry a UIElement, as its size is read without a check.
    pf::Vec2 c = o.position().xy(), s = o.GetComponent<pf::UIElement>()->size;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const pf::DrawItem& d = list.items[i];
        if (d.layer == pf::DrawLayer::Ui && Apart(d.center, c) < 1e-3f && Apart(d.size, s) < 1e-3f) return i;
    }
    // ADD_FAILURE records the failure and carries on, because the ASSERT macros can't be used in a
    // function that returns a value. The 0 returned then is no real index.
    ADD_FAILURE() << o.name() << " is not drawn";
    return 0;
}

TEST_F(ScreenLayout, AFallingPlankIsDrawnUnderTheBoostersTheHudAndTheBanner) {
    Levels(1);
    NoOffers();
    Start();
    Click("PlayButton");
    pf::AdOverlay::AdView banner;
    banner.filled = true;
    pf::AdOverlay::Get(*engine).ShowView(pf::AdViewPosition::BottomCenter, banner);
    SolveOneScrew();
    pf::GameObject* plank = engine->Find("Plank_p1");
    ASSERT_NE(plank, nullptr);
    pf::GameObject* booster = engine->Find("UndoButton");
    ASSERT_NE(booster, nullptr);
    // Until the plank's centre passes the booster row on its way down.
    const float row = booster->position().y;
    // The 600 frames only bound the wait. The assertion after the loop tells a plank that got
    // there from a loop that ran out.
    for (int i = 0; i < 600 && plank->position().y > row; ++i) Frames(1);
    ASSERT_LE(plank->position().y, row) << "the plank fell past the boosters";

    // Built in the very frame the plank reaches the row, since the order matters while the two can
    // overlap.
    pf::DrawList list = pf::BuildDrawList(*engine);
    size_t lastPiece = 0, pieces = 0;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (BoardPiece(list.items[i])) lastPiece = i, ++pieces;
    // With no piece found lastPiece would stay 0, and nearly any UI item would pass the comparison
    // below.
    ASSERT_GT(pieces, 0u);
    for (const char* name :
         {"UndoButton", "UnlockButton", "LevelBadge", "PauseButton", "TimeBadge", "AdBanner"}) {
        pf::GameObject* o = engine->Find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_GT(IndexOf(list, *o), lastPiece) << name << " is drawn over every board piece";
    }
}

TEST_F(ScreenLayout, TheBoosterRowIsCentredAndTheDeadEndRingsLieOnUndoAndReplay) {
    Levels(1);
    NoOffers();
    Start();
    Click("PlayButton");
    auto x = [&](const char* name) {
        pf::GameObject* o = engine->Find(name);
        // EXPECT and the 0 fallback keep the lambda usable as a float expression; a missing button
        // is still reported by name.
        EXPECT_NE(o, nullptr) << name;
        return o ? o->position().x : 0.0f;
    };
    // The mean of the two buttons' x is the row's middle only while they are its two ends, for
    // example -2 and 2 around 0. A button added outside them has to take over here.
    EXPECT_NEAR((x("UnlockButton") + x("HintButton")) / 2, pf::UiPx(360, 0).x, 1e-4f) << "the row's middle";
    pf::GameObject* canvas = engine->Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // The first pair names its type so that the list's element type can be deduced; the second, in
    // bare braces, takes it over.
    for (const auto& [ring, button] :
         {std::pair{"DeadEndUndoRing", "UndoButton"}, {"DeadEndReplayRing", "ReplayButton"}}) {
        pf::GameObject* r = canvas->FindDeep(ring);  // hidden with the notice
        ASSERT_NE(r, nullptr) << ring;
        EXPECT_NEAR(r->position().x, x(button), 1e-4f) << ring;
    }
}

TEST_F(ScreenLayout, TheShopsConfettiIsDrawnOverTheShopWindow) {
    Levels(1);
    NoOffers();
    // Set before Start, so the balance is there when the exchange is pressed.
    record().Coins = 100;
    Start();
    Click("ShopTab");
    ASSERT_TRUE(Click("Exchange1Button"));
    pf::DrawList list = pf::BuildDrawList(*engine);
    // Ends as the index of the last particle in the list, while 0 stands for none found; hence the
    // check that it is above 0 before it is used.
    size_t burst = 0;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].kind == pf::DrawKind::Particle) burst = i;
    ASSERT_GT(burst, 0u) << "the exchange threw confetti";
    EXPECT_EQ(list.items[burst].layer, pf::DrawLayer::Ui);
    EXPECT_GT(burst, IndexOf(list, *engine->Find("ShopPanelWindow")))
        << "in front of the window it is thrown in";
}

TEST_F(ScreenLayout, TheOffersThatComeWithTheMrecKeepTitlePriceAndBalanceBelowIt) {
    Levels(1);
    NoOffers();
    Start();
    Click("PlayButton");
    pf::AdOverlay::AdView mrec;
    mrec.filled = true;
    pf::AdOverlay::Get(*engine).ShowView(pf::AdViewPosition::TopCenter, mrec);
    pf::GameObject* ad = engine->Find("AdMrec");
    ASSERT_NE(ad, nullptr);
    // World y points up, so an element lies below the ad when its top is less than this bottom
    // edge.
    const float mrecBottom = RectOf(*ad).bottom;

    // The lambdas capture nothing, which lets them convert to plain function pointers; the
    // UIManager is therefore passed in. A further panel needs one more entry with its elements,
    // and its hide call at the end of the loop.
    const struct {
        void (*open)(UIManager&);
        std::vector<const char*> inSight;
    } panels[] = {
        {[](UIManager& u) { u.ShowUnlockItemPanel(1); },
         {"ItemNameText", "ItemBalanceCard", "ItemTicketsText", "ClaimTicketsButton", "ItemPriceText",
          "ClaimAdButton", "CloseItemButton", "RewardItemsDisc"}},
        {[](UIManager& u) { u.ShowWaitPanel(); }, {"WaitAdPanelTitle", "WaitText", "ContinueButton"}},
    };
    for (const auto& p : panels) {
        p.open(ui());
        Frames(1);
        for (const char* name : p.inSight) {
            pf::GameObject* o = engine->Find(name);
            ASSERT_NE(o, nullptr) << name << " is shown";
            EXPECT_LT(RectOf(*o).top, mrecBottom) << name << " lies below the MREC";
        }
        // Both panels are hidden after each round, whichever was opened, so the next one is
        // measured with the other closed.
        ui().HideunlockItemPanel();
        ui().HideWaitPanel();
        Frames(1);
    }
}

TEST_F(ScreenLayout, TheTipLineLiesBetweenTheHudRowAndTheHighestLiftedScrewOfEveryShippedLayout) {
    Levels(1);
    NoOffers();
    Start();
    Click("PlayButton");
    // A start value below the holes' expected range. If no layout is read it stays -100, and the
    // assertion after the loop fails instead of the test passing on nothing.
    float highestHole = -100;
    for (auto& f : std::filesystem::recursive_directory_iterator(std::string(PLANKFALL_SOURCE_DIR) +
                                                                 "/assets/levels")) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path());
        const nlohmann::json layout = nlohmann::json::parse(in);
        for (auto& h : layout.at("holes")) highestHole = std::max(highestHole, h["position"][1].get<float>());
    }
    ASSERT_GT(highestHole, -100.0f);
    constexpr float kScrewRadius = 0.28f;
    // The lift is an offset from the hole, so the highest edge is hole y plus lift plus radius: a
    // hole at 3 with a lift of 1.5 would reach 4.78.
    const float liftedTop = highestHole + Controller::Instance->screwOpenPos.y + kScrewRadius;
    pf::GameObject* strip = ui().gamePanel->gameObject().FindChild("TipStrip");
    ASSERT_NE(strip, nullptr);
    const Rect tip = RectOf(*strip);
    EXPECT_GE(tip.bottom, liftedTop) << "a lifted screw is never drawn under the tip";
    // Here the edges may touch, and the small tolerance absorbs float rounding.
    for (const char* name : {"LevelBadge", "TimeBadge", "PauseButton"})
        EXPECT_LE(tip.top, RectOf(*engine->Find(name)).bottom + 1e-4f) << "below " << name;
}

TEST_F(ScreenLayout, TheHoleOfALiftedScrewIsMarkedWhileItIsUp) {
    Levels(1);
    NoOffers();
    Start();
    Click("PlayButton");
    pf::GameObject* markObj = engine->Find("LiftMark");
    ASSERT_NE(markObj, nullptr);
    auto* mark = markObj->GetComponent<pf::SpriteRenderer>();
    EXPECT_FALSE(mark->isActiveAndEnabled()) << "no screw is lifted";

    TapWorld(0, 1);
    Screw* lifted = Controller::Instance->selectedScrew;
    ASSERT_NE(lifted, nullptr);
    // Gives the lift time to play before the gap between screw and mark is measured.
    Frames(20);
    EXPECT_TRUE(mark->isActiveAndEnabled());
    // The lifted screw still refers to its hole through screwHole, which is what the mark's place
    // is compared with.
    EXPECT_LT(Apart(markObj->position().xy(), lifted->screwHole->gameObject().position().xy()), 1e-3f)
        << "at the hole it came from";
    EXPECT_GT(lifted->gameObject().position().y - markObj->position().y, 1.5f) << "the screw stands above";

    // The same point as the first tap: it now hits the hole, as the screw stands more than 1.5
    // units above it.
    TapWorld(0, 1);  // dropped back into its own hole
    Frames(1);
    EXPECT_FALSE(mark->isActiveAndEnabled());
}

}  // namespace
