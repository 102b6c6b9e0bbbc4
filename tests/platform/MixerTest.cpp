// The mixer over short made-up clips: sums, clamping, volumes, the music loop's seam, a clip played once
// reaching its end, the 32 effect voices, and voices that start and end inside a buffer.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "platform/audio/Mixer.h"

using namespace pf;

namespace {

// A stereo clip: the left channel as given, the right its negation.
Mixer::Clip Clip(std::vector<int> left) {
    auto pcm = std::make_shared<Pcm>();
    for (int l : left) {
        pcm->samples.push_back(static_cast<int16_t>(l));
        pcm->samples.push_back(static_cast<int16_t>(-l));
    }
    return pcm;
}

Mixer::Clip Ramp(int frames) {
    std::vector<int> left(frames);
    std::iota(left.begin(), left.end(), 1);
    return Clip(left);
}

// Mixes `frames` frames; returns the left channel, and the right one in `right`.
std::vector<int> Mix(Mixer& mixer, size_t frames, std::vector<int>* right = nullptr) {
    std::vector<int16_t> out(frames * 2, 12345);
    mixer.Mix(out.data(), frames);
    std::vector<int> l;
    for (size_t f = 0; f < frames; ++f) {
        l.push_back(out[f * 2]);
        if (right) right->push_back(out[f * 2 + 1]);
    }
    return l;
}

}  // namespace

TEST(Mixer, MixesTheVoicesOfEachCase) {
    struct Case {
        const char* name;
        std::function<void(Mixer&)> play;
        std::vector<int> left;   // what one Mix of left.size() frames gives on the left
        std::vector<int> right;  // on the right; empty: the negation of the left
        bool musicFinished = false;
    };
    const Case cases[] = {
        {"nothing playing is silence", [](Mixer&) {}, {0, 0, 0}, {}},
        {"two effects add up",
         [](Mixer& m) {
             m.PlayEffect(Clip({100, 200, 300}));
             m.PlayEffect(Clip({1, 2, 3}));
         },
         {101, 202, 303},
         {}},
        {"a sum past the 16-bit range is clamped on both sides",
         [](Mixer& m) {
             m.PlayEffect(Clip({30000, -30000, 100}));
             m.PlayEffect(Clip({10000, -10000, 100}));
         },
         {32767, -32768, 200},
         {-32768, 32767, -200}},
        {"effects and music at their own volumes",
         [](Mixer& m) {
             m.SetVolumes(0.5f, 0.25f);
             m.PlayEffect(Clip({1000, 1000}));
             m.PlayMusic(Clip({4000, -4000}), true);
         },
         {1500, -500},
         {}},
        {"silent volumes",
         [](Mixer& m) {
             m.SetVolumes(0, 0);
             m.PlayEffect(Clip({1000}));
             m.PlayMusic(Clip({1000}), true);
         },
         {0},
         {}},
        {"looped music wraps from its last frame to its first",
         [](Mixer& m) {
             m.PlayMusic(Clip({1, 2, 3}), true);
         },
         {1, 2, 3, 1, 2, 3, 1},
         {}},
        {"music played once ends and says so",
         [](Mixer& m) {
             m.PlayMusic(Clip({1, 2, 3}), false);
         },
         {1, 2, 3, 0, 0},
         {},
         true},
        {"music played again starts from its first frame and replaces the one playing",
         [](Mixer& m) {
             m.PlayMusic(Clip({7, 7, 7, 7}), true);
             std::vector<int16_t> some(4);
             m.Mix(some.data(), 2);
             m.PlayMusic(Clip({1, 2, 3}), false);
         },
         {1, 2, 3, 0},
         {},
         true},
        {"stopped music is silent and not finished",
         [](Mixer& m) {
             m.PlayMusic(Clip({1, 2, 3}), false);
             m.StopMusic();
         },
         {0, 0, 0, 0},
         {}},
        {"an effect ends inside the buffer",
         [](Mixer& m) {
             m.PlayEffect(Clip({5, 6}));
         },
         {5, 6, 0, 0},
         {}},
        {"an effect started while another is half-way starts at its own first frame",
         [](Mixer& m) {
             m.PlayEffect(Clip({10, 20, 30, 40}));
             std::vector<int16_t> some(4);
             m.Mix(some.data(), 2);
             m.PlayEffect(Clip({1, 2}));
         },
         {31, 42, 0},
         {}},
        {"empty and mono clips are not played",
         [](Mixer& m) {
             EXPECT_FALSE(m.PlayEffect(Clip({})));
             auto mono = std::make_shared<Pcm>();
             mono->channels = 1;
             mono->samples = {100, 100};
             EXPECT_FALSE(m.PlayEffect(mono));
             EXPECT_FALSE(m.PlayMusic(nullptr, true));
         },
         {0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        c.play(mixer);
        std::vector<int> right;
        EXPECT_EQ(Mix(mixer, c.left.size(), &right), c.left);
        std::vector<int> wantRight = c.right;
        if (wantRight.empty())
            for (int l : c.left) wantRight.push_back(-l);
        EXPECT_EQ(right, wantRight);
        EXPECT_EQ(mixer.musicFinished(), c.musicFinished);
    }
}

// Buffers longer than the mixer's own blocks, over a loop that is not a multiple of them, in calls of
// odd sizes: every frame is the clip's frame at that position.
TEST(Mixer, LongLoopsStaySeamlessAcrossBuffersOfAnySize) {
    Mixer mixer;
    mixer.PlayMusic(Ramp(300), true);
    std::vector<int> all;
    for (size_t frames : {1000, 1, 517, 64}) {
        std::vector<int> part = Mix(mixer, frames);
        all.insert(all.end(), part.begin(), part.end());
    }
    for (size_t f = 0; f < all.size(); ++f) ASSERT_EQ(all[f], static_cast<int>(f % 300) + 1) << "frame " << f;
    EXPECT_FALSE(mixer.musicFinished());
}

// Every effect voice busy: the next effect takes the one started first, and a voice that has ended is
// taken before any busy one.
TEST(Mixer, ThirtyThreeEffectsStealTheOldestVoice) {
    Mixer mixer;
    auto level = [](int v) { return Clip(std::vector<int>(10, v)); };
    mixer.PlayEffect(Clip({1000}));  // ends after one frame
    for (int i = 1; i < Mixer::kEffectVoices; ++i) mixer.PlayEffect(level(i));
    EXPECT_EQ(mixer.busyEffectVoices(), Mixer::kEffectVoices);
    const int all = 31 * 32 / 2;  // 1 + 2 + ... + 31
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int>{1000 + all, all}));
    EXPECT_EQ(mixer.busyEffectVoices(), Mixer::kEffectVoices - 1);
    mixer.PlayEffect(level(100));  // the ended voice
    mixer.PlayEffect(level(200));  // all busy: takes the voice of level 1
    EXPECT_EQ(mixer.busyEffectVoices(), Mixer::kEffectVoices);
    EXPECT_EQ(Mix(mixer, 1), std::vector<int>{all - 1 + 100 + 200});
    mixer.StopAll();
    EXPECT_EQ(mixer.busyEffectVoices(), 0);
}
