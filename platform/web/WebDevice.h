// The device in the browser: the stand-in device's settings and trace, with reachability read from
// navigator.onLine (unless a stand-in setting overrides it). Main thread only.
#pragma once
#include "platform/device/StandInDevice.h"

namespace pf::web {

class WebDevice : public StandInDevice {
  public:
    using StandInDevice::StandInDevice;
    bool networkReachable() const override;
};

}  // namespace pf::web
