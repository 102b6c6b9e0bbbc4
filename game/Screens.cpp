/*
 * Builds the boot and loading screens from UiLayout elements and components, and ties screen
 * names, positions and builders together in one table. RegisterGameScreens hands that table to the
 * engine and ScreenIndex searches it, so both agree on names and positions. The two builders share
 * the background and title helpers. The loading screen is wired by hand: its component gets
 * pointers to the bar and to the hidden no-internet panel, and its completion event leads to
 * LoadScene.
 */
#include "game/Screens.h"

#include "ads/AdmobAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "daily/NotificationManager.h"
#include "levels/GameEvents.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiElements.h"
#include "screens/GamePlayScreen.h"
#include "screens/UiLayout.h"
#include "startup/Data.h"
#include "startup/LoadingScreen.h"
#include "startup/StartGame.h"

namespace {

using ui::kCream;
using ui::kDim;
using ui::kInk;
using ui::kShadow;
using ui::kWhite;

// The title with a soft shadow under it, as on the game's other screens.
void Title(UiLayout& L, float y) {
    L.Label(nullptr, "TitleShadow", "Plankfall", 364, y + 6, 640, 140, 112, kShadow);
    L.Label(nullptr, "Title", "Plankfall", 360, y, 640, 140, 112, kCream);
}

void Background(UiLayout& L) {
    L.Picture(nullptr, "Background", 360, 640, 720, 1280, "bg/0");
}

// The pieces of the window are children of the returned panel, so one SetActive on it shows or
// hides them together.
pf::GameObject& InternetPanel(UiLayout& L, LoadingScreen& loading) {
    pf::GameObject& panel = L.Picture(nullptr, "InternetPanel", 360, 640, 720, 1280, "white", kDim, true);
    L.Picture(&panel, "InternetPanelWindow", 360, 600, 620, 480, "panel");
    L.Label(&panel, "InternetPanelTitle", "No Internet", 360, 430, 540, 70, 52, kInk);
    L.Label(&panel, "InternetPanelText", "Please check your connection", 360, 530, 540, 50, 32, kInk);
    L.Label(&panel, "InternetPanelText2", "and try again.", 360, 580, 540, 50, 32, kInk);
    // The handler holds a reference to the LoadingScreen, so the button must not be pressed after
    // that component is gone.
    L.Control(
        &panel, "RetryInternetButton", "Retry", 360, 730, 300, 100, "button_green",
        [&loading] { loading.LoadScene(); }, 40);
    panel.SetActive(false);
    return panel;
}

}  // namespace

void BuildBootScreen(pf::Engine& engine) {
    // The services that live for the whole run; copies met on later screens remove themselves.
    engine.CreateObject("Data").AddComponent<Data>();
    engine.CreateObject("MaxAdsManager").AddComponent<MaxAdsManager>();
    engine.CreateObject("AdmobAdsManager").AddComponent<AdmobAdsManager>();
    engine.CreateObject("NotificationManager").AddComponent<NotificationManager>();
    UiLayout L(engine);
    Background(L);
    Title(L, 420);
    engine.CreateObject("StartGame").AddComponent<StartGame>();
}

void BuildLoadingScreen(pf::Engine& engine) {
    UiLayout L(engine);
    Background(L);
    Title(L, 420);
    // Same centre as the fill but 24 units larger each way, which leaves a 12-unit border around a
    // full bar.
    L.Picture(nullptr, "BarBackground", 360, 900, LoadingScreen::kFullWidth + 24, LoadingScreen::kHeight + 24,
              "bar_bg");
    pf::Image& fill = *L.Picture(nullptr, "BarFill", 360, 900, LoadingScreen::kFullWidth,
                                 LoadingScreen::kHeight, "bar_fill")
                           .GetComponent<pf::Image>();
    L.Label(nullptr, "LoadingText", "Loading...", 360, 980, 400, 60, 40, kCream);

    auto& loading = engine.CreateObject("LoadingScreen").AddComponent<LoadingScreen>();
    // These pointers are set after AddComponent has returned, so code that runs inside that call
    // can't use them yet.
    loading.fillImage = &fill;
    loading.InternetPanel = &InternetPanel(L, loading);
    loading.OnLoadingComplete.Subscribe([&loading] { loading.LoadScene(); });
}

namespace {
// The screens in build order, stated once: registered under these positions and names, found by name.
struct ScreenEntry {
    int index;
    const char* name;
    void (*build)(pf::Engine&);
};
constexpr ScreenEntry kScreens[] = {{kBootScreen, kBootScreenName, BuildBootScreen},
                                    {kLoadingScreen, kLoadingScreenName, BuildLoadingScreen},
                                    {kGamePlayScreen, kGamePlayScreenName, BuildGamePlayScreen}};
}  // namespace

void RegisterGameScreens(pf::Engine& engine) {
    // Set before the screens are registered, so the ad manager created by the boot screen finds
    // its reports in place.
    MaxAdsManager::analytics = &GameEvents::ForAds();
    for (const ScreenEntry& s : kScreens) engine.RegisterScreen(s.index, s.name, s.build);
}

int ScreenIndex(const std::string& name) {
    // The comparison is of text, exact and case-sensitive, since one side is a std::string.
    for (const ScreenEntry& s : kScreens)
        if (name == s.name) return s.index;
    return -1;
}
