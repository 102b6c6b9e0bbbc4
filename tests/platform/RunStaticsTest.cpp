// Program start again: a value registered with its reset goes back to its first value, with no list of
// the values anywhere; the game's services are forgotten the same way.
#include <gtest/gtest.h>

#include "ads/MaxAdsManager.h"
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "startup/RunReset.h"
#include "startup/SoundsManager.h"

namespace {

int counter = 7;
const bool kCounterReset = pf::RunStatics::Register([] { counter = 0; });

TEST(RunStatics, ResetAllPutsARegisteredValueBack) {
    counter = 3;
    pf::RunStatics::ResetAll();
    EXPECT_EQ(counter, 0);
}

TEST(RunStatics, ProgramStartAgainForgetsTheServicesAndTheirStatics) {
    {
        pf::Engine engine;
        SoundsManager::Instance();
        MaxAdsManager::Instance();
        MaxAdsManager::OnAdsLoaded = [] {};
        ResetRunStatics();
        EXPECT_FALSE(SoundsManager::Exists());
        EXPECT_FALSE(MaxAdsManager::Exists());
        EXPECT_FALSE(MaxAdsManager::OnAdsLoaded);
    }
    ResetRunStatics();
}

}  // namespace
