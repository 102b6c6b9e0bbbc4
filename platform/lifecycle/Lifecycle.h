// Application lifecycle notifications, each with any number of subscribers: focus changed, pause
// (background/foreground), will enter background, unloading, quitting, low memory, reachability. The backends
// raise them on the main thread.
#pragma once
#include <functional>
#include <vector>

namespace pf {

template <class... Args>
class Signal {
  public:
    using Fn = std::function<void(Args...)>;
    int Subscribe(Fn fn) {
        slots_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void Unsubscribe(int id) {
        std::erase_if(slots_, [&](auto& s) { return s.first == id; });
    }
    void Raise(Args... args) {
        auto copy = slots_;  // a subscriber may unsubscribe while being called
        for (auto& [id, fn] : copy) fn(args...);
    }
    size_t count() const { return slots_.size(); }

  private:
    std::vector<std::pair<int, Fn>> slots_;
    int next_ = 1;
};

struct Lifecycle {
    Signal<bool> focusChanged;     // true when focus was gained
    Signal<bool> pause;            // true when the app goes to the background, false when it returns
    Signal<> willEnterBackground;  // the last safe moment on phones: a killed process gets nothing later
    Signal<> unloading;
    Signal<> quitting;
    Signal<> lowMemory;
    // The platform saw the network come (true) or go: only where it is told so (the browser's online and
    // offline events); elsewhere reachability is asked when needed.
    Signal<bool> reachabilityChanged;
};

}  // namespace pf
