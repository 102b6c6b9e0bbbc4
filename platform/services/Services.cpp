#include "platform/services/Services.h"

#include <filesystem>

#include "platform/audio/RecordingAudio.h"
#include "platform/device/StandInDevice.h"
#include "platform/haptics/StandInHaptics.h"
#include "platform/services/StandInAdNetworkSdk.h"
#include "platform/services/StandInAnalytics.h"
#include "platform/services/StandInAttribution.h"
#include "platform/services/StandInConsent.h"
#include "platform/services/StandInMediationSdk.h"
#include "platform/services/StandInNotifications.h"
#include "platform/services/StandInRemoteConfig.h"
#include "platform/services/StandInResourceCache.h"
#include "platform/services/StandInReviewService.h"
#include "platform/storage/MemoryPreferences.h"
#include "platform/time/StandInCalendarClock.h"

namespace pf {

Services::Services()
    : ownTrace(std::make_unique<Trace>()),
      ownAudio(std::make_unique<RecordingAudio>(trace)),
      ownHaptics(std::make_unique<StandInHaptics>(trace)),
      ownPrefs(std::make_unique<MemoryPreferences>()),
      ownDefaultPrefs(std::make_unique<MemoryPreferences>()),
      ownDevice(std::make_unique<StandInDevice>(trace, browser)),
      ownEventAnalytics(std::make_unique<StandInEventAnalytics>(trace, eventLog)),
      ownDesignAnalytics(std::make_unique<StandInDesignAnalytics>(trace, eventLog)),
      ownAdNetwork(std::make_unique<StandInAdNetworkSdk>(trace)),
      ownMediation(std::make_unique<StandInMediationSdk>(trace)),
      ownResources(std::make_unique<StandInResourceCache>(trace)),
      ownCalendar(std::make_unique<StandInCalendarClock>()),
      ownReview(std::make_unique<StandInReviewService>(trace, eventLog, lifecycle)),
      ownNotifications(std::make_unique<StandInNotifications>(trace, calendar, &eventLog)),
      ownRemoteConfig(std::make_unique<StandInRemoteConfig>(trace, eventLog, replies)),
      ownConsent(std::make_unique<StandInConsent>(trace, eventLog, replies, defaultPrefs)),
      ownAttribution(std::make_unique<StandInAttribution>(trace, eventLog)) {
    trace = ownTrace.get();
    audio = ownAudio.get();
    haptics = ownHaptics.get();
    prefs = ownPrefs.get();
    device = ownDevice.get();
    eventAnalytics = ownEventAnalytics.get();
    designAnalytics = ownDesignAnalytics.get();
    adNetwork = ownAdNetwork.get();
    mediation = ownMediation.get();
    resources = ownResources.get();
    calendar = ownCalendar.get();
    review = ownReview.get();
    notifications = ownNotifications.get();
    // Needs no check, since the initializer list made exactly this type.
    standInNotifications_ = static_cast<StandInNotifications*>(ownNotifications.get());
    defaultPrefs = ownDefaultPrefs.get();
    remoteConfig = ownRemoteConfig.get();
    consent = ownConsent.get();
    attribution = ownAttribution.get();
}

Services::~Services() = default;

// Backends swapped in through the public pointers are not given the clock here. The casts pass
// over an owned calendar or review object of another type.
void Services::AttachClock(const Clock* clock) {
    if (ownTrace) ownTrace->SetClock(clock);
    replies.Follow(clock);
    if (auto* c = dynamic_cast<StandInCalendarClock*>(ownCalendar.get())) c->Follow(clock);
    if (auto* r = dynamic_cast<StandInReviewService*>(ownReview.get())) r->Follow(clock);
}

// A StandInNotifications set from outside is found by the cast and polled as well; a backend of
// another type is left alone.
void Services::Poll() {
    // Every frame: the stand-in made here needs no cast.
    if (notifications && notifications == standInNotifications_)
        standInNotifications_->Poll();
    else if (auto* n = dynamic_cast<StandInNotifications*>(notifications))
        n->Poll();
}

// With "data" the event log goes to data/events.jsonl. An empty `dir` gives an empty path, which
// sends the log's lines to memory.
void Services::SetDataDir(const std::string& dir) {
    dataDir_ = dir;
    if (auto* n = dynamic_cast<StandInNotifications*>(ownNotifications.get())) n->SetFolder(dir);
    eventLog.SetFile(dir.empty() ? std::string()
                                 : (std::filesystem::path(dir) / EventLog::kFileName).string());
}

}  // namespace pf
