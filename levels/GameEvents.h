// The game's reports to the two analytics services. Events to the event analytics service are sent
// only while Data::firebaseLoaded holds; design and progression events always. Main thread only.
#pragma once
#include <string>

#include "ads/AdAnalytics.h"
#include "platform/services/Analytics.h"

namespace GameEvents {

void Event(const std::string& name, const std::string& parameter, const std::string& value);
void Event(const std::string& name, const std::string& parameter, long long value);
void Design(const std::string& text);
void Progression(pf::ProgressionStatus status, const std::string& text);

// These reports as the ad clients' analytics.
AdAnalytics& ForAds();

}  // namespace GameEvents
