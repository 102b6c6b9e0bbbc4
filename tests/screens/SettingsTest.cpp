// The settings panel through its controls: each switch shows exactly one look, sound off silences every
// clip and leaves the music, music off stops it at once and on (or a new showing of the panel) starts it
// from the top, haptics off lets no pulse out.
#include "screens/Settings.h"
#include "tests/levels/FlowFixture.h"

namespace {

using SettingsPanel = FlowFixture;

// The contains test has to come first, because reading a missing key of a const json object with
// [] is undefined. Each match adds 1 as a bool turned into an int.
int Count(const std::vector<nlohmann::json>& lines, const char* key, const char* value) {
    int n = 0;
    for (auto& l : lines) n += l.contains(key) && l[key] == value;
    return n;
}

// The steps share one record and one trace, so each count depends on the clicks before it and on
// where the trace was last cleared.
TEST_F(SettingsPanel, SwitchesChangeTheSettingsAndWhatThePlayerHearsAndFeels) {
    Levels(1);
    NoOffers();
    Start();
    Click("SettingsButton");
    auto& s = *ui().settingPanel->gameObject().GetComponent<Settings>();
    // Child 0 is the on look and child 1 the off look. Comparing the pair also catches a switch
    // that shows both or neither.
    auto looks = [&](pf::Image* img) {
        return std::pair{img->gameObject().GetChild(0)->activeSelf(),
                         img->gameObject().GetChild(1)->activeSelf()};
    };
    for (pf::Image* img : {s.soundImage, s.musicImage, s.hapticImage})
        EXPECT_EQ(looks(img), std::pair(true, false)) << "on looks only";
    // Reads the sprites afresh at each call, in the order sound, music, haptic, so index 1 is the
    // music icon.
    auto icons = [&] {
        return std::vector<std::string>{s.soundIcon->sprite, s.musicIcon->sprite, s.hapticIcon->sprite};
    };
    EXPECT_EQ(icons(), (std::vector<std::string>{"icon_sound", "icon_music", "icon_haptic"}));
    EXPECT_EQ(Events("music").size(), 2u) << "started at launch, started again by the showing";

    Click("SoundToggle");
    EXPECT_FALSE(record().Sound);
    EXPECT_EQ(looks(s.soundImage), std::pair(false, true));
    EXPECT_EQ(icons()[0], "icon_sound_off") << "the speaker says it is off";
    Click("HapticToggle");
    EXPECT_FALSE(record().Haptics);
    EXPECT_EQ(icons(), (std::vector<std::string>{"icon_sound_off", "icon_music", "icon_haptic_off"}));
    EXPECT_FALSE(engine->services().haptics->enabled());
    // Counted just before the click, so the next check proves that switching off adds exactly one
    // music event.
    size_t musicBefore = Events("music").size();
    Click("MusicToggle");
    ASSERT_EQ(Events("music").size(), musicBefore + 1);
    EXPECT_EQ(Events("music").back()["playing"], false) << "stopped at once";
    Click("MusicToggle");
    EXPECT_EQ(Events("music").back()["playing"], true) << "on again: from the top";
    EXPECT_EQ(looks(s.musicImage), std::pair(true, false));
    EXPECT_EQ(icons()[1], "icon_music") << "back to its on look";

    Click("SettingsCloseButton");
    // Drops the events of the clicks so far; the zero counts below then speak only for the level
    // played with sound and haptics off.
    engine->services().trace->ClearRecorded();
    Click("PlayButton");
    SolveOneScrew();
    // Leaves time for what follows the solved screw, so that a late clip or pulse would be counted
    // too.
    Seconds(5);
    auto all = engine->services().trace->Recorded();
    EXPECT_EQ(Count(all, "ev", "sound"), 0) << "no click, screw or win clip with sound off";
    EXPECT_EQ(Count(all, "ev", "haptic"), 0) << "no pulse with haptics off";
    EXPECT_EQ(Count(all, "ev", "music"), 0) << "the music plays on untouched";

    ui().ShowSettingPanel();
    Frames(1);
    // The trace was cleared before the level and held no music event after it, so the single one
    // here comes from this showing.
    ASSERT_EQ(Events("music").size(), 1u);
    EXPECT_EQ(Events("music").back()["playing"], true) << "each showing restarts it";
    Click("SoundToggle");
    Click("HapticToggle");
    // Cleared after both switches are on again, so that their own events stay out of the counts of
    // exactly one below.
    engine->services().trace->ClearRecorded();
    Click("SettingsCloseButton");
    // Called directly and not through a button, so the closing click is the only press in the
    // counted stretch.
    ui().StartLevel();
    auto back = engine->services().trace->Recorded();
    EXPECT_EQ(Count(back, "clip", "clickClip"), 1);
    EXPECT_EQ(Count(back, "kind", "rigid"), 1);
}

TEST_F(SettingsPanel, ShowingThePanelWithMusicOffStopsItAndTheStoredHapticsApply) {
    Levels(1);
    // Both settings are stored before Start, so the launch already runs with them off.
    record().Music = false;
    record().Haptics = false;
    Start();
    // Called with no panel shown yet, which proves that the stored setting reaches the haptics
    // service without one.
    Settings::ApplyHaptics(*engine);
    EXPECT_FALSE(engine->services().haptics->enabled()) << "as at start-up, before any showing";
    Click("SettingsButton");
    EXPECT_EQ(Events("music").size(), 0u) << "nothing was playing, nothing starts";
    auto& s = *ui().settingPanel->gameObject().GetComponent<Settings>();
    // The reverse of the on look: child 0 hidden and child 1 shown, without any switch having been
    // clicked.
    EXPECT_FALSE(s.musicImage->gameObject().GetChild(0)->activeSelf());
    EXPECT_TRUE(s.musicImage->gameObject().GetChild(1)->activeSelf());
    EXPECT_EQ(s.musicIcon->sprite, "icon_music_off") << "a stored setting shows on its icon too";
    EXPECT_EQ(s.hapticIcon->sprite, "icon_haptic_off");
}

}  // namespace
