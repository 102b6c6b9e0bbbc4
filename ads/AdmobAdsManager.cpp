#include "ads/AdmobAdsManager.h"

#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"

namespace {
const bool kReset = pf::RunStatics::Register([] { AdmobAdsManager::OnAdsLoaded = nullptr; });
}  // namespace

void AdmobAdsManager::InitializeAdmobAds() {
    OnAdsLoaded = [] {};
    engine().services().trace->Emit("boot", {{"step", "InitializeAdmobAds"}});
}
