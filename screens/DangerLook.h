// The HUD animation as the player sees it: while the HUD's animator runs, the countdown badge breathes
// gently; with its "Danger" flag set (the last seconds) the badge turns red, its time white, and it
// pulses twice a second, larger. Reads only the animator; the level timer and UIManager set its flag.
// Lives on the HUD; every frame on real time, so a stopped clock freezes nothing but the countdown.
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiElements.h"

class DangerLook : public pf::Component {
  public:
    pf::Animator* animator = nullptr;
    pf::Image* badge = nullptr;
    pf::Text* time = nullptr;
    std::string calmSprite = "panel", dangerSprite = "button_red";
    pf::Color calmInk{0.2f, 0.13f, 0.07f, 1}, dangerInk{1, 1, 1, 1};

    void Start() override;
    void LateUpdate() override;
    // The badge's current scale (1 at rest).
    float scale() const { return scale_; }

  private:
    pf::Vec2 badgeSize_, timeSize_;
    float timePx_ = 0;
    float scale_ = 1;
    double phase_ = 0;
};
