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
        if (!a->ifa_addr) continue;
        bool isUp = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        if (isUp && !(a->ifa_flags & IFF_LOOPBACK)) up = true;
    }
    freeifaddrs(list);
    return up;
}

bool StandInDevice::networkReachable() const {
    if (networkOverride >= 0) return networkOverride != 0;
    return MachineHasNetwork();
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
    bool ok = url.rfind("https://", 0) == 0;
    trace_->Emit("open_url", {{"url", url}, {"opened", ok}});
    if (!ok) Log::Error("Refused to open an address that is not https: " + url);
    return ok;
}

void StandInDevice::Quit() {
    quit_ = true;
    trace_->Emit("quit_requested");
}

}  // namespace pf
