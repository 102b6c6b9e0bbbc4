// The game's art and sound as the engine receives them: the painted sprites and particle kinds as a
// sprite source, the synthesised clips as a clip source, and the window's icon. app/ hands these to the
// backends; nothing here keeps state, so one object of each serves the whole run and any thread.
#pragma once
#include "platform/audio/ClipSource.h"
#include "platform/render/SpriteSource.h"

namespace pf::art {

class ArtSprites final : public SpriteSource {
  public:
    SpriteInfo Info(const std::string& name) const override;
    RgbaImage Paint(const std::string& name, int w, int h) const override;
    RgbaImage Shadow(const RgbaImage& sprite, int radius, int pad, int shrink) const override;
    bool IsParticleKind(const std::string& kind) const override;
    std::vector<ParticleQuad> Particles(const std::string& kind, Vec2 at, float age,
                                        float lifetime) const override;
};

class ArtClips final : public ClipSource {
  public:
    std::vector<std::string> EffectClips() const override;
    std::vector<std::string> MusicClips() const override;
    Pcm Make(const std::string& name) const override;
};

// Shared instances for the backends (stateless, so sharing is safe).
const ArtSprites& Sprites();
const ArtClips& Clips();

// The window's icon: a brass screw head, 64 x 64.
RgbaImage WindowIcon();

}  // namespace pf::art
