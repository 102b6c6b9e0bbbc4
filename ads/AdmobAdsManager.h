// The ad network client: serves interstitial and rewarded ads when the mediation client cannot. Started by
// the boot sequence once the ad network SDK reports its initialisation complete; from then on the
// mediation client reaches it for its fallback.
// Single instance that survives screen loads; main thread only.
#pragma once
#include <functional>

#include "state/GenericSingletonClass.h"

class AdmobAdsManager : public GenericSingletonClass<AdmobAdsManager> {
  public:
    static const char* ClassName() { return "AdmobAdsManager"; }

    // Listener slot: one parameterless callback, replaced on assignment.
    static inline std::function<void()> OnAdsLoaded;

    // Sets up the client's ad formats and makes it the mediation client's fallback; reported to the trace.
    void InitializeAdmobAds();

    // Shows the held interstitial when it can be shown; otherwise reports the failed show.
    void ShowInterstitialAd();
    // Shows the held rewarded ad when it can be shown (the callback runs when its reward is earned);
    // otherwise nothing happens.
    void ShowRewardedAd(std::function<void()> callback);

  protected:
    void DestroySingleton() override;
};
