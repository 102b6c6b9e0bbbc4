// The device performance profile of Data: memory class, graphics quality, low-memory response.
#include "platform/scene/Engine.h"
#include "startup/Data.h"

// The position in the array is the memory class from RamIndex, so the order and the count must
// match its results 0 to 5.
std::array<Data::PerformanceData, 6> Data::Profiles() {
    return {PerformanceData(0, 30), PerformanceData(1, 30), PerformanceData(2, 30),
            PerformanceData(2, 30), PerformanceData(3, 60), PerformanceData(3, 60)};
}

// Upper bounds are inclusive: 4096 MB is class 3 (quality 2, 30 frames), 4097 MB is class 4
// (quality 3, 60 frames).
int Data::RamIndex(int m) {
    if (m <= 1024) return 0;
    if (m <= 2048) return 1;
    if (m <= 3072) return 2;
    if (m <= 4096) return 3;
    if (m <= 6144) return 4;
    return 5;
}

int Data::RamIndex() const {
    return RamIndex(engine().services().device->systemMemoryMB());
}

// The profile must be stored first, because SetQuality reads it from CurrentProfile. Start later
// sets kTargetFrameRate, which replaces the profile's frame rate on the device.
void Data::GameQuality() {
    Step("GameQuality");
    CurrentProfile = Profiles()[RamIndex()];
    SetQuality();
}

void Data::SetQuality() {
    pf::IDevice& device = *engine().services().device;
    device.SetQualityLevel(CurrentProfile.QualityIndex);
    device.SetTargetFrameRate(CurrentProfile.TargetFrameRate);
}

void Data::OnEnable() {
    lowMemorySubscription_ =
        engine().services().lifecycle.lowMemory.Subscribe([this] { Optimize_OnLowMemory(); });
}

void Data::OnDisable() {
    engine().services().lifecycle.lowMemory.Unsubscribe(lowMemorySubscription_);
    lowMemorySubscription_ = 0;
}

void Data::Optimize_OnLowMemory() {
    Step("Optimize_OnLowMemory");
    pf::IResourceCache* cache = engine().services().resources;
    if (!cache) return;
    cache->UnloadUnused();
    cache->CollectGarbage();
}
