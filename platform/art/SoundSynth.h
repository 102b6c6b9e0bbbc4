// Synthesised sound: the nine effect clips of the sound service and the music loop, as 16-bit PCM made
// from oscillators, noise and envelopes (no recorded samples). Deterministic; pure C++.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pf::art {

struct Pcm {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<int16_t> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0; }
};

// winClip, partWinClip, failClip, screwClip, unScrewClip, undoClip, clickClip, rewardCollect,
// rewardExchange.
const std::vector<std::string>& EffectClipNames();
// The name of the music loop.
inline const char* kMusicClip = "music";

bool IsKnownClip(const std::string& name);
// One of the effect clips or the music loop (which loops seamlessly: its end runs into its start).
// Unknown names give an empty clip.
Pcm MakeClip(const std::string& name);

// A RIFF/WAVE file image of the clip (16-bit PCM), for loaders that read files.
std::vector<uint8_t> ToWav(const Pcm& pcm);

}  // namespace pf::art
