#pragma once
#include <fstream>
#include <functional>
#include <memory>

#include "app/Options.h"

namespace pf {
class Engine;
class SdlAudio;
class SdlBrowser;
class WindowLoop;
struct WindowOptions;
}  // namespace pf

// The game in a window: the engine, its services and the window's frame loop, as one object whose frame
// is one call. Nothing in a frame waits or sleeps, so a host that owns the loop (the browser's animation
// frames) can call Frame() from there; RunWindowed below is the native loop around it.
class WindowGame {
  public:
    WindowGame();
    ~WindowGame();  // Finish(), when it was not called
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // Sets the game up and opens the window. False when it cannot run (the reason is logged); Finish()
    // then gives the exit status.
    // `platform`, when given, runs once the stores and the stand-ins are made and before any screen: a
    // host puts its own device and storage in place there.
    bool Start(const Options& options, const std::function<void(pf::Engine&)>& platform = {});
    // One frame. False once the game is over (the player quit, the frame budget, bad content); call
    // Finish() then.
    bool Frame();
    // The native loop's pause between frames, holding the frame rate (a host with frames of its own has
    // no use for it).
    void WaitForNextFrame() const;
    // Ends the run (once): the quit moment has been raised by the loop, the window closes, the engine
    // goes before the audio it plays through. Returns the exit status.
    int Finish();

  private:
    std::unique_ptr<Options> options_;
    // Made before the engine, so they outlive every line the engine writes and every page it opens.
    std::ofstream trace_;
    std::unique_ptr<pf::SdlBrowser> browser_;
    std::unique_ptr<pf::Engine> engine_;
    std::unique_ptr<pf::SdlAudio> audio_;
    std::unique_ptr<pf::WindowOptions> window_;
    std::unique_ptr<pf::WindowLoop> loop_;
    bool levelsChecked_ = false, finished_ = false;
    int status_ = 0;
};

// Runs the game in a window until the player quits; returns the exit status.
int RunWindowed(const Options& options);
