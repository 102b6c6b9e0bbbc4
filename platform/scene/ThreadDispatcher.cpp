/*
 * Queues closures from any thread and runs them in batches where RunPending is called. Two locks
 * split the work: each dispatcher's own mutex guards its queue and the writes to its empty flag,
 * while a process-wide one guards the pointer to the bound dispatcher. Enqueue copies that pointer
 * under the second lock and posts after releasing it, so the two are not held together and the
 * copy keeps the dispatcher alive during the post.
 */
#include "platform/scene/ThreadDispatcher.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"

namespace pf {

namespace {
struct Binding {
    std::mutex m;
    std::shared_ptr<ThreadDispatcher> dispatcher;
};
Binding& Bound() {
    static Binding b;
    return b;
}
const bool kReset = RunStatics::Register(ThreadDispatcher::ResetStatics);
}  // namespace

void ThreadDispatcher::Post(Action action) {
    std::lock_guard lock(m_);
    queue_.push_back(std::move(action));
    // Set under the lock so it cannot interleave with a drain storing true; otherwise a queued
    // action could sit behind a true flag and RunPending would return early.
    empty_.store(false, std::memory_order_release);
}

size_t ThreadDispatcher::RunPending() {
    if (adEventsQueueEmpty()) {
        boundHit_ = false;
        return 0;
    }
    size_t ran = 0;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        std::deque<Action> batch;
        {
            std::lock_guard lock(m_);
            if (queue_.empty()) {
                empty_.store(true, std::memory_order_release);
                boundHit_ = false;
                return ran;
            }
            batch.swap(queue_);
        }
        for (Action& action : batch) {
            if (!action) continue;
            ++ran;
            try {
                action();
            } catch (const std::exception& e) {
                Log::Error(std::string("ThreadDispatcher: an action failed: ") + e.what());
            } catch (...) {
                Log::Error("ThreadDispatcher: an action failed with an unknown exception");
            }
        }
    }
    // Only actions queued during the last pass can be left. One that requeues itself once per run
    // gives ran = 16 and left = 1, and boundHit_ then keeps the next such call from logging again.
    size_t left = 0;
    {
        std::lock_guard lock(m_);
        left = queue_.size();
        if (left == 0) empty_.store(true, std::memory_order_release);
    }
    if (left == 0) {
        boundHit_ = false;
        return ran;
    }
    if (!boundHit_)
        Log::Warning("ThreadDispatcher: " + std::to_string(left) + " action(s) still queued after " +
                     std::to_string(kMaxPasses) + " passes; they run next frame");
    boundHit_ = true;
    return ran;
}

void ThreadDispatcher::Clear() {
    std::deque<Action> dropped;
    {
        std::lock_guard lock(m_);
        dropped.swap(queue_);
        empty_.store(true, std::memory_order_release);
    }
    // Destroyed outside the lock: a captured object's destructor may post again.
}

size_t ThreadDispatcher::pending() const {
    std::lock_guard lock(m_);
    return queue_.size();
}

void ThreadDispatcher::Initialize() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("ThreadDispatcher: no running engine to dispatch to");
        return;
    }
    Binding& b = Bound();
    std::lock_guard lock(b.m);
    if (b.dispatcher) return;
    b.dispatcher = engine->dispatcherPtr();
}

bool ThreadDispatcher::isInitialized() {
    Binding& b = Bound();
    std::lock_guard lock(b.m);
    return b.dispatcher != nullptr;
}

std::shared_ptr<ThreadDispatcher> ThreadDispatcher::Current() {
    Binding& b = Bound();
    std::lock_guard lock(b.m);
    return b.dispatcher;
}

void ThreadDispatcher::Enqueue(Action action) {
    std::shared_ptr<ThreadDispatcher> target = Current();
    if (!target) {
        Log::Error("ThreadDispatcher: not initialised; an action was dropped");
        return;
    }
    target->Post(std::move(action));
}

void ThreadDispatcher::Unbind(const ThreadDispatcher* dispatcher) {
    Binding& b = Bound();
    std::lock_guard lock(b.m);
    // The comparison keeps a departing engine from unbinding a dispatcher that belongs to another.
    if (b.dispatcher.get() == dispatcher) b.dispatcher.reset();
}

void ThreadDispatcher::ResetStatics() {
    std::shared_ptr<ThreadDispatcher> old;
    {
        Binding& b = Bound();
        std::lock_guard lock(b.m);
        old.swap(b.dispatcher);
    }
    // Cleared after the binding lock is released: a captured object's destructor may call Enqueue,
    // which takes that non-recursive mutex.
    if (old) old->Clear();
}

}  // namespace pf
