// SDL events become taps, the back key and lifecycle signals; the window loop runs frames, letterboxes
// taps into the layout and ends on quit or on the game's own quit request.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/scene/Engine.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlWindowApp.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace pf;

namespace {

// Records every lifecycle signal as text.
struct LifeLog {
    std::vector<std::string> seen;
    // The handlers hold a pointer to this object, so it must not be copied or moved once it has
    // subscribed. It has to be created before the events are sent, or their signals go unrecorded.
    explicit LifeLog(Lifecycle& l) {
        l.focusChanged.Subscribe([this](bool on) { seen.push_back(on ? "focus" : "unfocus"); });
        l.pause.Subscribe([this](bool on) { seen.push_back(on ? "pause" : "resume"); });
        l.willEnterBackground.Subscribe([this] { seen.emplace_back("willEnterBackground"); });
        l.lowMemory.Subscribe([this] { seen.push_back("lowMemory"); });
        l.quitting.Subscribe([this] { seen.push_back("quitting"); });
        l.unloading.Subscribe([this] { seen.push_back("unloading"); });
    }
};

// The window id stays 0 here; a test that sends the click through a real window fills it in. The
// default `which` is an ordinary mouse, different from the id SDL gives to mouse events it makes
// from touches.
SDL_Event MouseDown(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event FingerDown(float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = touch;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Only the scancode is filled in and the key symbol stays 0, so these events work only with a
// handler that goes by the scancode.
SDL_Event Key(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

}  // namespace

TEST(SdlEvents, PointerAndKeysBecomeTapsAndTheBackKey) {
    struct Case {
        const char* what;
        SDL_Event event;
        std::optional<Vec2> tap;
        bool back;
    };
    // SDL can report one touch as a finger and again as a mouse click, and one click also as a
    // touch; the copies must give no tap, or a single press would count twice. The finger at (0.5,
    // 0.25) lands at 0.5 * 720 = 360 and 0.25 * 1280 = 320. A repeat of a held Escape is ignored
    // so that holding it goes back one step only.
    const Case cases[] = {
        {"left click", MouseDown(100, 200), Vec2{100, 200}, false},
        {"right click", MouseDown(100, 200, SDL_BUTTON_RIGHT), std::nullopt, false},
        {"mouse made from a touch", MouseDown(100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), std::nullopt,
         false},
        {"finger", FingerDown(0.5f, 0.25f), Vec2{360, 320}, false},
        {"touch made from the mouse", FingerDown(0.5f, 0.25f, SDL_MOUSE_TOUCHID), std::nullopt, false},
        {"escape", Key(SDL_SCANCODE_ESCAPE), std::nullopt, true},
        {"android back", Key(SDL_SCANCODE_AC_BACK), std::nullopt, true},
        {"held escape repeating", Key(SDL_SCANCODE_ESCAPE, 1), std::nullopt, false},
        {"another key", Key(SDL_SCANCODE_SPACE), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        WindowEventState state;
        HandleSdlEvent(c.event, engine, state);
        // The event goes in before the frame begins, and the tap and the back key are then read as
        // that frame's input.
        engine.input().BeginFrame();
        EXPECT_EQ(engine.input().tapThisFrame(), c.tap.has_value());
        if (c.tap) {
            EXPECT_EQ(engine.input().mousePosition(), *c.tap);
        }
        EXPECT_EQ(engine.input().backKeyDown(), c.back);
        // Escape and the back key leave the loop running; what they do is up to the game.
        EXPECT_FALSE(state.quit);
    }
}

TEST(SdlEvents, WindowAndAppEventsRaiseTheLifecycleSignals) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::string> seen;
        bool quit;
    };
    // A new state has reported no focus yet, so the first gain counts and only the second is
    // dropped. Of the four background and foreground events, one adds no signal of its own.
    // SDL_QUIT and SDL_APP_TERMINATING share a single quitting signal, whichever comes first.
    const Case cases[] = {
        {"focus lost then gained",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"unfocus", "focus"},
         false},
        {"repeated focus is reported once",
         {Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"focus"},
         false},
        {"going to the background and back",
         {Plain(SDL_APP_WILLENTERBACKGROUND), Plain(SDL_APP_DIDENTERBACKGROUND),
          Plain(SDL_APP_WILLENTERFOREGROUND), Plain(SDL_APP_DIDENTERFOREGROUND)},
         {"willEnterBackground", "pause", "resume"},
         false},
        {"low memory", {Plain(SDL_APP_LOWMEMORY)}, {"lowMemory"}, false},
        {"quit, once however often asked",
         {Plain(SDL_QUIT), Plain(SDL_QUIT), Plain(SDL_APP_TERMINATING)},
         {"quitting"},
         true},
        {"a resize is only noted", {Window(SDL_WINDOWEVENT_SIZE_CHANGED)}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        LifeLog log(engine.services().lifecycle);
        WindowEventState state;
        // All events of a case go to the same engine and state; with fresh ones a second focus
        // gain or quit would look like a first.
        for (const SDL_Event& e : c.events) HandleSdlEvent(e, engine, state);
        EXPECT_EQ(log.seen, c.seen);
        EXPECT_EQ(state.quit, c.quit);
    }
}

namespace {

// SDL has no lookup by title, so this tries the ids, which start at 1. Ids without a window give
// null and are skipped.
SDL_Window* FindWindow(const std::string& title) {
    for (Uint32 id = 1; id < 200; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && title == SDL_GetWindowTitle(w)) return w;
    return nullptr;
}

}  // namespace

TEST(RunWindow, RunsFramesLetterboxesTapsAndEndsOnQuit) {
    sdltest::UseDummyDrivers();
    Engine engine;
    LifeLog log(engine.services().lifecycle);
    WindowOptions o;
    o.title = "plankfall window test";
    // Only a bound: the test quits at frame 4, and if that quit were lost the loop would still
    // end.
    o.maxFrames = 120;
    o.softwareRenderer = true;
    std::optional<Vec2> tap;
    double gameTime = 0;
    int lastFrame = 0;
    // The hook runs after each frame, so what it pushes is seen by the next one: the click pushed
    // after frame 2 is the tap of frame 3, and the quit pushed after frame 4 keeps frame 5 from
    // running. It captures locals by reference, which outlive the RunWindow call.
    o.afterFrame = [&](Engine& e, int frame) {
        lastFrame = frame;
        if (frame == 2) {
            SDL_Window* w = FindWindow(o.title);
            // A failed ASSERT here leaves only the hook, not the test. No click is sent then, and
            // the check for a tap after the loop stops the test.
            ASSERT_NE(w, nullptr);
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            // A click in the middle of the window is the middle of the layout.
            SDL_Event click = MouseDown(ww / 2, wh / 2);
            click.button.windowID = SDL_GetWindowID(w);
            SDL_PushEvent(&click);
        }
        if (frame == 3 && e.input().tapThisFrame()) tap = e.input().mousePosition();
        if (frame == 4) {
            gameTime = e.clock().time();
            SDL_Event quit = Plain(SDL_QUIT);
            SDL_PushEvent(&quit);
        }
    };
    EXPECT_EQ(RunWindow(engine, art::Sprites(), o), 0);
    EXPECT_EQ(lastFrame, 4) << "the frame after the quit event is not run";
    ASSERT_TRUE(tap.has_value());
    // The middle of the 720x1280 layout. Halving an odd window size drops half a pixel, which
    // grows when scaled back to layout units, hence the tolerance of 2.
    EXPECT_NEAR(tap->x, 360, 2);
    EXPECT_NEAR(tap->y, 640, 2);
    EXPECT_GT(gameTime, 0);
    // Each frame may advance the game clock by at most maxFrameSeconds, so the bound for four
    // frames holds on a slow machine as well.
    EXPECT_LE(gameTime, 4 * o.maxFrameSeconds);
    EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "quitting"), 1);
}

TEST(RunWindow, EndsWhenTheGameAsksToQuitOrAfterItsFrameBudget) {
    sdltest::UseDummyDrivers();
    for (bool askToQuit : {true, false}) {
        SCOPED_TRACE(askToQuit ? "quit requested" : "frame budget");
        Engine engine;
        LifeLog log(engine.services().lifecycle);
        WindowOptions o;
        o.maxFrames = 6;
        o.softwareRenderer = true;
        int frames = 0;
        o.afterFrame = [&](Engine& e, int frame) {
            frames = frame;
            // The game's own way out, through the device service instead of an SDL event. Asked
            // for after frame 2, it must keep frame 3 from running.
            if (askToQuit && frame == 2) e.services().device->Quit();
        };
        EXPECT_EQ(RunWindow(engine, art::Sprites(), o), 0);
        EXPECT_EQ(frames, askToQuit ? 2 : 6);
        // Running out of frames ends the loop without the quitting signal; only a real quit raises
        // it.
        EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "quitting"), askToQuit ? 1 : 0);
    }
}

// The browser owns the loop: it calls one step per animation frame and closes the loop when a step says
// it is over. The quit moment is raised once, no frame runs after it, and closing is safe twice.
TEST(WindowLoop, DrivenFromOutsideStepsUntilQuitThenCloses) {
    sdltest::UseDummyDrivers();
    Engine engine;
    LifeLog log(engine.services().lifecycle);
    WindowOptions o;
    o.softwareRenderer = true;
    int hooked = 0;
    o.afterFrame = [&](Engine&, int frame) { hooked = frame; };
    WindowLoop loop(engine, art::Sprites(), o);
    ASSERT_TRUE(loop.Open());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.Step());
    EXPECT_EQ(hooked, 3);
    EXPECT_GT(engine.clock().time(), 0);
    engine.services().device->Quit();
    // The quit came between two steps, so this step notices it before running a frame: it returns
    // false and the frame count stays at 3.
    EXPECT_FALSE(loop.Step());
    EXPECT_TRUE(loop.over());
    EXPECT_FALSE(loop.Step()) << "no frame after the end";
    EXPECT_EQ(loop.frames(), 3);
    EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "quitting"), 1);
    EXPECT_EQ(loop.Close(), 0);
    EXPECT_EQ(loop.Close(), 0);
    EXPECT_FALSE(loop.Step());
}

// A loop that keeps an unchanged picture draws a frame only when its list differs from the one on screen,
// or after a resize (a resized target has lost its picture); the default loop draws every frame.
TEST(WindowLoop, KeepsAnUnchangedPictureOnlyWhenAsked) {
    sdltest::UseDummyDrivers();
    for (const bool redraw : {true, false}) {
        Engine engine;
        WindowOptions o;
        o.softwareRenderer = true;
        o.redrawUnchanged = redraw;
        WindowLoop loop(engine, art::Sprites(), o);
        ASSERT_TRUE(loop.Open());
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.Step());
        // The first step has nothing on screen to keep and must draw; the next two build the same
        // list and are skipped when redrawUnchanged is false.
        EXPECT_EQ(loop.presented(), redraw ? 3 : 1) << "a still picture";
        engine.input().camera().center.x += 1;
        ASSERT_TRUE(loop.Step());
        ASSERT_TRUE(loop.Step());
        // Two more steps but one change: the first draws the moved camera's list and the second
        // finds it already on screen, so the count goes from 1 to 2, against 3 to 5 in the default
        // loop.
        EXPECT_EQ(loop.presented(), redraw ? 5 : 2) << "the camera moved once";
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        SDL_PushEvent(&e);
        ASSERT_TRUE(loop.Step());
        EXPECT_EQ(loop.presented(), redraw ? 6 : 3) << "after a resize";
        // Skipping a draw does not skip the frame: both loops have run 3 + 2 + 1 = 6.
        EXPECT_EQ(loop.frames(), 6);
        loop.Close();
    }
}
