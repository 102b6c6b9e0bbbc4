// The ticket shop panel: free tickets for a rewarded ad, and two offers that exchange tickets (Coins) for
// cash (CoinsCurrency). Too few tickets for an offer: a notice rises from its anchor and hides itself
// 0.6 s later (real time, so also while the clock is stopped). Keeps no state of its own.
//
// AdBtn goes on any button that offers a rewarded ad: the button can be pressed only while a rewarded ad
// is ready, checked when it is enabled and each time an ad client calls its listener slot.
#pragma once
#include <array>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiElements.h"

class StoreHost;

class Shop : public pf::Component {
  public:
    static inline Shop* Instance = nullptr;
    // The stores' host; it outlives the screen (an ad's reward may come after a screen load).
    StoreHost* host = nullptr;
    pf::Text* adTicketText = nullptr;
    pf::ParticleSystem* ticketParticle = nullptr;  // may be absent
    pf::GameObject* noCashText = nullptr;
    std::array<int, 2> exchangePrice{5, 20};
    std::array<int, 2> exchangeReward{25, 120};
    pf::Text* exchange1Price = nullptr;
    pf::Text* exchange1Reward = nullptr;
    pf::Text* exchange2Price = nullptr;
    pf::Text* exchange2Reward = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void ClaimFreeTickets(int number);
    void ExchangeTickets(int exchangeIndex);
    void NotEnoughtTickets();
    void PlayParticle();

    static constexpr float kNoticeSeconds = 0.6f;
    static constexpr float kNoticeRise = 4.0f;  // world units

  private:
    int screen_ = -1;  // the screen load this shop belongs to
};

class AdBtn : public pf::Component {
  public:
    pf::Button* adBtn = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void CheckButton();
    static void ResetStatics() { latest = nullptr; }

  private:
    // The button the listener slots refresh: the one made last (each slot holds one callback). Cleared
    // when it goes, so a slot called after a screen load touches nothing of the old screen.
    static inline AdBtn* latest = nullptr;
};
