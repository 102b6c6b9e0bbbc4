#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/RunOnThreads.h"
#include "platform/sdl/SdlRenderer.h"

namespace pf {

namespace {
constexpr uint64_t kKeepFrames = 600;  // ten seconds at 60 frames a second
constexpr uint64_t kSweepEvery = 120;
constexpr int kMaxTexture = 2048;

// The plain rectangle: an opaque white texture, stretched and tinted.
const SpriteInfo kPlainInfo = [] {
    SpriteInfo info;
    info.known = true;
    info.width = info.height = 8;
    return info;
}();

RgbaImage Plain(int w, int h) {
    RgbaImage img(w, h);
    std::fill(img.rgba.begin(), img.rgba.end(), uint8_t{255});
    return img;
}

int Quantize(float px) {
    return std::clamp(static_cast<int>(std::ceil(px / 8.0f)) * 8, 8, kMaxTexture);
}
}  // namespace

SdlTextureCache::~SdlTextureCache() {
    Clear();
}

SDL_Texture* SdlTextureCache::Upload(SDL_Renderer* renderer, const RgbaImage& image) {
    if (image.empty()) return nullptr;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Sprite surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (!t) {
        Log::Error(std::string("Sprite texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

void SdlTextureCache::PaintSize(const SpriteInfo& info, float layoutW, float layoutH, float detail, int& w,
                                int& h) {
    if (info.fit == SpriteFit::Sized) {
        w = Quantize(layoutW * detail);
        h = Quantize(layoutH * detail);
        return;
    }
    // A nine-slice piece is painted at its design size, or smaller for a window that shows it smaller:
    // its corners keep their size on screen either way. A stretched picture drawn well below its design
    // size (an icon on a button, a screw's head) is painted at a half or a 1/sqrt(2) of it, the smallest
    // of the three that is not below the size it is drawn at: never shrunk more than that when drawn.
    float scale = info.fit == SpriteFit::NineSlice ? std::min(detail, 1.0f) : detail;
    if (info.fit == SpriteFit::Stretch && info.width > 0 && info.height > 0 && layoutW > 0 && layoutH > 0) {
        const float drawn = std::max(layoutW / info.width, layoutH / info.height);
        scale *= drawn <= 0.5f ? 0.5f : drawn <= 0.7072f ? 0.70710678f : 1.0f;
    }
    w = std::clamp(static_cast<int>(std::lround(info.width * scale)), 1, kMaxTexture);
    h = std::clamp(static_cast<int>(std::lround(info.height * scale)), 1, kMaxTexture);
}

void SdlTextureCache::Adopt(std::vector<PaintedSprite> painted) {
    painted_ = std::move(painted);
    paintedUntil_ = frame_ + 2;
}

SpriteTexture SdlTextureCache::Make(const std::string& name, const SpriteInfo& info, int w, int h) {
    SpriteTexture e;
    e.info = info;
    RgbaImage img;
    auto ahead = std::find_if(painted_.begin(), painted_.end(), [&](const PaintedSprite& p) {
        return p.name == name && p.width == w && p.height == h && !p.image.empty();
    });
    if (ahead != painted_.end() && info.known) {
        img = std::move(ahead->image);
        ++adopted_;
    } else
        img = !info.known ? MakePlaceholder(w, h) : name.empty() ? Plain(w, h) : sprites_.Paint(name, w, h);
    e.placeholder = !info.known;
    e.width = img.width;
    e.height = img.height;
    e.texture = Upload(renderer_, img);
    if (e.placeholder && e.texture) SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeNearest);
    if (info.additive && e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_ADD);
    if (info.shadow) e.source = std::move(img);
    e.lastUsed = frame_;
    ++generated_;
    return e;
}

SpriteTexture& SdlTextureCache::Special(SpriteTexture& e, const SpriteInfo& info, int w, int h) {
    if (!e.texture) e = Make("", info, w, h);
    e.lastUsed = frame_;
    return e;
}

SpriteTexture& SdlTextureCache::Get(const std::string& name, float layoutW, float layoutH) {
    if (name.empty()) {
        int side = std::clamp(static_cast<int>(std::lround(kPlainInfo.width * detail_)), 1, kMaxTexture);
        return Special(plain_, kPlainInfo, side, side);
    }
    auto it = entries_.find(name);
    if (it != entries_.end()) {
        SpriteTexture& e = it->second;
        if (e.info.fit == SpriteFit::Stretch && !e.placeholder) {
            // Drawn larger than it was painted for: painted again at the larger size, in its place.
            int w = 0, h = 0;
            PaintSize(e.info, layoutW, layoutH, detail_, w, h);
            if (w > e.width || h > e.height) {
                const SpriteInfo info = e.info;
                Destroy(e);
                e = Make(name, info, std::max(w, e.width), std::max(h, e.height));
            }
        }
        e.lastUsed = frame_;
        return e;
    }
    SpriteInfo info = sprites_.Info(name);
    if (!info.known) {
        if (warned_.insert(name.substr(0, 200)).second)
            Log::Warning("Unknown sprite \"" + name.substr(0, 200) + "\": drawing a placeholder");
        return Special(placeholder_, info, 16, 16);
    }
    int w = 0, h = 0;
    PaintSize(info, layoutW, layoutH, detail_, w, h);
    if (info.fit == SpriteFit::Sized) {
        auto& sizes = sized_[name];
        if (int i = SizedMatch(name, w, h); i >= 0) {
            sizes[i].lastUsed = frame_;
            return sizes[i];
        }
        sizes.push_back(Make(name, info, w, h));
        return sizes.back();
    }
    return entries_[name] = Make(name, info, w, h);
}

int SdlTextureCache::SizedMatch(const std::string& name, int w, int h) const {
    auto it = sized_.find(name);
    if (it == sized_.end()) return -1;
    for (size_t i = 0; i < it->second.size(); ++i) {
        // A board shown a little larger or smaller is stretched rather than painted again.
        const SpriteTexture& e = it->second[i];
        float rw = static_cast<float>(w) / e.width, rh = static_cast<float>(h) / e.height;
        if (rw > 0.87f && rw < 1.15f && rh > 0.87f && rh < 1.15f) return static_cast<int>(i);
    }
    return -1;
}

bool SdlTextureCache::Holds(const PaintedSprite& p) const {
    if (auto it = entries_.find(p.name); it != entries_.end())
        return it->second.width >= p.width && it->second.height >= p.height;
    if (SizedMatch(p.name, p.width, p.height) >= 0) return true;
    return std::any_of(painted_.begin(), painted_.end(), [&](const PaintedSprite& q) {
        return q.name == p.name && q.width == p.width && q.height == p.height && !q.image.empty();
    });
}

void SdlTextureCache::PaintSideBySide(std::vector<PaintedSprite> wanted) {
    // The pictures painted at once hold at most this many pixels together, as many as one band of a
    // large picture (a painter's float canvas is 16 bytes a pixel), but for one larger picture painted
    // alone (a board, in bands of its own).
    constexpr int64_t kPixelsAtOnce = 128 * 1024;
    auto pixels = [](const PaintedSprite& p) { return static_cast<int64_t>(p.width) * p.height; };
    // The largest first, so the longest painting starts at once.
    std::sort(wanted.begin(), wanted.end(),
              [&](const PaintedSprite& a, const PaintedSprite& b) { return pixels(a) > pixels(b); });
    for (size_t first = 0; first < wanted.size();) {
        size_t end = first + 1;
        for (int64_t sum = pixels(wanted[first]);
             end < wanted.size() && sum + pixels(wanted[end]) <= kPixelsAtOnce;)
            sum += pixels(wanted[end++]);
        RunOnThreads(static_cast<int>(end - first), BatchThreads(), [&](int k) {
            PaintedSprite& p = wanted[first + k];
            try {
                p.image = sprites_.Paint(p.name, p.width, p.height);
            } catch (const std::exception&) {
                p.image = RgbaImage();  // painted where it is drawn instead
            }
            return true;
        });
        first = end;
    }
    for (PaintedSprite& p : wanted) painted_.push_back(std::move(p));
    paintedUntil_ = std::max(paintedUntil_, frame_ + 2);
}

SDL_Texture* SdlTextureCache::Shadow(SpriteTexture& e, float layoutW) {
    if (e.shadow || !e.info.shadow || e.source.empty() || layoutW <= 0) return e.shadow;
    float texelsPerPixel = e.width / layoutW;
    int radius = std::clamp(static_cast<int>(std::lround(e.info.shadowBlur * texelsPerPixel)), 1, 64);
    e.shadowShrink = ShadowShrink(radius);
    const int pad = radius * 2;
    RgbaImage img = sprites_.Shadow(e.source, radius, pad, e.shadowShrink);
    e.shadowW = img.width;
    e.shadowH = img.height;
    e.shadowPad = (pad + e.shadowShrink - 1) / e.shadowShrink;
    e.shadow = Upload(renderer_, img);
    e.source = RgbaImage();
    return e.shadow;
}

int SdlTextureCache::ShadowShrink(int radius) {
    // The blur's spread (a variance of r(r + 1) texture pixels squared) stays at least 1.5 pixels of the
    // smaller image, so stretching it back shows no steps.
    const int r = std::max(1, radius / 2), variance = r * (r + 1);
    return variance >= 36 ? 4 : variance >= 9 ? 2 : 1;
}

int SdlTextureCache::size() const {
    size_t n = entries_.size() + (plain_.texture ? 1 : 0) + (placeholder_.texture ? 1 : 0);
    for (auto& [k, v] : sized_) n += v.size();
    return static_cast<int>(n);
}

void SdlTextureCache::SetDetail(float d) {
    d = std::clamp(d, SdlRenderer::kMinDetail, SdlRenderer::kMaxDetail);
    if (std::fabs(d - detail_) < 0.01f) return;
    detail_ = d;
    Clear();
}

void SdlTextureCache::BeginFrame(uint64_t frame) {
    frame_ = frame;
    // What the first frames after Adopt did not use was painted for something they did not show.
    if (frame > paintedUntil_ && !painted_.empty()) painted_.clear();
    if (frame % kSweepEvery == 0 && frame > kKeepFrames) DropUnusedSince(frame - kKeepFrames);
}

int SdlTextureCache::DropUnusedSince(uint64_t frame) {
    painted_.clear();
    int dropped = 0;
    auto stale = [&](SpriteTexture& e) {
        if (e.lastUsed >= frame) return false;
        Destroy(e);
        ++dropped;
        return true;
    };
    for (auto it = entries_.begin(); it != entries_.end();)
        it = stale(it->second) ? entries_.erase(it) : std::next(it);
    for (auto& [name, sizes] : sized_) std::erase_if(sizes, stale);
    for (SpriteTexture* e : {&plain_, &placeholder_})
        if (e->texture && stale(*e)) *e = SpriteTexture();
    return dropped;
}

void SdlTextureCache::Destroy(SpriteTexture& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.shadow) SDL_DestroyTexture(e.shadow);
    e.texture = e.shadow = nullptr;
}

void SdlTextureCache::Clear() {
    for (auto& [k, e] : entries_) Destroy(e);
    for (auto& [k, v] : sized_)
        for (auto& e : v) Destroy(e);
    Destroy(plain_);
    Destroy(placeholder_);
    entries_.clear();
    sized_.clear();
    painted_.clear();
    plain_ = placeholder_ = SpriteTexture();
}

}  // namespace pf
