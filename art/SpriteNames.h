// The sprite names the art generator knows, how each is parsed and how the renderer should fit it.
//
//   name                         what it is                                          fit
//   ---------------------------  --------------------------------------------------  -----------------
//   board/N        N = 0..3      board skins: 0 walnut in an oak frame, 1 brushed     sized (drawn size)
//                                steel with rivets, 2 cream paint in a pine frame,
//                                3 slate with a stitched border
//   bg/N           N = 0..3      full-screen backgrounds: 0 sky, 1 sunset, 2 night,   stretch 360x640
//                                3 meadow
//   plank/W,H/x1,y1;x2,y2;...    a wooden plank W x H world units with rounded ends   stretch W*128 x H*128
//                                and a drilled hole at each local marker (x right,
//                                y up, origin at the plank's centre); the wood tone
//                                follows from the name. Example:
//                                "plank/4.00,0.80/-1.60,0.00;1.60,0.00"
//   hole                         a drilled hole in the board with a steel grommet     stretch 128
//   hole_daily/N   N = 0..5      the hole with a coloured rim and the colour symbol   stretch 128
//   lock                         a padlock on a cap over a hole                       stretch 128
//   highlight                    a glow ring around a screw                           stretch 128
//   lift_mark                    a dashed ring on a dark seat: the hole a lifted      stretch 128
//                                screw came from
//   screw/N        N = 0..3      screw heads: 0 steel cross, 1 brass cross,           stretch 128
//                                2 copper hex socket, 3 black chrome star socket
//   screw_inner/N  N = 0..3      the recessed centre of head N (same footprint;       stretch 128
//                                transparent outside the centre disc)
//   screw_daily/N  N = 0..5      a coloured head carrying the colour symbol           stretch 128
//   screw_inner_daily/N          the coloured centre with the symbol                  stretch 128
//   dog, dog_free                a sad puppy; the same puppy happy, tongue out        stretch 256
//   cage, cage_open              a locked cage; the cage with its door swung open     stretch 256
//   panel                        cream panel in a wooden frame                        nine-slice
//   button, button_green,        glossy buttons: orange, green, red, blue             nine-slice
//   button_red, button_blue
//   badge                        red notification pill with a white rim               nine-slice
//   bar_bg, bar_fill             progress bar trough and its green fill (inset)       nine-slice
//   white                        plain opaque white, for tinted rectangles            stretch 8
//   hand                         pointing hand; the fingertip is at (0.36, 0.06)      stretch 256
//                                of the sprite (from the top-left)
//   icon_*                       ticket, cash, undo, unscrew, unlock, retry, pause,   stretch 128
//                                settings, home, shop, skin, calendar, sound, music,
//                                haptic: white glyphs with a dark outline, except
//                                ticket, cash, skin and calendar which are coloured;
//                                sound_off, music_off, haptic_off: the glyph grey
//                                under a red cross (sound) or slash (music, haptic)
//   star, check                  gold star; white tick on a green disc                stretch 128
//   fx/spark, fx/ring,           particle pieces (drawn by the "hit" and "win"        stretch 64
//   fx/confetti, fx/star         particle kinds, tinted)
//
// Daily colour elements (index into the hole_daily / screw_daily / screw_inner_daily tables):
//   0 grey cross (unused by the colour rule), 1 blue ring, 2 green triangle, 3 red square,
//   4 brown diamond, 5 purple star (White and Purple both use 5).
// Anything else is unknown: the renderer draws a magenta placeholder and logs the name once.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SpriteSource.h"

namespace pf::art {

constexpr int kBoardSkins = 4;
constexpr int kBackgrounds = 4;
constexpr int kScrewSkins = 4;
constexpr int kDailyElements = 6;
constexpr float kPlankPixelsPerUnit = 128.0f;

struct PlankShape {
    float width = 0, height = 0;  // world units
    std::vector<Vec2> holes;      // local marker positions, world units, y up
};

// Parses "plank/W,H/x1,y1;x2,y2;..." (the hole list may be empty). Rejects malformed names, sizes
// outside (0, 20] and more than 64 holes.
std::optional<PlankShape> ParsePlankName(const std::string& name);
// The canonical name of a plank: two decimals per number.
std::string PlankName(const PlankShape& shape);

SpriteInfo GetSpriteInfo(const std::string& name);

// Every sprite name that takes no size parameters (planks are the only parameterised family).
const std::vector<std::string>& FixedSpriteNames();

// "kind/N" with N an integer in [0, count): returns N; otherwise nothing.
std::optional<int> IndexedName(const std::string& name, const std::string& kind, int count);

}  // namespace pf::art
