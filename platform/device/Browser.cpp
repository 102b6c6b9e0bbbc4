/*
 * Returns the address compiled in from the build setting, unchanged on each call.
 */
#include "platform/device/Browser.h"

#ifndef PLANKFALL_POLICY_URL
#error "the build names the privacy-policy page (PLANKFALL_POLICY_URL)"
#endif

namespace pf {

const char* PrivacyPolicyUrl() {
    return PLANKFALL_POLICY_URL;
}

}  // namespace pf
