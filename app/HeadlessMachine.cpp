#include "app/HeadlessMachine.h"

#include <unistd.h>

#include <iostream>

#include "platform/device/StandInDevice.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/scene/Engine.h"
#include "platform/services/StandInNotifications.h"
#include "platform/time/StandInCalendarClock.h"
#include "screens/DeadEndWatch.h"

namespace {
pf::StandInDevice* Device(pf::Engine& engine) {
    return dynamic_cast<pf::StandInDevice*>(engine.services().device);
}
pf::StandInCalendarClock* Calendar(pf::Engine& engine) {
    return dynamic_cast<pf::StandInCalendarClock*>(engine.services().calendar);
}
void EmitClock(pf::Engine& engine) {
    pf::ICalendarClock& c = *engine.services().calendar;
    // The offset is asked for at the current UTC instant because it can change with the date. The
    // cast keeps whole minutes, so 19800 seconds are emitted as 330.
    engine.services().trace->Emit(
        "clock", {{"now", pf::FormatLocalTime(c.Now())},
                  {"utcOffsetMinutes",
                   std::chrono::duration_cast<std::chrono::minutes>(c.UtcOffset(c.UtcNow())).count()}});
}
}  // namespace

void HeadlessMachine::ApplyTo(pf::Engine& engine) const {
    pf::StandInDevice* d = Device(engine);
    if (d) {
        if (memoryMB) d->memoryMB = *memoryMB;
        // The condition tests whether a value is kept, not whether it is true: a kept false still
        // writes 0.
        if (network) d->networkOverride = *network ? 1 : 0;
    }
    if (pf::StandInCalendarClock* c = Calendar(engine)) {
        // The offset goes in first, so the kept local reading is set with that offset already in
        // force.
        if (utcOffset) c->SetUtcOffset(*utcOffset);
        if (calendarNow) c->Set(*calendarNow);
    }
}

void HeadlessMachine::RegisterCommands(pf::ScriptDriver& driver, pf::Engine& engine) {
    driver.Register("network", "network on|off", [this, &engine](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 1, "network on|off");
        network = pf::ScriptDriver::OnOff(a, 0, "network on|off");
        ApplyTo(engine);
        engine.services().trace->Emit("network", {{"reachable", *network}});
    });
    driver.Register("memory", "memory MB", [this, &engine](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 1, "memory MB");
        int mb = pf::ScriptDriver::Integer(a, 0, "memory MB");
        if (mb < 1 || mb > (1 << 24)) throw pf::ScriptError("memory MB: MB must be from 1 to 16777216");
        memoryMB = mb;
        ApplyTo(engine);
        engine.services().trace->Emit("memory", {{"megabytes", mb}});
    });
    const std::string clockUsage = "clock YYYY-MM-DDTHH:MM:SS|+SECONDS";
    // clockUsage is captured by copy: the local string is gone once RegisterCommands returns, and
    // the command runs later.
    driver.Register("clock", clockUsage, [&engine, clockUsage](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 1, clockUsage);
        pf::StandInCalendarClock* c = Calendar(engine);
        if (!c) throw pf::ScriptError("clock: this run reads the system's clock");
        if (!a[0].empty() && a[0][0] == '+') {
            double seconds = pf::ScriptDriver::Number({a[0].substr(1)}, 0, clockUsage);
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too.
            if (!(seconds >= 0 && seconds <= 1e9))
                throw pf::ScriptError(clockUsage + ": up to 1e9 seconds ahead");
            // Adding 0.5 before the truncating cast rounds to the nearest millisecond: +1.2346
            // gives 1234.6, then 1235.1, then 1235.
            c->Advance(std::chrono::milliseconds{static_cast<long long>(seconds * 1000 + 0.5)});
        } else {
            std::optional<pf::LocalTime> now = pf::ParseLocalTime(a[0]);
            if (!now) throw pf::ScriptError(clockUsage + ": not a date and time of day");
            c->Set(*now);
        }
        EmitClock(engine);
    });
    driver.Register("notifications", "notifications", [&engine](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 0, "notifications");
        auto* n = dynamic_cast<pf::StandInNotifications*>(engine.services().notifications);
        if (!n) throw pf::ScriptError("notifications: this run uses the system's notification service");
        const char* permission = n->permission() == pf::StandInNotifications::Permission::Granted  ? "granted"
                                 : n->permission() == pf::StandInNotifications::Permission::Denied ? "denied"
                                                                                                   : "ask";
        engine.services().trace->Emit("notifications", {{"list", n->List()}, {"permission", permission}});
    });
    driver.Register("restart", "restart", [this, &engine](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 0, "restart");
        // The calendar runs on while the program is made again.
        if (pf::StandInCalendarClock* c = Calendar(engine)) {
            calendarNow = c->Now();
            utcOffset = c->utcOffset();
        }
        engine.services().trace->Emit("restart");
        restartRequested = true;
    });
    driver.Register("kill", "kill", [&engine](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 0, "kill");
        engine.services().trace->Emit("killed");
        if (DeadEndWatch::Instance) DeadEndWatch::Instance->StopSearch();
        // The trace is the driver's output, not program state: it is flushed; nothing else is.
        std::cout.flush();
        std::cerr.flush();
        // _exit skips destructors and atexit handlers, so whatever the program would save on an
        // orderly exit stays unsaved. The status is still 0.
        _exit(0);
    });
}

int RunScriptLines(pf::ScriptDriver& driver, HeadlessMachine& machine, std::istream& in,
                   const std::string& sourceName, int& line) {
    std::string text;
    // getline comes last so that a stop or restart request ends the loop without consuming a line.
    // After a restart the next call, given the same stream, begins with the line that follows the
    // command.
    while (!driver.stopRequested() && !machine.restartRequested && std::getline(in, text)) {
        ++line;
        try {
            driver.RunLine(text);
        } catch (const pf::ScriptError& e) {
            std::cerr << sourceName << ":" << line << ": " << e.what() << "\n";
            return 2;
        }
    }
    return 0;
}
