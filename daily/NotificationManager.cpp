/*
 * Sends three local reminders at start, then looks at them again in a delayed call that clears
 * delivered ones and reschedules pending ones. While enabled, it also cancels each notification it
 * is told has been received.
 */
#include "daily/NotificationManager.h"

#include "platform/scene/Engine.h"
#include "state/GameConstants.h"

void NotificationManager::OnEnable() {
    if (pf::INotificationService* s = engine().services().notifications)
        token_ = s->Subscribe([this](int id) { Received(id); });
}

void NotificationManager::OnDisable() {
    // The subscribed callback holds this component, so it must not outlive the enabled state. A
    // token of 0 means there is no subscription.
    if (pf::INotificationService* s = engine().services().notifications; s && token_) s->Unsubscribe(token_);
    token_ = 0;
}

void NotificationManager::Start() {
    pf::INotificationService* s = engine().services().notifications;
    if (!s) return;
    if (!s->PermissionGranted(kPermission)) s->RequestPermission(kPermission);
    ScheduleLocalNotification();
    Invoke("ResetIfAlreadyScheduled", 5, [this] { ResetIfAlreadyScheduled(); });
}

pf::Notification NotificationManager::GetNotification(int addTime) const {
    const GameConstants& gc = GameConstants::Instance();
    // Minutes between instants: a daylight-saving change in between keeps the elapsed time.
    pf::ICalendarClock& calendar = *engine().services().calendar;
    // The cast makes the sum long long, so adding two large minute counts cannot overflow int.
    // Offsets of 60 and 30 would fire 90 minutes from now.
    const pf::UtcTime fire =
        calendar.UtcNow() + std::chrono::minutes{static_cast<long long>(addTime) + gc.notifyTime};
    return {gc.notifyTitle, gc.notifyDesc, calendar.ToLocal(fire)};
}

std::string NotificationManager::GetChanelId(int channel) {
    std::string id = "channel_id_" + std::to_string(channel);
    // Needs a notification service, which Start and ResetIfAlreadyScheduled check for before
    // coming here.
    engine().services().notifications->RegisterChannel(
        {id, "Notification Channel", "Generic notifications", 3});
    return id;
}

void NotificationManager::ScheduleLocalNotification() {
    pf::INotificationService* s = engine().services().notifications;
    for (int i = 0; i < 3; ++i) {
        pf::Notification n = GetNotification(kAddTimes[i]);
        // The channel argument is evaluated before the call, so the channel is registered by the
        // time the notification is sent.
        s->Send(n, kIds[i], GetChanelId(kIds[i]));
    }
}

void NotificationManager::ResetIfAlreadyScheduled() {
    pf::INotificationService* s = engine().services().notifications;
    if (!s) return;
    for (int i = 0; i < 3; ++i) {
        switch (s->Status(kIds[i])) {
            case pf::NotificationStatus::Delivered:
                s->Cancel(kIds[i]);
                break;
            case pf::NotificationStatus::Scheduled:
                // The time is computed afresh from now, so a pending reminder moves later instead
                // of keeping its first moment.
                s->Replace(GetNotification(kAddTimes[i]), kIds[i], GetChanelId(kIds[i]));
                break;
            default:
                break;
        }
    }
}

void NotificationManager::Received(int id) {
    if (pf::INotificationService* s = engine().services().notifications) s->Cancel(id);
}
