#include "platform/services/StandInAdNetworkSdk.h"

#include <thread>

namespace pf {

void StandInAdNetworkSdk::Configure(const nlohmann::json& config) {
    if (!config.is_object()) return;
    if (auto it = config.find("initCompletes"); it != config.end() && it->is_boolean()) initCompletes = *it;
}

void StandInAdNetworkSdk::Initialize(std::function<void()> onInitComplete) {
    ++calls_;
    trace_->Emit("sdk_call", {{"sdk", "adNetwork"}, {"call", "Initialize"}, {"completes", initCompletes}});
    if (!initCompletes || !onInitComplete) return;
    std::thread([cb = std::move(onInitComplete)] { cb(); }).join();
}

}  // namespace pf
