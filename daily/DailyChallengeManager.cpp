/*
 * Keeps a single activation armed in a loop: ScheduleNextActivation computes target_ and arms a
 * delayed call, and ActivateDailyChallenge runs from it, remembers the target as fired_ and
 * schedules again. Start restores the saved dates from GameConstants and then enters the loop. The
 * screen is told the day of the month both at the start and at each activation.
 */
#include "daily/DailyChallengeManager.h"

#include <cmath>

#include "daily/DailyDates.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "state/GameConstants.h"

namespace {
using GC = GameConstants;

int DayOfMonth(pf::LocalTime t) {
    return int(unsigned(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(t)}.day()));
}
}  // namespace

void DailyChallengeManager::Start() {
    GC& gc = GC::Instance();
    pf::ICalendarClock& calendar = *engine().services().calendar;
    // Written only when empty, so later starts keep the first day.
    if (gc.StartDay.empty()) gc.StartDay = pf::FormatLocalTime(calendar.Now());
    // The minimum time stands for "never activated" until a readable saved value replaces it.
    lastActivationTime_ = pf::LocalTime::min();
    if (!gc.LastChallengeActivation.empty()) {
        if (auto t = pf::ParseLocalTime(gc.LastChallengeActivation)) {
            lastActivationTime_ = *t;
        } else {
            // Read as never activated; the next activation writes it again.
            pf::Log::Warning("Daily challenge: the last activation \"" + gc.LastChallengeActivation +
                             "\" cannot be read; taken as none");
            gc.LastChallengeActivation.clear();
        }
    }
    ScheduleNextActivation();
    ActivateChallenges();
}

void DailyChallengeManager::ScheduleNextActivation() {
    pf::ICalendarClock& calendar = *engine().services().calendar;
    const pf::UtcTime nowUtc = calendar.UtcNow();
    const pf::LocalTime now = calendar.ToLocal(nowUtc);
    // If the call runs slightly before 10:00 by the calendar clock, today's 10:00 still counts as
    // ahead; passing fired_ moves the result to tomorrow instead of firing twice.
    const pf::LocalTime target =
        daily::NextActivation(now, challengeActivationHour, challengeActivationMinute, fired_);
    target_ = target;
    const auto delayMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(calendar.ToUtc(target) - nowUtc);
    // Milliseconds become seconds, 90000 giving 90, and a target already past gives 0 rather than
    // a negative delay.
    const float delay = std::max(0.0f, static_cast<float>(delayMs.count()) / 1000.0f);
    engine().services().trace->Emit("daily_activation_scheduled",
                                    {{"target", pf::FormatLocalTime(target)}, {"delay", delay}});
    Invoke("ActivateDailyChallenge", delay, [this] { ActivateDailyChallenge(); });
    ScheduleLocalNotification(target);
}

void DailyChallengeManager::ActivateChallenges() {
    GC& gc = GC::Instance();
    pf::ICalendarClock& calendar = *engine().services().calendar;
    if (!pf::ParseLocalTime(gc.StartDay)) {
        pf::Log::Warning("Daily challenge: the first day \"" + gc.StartDay +
                         "\" cannot be read; written again");
        gc.StartDay = pf::FormatLocalTime(calendar.Now());
    }
    if (screen) screen->UpdateDailyChallenge(DayOfMonth(calendar.Now()));
}

void DailyChallengeManager::ActivateDailyChallenge() {
    GC& gc = GC::Instance();
    const pf::LocalTime now = engine().services().calendar->Now();
    gc.LastChallengeActivation = pf::FormatLocalTime(now);
    lastActivationTime_ = now;
    // Traced before rescheduling, while target_ still holds the moment that was due.
    engine().services().trace->Emit(
        "daily_activation",
        {{"at", gc.LastChallengeActivation}, {"target", target_ ? pf::FormatLocalTime(*target_) : ""}});
    if (screen) screen->UpdateDailyChallenge(DayOfMonth(now));
    // Must precede the call below, which reads fired_ and overwrites target_.
    fired_ = target_;
    ScheduleNextActivation();
}

void DailyChallengeManager::ScheduleLocalNotification(pf::LocalTime notificationTime) {
    pf::INotificationService* service = engine().services().notifications;
    if (!service) return;
    // The channel is registered before anything is sent to it.
    service->RegisterChannel({kChannel, "Notification Channel", "Generic notifications", 4});
    pf::Notification n{notificationTitle, notificationText, notificationTime};
    // One fixed id serves every day, so what happens depends on the state of the previous
    // notification.
    switch (service->Status(kNotificationId)) {
        case pf::NotificationStatus::Delivered:
            // Off the tray, and the next one goes in its place.
            service->Cancel(kNotificationId);
            service->Send(n, kNotificationId, kChannel);
            break;
        case pf::NotificationStatus::Scheduled:
            service->Replace(n, kNotificationId, kChannel);
            break;
        default:
            service->Send(n, kNotificationId, kChannel);
            break;
    }
}
