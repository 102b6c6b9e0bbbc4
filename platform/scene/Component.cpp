/*
 * Passes a component's requests to the engine of its object, naming the component as owner so that
 * the scheduler can later find or drop its work. Apart from SetEnabled, these calls need an
 * attached object.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace pf {

Engine& Component::engine() const {
    return object_->engine();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an active object only the flag changes; ActivateComponent reads it once the object
    // becomes active.
    if (!object_ || !object_->activeInHierarchy()) return;
    if (on)
        engine().ActivateComponent(*this);
    else
        engine().DeactivateComponent(*this);
}

void Component::StartCoroutine(Routine routine) {
    engine().scheduler().Start(this, std::move(routine));
}
void Component::StopAllCoroutines() {
    engine().scheduler().StopRoutines(this);
}
void Component::Invoke(const std::string& name, float seconds, std::function<void()> fn) {
    engine().scheduler().Invoke(this, name, seconds, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) {
    engine().scheduler().CancelInvoke(this, name);
}
bool Component::IsInvoking(const std::string& name) const {
    return engine().scheduler().IsInvoking(this, name);
}

}  // namespace pf
