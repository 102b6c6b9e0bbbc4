#include "platform/core/Background.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace pf {

void LowerThisThreadsPriority() {
#if defined(__linux__)
    // On Linux (and Android) a thread has its own nice value; 10 lets any normal thread go first. A
    // failure leaves the thread as it was, which is only slower to yield.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::duration Seconds(double s) {
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(s > 0 ? s : 0));
}

// One slice, with what it throws logged: the job is then over.
bool RunSlice(const Executor::Slice& slice) {
    try {
        return slice();
    } catch (const std::exception& e) {
        Log::Error(std::string("Background work stopped: ") + e.what());
    } catch (...) {
        Log::Error("Background work stopped: an unknown error");
    }
    return true;
}

// [SECTION] On a thread of its own

class ThreadedJob final : public Job {
  public:
    ThreadedJob(Executor::Slice slice, double delaySeconds) {
        try {
            thread_ =
                std::thread([this, slice = std::move(slice), delaySeconds] { Run(slice, delaySeconds); });
        } catch (const std::system_error&) {
            // No thread to be had: the work is done here and now.
            while (!RunSlice(slice)) {
            }
            done_.store(true, std::memory_order_release);
        }
    }
    ~ThreadedJob() override {
        {
            std::lock_guard lock(m_);
            stopped_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    bool done() const override { return done_.load(std::memory_order_acquire); }
    void Finish() override {
        {
            std::lock_guard lock(m_);
            go_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

  private:
    void Run(const Executor::Slice& slice, double delaySeconds) {
        LowerThisThreadsPriority();
        {
            std::unique_lock lock(m_);
            cv_.wait_for(lock, Seconds(delaySeconds), [this] { return go_ || stopped_; });
        }
        while (!Stopped() && !RunSlice(slice)) {
        }
        done_.store(true, std::memory_order_release);
    }
    bool Stopped() {
        std::lock_guard lock(m_);
        return stopped_;
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool go_ = false, stopped_ = false;
    std::atomic<bool> done_{false};
    std::thread thread_;  // last: the members above are there before it starts
};

// [SECTION] In slices on the main thread

class SlicedJob final : public Job {
  public:
    SlicedJob(Executor::Slice slice, SteadyClock::time_point due) : slice_(std::move(slice)), due_(due) {}
    bool done() const override { return done_; }
    void Finish() override {
        while (!done_) Step();
    }
    void Step() {
        if (done_) return;
        done_ = RunSlice(slice_);
        if (done_) slice_ = nullptr;  // what the work held goes now
    }
    SteadyClock::time_point due() const { return due_; }

  private:
    Executor::Slice slice_;
    SteadyClock::time_point due_;
    bool done_ = false;
};

}  // namespace

std::shared_ptr<Job> ThreadedExecutor::Start(Slice slice, double delaySeconds) {
    return std::make_shared<ThreadedJob>(std::move(slice), delaySeconds);
}

void ThreadedExecutor::CallApart(const std::function<void()>& fn) {
    try {
        std::thread(fn).join();
    } catch (const std::system_error&) {
        fn();  // no thread to be had
    }
}

// The jobs in the order they were started; a job whose handle was dropped is left out.
struct SlicedExecutor::Queue {
    mutable std::mutex m;
    std::deque<std::weak_ptr<SlicedJob>> jobs;

    // The oldest job that is due, dropping the ones done or let go on the way.
    std::shared_ptr<SlicedJob> NextDue(SteadyClock::time_point now) {
        std::lock_guard lock(m);
        for (auto it = jobs.begin(); it != jobs.end();) {
            std::shared_ptr<SlicedJob> job = it->lock();
            if (!job || job->done()) {
                it = jobs.erase(it);
                continue;
            }
            if (job->due() <= now) return job;
            ++it;
        }
        return nullptr;
    }
    size_t Live() const {
        std::lock_guard lock(m);
        size_t n = 0;
        for (const auto& weak : jobs)
            if (auto job = weak.lock(); job && !job->done()) ++n;
        return n;
    }
};

SlicedExecutor::SlicedExecutor() : queue_(std::make_shared<Queue>()) {}
SlicedExecutor::~SlicedExecutor() = default;

std::shared_ptr<Job> SlicedExecutor::Start(Slice slice, double delaySeconds) {
    auto job = std::make_shared<SlicedJob>(std::move(slice), SteadyClock::now() + Seconds(delaySeconds));
    std::lock_guard lock(queue_->m);
    queue_->jobs.push_back(job);
    return job;
}

bool SlicedExecutor::RunSlices(double seconds) {
    const auto start = SteadyClock::now();
    const auto budget = Seconds(seconds);
    for (auto now = start;; now = SteadyClock::now()) {
        std::shared_ptr<SlicedJob> job = queue_->NextDue(now);
        if (!job) break;
        job->Step();
        if (SteadyClock::now() - start >= budget) break;
    }
    return queue_->Live() > 0;
}

size_t SlicedExecutor::waiting() const {
    return queue_->Live();
}

namespace {
Executor* chosen = nullptr;
}

bool BuildHasThreads() {
#if defined(PLANKFALL_THREADS) && !PLANKFALL_THREADS
    return false;
#else
    return true;
#endif
}

Executor& Background() {
    if (chosen) return *chosen;
    if (BuildHasThreads()) {
        static ThreadedExecutor own;
        return own;
    }
    static SlicedExecutor own;
    return own;
}

void UseBackground(Executor* executor) {
    chosen = executor;
}

}  // namespace pf
