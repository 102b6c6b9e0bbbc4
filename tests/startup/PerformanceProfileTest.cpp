// The device performance profile: memory classes at their boundaries, the quality level they apply, and
// the low-memory response that runs only while Data is active.
#include "startup/Data.h"
#include "tests/startup/BootFixture.h"

namespace {

// Checks which performance profile the boot picks for a given amount of memory and how Data
// answers the low-memory event. The memory is set before Boot, because the choice has been made by
// the end of the first frame. The second test raises the event with Data active, inactive and
// active again, and looks at which resources stay loaded.
struct MemoryCase {
    int megabytes;
    int ramIndex;
    int quality;
};

class MemoryClass : public BootFixture, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryClass, ChoosesTheProfileOfItsClass) {
    device().memoryMB = GetParam().megabytes;
    Boot();
    Frames(1);
    Data& data = Data::Instance();
    EXPECT_EQ(data.RamIndex(), GetParam().ramIndex);
    EXPECT_EQ(Data::CurrentProfile, Data::Profiles()[GetParam().ramIndex]);
    EXPECT_EQ(device().qualityLevel(), GetParam().quality);
}

// Rows sit on both sides of each limit: 1024 is still class 0 and 1025 is class 1. Classes 2 and 3
// share quality 2, and 4 and 5 share quality 3, so the index is checked separately.
INSTANTIATE_TEST_SUITE_P(Boundaries, MemoryClass,
                         ::testing::Values(MemoryCase{512, 0, 0}, MemoryCase{1024, 0, 0},
                                           MemoryCase{1025, 1, 1}, MemoryCase{2048, 1, 1},
                                           MemoryCase{2049, 2, 2}, MemoryCase{3072, 2, 2},
                                           MemoryCase{3073, 3, 2}, MemoryCase{4096, 3, 2},
                                           MemoryCase{4097, 4, 3}, MemoryCase{6144, 4, 3},
                                           MemoryCase{6145, 5, 3}, MemoryCase{8192, 5, 3}));

using LowMemory = BootFixture;

TEST_F(LowMemory, FreesWhatNothingHoldsOnlyWhileDataIsActive) {
    Boot();
    Frames(1);
    // bg/0 keeps its holder while music is released again, so only music may be freed.
    resources().Acquire("bg/0", 1 << 20);
    resources().Acquire("music", 1 << 16);
    resources().Release("music");
    auto& lowMemory = engine->services().lifecycle.lowMemory;

    lowMemory.Raise();
    EXPECT_TRUE(resources().loaded("bg/0"));
    EXPECT_FALSE(resources().loaded("music"));
    EXPECT_EQ(Events("resources_unloaded").size(), 1u);
    EXPECT_EQ(Events("garbage_collected").size(), 1u);

    resources().Acquire("clickClip");
    resources().Release("clickClip");
    Data::Instance().gameObject().SetActive(false);
    lowMemory.Raise();
    EXPECT_TRUE(resources().loaded("clickClip")) << "an inactive Data does nothing";
    EXPECT_EQ(CountSteps("Optimize_OnLowMemory"), 1);

    Data::Instance().gameObject().SetActive(true);
    lowMemory.Raise();
    EXPECT_FALSE(resources().loaded("clickClip"));
    // A handler subscribed twice would bring the count to 3.
    EXPECT_EQ(CountSteps("Optimize_OnLowMemory"), 2) << "subscribed once again, not twice";
}

}  // namespace
