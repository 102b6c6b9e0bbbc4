// A fresh program with the gameplay screen registered and small level lists, driven by frames of exactly
// 1/60 s, clicks on named controls and taps at world points; the trace is recorded.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/MaxAdsManager.h"
#include "levels/GameManager.h"
#include "levels/LevelCatalog.h"
#include "platform/device/StandInDevice.h"
#include "platform/scene/Engine.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/StandInAnalytics.h"
#include "platform/services/StandInMediationSdk.h"
#include "platform/ui/UiInput.h"
#include "screens/GamePlayScreen.h"
#include "screens/UIManager.h"
#include "startup/RunReset.h"
#include "startup/ScreenIndex.h"
#include "state/GameConstants.h"

namespace flowtest {

// One plank pinned at its centre by s1 in h1; h2 is empty, low on the board. Solved by moving s1 to h2.
inline std::string OneScrew(int levelTime) {
    return R"({"levelTime": )" + std::to_string(levelTime) + R"(,
      "planks": [{"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[0, 0]]}],
      "holes": [{"id": "h1", "position": [0, 1], "pins": ["p1"]}, {"id": "h2", "position": [1.5, -2.5]}],
      "screws": [{"id": "s1", "hole": "h1"}]})";
}

inline LevelCatalog::Layout Layout(const std::string& json, const std::string& name) {
    return std::make_shared<const LevelLayout>(ParseLevel(json, name));
}

}  // namespace flowtest

class FlowFixture : public ::testing::Test {
  protected:
    FlowFixture() { Reboot(); }
    ~FlowFixture() override {
        engine.reset();
        ResetRunStatics();
        LevelCatalog::Current() = {};
    }

    // A new program: a fresh engine with the stand-in device online, every static and the levels cleared.
    void Reboot() {
        engine.reset();
        ResetRunStatics();
        LevelCatalog::Current() = {};
        engine = std::make_unique<pf::Engine>();
        engine->services().trace->SetRecording(true);
        device().networkOverride = 1;
        engine->RegisterScreen(kGamePlayScreen, kGamePlayScreenName, BuildGamePlayScreen);
    }

    // No level reward offer and no rating prompt at level starts (both stop the clock).
    void NoOffers() {
        record().CashAfterLevel = 0;
        record().showRateUs = false;
    }

    // `count` levels whose easy and hard parts are OneScrew(levelTime).
    void Levels(int count, int levelTime = 60) {
        auto& c = LevelCatalog::Current();
        for (int i = 0; i < count; ++i) {
            c.easyParts.push_back(
                flowtest::Layout(flowtest::OneScrew(levelTime), "easy" + std::to_string(i + 1)));
            c.hardParts.push_back(
                flowtest::Layout(flowtest::OneScrew(levelTime), "hard" + std::to_string(i + 1)));
        }
    }
    // The shipped level 1 as the only level, both its parts.
    void ShippedLevelOne() {
        std::string file = PLANKFALL_SOURCE_DIR;
        file += "/assets/levels/easy/level_001.json";
        auto level1 = std::make_shared<const LevelLayout>(LoadLevelFile(file));
        LevelCatalog::Current().easyParts = {level1};
        LevelCatalog::Current().hardParts = {level1};
    }
    // Loads the gameplay screen as the program would and lets its start run.
    void Start() {
        engine->LoadScreenNow(kGamePlayScreen);
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    double Now() const { return engine->clock().time(); }

    // Clicks a control as a player would (refused when hidden or not usable), then one frame.
    bool Click(const std::string& name) {
        pf::Button* b = pf::FindButton(*engine, name);
        EXPECT_NE(b, nullptr) << "no control " << name;
        bool ok = b && b->Click();
        Frames(1);
        return ok;
    }
    void TapWorld(float x, float y) {
        engine->input().PushTap(engine->input().camera().WorldToScreen({x, y, 0}));
        Frames(1);
    }
    // Solves a OneScrew part: s1 into h2; the plank then falls through the trigger area.
    void SolveOneScrew() {
        TapWorld(0, 1);
        TapWorld(1.5f, -2.5f);
    }

    UIManager& ui() { return *UIManager::Instance; }
    GameManager& gm() { return *GameManager::Instance; }
    GameConstants& record() { return GameConstants::Instance(); }
    bool Shown(pf::GameObject* panel) { return panel && panel->activeInHierarchy(); }
    bool Shown(Panel* panel) { return panel && panel->shown(); }
    pf::StandInDevice& device() { return dynamic_cast<pf::StandInDevice&>(*engine->services().device); }
    pf::StandInDesignAnalytics& design() {
        return dynamic_cast<pf::StandInDesignAnalytics&>(*engine->services().designAnalytics);
    }

    std::vector<nlohmann::json> Events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& l : engine->services().trace->Recorded())
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
    // The texts of the design events, in order.
    std::vector<std::string> DesignTexts() const {
        std::vector<std::string> out;
        for (auto& l : Events("design_event")) out.push_back(l["text"]);
        return out;
    }
    int AdRequests(const std::string& format) const {
        int n = 0;
        for (auto& l : Events("ad_request")) n += l["format"] == format;
        return n;
    }
    pf::StandInMediationSdk& mediation() {
        return dynamic_cast<pf::StandInMediationSdk&>(*engine->services().mediation);
    }
    // Starts the mediation client for real, with an SDK that answers at once and short ads, and waits
    // for its first rewarded ad.
    void RewardedAdReady() {
        auto& sdk = mediation();
        sdk.initLatency = 0;
        for (auto f : {pf::AdFormat::Interstitial, pf::AdFormat::Rewarded, pf::AdFormat::AppOpen}) {
            sdk.script(f).latency = 0;
            sdk.script(f).closeAfter = 0;
        }
        sdk.script(pf::AdFormat::Rewarded).watchSeconds = 0.1;
        if (!GameConstants::isMaxInitialized) MaxAdsManager::Instance().InitializeMaxAds();
        // A start-up the game began earlier answers after its own latency.
        for (int i = 0; i < 120 && !GameConstants::isMaxRewardedAdReady; ++i) Frames(1);
        ASSERT_TRUE(GameConstants::isMaxRewardedAdReady);
    }
    // A full-screen ad on screen, if any, is closed as soon as it can be.
    void CloseAd() {
        auto* overlay = pf::AdOverlay::Find(*engine);
        for (int i = 0; i < 600 && overlay && overlay->fullScreenShowing() && !overlay->closeVisible(); ++i)
            Frames(1);
        if (overlay && overlay->fullScreenShowing()) Click("AdCloseButton");
    }
    // The ad on screen, if any, runs to its end and the player closes it.
    void PlayerEarnsReward() {
        auto* overlay = pf::AdOverlay::Find(*engine);
        if (overlay && overlay->fullScreenShowing()) {
            Seconds(0.2);
            Click("AdCloseButton");
        }
        Frames(2);
    }

    std::unique_ptr<pf::Engine> engine;
};
