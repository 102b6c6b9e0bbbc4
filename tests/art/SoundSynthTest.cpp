// The synthesised clips: the nine effects exist, are audible, short, click-free at both ends and neither
// clipped nor alike; the music loops without a seam.
#include <gtest/gtest.h>

#include <cmath>

#include "art/SoundSynth.h"

using namespace pf;
using namespace pf::art;

namespace {
// Checks the clips that MakeClip returns, as interleaved 16-bit samples. Rms gives the loudness of
// a window of frames and Peak the largest swing of a whole clip, both in raw sample units, and the
// tests set limits on them for loudness, clipping, fade-out and silence. Names outside the known
// set have to give an empty clip.
double Rms(const Pcm& p, size_t fromFrame, size_t frames) {
    double sum = 0;
    size_t n = 0;
    // The window is cut at the end of the clip; one that starts past the end counts nothing and
    // returns 0.
    for (size_t f = fromFrame; f < std::min(p.frames(), fromFrame + frames); ++f)
        for (int c = 0; c < p.channels; ++c, ++n) sum += std::pow(p.samples[f * p.channels + c], 2.0);
    return n ? std::sqrt(sum / n) : 0;
}
int Peak(const Pcm& p) {
    int peak = 0;
    // Widened to int first, so -32768 gives 32768, which does not fit in int16_t.
    for (int16_t s : p.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}
}  // namespace

TEST(SoundSynth, TheNineEffectClipsAreAudibleShortAndClean) {
    const std::vector<std::string> expected = {"winClip",   "partWinClip",   "failClip",
                                               "screwClip", "unScrewClip",   "undoClip",
                                               "clickClip", "rewardCollect", "rewardExchange"};
    // The order counts too, and a mismatch stops the test.
    ASSERT_EQ(EffectClipNames(), expected);
    std::vector<Pcm> clips;
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsKnownClip(name));
        Pcm p = MakeClip(name);
        EXPECT_EQ(p.sampleRate, 44100);
        EXPECT_EQ(p.channels, 2);
        EXPECT_GT(p.seconds(), 0.05);
        EXPECT_LT(p.seconds(), 3.0);
        EXPECT_GT(Peak(p), 8000) << "too quiet";
        EXPECT_LT(Peak(p), 32000) << "clipped";
        EXPECT_LT(std::abs(p.samples[0]), 2000) << "starts with a click";
        // The last 441 frames are 10 ms at 44100 Hz. A clip longer than 0.05 s has over 2205
        // frames, so the unsigned subtraction does not wrap.
        EXPECT_LT(Rms(p, p.frames() - 441, 441), 600) << "ends abruptly";
        clips.push_back(std::move(p));
    }
    for (size_t a = 0; a < clips.size(); ++a)
        for (size_t b = a + 1; b < clips.size(); ++b)
            EXPECT_NE(clips[a].samples, clips[b].samples) << expected[a] << " = " << expected[b];
}

TEST(SoundSynth, MusicLoopsWithoutASeamOrAGap) {
    EXPECT_TRUE(IsKnownClip(kMusicClip));
    Pcm m = MakeClip(kMusicClip);
    EXPECT_GT(m.seconds(), 10.0);
    EXPECT_LT(m.seconds(), 40.0);
    EXPECT_LT(Peak(m), 32000);
    size_t n = m.frames();
    for (int c = 0; c < 2; ++c)
        EXPECT_LT(std::abs(m.samples[(n - 1) * 2 + c] - m.samples[c]), 3000)
            << "the end does not run into the start";
    // Whole seconds only: a clip of 12.5 s is checked in 12 windows and its last half second is
    // left out.
    for (size_t f = 0; f + 44100 <= n; f += 44100)
        EXPECT_GT(Rms(m, f, 44100), 500) << "silent second at " << f / 44100;
}

TEST(SoundSynth, UnknownClipsAreEmpty) {
    // Names are case-sensitive: "winClip" is known, "WinClip" is not.
    for (const char* name : {"", "WinClip", "boom"}) {
        EXPECT_FALSE(IsKnownClip(name));
        EXPECT_TRUE(MakeClip(name).samples.empty());
    }
}
