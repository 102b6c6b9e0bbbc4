// The remote configuration as the game applies it: the input is the active configuration, NUL-separated
// key and value after key and value. Every key is written into the record or refused with a log line,
// never a crash; the reminders are scheduled from what was applied, and the record saved after it reads
// back whole and equal.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "daily/NotificationManager.h"
#include "fuzz/FuzzTrace.h"
#include "platform/lifecycle/Lifecycle.h"
#include "platform/scene/Engine.h"
#include "platform/services/RemoteConfig.h"
#include "platform/storage/MemoryPreferences.h"
#include "startup/FirebaseRemote.h"
#include "state/GameConstants.h"
#include "state/GameConstantsJson.h"
#include "state/SaveDataProgress.h"

namespace {

// A service whose fetch has ended and been activated with the values of the input.
struct ActiveValues : pf::IRemoteConfig {
    std::map<std::string, std::string> values;
    void CheckAndFixDependenciesAsync(std::function<void(pf::DependencyStatus)> done) override {
        done(pf::DependencyStatus::Available);
    }
    void FetchAsync(std::chrono::seconds, std::function<void()> done) override { done(); }
    pf::FetchStatus LastFetchStatus() const override { return pf::FetchStatus::Success; }
    pf::FetchFailureReason LastFetchFailureReason() const override { return pf::FetchFailureReason::Error; }
    void ActivateAsync(std::function<void(bool)> done) override { done(true); }
    pf::ConfigValue GetValue(const std::string& key) const override {
        auto it = values.find(key);
        return pf::ConfigValue(it == values.end() ? std::string() : it->second);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pf::Engine engine;
    static pf::TraceLog log(*engine.services().trace);
    static ActiveValues remote;
    static bool quiet = [] {
        engine.services().trace->SetWriter(
            [](const std::string& line) { fuzzsupport::traceBytes += line.size(); });
        pf::Log::SetQuiet(true);
        engine.services().remoteConfig = &remote;
        return true;
    }();
    (void)quiet;
    remote.values.clear();
    std::string key, piece;
    bool inValue = false;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != 0) {
            piece += static_cast<char>(data[i]);
            continue;
        }
        if (inValue)
            remote.values[key] = piece;
        else
            key = piece;
        inValue = !inValue;
        piece.clear();
    }

    pf::MemoryPreferences store;
    pf::Lifecycle life;
    SaveDataProgress::ResetRun();
    GameConstants::ResetInstance();
    SaveDataProgress::Bind(store, life);
    SaveDataProgress::LoadData();
    FirebaseRemote::Instance().SetRecievedData();
    NotificationManager::Instance().ScheduleLocalNotification();

    life.quitting.Raise();
    GameConstants back;
    std::string error;
    std::vector<std::string> skipped;
    fuzzsupport::Require(
        GameConstantsFromText(store.GetString(SaveDataProgress::kKey), back, error, &skipped));
    fuzzsupport::Require(skipped.empty());
    fuzzsupport::Require(back == GameConstants::Instance());
    SaveDataProgress::ResetRun();
    return 0;
}
