/*
 * Converts colours to names and back; parsing is case-sensitive and gives none for an unlisted
 * name.
 */
#include "board/NutColor.h"

namespace {
// Indexed by enum value, so the order must follow NutColor.
constexpr const char* kNames[] = {"White", "Blue", "Green", "Red", "Brown", "Purple"};
}

const char* NutColorName(NutColor c) {
    int i = static_cast<int>(c);
    return i >= 0 && i < 6 ? kNames[i] : "Unknown";
}

std::optional<NutColor> ParseNutColor(const std::string& name) {
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i]) return static_cast<NutColor>(i);
    return std::nullopt;
}
