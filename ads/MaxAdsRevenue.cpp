// The mediation client's revenue reports: the two events of the event analytics service and the
// attribution record, for every paid impression of any format.
#include "ads/MaxAdsManager.h"
#include "state/GameConstants.h"

void MaxAdsManager::FirebaseMaxRevenue(const pf::AdInfo& info) {
    // Impressions served through the network's own mediation adapter may be left out by a remote switch.
    if (info.networkName.find("AdMob") != std::string::npos && !GameConstants::Instance().MaxAdmobImpression)
        return;
    AdAnalytics::Parameters parameters = {{"ad_platform", false, "AppLovin", 0},
                                          {"ad_source", false, info.networkName, 0},
                                          {"ad_unit_name", false, info.adUnitIdentifier, 0},
                                          {"ad_format", false, info.adFormat, 0},
                                          {"value", true, "", info.revenue},
                                          {"currency", false, "USD", 0}};
    if (analytics) analytics->RevenueEvents(parameters);
}

void MaxAdsManager::TrackAdjustEvent(const pf::AdInfo& info) {
    AdAnalytics::RevenueRecord record;
    record.source = "applovin_max_sdk";
    record.revenue = info.revenue;
    record.currency = "USD";
    record.network = info.networkName;
    record.unit = info.adFormat + "_" + info.adUnitIdentifier;
    record.hasUnit = true;
    record.placement = info.placement;
    record.hasPlacement = true;
    if (analytics) analytics->TrackRevenue(record);
}
