// The procedural sprite generator: every sprite of the game is painted here, from its name, into an
// RGBA image (see SpriteNames.h for the names). Pure C++, no graphics library: the SDL layer uploads the
// images, the tests inspect them. Thread-safe (no shared state).
#pragma once
#include <string>

#include "platform/render/RgbaImage.h"

namespace pf::art {

// Paints `name` into a pixelsW x pixelsH image. Unknown names give the magenta placeholder.
RgbaImage MakeSprite(const std::string& name, int pixelsW, int pixelsH);
// Paints `name` at the texture size its SpriteInfo gives (boards: 512 x 704).
RgbaImage MakeSprite(const std::string& name);

bool IsKnownSprite(const std::string& name);

// Bilinear resampling (used to fit nine-slice art painted at its design size).
RgbaImage Resize(const RgbaImage& src, int w, int h);

}  // namespace pf::art
