// Text as textures: DejaVu Sans (regular and bold), each file opened once (FontFile) and rendered at the
// size and outline of the text at hand. Each string is rendered once in white (tinted when drawn), and its
// soft outline, used as a shadow, the first time a draw asks for one. Entries unused for a while are
// dropped, so a ticking timer does not pile up textures. Main thread only; owned by SdlRenderer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace pf {

class FontFile;

struct TextTexture {
    SDL_Texture* texture = nullptr;
    SDL_Texture* outline = nullptr;  // null until a draw asks for it (or when it cannot be made)
    int width = 0, height = 0;       // texture pixels
    int outlinePx = 0;               // the outline texture is this much larger on every side
    bool outlineTried = false;
    uint64_t lastUsed = 0;
};

class SdlTextCache {
  public:
    SdlTextCache(SDL_Renderer* renderer, std::string fontDir);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // `px` is the font size in texture pixels; `align` 0 left, 1 centre, 2 right (for several lines);
    // `outlined` makes the outline texture too. Returns nullptr when the text cannot be drawn (no font:
    // logged once).
    TextTexture* Get(const std::string& text, int px, bool bold, int align, bool outlined = false);
    void BeginFrame(uint64_t frame);
    // Drops the texts not drawn since `frame`; returns how many.
    int DropUnusedSince(uint64_t frame);
    void Clear();
    int size() const { return static_cast<int>(entries_.size()); }
    bool fontsAvailable();
    // Font files open now (at most two, whatever the sizes drawn).
    int fontsOpen() const { return (faces_[0].font != nullptr) + (faces_[1].font != nullptr); }

  private:
    struct Face {
        std::unique_ptr<FontFile> font;
        bool tried = false;
    };
    // The regular or bold font, opened on first use; nullptr without one (logged once).
    FontFile* Font(bool bold);
    // `text` rendered with that font, grown by `outline` pixels; nullptr when it cannot be.
    SDL_Texture* Make(const std::string& text, int px, bool bold, int align, int outline, int& w, int& h);

    SDL_Renderer* renderer_;
    std::string fontDir_;
    bool warned_ = false;
    std::unordered_set<int> sizeWarned_;
    Face faces_[2];  // regular, bold
    std::unordered_map<std::string, TextTexture> entries_;
    uint64_t frame_ = 0;
};

}  // namespace pf
