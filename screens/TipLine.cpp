/*
 * Recomputes the wanted line late in every frame and touches the text, the strip and the trace
 * only when it differs from the one showing. Wanted chooses between the lesson's lines, which
 * follow the hand and the moves, and a first-time line, which is decided once per part and then
 * timed.
 */
#include "screens/TipLine.h"

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/LevelData.h"
#include "levels/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiElements.h"
#include "screens/Panel.h"
#include "screens/UIManager.h"
#include "state/GameConstants.h"

void TipLine::LateUpdate() {
    std::string want = Wanted();
    if (want == shown_) return;
    shown_ = want;
    if (line) line->text = want;
    if (strip) strip->SetActive(!want.empty());
    if (!want.empty()) engine().services().trace->Emit("tip", {{"text", want}});
}

// An empty string means no line, which also hides the strip.
std::string TipLine::Wanted() {
    LevelData* level = GameManager::Instance ? GameManager::Instance->currentLevelData : nullptr;
    // Decided again for every part (a part's end clears LevelStarted before the next one is made).
    if (level != level_ || !GameConstants::LevelStarted) {
        level_ = level;
        decided_ = false;
        tip_.clear();
    }
    if (!level || !GameConstants::LevelStarted) return "";
    const auto& gc = GameConstants::Instance();
    const bool lesson = gc.currentLevelNo == 1 && GameConstants::currentLevelPart == 0 &&
                        !GameConstants::isDailyLevel && !GameConstants::isCageLevel;
    // The lesson returns before the first-time choice, so it uses up none of those tips.
    if (lesson) {
        if (screen && screen->tutorialHand && screen->tutorialHand->shown())
            return screen->tutorialHandOnScrew() ? kLift : kPlace;
        if (Controller::Instance && !Controller::Instance->m_moveBuffer.empty()) return kFalls;
        return "";
    }
    if (!decided_) {
        // Not under the hard part's notice (or any panel that holds the board): the line would be missed.
        if (GameConstants::UiOpen) return "";
        // Set before the choice, even if that finds nothing, so FirstTimeTip runs once per part.
        decided_ = true;
        tip_ = FirstTimeTip(*level);
        // Decided at time 40, the line shows until just before 46.
        until_ = engine().clock().time() + kTipSeconds;
    }
    return engine().clock().time() < until_ ? tip_ : "";
}

// Returning a tip also marks it as seen, so call this only when the line will be shown. The first
// match wins and the others stay unmarked: a hard part with a locked hole, both new, gives
// kHardPart, and kLock waits for a later part.
std::string TipLine::FirstTimeTip(const LevelData& level) {
    auto& gc = GameConstants::Instance();
    if (GameConstants::isCageLevel && !gc.cageTipShown) {
        gc.cageTipShown = true;
        return kCage;
    }
    if (!GameConstants::isDailyLevel && !GameConstants::isCageLevel && GameConstants::currentLevelPart == 1 &&
        !gc.hardPartTipShown) {
        gc.hardPartTipShown = true;
        return kHardPart;
    }
    bool locks = false;
    for (pf::GameObject* o : level.allHoles)
        if (auto* h = o ? o->GetComponent<Hole>() : nullptr; h && h->locked) locks = true;
    if (locks && !gc.lockTipShown) {
        gc.lockTipShown = true;
        return kLock;
    }
    return "";
}
