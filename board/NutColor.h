// Colour of a screw or hole on daily levels, and the element of the colour sprite tables it selects.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

enum class NutColor : int32_t { White = 0, Blue = 1, Green = 2, Red = 3, Brown = 4, Purple = 5 };

// The element of holeDaily / screwDaily / screwInnerDaily for a colour; none for a value outside 0..5.
// White and Purple share element 5; element 0 is not used.
inline std::optional<int> DailySpriteIndex(NutColor c) {
    switch (static_cast<int32_t>(c)) {
        case 0:
            return 5;
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 3;
        case 4:
            return 4;
        case 5:
            return 5;
        default:
            return std::nullopt;
    }
}

const char* NutColorName(NutColor c);
std::optional<NutColor> ParseNutColor(const std::string& name);
