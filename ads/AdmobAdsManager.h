// The ad network client: serves interstitial and rewarded ads when the mediation client cannot. Started by
// the boot sequence once the ad network SDK reports its initialisation complete.
// Single instance that survives screen loads; main thread only.
#pragma once
#include <functional>

#include "state/GenericSingletonClass.h"

class AdmobAdsManager : public GenericSingletonClass<AdmobAdsManager> {
  public:
    static const char* ClassName() { return "AdmobAdsManager"; }

    // Listener slot: one parameterless callback, replaced on assignment.
    static inline std::function<void()> OnAdsLoaded;

    // Sets up the client's ad formats; reported to the trace.
    void InitializeAdmobAds();
};
