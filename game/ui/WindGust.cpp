/*
 * Places and fades each streak from a single clock, which OnEnable resets and Update advances,
 * both drawing through Place. A reshown gust therefore starts from its first frame.
 */
#include "game/ui/WindGust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace game {

void WindGust::OnEnable() {
    time_ = 0;
    Place();
}

void WindGust::Update() {
    time_ += engine().time().deltaTime;
    Place();
    if (time_ >= kDuration) gameObject()->SetActive(false);
}

void WindGust::Place() {
    for (const Streak& s : streaks) {
        engine::Graphic* g = s.graphic.get();
        if (!g) continue;
        // With delay 0.5 and life 1, time 1 gives t = 0.5: three quarters across and at its
        // brightest. The floor on life prevents division by zero.
        const float t = std::clamp((time_ - s.delay) / std::max(s.life, 1e-3f), 0.0f, 1.0f);
        // Quick at first, easing out as the air spends itself.
        const float along = 1 - (1 - t) * (1 - t);
        g->transform()->localPosition({s.from.x + travel * along, s.from.y, 0});
        engine::Color c = g->color();
        c.a = s.alpha * std::sin(engine::kPi * t);
        g->color(c);
    }
}

void WindGust::OnCloned(const engine::CloneMap& map) {
    // A clone must move its own streaks, not the original's.
    for (Streak& s : streaks) s.graphic = map.Map(s.graphic);
}

}  // namespace game
