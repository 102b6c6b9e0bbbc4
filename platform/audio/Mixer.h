// The sound mixer: up to 32 overlapping effect voices and one music voice, mixed into interleaved 16-bit
// stereo. Voices play shared, immutable clips (never copied); each group (effects, music) has its volume;
// the sum is clamped to the 16-bit range. When every effect voice is busy, a new effect takes the voice of
// the one started longest ago.
//
// Not thread-safe by itself: the audio backend calls Mix from its audio thread and everything else from
// the main thread, each under the device's lock. musicFinished() alone may be read without it.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio/Pcm.h"

namespace pf {

class Mixer {
  public:
    static constexpr int kEffectVoices = 32;
    // Clips are interleaved stereo at the output's rate.
    using Clip = std::shared_ptr<const Pcm>;

    // 0..1 each.
    void SetVolumes(float effects, float music);

    // Starts the clip from its first frame with the next Mix (false for an empty or not stereo clip).
    bool PlayEffect(Clip clip);
    // Starts the music from its first frame, replacing the music playing; a looped clip wraps from its
    // last frame to its first with nothing between.
    bool PlayMusic(Clip clip, bool loop);
    void StopMusic();
    void StopAll();

    // A music clip played once has played to its end (until the next PlayMusic or StopMusic).
    bool musicFinished() const { return musicFinished_.load(std::memory_order_acquire); }
    int busyEffectVoices() const;

    // Writes `frames` stereo frames of the voices' sum and moves them on.
    void Mix(int16_t* out, size_t frames);

  private:
    struct Voice {
        Clip clip;      // kept after the voice ends, so the audio thread never releases a clip
        size_t at = 0;  // next frame
        bool busy = false;
        bool loop = false;
        uint64_t started = 0;
    };
    // Adds `frames` frames of the voice (or what is left of a clip played once) to `acc` at `gain`
    // (in 1/65536).
    static void Add(Voice& v, int32_t* acc, size_t frames, int32_t gain);

    std::array<Voice, kEffectVoices> effects_{};
    Voice music_;
    uint64_t plays_ = 0;
    int32_t effectsGain_ = 65536, musicGain_ = 65536;
    std::atomic<bool> musicFinished_{false};
};

}  // namespace pf
