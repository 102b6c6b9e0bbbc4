// SDL's per-user folder for the game's files (on Linux ~/.local/share/plankfall/plankfall/).
#pragma once
#include <string>

namespace pf {
// "" when SDL names none (the log says why).
std::string SdlPrefPath();
}  // namespace pf
