// Where the ad clients send their analytics reports. The ads sit below the game's analytics (GameEvents,
// which waits for Data::firebaseLoaded), so they report through this interface, which the composition
// root wires at program start (MaxAdsManager::analytics). The operation keeps the name it has in
// GameEvents.
#pragma once
#include <string>

class AdAnalytics {
  public:
    virtual ~AdAnalytics() = default;
    virtual void Event(const std::string& name, const std::string& parameter, const std::string& value) = 0;
};
