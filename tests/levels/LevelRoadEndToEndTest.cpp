// The road of one level through the program itself: the headless plankfall binary boots, the menu's play
// control starts level 1, both parts are solved by taps, the won panel's next control leads into level 2;
// the trace shows the steps in order and the event log in the data folder holds the reports.
#include <gtest/gtest.h>

#include "tests/platform/storage/TempDir.h"
#include "tests/support/RunPlankfall.h"
#include "tests/support/TestLevelMoves.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using pftest::ProgramRun;

ProgramRun RunPlankfall(const std::string& script, const fs::path& dir) {
    fs::create_directories(dir / "data");
    return pftest::RunPlankfall(
        script, dir,
        std::string("--assets ") + PLANKFALL_TEST_DATA + "/assets --data-dir " + (dir / "data").string());
}

// A short name for the trace lines that mark the road: outcomes, panels shown, level starts, clicks.
std::string Mark(const nlohmann::json& l) {
    const std::string ev = l.value("ev", "");
    if (ev == "outcome") return "outcome " + l["kind"].get<std::string>();
    if (ev == "panel_shown") return "shown " + l["panel"].get<std::string>();
    if (ev == "progression_event") return l["status"].get<std::string>() + " " + l["text"].get<std::string>();
    if (ev == "click" && l["accepted"].get<bool>()) return "click " + l["control"].get<std::string>();
    if (ev == "screen_loaded") return "screen " + l["name"].get<std::string>();
    return "";
}

TEST(LevelRoad, LevelOneThroughBothPartsIntoLevelTwo) {
    // Boot and loading lead to the menu; both parts solved; the won panel's next control into level 2.
    const std::string script = std::string("wait 8\nclick PlayButton\n") + pftest::kSolveTestLevelOne +
                               "dump\nclick NextButton\nwait 0.5\ndump\n";
    const pftest::TempDir temp;
    const fs::path& dir = temp.path();
    ProgramRun r = RunPlankfall(script, dir);
    ASSERT_EQ(r.status, 0) << r.err;

    // Of the panels, only those of the outcomes and the hard-part notice.
    auto onTheRoad = [](const std::string& m) {
        if (m.rfind("shown ", 0) != 0) return !m.empty();
        return m == "shown PartCompletePanel" || m == "shown HardLevelPanel" || m == "shown CompletePanel";
    };
    std::vector<std::string> road;
    for (auto& l : r.lines)
        if (std::string m = Mark(l); onTheRoad(m)) road.push_back(m);
    const std::vector<std::string> expected = {"screen Boot",
                                               "screen Loading",
                                               "screen GamePlay",
                                               "click PlayButton",
                                               "start Level_1_Part_0",
                                               "outcome part_won",
                                               "complete Level_1_Part_0",
                                               "shown PartCompletePanel",
                                               "start Level_1_Part_1",
                                               "shown HardLevelPanel",
                                               "outcome won",
                                               "shown PartCompletePanel",
                                               "complete Level_1_Part_1",
                                               "shown CompletePanel",
                                               "click NextButton",
                                               "screen GamePlay",
                                               "start Level_2_Part_0"};
    EXPECT_EQ(road, expected);

    std::vector<nlohmann::json> dumps;
    for (auto& l : r.lines)
        if (l.value("ev", "") == "dump") dumps.push_back(l);
    ASSERT_EQ(dumps.size(), 2u);
    const auto& won = dumps[0];
    EXPECT_TRUE(won["flags"]["LevelComplete"].get<bool>());
    const auto& panels = won["ui"]["panels"];
    EXPECT_NE(std::find(panels.begin(), panels.end(), "CompletePanel"), panels.end()) << panels.dump();
    EXPECT_EQ(won["ui"]["texts"]["level"], "Level 1");
    EXPECT_EQ(won["ui"]["texts"]["playTime"].get<std::string>().rfind("It took ", 0), 0u);
    const auto& next = dumps[1];
    EXPECT_EQ(next["record"]["currentLevelNo"], 2);
    EXPECT_EQ(next["level"]["layout"], "Level:level_02.json");
    EXPECT_TRUE(next["level"]["started"].get<bool>());
    EXPECT_EQ(next["ui"]["texts"]["level"], "Level 2");
    EXPECT_EQ(next["flags"]["currentLevelPart"], 0);

    // The design analytics service's reports also went to the event log in the data folder, in order.
    std::ifstream log(dir / "data" / "events.jsonl");
    ASSERT_TRUE(log) << "no event log";
    std::vector<std::string> progression;
    for (std::string line; std::getline(log, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("kind", "") == "progression_event")
            progression.push_back(j["status"].get<std::string>() + " " + j["text"].get<std::string>());
    }
    EXPECT_EQ(progression, (std::vector<std::string>{"start Level_1_Part_0", "complete Level_1_Part_0",
                                                     "start Level_1_Part_1", "complete Level_1_Part_1",
                                                     "start Level_2_Part_0"}));
}

}  // namespace
