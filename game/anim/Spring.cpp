/*
 * Steps a damped spring value by a given time or by the engine's frame time.
 */
#include "game/anim/Spring.h"

#include "engine/core/Engine.h"

Spring::Spring(float origin_, float stiffness, float dampening)
    : x(origin_), k(stiffness), d(dampening), target(origin_), origin(origin_) {}

void Spring::OnUpdate(float dt) {
    // The new velocity moves x in the same step: with k 100, d 10, x 1.1, target 1, v 0 and dt
    // 0.02, v becomes -0.2 and x 1.096.
    v = v + dt * (-k * (x - target) - d * v);
    x = x + dt * v;
}

void Spring::Update(float dt) {
    OnUpdate(dt);
}

void Spring::Update() {
    // Without a running engine the step is zero seconds and changes nothing.
    engine::Engine* running = engine::Engine::CurrentOrNull();
    OnUpdate(running ? running->time().deltaTime : 0.0f);
}

void Spring::Pull(float force, float stiffness, float dampening) {
    k = stiffness;
    d = dampening;
    x += force;
}

void Spring::ResetValue() {
    v = 0;
    x = target;
}
