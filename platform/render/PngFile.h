// PNG files of RgbaImage pictures, through libpng: the screenshots and the viewer's pictures are written
// with SavePng, and the tests read them back with LoadPng.
#pragma once
#include <string>

#include "platform/render/RgbaImage.h"

namespace pf {

// The largest width or height LoadPng accepts: a larger header is refused before anything is allocated.
constexpr int kMaxPngSide = 8192;

// Writes `image` (8-bit RGBA) to `path`. The file is written beside it under a temporary name and renamed
// over `path` once complete, so a failed write leaves whatever was there before. On failure returns false
// with the path and the reason in `error`.
bool SavePng(const RgbaImage& image, const std::string& path, std::string& error);

// Reads the PNG at `path` (any colour type and depth) as 8-bit RGBA into `out`. A missing, truncated or
// corrupt file, or one larger than kMaxPngSide on a side, gives false with the path and the reason in
// `error`, and leaves `out` as it was.
bool LoadPng(const std::string& path, RgbaImage& out, std::string& error);

}  // namespace pf
