#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/Transform.h"

namespace engine {

// Content is laid out from the viewport's top-left corner: at vertical 1 its
// top edge meets the viewport's top, at horizontal 0 its left edge the left.

Transform* ScrollRect::viewRect() const {
    Transform* v = viewport.get();
    return v ? v : transform();
}

Vec2 ScrollRect::scrollRange() const {
    Transform* c = content.get();
    if (!c) return {};
    const Vec2 cs = c->size(), vs = viewRect()->size();
    return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}

Vec2 ScrollRect::normalizedPosition() const {
    Transform* c = content.get();
    if (!c) return {0, 1};
    const Vec2 range = scrollRange();
    const Rect vr = viewRect()->rect();
    const Rect cr = c->rect();
    const Vec3 lp = c->localPosition();
    // Offsets of the content's left and top edges from the viewport's.
    const float leftOffset = vr.x - (lp.x + cr.x);
    const float topOffset = (lp.y + cr.y + cr.height) - (vr.y + vr.height);
    return {range.x > 0 ? Clamp01(leftOffset / range.x) : 0.0f,
            range.y > 0 ? Clamp01(1.0f - topOffset / range.y) : 1.0f};
}

void ScrollRect::normalizedPosition(Vec2 v) {
    Transform* c = content.get();
    if (!c) return;
    const Vec2 range = scrollRange();
    const Rect vr = viewRect()->rect();
    const Rect cr = c->rect();
    Vec3 lp = c->localPosition();
    if (horizontal) lp.x = vr.x - cr.x - Clamp01(v.x) * range.x;
    if (vertical) lp.y = vr.y + vr.height - cr.y - cr.height + (1.0f - Clamp01(v.y)) * range.y;
    c->localPosition(lp);
}

void ScrollRect::OnCloned(const CloneMap& map) {
    content = map.Map(content);
    viewport = map.Map(viewport);
}

}  // namespace engine
