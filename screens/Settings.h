// The settings panel's component: each of haptics, sound and music is shown as an on look (child 0 of its
// image) or an off look (child 1), never both, and toggled by its control; the row's icon shows the same
// state (its sprite, or the sprite with "_off" appended when off). Showing the panel refreshes the
// looks, restarts the music when it is on (stops it when off) and sets the haptics service's switch.
// Toggles change the state record at once; it is written at the next save moment.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/UiElements.h"

class Settings : public pf::Component {
  public:
    pf::Image* hapticImage = nullptr;
    pf::Image* soundImage = nullptr;
    pf::Image* musicImage = nullptr;
    // The icons of the three rows (optional): their on sprites are kept from the layout.
    pf::Image* hapticIcon = nullptr;
    pf::Image* soundIcon = nullptr;
    pf::Image* musicIcon = nullptr;
    // The privacy-policy page (the same setting as UIManager's).
    std::string policyUrl;

    void OnEnable() override;
    void InitializeSettings();
    void ToggleHaptic();
    void ToggleSound();
    void ToggleMusic();
    void OpenPolicy();

    // The haptics service's global switch from the stored setting (also at start-up).
    static void ApplyHaptics(pf::Engine& engine);

  private:
    void ShowLook(pf::Image* image, pf::Image* icon, bool on);
};
