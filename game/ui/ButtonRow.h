// A centred row of buttons in a fixed order, whatever their order among
// their siblings: the bottom bar keeps its buttons in place while the
// tutorial changes which of them are drawn above its overlay. Hidden buttons
// leave no gap; children not in the row (the overlay) are left alone.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class ButtonRow final : public engine::ComponentOf<ButtonRow> {
public:
    const char* typeName() const override { return "ButtonRow"; }

    // Left to right.
    std::vector<engine::Ref<engine::Transform>> cells;
    float cellWidth = 170;
    float spacing = 20;

    void LayoutNow();
    void Start() override { LayoutNow(); }
    void LateUpdate() override { LayoutNow(); }
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
