// The second ad network's SDK, as far as start-up needs it: initialisation with a completion callback.
// The callback arrives later and may run on any thread; whoever passes it hands the work to the main
// thread before touching game state.
#pragma once
#include <functional>

namespace pf {

class IAdNetworkSdk {
  public:
    virtual ~IAdNetworkSdk() = default;
    // Starts the SDK; `onInitComplete` runs once when it reports its initialisation complete (never, when
    // it cannot start).
    virtual void Initialize(std::function<void()> onInitComplete) = 0;
};

}  // namespace pf
