// What the stores ask of the screen around them and of the level flow. The stores sit below both, so
// they call them through this interface; the gameplay screen hands every store the one that forwards to
// the running screen (screens/StoreScreenHost.h), so a reward paid after a screen reload reaches the new
// screen and never an object of the old one. Each operation keeps the name it has in the class that
// implements it.
#pragma once
#include <string>

class StoreHost {
  public:
    virtual ~StoreHost() = default;
    // Add a signed amount to the tickets (Coins), respectively the cash (CoinsCurrency), and show it.
    virtual void UpdateCoins(int amount) = 0;
    virtual void UpdateCoinsCurrency(int amount) = 0;
    // The ticket shop over the running screen, with its close control.
    virtual void ShowInGameShop() = 0;
    // Stores selectedBG and shows that background.
    virtual void SelectBackgroud(int index) = 0;
    // Closes the reward item panel.
    virtual void HideunlockItemPanel() = 0;
    // Whether the help of reward item `index` would do anything on the running part now, and giving it.
    virtual bool CanGiveRewardItem(int index) const = 0;
    virtual void GiveRewardItem(int index) = 0;
    // One-shot sound of the sound manager: "clickClip" or "rewardExchange".
    virtual void PlayOneShot(const std::string& clip) = 0;
    // The two analytics services (the event one only while it is ready).
    virtual void Event(const std::string& name, const std::string& parameter, const std::string& value) = 0;
    virtual void Design(const std::string& text) = 0;
};
