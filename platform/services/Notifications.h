// The local notification service of the operating system and its notification permission. A
// notification has an id of the game's choosing, a channel, a title, a text and a local fire time; the
// service keeps it across the application's end, shows it in the tray when it is due and then reports it
// as delivered until it is cancelled. Main thread only; received callbacks come on the main thread.
#pragma once
#include <functional>
#include <string>

#include "platform/time/CalendarClock.h"

namespace pf {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 3 default, 4 high
};

struct Notification {
    std::string title;
    std::string text;
    LocalTime fireTime{};
};

enum class NotificationStatus : int { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

class INotificationService {
  public:
    virtual ~INotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual NotificationStatus Status(int id) const = 0;
    // Schedules a notification with an explicit id on a channel, replacing any notification of that id.
    virtual void Send(const Notification& notification, int id, const std::string& channel) = 0;
    // Replaces the scheduled notification of that id.
    virtual void Replace(const Notification& notification, int id, const std::string& channel) = 0;
    // Removes a notification, scheduled or in the tray.
    virtual void Cancel(int id) = 0;

    // Notifications that arrive while the application runs: the handler gets the notification's id.
    // Returns a token for Unsubscribe.
    virtual int Subscribe(std::function<void(int id)> onReceived) = 0;
    virtual void Unsubscribe(int token) = 0;

    // The operating system's permission (such as "android.permission.POST_NOTIFICATIONS").
    virtual bool PermissionGranted(const std::string& permission) const = 0;
    // Shows the system's prompt; the answer comes later and is not reported.
    virtual void RequestPermission(const std::string& permission) = 0;
};

}  // namespace pf
