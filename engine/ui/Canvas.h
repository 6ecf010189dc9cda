// The root of a UI tree. Its rectangle is the design screen in UI units and
// its scale turns UI units into world units (1 world unit = 100 UI units).
// Canvases draw, and catch the pointer, in ascending sortingOrder.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Canvas final : public ComponentOf<Canvas> {
public:
    const char* typeName() const override { return "Canvas"; }
    int sortingOrder = 0;
    static constexpr float kUnitsPerWorldUnit = 100.0f;
};

}  // namespace engine
