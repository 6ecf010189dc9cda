/*
 * Spreads the active cells evenly around x = 0, leaving y and z as they are.
 */
#include "game/ui/ButtonRow.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void ButtonRow::LayoutNow() {
    std::vector<engine::Transform*> shown;
    for (const engine::Ref<engine::Transform>& c : cells)
        if (c && c->gameObject()->activeSelf()) shown.push_back(c.get());
    const float width =
        float(shown.size()) * cellWidth + float(shown.empty() ? 0 : shown.size() - 1) * spacing;
    // Three cells of 170 with gaps of 20 are 550 wide, so their positions are -190, 0 and 190.
    float x = -width / 2 + cellWidth / 2;
    for (engine::Transform* t : shown) {
        const engine::Vec3 p = t->localPosition();
        t->localPosition({x, p.y, p.z});
        x += cellWidth + spacing;
    }
}

void ButtonRow::OnCloned(const engine::CloneMap& map) {
    // Without the remapping the copy would keep references to the original's cells.
    for (engine::Ref<engine::Transform>& c : cells) c = map.Map(c);
}

}  // namespace game
