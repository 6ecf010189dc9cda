/*
 * Moves pinned nodes outward when the camera shows more height than the design screen. Pin records
 * a node's design height, and LateUpdate derives its place from that each frame.
 */
#include "game/ui/ScreenEdges.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"

namespace game {

float ScreenEdges::ExtraHeight() const {
    const engine::Camera* camera = cam.get();
    if (!camera) return 0;
    const float shown = camera->visibleHeight() * engine::DesignScreen::kUnitsPerWorldUnit;
    // Half the surplus falls at each edge: 200 extra units give 100, and a shorter view gives 0.
    return std::max(0.0f, (shown - engine::DesignScreen::kSize.y) / 2);
}

void ScreenEdges::Pin(engine::Transform* node, bool top) {
    // Call this while the node stands at its design place, since its current y becomes the base.
    pinned.push_back({node, node->localPosition().y, top});
}

void ScreenEdges::LateUpdate() {
    const float extra = ExtraHeight();
    // The margin grows with the extra height a tall phone shows, up to the safe margin.
    const float up = extra - std::min(extra, kSafeTop);
    const float down = extra - std::min(extra, kSafeBottom);
    for (const Pinned& p : pinned) {
        engine::Transform* t = p.node.get();
        if (!t) continue;
        engine::Vec3 at = t->localPosition();
        // Starts from designY, not the current y, so the shift does not add up over frames.
        at.y = p.top ? p.designY + up : p.designY - down;
        t->localPosition(at);
    }
}

}  // namespace game
