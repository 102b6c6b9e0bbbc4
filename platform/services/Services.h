// The outside world as the game sees it: one pointer per service. The engine starts with stand-ins
// that report to the trace; the app (or a test) swaps in other backends before the game starts.
#pragma once
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/core/Trace.h"
#include "platform/haptics/Haptics.h"

namespace pf {

struct Services {
    Services();
    ~Services();
    Trace* trace = nullptr;
    IAudio* audio = nullptr;
    IHaptics* haptics = nullptr;

    // Defaults owned here; replaced pointers are owned by whoever set them.
    std::unique_ptr<Trace> ownTrace;
    std::unique_ptr<IAudio> ownAudio;
    std::unique_ptr<IHaptics> ownHaptics;
};

}  // namespace pf
