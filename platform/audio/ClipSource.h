// Where the audio backend's sounds come from. The engine knows no clip names: the game asks the audio
// service for a clip by name, and the clip source lists the names it has (short effects, played as
// overlapping one-shots, and music, streamed) and makes their samples. The game's art library implements
// it; the SDL audio backend receives one.
//
// Make is pure and may be called from worker threads.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/Pcm.h"

namespace pf {

class ClipSource {
  public:
    virtual ~ClipSource() = default;

    virtual std::vector<std::string> EffectClips() const = 0;
    virtual std::vector<std::string> MusicClips() const = 0;
    // The samples of an effect or music clip (a music clip loops seamlessly); empty for other names.
    virtual Pcm Make(const std::string& name) const = 0;
};

}  // namespace pf
