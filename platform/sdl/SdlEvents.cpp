/*
 * Translates one SDL event per call into input pushes or lifecycle signals on the engine. The
 * state passed in carries what must outlast a call: the last focus reported and the quit flag
 * suppress repeats, while the resize and low-memory flags are set here and never cleared here.
 */
#include "platform/sdl/SdlEvents.h"

#include <SDL.h>

#include "platform/scene/Engine.h"

namespace pf {

namespace {
// The state starts at -1, so the first focus event is raised whichever way it goes; a second gain
// in a row (1 against 1) is dropped.
void Focus(Engine& engine, WindowEventState& state, bool gained) {
    int now = gained ? 1 : 0;
    if (state.focus == now) return;
    state.focus = now;
    engine.services().lifecycle.focusChanged.Raise(gained);
}
}  // namespace

void RaiseQuit(Engine& engine, WindowEventState& state) {
    if (state.quit) return;
    // Set before raising, so a handler that calls back into RaiseQuit returns at once instead of
    // raising again.
    state.quit = true;
    engine.services().lifecycle.quitting.Raise();
}

void HandleSdlEvent(const SDL_Event& e, Engine& engine, WindowEventState& state) {
    Lifecycle& life = engine.services().lifecycle;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            engine.input().PushTap({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Finger positions are fractions of the layout: x = 0.5 becomes half of kScreenWidth.
            engine.input().PushTap({e.tfinger.x * kScreenWidth, e.tfinger.y * kScreenHeight});
            break;
        case SDL_KEYDOWN:
            // A held key sends further key-downs marked as repeats; dropping them makes holding
            // Backspace push one erase.
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                engine.input().PushBackKey();
            else if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE)
                engine.input().PushErase();
            break;
        case SDL_TEXTINPUT:
            engine.input().PushText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                Focus(engine, state, true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Focus(engine, state, false);
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                state.resized = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            life.willEnterBackground.Raise();
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            life.pause.Raise(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            life.pause.Raise(false);
            break;
        case SDL_APP_LOWMEMORY:
            state.lowMemory = true;
            life.lowMemory.Raise();
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            RaiseQuit(engine, state);
            break;
        default:
            break;
    }
}

}  // namespace pf
