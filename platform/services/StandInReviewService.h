// Review service stand-in. A ticket request answers after `requestSeconds` of the followed clock's real
// time (at once with 0), from a thread of its own, with a ticket or with `error` when set to fail. A flow
// started with a good ticket opens the review sheet, which a sheet view draws (StandInReviewSheet) and
// the player answers with stars and Submit, or Not now; the flow completes when the sheet closes. With
// `showsSheet` false (the store's quota is spent) the flow completes at once and shows nothing, as the
// real store may. A ticket serves one flow; an unknown or used one completes the flow at once.
// Every call and answer goes to the trace, the player's answer to the event log as well.
//   Configure({"request": "succeeds" | "fails", "error": "...", "requestSeconds": 0.5,
//              "showsSheet": true})
// Main thread, except the completions (main thread too in a build without threads).
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/lifecycle/Lifecycle.h"
#include "platform/services/EventLog.h"
#include "platform/services/ReviewService.h"

namespace pf {

class Clock;

class StandInReviewService : public IReviewService {
  public:
    StandInReviewService(Trace*& trace, EventLog& log, Lifecycle& lifecycle)
        : trace_(trace), log_(log), lifecycle_(lifecycle) {}
    // The frames whose real time the request's delay counts (none: requests answer at once).
    void Follow(const Clock* clock) { clock_ = clock; }
    // A refused member is logged and keeps its value.
    void Configure(const nlohmann::json& config);

    bool requestFails = false;
    std::string failureReason = "The review service is not available";
    double requestSeconds = 0;
    bool showsSheet = true;

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket) override;

    // The sheet, for the view that draws it and the player's answers.
    bool sheetOpen() const { return sheetOpen_; }
    int stars() const { return stars_; }
    void SetStars(int stars);
    // Sends the chosen stars (refused with none chosen) and closes the sheet.
    bool Submit();
    void NotNow();
    int requests() const { return requests_; }

  private:
    class Request;
    double Now() const;
    void CloseSheet(const std::string& action);

    Trace*& trace_;
    EventLog& log_;
    Lifecycle& lifecycle_;
    const Clock* clock_ = nullptr;
    int requests_ = 0;
    std::set<std::string> tickets_;  // issued and not used yet
    bool sheetOpen_ = false;
    int stars_ = 0;
    std::shared_ptr<ReviewOperation> flow_;  // the flow the open sheet belongs to
};

}  // namespace pf
