#include "platform/core/RunOnThreads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/Background.h"

namespace pf {

int BatchThreads() {
    if (!Background().threaded()) return 1;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

bool RunOnThreads(int count, int threads, const std::function<bool(int)>& job) {
    std::atomic<int> next{0};
    std::atomic<bool> declined{false};
    auto work = [&] {
        for (int i = next++; i < count && !declined; i = next++)
            if (!job(i)) declined = true;
    };
    // Without threads (the executor's choice) this thread does them all.
    if (!Background().threaded()) threads = 1;
    std::vector<std::thread> helpers;
    for (int t = 1; t < std::min(threads, count); ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones there are (this one at least) do the rest
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    return !declined;
}

}  // namespace pf
