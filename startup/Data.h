// The long-lived start-up service. Its start step chooses the device performance profile, loads the state
// record, sets the run-wide device settings and sends the consent request; its analytics routine brings
// up the design analytics service at once, the remote configuration check at 2 s and the ad SDK sequence
// at 4 s. While it exists it shows the app-open ad when the app returns to the foreground, and while it
// is active it frees unused resources on a low-memory warning.
// Single instance that survives screen loads (GenericSingletonClass). Main thread only, except
// firebaseLoaded, which the remote configuration check sets from its worker thread; SDK completions are
// handed to the main thread through the engine's ThreadDispatcher, which Data binds when it is created.
#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/time/Routine.h"
#include "state/GenericSingletonClass.h"

class Data : public GenericSingletonClass<Data> {
  public:
    static const char* ClassName() { return "Data"; }

    // A device performance profile: graphics quality level and frame rate.
    struct PerformanceData {
        int QualityIndex;
        int TargetFrameRate;
        constexpr PerformanceData() : QualityIndex(0), TargetFrameRate(0) {}
        constexpr PerformanceData(int qualityIndex, int targetFrameRate)
            : QualityIndex(qualityIndex), TargetFrameRate(targetFrameRate) {}
        bool operator==(const PerformanceData&) const = default;
    };

    // The event analytics and remote configuration services are ready; events to the event analytics
    // service are sent only while it holds. Goes true at most once per run.
    static inline std::atomic<bool> firebaseLoaded{false};
    // The profile chosen in this run.
    static inline PerformanceData CurrentProfile{};

    // The ad network SDK reported its initialisation complete.
    bool admobInitilized = false;
    bool admobConsentTest = false;
    int AdsPersonalized = 0;
    int AdUserData = 0;
    int EurArea = 0;

    // Seconds between the steps of the timed routines.
    static constexpr double kAnalyticsStepSeconds = 2;
    static constexpr double kAdStepSeconds = 2;
    // The target frame rate the start step sets on every device.
    static constexpr int kTargetFrameRate = 60;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // [SECTION] Boot sequence
    // Starts the ad SDK sequence (again): each SDK that is allowed and not yet initialised is started.
    static void StartLoadingSDKS();
    // Step 2 of the ad sequence: starts the ad network SDK when allowed and not started yet.
    void InitializeAdmob();
    // The application's pause notification: on the return to the foreground the app-open ad may show.
    void OnApplicationPause(bool paused);

    // [SECTION] Device performance profile
    // The six profiles, in memory-class order.
    static std::array<PerformanceData, 6> Profiles();
    void GameQuality();
    // Memory class 0 to 5 of the device's total memory.
    int RamIndex() const;
    static int RamIndex(int systemMemoryMB);
    void SetQuality();
    void Optimize_OnLowMemory();

    // [SECTION] Consent and remote configuration
    // The consent request, then its chain of callbacks (each brought to the main thread first).
    void CheckAndLoadConsent();
    void OnConsentInfoUpdated(std::optional<pf::ConsentError> error);
    void LoadForm(std::shared_ptr<pf::IConsentForm> form, std::optional<pf::ConsentError> error);
    void FormDismissed(std::optional<pf::ConsentError> error);
    // Keeps the consent outcome and sends it to the attribution service as "google_dma" options.
    void AdjustUpdateOption(const std::string& isEurArea, char isAdsPersonalized, char isAdUserData);
    // Asks the consent service to forget its stored consent state.
    void ResetConsent();
    // The hashed identifiers of the two consent test devices (build settings).
    static constexpr const char* kConsentTestDevices[2] = {"3F9A61C27B0E4D58A1C6E29F04B7D83C",
                                                           "A07E5D39C1B84F26973D0E5A8C2F6B41"};
    // The dependency check of the event analytics and remote configuration services.
    void FirebaseCheck();
    // A fetch through FirebaseRemote, once the services are ready.
    void FetchRemoteData();

    // Program start: the static members back to their first values.
    static void ResetStatics();

  protected:
    void AwakeSingleton() override;
    void DestroySingleton() override;

  private:
    void OnDependenciesChecked(pf::DependencyStatus status);
    pf::Routine AnalyticsRoutine();
    pf::Routine AdSequence();
    void OnAdmobInitialized();
    // Reports a start-up step to the trace, so the order of the steps can be followed.
    void Step(const char* name) const;

    int pauseSubscription_ = 0;
    int lowMemorySubscription_ = 0;
    bool admobStarting_ = false;
};
