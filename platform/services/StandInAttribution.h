// Attribution stand-in: every data-sharing record and ad revenue record goes to the event log and the
// trace ("attribution_sharing", "attribution_revenue") as the service would receive it.
#pragma once
#include "platform/core/Trace.h"
#include "platform/services/Attribution.h"
#include "platform/services/EventLog.h"

namespace pf {

class StandInAttribution : public IAttribution {
  public:
    StandInAttribution(Trace*& trace, EventLog& log) : trace_(trace), log_(log) {}
    void TrackThirdPartySharing(const ThirdPartySharing& sharing) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;

  private:
    void Report(const std::string& event, const nlohmann::json& fields);
    Trace*& trace_;
    EventLog& log_;
};

}  // namespace pf
