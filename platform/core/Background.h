// Work beside the frames: reading the level files, painting the first screen's pictures, making the sound
// clips, the outside services answering from threads of their own. It goes through one Executor, of two
// kinds:
// - ThreadedExecutor (the native build): each job runs on a worker thread of its own, of lowered priority,
//   so on a busy or small machine the main thread's frames come first.
// - SlicedExecutor (a build without threads, PLANKFALL_THREADS off: the browser's): each job runs on the
//   main thread, one slice at a time, between frames (the frame loop calls RunSlices), the jobs in the
//   order they were started.
// Either way every slice of a job runs once, in order, and the job's result is taken on the main thread
// (Pending::get). Nothing above this layer asks which kind it has.
#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace pf {

// Lowers the calling thread's scheduling priority (where the platform has one per thread).
void LowerThisThreadsPriority();

// One started job. Dropping the last handle of a job stops it at its next slice (one not yet begun never
// runs); a slice already running on a worker is waited for.
class Job {
  public:
    virtual ~Job() = default;
    // Whether every slice has run (or the job stopped). Never waits.
    virtual bool done() const = 0;
    // Main thread: ends the job now, before its delay if it has one: waits for its worker, or runs its
    // remaining slices here.
    virtual void Finish() = 0;
};

class Executor {
  public:
    // A slice of a job: does a part of the work and says whether the whole is done. A slice that throws
    // ends its job (logged).
    using Slice = std::function<bool()>;
    virtual ~Executor() = default;
    // Any thread. Starts calling `slice` until it says done, not before `delaySeconds` from now (the
    // job's Finish starts it at once). The caller keeps the handle while it wants the work done.
    virtual std::shared_ptr<Job> Start(Slice slice, double delaySeconds = 0) = 0;
    // Calls `fn` from a thread other than the caller's and returns once it has returned, as an outside
    // service calls back from a thread of its own; where there are no threads, calls it here.
    virtual void CallApart(const std::function<void()>& fn) = 0;
    // Main thread, between frames: runs the slices due, the oldest job first, until `seconds` have gone
    // by (at least one slice when one is due). Returns whether any job is left. Nothing to do for a
    // threaded executor.
    virtual bool RunSlices(double seconds) = 0;
    // Whether jobs run on threads of their own.
    virtual bool threaded() const = 0;
};

class ThreadedExecutor final : public Executor {
  public:
    std::shared_ptr<Job> Start(Slice slice, double delaySeconds = 0) override;
    void CallApart(const std::function<void()>& fn) override;
    bool RunSlices(double) override { return false; }
    bool threaded() const override { return true; }
};

class SlicedExecutor final : public Executor {
  public:
    SlicedExecutor();
    ~SlicedExecutor() override;
    std::shared_ptr<Job> Start(Slice slice, double delaySeconds = 0) override;
    void CallApart(const std::function<void()>& fn) override { fn(); }
    bool RunSlices(double seconds) override;
    bool threaded() const override { return false; }
    // Jobs started and not yet done (their handles still held).
    size_t waiting() const;

  private:
    struct Queue;
    std::shared_ptr<Queue> queue_;
};

// Whether this build starts threads (the PLANKFALL_THREADS build option).
bool BuildHasThreads();

// The executor the program runs with: the build's own (threaded, or sliced without threads) unless one was
// put in its place.
Executor& Background();
// Puts `executor` in the build's own's place (nullptr: the build's own again). Main thread, when no job is
// running: a program or a test that runs the other kind.
void UseBackground(Executor* executor);

// The result of a job, taken on the main thread. Move-only, like a future.
template <class T>
class Pending {
  public:
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    Pending() = default;
    Pending(std::shared_ptr<Job> job, std::shared_ptr<Outcome> outcome)
        : job_(std::move(job)), outcome_(std::move(outcome)) {}
    Pending(Pending&&) noexcept = default;
    Pending& operator=(Pending&&) noexcept = default;

    bool valid() const { return job_ != nullptr; }
    // Whether get() would return at once. Never waits.
    bool ready() const { return job_ && job_->done(); }
    // Ends the job now (see Job::Finish).
    void wait() const {
        if (job_) job_->Finish();
    }
    // The result (once: the handle is empty after); rethrows what the work threw.
    T get() {
        wait();
        std::shared_ptr<Outcome> outcome = std::move(outcome_);
        job_.reset();
        if (outcome->error) std::rethrow_exception(outcome->error);
        return std::move(*outcome->value);
    }
    // Drops the job (it stops at its next slice) and its result.
    void reset() {
        job_.reset();
        outcome_.reset();
    }

  private:
    std::shared_ptr<Job> job_;
    std::shared_ptr<Outcome> outcome_;
};

// Work in slices: `slice` until it says done, then `result` gives the value get() returns.
template <class T>
Pending<T> RunInSlices(std::function<bool()> slice, std::function<T()> result, double delaySeconds = 0,
                       Executor& executor = Background()) {
    auto outcome = std::make_shared<typename Pending<T>::Outcome>();
    auto job = executor.Start(
        [outcome, slice = std::move(slice), result = std::move(result)]() -> bool {
            try {
                if (!slice()) return false;
                outcome->value.emplace(result());
            } catch (...) {
                outcome->error = std::current_exception();
            }
            return true;
        },
        delaySeconds);
    return Pending<T>(std::move(job), std::move(outcome));
}

// Work in one piece (one slice).
template <class Fn>
auto RunInBackground(Fn&& fn, Executor& executor = Background()) {
    using T = decltype(fn());
    auto work = std::make_shared<std::decay_t<Fn>>(std::forward<Fn>(fn));
    return RunInSlices<T>([] { return true; }, [work] { return (*work)(); }, 0, executor);
}

}  // namespace pf
