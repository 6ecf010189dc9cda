// A scrolling view: `content` moves inside `viewport` (this object's
// rectangle when none is set). Normalised positions run from 0 (left, bottom)
// to 1 (right, top), as scroll views report them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

class ScrollRect final : public ComponentOf<ScrollRect> {
public:
    const char* typeName() const override { return "ScrollRect"; }
    DrawRole drawRole() const override { return DrawRole::ScrollView; }

    Ref<Transform> content;
    Ref<Transform> viewport;
    bool horizontal = false;
    bool vertical = true;

    Transform* viewRect() const;
    // How far content can move on each axis (0 when it fits).
    Vec2 scrollRange() const;
    Vec2 normalizedPosition() const;
    void normalizedPosition(Vec2 v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void verticalNormalizedPosition(float v) { normalizedPosition({normalizedPosition().x, v}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void horizontalNormalizedPosition(float v) { normalizedPosition({v, normalizedPosition().y}); }

    void OnCloned(const CloneMap& map) override;
};

}  // namespace engine
