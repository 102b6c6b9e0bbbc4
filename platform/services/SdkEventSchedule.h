#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pf {

// The answers a simulated ad SDK owes, by the real time they fall due. Each frame's step runs the due
// work on the main thread, in time order (ties in the order they were scheduled), and then raises the
// events that work queued on a thread of the SDK's own; the step waits for that thread, so the frame
// of each answer is fixed (in a build without threads they are raised on the main thread).
class SdkEventSchedule {
  public:
    using Raise = std::function<void()>;
    using Work = std::function<void(std::vector<Raise>& raises)>;

    void At(double when, Work work);
    void Step(double realNow);

  private:
    struct Due {
        double at;
        uint64_t seq;
        Work work;
    };
    std::vector<Due> due_;
    uint64_t seq_ = 0;
};

}  // namespace pf
