#include "game/Screens.h"

#include "ads/AdmobAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "levels/GameEvents.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiElements.h"
#include "screens/GamePlayScreen.h"
#include "startup/Data.h"
#include "startup/LoadingScreen.h"
#include "startup/StartGame.h"

namespace {

constexpr pf::Color kWhite{1, 1, 1, 1};
constexpr pf::Color kInk{0.2f, 0.13f, 0.07f, 1};
constexpr pf::Color kCream{1, 0.96f, 0.86f, 1};
constexpr pf::Color kShadow{0.12f, 0.07f, 0.03f, 0.55f};
constexpr pf::Color kDim{0, 0, 0, 0.55f};

// Places UI elements in the 720 x 1280 layout (pixels, y down).
pf::GameObject& Node(pf::Engine& engine, pf::GameObject* parent, const std::string& name, float x, float y,
                     float w, float h) {
    pf::GameObject& o = parent ? parent->CreateChild(name) : engine.CreateObject(name);
    o.SetPosition(pf::UiPx(x, y));
    o.AddComponent<pf::UIElement>(pf::UiSize(w, h));
    return o;
}

pf::Image& Picture(pf::Engine& engine, pf::GameObject* parent, const std::string& name, float x, float y,
                   float w, float h, const std::string& sprite, pf::Color color = kWhite,
                   bool blocksTaps = false) {
    auto& img = Node(engine, parent, name, x, y, w, h).AddComponent<pf::Image>(sprite, color);
    img.raycastTarget = blocksTaps;
    return img;
}

pf::Text& Label(pf::Engine& engine, pf::GameObject* parent, const std::string& name, const std::string& text,
                float x, float y, float w, float h, float px, pf::Color color) {
    return Node(engine, parent, name, x, y, w, h).AddComponent<pf::Text>(text, px, color);
}

// The title with a soft shadow under it, as on the game's other screens.
void Title(pf::Engine& engine, float y) {
    Label(engine, nullptr, "TitleShadow", "Plankfall", 364, y + 6, 640, 140, 112, kShadow);
    Label(engine, nullptr, "Title", "Plankfall", 360, y, 640, 140, 112, kCream);
}

void Background(pf::Engine& engine) {
    Picture(engine, nullptr, "Background", 360, 640, 720, 1280, "bg/0");
}

pf::GameObject& InternetPanel(pf::Engine& engine, LoadingScreen& loading) {
    pf::GameObject& panel =
        Picture(engine, nullptr, "InternetPanel", 360, 640, 720, 1280, "white", kDim, true).gameObject();
    Picture(engine, &panel, "InternetPanelWindow", 360, 600, 620, 480, "panel");
    Label(engine, &panel, "InternetPanelTitle", "No Internet", 360, 430, 540, 70, 52, kInk);
    Label(engine, &panel, "InternetPanelText", "Please check your connection", 360, 530, 540, 50, 32, kInk);
    Label(engine, &panel, "InternetPanelText2", "and try again.", 360, 580, 540, 50, 32, kInk);
    pf::GameObject& retry =
        Picture(engine, &panel, "RetryInternetButton", 360, 730, 300, 100, "button_green", kWhite, true)
            .gameObject();
    retry.AddComponent<pf::Button>().AddListener([&loading] { loading.LoadScene(); });
    Label(engine, &retry, "RetryInternetButtonLabel", "Retry", 360, 730, 280, 90, 40, kWhite);
    panel.SetActive(false);
    return panel;
}

}  // namespace

void BuildBootScreen(pf::Engine& engine) {
    // The services that live for the whole run; copies met on later screens remove themselves.
    engine.CreateObject("Data").AddComponent<Data>();
    engine.CreateObject("MaxAdsManager").AddComponent<MaxAdsManager>();
    engine.CreateObject("AdmobAdsManager").AddComponent<AdmobAdsManager>();
    Background(engine);
    Title(engine, 420);
    engine.CreateObject("StartGame").AddComponent<StartGame>();
}

void BuildLoadingScreen(pf::Engine& engine) {
    Background(engine);
    Title(engine, 420);
    Picture(engine, nullptr, "BarBackground", 360, 900, LoadingScreen::kFullWidth + 24,
            LoadingScreen::kHeight + 24, "bar_bg");
    pf::Image& fill = Picture(engine, nullptr, "BarFill", 360, 900, LoadingScreen::kFullWidth,
                              LoadingScreen::kHeight, "bar_fill");
    Label(engine, nullptr, "LoadingText", "Loading...", 360, 980, 400, 60, 40, kCream);

    auto& loading = engine.CreateObject("LoadingScreen").AddComponent<LoadingScreen>();
    loading.fillImage = &fill;
    loading.InternetPanel = &InternetPanel(engine, loading);
    loading.OnLoadingComplete.Subscribe([&loading] { loading.LoadScene(); });
}

void RegisterGameScreens(pf::Engine& engine) {
    MaxAdsManager::analytics = &GameEvents::ForAds();
    engine.RegisterScreen(kBootScreen, kBootScreenName, [](pf::Engine& e) { BuildBootScreen(e); });
    engine.RegisterScreen(kLoadingScreen, kLoadingScreenName, [](pf::Engine& e) { BuildLoadingScreen(e); });
    engine.RegisterScreen(kGamePlayScreen, kGamePlayScreenName,
                          [](pf::Engine& e) { BuildGamePlayScreen(e); });
}

int ScreenIndex(const std::string& name) {
    if (name == kBootScreenName) return kBootScreen;
    if (name == kLoadingScreenName) return kLoadingScreen;
    if (name == kGamePlayScreenName) return kGamePlayScreen;
    return -1;
}
