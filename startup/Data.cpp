#include "startup/Data.h"

#include "ads/AdmobAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"
#include "state/SaveDataProgress.h"

namespace {
const bool kReset = pf::RunStatics::Register(Data::ResetStatics);
}  // namespace

void Data::Step(const char* name) const {
    engine().services().trace->Emit("boot", {{"step", name}});
}

void Data::AwakeSingleton() {
    // Before any SDK starts: their answers come back through it.
    pf::ThreadDispatcher::Initialize();
    pauseSubscription_ =
        engine().services().lifecycle.pause.Subscribe([this](bool paused) { OnApplicationPause(paused); });
}

void Data::DestroySingleton() {
    engine().services().lifecycle.pause.Unsubscribe(pauseSubscription_);
    pauseSubscription_ = 0;
}

void Data::Start() {
    pf::IDevice& device = *engine().services().device;
    GameQuality();
    Step("LoadData");
    SaveDataProgress::LoadData();
    Step("RunInBackground");
    device.SetRunInBackground(false);
    Step("TargetFrameRate");
    device.SetTargetFrameRate(kTargetFrameRate);
    firebaseLoaded = false;
    StartCoroutine(AnalyticsRoutine());
    Step("MultiTouch");
    device.SetMultiTouch(false);
    GameConstants::canShowAppOpenAd = false;
    CheckAndLoadConsent();
    Step("LoadData");
    SaveDataProgress::LoadData();
    // The stored haptics setting reaches the haptics service before the settings panel is first shown.
    if (auto* haptics = engine().services().haptics) haptics->SetEnabled(GameConstants::Instance().Haptics);
}

pf::Routine Data::AnalyticsRoutine() {
    Step("DesignAnalytics");
    engine().services().designAnalytics->Initialize();
    // The mediation SDK's impression reports go to the design analytics service from here on; the
    // mediation client forwards them when it receives them.
    Step("DesignAnalyticsImpressions");
    co_await pf::WaitSeconds(kAnalyticsStepSeconds);
    FirebaseCheck();
    co_await pf::WaitSeconds(kAnalyticsStepSeconds);
    StartLoadingSDKS();
}

void Data::StartLoadingSDKS() {
    Data& data = Instance();
    data.StartCoroutine(data.AdSequence());
}

pf::Routine Data::AdSequence() {
    Step("AdSequence");
    // Both tests read the flags now, so remote values that arrived in the meantime count.
    if (GameConstants::canShowMaxAds && !GameConstants::isMaxInitialized)
        MaxAdsManager::Instance().InitializeMaxAds();
    co_await pf::WaitSeconds(kAdStepSeconds);
    InitializeAdmob();
}

void Data::InitializeAdmob() {
    Step("InitializeAdmob");
    // A start still waiting for its completion counts as started: the SDK is never initialised twice.
    if (!GameConstants::canShowAdmobeAds || GameConstants::isAdmobInitialized || admobStarting_) return;
    pf::IAdNetworkSdk* sdk = engine().services().adNetwork;
    if (!sdk) {
        pf::Log::Error("Data: no ad network SDK; the network client stays off");
        return;
    }
    admobStarting_ = true;
    // The completion may arrive on any thread: hand it to the main thread before touching anything.
    sdk->Initialize([this] { pf::ThreadDispatcher::Enqueue([this] { OnAdmobInitialized(); }); });
}

void Data::OnAdmobInitialized() {
    admobStarting_ = false;
    admobInitilized = true;
    AdmobAdsManager::Instance().InitializeAdmobAds();
    GameConstants::isAdmobInitialized = true;
}

void Data::OnApplicationPause(bool paused) {
    if (paused) return;
    if (GameConstants::canShowAppOpenAd && GameConstants::isMaxInitialized) MaxAdsManager::ShowAdIfReady();
}

void Data::ResetStatics() {
    firebaseLoaded = false;
    CurrentProfile = {};
}
