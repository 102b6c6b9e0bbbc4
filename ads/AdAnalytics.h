// Where the ad clients send their analytics reports. The ads sit below the game's analytics (GameEvents,
// which waits for Data::firebaseLoaded), so they report through this interface, which the composition
// root wires at program start (MaxAdsManager::analytics). The operations keep the names they have in
// GameEvents. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/services/Analytics.h"

class AdAnalytics {
  public:
    // The design analytics service's codes of ad events.
    using AdAction = pf::AdAction;
    using AdType = pf::AdType;
    // One parameter of a revenue event: a text or a number.
    struct Parameter {
        std::string name;
        bool isNumber = false;
        std::string text;
        double number = 0;
    };
    using Parameters = std::vector<Parameter>;
    // The attribution service's record of one paid impression; unit and placement only when set.
    struct RevenueRecord {
        std::string source;
        double revenue = 0;
        std::string currency;
        std::string network;
        bool hasUnit = false, hasPlacement = false;
        std::string unit, placement;
    };

    virtual ~AdAnalytics() = default;
    // An event of the event analytics service (sent only while it is ready).
    virtual void Event(const std::string& name, const std::string& parameter, const std::string& value) = 0;
    // An ad event of the design analytics service.
    virtual void AdEvent(AdAction action, AdType type, const std::string& sdkName,
                         const std::string& placement) = 0;
    // A design event of the design analytics service (always sent).
    virtual void DesignEvent(const std::string& text) = 0;
    // "ad_impression" then "paid_ad_impression", each with the parameters in order (only while the event
    // analytics service is ready).
    virtual void RevenueEvents(const Parameters& parameters) = 0;
    // The attribution record of a paid impression.
    virtual void TrackRevenue(const RevenueRecord& record) = 0;
};
