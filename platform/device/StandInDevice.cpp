/*
 * Answers device queries from stored values and reports setting changes, address requests and
 * quitting to the trace. Configure replaces the defaults that later queries read; only the network
 * answer can come from the machine itself. The trace and browser are held as references to the
 * owner's pointers, so a change of either pointer takes effect at the next call.
 */
#include "platform/device/StandInDevice.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "platform/core/Log.h"

namespace pf {

bool MachineHasNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr and does not count as a connection.
        if (!a->ifa_addr) continue;
        bool isUp = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        if (isUp && !(a->ifa_flags & IFF_LOOPBACK)) up = true;
    }
    // getifaddrs allocates the list, so it is freed here, after the last read of it.
    freeifaddrs(list);
    return up;
}

bool StandInDevice::networkReachable() const {
    // Three states: -1 asks the machine, 0 reports offline and 1 reports online.
    if (networkOverride >= 0) return networkOverride != 0;
    return MachineHasNetwork();
}

void StandInDevice::Configure(const nlohmann::json& config) {
    if (!config.is_object()) return;
    if (auto it = config.find("memoryMB"); it != config.end()) {
        if (it->is_number_integer() && *it > 0 && *it <= (1 << 24))
            memoryMB = it->get<int>();
        else
            Log::Error("Device stand-in: memoryMB must be a whole number of megabytes from 1 to 16777216");
    }
    if (auto it = config.find("network"); it != config.end()) {
        if (it->is_boolean())
            networkOverride = it->get<bool>() ? 1 : 0;
        else if (*it == "machine")
            networkOverride = -1;
        else
            Log::Error("Device stand-in: network must be true, false or \"machine\"");
    }
    if (auto it = config.find("version"); it != config.end() && it->is_string())
        version = it->get<std::string>();
}

void StandInDevice::SetQualityLevel(int level) {
    quality_ = level;
    trace_->Emit("quality_level", {{"level", level}});
}

void StandInDevice::SetTargetFrameRate(int fps) {
    fps_ = fps;
    trace_->Emit("target_frame_rate", {{"fps", fps}});
}

bool StandInDevice::OpenURL(const std::string& url) {
    // Both tests must pass, so even the configured address is refused unless it starts with https.
    const bool accepted = url.rfind("https://", 0) == 0 && url == openableUrl;
    if (!accepted) {
        Log::Error("Refused to open an address other than the privacy-policy page (" + openableUrl +
                   "): " + url);
        trace_->Emit("open_url", {{"url", url}, {"opened", false}, {"browser", browser_ != nullptr}});
        return false;
    }
    // Without a browser an accepted address counts as opened; with one, its own answer decides.
    const bool opened = !browser_ || browser_->OpenUrl(url);
    trace_->Emit("open_url", {{"url", url}, {"opened", opened}, {"browser", browser_ != nullptr}});
    return opened;
}

void StandInDevice::Quit() {
    quit_ = true;
    trace_->Emit("quit_requested");
}

}  // namespace pf
