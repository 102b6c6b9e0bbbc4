// Local notification stand-in: keeps the channels and the notifications as the operating system would,
// in notifications.json of the data folder (so they outlive `restart` and `kill`), and delivers each one
// when it falls due on the calendar clock: shown in the tray when the permission is granted, reported to
// the received handlers when the application runs at that moment. A notification that fell due while
// the program was not running is delivered at the first frame without reaching the handlers. Every call
// and delivery is reported to the trace and written to the stand-ins' event log.
//   Configure({"permission": "granted" | "denied" | "ask", "answer": "grant" | "deny"})
// "ask" leaves the permission undecided: a request shows the system's prompt, answered with "answer"
// (default "grant"), and the answer is kept in the data folder as the system would keep it.
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/services/EventLog.h"
#include "platform/services/Notifications.h"

namespace pf {

class StandInNotifications : public INotificationService {
  public:
    enum class Permission { Granted, Denied, Undecided };
    StandInNotifications(Trace*& trace, ICalendarClock*& calendar, EventLog* log = nullptr)
        : trace_(trace), calendar_(calendar), log_(log) {}

    // The store's folder ("" keeps everything in memory); what the folder holds is read now.
    void SetFolder(const std::string& dir);
    void Configure(const nlohmann::json& config);
    // Delivers what is due on the calendar clock (once per frame).
    void Poll();

    void RegisterChannel(const NotificationChannel& channel) override;
    NotificationStatus Status(int id) const override;
    void Send(const Notification& notification, int id, const std::string& channel) override;
    void Replace(const Notification& notification, int id, const std::string& channel) override;
    void Cancel(int id) override;
    int Subscribe(std::function<void(int id)> onReceived) override;
    void Unsubscribe(int token) override;
    bool PermissionGranted(const std::string& permission) const override;
    void RequestPermission(const std::string& permission) override;

    struct Entry {
        int id = 0;
        std::string channel, title, text;
        LocalTime fire{};
        UtcTime fireUtc{};
        bool delivered = false;
    };
    const std::map<int, Entry>& entries() const { return entries_; }
    const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
    Permission permission() const { return permission_; }
    // Every notification, scheduled and delivered, as the trace line "notifications" lists them.
    nlohmann::json List() const;

    static constexpr const char* kFileName = "notifications.json";
    // A file over it was not written here and is not read.
    static constexpr size_t kMaxFileBytes = 1 << 20;

  private:
    void Schedule(const Notification& notification, int id, const std::string& channel, const char* how);
    void Load();
    void Save() const;
    void Emit(const std::string& event, nlohmann::json fields) const;

    Trace*& trace_;
    ICalendarClock*& calendar_;
    EventLog* log_;
    std::string path_;
    std::map<int, Entry> entries_;
    std::map<std::string, NotificationChannel> channels_;
    Permission permission_ = Permission::Granted;
    bool answered_ = false;  // the permission comes from an answered prompt
    bool grantOnAsk_ = true;
    bool firstPoll_ = true;
    int nextToken_ = 1;
    std::map<int, std::function<void(int)>> handlers_;
};

}  // namespace pf
