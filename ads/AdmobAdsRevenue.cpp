// The network client's revenue reports: the two events of the event analytics service and the
// attribution record, for every paid impression of any of its formats.
#include "ads/AdmobAdsManager.h"
#include "ads/MaxAdsManager.h"

namespace {
// The paid value in currency units: the division is done in single precision, then widened.
double Revenue(const pf::AdValue& value) {
    return static_cast<double>(static_cast<float>(value.valueMicros) / 1000000.0f);
}
}  // namespace

void AdmobAdsManager::AdmobRevenueEvents(const std::string& adFormat, const std::string& unit,
                                         pf::AdValue value) {
    AdAnalytics::Parameters parameters = {
        {"ad_platform", false, "Admob", 0},  {"ad_source", false, "Simple Admob", 0},
        {"ad_unit_name", false, unit, 0},    {"ad_format", false, adFormat, 0},
        {"value", true, "", Revenue(value)}, {"currency", false, value.currencyCode, 0}};
    // Sent, like every event of that service, only while it is ready.
    if (auto* analytics = MaxAdsManager::analytics) analytics->RevenueEvents(parameters);
}

void AdmobAdsManager::AdmobRevenueRecord(const std::string& adSource, pf::AdValue value) {
    AdAnalytics::RevenueRecord record;
    record.source = "admob_sdk";
    record.revenue = Revenue(value);
    record.currency = value.currencyCode;
    record.network = adSource;
    if (auto* analytics = MaxAdsManager::analytics) analytics->TrackRevenue(record);
}
