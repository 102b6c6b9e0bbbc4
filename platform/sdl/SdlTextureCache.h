// Textures of the sprites a sprite source paints, made on first use and kept by name: each entry holds
// the sprite's fitting rules, its texture and (when the sprite casts one) a blurred shadow texture. An
// empty name is the plain rectangle (opaque white, tinted by the item's colour). Boards, whose art
// is painted for the size they are shown at, are kept per size. Entries unused for a while are dropped.
// Main thread only; owned by SdlRenderer.
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/RgbaImage.h"
#include "platform/render/SpriteSource.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace pf {

struct SpriteTexture {
    SpriteInfo info;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // texture pixels
    SDL_Texture* shadow = nullptr;
    int shadowW = 0, shadowH = 0;  // shadow texture pixels
    int shadowShrink = 1;          // sprite texture pixels per shadow texture pixel, each way
    int shadowPad = 0;             // shadow texture pixels before the sprite's first column and row
    bool placeholder = false;
    uint64_t lastUsed = 0;
    RgbaImage source;  // kept until the shadow is made from it
};

// A sprite painted ahead of its first draw (on a worker thread, while the window is being made).
struct PaintedSprite {
    std::string name;
    int width = 0, height = 0;  // texture pixels, as the cache would paint it
    RgbaImage image;
};

class SdlTextureCache {
  public:
    // `sprites` must outlive the cache.
    SdlTextureCache(SDL_Renderer* renderer, const SpriteSource& sprites)
        : renderer_(renderer), sprites_(sprites) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The texture for `name` drawn at `layoutW` x `layoutH` layout pixels. Boards are painted for that
    // size; a stretched picture drawn well below its design size is painted smaller (PaintSize), and
    // painted again, larger, when a draw needs more. Unknown names give the placeholder, logged once per
    // name.
    SpriteTexture& Get(const std::string& name, float layoutW, float layoutH);
    // The blurred shadow of an entry, made on first use for the scale it is drawn at, at a half or a
    // quarter of the sprite's resolution when its blur is wide enough (ShadowShrink): it is drawn
    // stretched, with linear filtering, over the rectangle a full-resolution one would cover.
    SDL_Texture* Shadow(SpriteTexture& entry, float layoutW);
    // Sprite texture pixels per shadow texture pixel for a shadow blurred by `radius` texture pixels.
    static int ShadowShrink(int radius);

    void SetDetail(float texelsPerLayoutPixel);
    float detail() const { return detail_; }
    void BeginFrame(uint64_t frame);
    // Drops the textures not drawn since `frame`; returns how many.
    int DropUnusedSince(uint64_t frame);
    void Clear();
    int size() const;
    int generated() const { return generated_; }

    // Uploads an image as a blended, linearly filtered texture (nullptr on failure, logged).
    static SDL_Texture* Upload(SDL_Renderer* renderer, const RgbaImage& image);

    // The texture size Get paints a known sprite at, drawn at layoutW x layoutH layout pixels.
    static void PaintSize(const SpriteInfo& info, float layoutW, float layoutH, float detail, int& w, int& h);
    // Images painted ahead: Get uses one instead of painting when name and size match. What the first
    // frames have not used is dropped after them.
    void Adopt(std::vector<PaintedSprite> painted);
    // Whether Get has (or has been handed) the texture of `name`, at the size in `p` for a board. The
    // first form is the quick test by name; it says false for boards.
    bool Holds(const std::string& name) const { return entries_.count(name) > 0; }
    bool Holds(const PaintedSprite& p) const;
    // Paints the images of `wanted` (names and sizes, as SdlRenderer::SpritesOf gives them) side by side
    // on a few threads and keeps them for this frame's Get, like Adopt: a frame that shows several new
    // sprites at once (a level's first: its board, planks, screws, buttons) waits for the longest of them
    // rather than for all of them in turn. The same pixels as painting each where it is drawn; the
    // pictures painted at once hold no more pixels together than one band of a large picture does.
    void PaintSideBySide(std::vector<PaintedSprite> wanted);
    // Of the textures made so far, how many came from images painted ahead or side by side.
    int adopted() const { return adopted_; }

  private:
    SpriteTexture Make(const std::string& name, const SpriteInfo& info, int w, int h);
    // The index in sized_[name] of the board entry Get stretches to w x h texture pixels rather than
    // painting it again; -1 for none.
    int SizedMatch(const std::string& name, int w, int h) const;
    // The plain rectangle and the placeholder: made when first asked for, kept like the named ones.
    SpriteTexture& Special(SpriteTexture& e, const SpriteInfo& info, int w, int h);
    void Destroy(SpriteTexture& e);

    SDL_Renderer* renderer_;
    const SpriteSource& sprites_;
    std::unordered_map<std::string, SpriteTexture> entries_;
    std::unordered_map<std::string, std::vector<SpriteTexture>> sized_;  // boards, one entry per size in use
    SpriteTexture plain_, placeholder_;
    std::unordered_set<std::string> warned_;
    std::vector<PaintedSprite> painted_;
    uint64_t paintedUntil_ = 0;  // the last frame that may use them
    float detail_ = 1.0f;
    uint64_t frame_ = 0;
    int generated_ = 0;
    int adopted_ = 0;
};

}  // namespace pf
