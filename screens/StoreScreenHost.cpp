/*
 * Connects the stores to whatever is running on the gameplay screen. Each call looks up the
 * current instances afresh and keeps nothing in the host, so a screen that has gone is never
 * reached through an old pointer. Balances and the chosen background fall back to the
 * GameConstants record when no screen takes them, while calls that only make sense on a screen do
 * nothing. CanGiveRewardItem and GiveRewardItem share one numbering of the items and must be
 * changed together.
 */
#include "screens/StoreScreenHost.h"

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/LevelData.h"
#include "levels/GameEvents.h"
#include "levels/GameManager.h"
#include "platform/core/Math.h"
#include "screens/DeadEndWatch.h"
#include "screens/UIManager.h"
#include "startup/SoundsManager.h"
#include "state/GameConstants.h"

namespace {

// Walks the current level's holes, tolerating null entries and objects without a Hole; with no
// level the answer is false.
bool HasLockedHole() {
    LevelData* level = GameManager::Instance ? GameManager::Instance->currentLevelData : nullptr;
    if (!level) return false;
    for (pf::GameObject* h : level->allHoles)
        if (auto* hole = h ? h->GetComponent<Hole>() : nullptr; hole && hole->locked) return true;
    return false;
}

class Host final : public StoreHost {
  public:
    // Through the UIManager when there is one, else straight into the record; doing both would
    // risk counting the amount twice.
    void UpdateCoins(int amount) override {
        if (UIManager::Instance) {
            UIManager::Instance->UpdateCoins(amount);
        } else {
            auto& gc = GameConstants::Instance();
            gc.Coins = pf::AddSaturated(gc.Coins, amount);
        }
    }
    void UpdateCoinsCurrency(int amount) override {
        if (UIManager::Instance) {
            UIManager::Instance->UpdateCoinsCurrency(amount);
        } else {
            auto& gc = GameConstants::Instance();
            gc.CoinsCurrency = pf::AddSaturated(gc.CoinsCurrency, amount);
        }
    }
    void ShowInGameShop() override {
        if (UIManager::Instance) UIManager::Instance->ShowInGameShop();
    }
    void SelectBackgroud(int index) override {
        if (GameManager::Instance)
            GameManager::Instance->SelectBackgroud(index);
        else
            GameConstants::Instance().selectedBG = index;
    }
    void HideunlockItemPanel() override {
        if (UIManager::Instance) UIManager::Instance->HideunlockItemPanel();
    }
    // Every item needs a started level and both managers; the switch then asks whether this item
    // would have any effect now. For example, index 2 is refused while m_moveBuffer is empty and
    // allowed once it holds one entry.
    bool CanGiveRewardItem(int index) const override {
        if (!GameConstants::LevelStarted || !UIManager::Instance || !GameManager::Instance ||
            !GameManager::Instance->IsGameStarted())
            return false;
        switch (index) {
            case 0:
                return HasLockedHole();
            case 1:
                return !GameConstants::unScrew;
            case 2:
                return Controller::Instance && !Controller::Instance->m_moveBuffer.empty();
            case 3:
                return true;
            case 4:
                return DeadEndWatch::Instance && DeadEndWatch::Instance->CanShowHint();
            default:
                return false;
        }
    }
    // Does not repeat the checks of CanGiveRewardItem, so callers ask that first. Without a
    // UIManager, or for an index outside 0 to 4, nothing is given.
    void GiveRewardItem(int index) override {
        UIManager* ui = UIManager::Instance;
        if (!ui) return;
        switch (index) {
            case 0:
                ui->UnlockHole();
                break;
            case 1:
                ui->UnScrewNut();
                break;
            case 2:
                ui->UndoMove();
                break;
            case 3:
                ui->ReTryLevelPart();
                break;
            case 4:
                if (DeadEndWatch::Instance) DeadEndWatch::Instance->ShowHint();
                break;
            default:
                break;
        }
    }
    void PlayOneShot(const std::string& clip) override { SoundsManager::Instance().PlayOneShot(clip); }
    void Event(const std::string& name, const std::string& parameter, const std::string& value) override {
        GameEvents::Event(name, parameter, value);
    }
    void Design(const std::string& text) override { GameEvents::Design(text); }
};

}  // namespace

// Built on the first call and the same object ever after, so panels may keep its address.
StoreHost& ScreenStoreHost() {
    static Host host;
    return host;
}
