// Draws a frame's DrawList with an SDL_Renderer whose coordinates are the 720 x 1280 layout (a window
// with that logical size, or a target texture of that size). Sprites come from a sprite source and are
// cached as textures by name; texts are rendered with FreeType (FontFile) and cached per string and size;
// particles are drawn from their burst's age by the same source; an item without a sprite name is a plain
// rectangle in its colour. Items with sizes or positions that are not finite are skipped. Does not
// present. Main thread only; the SDL_Renderer and the sprite source must outlive it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/SpriteSource.h"
#include "platform/sdl/SdlTextureCache.h"

struct SDL_Renderer;

namespace pf {

struct RendererOptions {
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
};

struct RendererStats {
    int spriteTextures = 0;       // cached sprite textures
    int spritesGenerated = 0;     // sprite textures painted so far
    int spritesPaintedAhead = 0;  // of them, painted before their first draw (ahead, or side by side)
    int textTextures = 0;         // cached text textures
    int quads = 0;                // textured quads drawn by the last Draw
};

class SdlRenderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, const SpriteSource& sprites, RendererOptions options = {});
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to the list's colour and draws its items in order.
    void Draw(const DrawList& list);
    // Texture pixels per layout pixel for painted sprites and text (kMinDetail to kMaxDetail). Changing it
    // drops the caches.
    void SetDetailScale(float scale);
    // The detail for a drawable of `w` x `h` real pixels: what the letterboxed layout covers, so a sprite
    // is painted at about the size it is shown. On a large screen it comes in halves and rounds to the
    // nearest (1.5 for 1080 x 1920); on a screen smaller than the layout it comes in eighths and rounds
    // up (0.625 for 450 x 800), so nothing is magnified and nothing painted much larger than it is shown.
    static float DetailForPixels(int w, int h);
    static constexpr float kMinDetail = 0.5f, kMaxDetail = 3.0f;
    // Drops every cached texture; they are made again when next drawn.
    void ReleaseCaches();
    // Drops the cached textures the last frame did not draw (low memory); returns how many.
    int ReleaseUnused();

    // The sprites of `list` as this renderer would paint them at `detail` texture pixels per layout pixel
    // (names and sizes, images empty), each once: to be painted ahead, on any thread, with the source's
    // Paint, and handed to PaintedAhead.
    static std::vector<PaintedSprite> SpritesOf(const DrawList& list, const SpriteSource& sprites,
                                                float detail);
    // Images painted ahead (see SpritesOf); the first frames use them instead of painting.
    void PaintedAhead(std::vector<PaintedSprite> painted);
    RendererStats stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
