#include "game/ui/ScreenEdges.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"

namespace game {

engine::Vec2 ScreenEdges::Shown() const {
    const engine::Camera* camera = cam.get();
    if (!camera) return engine::DesignScreen::kSize;
    return engine::Vec2{camera->visibleWidth(), camera->visibleHeight()} *
           engine::DesignScreen::kUnitsPerWorldUnit;
}

float ScreenEdges::ExtraHeight() const {
    if (!cam) return 0;
    return std::max(0.0f, (Shown().y - engine::DesignScreen::kSize.y) / 2);
}

float ScreenEdges::ClearTop() const {
    const float pixelsToUnits = Shown().y / float(engine().screenHeight());
    return std::max(std::min(ExtraHeight(), kSafeTop), engine().safeInsets().top * pixelsToUnits);
}

float ScreenEdges::ClearBottom() const {
    const float pixelsToUnits = Shown().y / float(engine().screenHeight());
    return std::max(std::min(ExtraHeight(), kSafeBottom),
                    engine().safeInsets().bottom * pixelsToUnits);
}

void ScreenEdges::Pin(engine::Transform* node, bool top) {
    // Call this while the node stands at its design place, since its current y becomes the base.
    pinned.push_back({node, node->localPosition().y, top});
}

void ScreenEdges::Cover(engine::Transform* node) {
    covering.push_back({node, node->sizeDelta()});
}

void ScreenEdges::LateUpdate() {
    const float extra = ExtraHeight();
    // The bars move out with the extra height a tall phone shows, and in again as far as the
    // safe area asks (below the design screen's own edge on a short screen with a notch).
    const float up = extra - ClearTop();
    const float down = extra - ClearBottom();
    for (const Pinned& p : pinned) {
        engine::Transform* t = p.node.get();
        if (!t) continue;
        engine::Vec3 at = t->localPosition();
        at.y = p.top ? p.designY + up : p.designY - down;
        t->localPosition(at);
    }
    // A little more than the screen shows, twice as far out as the node is off the screen's
    // centre: no edge of a dim is ever in sight.
    const engine::Vec2 shown = Shown() + engine::Vec2{2, 2};
    for (const Covering& c : covering) {
        engine::Transform* t = c.node.get();
        if (!t) continue;
        const engine::Vec3 off = transform()->InverseTransformPoint(t->position());
        t->sizeDelta({std::max(c.size.x, shown.x + 2 * std::abs(off.x)),
                      std::max(c.size.y, shown.y + 2 * std::abs(off.y))});
    }
}

}  // namespace game
