// Turns SDL events into the engine's input and lifecycle signals:
//   left mouse button or a finger down -> a tap in layout pixels (one of the two per touch: the mouse
//   events SDL makes from touches and the touches it makes from the mouse are ignored);
//   Escape or the Android back key -> the back key;
//   window focus gained / lost -> focusChanged(true / false);
//   SDL_APP_WILLENTERBACKGROUND -> willEnterBackground; DIDENTERBACKGROUND -> pause(true);
//   DIDENTERFOREGROUND -> pause(false); LOWMEMORY -> lowMemory; SDL_QUIT / TERMINATING -> quitting.
// Mouse coordinates are expected already in layout pixels (SDL_RenderSetLogicalSize does that), finger
// coordinates normalised to the layout.
#pragma once

union SDL_Event;

namespace pf {

class Engine;

struct WindowEventState {
    int focus = -1;          // -1 unknown, 0 lost, 1 gained: only changes are reported
    bool quit = false;       // quitting was raised; the loop should end
    bool lowMemory = false;  // set when low memory was reported (the caller drops its caches)
    bool resized = false;    // the window's size changed
};

void HandleSdlEvent(const SDL_Event& event, Engine& engine, WindowEventState& state);

// Raises quitting once (whichever of SDL_QUIT or the game's own quit request comes first).
void RaiseQuit(Engine& engine, WindowEventState& state);

}  // namespace pf
