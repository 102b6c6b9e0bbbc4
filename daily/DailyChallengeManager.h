// The daily challenge's time of day: at start it records the player's first day, arms its activation for
// the next occurrence of the activation time (10:00 by default, local time) and schedules the daily
// notification for the same moment; at activation it records the moment and arms the next day's. The
// delay is measured between instants, so a daylight-saving change in between is counted; the next target
// after an activation is always later than the one that fired. The activation is a delayed call on game
// time (it stretches while the clock is stopped and ends with the screen).
#pragma once
#include <optional>
#include <string>

#include "daily/DailyScreen.h"
#include "platform/scene/Component.h"
#include "platform/time/CalendarClock.h"

class DailyChallengeManager : public pf::Component {
  public:
    int challengeActivationHour = 10;
    int challengeActivationMinute = 0;
    std::string notificationTitle = "Daily Challenge Available!";
    std::string notificationText = "Play today's challenge now!";
    std::string channelId = "DailyChallengeChannel";  // the notification goes to "channel_id"
    DailyScreen* screen = nullptr;

    static constexpr int kNotificationId = 74187;
    static constexpr const char* kChannel = "channel_id";

    void Start() override;

    // The moment the activation is armed for (nothing before the start).
    std::optional<pf::LocalTime> target() const { return target_; }
    pf::LocalTime lastActivationTime() const { return lastActivationTime_; }

  private:
    void ScheduleNextActivation();
    void ActivateChallenges();
    void ActivateDailyChallenge();
    void ScheduleLocalNotification(pf::LocalTime notificationTime);

    pf::LocalTime lastActivationTime_{};
    std::optional<pf::LocalTime> target_;
    std::optional<pf::LocalTime> fired_;  // the target of the activation that has just run
};
