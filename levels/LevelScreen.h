// What the level flow asks of the screen above it: the menu, the HUD, the countdown text, the danger
// look and the outcome panels. UIManager implements it and the gameplay screen wires it into the
// GameManager (GameManager::screen); each operation keeps the name it has there.
#pragma once
#include <string>

class LevelScreen {
  public:
    virtual ~LevelScreen() = default;
    // The main menu at screen start.
    virtual void InitUI() = 0;
    virtual void HideAll() = 0;
    // The HUD of a started part.
    virtual void ShowGamePanel() = 0;
    virtual void ShowHardPanel() = 0;
    virtual void UpdateTimer(const std::string& timeString) = 0;
    virtual void ActivateDanger() = 0;
    virtual void DeactivateDanger() = 0;
    virtual void ShowWaitPanel() = 0;
    // The outcomes.
    virtual void ShowPartCompletePanel() = 0;
    virtual void ShowCompletePanel() = 0;
    virtual void ShowFailPanel() = 0;
    virtual void HideFailPanel() = 0;
    // The cage offer, and the daily level's start (its tutorial first when it has not been seen).
    virtual void ShowSpecialPanel() = 0;
    virtual void StartDailyLevel() = 0;
};
