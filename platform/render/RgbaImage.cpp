/*
 * Paints an opaque checkerboard with a two-pixel border, raising sizes below one to one.
 */
#include "platform/render/RgbaImage.h"

#include <algorithm>

namespace pf {

RgbaImage MakePlaceholder(int w, int h) {
    RgbaImage img(std::max(w, 1), std::max(h, 1));
    // A 64 x 64 image gets 16-pixel cells; the minimum of 2 avoids a division by zero when a side
    // is under 4.
    int cell = std::max(2, std::min(img.width, img.height) / 4);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.at(x, y);
            bool edge = x < 2 || y < 2 || x >= img.width - 2 || y >= img.height - 2;
            bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            p[0] = edge ? 255 : magenta ? 255 : 20;
            p[1] = edge ? 255 : 0;
            p[2] = edge ? 255 : magenta ? 255 : 20;
            p[3] = 255;
        }
    return img;
}

}  // namespace pf
