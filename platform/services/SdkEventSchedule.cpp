/*
 * Keeps scheduled work in an unsorted list, runs what is due on each step and then raises the
 * events it collected.
 */
#include "platform/services/SdkEventSchedule.h"

#include <algorithm>

#include "platform/core/Background.h"

namespace pf {

namespace {
constexpr int kMaxAnswersPerStep = 1000;
}

void SdkEventSchedule::At(double when, Work work) {
    due_.push_back({when, seq_++, std::move(work)});
}

void SdkEventSchedule::Step(double realNow) {
    std::vector<Raise> raises;
    // The cap ends a step whose work keeps scheduling more due work; the rest waits for the next
    // one.
    for (int n = 0; n < kMaxAnswersPerStep; ++n) {
        auto next = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
            return a.at != b.at ? a.at < b.at : a.seq < b.seq;
        });
        if (next == due_.end() || next->at > realNow + 1e-9) break;
        // Moved out and erased before it runs, because the work may call At and reallocate due_.
        Work work = std::move(next->work);
        due_.erase(next);
        work(raises);
    }
    if (raises.empty()) return;
    Background().CallApart([&raises] {
        for (auto& raise : raises) raise();
    });
}

}  // namespace pf
