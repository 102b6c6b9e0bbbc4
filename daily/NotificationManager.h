// The three reminder notifications: at every start of the application they are scheduled afresh
// relative to that start (notifyTime minutes after it, one day later and three days later, each on a
// channel of its own); 5 seconds later each is refreshed or, if already delivered, removed; and a
// reminder that arrives while the game runs is removed at once. The component exists once per run, made
// on the boot screen, and survives screen loads. It asks for the notification permission at start.
#pragma once
#include <string>

#include "platform/services/Notifications.h"
#include "state/GenericSingletonClass.h"

class NotificationManager : public GenericSingletonClass<NotificationManager> {
  public:
    static const char* ClassName() { return "NotificationManager"; }
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void ScheduleLocalNotification();
    pf::Notification GetNotification(int addTime) const;
    std::string GetChanelId(int channel);

    int ids(int i) const { return kIds[i]; }

  private:
    void ResetIfAlreadyScheduled();
    void Received(int id);

    static constexpr int notificationId = 918273;
    static constexpr int notificationId2 = 315475;
    static constexpr int notificationId3 = 846687;
    static constexpr int kIds[3] = {notificationId, notificationId2, notificationId3};
    static constexpr int kAddTimes[3] = {0, 1440, 4320};
    int token_ = 0;
};
