/*
 * Gives each ad format two fixed spellings, one for traces and settings and one for the SDK's ad
 * information, through switches that name every enumerator and have no default.
 */
#include "platform/services/MediationSdk.h"

namespace pf {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MRec:
            return "mrec";
        case AdFormat::AppOpen:
            return "app_open";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the caller gets
    // empty text, not null.
    return "";
}

const char* AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRec:
            return "MREC";
        case AdFormat::AppOpen:
            return "APPOPEN";
    }
    return "";
}

}  // namespace pf
