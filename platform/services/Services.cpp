#include "platform/services/Services.h"

#include "platform/audio/RecordingAudio.h"
#include "platform/device/StandInDevice.h"
#include "platform/haptics/StandInHaptics.h"
#include "platform/storage/MemoryPreferences.h"

namespace pf {

Services::Services()
    : ownTrace(std::make_unique<Trace>()),
      ownAudio(std::make_unique<RecordingAudio>(trace)),
      ownHaptics(std::make_unique<StandInHaptics>(trace)),
      ownPrefs(std::make_unique<MemoryPreferences>()),
      ownDevice(std::make_unique<StandInDevice>(trace)) {
    trace = ownTrace.get();
    audio = ownAudio.get();
    haptics = ownHaptics.get();
    prefs = ownPrefs.get();
    device = ownDevice.get();
}

Services::~Services() = default;

}  // namespace pf
