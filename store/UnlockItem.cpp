/*
 * Runs the reward item panel: enabling it fills in the chosen item's picture, name, info and the
 * ticket count, and a claim then pays by tickets or by a rewarded ad. Both ways pass the host's
 * check first, then raise the shared price in GameConstants, and end in Give, which hands the item
 * to the host and hides the panel. The ad way finishes later in a callback, which finds the panel
 * again through Instance.
 */
#include "store/UnlockItem.h"

#include "ads/MaxAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "state/GameConstants.h"
#include "store/StoreHost.h"
#include "store/StoreUi.h"

namespace {
const bool kReset = pf::RunStatics::Register([] { UnlockItem::Instance = nullptr; });
struct ItemText {
    const char* name;
    const char* info;
};
// Rows are indexed by item number, so their order matters. A row missing for a larger kItems would
// leave null pointers, which ItemName and ItemInfo would return instead of "".
constexpr ItemText kItemTexts[UnlockItem::kItems] = {
    {"Unlock Hole", "Opens a locked hole on the board."},
    {"Unscrew", "Tap any screw to take it off the board."},
    {"Undo", "Takes back your last move."},
    {"Replay Part", "Plays this part again from the start."},
    {"Hint", "Shows the next move on a shortest way out."},
};

void Refused(int index) {
    pf::Log::Info("Reward item " + std::to_string(index) + " would do nothing now; not claimed");
    storeui::Trace("reward_item_refused", "item", index);
}
}  // namespace

const char* UnlockItem::ItemName(int index) {
    return index >= 0 && index < kItems ? kItemTexts[index].name : "";
}
const char* UnlockItem::ItemInfo(int index) {
    return index >= 0 && index < kItems ? kItemTexts[index].info : "";
}

int UnlockItem::ChargedPrice(int price) {
    return price < 1 ? 1 : price;
}

// Raises the price to at least 1 before doubling, so 0 gives 2 and 3 gives 6.
int UnlockItem::DoubledPrice(int price) {
    const int p = ChargedPrice(price);
    return pf::AddSaturated(p, p);
}

void UnlockItem::Awake() {
    Instance = this;
    screen_ = engine().screenLoads();
}

void UnlockItem::OnDestroy() {
    // A newer panel may already have put itself in Instance; the test keeps this one from clearing
    // it.
    if (Instance == this) Instance = nullptr;
}

void UnlockItem::OnEnable() {
    const int index = GameConstants::rewardItemIndex;
    // An index that matches no child hides every picture.
    if (rewardItems)
        for (int i = 0; i < rewardItems->childCount(); ++i) rewardItems->GetChild(i)->SetActive(i == index);
    if (host) host->PlayOneShot("clickClip");
    UpdateCoin();
    storeui::SetText(nameText, ItemName(index));
    storeui::SetText(infoText, ItemInfo(index));
}

void UnlockItem::UpdateCoin() {
    storeui::SetText(cashText, std::to_string(GameConstants::Instance().Coins));
}

void UnlockItem::Announce(StoreHost* host, int index, bool withAd) {
    const std::string way = withAd ? "With_Ad" : "With_Cash";
    const std::string value = "Item_" + std::to_string(index);
    host->Event("Unlocked_Item", way, value);
    host->Design("Unlocked_Item: " + way + ": " + value);
}

void UnlockItem::ClaimReward(bool withAd) {
    if (!host) return;
    const int index = GameConstants::rewardItemIndex;
    if (!host->CanGiveRewardItem(index)) {
        Refused(index);
        return;
    }
    if (withAd) {
        // The values are taken now; the panel is reached through Instance when the reward comes.
        StoreHost* h = host;
        const int screen = screen_;
        MaxAdsManager::Instance().ShowRewardedAd([h, index, screen] {
            // A screen load during the ad leaves no panel, or one with another screen number.
            if (!Instance || Instance->screen_ != screen) {
                pf::Log::Info("Reward item " + std::to_string(index) +
                              " paid after its level part was left; nothing given");
                return;
            }
            // Asked again because the answer may have changed since the ad was requested.
            if (!h->CanGiveRewardItem(index)) {
                Refused(index);
                return;
            }
            GameConstants::rewardPrice = DoubledPrice(GameConstants::rewardPrice);
            Instance->Give(index);
            Announce(h, index, true);
        });
        return;
    }
    const int price = ChargedPrice(GameConstants::rewardPrice);
    // Exactly enough is accepted: with 4 tickets at price 4, the claim leaves 0 and the next price
    // is 8.
    if (GameConstants::Instance().Coins < price) {
        host->ShowInGameShop();
        return;
    }
    host->UpdateCoins(-price);
    GameConstants::rewardPrice = DoubledPrice(price);
    Give(index);
    Announce(host, index, false);
}

void UnlockItem::Claim() {
    Give(GameConstants::rewardItemIndex);
}

void UnlockItem::Give(int index) {
    if (!host) return;
    storeui::Trace("reward_item_given", "item", index);
    // An index out of range gives nothing, but the panel still closes.
    if (index >= 0 && index < kItems) host->GiveRewardItem(index);
    host->HideunlockItemPanel();
}
