// Audio playback: overlapping one-shot clips and one looping music player. Clips are named.
#pragma once
#include <string>

namespace pf {

class IAudio {
  public:
    virtual ~IAudio() = default;
    virtual void PlayOneShot(const std::string& clip) = 0;
    // Starts the music from the start of its clip.
    virtual void PlayMusic(const std::string& clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual bool musicPlaying() const = 0;
};

}  // namespace pf
