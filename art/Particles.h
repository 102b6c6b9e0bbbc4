// The particle kinds drawn from a burst's age alone: "hit" (sparks and a ring where a tap lands) and
// "win" (confetti and stars thrown up and drifting down). Pure and deterministic: the same burst at the
// same age gives the same quads, so a paused or replayed frame looks the same.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SpriteSource.h"

namespace pf::art {

// Lifetime defaults used when a burst has none: 0.6 s for hits, 2.5 s for confetti.
float DefaultParticleLifetime(const std::string& kind);

// The quads of a burst of `kind` started at `at`, `age` seconds ago. Empty once the burst is over or for
// an unknown kind.
std::vector<ParticleQuad> ParticleQuads(const std::string& kind, Vec2 at, float age, float lifetime);

bool IsKnownParticle(const std::string& kind);

}  // namespace pf::art
