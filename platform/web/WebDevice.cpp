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

bool WebBrowser::OpenUrl(const std::string& url) {
    // Only what the device accepted reaches here. A tab opened without a handle on this page gives
    // none back, so the address counts as handed over once asked for.
    pf_web_open_tab(url.c_str());
    return true;
}

}  // namespace pf::web
