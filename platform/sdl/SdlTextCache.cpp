#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace pf {

namespace {
constexpr uint64_t kKeepFrames = 300;
constexpr uint64_t kSweepEvery = 60;
constexpr size_t kMaxText = 2000;

SDL_Texture* Render(SDL_Renderer* r, TTF_Font* font, const std::string& text, int align, int& w, int& h) {
    TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
    // Wrapping at width 0 breaks lines only at newlines.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}
}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer), fontDir_(std::move(fontDir)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("Text: TTF_Init failed: ") + TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    Clear();
    for (Face& f : faces_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* SdlTextCache::Font(int px, bool bold, int outline) {
    Face& f = faces_[bold ? 1 : 0];
    const std::string path = fontDir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    if (!f.tried && ttfReady_) {
        f.tried = true;
        f.font = TTF_OpenFont(path.c_str(), px);
        if (f.font) {
            TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
            f.px = px;
            f.outline = 0;
        } else if (!warned_) {
            warned_ = true;
            Log::Error("Text: cannot open " + path + " (" + TTF_GetError() + "); texts are not drawn");
        }
    }
    if (!f.font) return nullptr;
    // Each change drops the font's rendered glyphs; the texts made with them are kept as textures.
    if (f.px != px) {
        if (TTF_SetFontSize(f.font, px) != 0) {
            f.px = 0;  // unknown now: set again next time
            Log::Error("Text: cannot size " + path + " to " + std::to_string(px) + " px (" + TTF_GetError() +
                       ")");
            return nullptr;
        }
        f.px = px;
    }
    if (f.outline != outline) {
        TTF_SetFontOutline(f.font, outline);
        f.outline = outline;
    }
    return f.font;
}

bool SdlTextCache::fontsAvailable() {
    return Font(24, true, 0) != nullptr;
}

SDL_Texture* SdlTextCache::Make(const std::string& text, int px, bool bold, int align, int outline, int& w,
                                int& h) {
    TTF_Font* font = Font(px, bold, outline);
    return font ? Render(renderer_, font, text, align, w, h) : nullptr;
}

TextTexture* SdlTextCache::Get(const std::string& text, int px, bool bold, int align, bool outlined) {
    if (text.empty()) return nullptr;
    px = std::clamp(px, 4, 400);
    const std::string& shown = text.size() > kMaxText ? text.substr(0, kMaxText) : text;
    std::string key = std::to_string(px) + (bold ? "b" : "r") + std::to_string(align) + "|" + shown;
    auto it = entries_.find(key);
    int ow = 0, oh = 0;
    if (it == entries_.end()) {
        TextTexture e;
        e.outlinePx = std::max(1, px / 14);
        // A font set to another size or outline drops its rendered glyphs: when the last text left the
        // font set for this one's outline, the outline is made first.
        const Face& face = faces_[bold ? 1 : 0];
        if (outlined && face.px == px && face.outline == e.outlinePx) {
            e.outlineTried = true;
            e.outline = Make(shown, px, bold, align, e.outlinePx, ow, oh);
        }
        e.texture = Make(shown, px, bold, align, 0, e.width, e.height);
        if (!e.texture) {
            if (e.outline) SDL_DestroyTexture(e.outline);
            return nullptr;
        }
        it = entries_.emplace(std::move(key), e).first;
    }
    TextTexture& e = it->second;
    e.lastUsed = frame_;
    if (outlined && !e.outlineTried) {
        e.outlineTried = true;
        e.outline = Make(shown, px, bold, align, e.outlinePx, ow, oh);
    }
    return &e;
}

void SdlTextCache::BeginFrame(uint64_t frame) {
    frame_ = frame;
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
