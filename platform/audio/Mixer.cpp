/*
 * Keeps the playing voices and sums them into 16-bit stereo output. The Play methods only fill in
 * a Voice; Mix later calls Add for each busy one, which advances its position and clears busy at
 * the end of an unlooped clip. Volumes are kept as fixed-point gains, so the mixing loop uses
 * integers only.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pf {

namespace {
constexpr int kChannels = 2;
// Frames mixed at a time into the 32-bit sum on the stack.
constexpr size_t kBlock = 256;

// Maps 0..1 to 0..65536, so 0.5 gives 32768. The clamp matters: a full-scale sample times 65536
// just fits in the 32 bits Add multiplies in.
int32_t Gain(float volume) {
    return static_cast<int32_t>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 65536.0f));
}

// Add relies on this check: a looped clip of no frames would never advance and its loop would not
// end.
bool Playable(const Mixer::Clip& clip) {
    return clip && clip->channels == kChannels && clip->frames() > 0;
}
}  // namespace

void Mixer::SetVolumes(float effects, float music) {
    effectsGain_ = Gain(effects);
    musicGain_ = Gain(music);
}

bool Mixer::PlayEffect(Clip clip) {
    if (!Playable(clip)) return false;
    Voice* voice = &effects_[0];
    for (Voice& v : effects_) {
        if (!v.busy) {
            voice = &v;
            break;
        }
        // Reached only while no free voice has been found; keeps the lowest play number, which is
        // the oldest start.
        if (v.started < voice->started) voice = &v;
    }
    *voice = Voice{std::move(clip), 0, true, false, ++plays_};
    return true;
}

bool Mixer::PlayMusic(Clip clip, bool loop) {
    musicFinished_.store(false, std::memory_order_release);
    if (!Playable(clip)) {
        music_.busy = false;
        return false;
    }
    music_ = Voice{std::move(clip), 0, true, loop, ++plays_};
    return true;
}

void Mixer::StopMusic() {
    music_.busy = false;
    musicFinished_.store(false, std::memory_order_release);
}

void Mixer::StopAll() {
    for (Voice& v : effects_) v.busy = false;
    StopMusic();
}

int Mixer::busyEffectVoices() const {
    return static_cast<int>(
        std::count_if(effects_.begin(), effects_.end(), [](const Voice& v) { return v.busy; }));
}

void Mixer::Add(Voice& v, int32_t* acc, size_t frames, int32_t gain) {
    const size_t total = v.clip->frames();
    const int16_t* samples = v.clip->samples.data();
    size_t done = 0;
    while (done < frames && v.busy) {
        // Stops at the clip's end so a loop can wrap within one call: at frame 90 of 100, a
        // 256-frame request copies 10, 100, 100 and 46.
        const size_t n = std::min(frames - done, total - v.at);
        const int16_t* from = samples + v.at * kChannels;
        int32_t* to = acc + done * kChannels;
        for (size_t i = 0; i < n * kChannels; ++i) to[i] += (from[i] * gain) >> 16;
        done += n;
        v.at += n;
        if (v.at == total) {
            v.at = 0;
            v.busy = v.loop;
        }
    }
}

void Mixer::Mix(int16_t* out, size_t frames) {
    int32_t acc[kBlock * kChannels];
    for (size_t start = 0; start < frames; start += kBlock) {
        const size_t n = std::min(kBlock, frames - start);
        std::memset(acc, 0, sizeof acc);
        for (Voice& v : effects_)
            if (v.busy) Add(v, acc, n, effectsGain_);
        if (music_.busy) {
            Add(music_, acc, n, musicGain_);
            // Set only when the clip runs out here, so stopping the music does not count as
            // finishing.
            if (!music_.busy) musicFinished_.store(true, std::memory_order_release);
        }
        int16_t* to = out + start * kChannels;
        for (size_t i = 0; i < n * kChannels; ++i)
            to[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
    }
}

}  // namespace pf
