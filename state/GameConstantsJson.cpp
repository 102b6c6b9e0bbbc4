#include "state/GameConstantsJson.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <string_view>

#include "platform/core/JsonLimits.h"
#include "platform/core/NumberText.h"

namespace {

// Every persisted member once, in declaration order; both the writer and the reader walk this list, so
// the two cannot drift apart.
template <class Record, class Visitor>
void VisitMembers(Record& r, Visitor&& v) {
    v("adPerMeta", r.adPerMeta);
    v("levelPerAd", r.levelPerAd);
    v("startInterFrom", r.startInterFrom);
    v("showMrec", r.showMrec);
    v("LevelPerAd", r.LevelPerAd);
    v("checkInternetConnection", r.checkInternetConnection);
    v("canShowAd", r.canShowAd);
    v("MaxAdmobImpression", r.MaxAdmobImpression);
    v("SizeForQuality", r.SizeForQuality);
    v("OffAds", r.OffAds);
    v("showCashReward", r.showCashReward);
    v("Coins", r.Coins);
    v("CoinsCurrency", r.CoinsCurrency);
    v("ticketsOnAd", r.ticketsOnAd);
    v("Sound", r.Sound);
    v("Haptics", r.Haptics);
    v("Music", r.Music);
    v("currentLevelNo", r.currentLevelNo);
    v("currentLevel", r.currentLevel);
    v("IdleWaitTime", r.IdleWaitTime);
    v("CashAfterLevel", r.CashAfterLevel);
    v("cageLevel", r.cageLevel);
    v("loadingTime", r.loadingTime);
    v("RedZone", r.RedZone);
    v("selectedScrew", r.selectedScrew);
    v("selectedBoard", r.selectedBoard);
    v("selectedBG", r.selectedBG);
    v("storeScrews", r.storeScrews);
    v("storeBoards", r.storeBoards);
    v("storeBgs", r.storeBgs);
    v("notifyTitle", r.notifyTitle);
    v("notifyDesc", r.notifyDesc);
    v("notifyTime", r.notifyTime);
    v("LastChallengeActivation", r.LastChallengeActivation);
    v("StartDay", r.StartDay);
    v("monthStartDay", r.monthStartDay);
    v("resetChallenegs", r.resetChallenegs);
    v("dailyCompletedLevels", r.dailyCompletedLevels);
    v("rewardsClaimed", r.rewardsClaimed);
    v("rewardMonth", r.rewardMonth);
    v("showRateUs", r.showRateUs);
    v("showRateUsAt", r.showRateUsAt);
    v("hardPartTipShown", r.hardPartTipShown);
    v("lockTipShown", r.lockTipShown);
    v("cageTipShown", r.cageTipShown);
}

template <class Item, class Visitor>
requires std::same_as<std::remove_const_t<Item>, StoreItem>
void VisitMembers(Item& item, Visitor&& v) {
    v("price", item.price);
    v("locked", item.locked);
}

template <class Item, class Visitor>
requires std::same_as<std::remove_const_t<Item>, Challenge>
void VisitMembers(Item& c, Visitor&& v) {
    v("challengeDay", c.challengeDay);
    v("challengeMonth", c.challengeMonth);
    v("completed", c.completed);
}

// The double whose shortest form is the float's shortest form, so 0.3f is written "0.3", not
// "0.30000001192092896". Reading it back as float gives the same float.
double FloatForJson(float f) {
    if (!std::isfinite(f)) return f;
    return pf::ParseDouble(pf::ShortestText(f)).value_or(f);  // locale-free, unlike strtod
}

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    std::string where = path.empty() ? "record" : "member \"" + path + "\"";
    throw nlohmann::json::type_error::create(302, where + ": " + what, nullptr);
}

template <class J>
std::string Found(const J& v) {
    return std::string("found ") + v.type_name();
}

template <class J>
void Read(const J& v, const std::string& path, int& out) {
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) {
        auto u = v.template get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) Fail(path, "integer out of 32-bit range");
        out = static_cast<int>(u);
    } else if (v.is_number_integer()) {
        auto i = v.template get<int64_t>();
        if (i < lo || i > hi) Fail(path, "integer out of 32-bit range");
        out = static_cast<int>(i);
    } else if (v.is_number_float()) {
        // JSON has one number type; another writer may put 3.0 for 3. A fraction is still wrong.
        double d = v.template get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) Fail(path, "expected an integer, found a fraction");
        if (d < lo || d > hi) Fail(path, "integer out of 32-bit range");
        out = static_cast<int>(d);
    } else {
        Fail(path, "expected an integer, " + Found(v));
    }
}

template <class J>
void Read(const J& v, const std::string& path, bool& out) {
    if (!v.is_boolean()) Fail(path, "expected true or false, " + Found(v));
    out = v.template get<bool>();
}

template <class J>
void Read(const J& v, const std::string& path, float& out) {
    if (!v.is_number()) Fail(path, "expected a number, " + Found(v));
    double d = v.template get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(path, "number out of float range");
    out = static_cast<float>(d);
}

template <class J>
void Read(const J& v, const std::string& path, std::string& out) {
    if (!v.is_string()) Fail(path, "expected a string, " + Found(v));
    out = v.template get<std::string>();
}

template <class J, class T>
void Read(const J& v, const std::string& path, std::vector<T>& out);
template <class J>
void Read(const J& v, const std::string& path, StoreItem& out);
template <class J>
void Read(const J& v, const std::string& path, Challenge& out);

template <class J, class Visitor>
void ReadObject(const J& v, const std::string& path, Visitor&& members) {
    if (!v.is_object()) Fail(path, "expected an object, " + Found(v));
    members([&](const char* name, auto& field) {
        auto it = v.find(name);
        if (it != v.end()) Read(*it, path.empty() ? name : path + "." + name, field);
    });
}

template <class J>
void Read(const J& v, const std::string& path, StoreItem& out) {
    StoreItem item;
    ReadObject(v, path, [&](auto&& f) { VisitMembers(item, f); });
    out = item;
}

template <class J>
void Read(const J& v, const std::string& path, Challenge& out) {
    Challenge c;
    ReadObject(v, path, [&](auto&& f) { VisitMembers(c, f); });
    out = c;
}

template <class J, class T>
void Read(const J& v, const std::string& path, std::vector<T>& out) {
    if (!v.is_array()) Fail(path, "expected an array, " + Found(v));
    std::vector<T> list(v.size());
    for (size_t i = 0; i < list.size(); ++i) Read(v[i], path + "[" + std::to_string(i) + "]", list[i]);
    out = std::move(list);
}

// Checks beyond the type for the members that have them.
void CheckValue(const char* name, int value) {
    const std::string_view member = name;
    if (value < 1 && member == "currentLevelNo") Fail(name, "a level number below 1");
    // Minutes added to the date of a reminder: out of this range, a date no calendar holds.
    if ((value < -GameConstants::kNotifyTimeRange || value > GameConstants::kNotifyTimeRange) &&
        member == "notifyTime")
        Fail(name, "minutes outside " + std::to_string(-GameConstants::kNotifyTimeRange) + " to " +
                       std::to_string(GameConstants::kNotifyTimeRange));
}
template <class T>
void CheckValue(const char*, const T&) {}

// The whole record. With `skipped`, a member that cannot be read keeps the value it had (the default of a
// new record) and its problem is added there; without, the first problem throws.
template <class J>
void ReadRecord(const J& v, GameConstants& out, std::vector<std::string>* skipped,
                std::vector<std::string>* names = nullptr) {
    if (!v.is_object()) Fail("", "expected an object, " + Found(v));
    GameConstants r = out;
    VisitMembers(r, [&](const char* name, auto& field) {
        auto it = v.find(name);
        if (it == v.end()) return;
        auto value = field;
        try {
            Read(*it, name, value);
            CheckValue(name, value);
        } catch (const nlohmann::json::type_error& e) {
            if (!skipped) throw;
            std::string what = e.what();
            skipped->push_back(what.substr(what.find("] ") + 2));  // without the library's prefix
            if (names) names->push_back(name);
            return;
        }
        field = std::move(value);
    });
    out = std::move(r);
}

nlohmann::ordered_json ToJsonValue(int v) {
    return v;
}
nlohmann::ordered_json ToJsonValue(bool v) {
    return v;
}
nlohmann::ordered_json ToJsonValue(float v) {
    return FloatForJson(v);
}
nlohmann::ordered_json ToJsonValue(const std::string& v) {
    return v;
}
template <class T>
nlohmann::ordered_json ToJsonValue(const std::vector<T>& list) {
    auto a = nlohmann::ordered_json::array();
    for (const T& e : list) a.push_back(e);
    return a;
}

// Writes the text pf::JsonText(ordered_json(record), 4) gives straight from the record, building no json
// value first: a save on every focus change should cost the disk's time, not the tree's.
class IndentedWriter {
  public:
    explicit IndentedWriter(std::string& out) : out_(out) {}

    void Write(int v) {
        char buf[16];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void Write(bool v) { out_ += v ? "true" : "false"; }
    // The library's shortest form of a double, and null for what is not finite.
    void Write(float v) { out_ += pf::JsonText(ToJsonValue(v)); }
    void Write(const std::string& v) {
        // Text that is not UTF-8 is rare; the library writes it with U+FFFD for the bad bytes.
        if (!pf::AppendJsonString(out_, v)) out_ += pf::JsonText(ToJsonValue(v));
    }
    template <class T>
    void Write(const std::vector<T>& list) {
        if (list.empty()) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        ++depth_;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) out_ += ',';
            NewLine();
            Write(list[i]);
        }
        --depth_;
        NewLine();
        out_ += ']';
    }
    // Every record and list element has members, so none is written "{}".
    template <class Record>
    void Write(const Record& r) {
        out_ += '{';
        ++depth_;
        bool first = true;
        VisitMembers(r, [&](const char* name, const auto& field) {
            if (!first) out_ += ',';
            first = false;
            NewLine();
            out_ += '"';
            out_ += name;  // plain ASCII names
            out_ += "\": ";
            Write(field);
        });
        --depth_;
        NewLine();
        out_ += '}';
    }

  private:
    void NewLine() {
        out_ += '\n';
        out_.append(4 * depth_, ' ');
    }

    std::string& out_;
    size_t depth_ = 0;
};

}  // namespace

void to_json(nlohmann::ordered_json& j, const StoreItem& item) {
    j = nlohmann::ordered_json::object();
    VisitMembers(item, [&](const char* name, const auto& field) { j[name] = ToJsonValue(field); });
}

void to_json(nlohmann::ordered_json& j, const Challenge& challenge) {
    j = nlohmann::ordered_json::object();
    VisitMembers(challenge, [&](const char* name, const auto& field) { j[name] = ToJsonValue(field); });
}

void to_json(nlohmann::ordered_json& j, const GameConstants& record) {
    j = nlohmann::ordered_json::object();
    VisitMembers(record, [&](const char* name, const auto& field) { j[name] = ToJsonValue(field); });
}

void from_json(const nlohmann::json& j, StoreItem& item) {
    Read(j, "", item);
}
void from_json(const nlohmann::json& j, Challenge& challenge) {
    Read(j, "", challenge);
}
void from_json(const nlohmann::json& j, GameConstants& record) {
    ReadRecord(j, record, nullptr);
}
void from_json(const nlohmann::ordered_json& j, StoreItem& item) {
    Read(j, "", item);
}
void from_json(const nlohmann::ordered_json& j, Challenge& challenge) {
    Read(j, "", challenge);
}
void from_json(const nlohmann::ordered_json& j, GameConstants& record) {
    ReadRecord(j, record, nullptr);
}

std::string GameConstantsToText(const GameConstants& record) {
    std::string text;
    // Room for the members and every list element as written, so the text grows once.
    text.reserve(2048 +
                 80 * (record.storeScrews.size() + record.storeBoards.size() + record.storeBgs.size() +
                       record.dailyCompletedLevels.size()) +
                 16 * record.rewardsClaimed.size() + record.notifyTitle.size() + record.notifyDesc.size() +
                 record.LastChallengeActivation.size() + record.StartDay.size());
    // Strings come from remote values and the player; never let one bad byte stop a save.
    IndentedWriter(text).Write(record);
    // Indenting a record of long lists can more than double it; whitespace carries no meaning, so a
    // record the loader would refuse indented is written without it.
    if (text.size() > kMaxGameConstantsBytes) text = pf::JsonText(nlohmann::ordered_json(record));
    return text;
}

bool GameConstantsFromText(const std::string& text, GameConstants& out, std::string& error,
                           std::vector<std::string>* skipped, std::vector<std::string>* skippedNames) {
    auto parsed = pf::ParseJsonGuarded(text, error, {kMaxGameConstantsBytes, kMaxGameConstantsDepth});
    if (!parsed) return false;
    try {
        GameConstants fresh;
        std::vector<std::string> problems, names;
        ReadRecord(*parsed, fresh, &problems, &names);
        if (skippedNames) *skippedNames = std::move(names);
        if (skipped)
            *skipped = std::move(problems);
        else if (!problems.empty())
            throw nlohmann::json::type_error::create(302, problems.front(), nullptr);
        out = std::move(fresh);
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
}
