#include "app/HeadlessMachine.h"

#include <unistd.h>

#include <iostream>

#include "platform/device/StandInDevice.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/scene/Engine.h"

namespace {
pf::StandInDevice* Device(pf::Engine& engine) {
    return dynamic_cast<pf::StandInDevice*>(engine.services().device);
}
}  // namespace

void HeadlessMachine::ApplyTo(pf::Engine& engine) const {
    pf::StandInDevice* d = Device(engine);
    if (!d) return;
    if (memoryMB) d->memoryMB = *memoryMB;
    if (network) d->networkOverride = *network ? 1 : 0;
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
    driver.Register("restart", "restart", [this, &engine](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 0, "restart");
        engine.services().trace->Emit("restart");
        restartRequested = true;
    });
    driver.Register("kill", "kill", [&engine](const pf::ScriptDriver::Args& a) {
        pf::ScriptDriver::Count(a, 0, "kill");
        engine.services().trace->Emit("killed");
        // The trace is the driver's output, not program state: it is flushed; nothing else is.
        std::cout.flush();
        std::cerr.flush();
        _exit(0);
    });
}

int RunScriptLines(pf::ScriptDriver& driver, HeadlessMachine& machine, std::istream& in,
                   const std::string& sourceName, int& line) {
    std::string text;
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
