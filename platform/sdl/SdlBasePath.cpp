/*
 * Copies the path SDL allocates into a string and frees SDL's buffer, so the caller has nothing to
 * release.
 */
#include "platform/sdl/SdlBasePath.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace pf {

std::string SdlBasePath() {
    char* path = SDL_GetBasePath();
    if (!path) {
        Log::Error(std::string("The folder of the program is not known: ") + SDL_GetError());
        return "";
    }
    std::string out = path;
    SDL_free(path);
    return out;
}

}  // namespace pf
