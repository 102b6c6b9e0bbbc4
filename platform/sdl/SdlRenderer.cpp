#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextureCache.h"

namespace pf {

namespace {

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The distinct sprites (name and texture size, as the cache paints them) of the items `list` draws, but
// the items `skipItem` turns down and the sprites `skipSprite` does.
template <class SkipItem, class SkipSprite>
std::vector<PaintedSprite> DistinctSprites(const DrawList& list, const SpriteSource& sprites, float detail,
                                           const SkipItem& skipItem, const SkipSprite& skipSprite) {
    std::vector<PaintedSprite> out;
    const float ppu = list.camera.pixelsPerUnit();
    for (const DrawItem& it : list.items) {
        if (it.kind != DrawKind::Sprite || it.sprite.empty() || skipItem(it)) continue;
        float w = std::fabs(it.size.x) * ppu, h = std::fabs(it.size.y) * ppu;
        if (!(w >= 0.5f && h >= 0.5f && w < 1e5f && h < 1e5f)) continue;
        SpriteInfo info = sprites.Info(it.sprite);
        if (!info.known) continue;
        PaintedSprite p;
        p.name = it.sprite;
        SdlTextureCache::PaintSize(info, w, h, detail, p.width, p.height);
        bool seen = std::any_of(out.begin(), out.end(), [&](const PaintedSprite& q) {
            return q.name == p.name && q.width == p.width && q.height == p.height;
        });
        if (!seen && !skipSprite(p)) out.push_back(std::move(p));
    }
    return out;
}

// Whether the layout, scaled onto the target (the window, or the texture drawn into), leaves bars of it
// uncovered: a window of another shape than the layout's. When in doubt, yes.
bool Letterboxed(SDL_Renderer* r) {
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(r)) {
        if (SDL_QueryTexture(target, nullptr, nullptr, &w, &h) != 0) return true;
    } else if (SDL_GetRendererOutputSize(r, &w, &h) != 0) {
        return true;
    }
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    return kScreenWidth * sx < w - 0.5f || kScreenHeight * sy < h - 0.5f;
}

// A rectangle in the sprite's own frame, relative to its centre, in layout pixels (before rotation).
struct Local {
    float x0, y0, x1, y1;
};

}  // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* r;
    SdlTextureCache sprites;
    SdlTextCache texts;
    uint64_t frame = 0;
    int quads = 0;
    const SpriteSource& source;
    std::unordered_set<std::string> unknownParticles;

    Impl(SDL_Renderer* renderer, const SpriteSource& s, const RendererOptions& o)
        : r(renderer), sprites(renderer, s), texts(renderer, o.fontDir), source(s) {}

    // Draws `src` (texture pixels) onto the local rectangle of a sprite centred at (cx, cy), turned by
    // `angle` degrees clockwise on screen about that centre.
    void Quad(SDL_Texture* t, const SDL_Rect& src, const Local& l, float cx, float cy, double angle) {
        SDL_FRect dst{cx + l.x0, cy + l.y0, l.x1 - l.x0, l.y1 - l.y0};
        if (dst.w <= 0 || dst.h <= 0) return;
        ++quads;
        if (std::fabs(angle) < 0.01) {
            SDL_RenderCopyF(r, t, &src, &dst);
        } else {
            SDL_FPoint pivot{-l.x0, -l.y0};
            SDL_RenderCopyExF(r, t, &src, &dst, angle, &pivot, SDL_FLIP_NONE);
        }
    }

    static void Tint(SDL_Texture* t, const Color& c, float alpha) {
        SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(t, Byte(c.a * alpha));
    }

    // A whole texture stretched over w x h, cut at `fill` from the left.
    void Stretch(SDL_Texture* t, int tw, int th, float cx, float cy, float w, float h, double angle,
                 float fill) {
        SDL_Rect src{0, 0, tw, th};
        Local l{-w / 2, -h / 2, w / 2, h / 2};
        if (fill < 1) {
            src.w = std::max(1, static_cast<int>(std::lround(tw * fill)));
            l.x1 = l.x0 + w * fill;
        }
        Quad(t, src, l, cx, cy, angle);
    }

    // Nine pieces: corners keep their size, edges stretch one way, the middle both. A partial fill
    // draws a shorter bar with the same rounded ends.
    void NineSlice(const SpriteTexture& e, float cx, float cy, float w, float h, double angle, float fill) {
        // The corners: the design's border in the pixels the texture was painted at, and on screen.
        const int tw = e.width, th = e.height;
        const float k = e.info.width > 0 ? static_cast<float>(tw) / e.info.width : 1.0f;
        const int b = std::min({static_cast<int>(std::lround(e.info.border * k)), tw / 2, th / 2});
        float bs = std::min({e.info.border, e.info.width / 2, e.info.height / 2}) * e.info.borderScale;
        bs = std::min({bs, w / 2, h / 2});
        float x0 = -w / 2, x1 = x0 + w * std::clamp(fill, 0.0f, 1.0f);
        if (x1 - x0 < 2 * bs) bs = (x1 - x0) / 2;
        if (bs <= 0.25f) return;
        const float y0 = -h / 2, y1 = h / 2;
        const int sx[4] = {0, b, tw - b, tw}, sy[4] = {0, b, th - b, th};
        float dx[4] = {x0, x0 + bs, x1 - bs, x1}, dy[4] = {y0, y0 + bs, y1 - bs, y1};
        if (std::fabs(angle) < 0.01) {
            // Upright pieces meet on whole pixels: no seam of overlap or gap shows through a translucent
            // panel.
            for (int k = 0; k < 4; ++k) {
                dx[k] = std::round(cx + dx[k]) - cx;
                dy[k] = std::round(cy + dy[k]) - cy;
            }
        }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
                if (src.w <= 0 || src.h <= 0) continue;
                Quad(e.texture, src, {dx[i], dy[j], dx[i + 1], dy[j + 1]}, cx, cy, angle);
            }
    }

    void Sprite(const DrawItem& it, const Camera& cam) {
        const float ppu = cam.pixelsPerUnit();
        float w = std::fabs(it.size.x) * ppu, h = std::fabs(it.size.y) * ppu;
        if (!(w >= 0.5f && h >= 0.5f && w < 1e5f && h < 1e5f) || !(it.color.a > 0) || !(it.fill > 0)) return;
        if (!Finite(it.center) || !std::isfinite(it.rotation) || !std::isfinite(it.tiltX)) return;
        Vec2 c = cam.WorldToScreen({it.center.x, it.center.y, 0});
        // An image without a sprite is a plain rectangle in its colour (the cache's empty name).
        SpriteTexture& e = sprites.Get(it.sprite, w, h);
        if (!e.texture) return;
        double angle = -it.rotation;
        // A lifted screw leans back: its face is foreshortened and its shadow falls further away.
        float lean = std::clamp(std::fabs(it.tiltX), 0.0f, 89.0f) * kDegToRad;
        float squash = std::cos(lean);
        float fill = std::clamp(it.fill, 0.0f, 1.0f);
        if (e.info.shadow) {
            if (SDL_Texture* s = sprites.Shadow(e, w)) {
                // The shadow texture's margins in sprite texture pixels (a smaller shadow's last column
                // and row may reach past the sprite), then in layout pixels: the sprite's part is
                // foreshortened with it, the margins are not.
                const int f = e.shadowShrink, before = e.shadowPad * f;
                const int right = (e.shadowW - e.shadowPad) * f - e.width;
                const int below = (e.shadowH - e.shadowPad) * f - e.height;
                const float kx = w / e.width, ky = h / e.height, hs = h * squash;
                float lift = std::sin(lean) * std::min(w, h) * 0.45f;
                Tint(s, {0, 0, 0, 1}, it.color.a * e.info.shadowAlpha);
                Quad(s, {0, 0, e.shadowW, e.shadowH},
                     {-w / 2 - before * kx, -hs / 2 - before * ky, w / 2 + right * kx, hs / 2 + below * ky},
                     c.x + e.info.shadowOffset.x + lift * 0.4f, c.y + e.info.shadowOffset.y + lift, angle);
            }
        }
        Tint(e.texture, it.color, 1);
        if (e.info.fit == SpriteFit::NineSlice)
            NineSlice(e, c.x, c.y, w, h * squash, angle, fill);
        else
            Stretch(e.texture, e.width, e.height, c.x, c.y, w, h * squash, angle, fill);
    }

    // The sprites this frame draws for the first time, painted side by side before it draws any (the
    // sprites a frame draws at their first use one after another: a level's first frame has a dozen).
    void PaintNewSprites(const DrawList& list) {
        // The items Sprite() would skip, and the sprites the cache has, are left out.
        auto skipItem = [&](const DrawItem& it) {
            return sprites.Holds(it.sprite) || !(it.color.a > 0) || !(it.fill > 0) || !Finite(it.center) ||
                   !std::isfinite(it.rotation) || !std::isfinite(it.tiltX);
        };
        auto held = [&](const PaintedSprite& p) { return sprites.Holds(p); };
        std::vector<PaintedSprite> fresh = DistinctSprites(list, source, sprites.detail(), skipItem, held);
        // One alone is painted where it is drawn.
        if (fresh.size() > 1) sprites.PaintSideBySide(std::move(fresh));
    }

    void Text(const DrawItem& it, const Camera& cam) {
        if (it.text.empty() || !(it.fontPx > 0) || !(it.color.a > 0) || !Finite(it.center)) return;
        if (!std::isfinite(it.size.x) || !std::isfinite(it.size.y)) return;
        const float detail = sprites.detail();
        // Light text gets a soft dark outline set a little lower, so it reads on any background.
        const float luma = 0.2126f * it.color.r + 0.7152f * it.color.g + 0.0722f * it.color.b;
        const bool outlined = luma > 0.6f;
        TextTexture* t = texts.Get(it.text, static_cast<int>(std::lround(it.fontPx * detail)), it.bold,
                                   it.align, outlined);
        if (!t) return;
        const float ppu = cam.pixelsPerUnit();
        Vec2 c = cam.WorldToScreen({it.center.x, it.center.y, 0});
        float boxW = std::fabs(it.size.x) * ppu, boxH = std::fabs(it.size.y) * ppu;
        float w = t->width / detail, h = t->height / detail;
        // Best fit: a text wider (or taller) than its box is scaled down to fit it.
        float fit = 1;
        if (boxW > 1 && w > boxW) fit = boxW / w;
        if (boxH > 1 && h * fit > boxH * 1.15f) fit = std::min(fit, boxH * 1.15f / h);
        w *= fit;
        h *= fit;
        float x = c.x - w / 2;
        if (boxW > 1 && it.align == 0) x = c.x - boxW / 2;
        if (boxW > 1 && it.align == 2) x = c.x + boxW / 2 - w;
        float y = c.y - h / 2;
        if (outlined && t->outline) {
            float o = t->outlinePx / detail * fit;
            Tint(t->outline, {0.16f, 0.08f, 0.03f, 1}, it.color.a * 0.55f);
            int ow = 0, oh = 0;
            SDL_QueryTexture(t->outline, nullptr, nullptr, &ow, &oh);
            SDL_FRect d{x - o, y - o + it.fontPx * 0.06f * fit, ow / detail * fit, oh / detail * fit};
            SDL_RenderCopyF(r, t->outline, nullptr, &d);
            ++quads;
        }
        Tint(t->texture, it.color, 1);
        SDL_FRect d{x, y, w, h};
        SDL_RenderCopyF(r, t->texture, nullptr, &d);
        ++quads;
    }

    void Particles(const DrawItem& it, const Camera& cam) {
        if (!source.IsParticleKind(it.sprite)) {
            if (unknownParticles.insert(it.sprite).second)
                Log::Warning("Unknown particle kind \"" + it.sprite + "\"");
            return;
        }
        for (const ParticleQuad& q : source.Particles(it.sprite, it.center, it.age, it.lifetime)) {
            DrawItem d;
            d.sprite = q.sprite;
            d.center = q.center;
            d.size = q.size;
            d.rotation = q.rotation;
            d.color = q.color;
            Sprite(d, cam);
        }
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const SpriteSource& sprites, RendererOptions options)
    : impl_(std::make_unique<Impl>(renderer, sprites, options)) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Draw(const DrawList& list) {
    Impl& m = *impl_;
    ++m.frame;
    m.quads = 0;
    m.sprites.BeginFrame(m.frame);
    m.texts.BeginFrame(m.frame);
    SDL_Renderer* r = m.r;
    // The bars around a letterboxed layout are a darker shade of the clear colour. A target the layout
    // covers whole is just cleared to it.
    if (Letterboxed(r)) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, Byte(list.clear.r * 0.55f), Byte(list.clear.g * 0.55f),
                               Byte(list.clear.b * 0.55f), 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, Byte(list.clear.r), Byte(list.clear.g), Byte(list.clear.b), 255);
        SDL_FRect all{0, 0, kScreenWidth, kScreenHeight};
        SDL_RenderFillRectF(r, &all);
    } else {
        SDL_SetRenderDrawColor(r, Byte(list.clear.r), Byte(list.clear.g), Byte(list.clear.b), 255);
        SDL_RenderClear(r);
    }
    m.PaintNewSprites(list);
    for (const DrawItem& it : list.items) {
        switch (it.kind) {
            case DrawKind::Sprite:
                m.Sprite(it, list.camera);
                break;
            case DrawKind::Text:
                m.Text(it, list.camera);
                break;
            case DrawKind::Particle:
                m.Particles(it, list.camera);
                break;
        }
    }
}

void SdlRenderer::SetDetailScale(float scale) {
    float before = impl_->sprites.detail();
    impl_->sprites.SetDetail(scale);
    if (impl_->sprites.detail() != before) impl_->texts.Clear();
}

float SdlRenderer::DetailForPixels(int w, int h) {
    if (w <= 0 || h <= 0) return 1;
    const float scale = std::min(w / kScreenWidth, h / kScreenHeight);
    if (scale >= 1) return std::min(kMaxDetail, std::round(scale * 2) / 2);
    return std::clamp(std::ceil(scale * 8 - 1e-3f) / 8, kMinDetail, 1.0f);
}

std::vector<PaintedSprite> SdlRenderer::SpritesOf(const DrawList& list, const SpriteSource& sprites,
                                                  float detail) {
    auto none = [](const auto&) { return false; };
    return DistinctSprites(list, sprites, std::clamp(detail, kMinDetail, kMaxDetail), none, none);
}

void SdlRenderer::PaintedAhead(std::vector<PaintedSprite> painted) {
    impl_->sprites.Adopt(std::move(painted));
}

int SdlRenderer::ReleaseUnused() {
    return impl_->sprites.DropUnusedSince(impl_->frame) + impl_->texts.DropUnusedSince(impl_->frame);
}

void SdlRenderer::ReleaseCaches() {
    impl_->sprites.Clear();
    impl_->texts.Clear();
}

RendererStats SdlRenderer::stats() const {
    RendererStats s;
    s.spriteTextures = impl_->sprites.size();
    s.spritesGenerated = impl_->sprites.generated();
    s.spritesPaintedAhead = impl_->sprites.adopted();
    s.textTextures = impl_->texts.size();
    s.quads = impl_->quads;
    return s;
}

}  // namespace pf
