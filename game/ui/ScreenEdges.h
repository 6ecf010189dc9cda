// Keeps the bars at the edges of every phone shape: the design screen is
// 1080 x 1920 UI units, and a taller phone shows more above and below it, so
// the top bar (and the balance box over it) moves up to the screen's top and
// the bottom bar down to its bottom, each keeping a safe margin clear of a
// notch or a home indicator. The board stays where it is, in the middle.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class ScreenEdges final : public engine::ComponentOf<ScreenEdges> {
public:
    // Taller screens keep at most this much (UI units) clear at the top for a
    // notch and at the bottom for a home indicator.
    static constexpr float kSafeTop = 90;
    static constexpr float kSafeBottom = 40;

    const char* typeName() const override { return "ScreenEdges"; }
    void LateUpdate() override;

    // UI units the screen shows above the design screen's top edge (and as
    // many below its bottom): 0 on 16:9 and on wider screens.
    float ExtraHeight() const;

    struct Pinned {
        engine::Ref<engine::Transform> node;
        float designY = 0;  // its y on the design screen
        bool top = true;    // pinned to the top edge, else to the bottom
    };
    void Pin(engine::Transform* node, bool top);

    engine::Ref<engine::Camera> cam;
    std::vector<Pinned> pinned;
};

}  // namespace game
