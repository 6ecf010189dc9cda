/*
 * Advances the current state's time by the frame's delta times `speed`; Play restarts it at zero.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Engine.h"

namespace engine {

void Animator::Update() {
    stateTime_ += engine().time().deltaTime * speed;
}

}  // namespace engine
