// Remote configuration and privacy consent through the program itself: the headless driver on a script,
// its stand-ins set by a --stand-ins file, the outcome read from the trace, the dump and standard error.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/platform/storage/TempDir.h"
#include "tests/startup/ServedRemoteValues.h"
#include "tests/support/RunPlankfall.h"

namespace {

using nlohmann::json;

// Every key served with a value unlike its default, ads of the mediation SDK switched off.
const std::map<std::string, std::string> kServed = [] {
    // The shared set serves "true", which a fresh start holds as well, so a fetch that never
    // arrived would look the same; "false" makes the difference visible in the dump.
    auto served = pftest::kServedRemoteValues;
    served["Show_Max_Ads"] = "false";
    return served;
}();

// The dump's tuning member after the served set: the target of each key.
const json kServedTuning = {{"memorySizeForMax", 2048},
                            {"canShowMaxAds", false},
                            {"canShowAdmobeAds", true},
                            {"canShowAdsWithVersion", true},
                            {"versionNumber", "9.9.9"},
                            {"MaxAdmobImpression", false},
                            {"LevelPerAd", 3},
                            {"startInterFrom", 5},
                            {"showMrec", 0},
                            {"IdleWaitTime", 45},
                            {"CashAfterLevel", 7},
                            {"loadingTime", 0.3},
                            {"RedZone", 20},
                            {"notifyTitle", "Come back!"},
                            {"notifyDesc", "New planks are waiting."},
                            {"notifyTime", 90},
                            {"cageLevel", 6},
                            {"ticketsOnAd", 5},
                            {"showRateUsAt", 8}};

// Run-time targets: back to these at every start.
const json kRunTimeDefaults = {{"memorySizeForMax", 1024},
                               {"canShowMaxAds", true},
                               {"canShowAdmobeAds", true},
                               {"canShowAdsWithVersion", true},
                               {"versionNumber", ""}};

json Values(const std::map<std::string, std::string>& values) {
    json out = json::object();
    for (auto& [k, v] : values) out[k] = v;
    return out;
}

// Run starts the program once on a script and returns its trace; the static helpers pick lines out
// of that trace. googletest builds a new fixture, and so a new folder, for each test, while
// several Run calls inside one test share the data folder and what was saved there.
class ServicesProgram : public ::testing::Test {
  protected:
    pftest::ProgramRun Run(const json& standIns, const std::string& script) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program starts. A second Run overwrites the settings of the first.
        std::ofstream(dir / "stand-ins.json") << standIns.dump();
        pftest::ProgramRun r =
            pftest::RunPlankfall(script, dir.path(),
                                 "--data-dir " + (dir / "data").string() + " --network on --stand-ins " +
                                     (dir / "stand-ins.json").string());
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }
    // A line the program wrote to its log (the trace's "log" lines) at that level, containing `text`.
    static bool Logged(const pftest::ProgramRun& r, const std::string& level, const std::string& text) {
        // An empty `text` is found at position 0 of any string, so Logged(r, "error", "") asks
        // whether there was an error line at all. A line without a level reads as "" and does not
        // match a named one.
        for (auto& l : r.Events("log"))
            if (l.value("level", "") == level && l.value("text", "").find(text) != std::string::npos)
                return true;
        return false;
    }
    static std::string AllLogs(const pftest::ProgramRun& r) {
        std::string out;
        for (auto& l : r.Events("log")) out += l.dump() + "\n";
        return out;
    }
    // The lines of the first run, before any restart.
    static pftest::ProgramRun FirstRun(const pftest::ProgramRun& r) {
        // Copying the whole run keeps its status and error text; the lines are then refilled up to
        // the first "restart" event, which is itself left out. A trace without a restart comes
        // back complete.
        pftest::ProgramRun first = r;
        first.lines.clear();
        for (auto& l : r.lines) {
            if (l.value("ev", "") == "restart") break;
            first.lines.push_back(l);
        }
        return first;
    }
    static std::vector<json> Steps(const pftest::ProgramRun& r, const std::string& ev,
                                   const std::string& step) {
        std::vector<json> out;
        for (auto& l : r.Events(ev))
            if (l.value("step", "") == step) out.push_back(l);
        return out;
    }
    pftest::TempDir dir;
};

// Boot, the gameplay screen, a level started (its start event goes to the event analytics service only
// once the services are ready), then a dump.
constexpr const char* kPlayScript = "wait 5\nclick PlayButton\nwait 1\ndump\n";

TEST_F(ServicesProgram, AllKeysServedReachTheirTargetsAndOnlyThePersistedOnesOutliveARestart) {
    // The script takes three dumps: before the check, with the fetched values in use, and one
    // frame into the second start. "focus off" is a save moment, so the fetched values are on disk
    // when the restart reads the record. The third dump has to come before the second start's own
    // check, which could fetch the same values again and hide what was really kept. The last wait
    // lets the second loading bar finish.
    pftest::ProgramRun r = Run({{"remoteConfig", {{"values", Values(kServed)}}}},
                               "frames 100\ndump\n"
                               "wait 4\nclick PlayButton\nwait 1\ndump\n"
                               "focus off\nrestart\nframes 1\ndump\nwait 8\n");
    auto dumps = r.Events("dump");
    ASSERT_EQ(dumps.size(), 3u);
    // Before the 2 s step nothing has come.
    EXPECT_EQ(dumps[0]["ads"]["firebaseLoaded"], false);
    EXPECT_EQ(dumps[0]["tuning"]["IdleWaitTime"], 60);
    // The check answers at the 2 s step and the fetched values are applied soon after.
    const pftest::ProgramRun first = FirstRun(r);
    auto checked = Steps(first, "remote_config", "checked");
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_NEAR(checked[0]["t"].get<double>(), 2.1, 0.05);
    auto applied = Steps(first, "remote_config", "applied");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0]["keys"], 19);
    EXPECT_TRUE(applied[0]["rejected"].empty());
    EXPECT_EQ(dumps[1]["ads"]["firebaseLoaded"], true);
    EXPECT_EQ(dumps[1]["tuning"], kServedTuning);
    EXPECT_TRUE(dumps[1]["ads"].contains("isMaxRewardedAdReady")) << "the ad flags stay in the dump";

    // Events to the event analytics service only from the check on, and the level start among them.
    bool ready = false, levelStart = false;
    // The lines are walked in trace order, so `ready` tells whether the check has been passed at
    // that point: an analytics event ahead of the "checked" line fails and prints itself.
    for (auto& l : first.lines) {
        const std::string ev = l.value("ev", "");
        if (ev == "remote_config" && l.value("step", "") == "checked") ready = true;
        if (ev == "analytics_event") {
            EXPECT_TRUE(ready) << l.dump();
            levelStart = levelStart || l.value("name", "") == "Level_Start";
        }
    }
    EXPECT_TRUE(levelStart);

    // The next start: the persisted members are kept, the run-time flags are back to their defaults.
    json next = dumps[2]["tuning"];
    EXPECT_EQ(dumps[2]["ads"]["firebaseLoaded"], false);
    // Lays the five run-time defaults over the served tuning: memorySizeForMax goes back from 2048
    // to 1024 and versionNumber from "9.9.9" to "", while IdleWaitTime stays at the fetched 45.
    json expected = kServedTuning;
    for (auto& [k, v] : kRunTimeDefaults.items()) expected[k] = v;
    EXPECT_EQ(next, expected);
    // The loading bar reads loadingTime when it starts: the fetched 0.3 governs the next run's bar,
    // 9 - 3 = 6 units against the default's 4.
    auto bars = r.Events("loading_complete");
    ASSERT_EQ(bars.size(), 2u);
    // Cross-multiplying keeps the ratio 6:4 in whole numbers: 40 steps in the first bar call for
    // 60 in the second, since 60 * 4 and 40 * 6 are both 240.
    EXPECT_EQ(bars[1]["steps"].get<int>() * 4, bars[0]["steps"].get<int>() * 6);
}

TEST_F(ServicesProgram, TheVersionGateTurnsBothAdSwitchesOffForTheNamedVersionOnly) {
    struct Case {
        const char* version;
        const char* withVersion;
        bool off;
    } cases[] = {{"1.0.0", "false", true},
                 {"1.0.0", "true", false},
                 {"1.0.1", "false", false},
                 {"1.0.0 ", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " / " + c.withVersion);
        // The four cases share the fixture's folder, so what one of them saved is removed before
        // the next starts.
        std::filesystem::remove_all(dir / "data");
        auto served = kServed;
        // Undoes the "false" of kServed: with both switches served as on, a false in the dump can
        // come only from the gate.
        served["Show_Max_Ads"] = "true";
        served["Version_Number"] = c.version;
        served["Show_Ads_With_Version"] = c.withVersion;
        served["Idle_Wait_Time"] = "0";  // a refused key before the gate does not stop it
        pftest::ProgramRun r =
            Run({{"device", {{"version", "1.0.0"}}}, {"remoteConfig", {{"values", Values(served)}}}},
                "wait 8\ndump\n");
        auto dumps = r.Events("dump");
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(dumps[0]["ads"]["canShowMaxAds"], !c.off);
        EXPECT_EQ(dumps[0]["ads"]["canShowAdmobeAds"], !c.off);
        auto applied = Steps(r, "remote_config", "applied");
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0]["versionGate"], c.off);
        // The ad sequence at 4 s reads the switches: with the gate, no mediation start-up.
        EXPECT_EQ(dumps[0]["ads"]["isMaxInitialized"], !c.off);
    }
}

// `name` becomes the test's suffix, so it has to be unique and free of spaces and punctuation.
// Because "" means removal, a key served with an empty text cannot be written as a row. `rejected`
// is compared as a list, so several keys would have to stand in the order the program reports
// them.
struct BadValue {
    const char* name;
    std::map<std::string, std::string> change;  // over the served set; "" removes the key
    json expected;                              // tuning members that differ from the served ones
    std::vector<std::string> rejected;
};

void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring a second ::testing::Test
// base beside the one ServicesProgram already has.
class RemoteValues : public ServicesProgram, public ::testing::WithParamInterface<BadValue> {};

TEST_P(RemoteValues, EachReachesItsTargetOrKeepsTheStoredValueWithALogLine) {
    const BadValue& c = GetParam();
    auto served = kServed;
    for (auto& [k, v] : c.change)
        if (v.empty())
            served.erase(k);
        else
            served[k] = v;
    pftest::ProgramRun r = Run({{"remoteConfig", {{"values", Values(served)}}}}, "wait 3\ndump\n");
    auto dumps = r.Events("dump");
    ASSERT_EQ(dumps.size(), 1u);
    // Starting from the complete served tuning, a row with one bad key also checks that the other
    // eighteen were applied. MissingMaxMemoryLimit alone overwrites all nineteen members, with
    // kFresh.
    json expected = kServedTuning;
    for (auto& [k, v] : c.expected.items()) expected[k] = v;
    EXPECT_EQ(dumps[0]["tuning"], expected);
    auto applied = Steps(r, "remote_config", "applied");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0]["rejected"].get<std::vector<std::string>>(), c.rejected);
    for (auto& key : c.rejected) {
        EXPECT_TRUE(Logged(r, "warning", "Remote configuration: \"" + key + "\"")) << key << "\n"
                                                                                   << AllLogs(r);
        // Tells a key taken out of the served set from one served with an unusable value:
        // LevelPerAd removed must be reported as missing, while Idle_Wait_Time served as "0" needs
        // only a warning that names it.
        auto removed = c.change.find(key);
        if (removed != c.change.end() && removed->second.empty()) {
            EXPECT_TRUE(Logged(r, "warning", "Remote configuration: \"" + key + "\" is missing;"))
                << AllLogs(r);
        }
    }
}

// What a fresh data folder holds before any fetch.
const json kFresh = {{"memorySizeForMax", 1024},
                     {"canShowMaxAds", true},
                     {"canShowAdmobeAds", true},
                     {"canShowAdsWithVersion", true},
                     {"versionNumber", ""},
                     {"MaxAdmobImpression", true},
                     {"LevelPerAd", 1},
                     {"startInterFrom", 2},
                     {"showMrec", 1},
                     {"IdleWaitTime", 60},
                     {"CashAfterLevel", 2},
                     {"loadingTime", 0.5},
                     {"RedZone", 15},
                     {"notifyTitle", "Take a Puzzle Break!"},
                     {"notifyDesc", "Relax and unwind with our puzzles. Your next challenge is waiting!"},
                     {"notifyTime", 24},
                     {"cageLevel", 4},
                     {"ticketsOnAd", 3},
                     {"showRateUsAt", 2}};

// A refused key leaves the fresh folder's value in the dump. 4294967386 is 2^32 + 90, so cutting
// it to 32 bits would give a believable 90, the very value of the ordinary set; the row expects
// 24. 9223372036854775807 fits 64 bits but not 32. "nan" and "inf" are texts that the C++
// library's number parsers accept, so parsing without an error is not enough, and "0,3" would read
// as 0 to a parser that stops at the comma. ImpressionTwo is applied as false, not refused.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoteValues,
    ::testing::Values(
        // "MaxAdmob_Impression" counts only as 1 (the served set has 0).
        BadValue{"ImpressionOne", {{"MaxAdmob_Impression", "1"}}, {{"MaxAdmobImpression", true}}, {}},
        BadValue{"ImpressionTwo", {{"MaxAdmob_Impression", "2"}}, {{"MaxAdmobImpression", false}}, {}},
        BadValue{"IdleZero", {{"Idle_Wait_Time", "0"}}, {{"IdleWaitTime", 60}}, {"Idle_Wait_Time"}},
        BadValue{"LoadingNaN", {{"Loading_Time", "nan"}}, {{"loadingTime", 0.5}}, {"Loading_Time"}},
        BadValue{"LoadingNegative", {{"Loading_Time", "-5"}}, {{"loadingTime", 0.5}}, {"Loading_Time"}},
        BadValue{"LoadingInfinite", {{"Loading_Time", "inf"}}, {{"loadingTime", 0.5}}, {"Loading_Time"}},
        BadValue{
            "TicketsNegative", {{"Ad_Ticket_In_Shop", "-3"}}, {{"ticketsOnAd", 3}}, {"Ad_Ticket_In_Shop"}},
        BadValue{"Notify64Bit", {{"Notify_Time", "4294967386"}}, {{"notifyTime", 24}}, {"Notify_Time"}},
        BadValue{"ShowMaxAdsMaybe", {{"Show_Max_Ads", "maybe"}}, {{"canShowMaxAds", true}}, {"Show_Max_Ads"}},
        BadValue{"LoadingWithAComma", {{"Loading_Time", "0,3"}}, {{"loadingTime", 0.5}}, {"Loading_Time"}},
        BadValue{"Memory64Bit",
                 {{"MaxMemoryLimit", "9223372036854775807"}},
                 {{"memorySizeForMax", 1024}},
                 {"MaxMemoryLimit"}},
        BadValue{"MissingIntegerCostsOnlyItself", {{"LevelPerAd", ""}}, {{"LevelPerAd", 1}}, {"LevelPerAd"}},
        BadValue{"MissingTitle",
                 {{"Notify_Title", ""}},
                 {{"notifyTitle", "Take a Puzzle Break!"}},
                 {"Notify_Title"}},
        // As the service's text rule has it, a missing truth value reads false.
        BadValue{
            "MissingTruthValueReadsFalse", {{"canShowAdmobeAds", ""}}, {{"canShowAdmobeAds", false}}, {}},
        // Kept as the service's rule has it: a configuration without the first key applies nothing.
        BadValue{"MissingMaxMemoryLimit", {{"MaxMemoryLimit", ""}}, kFresh, {}}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return info.param.name; });

// A start with no stand-in settings at all: the remote configuration serves its nineteen keys at their
// default values, which are applied, and the log holds no warning and no error from boot to a level.
TEST_F(ServicesProgram, ADefaultStartAppliesTheDefaultConfigurationAndWarnsOfNothing) {
    pftest::ProgramRun r = pftest::RunPlankfall(std::string("wait 4\n") + kPlayScript, dir.path(),
                                                "--data-dir " + (dir / "data").string());
    ASSERT_EQ(r.status, 0) << r.err;
    auto applied = Steps(r, "remote_config", "applied");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0]["keys"], 19);
    EXPECT_TRUE(applied[0]["rejected"].empty());
    EXPECT_EQ(applied[0]["versionGate"], false);
    auto dumps = r.Events("dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["tuning"], kFresh);
    EXPECT_EQ(dumps[0]["level"]["started"], true);
    for (auto& l : r.Events("log")) EXPECT_EQ(l["level"], "info") << l.dump();
    EXPECT_EQ(r.err.find("arning"), std::string::npos) << r.err;
}

TEST_F(ServicesProgram, AFailedDependencyCheckLogsItsStatusAndNoEventGoesOutInThatRun) {
    // The values are served in full here too, so a tuning equal to kFresh shows that the failed
    // check ended the sequence before the fetch, not that there was nothing to fetch.
    pftest::ProgramRun r =
        Run({{"remoteConfig", {{"dependencies", "UnavailableUpdaterequired"}, {"values", Values(kServed)}}}},
            kPlayScript);
    bool exact = false;
    for (auto& l : r.Events("log"))
        exact =
            exact || (l["level"] == "error" &&
                      l["text"] == "Could not resolve all Firebase dependencies: UnavailableUpdaterequired");
    EXPECT_TRUE(exact) << AllLogs(r);
    EXPECT_TRUE(r.Events("analytics_event").empty()) << r.Events("analytics_event").at(0).dump();
    EXPECT_FALSE(r.Events("progression_event").empty())
        << "the design analytics service still hears the start";
    EXPECT_TRUE(Steps(r, "remote_config", "fetch").empty());
    auto dumps = r.Events("dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["ads"]["firebaseLoaded"], false);
    EXPECT_EQ(dumps[0]["tuning"], kFresh);
    EXPECT_EQ(r.Events("analytics_collection").size(), 1u) << "collection is switched on in both cases";
}

// ---- Privacy consent ----

// The "google_dma" options of every data-sharing record the attribution service received, as key=value.
std::vector<std::vector<std::string>> Sent(const pftest::ProgramRun& r) {
    // Gives one inner list per sharing record, in trace order, so one comparison covers the number
    // of records, their options and the order of these. A run that sent nothing gives an empty
    // outer list, which is what {} means in the table.
    std::vector<std::vector<std::string>> out;
    for (auto& e : r.Events("attribution_sharing")) {
        EXPECT_TRUE(e["enabled"].is_null()) << "neither enabled nor disabled";
        std::vector<std::string> options;
        for (auto& o : e["options"]) {
            EXPECT_EQ(o["partner"], "google_dma");
            options.push_back(o["key"].get<std::string>() + "=" + o["value"].get<std::string>());
        }
        out.push_back(options);
    }
    return out;
}

std::vector<std::vector<std::string>> Options(const char* eea, const char* personalised,
                                              const char* userData) {
    return {{std::string("eea=") + eea, std::string("ad_personalization=") + personalised,
             std::string("ad_user_data=") + userData}};
}

// An empty `sent` means that no sharing record may go out. `logged` is a part of the expected
// error line; with nullptr the run must have no error line at all.
struct ConsentCase {
    const char* name;
    json consent;  // the consent stand-in's settings over an answering form in the area
    std::vector<std::vector<std::string>> sent;
    const char* logged;  // an error line on standard error
};

void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsentThroughTheProgram : public ServicesProgram, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentThroughTheProgram, SendsExactlyTheListedOptions) {
    const ConsentCase& c = GetParam();
    // The base case is a form that answers by itself after 0.5 s, inside the 2 s the script waits.
    // A row replaces single settings on top of it: Rejected changes only `answer`.
    json consent = {{"eea", true}, {"answer", "consent"}, {"answerAfter", 0.5}};
    for (auto& [k, v] : c.consent.items()) consent[k] = v;
    pftest::ProgramRun r = Run({{"consent", consent}}, "wait 2\ndump\n");
    EXPECT_EQ(Sent(r), c.sent);
    if (c.logged) {
        EXPECT_TRUE(Logged(r, "error", c.logged)) << AllLogs(r);
    } else {
        EXPECT_FALSE(Logged(r, "error", "")) << AllLogs(r);
    }
}

json Stored(const char* purposes, json gdprApplies) {
    return {{"onConsent", {{"IABTCF_PurposeConsents", purposes}, {"IABTCF_gdprApplies", gdprApplies}}}};
}

// Positions in the purpose text count from 0. 11001010110 has a 0 at position 2, and
// ad_personalization drops to 0 while ad_user_data stays 1. 1111101011 has its zeros at 5 and 7,
// and nothing changes. 111 ends after position 2 and both ad options are 0, as they are for the
// empty text. With IABTCF_gdprApplies at 0 only eea changes. The rows from OutsideTheArea on send
// no record.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsentThroughTheProgram,
    ::testing::Values(
        ConsentCase{"ElevenGranted", Stored("11111111111", 1), Options("1", "1", "1"), nullptr},
        ConsentCase{"PositionTwoRefused", Stored("11001010110", 1), Options("1", "0", "1"), nullptr},
        ConsentCase{"TenWithFiveAndSevenRefused", Stored("1111101011", 1), Options("1", "1", "1"), nullptr},
        ConsentCase{"ThreeOnly", Stored("111", 1), Options("1", "0", "0"), nullptr},
        ConsentCase{"RulesDoNotApply", Stored("11111111111", 0), Options("0", "1", "1"), nullptr},
        ConsentCase{"EmptyText", Stored("", 1), Options("1", "0", "0"), nullptr},
        ConsentCase{"Rejected", {{"answer", "reject"}}, Options("1", "0", "0"), nullptr},
        ConsentCase{"OutsideTheArea", {{"eea", false}}, {}, nullptr},
        ConsentCase{"NotRequired", {{"status", "not_required"}}, {}, nullptr},
        ConsentCase{"Obtained", {{"status", "obtained"}}, {}, nullptr},
        ConsentCase{"Unknown", {{"status", "unknown"}}, {}, nullptr},
        ConsentCase{
            "UpdateError", {{"updateError", "network down"}}, {}, "Consent information: network down"},
        ConsentCase{
            "LoadError", {{"loadError", "no form configured"}}, {}, "Consent form: no form configured"},
        ConsentCase{"DismissError", {{"dismissError", "activity gone"}}, {}, "Consent form: activity gone"}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return info.param.name; });

TEST_F(ServicesProgram, ThePlayerAnswersTheFormAndIsNotAskedAgainAfterARestart) {
    pftest::ProgramRun r = Run({{"consent", {{"eea", true}}}},
                               "wait 1\nclick ConsentRejectButton\nframes 3\nrestart\nwait 2\ndump\n");
    // The trace covers both starts and holds a single record, so the second start, which finds the
    // answer already given, sends none.
    EXPECT_EQ(Sent(r), Options("1", "0", "0"));
    auto shown = Steps(r, "consent", "form_shown");
    ASSERT_EQ(shown.size(), 1u) << "the second start finds the answer and shows no form";
    auto statuses = Steps(r, "consent", "status");
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0]["status"], "required");
    EXPECT_EQ(statuses[1]["status"], "obtained");
}

}  // namespace
