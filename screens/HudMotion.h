// The moving parts of the HUD beyond the countdown badge: a pose that draws a group of elements at a
// scale of their laid-out size (positions, sizes and text sizes together), and the counters' pop when
// their number changes. All on real time, so a panel that stops the clock does not freeze them.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiElements.h"

namespace pf {
class GameObject;
}

// Elements (each with everything under it) drawn at a scale about a pivot. Capture records the laid-out
// pose; Apply(1) puts it back exactly.
class ScaledGroup {
  public:
    void Capture(const std::vector<pf::GameObject*>& roots, pf::Vec3 pivot);
    void Apply(float scale);
    bool empty() const { return roots_.empty(); }

  private:
    struct Root {
        pf::GameObject* object;
        pf::Vec3 position;
    };
    struct Part {
        pf::GameObject* object;
        pf::Vec3 local;
        pf::UIElement* element;
        pf::Vec2 size;
        pf::Text* text;
        float px;
    };
    void Add(pf::GameObject& o, bool root);
    pf::Vec3 pivot_;
    std::vector<Root> roots_;
    std::vector<Part> parts_;
};

// A currency counter that swells and settles back (0.35 s) each time its number changes.
class CounterPop : public pf::Component {
  public:
    static constexpr float kSeconds = 0.35f, kSwell = 0.25f;
    pf::Text* number = nullptr;          // the text watched
    std::vector<pf::GameObject*> parts;  // what swells with it: badge, icon, number
    void Start() override;
    void LateUpdate() override;
    float scale() const { return scale_; }

  private:
    ScaledGroup group_;
    std::string last_;
    float left_ = 0, scale_ = 1;
};

// Swell curve of the HUD's moving parts: 0 at t = 0 and at t >= 1, its peak (1) near t = 0.4.
float SwellCurve(float t);
