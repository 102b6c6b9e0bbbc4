// The headless driver's machine: what stays when the program restarts in place (the device's memory and
// network, the calendar clock), the commands that change it, show it or end the program (network, memory,
// clock, notifications, restart, kill), and the script loop that carries on across restarts with one line
// count.
#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/time/CalendarClock.h"

namespace pf {
class Engine;
class ScriptDriver;
}  // namespace pf

struct HeadlessMachine {
    std::optional<int> memoryMB;
    std::optional<bool> network;
    // The calendar clock's reading when the last run ended; the next run's clock goes on from there.
    std::optional<pf::LocalTime> calendarNow;
    std::optional<std::chrono::seconds> utcOffset;
    // Set by `restart`: the script loop returns so the program can be made again.
    bool restartRequested = false;

    // Applies the device settings and the clock kept so far to a new run's stand-ins.
    void ApplyTo(pf::Engine& engine) const;
    void RegisterCommands(pf::ScriptDriver& driver, pf::Engine& engine);
};

// Runs lines from `in` until the end, a stop (quit), a restart request or a bad line; `line` counts on
// across calls. Returns 0, or 2 after a message on standard error naming the bad line.
int RunScriptLines(pf::ScriptDriver& driver, HeadlessMachine& machine, std::istream& in,
                   const std::string& sourceName, int& line);
