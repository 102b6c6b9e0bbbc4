// The level-number field of the main menu: draws what was typed, or its grey hint while it is empty, and
// while it is on screen takes the digits typed on the keyboard and the erase key (at most 9 digits, so
// the number always fits the field).
#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiElements.h"

class LevelField : public pf::Component {
  public:
    static constexpr size_t kMaxDigits = 9;
    pf::TextInput* input = nullptr;
    pf::Text* shown = nullptr;
    std::string hint = "Level";
    pf::Color ink{0.2f, 0.13f, 0.07f, 1}, hintInk{0.2f, 0.13f, 0.07f, 0.4f};
    void Update() override;
};
