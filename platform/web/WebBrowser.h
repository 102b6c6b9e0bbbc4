// The browser the page runs in, for the addresses the device accepts to open (the privacy-policy
// page): each opens in a new tab that gets no handle on the game's page. Main thread only.
#pragma once
#include "platform/device/Browser.h"

namespace pf::web {

class WebBrowser : public IBrowser {
  public:
    // False when the browser refused the tab (a pop-up blocker); the reason is logged.
    bool OpenUrl(const std::string& url) override;
};

}  // namespace pf::web
