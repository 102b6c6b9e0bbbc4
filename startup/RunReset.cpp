#include "startup/RunReset.h"

#include "ads/AdmobAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "board/Controller.h"
#include "levels/GameManager.h"
#include "platform/scene/ThreadDispatcher.h"
#include "screens/SoundsManager.h"
#include "screens/UIManager.h"
#include "startup/Data.h"
#include "state/GameConstants.h"
#include "state/SaveDataProgress.h"

void ResetRunStatics() {
    pf::ThreadDispatcher::ResetStatics();
    GameConstants::ResetRunFlags();
    GameConstants::ResetInstance();
    SaveDataProgress::ResetRun();
    Data::ResetStatics();
    Data::ForgetInstance();
    SoundsManager::ForgetInstance();
    MaxAdsManager::ForgetInstance();
    AdmobAdsManager::ForgetInstance();
    MaxAdsManager::OnAdsLoaded = nullptr;
    MaxAdsManager::AppOpenAdUnitId.clear();
    AdmobAdsManager::OnAdsLoaded = nullptr;
    GameManager::Instance = nullptr;
    Controller::Instance = nullptr;
    UIManager::Instance = nullptr;
}
