// A particle effect at its object's position. Play() starts a burst; the drawing code animates the
// particles of live bursts and the trace reports each play.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace pf {

class ParticleSystem : public Component {
  public:
    explicit ParticleSystem(std::string kind, float lifetime = 0.6f)
        : kind(std::move(kind)), lifetime(lifetime) {}
    std::string kind;  // a particle kind of the renderer's sprite source
    float lifetime;
    void Play();
    int playCount() const { return plays_; }
    // Bursts still alive: their start positions and start times (game seconds).
    struct Burst {
        Vec3 at;
        double start;
    };
    const std::vector<Burst>& bursts() const { return bursts_; }
    void LateUpdate() override;

  private:
    int plays_ = 0;
    std::vector<Burst> bursts_;
};

}  // namespace pf
