#include "ads/AdmobAdsManager.h"

#include "platform/scene/Engine.h"

void AdmobAdsManager::InitializeAdmobAds() {
    OnAdsLoaded = [] {};
    engine().services().trace->Emit("boot", {{"step", "InitializeAdmobAds"}});
}
