/*
 * Answers a component's questions about its owner, even when it has none yet, and turns changes of
 * its enabled flag into paired OnEnable and OnDisable calls.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

Engine& Component::engine() const {
    return gameObject_ ? gameObject_->engine() : Engine::Current();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake just the flag changes; Engine::RunAwake reads it afterwards to decide about
    // OnEnable.
    if (!gameObject_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
    if (value && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

}  // namespace engine
