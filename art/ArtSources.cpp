/*
 * Passes the engine's sprite and clip requests on to the functions that paint pictures, build
 * particle quads and synthesise sounds. ArtSprites and ArtClips hold no data and hand their
 * arguments over unchanged, while Sprites() and Clips() give every caller the same object of each.
 */
#include "art/ArtSources.h"

#include "art/Canvas.h"
#include "art/Particles.h"
#include "art/SoundSynth.h"
#include "art/SpriteArt.h"
#include "art/SpriteNames.h"

namespace pf::art {

SpriteInfo ArtSprites::Info(const std::string& name) const {
    return GetSpriteInfo(name);
}

RgbaImage ArtSprites::Paint(const std::string& name, int w, int h) const {
    return MakeSprite(name, w, h);
}

RgbaImage ArtSprites::Shadow(const RgbaImage& sprite, int radius, int pad, int shrink) const {
    return MakeShadowImage(sprite, radius, pad, shrink);
}

bool ArtSprites::IsParticleKind(const std::string& kind) const {
    return IsKnownParticle(kind);
}

std::vector<ParticleQuad> ArtSprites::Particles(const std::string& kind, Vec2 at, float age,
                                                float lifetime) const {
    return ParticleQuads(kind, at, age, lifetime);
}

std::vector<std::string> ArtClips::EffectClips() const {
    return EffectClipNames();
}

std::vector<std::string> ArtClips::MusicClips() const {
    return {kMusicClip};
}

Pcm ArtClips::Make(const std::string& name) const {
    return MakeClip(name);
}

const ArtSprites& Sprites() {
    // C++ builds a local static once, on the first call, even if several threads arrive together,
    // so no start-up order has to be kept.
    static const ArtSprites sprites;
    return sprites;
}

const ArtClips& Clips() {
    static const ArtClips clips;
    return clips;
}

RgbaImage WindowIcon() {
    return MakeSprite("screw/1", 64, 64);
}

}  // namespace pf::art
