// The reward item panel: one of four helps during a level part (0 open a locked hole, 1 the unscrew
// booster, 2 undo the last move, 3 play the part again), claimed with tickets (Coins) at rewardPrice or
// with a rewarded ad. Every claim doubles the price of the next one (1, 2, 4, ...), shared by the four
// items and both ways, until the gameplay screen starts again. The doubling saturates and a price is
// never below 1. A help that could do nothing now (no locked hole, no move to undo, unscrew already
// armed, no part running) is not claimed: nothing charged, no ad asked for, the price stays.
// Single instance per screen load (Instance).
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/UiElements.h"

class StoreHost;

class UnlockItem : public pf::Component {
  public:
    static inline UnlockItem* Instance = nullptr;

    // The stores' host; it outlives the screen (an ad's reward may come after a screen load).
    StoreHost* host = nullptr;
    pf::GameObject* rewardItems = nullptr;  // child k: the picture of item k
    pf::Text* cashText = nullptr;
    pf::Text* nameText = nullptr;  // optional: the item's name
    pf::Text* infoText = nullptr;  // optional: what the item does

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    void UpdateCoin();
    void ClaimReward(bool withAd);
    void Claim();

    static constexpr int kItems = 5;
    // The item's name and its line on what it does ("" for an index that is no item).
    static const char* ItemName(int index);
    static const char* ItemInfo(int index);
    // The price to charge for a claim at `price`, and the price after that claim.
    static int ChargedPrice(int price);
    static int DoubledPrice(int price);

  private:
    // Gives item `index` and closes the panel.
    void Give(int index);
    static void Announce(StoreHost* host, int index, bool withAd);
    int screen_ = -1;  // the screen load this panel belongs to
};
