#include "platform/web/WebDevice.h"

extern "C" {
// In web/library.js.
int pf_web_online_now();
int pf_web_open_tab(const char* url);
}

namespace pf::web {

bool WebDevice::networkReachable() const {
    if (networkOverride >= 0) return networkOverride != 0;
    return pf_web_online_now() != 0;
}

bool WebDevice::OpenURL(const std::string& url) {
    // The stand-in checks the address and reports it; only what it accepts reaches the browser.
    if (!StandInDevice::OpenURL(url)) return false;
    pf_web_open_tab(url.c_str());
    return true;
}

}  // namespace pf::web
