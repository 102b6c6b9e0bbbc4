// Says why an open hole refused the lifted screw: the planks over it that keep it covered (no drilled
// hole on it, or one 0.05 or more out of line) glow red twice, briefly. Feedback only: Hole::CheckHoleOpen
// decides, and nothing here changes a rule or a piece.
#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class Hole;

// The red glow on a plank's sprite; lives on the plank's object and fades out by itself.
class PlankMark : public pf::Component {
  public:
    static constexpr float kSeconds = 0.8f;
    // Starts the glow again from the beginning.
    void Restart();
    bool glowing() const { return left_ > 0; }
    void Update() override;

  private:
    void Tint(float k);
    float left_ = 0;
    pf::Color base_{1, 1, 1, 1};
};

// The planks over `hole` that keep it closed: those without exactly one hole marker on it, front-most
// (drawn last) first.
std::vector<pf::GameObject*> BlockingPlanks(const Hole& hole);

// A tap on `hole` did not take the lifted screw because planks cover it: marks them and reports
// hole_refused with the hole and the front-most blocking plank.
void ShowHoleRefused(Hole& hole);
