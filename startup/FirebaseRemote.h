// The remote configuration of the tuning values: one fetch per run through the remote configuration
// service, then the nineteen keys written into the state record (keys 1 to 5 into run-time flags, the
// rest into persisted members), then the version gate that turns all advertising off for one app version.
//
// Every key has a range: a value that cannot be read as its key's type, or lies outside the range,
// keeps the stored value, is logged by name and reported to the trace, and the other keys and the
// version gate are still applied. A configuration that lacks "MaxMemoryLimit" applies nothing at all.
// Single instance that survives screen loads. Main thread only: the service's completions are handed
// to the main thread before anything here runs.
#pragma once
#include <optional>
#include <string>

#include "platform/time/Routine.h"
#include "state/GenericSingletonClass.h"

class FirebaseRemote : public GenericSingletonClass<FirebaseRemote> {
  public:
    static const char* ClassName() { return "FirebaseRemote"; }

    // Values read by SetRecievedData and written at its end, or used by the version gate.
    bool canShowAdsWithVersion = true;
    int adMobImpression = 0;
    int levelPerAd = 0;
    int interStartFrom = 0;
    int showMrecAds = 0;
    int waitTime = 0;
    int cashAfterLevel = 0;
    float loadingTime = 0;

    // Starts a fetch (cache expiry zero); its end is handled on the main thread.
    void FetchDataAsync();
    void FetchFirebaseData() { FetchDataAsync(); }
    // Applies the service's active values to the record, then the version gate. Returns how many keys
    // were written.
    int SetRecievedData();

    // The range of each integer key, as the record can use it.
    struct IntRange {
        long long min, max;
    };

  private:
    void OnFetchEnded();
    void OnActivated();
};
