// Audio through SDL's callback on the dummy device (whose audio thread runs the mixer), and without any
// device: every clip is traced either way, clips play on the mixer when there is one, and the silent case
// is logged once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "art/SoundSynth.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace pf;

namespace {

struct Traced {
    Trace trace;
    Trace* ptr = &trace;
    Traced() { trace.SetRecording(true); }
    std::vector<std::string> Events(const std::string& ev) const {
        std::vector<std::string> out;
        for (auto& j : trace.Recorded())
            if (j["ev"] == ev)
                out.push_back(j.contains("clip") ? j["clip"].get<std::string>()
                                                 : (j["playing"].get<bool>() ? "on" : "off"));
        return out;
    }
};

// Runs `body` with SDL_AUDIODRIVER set to `driver`, restoring the old value after.
template <class Body>
void WithAudioDriver(const char* driver, Body body) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", driver, 1);
    body();
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// Two short clips in another format than the device's (mono at half its rate).
class ShortMonoClips : public ClipSource {
  public:
    std::vector<std::string> EffectClips() const override { return {"tick"}; }
    std::vector<std::string> MusicClips() const override { return {"jingle"}; }
    Pcm Make(const std::string& name) const override {
        Pcm p;
        p.sampleRate = 22050;
        p.channels = 1;
        p.samples.assign(name == "tick" ? 200 : 2205, 1000);  // the jingle lasts 0.1 s
        return p;
    }
};

}  // namespace

TEST(SdlAudio, PlaysAndTracesEveryClipWithADeviceOrWithout) {
    struct Case {
        const char* driver;
        bool open;
    };
    for (Case c : {Case{"dummy", true}, Case{"no_such_audio_driver", false}}) {
        SCOPED_TRACE(c.driver);
        WithAudioDriver(c.driver, [&] {
            sdltest::LogCapture log;
            Traced t;
            {
                SdlAudio audio(t.ptr, art::Clips());
                EXPECT_EQ(audio.deviceOpen(), c.open);
                EXPECT_EQ(log.Count("silently"), c.open ? 0 : 1);
                for (const std::string& clip : art::EffectClipNames()) audio.PlayOneShot(clip);
                EXPECT_EQ(audio.played(), c.open ? 9 : 0) << "32 voices take nine overlapping clips";
                EXPECT_FALSE(audio.musicPlaying());
                audio.PlayMusic("music", true);
                EXPECT_TRUE(audio.musicPlaying());
                audio.PlayMusic("music", true);  // restarts from the top
                audio.StopMusic();
                audio.StopMusic();
                EXPECT_FALSE(audio.musicPlaying());
            }
            EXPECT_EQ(log.Count("cannot"), 0) << "every clip and the music loaded";
            EXPECT_EQ(t.Events("sound"), art::EffectClipNames());
            EXPECT_EQ(t.Events("music"), (std::vector<std::string>{"music", "music", "off"}));
        });
    }
}

TEST(SdlAudio, OpenedLaterItPlaysNothingUntilThenAndStartsTheMusicAskedForMeanwhile) {
    WithAudioDriver("dummy", [] {
        Traced t;
        AudioOptions later;
        later.openLater = true;
        SdlAudio audio(t.ptr, art::Clips(), later);
        EXPECT_FALSE(audio.deviceOpen());
        audio.PlayOneShot(art::EffectClipNames().front());
        audio.PlayMusic("music", false);  // once, not looped: playing only while the stream really plays
        EXPECT_EQ(audio.played(), 0);
        audio.Open();
        ASSERT_TRUE(audio.deviceOpen());
        EXPECT_TRUE(audio.musicPlaying());
        audio.PlayOneShot(art::EffectClipNames().front());
        EXPECT_EQ(audio.played(), 1);
        audio.Open();  // once only
        EXPECT_EQ(t.Events("sound").size(), 2u);
        EXPECT_EQ(t.Events("music"), std::vector<std::string>{"music"});
    });
}

TEST(SdlAudio, UnknownClipsAreTracedAndLoggedOnce) {
    WithAudioDriver("dummy", [] {
        sdltest::LogCapture log;
        Traced t;
        SdlAudio audio(t.ptr, art::Clips());
        audio.PlayOneShot("boomClip");
        audio.PlayOneShot("boomClip");
        EXPECT_EQ(audio.played(), 0);
        EXPECT_EQ(log.Count("boomClip"), 1);
        EXPECT_EQ(t.Events("sound").size(), 2u);
    });
}

// Where no sound card exists the ALSA library prints a page of its own errors to standard error while
// SDL looks for one; only the game's one log line may remain.
TEST(SdlAudio, NoSoundCardLeavesStandardErrorToTheOneLogLine) {
    WithAudioDriver("alsa", [] {
        Traced t;
        testing::internal::CaptureStderr();
        bool open = false;
        {
            SdlAudio audio(t.ptr, art::Clips());
            open = audio.deviceOpen();
        }
        std::string err = testing::internal::GetCapturedStderr();
        if (open) return;  // a machine with sound: what the libraries said is passed on
        EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("runs silently"), std::string::npos) << err;
    });
}

// The dummy device's audio thread runs the mixer as a sound card would: music played once is over when
// the thread has played it out, and looped music plays on. Clips in another format are converted.
TEST(SdlAudio, MusicPlayedOnceEndsOnTheAudioThread) {
    WithAudioDriver("dummy", [] {
        sdltest::LogCapture log;
        Traced t;
        ShortMonoClips clips;
        SdlAudio audio(t.ptr, clips);
        ASSERT_TRUE(audio.deviceOpen());
        audio.PlayOneShot("tick");
        EXPECT_EQ(audio.played(), 1);
        audio.PlayMusic("jingle", false);
        for (int i = 0; i < 1000 && audio.musicPlaying(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(audio.musicPlaying()) << "the 0.1 s jingle still plays after 10 s";
        audio.PlayMusic("jingle", true);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(audio.musicPlaying());
        EXPECT_EQ(log.Count("cannot"), 0) << "both clips converted";
    });
}
