// The HUD's line of words under the top bar. On the first level it says what each step of the lesson is
// (lift a screw, put it into an empty hole) while the hand points there, and, once the first screw has
// gone into another hole, why a plank falls. Elsewhere it says one line the first time a player meets a
// hard part, a locked hole and a cage level, for a few seconds of game time once the part runs (after
// the hard part's notice); each of those is marked in the state record when shown, so it never comes
// again, even after a restart. Every line shown is reported to the trace ("tip").
#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace pf {
class Text;
class GameObject;
}  // namespace pf
class LevelData;
class UIManager;

class TipLine : public pf::Component {
  public:
    static constexpr const char* kLift = "Tap a screw to lift it out.";
    static constexpr const char* kPlace = "Now tap an empty hole to put it in.";
    static constexpr const char* kFalls = "A plank falls once no screw holds it.";
    static constexpr const char* kHardPart = "Hard part: a tougher board to clear.";
    static constexpr const char* kLock = "A locked hole needs opening: tap it.";
    static constexpr const char* kCage = "Drop every plank to free the puppy!";
    // Seconds of game time a first-time line stays.
    static constexpr double kTipSeconds = 6;

    UIManager* screen = nullptr;
    pf::GameObject* strip = nullptr;  // shown while there is a line
    pf::Text* line = nullptr;

    void LateUpdate() override;
    const std::string& shownText() const { return shown_; }

  private:
    std::string Wanted();
    std::string FirstTimeTip(const LevelData& level);

    LevelData* level_ = nullptr;  // the running part the decision below was made for
    bool decided_ = false;
    std::string tip_;
    double until_ = 0;
    std::string shown_;
};
