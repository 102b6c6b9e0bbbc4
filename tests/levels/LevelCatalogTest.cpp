// The level catalog checks every layout file at start and keeps only where each one is: a layout is
// parsed again when it is played, the same as the file gave at start, and a file that breaks after the
// start is logged and leaves that layout out instead of playing something that was never checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levels/LevelCatalog.h"
#include "platform/core/Background.h"
#include "tests/platform/storage/LogCapture.h"
#include "tests/platform/storage/TempDir.h"
#include "tools/LayoutWriter.h"

namespace {

namespace fs = std::filesystem;

// The path comes from the PLANKFALL_SOURCE_DIR macro, which the build must define, so the working
// directory of the test run does not matter.
std::string Shipped() {
    return std::string(PLANKFALL_SOURCE_DIR) + "/assets/levels";
}

// Only levelTime varies between the layouts made here, so the tests read it back to tell which
// file a layout came from.
std::string OneScrew(int levelTime) {
    return R"({"levelTime": )" + std::to_string(levelTime) + R"(,
      "planks": [{"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[0, 0]]}],
      "holes": [{"id": "h1", "position": [0, 1], "pins": ["p1"]}, {"id": "h2", "position": [1.5, -2.5]}],
      "screws": [{"id": "s1", "hole": "h1"}]})";
}

// A levels folder with easy/level_001.json and level_002.json, and hard/level_001.json.
struct SmallLevels {
    // Each test declares its SmallLevels before the catalog read from it, so the folder object is
    // destroyed after the catalog whose layouts are read from it on Load().
    pftest::TempDir dir;
    SmallLevels() {
        fs::create_directories(dir / "easy");
        fs::create_directories(dir / "hard");
        // The three times differ on purpose: 61 and 62 are the easy levels in order, 63 the hard
        // one. There are no cage or daily folders, so LoadFrom has to accept a levels folder
        // without them.
        pftest::WriteAll(dir / "easy/level_001.json", OneScrew(61));
        pftest::WriteAll(dir / "easy/level_002.json", OneScrew(62));
        pftest::WriteAll(dir / "hard/level_001.json", OneScrew(63));
    }
    std::string levels() const { return dir.path().string(); }
};

TEST(LevelCatalog, EveryShippedLayoutLoadsAsItsFileParses) {
    const LevelCatalog c = LevelCatalog::LoadFrom(Shipped());
    // Pairs each folder name with the list filled from it. The pointers refer into c, which has to
    // outlive the loop.
    const std::pair<const char*, const std::vector<LevelRef>*> lists[] = {
        {"easy", &c.easyParts}, {"hard", &c.hardParts}, {"cage", &c.cageLevel}, {"daily", &c.dailyLevel}};
    for (auto& [folder, refs] : lists) {
        const std::vector<std::string> files = LevelFolderFiles(Shipped() + "/" + folder);
        // Equal sizes make the indexing by i below valid, and the check for an empty folder keeps
        // the loop from passing without comparing anything.
        ASSERT_EQ(refs->size(), files.size()) << folder;
        ASSERT_FALSE(files.empty()) << folder;
        for (size_t i = 0; i < files.size(); ++i) {
            // Parsed straight from the file, without the catalog. As both sides use index i, this
            // also fails if the catalog orders a folder differently from LevelFolderFiles.
            const LevelLayout expected = LoadLevelFile(files[i]);
            const std::shared_ptr<const LevelLayout> loaded = (*refs)[i].Load();
            ASSERT_NE(loaded, nullptr) << files[i];
            EXPECT_EQ(loaded->name, expected.name);
            EXPECT_EQ(LayoutJsonText(*loaded), LayoutJsonText(expected)) << files[i];
        }
    }
}

TEST(LevelCatalog, TheLayoutLoadedLastIsKeptAndAnotherIsParsedAgain) {
    SmallLevels files;
    const LevelCatalog c = LevelCatalog::LoadFrom(files.levels());
    auto first = c.easyParts[0].Load();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->levelTime, 61);
    // Compares pointers, not contents. As first still owns its layout, a newly parsed one could
    // not have the same address.
    EXPECT_EQ(c.easyParts[0].Load(), first) << "a retry plays the kept layout";
    // Loading the hard level takes the place of the kept layout, so the next load of the easy one
    // is compared by its written text instead of by pointer.
    EXPECT_EQ(c.hardParts[0].Load()->levelTime, 63);
    auto again = c.easyParts[0].Load();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(LayoutJsonText(*again), LayoutJsonText(*first));
    // A layout made in memory (tools, tests) is simply handed back.
    auto made = std::make_shared<const LevelLayout>(ParseLevel(OneScrew(5), "made.json"));
    EXPECT_EQ(LevelRef(made).Load(), made);
}

TEST(LevelCatalog, AFileThatBreaksAfterTheStartIsLoggedAndNotPlayed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*breakIt)(const fs::path& file);
        const char* logged;
    };
    const Case cases[] = {
        {"deleted", [](const fs::path& f) { fs::remove(f); }, "level_002.json: cannot read"},
        {"cut short", [](const fs::path& f) { pftest::WriteAll(f, "{\"planks\": ["); },
         "level_002.json: changed since it was checked at start"},
        {"another valid layout", [](const fs::path& f) { pftest::WriteAll(f, OneScrew(99)); },
         "level_002.json: changed since it was checked at start"},
        {"a folder in its place",
         [](const fs::path& f) {
             // The file has to go first, since a directory cannot be created where a regular file
             // exists. The expected text ends at "cannot", leaving open which step of the reading
             // fails.
             fs::remove(f);
             fs::create_directory(f);
         },
         "level_002.json: cannot"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new folder for each case, so the damage done by one does not reach the next.
        SmallLevels files;
        // The catalog must be loaded while the file is still intact; breaking it earlier would
        // test the refusal at start instead. OneScrew(99), for example, parses well but differs
        // from the layout with 62 that was checked here.
        const LevelCatalog c = LevelCatalog::LoadFrom(files.levels());
        ASSERT_EQ(c.easyParts.size(), 2u);
        k.breakIt(files.dir / "easy/level_002.json");
        pftest::LogCapture logs;
        EXPECT_EQ(c.easyParts[1].Load(), nullptr);
        EXPECT_TRUE(logs.Has(pf::LogLevel::Error, std::string("Level layout no longer loads: ") + k.logged))
            << logs.All();
        auto other = c.easyParts[0].Load();
        ASSERT_NE(other, nullptr) << "the other files still load";
        EXPECT_EQ(other->levelTime, 61);
    }
}

TEST(LevelCatalog, ABrokenFileIsStillRefusedAtStartNamingTheFile) {
    SmallLevels files;
    pftest::WriteAll(files.dir / "hard/level_002.json",
                     R"({"planks": [], "holes": [], "screws": [{"id": "s1"}]})");
    try {
        // The screw has an id but no hole, so LoadFrom should throw. FAIL() is reached only if it
        // returns, and an exception other than LevelError passes the catch and fails the test.
        LevelCatalog::LoadFrom(files.levels());
        FAIL() << "the broken file was taken";
    } catch (const LevelError& e) {
        EXPECT_EQ(std::string(e.what()), "level_002.json: screws[0]: missing \"hole\"");
    }
}

// Loaded on a worker while the first frame is made, installed on the main thread, then played from there.
TEST(LevelCatalog, ALoadInTheBackgroundIsInstalledAndItsLayoutsLoad) {
    SmallLevels files;
    LevelCatalog::LoadInBackground(files.levels());
    std::string error;
    // Finishing comes before any look at Current(), because this call installs the loaded levels
    // or reports the error.
    ASSERT_TRUE(LevelCatalog::FinishBackgroundLoad(error)) << error;
    ASSERT_EQ(LevelCatalog::Current().easyParts.size(), 2u);
    auto layout = LevelCatalog::Current().easyParts[1].Load();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->levelTime, 62);

    // Valid JSON, but an array where an object is required. The two good easy files beside it do
    // not save the load: the list ends up empty, and the levels installed above are gone too.
    pftest::WriteAll(files.dir / "easy/level_003.json", "[]");
    LevelCatalog::LoadInBackground(files.levels());
    EXPECT_FALSE(LevelCatalog::FinishBackgroundLoad(error));
    EXPECT_EQ(error, "level_003.json: top level: expected an object");
    EXPECT_TRUE(LevelCatalog::Current().easyParts.empty()) << "refused content leaves no levels";
    // Current() is shared by the whole test program, so it is reset for the tests that run after
    // this one.
    LevelCatalog::Current() = {};
}

// Without threads the files are read on the main thread, a folder's listing or a file per slice between
// frames; the first frames do not wait for them, and the catalog is the one a load at once gives.
TEST(LevelCatalog, ReadInSlicesBetweenFramesItIsTheSameCatalog) {
    SmallLevels files;
    pf::SlicedExecutor sliced;
    pf::UseBackground(&sliced);
    struct Back {
        ~Back() { pf::UseBackground(nullptr); }
    } back;
    LevelCatalog::LoadInBackground(files.levels());
    int frames = 0;
    while (!LevelCatalog::BackgroundLoadReady()) {
        ASSERT_LT(frames, 100);
        sliced.RunSlices(0);
        ++frames;
    }
    EXPECT_EQ(frames, 4 + 3) << "four folder listings and three files";
    std::string error;
    ASSERT_TRUE(LevelCatalog::FinishBackgroundLoad(error)) << error;
    const LevelCatalog at = LevelCatalog::LoadFrom(files.levels());
    EXPECT_EQ(LevelCatalog::Current().easyParts.size(), at.easyParts.size());
    EXPECT_EQ(LevelCatalog::Current().hardParts.size(), at.hardParts.size());
    ASSERT_EQ(LevelCatalog::Current().easyParts.size(), 2u);
    EXPECT_EQ(LevelCatalog::Current().easyParts[1].Load()->levelTime, 62);
    LevelCatalog::Current() = {};
}

}  // namespace
