/*
 * Turns strings into textures on demand and keeps them in a map, so a string is rendered again
 * only after its entry was dropped. Get finds or makes an entry and stamps it with the frame
 * number BeginFrame set; BeginFrame now and then drops entries with an old stamp, so it belongs
 * before the frame's Get calls. The map's textures must be destroyed while the SDL_Renderer still
 * exists.
 */
#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/sdl/FontFile.h"
#include "platform/sdl/SdlTextureCache.h"

namespace pf {

namespace {
constexpr uint64_t kKeepFrames = 300;
constexpr uint64_t kSweepEvery = 60;
constexpr size_t kMaxText = 2000;
}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer), fontDir_(std::move(fontDir)) {}

SdlTextCache::~SdlTextCache() {
    Clear();
}

FontFile* SdlTextCache::Font(bool bold) {
    Face& f = faces_[bold ? 1 : 0];
    if (!f.tried) {
        // Marked before the attempt, so a missing file is not opened again on every draw.
        f.tried = true;
        const std::string path = fontDir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
        std::string error;
        f.font = FontFile::Open(path, error);
        if (!f.font && !warned_) {
            warned_ = true;
            Log::Error("Text: cannot open " + path + " (" + error + "); texts are not drawn");
        }
    }
    return f.font.get();
}

bool SdlTextCache::fontsAvailable() {
    return Font(true) != nullptr;
}

SDL_Texture* SdlTextCache::Make(const std::string& text, int px, bool bold, int align, int outline, int& w,
                                int& h) {
    FontFile* font = Font(bold);
    if (!font) return nullptr;
    std::string error;
    RgbaImage img = font->Render(text, px, outline, align, error);
    if (img.empty()) {
        // One message per pixel size, or a failing text would log each time it is drawn.
        if (!error.empty() && sizeWarned_.insert(px).second) Log::Error("Text: " + error);
        return nullptr;
    }
    w = img.width;
    h = img.height;
    return SdlTextureCache::Upload(renderer_, img);
}

TextTexture* SdlTextCache::Get(const std::string& text, int px, bool bold, int align, bool outlined) {
    if (text.empty()) return nullptr;
    px = std::clamp(px, 4, 400);
    const std::string& shown = text.size() > kMaxText ? text.substr(0, kMaxText) : text;
    // The outline is left out of the key, so plain and outlined draws share an entry: bold,
    // centred "Play" at 28 pixels is 28b1|Play.
    std::string key = std::to_string(px) + (bold ? "b" : "r") + std::to_string(align) + "|" + shown;
    auto it = entries_.find(key);
    int ow = 0, oh = 0;
    if (it == entries_.end()) {
        TextTexture e;
        e.outlinePx = std::max(1, px / 14);
        e.texture = Make(shown, px, bold, align, 0, e.width, e.height);
        if (!e.texture) return nullptr;
        it = entries_.emplace(std::move(key), e).first;
    }
    TextTexture& e = it->second;
    e.lastUsed = frame_;
    if (outlined && !e.outlineTried) {
        e.outlineTried = true;
        e.outline = Make(shown, px, bold, align, e.outlinePx, ow, oh);
    }
    // The pointer survives later insertions, since unordered_map does not move its elements, but
    // not a sweep or Clear.
    return &e;
}

void SdlTextCache::BeginFrame(uint64_t frame) {
    frame_ = frame;
    // The second test keeps the unsigned subtraction from wrapping. The first multiple to pass is
    // 360, which drops what was last used before frame 60.
    if (frame % kSweepEvery == 0 && frame > kKeepFrames) DropUnusedSince(frame - kKeepFrames);
}

int SdlTextCache::DropUnusedSince(uint64_t frame) {
    int dropped = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed < frame) {
            ++dropped;
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.outline) SDL_DestroyTexture(it->second.outline);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return dropped;
}

void SdlTextCache::Clear() {
    for (auto& [k, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.outline) SDL_DestroyTexture(e.outline);
    }
    entries_.clear();
}

}  // namespace pf
