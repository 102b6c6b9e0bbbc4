// Text as textures: DejaVu Sans (regular and bold) opened per pixel size, each string rendered once in
// white (tinted when drawn) together with a soft outline used as its shadow. Entries unused for a while
// are dropped, so a ticking timer does not pile up textures. Main thread only; owned by SdlRenderer.
#pragma once
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace pf {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    SDL_Texture* outline = nullptr;
    int width = 0, height = 0;  // texture pixels
    int outlinePx = 0;          // the outline texture is this much larger on every side
    uint64_t lastUsed = 0;
};

class SdlTextCache {
  public:
    SdlTextCache(SDL_Renderer* renderer, std::string fontDir);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // `px` is the font size in texture pixels; `align` 0 left, 1 centre, 2 right (for several lines).
    // Returns nullptr when the text cannot be drawn (no font: logged once).
    TextTexture* Get(const std::string& text, int px, bool bold, int align);
    void BeginFrame(uint64_t frame);
    // Drops the texts not drawn since `frame`; returns how many.
    int DropUnusedSince(uint64_t frame);
    void Clear();
    int size() const { return static_cast<int>(entries_.size()); }
    bool fontsAvailable();

  private:
    TTF_Font* Font(int px, bool bold, int outline);

    SDL_Renderer* renderer_;
    std::string fontDir_;
    bool ttfReady_ = false;
    bool warned_ = false;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, TextTexture> entries_;
    uint64_t frame_ = 0;
};

}  // namespace pf
