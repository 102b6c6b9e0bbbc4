/*
 * Records bursts stamped with game time at the object's position and drops them in the late step
 * once their age exceeds the lifetime.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/scene/Engine.h"

namespace pf {

void ParticleSystem::Play() {
    ++plays_;
    Vec3 p = gameObject().position();
    bursts_.push_back({p, engine().clock().time()});
    engine().services().trace->Emit("particle", {{"kind", kind}, {"x", p.x}, {"y", p.y}});
}

void ParticleSystem::LateUpdate() {
    double now = engine().clock().time();
    std::erase_if(bursts_, [&](const Burst& b) { return now - b.start > lifetime; });
}

}  // namespace pf
