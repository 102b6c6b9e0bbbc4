// The notification service's file as found in the data folder at start: read for what can be read of it
// or kept aside with a log line, never a crash; what the service then keeps (after a delivery and a new
// notification) is written as a file that the next start reads back whole and unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzTrace.h"
#include "platform/services/StandInNotifications.h"
#include "platform/time/StandInCalendarClock.h"

namespace {

bool Same(const pf::StandInNotifications& a, const pf::StandInNotifications& b) {
    if (a.permission() != b.permission() || a.entries().size() != b.entries().size() ||
        a.channels().size() != b.channels().size())
        return false;
    for (const auto& [id, e] : a.entries()) {
        auto it = b.entries().find(id);
        if (it == b.entries().end()) return false;
        const auto& f = it->second;
        if (e.channel != f.channel || e.title != f.title || e.text != f.text || e.fire != f.fire ||
            e.fireUtc != f.fireUtc || e.delivered != f.delivered)
            return false;
    }
    for (const auto& [id, c] : a.channels()) {
        auto it = b.channels().find(id);
        if (it == b.channels().end() || it->second.name != c.name ||
            it->second.description != c.description || it->second.importance != c.importance)
            return false;
    }
    return true;
}

bool AnythingAside(const std::filesystem::path& dir) {
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pf::Trace& trace = fuzzsupport::StandaloneTrace();
    fuzzsupport::InstallTraceLog();
    static pf::Trace* tracePtr = &trace;
    static pf::StandInCalendarClock clock;
    static pf::ICalendarClock* calendar = &clock;
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                             ("plankfall-fuzz-notifications-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / pf::StandInNotifications::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), size);
    clock.Set(*pf::ParseLocalTime("2024-05-10T12:00:00"));

    pf::StandInNotifications first(tracePtr, calendar);
    first.SetFolder(dir.string());
    first.Poll();  // what fell due while the program was not running is delivered
    first.RegisterChannel({"channel_id_918273", "Notification Channel", "Generic notifications", 3});
    first.Send({"Title", "Text", *pf::ParseLocalTime("2024-05-10T12:24:00")}, 918273, "channel_id_918273");
    first.List();

    // The next start reads exactly what was kept, with nothing to put aside.
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            std::filesystem::remove(e.path());
    pf::StandInNotifications next(tracePtr, calendar);
    next.SetFolder(dir.string());
    fuzzsupport::Require(Same(first, next));
    fuzzsupport::Require(!AnythingAside(dir));
    return 0;
}
