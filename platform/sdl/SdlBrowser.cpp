/*
 * Hands a URL to SDL, logging any failure.
 */
#include "platform/sdl/SdlBrowser.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace pf {

bool SdlBrowser::OpenUrl(const std::string& url) {
    // Zero means the request was launched, not that a page loaded.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error("The browser could not be asked to open " + url + ": " + SDL_GetError());
    return false;
}

}  // namespace pf
