/*
 * Keeps a list of routines and a list of delayed calls, and moves both on in Step, routines first.
 * A routine runs until it suspends; Arm then turns the wait it left behind into wake times, and
 * Ready tests them in later frames. Stopping, cancelling and dropping an owner only mark entries
 * dead, and Step erases them at its end, so the code being run may stop or start entries while the
 * lists are walked. Waits end only if the clock's frame has been advanced between steps.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>

namespace pf {

namespace {
// Frame times are sums of 1/60 s; a small tolerance keeps a 1 s wait from slipping a frame.
constexpr double kEps = 1e-6;
}  // namespace

// Sets both wake times whatever the kind of wait; Ready looks at the one that applies. They count
// from the current frame, so WaitSeconds(1) at game time 5 wakes at 6.
void Scheduler::Arm(Running& r) {
    WaitState& w = r.routine.wait();
    r.startFrame = clock_.frameCount();
    r.wakeGame = clock_.time() + w.seconds;
    r.wakeReal = clock_.realTime() + w.seconds;
}

bool Scheduler::Ready(Running& r) const {
    if (r.routine.done()) return false;
    WaitState& w = r.routine.wait();
    // Every wait lasts at least one frame.
    if (clock_.frameCount() == r.startFrame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::GameSeconds:
            // With the tolerance, a clock that has summed up to 5.9999999 already meets a wake
            // time of 6.
            return clock_.time() + kEps >= r.wakeGame;
        case WaitKind::RealSeconds:
            return clock_.realTime() + kEps >= r.wakeReal;
        case WaitKind::Until:
            // An empty condition counts as met, since calling an empty std::function would throw.
            return !w.until || w.until();
    }
    return true;
}

void Scheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return;
    auto run = std::make_unique<Running>(Running{owner, std::move(routine)});
    // The entry lives on the heap, so this pointer stays good when the routine starts others and
    // the list grows. It is listed before its first part runs, so that StopRoutines called from
    // inside finds it.
    Running* raw = run.get();
    routines_.push_back(std::move(run));
    raw->routine.Resume();
    if (!raw->dead && !raw->routine.done()) Arm(*raw);
}

void Scheduler::Invoke(Component* owner, const std::string& name, double seconds, std::function<void()> fn) {
    // A negative delay counts as zero. The due time is in game time, so a stopped or held clock
    // holds the call back.
    delayed_.push_back({owner, name, clock_.time() + std::max(0.0, seconds), std::move(fn), nextId_++});
}

void Scheduler::CancelInvoke(Component* owner, const std::string& name) {
    // An empty name matches every call of the owner, which DropOwner relies on.
    for (auto& d : delayed_)
        if (d.owner == owner && (name.empty() || d.name == name)) d.dead = true;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
    // Here an empty name is no wildcard; it matches only calls scheduled with an empty name.
    for (auto& d : delayed_)
        if (!d.dead && d.owner == owner && d.name == name) return true;
    return false;
}

void Scheduler::StopRoutines(Component* owner) {
    // Only marked, because the routine may be the one running now, and a coroutine frame must not
    // be destroyed while it runs.
    for (auto& r : routines_)
        if (r->owner == owner) r->dead = true;
}

void Scheduler::DropOwner(Component* owner) {
    StopRoutines(owner);
    CancelInvoke(owner, "");
}

void Scheduler::Step() {
    if (routines_.empty() && delayed_.empty()) return;  // most frames of a resting board
    // Routines started during this step run their first part at once and are not resumed again here.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Running* r = routines_[i].get();
        if (r->dead || !Ready(*r)) continue;
        r->routine.Resume();
        if (!r->dead && !r->routine.done()) Arm(*r);
    }
    // Delayed calls in order of their due time, then of scheduling.
    std::vector<uint64_t> dueIds;
    // Ids are collected instead of pointers, because a call may schedule others and move the
    // entries in memory. A call scheduled by one of these waits for a later step.
    for (auto& d : delayed_)
        if (!d.dead && clock_.time() + kEps >= d.due) dueIds.push_back(d.id);
    std::stable_sort(dueIds.begin(), dueIds.end(), [&](uint64_t a, uint64_t b) {
        auto da = std::find_if(delayed_.begin(), delayed_.end(), [&](auto& d) { return d.id == a; });
        auto db = std::find_if(delayed_.begin(), delayed_.end(), [&](auto& d) { return d.id == b; });
        return da->due < db->due;
    });
    for (uint64_t id : dueIds) {
        // Looked up afresh each time, as an earlier call of this step may have cancelled this one.
        auto it = std::find_if(delayed_.begin(), delayed_.end(), [&](auto& d) { return d.id == id; });
        if (it == delayed_.end() || it->dead) continue;
        // The function is moved out and the entry marked before the call, since scheduling from
        // inside it can invalidate the iterator. The call also no longer counts as pending while
        // it runs.
        auto fn = std::move(it->fn);
        it->dead = true;
        if (fn) fn();
    }
    std::erase_if(delayed_, [](const Delayed& d) { return d.dead; });
    std::erase_if(routines_, [](const std::unique_ptr<Running>& r) { return r->dead || r->routine.done(); });
}

size_t Scheduler::routineCount() const {
    return std::count_if(routines_.begin(), routines_.end(),
                         [](auto& r) { return !r->dead && !r->routine.done(); });
}
size_t Scheduler::invokeCount() const {
    return std::count_if(delayed_.begin(), delayed_.end(), [](auto& d) { return !d.dead; });
}

}  // namespace pf
