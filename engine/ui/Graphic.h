// Something drawn in the UI that can also catch the pointer: images, labels
// and skeleton views. Drawing order is the hierarchy's sibling order.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void color(Color c) { color_ = c; }
    // Catches pointer presses over its rectangle (even when fully transparent).
    bool raycastTarget() const { return raycastTarget_; }
    void raycastTarget(bool v) { raycastTarget_ = v; }
    // How far past its rectangle, on every side and in its own units, a press
    // still lands on it: a small picture with a finger-sized press area.
    float raycastPadding() const { return raycastPadding_; }
    void raycastPadding(float v) { raycastPadding_ = v; }
    // Where a press lands on it, in its own rectangle's space.
    Rect HitRect() const;
    // Drawn as a skeleton unless it says otherwise (Image, Text).
    DrawRole drawRole() const override { return DrawRole::OtherGraphic; }

private:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    float raycastPadding_ = 0;
};

}  // namespace engine
