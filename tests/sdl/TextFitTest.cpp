// The words of the main menu, the stores, the calendar, the settings, the HUD with its tip lines and its
// overlays, and the reward item offers are drawn at their own size: each text, laid out with the game's font,
// fits the box it is drawn in, so the renderer never shrinks it to fit (as it does a text wider or taller
// than its box).
#include <memory>

#include "platform/render/DrawList.h"
#include "platform/sdl/FontFile.h"
#include "screens/TipLine.h"
#include "store/UnlockItem.h"
#include "tests/levels/FlowFixture.h"

namespace {

const std::string kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextFit : public FlowFixture {
  protected:
    void SetUp() override {
        std::string error;
        bold = pf::FontFile::Open(kBold, error);
        regular = pf::FontFile::Open(kRegular, error);
        ASSERT_TRUE(bold && regular) << error;
    }
    // Every text the frame draws fits its box (the renderer's own test: width, and height with its
    // 15 percent of slack).
    void ExpectAllFit(const std::string& where) {
        pf::DrawList list = pf::BuildDrawList(*engine);
        const float ppu = list.camera.pixelsPerUnit();
        int texts = 0;
        for (const pf::DrawItem& d : list.items) {
            if (d.kind != pf::DrawKind::Text) continue;
            ++texts;
            std::string error;
            pf::RgbaImage img =
                (d.bold ? *bold : *regular)
                    .Render(d.text, static_cast<int>(std::lround(d.fontPx)), 0, d.align, error);
            ASSERT_FALSE(img.empty()) << error;
            EXPECT_LE(img.width, d.size.x * ppu + 0.5f)
                << where << ": \"" << d.text << "\" is shrunk to its width (" << img.width << " in "
                << d.size.x * ppu << ")";
            EXPECT_LE(img.height, d.size.y * ppu * 1.15f + 0.5f)
                << where << ": \"" << d.text << "\" is shrunk to its height";
        }
        EXPECT_GT(texts, 0) << where;
    }
    std::unique_ptr<pf::FontFile> bold, regular;
};

TEST_F(TextFit, EveryScreensWordsAreDrawnAtTheirOwnSize) {
    Levels(1);
    NoOffers();
    Start();
    for (const char* tab : {"SkinBoardsTab", "SkinScrewsTab", "SkinBackgroundsTab"}) {
        Click("SkinTab");
        Click(tab);
        ExpectAllFit(tab);
    }
    Click("BoardItem1Lock");
    ExpectAllFit("a skin chosen for unlocking");
    Click("ShopTab");
    ExpectAllFit("the shop");
    Click("HomeTab");
    Click("DailyButton");
    ExpectAllFit("the calendar");
    ui().HideCalender();
    Click("SettingsButton");
    ExpectAllFit("the settings");
    Click("SettingsCloseButton");

    ExpectAllFit("the main menu");
    Click("PlayButton");
    Frames(1);
    ExpectAllFit("the HUD");
    const struct {
        const char* name;
        void (UIManager::*open)();
        void (UIManager::*close)();
    } overlays[] = {{"the pause panel", &UIManager::PauseGame, &UIManager::UnpauseGame},
                    {"the exit panel", &UIManager::ShowExitPanel, &UIManager::HideExitPanel},
                    {"the wait panel", &UIManager::ShowWaitPanel, &UIManager::HideWaitPanel},
                    {"the level reward", &UIManager::ShowRewardPanel, &UIManager::HideRewardPanel},
                    {"the rating prompt", &UIManager::ShowRateUsPanel, &UIManager::HideRateUspanel}};
    for (const auto& o : overlays) {
        (ui().*o.open)();
        Frames(1);
        ExpectAllFit(o.name);
        (ui().*o.close)();
        Frames(1);
    }
    // Every item the offer has a picture for.
    const int items =
        ui().unlockItemPanel->gameObject().GetComponent<UnlockItem>()->rewardItems->childCount();
    ASSERT_GE(items, 4);
    for (int item = 0; item < items; ++item) {
        ui().ShowUnlockItemPanel(item);
        Frames(1);
        ExpectAllFit("the reward item offer " + std::to_string(item));
        ui().HideunlockItemPanel();
        Frames(1);
    }
    pf::GameObject* strip = ui().gamePanel->gameObject().FindChild("TipStrip");
    ASSERT_NE(strip, nullptr);
    pf::Text* line = strip->GetChild(0)->GetComponent<pf::Text>();
    for (const char* tip : {TipLine::kLift, TipLine::kPlace, TipLine::kFalls, TipLine::kHardPart,
                            TipLine::kLock, TipLine::kCage}) {
        Frames(1);
        strip->SetActive(true);
        line->text = tip;
        ExpectAllFit(tip);
    }
}

}  // namespace
