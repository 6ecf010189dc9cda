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
    // Drawn as a skeleton unless it says otherwise (Image, Text).
    DrawRole drawRole() const override { return DrawRole::OtherGraphic; }

private:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

}  // namespace engine
