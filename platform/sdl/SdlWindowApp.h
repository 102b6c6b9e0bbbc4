// The window build's frame loop: a resizable portrait window (the 720 x 1280 layout letterboxed in it),
// an accelerated renderer where there is one and the software one otherwise, SDL events turned into taps,
// the back key and lifecycle signals (see SdlEvents.h), and frames at a steady rate: each frame runs
// engine.Frame(dt) with dt from SDL's performance counter (clamped) and then draws BuildDrawList(engine).
// Ends on SDL_QUIT or when the game asks the device to quit. Main thread only.
//
// One frame is one call of WindowLoop::Step, which never sleeps or waits: RunWindow calls it in a loop
// and holds the frame rate between calls, and a host that owns the loop (a browser calling back once per
// animation frame) calls it from there and closes the loop when a step says it is over.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/render/RgbaImage.h"
#include "platform/render/SpriteSource.h"
#include "platform/sdl/SdlRenderer.h"

namespace pf {

class Engine;

struct WindowOptions {
    std::string title = "Plankfall";
    int width = 450, height = 800;  // window size in screen pixels; the layout is letterboxed in it
    int fps = 60;
    double maxFrameSeconds = 0.1;  // longer frames (a stall, a breakpoint) count as this much
    bool vsync = true;
    // What each frame leaves to the work beside the frames where that runs on the main thread (a build
    // without threads: pf::Background() is sliced), at least one slice.
    double backgroundSeconds = 0.004;
    bool softwareRenderer = false;  // skip the accelerated renderer
    // False: a frame whose draw list is the one on screen is neither drawn nor presented again (the
    // window keeps its last picture; a resize always draws). A page's canvas keeps what it shows, and
    // where the browser draws it without a GPU every drawn frame costs a full fill of the canvas.
    bool redrawUnchanged = true;
    int maxFrames = 0;  // stop after this many frames; 0 runs until quit
    // Print "first_present_ns N" (CLOCK_MONOTONIC) on standard output once the first frame is presented.
    bool stampFirstPresent = false;
    // Called after each frame (drawn or kept) with the frame number (from 1): tools and smoke tests.
    std::function<void(Engine&, int frame)> afterFrame;
    // Called once, right after the first present: start-up work the first frame need not wait for.
    // Returning false ends the loop with status 1 (the hook logs why).
    std::function<bool(Engine&)> afterFirstPresent;
    RendererOptions renderer;
    RgbaImage icon;  // the window's icon (none when empty)
};

// The window, its renderer and the state of its frames. `engine`, `sprites` and `options` must outlive it.
class WindowLoop {
  public:
    WindowLoop(Engine& engine, const SpriteSource& sprites, const WindowOptions& options);
    ~WindowLoop();  // closes what Open made
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Makes the window and the renderer. False when none could be made (the reason is logged); the loop
    // is then over with status 1.
    bool Open();
    // One frame: the events, engine.Frame, the draw, the present and the hooks. False once the loop is
    // over (a quit, the frame budget, a failed hook); no frame runs after that.
    bool Step();
    // The seconds left to wait before the next frame to hold options.fps (0 when the frame took its time).
    double SecondsToNextFrame() const;
    // Sleeps those seconds: the native loop's pause between steps.
    void WaitForNextFrame() const;
    // Gives the engine its resources back and closes the renderer, the window and SDL's video (once;
    // the destructor does it too). Returns the status: 0 after a normal end, 1 when no window or renderer
    // could be made or afterFirstPresent failed.
    int Close();
    bool over() const { return over_; }
    int frames() const { return frames_; }
    int presented() const { return presented_; }  // the frames drawn and presented (see redrawUnchanged)

  private:
    struct State;
    Engine& engine_;
    const SpriteSource& sprites_;
    const WindowOptions& o_;
    std::unique_ptr<State> s_;
    bool over_ = false, closed_ = false;
    int frames_ = 0, presented_ = 0, status_ = 0;
};

// Runs the loop until quit, drawing sprites from `sprites`. Returns 0 after a normal end, 1 when no window
// or renderer could be made (the reason is logged) or afterFirstPresent failed.
int RunWindow(Engine& engine, const SpriteSource& sprites, const WindowOptions& options);

}  // namespace pf
