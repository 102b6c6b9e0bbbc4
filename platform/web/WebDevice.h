// The device in the browser: the stand-in device's settings and trace, with reachability read from
// navigator.onLine (unless a stand-in setting overrides it). The address it accepts to open (the
// privacy-policy page) goes to the page's browser, WebBrowser: a new tab. Main thread only.
#pragma once
#include "platform/device/Browser.h"
#include "platform/device/StandInDevice.h"

namespace pf::web {

class WebDevice : public StandInDevice {
  public:
    using StandInDevice::StandInDevice;
    bool networkReachable() const override;
};

// Opens an address in a new tab, with no handle on this page.
class WebBrowser : public IBrowser {
  public:
    bool OpenUrl(const std::string& url) override;
};

}  // namespace pf::web
