/*
 * Drives the load and save of the game's record through simulated program runs, on a real file
 * store in a temporary directory. StartProcess clears the static state, builds a new lifecycle and
 * store and binds them; LoadData then fills GameConstants::Instance(), and raising a lifecycle
 * event makes the save. What one run leaves for the next is only what is on disk, so a restart
 * followed by a comparison shows what was truly saved. Damaged records are planted straight
 * through the file store, behind the recorder, and the level read back tells which copy the load
 * fell back on.
 */
#include "state/SaveDataProgress.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/lifecycle/Lifecycle.h"
#include "platform/scene/Engine.h"
#include "platform/storage/FilePreferences.h"
#include "platform/storage/MemoryPreferences.h"
#include "state/GameConstants.h"
#include "state/GameConstantsJson.h"
#include "tests/platform/storage/LogCapture.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/state/DefaultRecordText.h"
#include "tests/state/RecordSamples.h"

namespace {

// Passes everything to the real store and keeps a copy of every value written.
class RecordingPrefs : public pf::IPreferences {
  public:
    explicit RecordingPrefs(pf::IPreferences& inner) : inner_(inner) {}
    bool HasKey(const std::string& key) const override { return inner_.HasKey(key); }
    std::string GetString(const std::string& key) const override { return inner_.GetString(key); }
    // The write is noted before the store answers, so `writes` counts attempts, including one the
    // store turns down. Values set directly through the fixture's `files` pass this by and are not
    // counted.
    bool SetString(const std::string& key, const std::string& value) override {
        writes.emplace_back(key, value);
        return inner_.SetString(key, value);
    }
    void DeleteKey(const std::string& key) override { inner_.DeleteKey(key); }
    // Passed on as well: a recorder that answered these itself would hide from the load what the
    // file store knows of refused and earlier values.
    std::optional<std::string> Refused(const std::string& key) const override { return inner_.Refused(key); }
    std::optional<std::string> EarlierValue(const std::string& key) const override {
        return inner_.EarlierValue(key);
    }

    // Parses the noted texts back in the order written. It expects the main key for each of them,
    // so a test clears `writes` after the load and before the moments it wants to look at. A text
    // that fails to parse still adds an entry, which keeps the indexes in step with `writes`.
    std::vector<GameConstants> RecordsWritten() const {
        std::vector<GameConstants> out;
        for (auto& [k, v] : writes) {
            GameConstants r;
            std::string error;
            EXPECT_EQ(k, SaveDataProgress::kKey);
            EXPECT_TRUE(GameConstantsFromText(v, r, error)) << error;
            out.push_back(r);
        }
        return out;
    }

    std::vector<std::pair<std::string, std::string>> writes;

  private:
    // Not owned: the store has to be alive for every call made through the recorder.
    pf::IPreferences& inner_;
};

// The real store with every flush to disk skipped: these tests restart it hundreds of times and read back
// only within this process, where the page cache already holds every write. Durability has its own tests.
class NoFlush : public pf::FileCalls {
  public:
    // Zero is what fsync returns on success, so the store carries on as if the flush had been
    // done.
    int Fsync(int) override { return 0; }
};

// Everything but the level stays at its default, so comparing a whole record with this one also
// catches a stray change in another member.
GameConstants WithLevel(int level) {
    GameConstants r;
    r.currentLevelNo = level;
    return r;
}

class SaveDataProgressTest : public ::testing::Test {
  protected:
    // Outlives the restarts within a test; it is the one thing that carries data from run to run.
    pftest::TempDir dir;
    pftest::LogCapture logs;
    // Declared before `files`, which is given its address, so that it is destroyed after the
    // store.
    NoFlush noFlush;
    std::unique_ptr<pf::FilePreferences> files;
    std::unique_ptr<RecordingPrefs> prefs;
    std::unique_ptr<pf::Lifecycle> lifecycle;

    void SetUp() override { StartProcess(); }
    // The record and the binding are static and would reach into the next test. They are reset
    // here, while the store and lifecycle they were bound to still exist.
    void TearDown() override {
        SaveDataProgress::ResetRun();
        GameConstants::ResetInstance();
    }

    // A new run of the program: no record, nothing loaded, the store read afresh from disk. The run
    // before ends with no notification at all, as a killed process would.
    void StartProcess() {
        SaveDataProgress::ResetRun();
        GameConstants::ResetInstance();
        GameConstants::ResetRunFlags();
        lifecycle = std::make_unique<pf::Lifecycle>();
        pf::FilePreferencesOptions options;
        options.calls = &noFlush;
        files = std::make_unique<pf::FilePreferences>(dir.path(), options);
        prefs = std::make_unique<RecordingPrefs>(*files);
        // Binds without loading, so a test can still plant a text in the store or raise events
        // before it calls LoadData.
        SaveDataProgress::Bind(*prefs, *lifecycle);
    }

    // Hands out the live record, not a copy. A test that restarts again copies what it needs
    // first, as the level is copied into `before` further down.
    const GameConstants& LoadAfterRestart() {
        StartProcess();
        SaveDataProgress::LoadData();
        return GameConstants::Instance();
    }

    // Two runs that each saved once: the store has "GameData" at `level` and "GameData.lastGood" at
    // `earlierLevel`, as read by the second run's load.
    void PlayTwoRuns(int earlierLevel, int level) {
        SaveDataProgress::LoadData();
        GameConstants::Instance().currentLevelNo = earlierLevel;
        lifecycle->focusChanged.Raise(false);
        LoadAfterRestart();
        GameConstants::Instance().currentLevelNo = level;
        lifecycle->focusChanged.Raise(false);
    }
};

TEST_F(SaveDataProgressTest, FirstRunStoresTheDefaultRecord) {
    SaveDataProgress::LoadData();
    EXPECT_FALSE(SaveDataProgress::isFirstTime);
    EXPECT_EQ(GameConstants::Instance(), GameConstants{});
    // The single write is the default record itself: with no earlier record there is nothing to
    // keep as a last good copy or to set aside.
    EXPECT_EQ(prefs->writes.size(), 1u);
    // A second store opened on the same directory shows what reached the file, not what the
    // running store holds in memory.
    EXPECT_EQ(pf::FilePreferences(dir.path()).GetString("GameData"), pftest::kDefaultRecordText);
    EXPECT_FALSE(files->HasKey(SaveDataProgress::kCorruptKey));
    EXPECT_FALSE(logs.AnyErrors()) << logs.All();
}

TEST_F(SaveDataProgressTest, ChangeSurvivesARestartOnlyAfterASaveMoment) {
    struct Case {
        const char* moment;
        std::function<void(pf::Lifecycle&)> raise;
        bool saved;
    };
    const Case cases[] = {
        {"killed with no notification", [](pf::Lifecycle&) {}, false},
        {"focus lost", [](pf::Lifecycle& l) { l.focusChanged.Raise(false); }, true},
        {"focus gained", [](pf::Lifecycle& l) { l.focusChanged.Raise(true); }, true},
        {"will enter background", [](pf::Lifecycle& l) { l.willEnterBackground.Raise(); }, true},
        {"unloading", [](pf::Lifecycle& l) { l.unloading.Raise(); }, true},
        {"quitting", [](pf::Lifecycle& l) { l.quitting.Raise(); }, true},
        {"pause only", [](pf::Lifecycle& l) { l.pause.Raise(true); }, false},
        {"low memory", [](pf::Lifecycle& l) { l.lowMemory.Raise(); }, false},
    };
    // Each case sets a level one above the level on record, so a saved change and a lost one read
    // back differently. With 6 on record, the pause case sets 7, reads back 6 and puts `level`
    // back to 6; the low memory case then tries 7 again.
    int level = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        const int before = LoadAfterRestart().currentLevelNo;
        GameConstants::Instance().currentLevelNo = ++level;
        c.raise(*lifecycle);
        EXPECT_EQ(LoadAfterRestart().currentLevelNo, c.saved ? level : before);
        level = GameConstants::Instance().currentLevelNo;
    }
}

TEST_F(SaveDataProgressTest, RecordOfAnEarlierVersionLoadsWithDefaultsForWhatItLacks) {
    // Three kinds of difference at once: a member the record does not know, members that are
    // missing, and a list with one entry. None of them counts as damage, so nothing is set aside
    // and no error is logged.
    ASSERT_TRUE(files->SetString("GameData", R"({"Coins": 75, "currentLevelNo": 9, "droppedLater": true,
        "storeScrews": [{"price": 10, "locked": false}]})"));
    GameConstants expected;
    expected.Coins = 75;
    expected.currentLevelNo = 9;
    expected.storeScrews = {{10, false}};
    EXPECT_EQ(LoadAfterRestart(), expected);
    EXPECT_FALSE(files->HasKey(SaveDataProgress::kCorruptKey));
    EXPECT_FALSE(logs.AnyErrors()) << logs.All();
}

TEST_F(SaveDataProgressTest, LaterLoadsInTheSameRunDoNothing) {
    ASSERT_TRUE(files->SetString("GameData", GameConstantsToText(WithLevel(4))));
    SaveDataProgress::LoadData();
    ASSERT_EQ(GameConstants::Instance().currentLevelNo, 4);
    GameConstants::Instance().Coins = 9;
    // Puts level 40 in the store behind the running game. A load that read again would bring in 40
    // and lose the unsaved 9 coins.
    ASSERT_TRUE(files->SetString("GameData", GameConstantsToText(WithLevel(40))));
    prefs->writes.clear();

    SaveDataProgress::LoadData();
    SaveDataProgress::LoadData();
    EXPECT_EQ(GameConstants::Instance().currentLevelNo, 4) << "the record was replaced";
    EXPECT_EQ(GameConstants::Instance().Coins, 9);
    EXPECT_TRUE(prefs->writes.empty());
    // One handler on each signal shows that the repeated loads did not subscribe again; a second
    // handler would save twice, which the single write after `quitting` rules out too.
    EXPECT_EQ(lifecycle->focusChanged.count(), 1u);
    EXPECT_EQ(lifecycle->unloading.count(), 1u);
    EXPECT_EQ(lifecycle->quitting.count(), 1u);
    EXPECT_EQ(lifecycle->willEnterBackground.count(), 1u);
    lifecycle->quitting.Raise();
    EXPECT_EQ(prefs->writes.size(), 1u);
}

TEST_F(SaveDataProgressTest, FocusLostAndRegainedWritesTheValuesOfEachMoment) {
    SaveDataProgress::LoadData();
    // Drops the write of the default record made by the first load, leaving only the two focus
    // changes.
    prefs->writes.clear();
    GameConstants::Instance().Coins = 10;
    lifecycle->focusChanged.Raise(false);
    GameConstants::Instance().Coins = 20;
    GameConstants::Instance().storeBgs.push_back({300, true});
    lifecycle->focusChanged.Raise(true);

    auto written = prefs->RecordsWritten();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].Coins, 10);
    // The entry was added after the first save, so an empty list here shows that the text was made
    // at that moment and not later.
    EXPECT_TRUE(written[0].storeBgs.empty());
    EXPECT_EQ(written[1], GameConstants::Instance());
}

TEST_F(SaveDataProgressTest, NothingIsSavedBeforeTheLoad) {
    ASSERT_TRUE(files->SetString("GameData", GameConstantsToText(WithLevel(6))));
    prefs->writes.clear();
    GameConstants::Instance().currentLevelNo = 99;  // read early: a default record the load replaces
    // Called directly as well as through the signals, so the rule holds even if no handler is
    // subscribed before the load. A save here would put level 99 over the stored 6.
    SaveDataProgress::Application_focusChanged(false);
    lifecycle->focusChanged.Raise(true);
    lifecycle->quitting.Raise();
    EXPECT_TRUE(prefs->writes.empty());
    SaveDataProgress::LoadData();
    EXPECT_EQ(GameConstants::Instance().currentLevelNo, 6);
}

TEST_F(SaveDataProgressTest, HandlersOfAnEarlierRunDoNotSaveIntoThisOne) {
    SaveDataProgress::LoadData();
    // Moved out to keep it alive: StartProcess replaces `lifecycle`, which would otherwise destroy
    // the old signals before they could be raised.
    auto earlier = std::move(lifecycle);
    LoadAfterRestart();
    GameConstants::Instance().currentLevelNo = 12;
    prefs->writes.clear();
    earlier->focusChanged.Raise(false);
    earlier->quitting.Raise();
    EXPECT_TRUE(prefs->writes.empty());
}

TEST_F(SaveDataProgressTest, WithNothingBoundTheRunningEnginesServicesAreUsed) {
    // Undoes the binding made in SetUp, so the load has to look for its services in the engine.
    SaveDataProgress::ResetRun();
    pf::Engine engine;
    pf::FilePreferences store(dir.path());
    engine.services().prefs = &store;
    SaveDataProgress::LoadData();
    GameConstants::Instance().currentLevelNo = 33;
    engine.services().lifecycle.focusChanged.Raise(false);
    // The restart binds the fixture's own store again. It reads the same directory, so 33 can only
    // have come through the engine's store and lifecycle.
    EXPECT_EQ(LoadAfterRestart().currentLevelNo, 33);
}

TEST_F(SaveDataProgressTest, UnreadableRecordIsKeptAsideAndTheLastGoodCopyUsed) {
    const std::string good = GameConstantsToText(WithLevel(30));
    struct Case {
        const char* name;
        std::string text;
    };
    // The last two are well-formed JSON that breaks a limit: 200 nested arrays, and a string that
    // alone has as many characters as the size limit allows, so the text around it takes it over.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"not JSON", "GameData"},
        {"empty", ""},
        {"not an object", "[1, 2]"},
        {"too deep", "{\"storeScrews\": " + std::string(200, '[') + std::string(200, ']') + "}"},
        {"too large", "{\"notifyDesc\": \"" + std::string(kMaxGameConstantsBytes, 'z') + "\"}"},
    };
    for (const Case& c : cases) {
        for (bool lastGood : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (lastGood ? ", last good copy kept" : ", no last good copy"));
            // Starts from an empty directory, so no backup or text set aside by the case before
            // can decide the result.
            std::filesystem::remove_all(dir.path());
            StartProcess();
            // Leaves 31 as the record and 30 as the last good copy, so the level loaded names its
            // source.
            PlayTwoRuns(30, 31);
            if (!lastGood) files->DeleteKey(SaveDataProgress::kLastGoodKey);
            // Only the value is damaged; the preferences file around it stays well formed, so it
            // is the record's reader that has to notice.
            ASSERT_TRUE(files->SetString("GameData", c.text));
            logs.lines.clear();

            // Without the last good text the backup file still holds the record of the last save.
            EXPECT_EQ(LoadAfterRestart(), lastGood ? WithLevel(30) : WithLevel(31));
            EXPECT_EQ(files->GetString(SaveDataProgress::kCorruptKey), c.text);
            EXPECT_TRUE(logs.Has(pf::LogLevel::Error, "cannot be read")) << logs.All();
            EXPECT_TRUE(logs.Has(pf::LogLevel::Error, lastGood ? "last good copy" : "the backup's record"))
                << logs.All();

            // The run goes on as usual: the next save moment writes a good record again.
            GameConstants::Instance().Coins = 5;
            lifecycle->focusChanged.Raise(false);
            EXPECT_EQ(LoadAfterRestart().Coins, 5);
        }
    }
}

TEST_F(SaveDataProgressTest, MemberThatCannotBeReadTakesItsDefaultAndTheRestIsKept) {
    struct Case {
        const char* member;
        const char* value;
    };
    // Wrong types, null, a fraction and a number beyond the int range (3000000000 against
    // 2147483647). The last two are valid ints, refused because a level cannot be that low.
    const Case cases[] = {
        {"Sound", "1"},          {"Coins", "\"55\""},
        {"Coins", "null"},       {"Coins", "9.5"},
        {"Coins", "3000000000"}, {"storeScrews", "{}"},
        {"notifyTitle", "7"},    {"currentLevelNo", "-2147483648"},
        {"currentLevelNo", "0"},
    };
    for (const Case& c : cases) {
        for (bool lastGood : {true, false}) {
            SCOPED_TRACE(std::string(c.member) + ": " + c.value + (lastGood ? ", last good copy kept" : ""));
            std::filesystem::remove_all(dir.path());
            StartProcess();
            PlayTwoRuns(30, 31);
            if (!lastGood) files->DeleteKey(SaveDataProgress::kLastGoodKey);
            GameConstants played = pftest::PlayedRecord();
            nlohmann::ordered_json j = played;
            j[c.member] = nlohmann::ordered_json::parse(c.value);
            const std::string text = j.dump(4);
            ASSERT_TRUE(files->SetString("GameData", text));
            logs.lines.clear();

            nlohmann::ordered_json expectedJson = played;
            // The expectation is built on the undamaged record with just this member put back to
            // its default, so losing a neighbouring member would show.
            expectedJson[c.member] = nlohmann::ordered_json(GameConstants{})[c.member];
            // The level is taken from the last good text, else from the backup's record (the last save).
            if (std::string(c.member) == "currentLevelNo") expectedJson[c.member] = lastGood ? 30 : 31;
            const GameConstants expected = expectedJson.get<GameConstants>();
            EXPECT_EQ(LoadAfterRestart(), expected) << "only that member is lost";
            EXPECT_TRUE(logs.Has(pf::LogLevel::Error, std::string("member \"") + c.member + "\""))
                << logs.All();
            EXPECT_EQ(files->GetString(SaveDataProgress::kCorruptKey), text) << "the text is kept aside";
            // The last good copy must stay at 30. Were the partly read text stored over it, the
            // member just lost would be lost from the fallback too.
            if (lastGood) {
                EXPECT_EQ(files->GetString(SaveDataProgress::kLastGoodKey),
                          GameConstantsToText(WithLevel(30)))
                    << "a text read in part is no good copy";
            }
            lifecycle->focusChanged.Raise(false);
            logs.lines.clear();
            // The same record again, now read from a whole text: the default that filled the gap
            // was saved like any other value.
            EXPECT_EQ(LoadAfterRestart(), expected);
            EXPECT_FALSE(logs.AnyErrors()) << "the next save wrote a good record: " << logs.All();
        }
    }
}

TEST_F(SaveDataProgressTest, LargeRecordIsWrittenSoThatTheNextStartReadsIt) {
    SaveDataProgress::LoadData();
    GameConstants& r = GameConstants::Instance();
    // Compact about 0.8 MB, indented about 2 MB: under and over the load limit.
    for (int i = 0; i < 25000; ++i) r.storeScrews.push_back({100000 + i, i % 2 == 0});
    r.currentLevelNo = 40;
    // A copy, since the restart replaces the record that `r` refers to.
    const GameConstants big = r;
    lifecycle->focusChanged.Raise(false);
    // An entry such as {"price":100000,"locked":true} takes 30 characters and a comma, so 25000 of
    // them come to about 0.8 MB. Staying within the limit means the indent was left out.
    EXPECT_LE(files->GetString("GameData").size(), kMaxGameConstantsBytes);
    logs.lines.clear();
    EXPECT_EQ(LoadAfterRestart(), big);
    EXPECT_FALSE(logs.AnyErrors()) << logs.All();

    // Too large even without the indent: not written at all, so the last save stays readable.
    GameConstants::Instance().notifyDesc = std::string(kMaxGameConstantsBytes, 'x');
    EXPECT_FALSE(SaveDataProgress::SaveData());
    EXPECT_TRUE(logs.Has(pf::LogLevel::Error, "was not saved")) << logs.All();
    EXPECT_EQ(LoadAfterRestart(), big);
}

TEST_F(SaveDataProgressTest, EveryTruncationOfTheSavedFileLoadsTheLastGoodCopyOrTheDefaults) {
    PlayTwoRuns(5, 9);
    const std::string full = pftest::ReadAll(files->mainPath());
    const std::string backup = pftest::ReadAll(files->backupPath());
    // One past the last closing brace. If that brace is at index 98, `complete` is 99, and a
    // prefix of 99 or more characters holds the whole JSON and lacks only what trails it.
    const size_t complete = full.rfind('}') + 1;
    for (size_t len = 0; len < full.size(); ++len) {
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE("prefix of " + std::to_string(len) +
                         (withBackup ? " bytes, backup kept" : " bytes"));
            // The store is dropped before the files are rewritten beneath it; StartProcess opens a
            // new one on the cut file.
            files.reset();
            pftest::WriteAll(dir / "prefs.json", full.substr(0, len));
            if (withBackup)
                pftest::WriteAll(dir / "prefs.json.bak", backup);
            else
                std::filesystem::remove(dir / "prefs.json.bak");
            // Clears the damaged files kept from earlier passes, which would otherwise pile up
            // over the many lengths.
            for (auto& n : dir.Names("prefs.json.corrupt-")) std::filesystem::remove(dir / n);

            // A whole file gives the second run's 9, a cut one the backup's 5, and a cut one
            // without a backup the defaults.
            const GameConstants expected = len >= complete ? WithLevel(9)
                                           : withBackup    ? WithLevel(5)
                                                           : GameConstants{};
            EXPECT_EQ(LoadAfterRestart(), expected);
            EXPECT_TRUE(files->HasKey("GameData"));
        }
    }
}

// Cuts the record's text inside a sound store, where the test above cuts the file around it. No
// proper prefix of the text is a whole object, so every length has to end at the last good copy.
TEST(SaveDataProgressText, EveryTruncationOfTheStoredTextLoadsTheLastGoodCopy) {
    pftest::LogCapture logs;
    const std::string full = GameConstantsToText(pftest::PlayedRecord());
    const GameConstants earlier = WithLevel(3);
    for (size_t len = 0; len < full.size(); ++len) {
        pf::MemoryPreferences store;
        pf::Lifecycle life;
        store.SetString(SaveDataProgress::kKey, full.substr(0, len));
        store.SetString(SaveDataProgress::kLastGoodKey, GameConstantsToText(earlier));
        // The store and lifecycle of the pass before are gone by now, so the old binding is
        // dropped before the new one is made.
        SaveDataProgress::ResetRun();
        GameConstants::ResetInstance();
        SaveDataProgress::Bind(store, life);
        SaveDataProgress::LoadData();
        ASSERT_EQ(GameConstants::Instance(), earlier) << "prefix of " << len << " bytes";
        ASSERT_EQ(store.GetString(SaveDataProgress::kCorruptKey), full.substr(0, len));
    }
    // There is no fixture here to clear the static state, and the last pass's store has already
    // been destroyed.
    SaveDataProgress::ResetRun();
    GameConstants::ResetInstance();
}

}  // namespace
