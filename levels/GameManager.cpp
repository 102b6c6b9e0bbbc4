#include "levels/GameManager.h"

#include "board/Controller.h"
#include "board/LevelData.h"
#include "levels/LevelBuilder.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"

void GameManager::Awake() { Instance = this; }

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool GameManager::IsGameStarted() { return GameConstants::LevelStarted && !GameConstants::LevelComplete; }

void GameManager::FinishGame() {
    if (GameConstants::isCageLevel && GameConstants::LevelStarted) FreeDog();
    bool first = !GameConstants::LevelComplete;
    GameConstants::LevelStarted = false;
    GameConstants::LevelComplete = true;
    GameConstants::isCageLevel = false;
    GameConstants::CompletionTime = timer;
    if (first) engine().services().trace->Emit("part_finished", {{"timer", timer}});
}

void GameManager::FreeDog() {
    dogAnimator = currentLevelData ? currentLevelData->animator : nullptr;
    if (currentLevelData) currentLevelData->PlayParticle();
    if (dogAnimator) dogAnimator->SetBool("DogFree", true);
    engine().services().trace->Emit("dog_freed");
}

void GameManager::MediumHaptic() { engine().services().haptics->Medium(); }
void GameManager::RigidHaptic() { engine().services().haptics->Rigid(); }

void GameManager::MakePart(const LevelLayout& layout) {
    if (currentPart) engine().Destroy(*currentPart);
    currentPart = &InstantiateLevel(engine(), layout);
    currentPart->SetActive(true);
    currentLevelData = currentPart->GetComponent<LevelData>();
    levelTime = currentLevelData->levelTime;
    if (Controller::Instance) Controller::Instance->SetTriggerArea(layout.triggerCenter, layout.triggerSize);
    engine().services().trace->Emit("part_made", {{"layout", layout.name}, {"levelTime", levelTime}});
}

void GameManager::PlayLayout(const LevelLayout& layout) {
    MakePart(layout);
    GameConstants::LevelStarted = true;
    GameConstants::LevelComplete = false;
    GameConstants::unScrew = false;
    timer = 0;
    if (Controller::Instance) Controller::Instance->Init();
}
