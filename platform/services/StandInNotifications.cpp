/*
 * Keeps local notifications, their channels and the permission in memory, and rewrites them as one
 * JSON file through Save. SetFolder picks that file and fills the maps from it; a permission kept
 * there overwrites the current one, so Configure has to come later for its settings to win. Send
 * and Replace store an entry under its id, and Poll, run once a frame, later marks due entries
 * delivered or drops them, then calls the subscribed handlers. Emit reports these steps to the
 * event log and the trace.
 */
#include "platform/services/StandInNotifications.h"

#include <cstdint>
#include <filesystem>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFiles.h"

namespace pf {

namespace {
// The settings and the kept file share these words, and PermissionFrom reads them back, so the two
// functions must change together.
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
// Anything but an exact match gives nullopt, on which Load and Configure report the fault and keep
// the permission they had.
std::optional<StandInNotifications::Permission> PermissionFrom(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string s = v.get<std::string>();
    if (s == "granted") return StandInNotifications::Permission::Granted;
    if (s == "denied") return StandInNotifications::Permission::Denied;
    if (s == "ask") return StandInNotifications::Permission::Undecided;
    return std::nullopt;
}
}  // namespace

// The log gets a copy with the service and call added; the original then moves to the trace
// without them. trace_ refers to a pointer held outside this class, so a trace set or cleared
// later counts from the next call.
void StandInNotifications::Emit(const std::string& event, nlohmann::json fields) const {
    if (log_) {
        nlohmann::json line = fields;
        line["service"] = "notifications";
        line["call"] = event;
        log_->Write(line);
    }
    if (trace_) trace_->Emit(event, std::move(fields));
}

// An empty dir leaves path_ empty, which also makes Save do nothing. The maps are cleared first so
// entries of a former folder do not mix with the new ones.
void StandInNotifications::SetFolder(const std::string& dir) {
    path_ = dir.empty() ? std::string() : (std::filesystem::path(dir) / kFileName).string();
    entries_.clear();
    channels_.clear();
    if (!path_.empty()) Load();
}

namespace {

// The members of the kept file, each read as its type or noted: a member that cannot be read takes its
// default and the others stay.
class MemberReader {
  public:
    // A missing key is no fault: out keeps the default the caller put there.
    void Text(const nlohmann::json& o, const char* key, std::string& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            Note(where + " \"" + key + "\" is " + it->type_name() + ", not text");
    }
    // A whole number from min to max.
    void Integer(const nlohmann::json& o, const char* key, long long& out, long long min, long long max,
                 const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return;
        if (it->is_number_integer()) {
            // Read signed or unsigned as it was stored, so 2^64 - 1 is not taken for -1.
            const bool inRange =
                it->is_number_unsigned()
                    ? max >= 0 && it->get<unsigned long long>() <= static_cast<unsigned long long>(max) &&
                          (min <= 0 || it->get<unsigned long long>() >= static_cast<unsigned long long>(min))
                    : it->get<long long>() >= min && it->get<long long>() <= max;
            // With 0 to 5, a stored 5 passes and 7 is refused; -1 is held signed and fails against
            // min. An unsigned value skips a min of 0 or less, since a negative min cast to
            // unsigned would become a huge number.
            if (inRange) {
                out = it->get<long long>();
                return;
            }
        }
        Note(where + " \"" + key + "\" is not a whole number from " + std::to_string(min) + " to " +
             std::to_string(max));
    }
    void Note(std::string fault) { faults_.push_back(std::move(fault)); }
    const std::vector<std::string>& faults() const { return faults_; }

  private:
    std::vector<std::string> faults_;
};

// Far enough either way for any date the calendar can name (years 1 to 9999).
constexpr long long kFireUtcMsLimit = 253402300800000LL;

}  // namespace

// Failure has two grades: a file that is not a JSON object is moved aside whole and nothing is
// taken from it, while inside an object a bad member costs only itself or its list item.
void StandInNotifications::Load() {
    std::string text, error;
    const FileRead read = ReadRegularFile(path_, kMaxFileBytes, text, error);
    if (read == FileRead::Missing) return;  // nothing kept yet
    std::optional<nlohmann::json> doc;
    if (read == FileRead::Read) {
        doc = ParseJsonGuarded(text, error, {kMaxFileBytes, 8});
        if (doc && !doc->is_object()) error = std::string("expected an object, found ") + doc->type_name();
    }
    if (!doc || !doc->is_object()) {
        std::string asideError;
        // Moving the file frees its name; otherwise the next Save would replace the only copy of
        // the unreadable data.
        auto aside = MoveAside(path_, asideError);
        Log::Error("Notifications: " + path_ + " cannot be read (" + error + "); " +
                   (aside ? "kept as " + *aside : "could not be moved aside: " + asideError) +
                   "; starting with none");
        return;
    }
    MemberReader member;
    if (auto it = doc->find("permission"); it != doc->end()) {
        if (auto p = PermissionFrom(*it)) {
            permission_ = *p;
            // Without this the next Save would leave the kept answer out of the file.
            answered_ = true;
        } else {
            member.Note("\"permission\" is not \"granted\", \"denied\" or \"ask\"");
        }
    }
    auto list = [&](const char* key) {
        auto it = doc->find(key);
        if (it == doc->end()) return nlohmann::json::array();
        if (it->is_array()) return *it;
        member.Note(std::string("\"") + key + "\" is " + it->type_name() + ", not a list");
        return nlohmann::json::array();
    };
    for (const auto& c : list("channels")) {
        if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) {
            member.Note("a channel without a text \"id\" is dropped");
            continue;
        }
        const std::string where = "channel \"" + c["id"].get<std::string>() + "\"";
        NotificationChannel ch{c["id"].get<std::string>(), "", "", 3};
        member.Text(c, "name", ch.name, where);
        member.Text(c, "description", ch.description, where);
        // Integer writes a long long, so the default 3 passes through a wider variable; the range
        // makes the cast back lossless. An importance of 9 is noted and leaves 3.
        long long importance = ch.importance;
        member.Integer(c, "importance", importance, 0, 5, where);
        ch.importance = static_cast<int>(importance);
        channels_[ch.id] = ch;
    }
    for (const auto& n : list("notifications")) {
        long long id = 0, fireUtcMs = 0;
        // Integer passes over a missing key in silence, so presence is tested here; otherwise a
        // missing id would be taken as 0.
        bool readable = n.is_object() && n.contains("id") && n.contains("fireUtcMs") && n.contains("fire") &&
                        n["fire"].is_string();
        if (readable) {
            // A reader of its own: faults in the two required numbers only decide whether the item
            // is usable, and the log gets the single note below.
            MemberReader needed;
            needed.Integer(n, "id", id, INT32_MIN, INT32_MAX, "");
            needed.Integer(n, "fireUtcMs", fireUtcMs, -kFireUtcMsLimit, kFireUtcMsLimit, "");
            readable = needed.faults().empty();
        }
        std::optional<LocalTime> fire;
        if (readable) fire = ParseLocalTime(n["fire"].get<std::string>());
        if (!fire) {
            member.Note("a notification without a readable id and fire time is dropped");
            continue;
        }
        const std::string where = "notification " + std::to_string(id);
        Entry e;
        e.id = static_cast<int>(id);
        member.Text(n, "channel", e.channel, where);
        member.Text(n, "title", e.title, where);
        member.Text(n, "text", e.text, where);
        std::string status = "scheduled";
        member.Text(n, "status", status, where);
        if (status != "scheduled" && status != "delivered") {
            member.Note(where + " \"status\" is neither \"scheduled\" nor \"delivered\"");
            status = "scheduled";
        }
        e.fire = *fire;
        // The instant comes from the file and is not worked out again from the local time, so a
        // change of time zone between runs does not move it.
        e.fireUtc = UtcTime{std::chrono::milliseconds{fireUtcMs}};
        e.delivered = status == "delivered";
        entries_[e.id] = e;
    }
    if (member.faults().empty()) return;
    // Used less what could not be read; the file itself is kept, since the next write drops that.
    // A few name what was wrong; a file damaged all through must not make the log line as long.
    constexpr size_t kNamed = 8;
    std::string faults;
    for (size_t i = 0; i < member.faults().size() && i < kNamed; ++i)
        faults += (i ? "; " : "") + member.faults()[i];
    // With 11 faults the line names the first 8 and ends in "; and 3 more".
    if (member.faults().size() > kNamed)
        faults += "; and " + std::to_string(member.faults().size() - kNamed) + " more";
    std::string asideError;
    auto aside = CopyAside(path_, text, asideError);
    Log::Error("Notifications: " + path_ + " is read in part (" + faults + "); " +
               (aside ? "the file is kept as " + *aside : "could not be copied aside: " + asideError));
}

// Writes the full state each time, so callers change the maps first and save after. A failed write
// is only logged; memory keeps the change and the next Save writes everything again.
void StandInNotifications::Save() const {
    if (path_.empty()) return;
    nlohmann::json doc = {{"channels", nlohmann::json::array()}, {"notifications", nlohmann::json::array()}};
    // Only an answered prompt is kept. A permission from the settings is left out, so it does not
    // come back at the next start as if the user had answered.
    if (answered_) doc["permission"] = PermissionName(permission_);
    for (const auto& [id, c] : channels_)
        doc["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    // Both times are needed: the UTC instant decides when the entry is due, the local text serves
    // the reports, and Load drops an entry that lacks either.
    for (const auto& [id, e] : entries_)
        doc["notifications"].push_back({{"id", e.id},
                                        {"channel", e.channel},
                                        {"title", e.title},
                                        {"text", e.text},
                                        {"fire", FormatLocalTime(e.fire)},
                                        {"fireUtcMs", e.fireUtc.time_since_epoch().count()},
                                        {"status", e.delivered ? "delivered" : "scheduled"}});
    // Written aside and moved over the old file, so a kill in between leaves one whole version.
    std::string error;
    if (!ReplaceFile(path_, JsonText(doc, 1) + "\n", error)) Log::Error("Notifications: " + error);
}

void StandInNotifications::Configure(const nlohmann::json& config) {
    if (!config.is_object()) {
        Log::Warning("Stand-in notifications: settings are not an object; ignored");
        return;
    }
    if (auto it = config.find("permission"); it != config.end()) {
        auto p = PermissionFrom(*it);
        if (!p) {
            Log::Warning(
                "Stand-in notifications: permission must be \"granted\", \"denied\" or \"ask\"; ignored");
        } else if (*p != Permission::Undecided || !answered_) {
            // A prompt answered in an earlier run stands, as the system keeps it; a set answer replaces it.
            permission_ = *p;
            // The permission now comes from the settings, so Save stops writing it and a later
            // "ask" can make it undecided. "ask" over an answered "denied" does not get here.
            answered_ = false;
        }
    }
    if (auto it = config.find("answer"); it != config.end()) {
        if (it->is_string() && (*it == "grant" || *it == "deny"))
            grantOnAsk_ = *it == "grant";
        else
            Log::Warning("Stand-in notifications: answer must be \"grant\" or \"deny\"; ignored");
    }
}

// Registering an identical channel again causes no event and no write; a difference in name,
// description or importance replaces the stored one.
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

NotificationStatus StandInNotifications::Status(int id) const {
    auto it = entries_.find(id);
    if (it == entries_.end()) return NotificationStatus::Unknown;
    return it->second.delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

// Send and Replace differ only in the how they report. The id is the key, so a second call with
// the same id overwrites the first, and a delivered entry becomes scheduled again.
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
    // Converted once, here. Without a calendar the local time is taken as UTC unchanged, so 09:00
    // becomes 09:00 UTC.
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
    // Read before the erase, which invalidates the iterator. An unknown id still gives an event,
    // with "none".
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

// The name is ignored: one state answers for whichever permission is asked about.
bool StandInNotifications::PermissionGranted(const std::string&) const {
    return permission_ == Permission::Granted;
}

void StandInNotifications::RequestPermission(const std::string& permission) {
    // The system asks once; after an answer a request changes nothing.
    const bool prompt = permission_ == Permission::Undecided;
    // With the answer "deny", the first request turns Undecided into Denied and reports prompted
    // true; a second skips this branch, reports false and leaves the file alone.
    if (prompt) {
        permission_ = grantOnAsk_ ? Permission::Granted : Permission::Denied;
        answered_ = true;
        Save();
    }
    Emit("notification_permission_requested",
         {{"permission", permission}, {"prompted", prompt}, {"status", PermissionName(permission_)}});
}

// Collects the due ids, delivers or drops each, saves, and only then calls the handlers, so they
// see the new state and may schedule or cancel without disturbing a loop over entries_.
void StandInNotifications::Poll() {
    if (!calendar_) return;
    // What is due at the first poll with a calendar fell due before the program ran. The flag is
    // cleared ahead of the returns below: if the first frame has no entries, one scheduled
    // afterwards must still reach the handlers.
    const bool running = !firstPoll_;
    firstPoll_ = false;
    if (entries_.empty()) return;
    const UtcTime now = calendar_->UtcNow();
    // Gathered first because the delivery loop erases from the map. The ids follow map order, so
    // two entries due in one frame go out by id, not by time.
    std::vector<int> due;
    for (auto& [id, e] : entries_)
        if (!e.delivered && e.fireUtc <= now) due.push_back(id);
    if (due.empty()) return;
    std::vector<int> received;
    for (int id : due) {
        Entry& e = entries_[id];
        // Undecided counts as not granted, so an entry falling due before the prompt is answered
        // is dropped too, and Status then gives Unknown.
        const bool shown = permission_ == Permission::Granted;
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
    Save();
    for (int id : received) {
        // Copied afresh for each id: a handler removed while one id is handed out can still hear
        // that id, but not the next.
        auto handlers = handlers_;  // a handler may unsubscribe
        for (auto& [token, h] : handlers)
            if (h) h(id);
    }
}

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
