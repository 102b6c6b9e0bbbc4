// A clip of sound as 16-bit PCM samples.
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

}  // namespace pf
