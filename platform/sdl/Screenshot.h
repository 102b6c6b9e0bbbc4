// Pictures without a window: a software renderer drawing into a 720 x 1280 target texture (under SDL's
// dummy video driver when no display is set), read back as pixels and saved as PNG. The headless driver
// takes its screenshots through SaveScreenshot; the render benchmark drives OffscreenRenderer directly.
// Main thread only.
#pragma once
#include <memory>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/PngFile.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/SpriteSource.h"

namespace pf {

class SdlRenderer;

class OffscreenRenderer {
  public:
    enum class Kind { Software, Accelerated };
    // `sprites` must outlive the renderer. An accelerated one exists only where the video driver has one
    // (not under the dummy driver); ok() says whether it was made.
    explicit OffscreenRenderer(const SpriteSource& sprites, Kind kind = Kind::Software);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const;
    const std::string& error() const;

    // Draws a whole frame into the target and presents it; an accelerated renderer is waited for (one
    // pixel is read back), so the time of a call is the time of the frame.
    bool Draw(const DrawList& list);
    // The name of the SDL render driver in use ("software", "opengl", ...).
    std::string driverName() const;
    // The target's pixels (720 x 1280, opaque).
    bool ReadPixels(RgbaImage& out);
    SdlRenderer& renderer();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Draws `list` offscreen with `sprites` and writes it to `pngPath`. On failure returns false with the
// reason in `error`. The offscreen context is made on the first call and kept for the run: every call
// must pass the same source, which lives as long as the process.
// With a window size (both above 0), the picture is what a window of that size shows: the layout
// letterboxed into it (bars in the darker shade of the clear colour), its art painted for that size.
bool SaveScreenshot(const SpriteSource& sprites, const DrawList& list, const std::string& pngPath,
                    std::string& error, int windowW = 0, int windowH = 0);

}  // namespace pf
