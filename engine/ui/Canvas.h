// The root of a UI tree. Its rectangle is the design screen in UI units and
// its scale turns UI units into world units (DesignScreen::kUnitsPerWorldUnit,
// engine/core/ScreenFit.h).
// Canvases draw, and catch the pointer, in ascending sortingOrder.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Canvas final : public ComponentOf<Canvas> {
public:
    const char* typeName() const override { return "Canvas"; }
    int sortingOrder = 0;
};

}  // namespace engine
