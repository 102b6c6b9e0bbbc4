// The main-thread dispatcher: outside services that answer on threads of their own hand their work here,
// and the engine runs it on the main thread in the late step of the next frame. Each engine has one;
// `Initialize` makes the running engine's dispatcher the one that the static `Enqueue` feeds.
//
// Draining swaps the queue out under the lock and runs the actions outside it, so an action may queue
// more work (or a producer thread may post) while others run. Passes repeat until the queue is empty,
// so work queued by an action still runs in the same frame, up to kMaxPasses passes; what is left after
// that (an action that keeps queueing itself) waits for the next frame, with a log line. An action that
// throws is logged and the others run. Actions from one thread run in the order that thread queued them.
#pragma once
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace pf {

class ThreadDispatcher {
  public:
    using Action = std::function<void()>;
    static constexpr int kMaxPasses = 16;

    // Any thread. An empty action is accepted and skipped.
    void Post(Action action);
    // Main thread: runs what is queued, pass after pass (see above). Returns how many actions ran.
    size_t RunPending();
    // Drops everything queued without running it (the engine is going away, the program restarts).
    void Clear();
    size_t pending() const;
    // False while actions may be waiting; lets the frame skip the lock when nothing came.
    bool adEventsQueueEmpty() const { return empty_.load(std::memory_order_acquire); }

    // The dispatcher of the running engine as the game reaches it from any thread.
    // Main thread: binds the current engine's dispatcher; does nothing when one is bound already.
    static void Initialize();
    static bool isInitialized();
    // Any thread: queues on the bound dispatcher. Before Initialize (or after the engine is gone) there
    // is nowhere to run it: the action is dropped with a log line.
    static void Enqueue(Action action);
    // The bound dispatcher, for callbacks that should keep it (null before Initialize).
    static std::shared_ptr<ThreadDispatcher> Current();
    // Unbinds `dispatcher` if it is the bound one (its engine is going away).
    static void Unbind(const ThreadDispatcher* dispatcher);
    // Program start again: unbinds and empties the bound dispatcher.
    static void ResetStatics();

  private:
    mutable std::mutex m_;
    std::deque<Action> queue_;
    std::atomic<bool> empty_{true};
    // The last drain stopped at the pass bound; the log line is written once per such streak.
    bool boundHit_ = false;
};

}  // namespace pf
