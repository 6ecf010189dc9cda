// Keeps the bars at the edges of every phone shape: the design screen is
// 1080 x 1920 UI units, and a taller phone shows more above and below it, so
// the top bar (and the balance box over it) moves up to the screen's top and
// the bottom bar down to its bottom, each keeping a safe margin clear of a
// notch or a home indicator, and at least as far in as the screen's safe
// area asks (Engine::safeInsets: a notch the platform names). The board stays
// where it is, in the middle. The dims and the input block are kept as wide
// and as tall as the screen shows, on a landscape tablet or desktop too,
// where the design screen is a column in the middle.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
    // The UI units the screen shows, across and up.
    engine::Vec2 Shown() const;
    // How far the top bar's and the bottom bar's edges keep from the
    // screen's (UI units): the margin a tall screen leaves, or the safe area's
    // inset where that is more.
    float ClearTop() const;
    float ClearBottom() const;

    struct Pinned {
        engine::Ref<engine::Transform> node;
        float designY = 0;  // its y on the design screen
        bool top = true;    // pinned to the top edge, else to the bottom
    };
    void Pin(engine::Transform* node, bool top);
    // A node kept covering the whole screen, never smaller than it was made.
    struct Covering {
        engine::Ref<engine::Transform> node;
        engine::Vec2 size;  // as made
    };
    void Cover(engine::Transform* node);

    engine::Ref<engine::Camera> cam;
    std::vector<Pinned> pinned;
    std::vector<Covering> covering;
};

}  // namespace game
