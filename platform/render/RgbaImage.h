// An RGBA picture in memory: 8 bits per channel, straight (not premultiplied) alpha, rows top to bottom.
// Sprite sources paint into these; the SDL layer uploads them as textures and saves them as PNG, and the
// tests read them.
#pragma once
#include <cstdint>
#include <vector>

namespace pf {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Magenta and black checks with a white border: what a sprite name nobody knows looks like.
RgbaImage MakePlaceholder(int w, int h);

// An opaque picture as a window of w x h pixels shows it: scaled by the same factor in both directions to
// the largest size that fits, centred, each pixel the mean of the source area it covers, and the bars
// beside or above and below it in `bar` (RGB). The size must be positive.
RgbaImage Letterbox(const RgbaImage& picture, int w, int h, const uint8_t bar[3]);

}  // namespace pf
