// Ad network SDK stand-in: reports the initialisation to the trace and completes it from a thread of its
// own, as the real SDK does. The answer is finished before Initialize returns, so headless runs stay
// repeatable while the caller's hand-off to the main thread is exercised for real.
// Configure({"initCompletes": false}) makes it never complete (an SDK that cannot start).
#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"
#include "platform/services/AdNetworkSdk.h"

namespace pf {

class StandInAdNetworkSdk : public IAdNetworkSdk {
  public:
    explicit StandInAdNetworkSdk(Trace*& trace) : trace_(trace) {}
    void Configure(const nlohmann::json& config);
    bool initCompletes = true;

    void Initialize(std::function<void()> onInitComplete) override;
    int initializeCalls() const { return calls_; }

  private:
    Trace*& trace_;
    int calls_ = 0;
};

}  // namespace pf
