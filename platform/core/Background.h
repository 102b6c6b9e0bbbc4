// Start-up work that runs beside the main thread (reading the level files, painting the first screen's
// pictures, making the sound clips) must not take the processor from it: on a busy or small machine the
// main thread's first frame comes first.
#pragma once
#include <future>
#include <utility>

namespace pf {

// Lowers the calling thread's scheduling priority (where the platform has one per thread).
void LowerThisThreadsPriority();

// std::async on a new thread of lowered priority.
template <class Fn>
auto RunInBackground(Fn&& fn) {
    return std::async(std::launch::async, [fn = std::forward<Fn>(fn)]() mutable {
        LowerThisThreadsPriority();
        return fn();
    });
}

}  // namespace pf
