#include "app/WindowMain.h"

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

WindowGame::WindowGame() = default;

WindowGame::~WindowGame() {
    Finish();
}

bool WindowGame::Start(const Options& options, const std::function<void(pf::Engine&)>& platform) {
#ifdef __GLIBC__
    // One heap for the main thread and one shared by every other: the start-up workers and the driver's
    // threads allocate little, and each heap of its own would keep what they freed resident for good.
    mallopt(M_ARENA_MAX, 2);
#endif
    options_ = std::make_unique<Options>(options);
    auto fail = [this](int status) {
        status_ = status;
        return false;
    };
    browser_ = std::make_unique<pf::SdlBrowser>();
    engine_ = std::make_unique<pf::Engine>(pf::EngineConfig{options.seed});
    pf::Engine& engine = *engine_;
    auto& services = engine.services();
    // The privacy-policy page opens in the system's browser (a page host sets a browser of its own).
    services.browser = browser_.get();
    // The trace as the headless driver writes it, for tests that drive the real window from outside.
    if (options.traceFile) {
        trace_.open(*options.traceFile, std::ios::trunc);
        if (!trace_) {
            pf::Log::Error("Cannot write the trace to " + *options.traceFile);
            return fail(2);
        }
        services.trace->SetWriter([this](const std::string& line) { trace_ << line << '\n' << std::flush; });
    }
    // Sound through the mixer; it stays silent (and says so) on a machine without an audio device. The
    // device is looked for after the first frame, which plays nothing.
    pf::AudioOptions sound;
    sound.openLater = true;
    audio_ = std::make_unique<pf::SdlAudio>(services.trace, pf::art::Clips(), sound);
    services.audio = audio_.get();
    // Dates come from the machine's own clock and time zone.
    services.ownCalendar = std::make_unique<pf::SystemCalendarClock>();
    services.calendar = services.ownCalendar.get();
    InstallPreferences(engine, options.dataDir ? *options.dataDir : pf::SdlPrefPath());
    if (platform) platform(engine);
    if (!ApplyStandIns(engine, options)) return fail(2);
    // The boot screen shows no level: the level files are read while the first frames are made.
    const bool levelsLater = options.startScreen.empty();
    levelsChecked_ = !levelsLater;
    if (!SetUpGame(engine, options, levelsLater)) return fail(1);
    if (!StartFirstScreen(engine, options)) return fail(2);
    window_ = std::make_unique<pf::WindowOptions>();
    pf::WindowOptions& window = *window_;
    window.icon = pf::art::WindowIcon();
    window.maxFrames = options.windowFrames;
    window.stampFirstPresent = options.stampFirstFrame;
#ifdef __EMSCRIPTEN__
    // The canvas keeps its picture: a frame that would draw the same one is not drawn.
    window.redrawUnchanged = false;
#endif
    if (options.playFromMenu) {
        window.afterFrame = [pressed = false](pf::Engine& e, int) mutable {
            if (pressed || e.currentScreenName() != "GamePlay") return;
            if (pf::Button* play = pf::FindButton(e, "PlayButton"); play && play->isActiveAndEnabled()) {
                play->Click();
                pressed = true;
            }
        };
    }
    window.afterFirstPresent = [this](pf::Engine&) {
        audio_->Open();
        return true;
    };
    loop_ = std::make_unique<pf::WindowLoop>(engine, pf::art::Sprites(), window);
    return loop_->Open();
}

bool WindowGame::Frame() {
    if (finished_ || !loop_ || !loop_->Step()) return false;
    // The level files read beside the first frames are looked at once they are in, without waiting for
    // them: bad content ends the run.
    if (!levelsChecked_ && LevelsReady()) {
        levelsChecked_ = true;
        if (!FinishLevels()) {
            status_ = 1;
            return false;
        }
    }
    return true;
}

void WindowGame::WaitForNextFrame() const {
    if (loop_) loop_->WaitForNextFrame();
}

int WindowGame::Finish() {
    if (finished_) return status_;
    finished_ = true;
    if (loop_) {
        const int loopStatus = loop_->Close();
        if (status_ == 0) status_ = loopStatus;
        loop_.reset();
    }
    // The loop ended before the level files were looked at (before its first present, or right after).
    if (!levelsChecked_ && engine_) {
        levelsChecked_ = true;
        if (!FinishLevels() && status_ == 0) status_ = 1;
    }
    // The quit moment has been raised by the loop; the engine no longer plays through the audio, which
    // closes its device first.
    if (engine_) engine_->services().audio = engine_->services().ownAudio.get();
    audio_.reset();
    engine_.reset();
    return status_;
}

int RunWindowed(const Options& options) {
    WindowGame game;
    if (game.Start(options)) {
        while (game.Frame()) game.WaitForNextFrame();
    }
    return game.Finish();
}
