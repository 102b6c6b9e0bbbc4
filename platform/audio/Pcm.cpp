/*
 * Builds a WAV image in memory: a 44-byte header, then the samples, each number written lowest
 * byte first whatever the machine's byte order.
 */
#include "platform/audio/Pcm.h"

namespace pf {

std::vector<uint8_t> ToWav(const Pcm& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out(44 + dataBytes);
    size_t at = 0;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(s[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // integer PCM
    put(static_cast<uint32_t>(pcm.channels), 2);
    put(static_cast<uint32_t>(pcm.sampleRate), 4);
    // Bytes per second: 44100 stereo frames give 176400.
    put(static_cast<uint32_t>(pcm.sampleRate * pcm.channels * 2), 4);
    put(static_cast<uint32_t>(pcm.channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (int16_t s : pcm.samples) put(static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace pf
