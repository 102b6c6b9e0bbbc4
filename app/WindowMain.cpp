#include "app/WindowMain.h"

#include <fstream>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/GameSetup.h"
#include "app/StandIns.h"
#include "art/ArtSources.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBrowser.h"
#include "platform/sdl/SdlPrefPath.h"
#include "platform/sdl/SdlWindowApp.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiInput.h"

int RunWindowed(const Options& options) {
#ifdef __GLIBC__
    // One heap for the main thread and one shared by every other: the start-up workers and the driver's
    // threads allocate little, and each heap of its own would keep what they freed resident for good.
    mallopt(M_ARENA_MAX, 2);
#endif
    // Made before the engine, so it outlives every line the engine writes.
    std::ofstream trace;
    pf::SdlBrowser browser;
    pf::Engine engine({options.seed});
    auto& services = engine.services();
    // The privacy-policy page opens in the system's browser.
    services.browser = &browser;
    // The trace as the headless driver writes it, for tests that drive the real window from outside.
    if (options.traceFile) {
        trace.open(*options.traceFile, std::ios::trunc);
        if (!trace) {
            pf::Log::Error("Cannot write the trace to " + *options.traceFile);
            return 2;
        }
        services.trace->SetWriter([&trace](const std::string& line) { trace << line << '\n' << std::flush; });
    }
    // Sound through the mixer; it stays silent (and says so) on a machine without an audio device. The
    // device is looked for after the first frame, which plays nothing.
    pf::AudioOptions sound;
    sound.openLater = true;
    auto audio = std::make_unique<pf::SdlAudio>(services.trace, pf::art::Clips(), sound);
    services.audio = audio.get();
    // Dates come from the machine's own clock and time zone.
    services.ownCalendar = std::make_unique<pf::SystemCalendarClock>();
    services.calendar = services.ownCalendar.get();
    InstallPreferences(engine, options.dataDir ? *options.dataDir : pf::SdlPrefPath());
    if (!ApplyStandIns(engine, options)) return 2;
    // The boot screen shows no level: the level files are read while the first frame is made.
    const bool levelsLater = options.startScreen.empty();
    if (!SetUpGame(engine, options, levelsLater)) return 1;
    if (!StartFirstScreen(engine, options)) return 2;
    pf::WindowOptions window;
    window.icon = pf::art::WindowIcon();
    window.maxFrames = options.windowFrames;
    window.stampFirstPresent = options.stampFirstFrame;
    if (options.playFromMenu) {
        window.afterFrame = [pressed = false](pf::Engine& e, int) mutable {
            if (pressed || e.currentScreenName() != "GamePlay") return;
            if (pf::Button* play = pf::FindButton(e, "PlayButton"); play && play->isActiveAndEnabled()) {
                play->Click();
                pressed = true;
            }
        };
    }
    window.afterFirstPresent = [&audio](pf::Engine&) {
        audio->Open();
        return FinishLevels();
    };
    int status = pf::RunWindow(engine, pf::art::Sprites(), window);
    if (!FinishLevels()) status = 1;  // the loop ended before its first present
    // The quit moment has been raised by the loop; the engine goes before the audio it plays through.
    services.audio = services.ownAudio.get();
    return status;
}
