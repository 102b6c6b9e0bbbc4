// The outside world as the game sees it: one pointer per service. The engine starts with stand-ins
// that report to the trace; the app (or a test) swaps in other backends before the game starts.
#pragma once
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Trace.h"
#include "platform/device/Browser.h"
#include "platform/device/Device.h"
#include "platform/haptics/Haptics.h"
#include "platform/lifecycle/Lifecycle.h"
#include "platform/services/AdNetworkSdk.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Consent.h"
#include "platform/services/EventLog.h"
#include "platform/services/MediationSdk.h"
#include "platform/services/Notifications.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ResourceCache.h"
#include "platform/services/ReviewService.h"
#include "platform/services/StandInReplies.h"
#include "platform/storage/Preferences.h"
#include "platform/time/CalendarClock.h"

namespace pf {

class Clock;
class StandInNotifications;

struct Services {
    Services();
    ~Services();
    Trace* trace = nullptr;
    IAudio* audio = nullptr;
    IHaptics* haptics = nullptr;
    IPreferences* prefs = nullptr;  // the app sets the file store; the default keeps values in memory
    // The app's default preferences, where the consent service writes its outcome (a store of its own).
    IPreferences* defaultPrefs = nullptr;
    IDevice* device = nullptr;
    // The system's web browser, for the addresses the device accepts to open; none by default (the
    // trace alone hears of them). Set by the window build, owned by whoever sets it.
    IBrowser* browser = nullptr;
    IEventAnalytics* eventAnalytics = nullptr;
    IDesignAnalytics* designAnalytics = nullptr;
    IAdNetworkSdk* adNetwork = nullptr;
    IMediationSdk* mediation = nullptr;             // the mediation ad SDK
    IResourceCache* resources = nullptr;            // loaded textures and sounds
    ICalendarClock* calendar = nullptr;             // local date and time
    IReviewService* review = nullptr;               // the app store's in-app review
    INotificationService* notifications = nullptr;  // local notifications and their permission
    IRemoteConfig* remoteConfig = nullptr;
    IConsent* consent = nullptr;
    IAttribution* attribution = nullptr;
    Lifecycle lifecycle;
    // What the stand-ins were asked to do (analytics reports...), one JSON line each.
    EventLog eventLog;
    // When the stand-ins answer (delivered at the start of each frame).
    StandInReplies replies;

    // The per-user data folder ("" when none is configured); the event log is written there.
    void SetDataDir(const std::string& dir);
    const std::string& dataDir() const { return dataDir_; }
    // The engine's game clock: it stamps the trace and moves the stand-in calendar clock on.
    void AttachClock(const Clock* clock);
    // Once per frame: the stand-ins that deliver on their own (due notifications).
    void Poll();

    // Defaults owned here; replaced pointers are owned by whoever set them.
    std::unique_ptr<Trace> ownTrace;
    std::unique_ptr<IAudio> ownAudio;
    std::unique_ptr<IHaptics> ownHaptics;
    std::unique_ptr<IPreferences> ownPrefs;
    std::unique_ptr<IPreferences> ownDefaultPrefs;
    std::unique_ptr<IDevice> ownDevice;
    std::unique_ptr<IEventAnalytics> ownEventAnalytics;
    std::unique_ptr<IDesignAnalytics> ownDesignAnalytics;
    std::unique_ptr<IAdNetworkSdk> ownAdNetwork;
    std::unique_ptr<IMediationSdk> ownMediation;
    std::unique_ptr<IResourceCache> ownResources;
    std::unique_ptr<ICalendarClock> ownCalendar;
    std::unique_ptr<IReviewService> ownReview;
    std::unique_ptr<INotificationService> ownNotifications;
    std::unique_ptr<IRemoteConfig> ownRemoteConfig;
    std::unique_ptr<IConsent> ownConsent;
    std::unique_ptr<IAttribution> ownAttribution;

  private:
    std::string dataDir_;
    StandInNotifications* standInNotifications_ = nullptr;  // ownNotifications, as made
};

}  // namespace pf
