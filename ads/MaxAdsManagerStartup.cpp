// Start-up of the mediation client.
#include "ads/MaxAdsManager.h"
#include "platform/scene/Engine.h"

void MaxAdsManager::InitializeMaxAds() {
    OnAdsLoaded = [] {};
    engine().services().trace->Emit("boot", {{"step", "InitializeMaxAds"}});
}
