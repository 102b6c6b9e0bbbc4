#include "platform/services/Services.h"

#include "platform/audio/RecordingAudio.h"
#include "platform/haptics/StandInHaptics.h"

namespace pf {

Services::Services()
    : ownTrace(std::make_unique<Trace>()),
      ownAudio(std::make_unique<RecordingAudio>(trace)),
      ownHaptics(std::make_unique<StandInHaptics>(trace)) {
    trace = ownTrace.get();
    audio = ownAudio.get();
    haptics = ownHaptics.get();
}

Services::~Services() = default;

}  // namespace pf
