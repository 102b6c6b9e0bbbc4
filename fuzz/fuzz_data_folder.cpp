// The data folder as a start finds it: each NUL-separated piece of the input is one of its files, in the
// order of kFiles (an empty piece: no such file). Every file loads, falls back to its backup, or is kept
// aside with a log line, never a crash; the reminders are scheduled from the record loaded, the record is
// saved after it, and the next start reads back that record from the main file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "daily/NotificationManager.h"
#include "fuzz/FuzzTrace.h"
#include "platform/scene/Engine.h"
#include "platform/services/EventLog.h"
#include "platform/services/StandInNotifications.h"
#include "platform/storage/FilePreferences.h"
#include "state/GameConstants.h"
#include "state/GameConstantsJson.h"
#include "state/SaveDataProgress.h"

namespace {

const char* const kFiles[] = {"prefs.json",
                              "prefs.json.bak",
                              "default_prefs.json",
                              "prefs.json.tmp",
                              pf::StandInNotifications::kFileName,
                              pf::EventLog::kFileName};

// Durability is not what is fuzzed: skipping fsync lets many more folders be read per second.
struct NoSync : pf::FileCalls {
    int Fsync(int) override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pf::Engine engine;
    static pf::TraceLog log(*engine.services().trace);
    static NoSync calls;
    static bool quiet = [] {
        engine.services().trace->SetWriter(
            [](const std::string& line) { fuzzsupport::traceBytes += line.size(); });
        pf::Log::SetQuiet(true);
        return true;
    }();
    (void)quiet;
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plankfall-fuzz-folder-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    size_t file = 0, start = 0;
    for (size_t i = 0; i <= size && file < std::size(kFiles); ++i) {
        if (i < size && data[i] != 0) continue;
        if (i > start)
            std::ofstream(dir / kFiles[file], std::ios::binary)
                .write(reinterpret_cast<const char*>(data + start), static_cast<std::streamsize>(i - start));
        ++file;
        start = i + 1;
    }

    // As the program opens its data folder (InstallPreferences), with the fsyncs skipped.
    pf::Services& services = engine.services();
    services.SetDataDir(dir.string());
    services.ownPrefs =
        std::make_unique<pf::FilePreferences>(dir, pf::FilePreferencesOptions{.calls = &calls});
    services.prefs = services.ownPrefs.get();
    services.ownDefaultPrefs = std::make_unique<pf::FilePreferences>(
        dir, pf::FilePreferencesOptions{.fileName = "default_prefs.json", .calls = &calls});
    services.defaultPrefs = services.ownDefaultPrefs.get();
    pf::Lifecycle life;
    SaveDataProgress::ResetRun();
    GameConstants::ResetInstance();
    SaveDataProgress::Bind(*services.prefs, life);
    SaveDataProgress::LoadData();
    // The start's first steps on these files: the reminders scheduled from the record just loaded, what
    // fell due meanwhile delivered, a line of the event log.
    NotificationManager::Instance().ScheduleLocalNotification();
    services.Poll();
    services.eventLog.Write({{"service", "fuzz"}, {"call", "start"}});

    fuzzsupport::Require(SaveDataProgress::SaveData());
    pf::FilePreferences next(dir, {.calls = &calls});
    fuzzsupport::Require(next.loadedFrom() == pf::FilePreferences::Source::Main);
    GameConstants back;
    std::string error;
    fuzzsupport::Require(GameConstantsFromText(next.GetString(SaveDataProgress::kKey), back, error));
    fuzzsupport::Require(back == GameConstants::Instance());
    SaveDataProgress::ResetRun();
    return 0;
}
