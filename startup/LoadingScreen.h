// The loading screen's component: a timed progress bar, then the move to the gameplay screen unless the
// device is offline while an internet connection is required, in which case the no-internet panel shows
// and waits for a retry. Fields are wired by the screen layout. Main thread only.
#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/lifecycle/Lifecycle.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/ui/UiElements.h"

class LoadingScreen : public pf::Component {
  public:
    // The full bar in layout pixels.
    static constexpr float kFullWidth = 655;
    static constexpr float kHeight = 39;
    // Bar units added per step, and the wait between steps.
    static constexpr double kStep = 0.02;
    static constexpr double kStepWait = 0.01;

    // Fill of the progress bar: an object with a UIElement; its left edge stays where the layout put it.
    pf::Image* fillImage = nullptr;
    pf::GameObject* InternetPanel = nullptr;
    // Raised when the timed bar has completed; the layout's listeners lead to LoadScene().
    pf::Signal<> OnLoadingComplete;
    float splashTimer = 5;
    float progressAnimationMultiplier = 0.5f;
    bool loadNewScene = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Computes splashTimer from the record's loadingTime and starts the timed bar.
    void StartRoutine();
    // The no-internet check and the move to the gameplay screen.
    void LoadScene();
    // Begins loading `sceneName` behind the bar: from then on the bar follows the load's progress and
    // OnLoadingComplete is raised once it is full. LoadScene() then moves on.
    void StartLoadingScene(const std::string& sceneName);

    // The bar's size in layout pixels, as last set.
    pf::Vec2 fillSize() const { return fillSize_; }
    // Steps the timed bar has taken.
    int barSteps() const { return steps_; }

  private:
    pf::Routine TimedBar();
    void SetFill(float widthPx, float heightPx);
    void ShowInternetPanel(bool on);

    float fillLeft_ = 0;  // world x of the bar's left edge
    pf::Vec2 fillSize_;
    int steps_ = 0;
    std::string backgroundScene_;
    float barValue_ = 0;
    bool completeRaised_ = false;
    int reachabilitySub_ = 0;
};
