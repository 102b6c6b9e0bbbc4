/*
 * Holds callbacks until the followed clock reaches their moment, then runs them through the
 * background executor. After books under m_; Deliver takes the due ones out under the same lock
 * and calls them once it is released.
 */
#include "platform/services/StandInReplies.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Background.h"
#include "platform/time/Clock.h"

namespace pf {

double StandInReplies::Now() const {
    return clock_ ? clock_->realTime() : 0;
}

void StandInReplies::Follow(const Clock* clock) {
    std::lock_guard lock(m_);
    clock_ = clock;
}

void StandInReplies::After(double seconds, std::function<void()> reply) {
    if (!reply) return;
    // Written as a negation so that NaN is caught too and becomes 0.
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
    std::lock_guard lock(m_);
    booked_.push_back({Now() + seconds, seq_++, std::move(reply)});
    none_.store(false, std::memory_order_release);
}

size_t StandInReplies::Deliver() {
    if (none_.load(std::memory_order_acquire)) return 0;
    std::vector<Booked> due;
    {
        std::lock_guard lock(m_);
        // The margin absorbs rounding: 0.2 booked at 0.1 is due at 0.30000000000000004, yet goes
        // out in the frame at 0.3.
        double now = Now() + 1e-9;
        auto split = std::stable_partition(booked_.begin(), booked_.end(),
                                           [now](const Booked& b) { return b.due > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(booked_.end()));
        booked_.erase(split, booked_.end());
        none_.store(booked_.empty(), std::memory_order_release);
    }
    std::sort(due.begin(), due.end(), [](const Booked& a, const Booked& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // With m_ free here, a reply may call After; what it books waits for the next Deliver.
    for (Booked& b : due) Background().CallApart(b.reply);
    return due.size();
}

size_t StandInReplies::pending() const {
    std::lock_guard lock(m_);
    return booked_.size();
}

void StandInReplies::Drop() {
    std::vector<Booked> dropped;
    {
        std::lock_guard lock(m_);
        dropped.swap(booked_);
        none_.store(true, std::memory_order_release);
    }
    // Freed outside the lock: what a reply holds may book again as it goes.
}

}  // namespace pf
