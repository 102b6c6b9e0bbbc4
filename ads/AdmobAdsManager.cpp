#include "ads/AdmobAdsManager.h"

#include "ads/MaxAdsManager.h"
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"

namespace {
const bool kReset = pf::RunStatics::Register([] { AdmobAdsManager::OnAdsLoaded = nullptr; });
}  // namespace

void AdmobAdsManager::InitializeAdmobAds() {
    OnAdsLoaded = [] {};
    engine().services().trace->Emit("boot", {{"step", "InitializeAdmobAds"}});
    MaxAdsManager::Instance().SetAdmobInstance(this);
}

void AdmobAdsManager::DestroySingleton() {
    if (MaxAdsManager::Exists() && MaxAdsManager::Instance().admobeInstance == this)
        MaxAdsManager::Instance().SetAdmobInstance(nullptr);
}

void AdmobAdsManager::ShowInterstitialAd() {
    // This client loads no ads yet: there is never one that can be shown.
    engine().services().trace->Emit("ad_show",
                                    {{"client", "admob"}, {"format", "interstitial"}, {"shown", false}});
    if (auto* analytics = MaxAdsManager::analytics)
        analytics->AdEvent(AdAnalytics::AdAction::FailedShow, AdAnalytics::AdType::Interstitial, "admob",
                           "Inter");
}

void AdmobAdsManager::ShowRewardedAd(std::function<void()>) {
    engine().services().trace->Emit("ad_show",
                                    {{"client", "admob"}, {"format", "rewarded"}, {"shown", false}});
}
