// The HUD animation as the player sees it: when the HUD's animator is switched on, the level badge, the
// pause button and the booster buttons greet the player one after another with a short bounce; while it
// runs, the countdown badge breathes gently; with its "Danger" flag set (the last seconds) the badge
// turns red, its time white, and it pulses twice a second, larger, while a red glow pulses round the
// screen's edges with it. Reads only the animator; the level timer and UIManager set its flag. Lives on
// the HUD; every frame on real time, so a stopped clock freezes nothing but the countdown.
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiElements.h"
#include "screens/HudMotion.h"

class DangerLook : public pf::Component {
  public:
    pf::Animator* animator = nullptr;
    pf::Image* badge = nullptr;
    pf::Text* time = nullptr;
    std::string calmSprite = "panel", dangerSprite = "button_red";
    pf::Color calmInk{0.2f, 0.13f, 0.07f, 1}, dangerInk{1, 1, 1, 1};
    pf::Image* glow = nullptr;           // the red edge glow, shown only in the last seconds
    std::vector<pf::GameObject*> greet;  // bounce in this order when the animation starts
    static constexpr float kGreetStep = 0.07f, kGreetSeconds = 0.4f, kGreetSwell = 0.22f;

    void Start() override;
    void LateUpdate() override;
    // The badge's current scale (1 at rest); the glow's strength (0 hidden); a greeting element's scale.
    float scale() const { return scale_; }
    float glowAlpha() const;
    float greetScale(size_t i) const { return i < greetScale_.size() ? greetScale_[i] : 1; }

  private:
    pf::Vec2 badgeSize_, timeSize_;
    float timePx_ = 0;
    float scale_ = 1;
    double phase_ = 0;
    bool wasRunning_ = false;
    float greetT_ = -1;  // seconds into the greeting; negative: none running
    std::vector<ScaledGroup> greetPose_;
    std::vector<float> greetScale_;
    void Greet(float dt);
};
