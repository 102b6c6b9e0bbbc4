// The app store's in-app review service: a request for a review ticket, then the review flow started
// with that ticket. Each call answers later through an operation that the caller polls once per frame
// (the store's own interface works that way); the flow's end says nothing about what the player did,
// and the store may show no sheet at all.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace pf {

// What the store hands out for one review flow; meaningful only to the service that issued it.
struct ReviewTicket {
    std::string id;
};

// One asynchronous call: completes once, from any thread, as a success (with the ticket, for a request)
// or a failure with the store's reason. Polled from the main thread.
class ReviewOperation {
  public:
    virtual ~ReviewOperation() = default;
    // Whether it has completed; a stand-in moves its own time on here.
    bool IsDone() {
        Poll();
        return done_.load(std::memory_order_acquire);
    }
    // After IsDone: the reason of a failure ("" after a success).
    std::string error() const {
        std::lock_guard lock(m_);
        return error_;
    }
    bool failed() const { return !error().empty(); }
    // After a successful request: the ticket for LaunchReviewFlow.
    std::optional<ReviewTicket> ticket() const {
        std::lock_guard lock(m_);
        return ticket_;
    }

    // Any thread; only the first completion counts. An empty `error` is a success.
    void Complete(std::string error, std::optional<ReviewTicket> ticket = std::nullopt) {
        std::lock_guard lock(m_);
        if (done_.load(std::memory_order_relaxed)) return;
        error_ = error.empty() ? "" : std::move(error);
        ticket_ = error_.empty() ? std::move(ticket) : std::nullopt;
        done_.store(true, std::memory_order_release);
    }

  protected:
    virtual void Poll() {}

  private:
    mutable std::mutex m_;
    std::atomic<bool> done_{false};
    std::string error_;
    std::optional<ReviewTicket> ticket_;
};

class IReviewService {
  public:
    virtual ~IReviewService() = default;
    // Asks the store for a review ticket.
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    // Starts the review flow with a ticket of RequestReviewFlow; completes when the store is done with it.
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket) = 0;
};

}  // namespace pf
