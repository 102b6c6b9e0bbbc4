/*
 * Plays the system's part for local notifications: two maps hold the channels and the
 * notifications, and one JSON file mirrors them. Send and Replace both go through Schedule, which
 * fixes the UTC moment that Poll later compares with the calendar clock. Poll marks a due entry
 * delivered or drops it, depending on the permission, and then calls the subscribed handlers.
 * Changes to channels, entries or an answered prompt are followed by Save, which rewrites the
 * whole file. SetFolder loads that file, so calling it before Configure lets a kept answer stand
 * against an "ask" setting.
 */
#include "platform/services/StandInNotifications.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"

namespace pf {

namespace {
// The inverse of PermissionFrom, so what Save writes can be read by Load. Undecided leaves the
// switch and shares the final return, which gives every path a value.
const char* PermissionName(StandInNotifications::Permission p) {
    switch (p) {
        case StandInNotifications::Permission::Granted:
            return "granted";
        case StandInNotifications::Permission::Denied:
            return "denied";
        case StandInNotifications::Permission::Undecided:
            break;
    }
    return "ask";
}
// Gives nullopt for a value that is not a string or is none of the three words, so callers can
// keep the permission they already have.
std::optional<StandInNotifications::Permission> PermissionFrom(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string s = v.get<std::string>();
    if (s == "granted") return StandInNotifications::Permission::Granted;
    if (s == "denied") return StandInNotifications::Permission::Denied;
    if (s == "ask") return StandInNotifications::Permission::Undecided;
    return std::nullopt;
}
}  // namespace

// The log gets a copy with "service" and "call" added, while the trace gets the fields as passed.
// The copy has to come first because the fields are moved into the trace call. Either target may
// be null and is then skipped.
void StandInNotifications::Emit(const std::string& event, nlohmann::json fields) const {
    if (log_) {
        nlohmann::json line = fields;
        line["service"] = "notifications";
        line["call"] = event;
        log_->Write(line);
    }
    if (trace_) trace_->Emit(event, std::move(fields));
}

// Entries and channels of the previous folder are cleared before loading, so two stores never mix.
// The permission is not reset: it changes only if the new file holds an answered one. An empty
// folder name leaves path_ empty, which turns Save into a no-op.
void StandInNotifications::SetFolder(const std::string& dir) {
    path_ = dir.empty() ? std::string() : (std::filesystem::path(dir) / kFileName).string();
    entries_.clear();
    channels_.clear();
    if (!path_.empty()) Load();
}

void StandInNotifications::Load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // nothing kept yet
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto doc = ParseJsonGuarded(text, error, {1 << 20, 8});
    // Text that does not parse, or whose top level is not an object, leaves both maps empty as
    // SetFolder made them.
    if (!doc || !doc->is_object()) {
        Log::Error("Notifications: " + path_ + " cannot be read" + (error.empty() ? "" : ": " + error) +
                   "; starting with none");
        return;
    }
    // Save writes this member only for an answered prompt, so finding a valid one also sets
    // answered_. That flag later keeps an "ask" setting from reopening the question.
    if (auto it = doc->find("permission"); it != doc->end())
        if (auto p = PermissionFrom(*it)) {
            permission_ = *p;
            answered_ = true;
        }
    for (const auto& c : doc->value("channels", nlohmann::json::array())) {
        // The id is the map key, so a channel without a text id is skipped; the other members have
        // defaults.
        if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) continue;
        NotificationChannel ch{c["id"].get<std::string>(), c.value("name", ""), c.value("description", ""),
                               c.value("importance", 3)};
        channels_[ch.id] = ch;
    }
    for (const auto& n : doc->value("notifications", nlohmann::json::array())) {
        // Both times are required because they serve different ends: "fire" is the local time
        // shown in reports, "fireUtcMs" is the moment Poll compares.
        if (!n.is_object() || !n.contains("id") || !n["id"].is_number_integer() || !n.contains("fire") ||
            !n["fire"].is_string() || !n.contains("fireUtcMs") || !n["fireUtcMs"].is_number_integer()) {
            Log::Warning("Notifications: a kept notification cannot be read; dropped");
            continue;
        }
        auto fire = ParseLocalTime(n["fire"].get<std::string>());
        if (!fire) {
            Log::Warning("Notifications: a kept notification has no readable fire time; dropped");
            continue;
        }
        Entry e;
        e.id = n["id"].get<int>();
        e.channel = n.value("channel", "");
        e.title = n.value("title", "");
        e.text = n.value("text", "");
        e.fire = *fire;
        e.fireUtc = UtcTime{std::chrono::milliseconds{n["fireUtcMs"].get<long long>()}};
        // Any status other than "delivered", or none, counts as scheduled, so such an entry is
        // delivered by a later Poll once its moment has passed.
        e.delivered = n.value("status", "") == "delivered";
        // If an id occurs twice in the file, the later entry replaces the earlier one.
        entries_[e.id] = e;
    }
}

void StandInNotifications::Save() const {
    if (path_.empty()) return;
    nlohmann::json doc = {{"channels", nlohmann::json::array()}, {"notifications", nlohmann::json::array()}};
    // A permission that came from the settings is left out, so only an answer to a prompt outlives
    // the run.
    if (answered_) doc["permission"] = PermissionName(permission_);
    for (const auto& [id, c] : channels_)
        doc["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    for (const auto& [id, e] : entries_)
        doc["notifications"].push_back({{"id", e.id},
                                        {"channel", e.channel},
                                        {"title", e.title},
                                        {"text", e.text},
                                        {"fire", FormatLocalTime(e.fire)},
                                        {"fireUtcMs", e.fireUtc.time_since_epoch().count()},
                                        {"status", e.delivered ? "delivered" : "scheduled"}});
    // Written aside and moved over the old file, so a kill in between leaves one whole version.
    const std::string tmp = path_ + ".tmp";
    {
        // The surrounding block closes the stream before the rename below. A failed flush returns
        // early, with the previous file still in place.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << JsonText(doc, 1) << "\n";
        if (!out.flush()) {
            Log::Error("Notifications: cannot write " + tmp);
            std::remove(tmp.c_str());
            return;
        }
    }
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing, so the temporary
    // file can be removed and the program goes on.
    std::filesystem::rename(tmp, path_, ec);
    if (ec) {
        Log::Error("Notifications: cannot replace " + path_ + ": " + ec.message());
        std::remove(tmp.c_str());
    }
}

void StandInNotifications::Configure(const nlohmann::json& config) {
    if (!config.is_object()) {
        Log::Warning("Stand-in notifications: settings are not an object; ignored");
        return;
    }
    if (auto it = config.find("permission"); it != config.end()) {
        // Example: with a kept answer of "denied", the setting "ask" changes nothing, while
        // "granted" sets Granted and clears answered_, so the next Save leaves the permission out
        // of the file.
        auto p = PermissionFrom(*it);
        if (!p) {
            Log::Warning(
                "Stand-in notifications: permission must be \"granted\", \"denied\" or \"ask\"; ignored");
        } else if (*p != Permission::Undecided || !answered_) {
            // A prompt answered in an earlier run stands, as the system keeps it; a set answer replaces it.
            permission_ = *p;
            answered_ = false;
        }
    }
    if (auto it = config.find("answer"); it != config.end()) {
        // Only decides how a later RequestPermission is answered; the present permission stays as
        // it is.
        if (it->is_string() && (*it == "grant" || *it == "deny"))
            grantOnAsk_ = *it == "grant";
        else
            Log::Warning("Stand-in notifications: answer must be \"grant\" or \"deny\"; ignored");
    }
}

// Registering an identical channel again returns before the report and the file write, so
// repeating it at each start costs nothing. A changed field replaces the stored channel.
void StandInNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto it = channels_.find(channel.id);
    if (it != channels_.end() && it->second.name == channel.name &&
        it->second.description == channel.description && it->second.importance == channel.importance)
        return;
    channels_[channel.id] = channel;
    Emit("notification_channel", {{"id", channel.id},
                                  {"name", channel.name},
                                  {"description", channel.description},
                                  {"importance", channel.importance}});
    Save();
}

// Cancelled entries, and those Poll dropped for lack of permission, are gone from the map and
// therefore read as Unknown.
NotificationStatus StandInNotifications::Status(int id) const {
    auto it = entries_.find(id);
    if (it == entries_.end()) return NotificationStatus::Unknown;
    return it->second.delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

// Shared by Send and Replace, which differ only in the "how" they report. An id already in use is
// overwritten with delivered back at false, so a notification that was delivered once can be
// delivered again.
void StandInNotifications::Schedule(const Notification& n, int id, const std::string& channel,
                                    const char* how) {
    if (!channels_.count(channel))
        Log::Warning("Notifications: channel \"" + channel +
                     "\" is not registered; the notification uses it anyway");
    Entry e;
    e.id = id;
    e.channel = channel;
    e.title = n.title;
    e.text = n.text;
    e.fire = n.fireTime;
    // The UTC moment is worked out once, here, and stored, so Poll does not convert local time
    // again. Without a calendar the local reading is taken as UTC: 09:00 local becomes 09:00 UTC.
    e.fireUtc = calendar_ ? calendar_->ToUtc(n.fireTime) : UtcTime{n.fireTime.time_since_epoch()};
    entries_[id] = e;
    Emit("notification_scheduled", {{"id", id},
                                    {"channel", channel},
                                    {"title", n.title},
                                    {"text", n.text},
                                    {"fire", FormatLocalTime(n.fireTime)},
                                    {"how", how}});
    Save();
}

void StandInNotifications::Send(const Notification& n, int id, const std::string& channel) {
    Schedule(n, id, channel, "send");
}

void StandInNotifications::Replace(const Notification& n, int id, const std::string& channel) {
    Schedule(n, id, channel, "replace");
}

void StandInNotifications::Cancel(int id) {
    auto it = entries_.find(id);
    // The former state is read before the erase, which invalidates the iterator. An unknown id is
    // still reported, with "none".
    const char* was = it == entries_.end() ? "none" : it->second.delivered ? "delivered" : "scheduled";
    if (it != entries_.end()) entries_.erase(it);
    Emit("notification_cancelled", {{"id", id}, {"was", was}});
    Save();
}

// Tokens count up from 1 and are not reused after Unsubscribe, so an old token cannot remove a
// newer handler.
int StandInNotifications::Subscribe(std::function<void(int)> onReceived) {
    int token = nextToken_++;
    handlers_[token] = std::move(onReceived);
    return token;
}

void StandInNotifications::Unsubscribe(int token) {
    handlers_.erase(token);
}

// One permission covers every name, so the argument is ignored.
bool StandInNotifications::PermissionGranted(const std::string&) const {
    return permission_ == Permission::Granted;
}

void StandInNotifications::RequestPermission(const std::string& permission) {
    // The system asks once; after an answer a request changes nothing.
    const bool prompt = permission_ == Permission::Undecided;
    if (prompt) {
        permission_ = grantOnAsk_ ? Permission::Granted : Permission::Denied;
        answered_ = true;
        Save();
    }
    Emit("notification_permission_requested",
         {{"permission", permission}, {"prompted", prompt}, {"status", PermissionName(permission_)}});
}

void StandInNotifications::Poll() {
    if (!calendar_) return;
    // The first Poll with a calendar counts as catching up on time when the program was not
    // running, so its deliveries do not reach the handlers. The flag is cleared before the early
    // returns, so an empty first Poll uses it up too; a Poll without a calendar does not.
    const bool running = !firstPoll_;
    firstPoll_ = false;
    if (entries_.empty()) return;
    const UtcTime now = calendar_->UtcNow();
    // Ids are collected first because the delivery loop may erase from entries_. They come in id
    // order, not by time: if 7 fell due at 10:00 and 3 at 10:05 and one Poll finds both, 3 goes
    // first.
    std::vector<int> due;
    for (auto& [id, e] : entries_)
        if (!e.delivered && e.fireUtc <= now) due.push_back(id);
    if (due.empty()) return;
    std::vector<int> received;
    for (int id : due) {
        Entry& e = entries_[id];
        const bool shown = permission_ == Permission::Granted;
        // Reported before the branch below, since erasing the entry would leave e dangling.
        Emit("notification_delivered", {{"id", id},
                                        {"channel", e.channel},
                                        {"title", e.title},
                                        {"text", e.text},
                                        {"fire", FormatLocalTime(e.fire)},
                                        {"shown", shown},
                                        {"running", running}});
        if (shown) {
            e.delivered = true;
            if (running) received.push_back(id);
        } else {
            // Without the permission the system drops it.
            entries_.erase(id);
        }
    }
    // One write covers the whole batch and comes before the handlers, so they see settled entries
    // and may call Send or Cancel freely; no loop over entries_ is running by then.
    Save();
    for (int id : received) {
        // The copy is renewed for each id: a handler removed during one id still gets that id but
        // not the next.
        auto handlers = handlers_;  // a handler may unsubscribe
        for (auto& [token, h] : handlers)
            if (h) h(id);
    }
}

// Sorted by id through the map's order. The text is left out, unlike in the file that Save writes.
nlohmann::json StandInNotifications::List() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, e] : entries_)
        list.push_back({{"id", id},
                        {"channel", e.channel},
                        {"title", e.title},
                        {"fire", FormatLocalTime(e.fire)},
                        {"status", e.delivered ? "delivered" : "scheduled"}});
    return list;
}

}  // namespace pf
