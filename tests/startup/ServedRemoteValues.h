// The remote configuration served in the tests: every one of the nineteen keys, each with a value unlike
// its default (the version is not the stand-in device's).
#pragma once
#include <map>
#include <string>

namespace pftest {

inline const std::map<std::string, std::string> kServedRemoteValues = {
    {"MaxMemoryLimit", "2048"},
    {"Show_Max_Ads", "true"},
    {"canShowAdmobeAds", "1"},
    {"Show_Ads_With_Version", "1"},
    {"Version_Number", "9.9.9"},
    {"MaxAdmob_Impression", "0"},
    {"LevelPerAd", "3"},
    {"InterStartLevel", "5"},
    {"Mrec_Ads", "0"},
    {"Idle_Wait_Time", "45"},
    {"Cash_Per_Level", "7"},
    {"Loading_Time", "0.3"},
    {"WarningZone", "20"},
    {"Notify_Title", "Come back!"},
    {"Notify_Desc", "New planks are waiting."},
    {"Notify_Time", "90"},
    {"DogLevelAt", "6"},
    {"Ad_Ticket_In_Shop", "5"},
    {"RateUsAt", "8"},
};

}  // namespace pftest
