// A locked first-in, first-out queue of actions: any thread posts, the main thread drains. Used where an
// outside service answers on a thread of its own and the answer must touch game state.
#pragma once
#include <deque>
#include <functional>
#include <mutex>

namespace pf {

class MainThreadQueue {
  public:
    void Post(std::function<void()> action) {
        std::lock_guard lock(m_);
        pending_.push_back(std::move(action));
    }
    // Runs what was posted before this call, in order; actions posted while draining wait for the next one.
    void Drain() {
        std::deque<std::function<void()>> now;
        {
            std::lock_guard lock(m_);
            now.swap(pending_);
        }
        for (auto& action : now) action();
    }
    size_t size() const {
        std::lock_guard lock(m_);
        return pending_.size();
    }

  private:
    mutable std::mutex m_;
    std::deque<std::function<void()>> pending_;
};

}  // namespace pf
