/*
 * Asks SDL for the per-user folder, which SDL creates if needed, and frees SDL's buffer after
 * copying it.
 */
#include "platform/sdl/SdlPrefPath.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace pf {

std::string SdlPrefPath() {
    char* path = SDL_GetPrefPath("plankfall", "plankfall");
    if (!path) {
        Log::Error(std::string("No per-user data folder: ") + SDL_GetError());
        return "";
    }
    std::string out = path;
    SDL_free(path);
    return out;
}

}  // namespace pf
