// The saved record through the program itself, from the files a damaged data folder holds: a "GameData"
// that is not text or cannot be read continues from a good copy (the last good text or the backup file)
// and no later save turns those copies into a record of defaults; a level number that cannot be read is
// taken from the last good copy; a saved reminder delay outside its range takes its default; and the two
// counters stop at their limit instead of wrapping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/platform/storage/TempDir.h"
#include "tests/support/RunPlankfall.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Record(const json& members) {
    return members.dump(4);
}

void WriteStore(const fs::path& file, const json& values) {
    std::ofstream(file) << values.dump(2);
}

json ReadStore(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// The level number inside a stored record text ("" when the key is missing, -1 when unreadable).
int LevelIn(const json& store, const std::string& key) {
    if (!store.is_object() || !store.contains(key) || !store[key].is_string()) return 0;
    json r = json::parse(store[key].get<std::string>(), nullptr, false);
    return r.is_object() && r.contains("currentLevelNo") && r["currentLevelNo"].is_number_integer()
               ? r["currentLevelNo"].get<int>()
               : -1;
}

pftest::ProgramRun RunAt(const pftest::TempDir& dir, const std::string& script,
                         const std::string& standIns = "{}") {
    std::ofstream(dir / "standins.json") << standIns;
    return pftest::RunPlankfall(script, dir.path(),
                                "--network on --start GamePlay --data-dir " + (dir / "data").string() +
                                    " --stand-ins " + (dir / "standins.json").string());
}

bool LogSays(const pftest::ProgramRun& r, const std::string& part) {
    for (auto& l : r.Events("log"))
        if (l.value("text", "").find(part) != std::string::npos) return true;
    return false;
}

TEST(RecordProgram, AGameDataThatCannotBeReadContinuesFromAGoodCopyAndNoSaveOverwritesIt) {
    const std::string good = Record({{"currentLevelNo", 7}, {"Coins", 3}});
    struct Case {
        const char* name;
        json gameData;  // the main file's "GameData"
        bool lastGood;  // the main file holds "GameData.lastGood" (else only the backup file has the record)
    };
    const Case cases[] = {
        {"a number", 5, true},
        {"null", nullptr, true},
        {"a truth value", true, true},
        {"an array", json::array({1, 2}), true},
        {"an object", {{"currentLevelNo", 1}}, true},
        {"a number, only the backup good", 5, false},
        {"unreadable text, only the backup good", "{\"currentLevelNo\": ", false},
        {"missing, only the backup good", json(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pftest::TempDir dir;
        fs::create_directories(dir / "data");
        json main = json::object();
        if (std::string(c.name).rfind("missing", 0) != 0) main["GameData"] = c.gameData;
        if (c.lastGood) main["GameData.lastGood"] = good;
        WriteStore(dir / "data" / "prefs.json", main);
        WriteStore(dir / "data" / "prefs.json.bak", {{"GameData", good}});

        auto first = RunAt(dir, "dump\nfocus off\nfocus on\n");
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_EQ(first.Events("dump").size(), 1u) << first.out;
        EXPECT_EQ(first.Events("dump")[0]["record"]["currentLevelNo"], 7) << first.out;
        EXPECT_EQ(first.Events("dump")[0]["record"]["Coins"], 3);
        EXPECT_TRUE(LogSays(first, "SaveDataProgress")) << first.out;

        auto second = RunAt(dir, "dump\nfocus off\n");
        ASSERT_EQ(second.Events("dump").size(), 1u) << second.out;
        EXPECT_EQ(second.Events("dump")[0]["record"]["currentLevelNo"], 7) << "the saves kept the level";
        const json store = ReadStore(dir / "data" / "prefs.json");
        const json backup = ReadStore(dir / "data" / "prefs.json.bak");
        EXPECT_EQ(LevelIn(store, "GameData"), 7);
        EXPECT_EQ(LevelIn(store, "GameData.lastGood"), 7) << "the good copy is not a record of defaults";
        EXPECT_EQ(LevelIn(backup, "GameData"), 7) << "neither is the backup";
    }
}

TEST(RecordProgram, ALevelNumberThatCannotBeReadIsTakenFromTheLastGoodCopy) {
    for (json level : {json(2.5), json(true), json("9")}) {
        SCOPED_TRACE(level.dump());
        pftest::TempDir dir;
        fs::create_directories(dir / "data");
        WriteStore(dir / "data" / "prefs.json",
                   {{"GameData", Record({{"currentLevelNo", level}, {"Coins", 42}})},
                    {"GameData.lastGood", Record({{"currentLevelNo", 7}, {"Coins", 3}})}});
        auto first = RunAt(dir, "dump\nfocus off\n");
        ASSERT_EQ(first.Events("dump").size(), 1u) << first.out;
        EXPECT_EQ(first.Events("dump")[0]["record"]["currentLevelNo"], 7) << first.out;
        EXPECT_EQ(first.Events("dump")[0]["record"]["Coins"], 42) << "the other members stay";
        EXPECT_TRUE(LogSays(first, "member \"currentLevelNo\"")) << first.out;
        EXPECT_TRUE(LogSays(first, "last good copy")) << first.out;

        auto second = RunAt(dir, "dump\n");
        ASSERT_EQ(second.Events("dump").size(), 1u);
        EXPECT_EQ(second.Events("dump")[0]["record"]["currentLevelNo"], 7);
        EXPECT_EQ(LevelIn(ReadStore(dir / "data" / "prefs.json"), "GameData.lastGood"), 7);
    }
}

// Each addition to a counter at its limit: an exchange of tickets for cash, the free tickets of the shop's
// rewarded ad, and the level reward.
TEST(RecordProgram, CountersStopAtTheirLimitInsteadOfWrapping) {
    constexpr int kMax = 2147483647;
    struct Case {
        const char* name;
        json record;
        std::string script;
        const char* counter;
        int expected;
    };
    const Case cases[] = {
        {"exchange",
         {{"Coins", 100}, {"CoinsCurrency", kMax - 7}},
         "click ShopTab\nclick Exchange1Button\n",
         "CoinsCurrency",
         kMax},
        {"free tickets",
         {{"Coins", kMax - 1}},
         "click ShopTab\nclick FreeTicketsButton\nwait 10.5\nclick AdCloseButton\nframes 2\n",
         "Coins",
         kMax},
        {"level reward",
         {{"Coins", kMax}, {"currentLevelNo", 2}, {"showRateUs", false}},
         "click PlayButton\nframes 2\nclick CollectButton\nwait 1\n",
         "Coins",
         kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pftest::TempDir dir;
        fs::create_directories(dir / "data");
        WriteStore(dir / "data" / "prefs.json", {{"GameData", Record(c.record)}});
        std::ofstream(dir / "standins.json") << "{}";
        auto r = pftest::RunPlankfall("wait 7\n" + c.script + "dump\n", dir.path(),
                                      "--network on --data-dir " + (dir / "data").string() + " --stand-ins " +
                                          (dir / "standins.json").string());
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.Events("dump").size(), 1u) << r.out;
        EXPECT_EQ(r.Events("dump")[0]["record"][c.counter], c.expected) << r.out;
    }
}

// A saved reminder delay outside the range the remote value has (a year either way) takes its default.
TEST(RecordProgram, ASavedReminderDelayOutsideItsRangeTakesItsDefault) {
    struct Case {
        int notifyTime;
        const char* first;  // fire time of the first reminder, to the minute
    };
    const Case cases[] = {{2147483647, "2024-05-10T12:24"},
                          {-2147483647, "2024-05-10T12:24"},
                          {525601, "2024-05-10T12:24"},
                          {525600, "2025-05-10T12:00"},
                          {-525600, "2023-05-11T12:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notifyTime);
        pftest::TempDir dir;
        fs::create_directories(dir / "data");
        WriteStore(dir / "data" / "prefs.json", {{"GameData", Record({{"notifyTime", c.notifyTime}})}});
        std::ofstream(dir / "standins.json") << R"({"clock": {"now": "2024-05-10T12:00:00"}})";
        // From the boot screen, which makes the reminders' manager.
        auto r = pftest::RunPlankfall("wait 1\nnotifications\n", dir.path(),
                                      "--network on --data-dir " + (dir / "data").string() + " --stand-ins " +
                                          (dir / "standins.json").string());
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.Events("notifications").size(), 1u) << r.out;
        std::vector<std::string> fires;
        const json list = r.Events("notifications")[0]["list"];
        for (auto& n : list)
            if (n["id"] == 918273) fires.push_back(n["fire"].get<std::string>().substr(0, 16));
        EXPECT_EQ(fires, std::vector<std::string>{c.first});
        const bool inRange = c.notifyTime >= -525600 && c.notifyTime <= 525600;
        EXPECT_EQ(LogSays(r, "member \"notifyTime\""), !inRange) << r.out;
    }
}

}  // namespace
