/*
 * Answers reachability from the page's script, unless the inherited networkOverride is zero or
 * more and decides it.
 */
#include "platform/web/WebDevice.h"

extern "C" {
// In web/library.js.
int pf_web_online_now();
}

namespace pf::web {

bool WebDevice::networkReachable() const {
    if (networkOverride >= 0) return networkOverride != 0;
    return pf_web_online_now() != 0;
}

}  // namespace pf::web
