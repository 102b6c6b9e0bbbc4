/*
 * Turns the service's enumerations into names and back, and reads a configuration value's text as
 * an integer or a truth value. Dependency names come from a table indexed by enumerator, so one
 * list serves both directions. The readings ignore the locale and answer nothing when the text
 * does not fit.
 */
#include "platform/services/RemoteConfig.h"

#include <array>
#include <charconv>

namespace pf {

namespace {
// The order must match DependencyStatus, whose value is the index: UnavailableMissing is 3 and
// finds the fourth entry.
constexpr std::array<const char*, 8> kDependencyNames = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther"};

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    // A negative value becomes a huge size_t, so the one upper bound check catches it too.
    size_t i = static_cast<size_t>(status);
    return i < kDependencyNames.size() ? kDependencyNames[i] : "UnavailableOther";
}

std::optional<DependencyStatus> DependencyStatusFromName(const std::string& name) {
    for (size_t i = 0; i < kDependencyNames.size(); ++i)
        if (name == kDependencyNames[i]) return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

const char* FetchStatusName(FetchStatus status) {
    switch (status) {
        case FetchStatus::Success:
            return "success";
        case FetchStatus::Failure:
            return "failure";
        case FetchStatus::Pending:
            return "pending";
    }
    return "pending";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid:
            return "invalid";
        case FetchFailureReason::Throttled:
            return "throttled";
        case FetchFailureReason::Error:
            return "error";
    }
    return "error";
}

std::optional<int64_t> ConfigValue::LongValue() const {
    const char* begin = text_.data();
    const char* end = begin + text_.size();
    if (begin != end && *begin == '+') {
        ++begin;  // from_chars takes '-' only
        // Without this check "+-5" would pass, because from_chars accepts the minus left after the
        // plus is skipped.
        if (begin == end || *begin < '0' || *begin > '9') return std::nullopt;
    }
    int64_t value = 0;
    auto [p, ec] = std::from_chars(begin, end, value);
    // Empty text and overflow set ec; trailing characters leave p short of the end, so "12a" is
    // refused rather than read as 12.
    if (ec != std::errc() || p != end) return std::nullopt;
    return value;
}

std::optional<bool> ConfigValue::BooleanValue() const {
    std::string t = Lower(text_);
    if (t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on") return true;
    // Empty text counts as false here, while LongValue gives nothing for it.
    if (t.empty() || t == "0" || t == "false" || t == "f" || t == "no" || t == "n" || t == "off")
        return false;
    return std::nullopt;
}

}  // namespace pf
