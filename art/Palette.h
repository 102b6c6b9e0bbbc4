// The daily colours and the symbol each one carries, so that the colour rule never depends on telling
// colours apart: element -> (colour, symbol). Element 0 is unused by the rule and drawn grey.
#pragma once
#include "art/Paint.h"

namespace pf::art {

// Circle is drawn as a ring, so it stays unlike the square even at a screw's size.
enum class DailySymbol { Cross, Circle, Triangle, Square, Diamond, Star };

struct DailyLook {
    Rgba color;
    DailySymbol symbol;
    const char* label;
};

inline DailyLook DailyElement(int element) {
    switch (element) {
        case 1:
            return {Hex(0x2F8CF0), DailySymbol::Circle, "blue ring"};
        case 2:
            return {Hex(0x3DBB3F), DailySymbol::Triangle, "green triangle"};
        case 3:
            return {Hex(0xEE3B3B), DailySymbol::Square, "red square"};
        case 4:
            return {Hex(0x94592C), DailySymbol::Diamond, "brown diamond"};
        case 5:
            return {Hex(0x9B4FE0), DailySymbol::Star, "purple star"};
        default:
            return {Hex(0x8D949C), DailySymbol::Cross, "grey cross"};
    }
}

}  // namespace pf::art
