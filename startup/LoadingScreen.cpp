/*
 * Fills the loading bar and moves on to the gameplay screen when the network allows. The bar has
 * two drivers: TimedBar, a routine begun by Start, and Update, which acts only after
 * StartLoadingScene. Both draw through SetFill and finish by raising OnLoadingComplete. LoadScene
 * then either changes the screen or opens the no-internet panel, and a reachability notification
 * calls it again while that panel is open.
 */
#include "startup/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "startup/ScreenIndex.h"
#include "state/GameConstants.h"

void LoadingScreen::Start() {
    if (fillImage) {
        auto* el = fillImage->gameObject().GetComponent<pf::UIElement>();
        // Must be measured before the first SetFill, which shrinks the bar. The position is the
        // bar's centre, so a centre of 300 and a width of 200 give a left edge of 200.
        fillLeft_ = fillImage->gameObject().position().x - (el ? el->size.x / 2 : 0);
    }
    SetFill(0, 0);
    ShowInternetPanel(false);
    loadNewScene = false;
    StartRoutine();
    // Used by Update as the share of the bar filled per second: 0.5 takes two seconds.
    progressAnimationMultiplier = GameConstants::Instance().loadingTime;
    // Where the platform reports the network coming back, the no-internet panel retries by itself.
    reachabilitySub_ = engine().services().lifecycle.reachabilityChanged.Subscribe([this](bool online) {
        if (online && InternetPanel && InternetPanel->activeSelf()) LoadScene();
    });
}

void LoadingScreen::OnDestroy() {
    // The callback captures this, so it must not outlive the screen.
    if (reachabilitySub_) engine().services().lifecycle.reachabilityChanged.Unsubscribe(reachabilitySub_);
    reachabilitySub_ = 0;
}

void LoadingScreen::StartRoutine() {
    // A loadingTime of 0.5 gives 4 seconds. At 1 the result is -1, so TimedBar skips its loop,
    // never divides by it, and shows a full bar.
    splashTimer = 9 - 10 * GameConstants::Instance().loadingTime;
    StartCoroutine(TimedBar());
}

pf::Routine LoadingScreen::TimedBar() {
    steps_ = 0;
    co_await pf::WaitSeconds(0.25);
    // Elapsed is counted in whole steps: summing 0.02 in floating point drifts and would add a step.
    constexpr double kSlack = 1e-6;
    double elapsed = 0;
    while (elapsed < splashTimer - kSlack) {
        ++steps_;
        elapsed = steps_ * kStep;
        // The last step can pass splashTimer when it is not a whole number of steps, so the share
        // is capped at 1.
        SetFill(static_cast<float>(std::min(1.0, elapsed / splashTimer) * kFullWidth), kHeight);
        co_await pf::WaitSeconds(kStepWait);
    }
    SetFill(kFullWidth, kHeight);
    co_await pf::WaitSeconds(1);
    engine().services().trace->Emit("loading_complete", {{"steps", steps_}});
    OnLoadingComplete.Raise();
}

void LoadingScreen::LoadScene() {
    const bool online = engine().services().device->networkReachable();
    engine().services().trace->Emit("loading_scene", {{"online", online}});
    if (!online && GameConstants::Instance().checkInternetConnection) {
        ShowInternetPanel(true);
        return;
    }
    ShowInternetPanel(false);
    engine().LoadScreen(kGamePlayScreenName);
}

void LoadingScreen::StartLoadingScene(const std::string& sceneName) {
    // Screens are built between frames in one go, so a load made behind the bar is ready at once: its
    // progress stands at 0.9, where a load waiting for activation stops.
    backgroundScene_ = sceneName;
    loadNewScene = true;
    barValue_ = 0;
    completeRaised_ = false;
}

void LoadingScreen::Update() {
    // completeRaised_ makes the event fire once per StartLoadingScene call.
    if (!loadNewScene || completeRaised_) return;
    constexpr float kProgress = 0.9f;
    const float target = kProgress / 0.9f;
    barValue_ = std::min(target, barValue_ + progressAnimationMultiplier * engine().clock().deltaTime());
    SetFill(barValue_ * kFullWidth, kHeight);
    if (std::fabs(barValue_ - 1.0f) < 1e-4f) {
        completeRaised_ = true;
        engine().services().trace->Emit("loading_complete", {{"scene", backgroundScene_}});
        OnLoadingComplete.Raise();
    }
}

void LoadingScreen::SetFill(float widthPx, float heightPx) {
    fillSize_ = {widthPx, heightPx};
    if (!fillImage) return;
    pf::GameObject& bar = fillImage->gameObject();
    auto* el = bar.GetComponent<pf::UIElement>();
    if (!el) return;
    el->size = pf::UiSize(widthPx, heightPx);
    pf::Vec3 p = bar.position();
    // Moves the centre by half the new width so the left edge stays put and the bar grows
    // rightwards.
    bar.SetPosition({fillLeft_ + el->size.x / 2, p.y, p.z});
}

void LoadingScreen::ShowInternetPanel(bool on) {
    // Leaving early when nothing changes keeps repeated calls out of the trace.
    if (!InternetPanel || InternetPanel->activeSelf() == on) return;
    InternetPanel->SetActive(on);
    engine().services().trace->Emit(on ? "panel_shown" : "panel_hidden", {{"panel", InternetPanel->name()}});
}
