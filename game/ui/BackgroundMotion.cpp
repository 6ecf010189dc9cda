/*
 * Moves a set of objects across a wrapping area, adding sway, bob, spin and twinkle from one sine
 * wave per object. Update feeds frame time to Advance, which does all the work on one shared
 * clock.
 */
#include "game/ui/BackgroundMotion.h"

#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace game {

namespace {

// `v` brought back into [-half - margin, half + margin] by whole periods.
float Wrap(float v, float half, float margin) {
    const float lo = -half - margin, span = 2 * (half + margin);
    if (span <= 0) return v;
    // The second fmod handles negative remainders. With half 100 and margin 20, 130 becomes -110
    // and -130 becomes 110.
    return lo + std::fmod(std::fmod(v - lo, span) + span, span);
}

}  // namespace

void BackgroundMotion::Add(const Drifter& drifter, engine::Vec2 at) {
    items_.push_back({drifter, at, 0});
    // A zero step places the new object at once without moving the clock.
    Advance(0);
}

void BackgroundMotion::Update() {
    Advance(engine().time().deltaTime);
}

void BackgroundMotion::Advance(float dt) {
    time_ += double(dt);
    for (Item& it : items_) {
        engine::GameObject* go = it.d.object.get();
        if (!go) continue;
        it.at = it.at + it.d.velocity * dt;
        it.at.x = Wrap(it.at.x, area.x / 2, margin);
        it.at.y = Wrap(it.at.y, area.y / 2, margin);
        // Reduced to a fraction of a turn in double, so the wave stays smooth as time_ grows.
        const float turn =
            float(std::fmod(time_ * double(it.d.frequency) + double(it.d.phase), 1.0));
        const float s = std::sin(turn * 2 * engine::kPi);
        engine::Transform* t = go->transform();
        // The offsets are not stored in it.at, so they never build up in the drift.
        t->localPosition({it.at.x + it.d.sway * s, it.at.y + it.d.bob * s, 0});
        if (it.d.spin != 0) {
            it.angle = std::fmod(it.angle + it.d.spin * dt, 360.0f);
            t->localEulerAngles({0, 0, it.angle + it.d.sway * 0.3f * s});
        }
        if (it.d.twinkle > 0)
            if (auto* g = go->GetComponent<engine::Graphic>()) {
                engine::Color c = g->color();
                // A twinkle of 0.4 swings alpha between 1 and 0.6.
                c.a = 1 - it.d.twinkle * (0.5f + 0.5f * s);
                g->color(c);
            }
    }
}

void BackgroundMotion::OnCloned(const engine::CloneMap& map) {
    for (Item& it : items_) it.d.object = map.Map(it.d.object);
}

}  // namespace game
