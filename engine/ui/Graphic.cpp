/*
 * Works out the press area: a 100-wide rectangle at x 0 with padding 10 spans -10 to 110.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Rect Graphic::HitRect() const {
    const Rect r = transform()->rect();
    const float p = raycastPadding_;
    return {r.x - p, r.y - p, r.width + 2 * p, r.height + 2 * p};
}

}  // namespace engine
