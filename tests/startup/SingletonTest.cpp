// The long-lived services exist once: later copies remove themselves, and Instance makes one when asked
// before any exists.
#include "ads/AdmobAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "startup/Data.h"
#include "startup/SoundsManager.h"
#include "tests/startup/BootFixture.h"

namespace {

using SingletonTest = BootFixture;

TEST_F(SingletonTest, ACopyOnALaterScreenRemovesItselfAndTheFirstKeepsItsState) {
    Boot();
    Frames(1);
    Data& first = Data::Instance();
    first.admobConsentTest = true;
    ASSERT_EQ(&first.gameObject(), engine->Find("Data"));

    // The loading screen is up now; a second Data placed there goes away at creation.
    pf::GameObject& copy = engine->CreateObject("Data");
    Data& second = copy.AddComponent<Data>();
    EXPECT_TRUE(second.duplicate());
    EXPECT_TRUE(copy.destroyed());
    Frames(1);
    EXPECT_EQ(&Data::Instance(), &first);
    EXPECT_TRUE(first.admobConsentTest);
    EXPECT_EQ(CountSteps("GameQuality"), 1) << "the copy ran no start step";

    engine->LoadScreenNow(kGamePlayScreen);
    Frames(1);
    EXPECT_EQ(&Data::Instance(), &first) << "Data survives screen loads";
}

TEST_F(SingletonTest, InstanceBeforeAnyExistsMakesOneNamedAfterTheClass) {
    engine->LoadScreenNow(kGamePlayScreen);
    EXPECT_FALSE(Data::Exists());
    EXPECT_EQ(Data::Instance().gameObject().name(), "Data");
    EXPECT_EQ(MaxAdsManager::Instance().gameObject().name(), "MaxAdsManager");
    EXPECT_EQ(AdmobAdsManager::Instance().gameObject().name(), "AdmobAdsManager");
    EXPECT_EQ(&Data::Instance(), &Data::Instance());
    Data* made = &Data::Instance();
    engine->LoadScreenNow(kGamePlayScreen);
    EXPECT_EQ(&Data::Instance(), made) << "a made instance survives loads too";
    EXPECT_TRUE(device().neverSleeps());
}

}  // namespace
