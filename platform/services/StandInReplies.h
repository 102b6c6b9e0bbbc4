// When and on which thread the service stand-ins answer. A stand-in books each answer for a moment of
// the real time of the frames (its latency); when a frame reaches that moment the answer is delivered
// from a thread of its own, as the real SDKs call back on their threads, and that thread is joined
// before the frame goes on. So the callers' hand-over to the main thread is exercised for real, while a
// headless run answers at the same frame every time. Booking is safe from any thread. The thread is the
// executor's (pf::Background().CallApart): in a build without threads the answer comes on the main thread,
// at the same moment.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace pf {

class Clock;

class StandInReplies {
  public:
    // The frames whose real time counts (none: every answer is due at the next delivery).
    void Follow(const Clock* clock);
    // Books `reply` for `seconds` (0 or more) from now.
    void After(double seconds, std::function<void()> reply);
    // Start of a frame, main thread: delivers every answer now due, in the order of their moments
    // (booking order among equal ones), each from a new thread (see above). Returns how many were delivered.
    size_t Deliver();
    size_t pending() const;
    // The engine is going away: answers not yet given never come.
    void Drop();

  private:
    struct Booked {
        double due;
        uint64_t seq;
        std::function<void()> reply;
    };
    double Now() const;
    mutable std::mutex m_;
    const Clock* clock_ = nullptr;
    std::vector<Booked> booked_;
    // Whether booked_ is empty, kept beside it under the lock: a frame with nothing booked looks here only.
    std::atomic<bool> none_{true};
    uint64_t seq_ = 0;
};

}  // namespace pf
