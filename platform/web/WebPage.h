// The page around the WebAssembly build: the browser calls the program's frames, and the page's own
// events (visibility, pagehide, the back gesture, online and offline) reach the engine it is given.
// Browser events arrive between frames, on the main thread, the only thread there is.
//   page hidden -> willEnterBackground, then pause(true); shown again -> pause(false)
//     (focus comes from the canvas's focus and blur, through the SDL backend)
//   pagehide -> unloading; the back gesture (popstate) -> the back key
//   online / offline -> reachabilityChanged(true / false); reachability itself is asked from
//     navigator.onLine (WebDevice)
#pragma once
#include <functional>
#include <string>

namespace pf {
class Engine;
}

namespace pf::web {

// Calls `frame` once per animation frame until it returns false, then `finish` once. Returns at once;
// the browser calls the frames from then on.
void RunFrames(std::function<bool()> frame, std::function<void()> finish);

// The engine the page's events go to (nullptr: none, between runs). Main thread only.
void AttachEngine(Engine* engine);

// Tells the page that the program has ended with `status` (the headless driver's end).
void ReportExit(int status);

// Why the browser's storage could not be read at start ("" when it was).
std::string StorageOpenError();

}  // namespace pf::web
