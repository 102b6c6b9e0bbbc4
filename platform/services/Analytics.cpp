/*
 * Turns the analytics enums into the fixed lower-case names used in the event log and the trace.
 * Each function is a plain switch that returns a string literal, so callers need not free or copy
 * the result.
 */
#include "platform/services/Analytics.h"

namespace pf {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, which then reads the same as a real Start.
    return "start";
}

const char* AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Undefined:
            return "undefined";
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failed_show";
        case AdAction::RewardReceived:
            return "reward_received";
        case AdAction::Request:
            return "request";
        case AdAction::Loaded:
            return "loaded";
    }
    // The switch has no default, so a compiler that checks enum switches can point out an
    // enumerator added without a name. Values cast from unknown numbers end here.
    return "undefined";
}

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::Undefined:
            return "undefined";
        case AdType::Video:
            return "video";
        case AdType::RewardedVideo:
            return "rewarded_video";
        case AdType::Playable:
            return "playable";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::OfferWall:
            return "offer_wall";
        case AdType::Banner:
            return "banner";
        case AdType::AppOpen:
            return "app_open";
    }
    return "undefined";
}

}  // namespace pf
