/*
 * Scales the hand along a cosine curve that repeats without a jump.
 */
#include "game/ui/HandPulse.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace game {

void HandPulse::Update() {
    time_ = std::fmod(time_ + engine().time().deltaTime, kPeriod);
    // Runs from 0 to 1 and back: at 0.45 seconds press is 1 and the scale 0.88.
    const float press = 0.5f - 0.5f * std::cos(2 * engine::kPi * time_ / kPeriod);
    const float k = 1 - kDepth * press;
    engine::Transform* t = transform();
    const float side = t->localScale().x < 0 ? -1.0f : 1.0f;
    t->localScale({side * k, k, 1});
}

}  // namespace game
