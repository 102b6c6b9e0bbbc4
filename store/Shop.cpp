/*
 * Fills the ticket shop panel from the record and the offer arrays, pays out tickets for a
 * rewarded ad and trades tickets for cash through the host. The ad's callback holds only the host
 * and a screen number, and finds the panel through Instance when it runs. AdBtn turns the ready
 * flags of two ad clients into the state of one button, refreshed through a slot in each client.
 */
#include "store/Shop.h"

#include "ads/AdmobAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "state/GameConstants.h"
#include "store/StoreHost.h"
#include "store/StoreUi.h"

namespace {
const bool kReset = pf::RunStatics::Register([] {
    Shop::Instance = nullptr;
    AdBtn::ResetStatics();
});
std::string Times(int n) {
    std::string s = "x";
    s += std::to_string(n);
    return s;
}

}  // namespace

void Shop::Awake() {
    Instance = this;
    screen_ = engine().screenLoads();
}

void Shop::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Shop::OnEnable() {
    storeui::SetText(adTicketText, Times(GameConstants::Instance().ticketsOnAd));
    storeui::SetText(exchange1Price, std::to_string(exchangePrice[0]));
    storeui::SetText(exchange2Price, std::to_string(exchangePrice[1]));
    storeui::SetText(exchange1Reward, Times(exchangeReward[0]));
    storeui::SetText(exchange2Reward, Times(exchangeReward[1]));
}

void Shop::ClaimFreeTickets(int) {
    if (!host) return;
    // The host outlives the screen; the panel is reached through Instance, as the ad may pay out after
    // the screen was loaded anew.
    StoreHost* h = host;
    // Instance may by then be the shop of a newer screen. Comparing the numbers keeps the
    // particles to the screen that asked for the ad; otherwise only the sound plays.
    const int screen = screen_;
    MaxAdsManager::Instance().ShowRewardedAd([h, screen] {
        const int tickets = GameConstants::Instance().ticketsOnAd;
        h->UpdateCoins(tickets);
        const std::string value = "Ticket_Claimed_" + std::to_string(tickets);
        h->Event("Unlock_Item", "Extra_Tickets", value);
        h->Design("Unlock_Item: Extra_Tickets: " + value);
        if (Instance && Instance->screen_ == screen)
            Instance->PlayParticle();
        else
            h->PlayOneShot("rewardExchange");
    });
}

void Shop::ExchangeTickets(int i) {
    // The index is tested first because both arrays are read with it. An exact balance is enough:
    // at the default amounts 5 tickets buy offer 0 for 25 cash, while 4 bring only the notice.
    if (i < 0 || i > 1 || !host) return;
    const int price = exchangePrice[i], reward = exchangeReward[i];
    if (GameConstants::Instance().Coins < price) {
        NotEnoughtTickets();
        return;
    }
    host->UpdateCoins(-price);
    host->UpdateCoinsCurrency(reward);
    const std::string value = std::to_string(price) + "_" + std::to_string(reward);
    host->Event("Exchange", "Exchange_Tickets", value);
    host->Design("Exchange: Exchange_Tickets: " + value);
    PlayParticle();
}

void Shop::PlayParticle() {
    if (ticketParticle) ticketParticle->Play();
    if (host) host->PlayOneShot("rewardExchange");
}

void Shop::NotEnoughtTickets() {
    if (!noCashText) return;
    pf::Tweener& tweens = engine().tweens();
    // A second press may come while the notice is still rising. It goes back to its anchor before
    // the target is measured: from y 2 it ends at y 6, and without the reset each press would
    // carry it higher.
    tweens.Kill(*noCashText, false);
    noCashText->SetLocalPosition({0, 0, noCashText->localPosition().z});
    storeui::Show(noCashText, true);
    pf::Vec3 to = noCashText->position();
    to.y += kNoticeRise;
    pf::TweenDef def = pf::TweenDef::MoveTo(to, kNoticeSeconds, true);
    pf::GameObject* notice = noCashText;
    def.onComplete = [notice] { storeui::Show(notice, false); };
    tweens.Add(*noCashText, std::move(def));
}

void AdBtn::Awake() {
    adBtn = gameObject().GetComponent<pf::Button>();
    latest = this;
    // Captures nothing and looks up latest when called, so it follows the newest button and does
    // nothing once that one is destroyed.
    auto check = [] {
        if (latest) latest->CheckButton();
    };
    MaxAdsManager::OnAdsLoaded = check;
    AdmobAdsManager::OnAdsLoaded = check;
}

void AdBtn::OnEnable() {
    adBtn = gameObject().GetComponent<pf::Button>();
    CheckButton();
}

void AdBtn::OnDestroy() {
    if (latest == this) latest = nullptr;
}

void AdBtn::CheckButton() {
    if (!adBtn) return;
    const bool ready = GameConstants::isMaxRewardedAdReady || GameConstants::isAdmobRewardedAdReady;
    if (adBtn->interactable != ready) storeui::Trace("ad_button", "ready", ready ? 1 : 0);
    adBtn->interactable = ready;
    // Greyed while it cannot be pressed.
    if (auto* image = adBtn->gameObject().GetComponent<pf::Image>())
        image->color = ready ? pf::Color{1, 1, 1, 1} : pf::Color{0.55f, 0.55f, 0.55f, 1};
}
