// A clip of sound as 16-bit PCM samples, and its RIFF/WAVE file image for loaders that read files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pf {

struct Pcm {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<int16_t> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0; }
};

// A RIFF/WAVE file image of the clip (16-bit PCM).
std::vector<uint8_t> ToWav(const Pcm& pcm);

}  // namespace pf
