// One panel of a screen: an object shown and hidden as a whole, each change reported to the trace
// (panel_shown / panel_hidden). A modal panel also stops the game clock while it is open (clock_rate in
// the trace) and, when it covers the board, holds GameConstants::UiOpen so that the board ignores taps.
// The screen layout adds it to the panel's object with the panel's kind; the screen controller lists its
// panels once (UIManager::Panels) and walks that list to hide them all and to report them.
#pragma once
#include "platform/scene/Component.h"

namespace pf {
class Engine;
class GameObject;
}  // namespace pf

// What a panel stops while it is open, and whether HideAll closes it.
struct PanelKind {
    bool stopsClock = false;     // the game clock stands still while the panel is open
    bool coversBoard = false;    // UiOpen while the panel is open
    bool keptByHideAll = false;  // not one of the panels that UIManager::HideAll closes
};

class Panel : public pf::Component {
  public:
    using Kind = PanelKind;
    // The usual kinds.
    static constexpr Kind kPlain{};
    static constexpr Kind kModal{.stopsClock = true, .coversBoard = true};
    static constexpr Kind kKept{.keptByHideAll = true};

    explicit Panel(Kind kind = kPlain) : kind(kind) {}
    Kind kind;

    // Opens the panel: shown, then for a modal one UiOpen set and the clock stopped.
    void Show();
    // Closes it: hidden, then for a modal one UiOpen cleared and the clock left to SettleClock.
    void Hide();
    // Shows or hides the panel's object alone, whatever its kind; hidden, it holds nothing.
    void SetShown(bool on);
    // Hidden, yet still holding the clock until Hide: a panel whose closing plays out without it (the
    // level reward while its payout flies).
    void StepAside();
    // Still shown, but no longer holding the clock: a panel answered and about to close.
    void LetClockRun();
    // Open, as the player sees it (its object and every parent active).
    bool shown() const;
    // The clock stands still for this panel: a panel that stops it, open (or stepped aside), not let go.
    bool holdsClock() const;

  private:
    bool steppedAside_ = false;
    bool letGo_ = false;
};

// The one rule for the game clock: stopped while any panel of the running screens holds it, running
// otherwise. Every way out of a panel, and every place that would start the clock, ends here.
void SettleClock(pf::Engine& engine);

// Shows or hides an element (a panel or any other object), reporting a change to the trace.
void ShowTraced(pf::GameObject* element, bool on);
// Sets the game clock's rate, reporting a change to the trace. Only the panels (Show, SettleClock) call it.
void SetClockRateTraced(pf::Engine& engine, float rate);
