// Where the renderer's pictures come from. The engine knows no sprite names: a DrawItem carries a name,
// and the sprite source says how that name is fitted to its rectangle and paints it into an RgbaImage; for a
// particle item it turns the burst's kind and age into sprite quads. The game's art library implements
// it; the SDL renderer, the screenshot path and the render benchmark receive one.
//
// Every call is pure (the same arguments give the same pixels) and may come from any thread.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RgbaImage.h"

namespace pf {

enum class SpriteFit {
    Stretch,    // one texture of width x height pixels scaled to the drawn rectangle
    NineSlice,  // corners of `border` design pixels kept at `borderScale` layout pixels per design pixel
    Sized,      // painted for the drawn size (boards): the renderer asks for the pixels it draws
};

struct SpriteInfo {
    bool known = false;
    SpriteFit fit = SpriteFit::Stretch;
    int width = 64, height = 64;  // texture pixels (Stretch, NineSlice)
    int border = 0;               // NineSlice
    float borderScale = 0.5f;     // NineSlice
    bool shadow = false;          // drawn over a soft drop shadow (world pieces)
    float shadowBlur = 0;         // layout pixels
    Vec2 shadowOffset{0, 0};      // layout pixels, y down
    float shadowAlpha = 0.35f;
    bool additive = false;  // glows: added to what is under them
};

// One piece of a particle burst, drawn as a sprite.
struct ParticleQuad {
    std::string sprite;  // a sprite name of the same source
    Vec2 center;         // world units
    Vec2 size;           // world units
    float rotation = 0;  // degrees, counter-clockwise
    Color color;
};

class SpriteSource {
  public:
    virtual ~SpriteSource() = default;

    // How `name` is fitted; `known` is false for a name this source does not paint.
    virtual SpriteInfo Info(const std::string& name) const = 0;
    // Paints a known `name` into a w x h image.
    virtual RgbaImage Paint(const std::string& name, int w, int h) const = 0;
    // The drop shadow of a painted sprite (for names whose info asks for one): blurred by `radius`
    // pixels into an image `pad` pixels larger on every side, made at 1/`shrink` of the sprite's
    // resolution: ceil(w / shrink) + 2 ceil(pad / shrink) pixels wide (and the same for the height), its
    // pixel (ceil(pad / shrink), ceil(pad / shrink)) over the sprite's shrink x shrink top-left pixels.
    virtual RgbaImage Shadow(const RgbaImage& sprite, int radius, int pad, int shrink) const = 0;

    virtual bool IsParticleKind(const std::string& kind) const = 0;
    // The quads of a burst of `kind` started at `at`, `age` seconds ago (empty once it is over).
    virtual std::vector<ParticleQuad> Particles(const std::string& kind, Vec2 at, float age,
                                                float lifetime) const = 0;
};

}  // namespace pf
