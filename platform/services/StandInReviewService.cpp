/*
 * Plays a store's review flow: a request yields a ticket, and launching with that ticket opens a
 * sheet that stays up until Submit or NotNow. Both of these end in CloseSheet, which completes the
 * operation LaunchReviewFlow handed out. Tickets, stars and the open flow are shared by these
 * calls, and the game loses focus while the sheet is up.
 */
#include "platform/services/StandInReviewService.h"

#include "platform/core/Background.h"
#include "platform/core/Log.h"
#include "platform/time/Clock.h"

namespace pf {

// A ticket request that answers once its due time has come, from a thread of its own as the store does.
// The answer is finished before the poll returns, so headless runs stay repeatable while the caller's
// hand-over across threads is exercised for real.
class StandInReviewService::Request : public ReviewOperation {
  public:
    // An empty `error` means success; otherwise `ticket` goes unused. The request keeps a
    // reference to the service, which must outlive its polling.
    Request(const StandInReviewService& service, double due, std::string error, std::string ticket)
        : service_(service), due_(due), error_(std::move(error)), ticket_(std::move(ticket)) {}

  protected:
    void Poll() override {
        // Time alone completes nothing, a poll has to find the moment reached: asked at 10.0 with
        // a delay of 0.5, a poll at 10.4 returns here and one at 10.5 answers.
        if (answered_ || service_.Now() + 1e-9 < due_) return;
        answered_ = true;
        Background().CallApart([this] {
            if (error_.empty())
                Complete("", ReviewTicket{ticket_});
            else
                Complete(error_);
        });
        nlohmann::json fields{{"ok", error_.empty()}};
        if (!error_.empty()) fields["error"] = error_;
        service_.trace_->Emit("review_request", fields);
    }

  private:
    const StandInReviewService& service_;
    double due_;
    std::string error_, ticket_;
    bool answered_ = false;
};

double StandInReviewService::Now() const {
    return clock_ ? clock_->realTime() : 0;
}

void StandInReviewService::Configure(const nlohmann::json& config) {
    if (!config.is_object()) {
        Log::Warning("Stand-in settings: \"review\" is not an object; ignored");
        return;
    }
    // Members are judged one by one: {"request": "fails", "requestSeconds": -1} turns failing on,
    // logs the second and leaves the delay alone.
    for (auto& [key, value] : config.items()) {
        if (key == "request" && value.is_string() && (value == "succeeds" || value == "fails")) {
            requestFails = value == "fails";
        } else if (key == "error" && value.is_string() && !value.get<std::string>().empty()) {
            // An empty text is refused because Request would take it for success.
            failureReason = value.get<std::string>();
        } else if (key == "requestSeconds" && value.is_number() && value.get<double>() >= 0 &&
                   value.get<double>() <= 3600) {
            requestSeconds = value.get<double>();
        } else if (key == "showsSheet" && value.is_boolean()) {
            showsSheet = value.get<bool>();
        } else {
            Log::Warning("Stand-in settings: review." + key + " refused (" + value.dump() + ")");
        }
    }
}

std::shared_ptr<ReviewOperation> StandInReviewService::RequestReviewFlow() {
    ++requests_;
    trace_->Emit("sdk_call", {{"sdk", "review"}, {"call", "RequestReviewFlow"}});
    std::string ticket = "review-ticket-" + std::to_string(requests_);
    // The ticket is good from here on, before the answer delivers it. Failed requests use up a
    // number too: if the first fails, the next ticket is review-ticket-2.
    if (!requestFails) tickets_.insert(ticket);
    auto op =
        std::make_shared<Request>(*this, Now() + requestSeconds, requestFails ? failureReason : "", ticket);
    op->IsDone();  // with no delay the answer is there before this returns
    return op;
}

std::shared_ptr<ReviewOperation> StandInReviewService::LaunchReviewFlow(const ReviewTicket& ticket) {
    trace_->Emit("sdk_call", {{"sdk", "review"}, {"call", "LaunchReviewFlow"}});
    auto flow = std::make_shared<ReviewOperation>();
    // Erased before the other checks, so a ticket is spent even when no sheet comes up.
    bool known = tickets_.erase(ticket.id) > 0;
    if (!known || !showsSheet || sheetOpen_) {
        // The store answers at once and shows nothing.
        trace_->Emit("review_flow", {{"sheet", false}});
        flow->Complete("");
        return flow;
    }
    sheetOpen_ = true;
    stars_ = 0;
    flow_ = flow;
    trace_->Emit("review_sheet", {{"action", "shown"}});
    // The store's sheet takes the focus from the game while it is up.
    lifecycle_.focusChanged.Raise(false);
    return flow;
}

void StandInReviewService::SetStars(int stars) {
    // 0 stands for no choice yet and cannot be set from here, so a choice can be changed but not
    // taken back.
    if (!sheetOpen_ || stars < 1 || stars > 5) return;
    stars_ = stars;
}

bool StandInReviewService::Submit() {
    if (!sheetOpen_ || stars_ == 0) return false;
    // Logged before CloseSheet, which resets stars_.
    log_.Write({{"service", "review"}, {"kind", "submitted"}, {"stars", stars_}});
    CloseSheet("submitted");
    return true;
}

void StandInReviewService::NotNow() {
    if (!sheetOpen_) return;
    log_.Write({{"service", "review"}, {"kind", "dismissed"}});
    CloseSheet("dismissed");
}

void StandInReviewService::CloseSheet(const std::string& action) {
    nlohmann::json fields{{"action", action}};
    if (action == "submitted") fields["stars"] = stars_;
    trace_->Emit("review_sheet", fields);
    sheetOpen_ = false;
    stars_ = 0;
    // The sheet's state is cleared and the flow taken out of the member before Complete, so code
    // reacting to the completion finds the sheet closed. The empty error is the same for both
    // answers: the caller cannot tell them apart.
    auto flow = std::move(flow_);
    flow_.reset();
    trace_->Emit("review_flow", {{"sheet", true}});
    if (flow) flow->Complete("");
    lifecycle_.focusChanged.Raise(true);
}

}  // namespace pf
