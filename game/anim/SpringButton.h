// The tactile press of a UI button: while the pointer is held on it the
// button grows to 110 %, and it settles back to its rest size when released
// or left, both with an overshooting curve. Driven only by the event
// system's pointer events and its own frame tick. The press animations run
// on real time, so they still play while the game is paused; the spring
// (plucked through Active) runs on game time.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"
#include "game/anim/SimpleTweener.h"
#include "game/anim/Spring.h"

namespace SimpleTween {

class SpringButton final : public engine::ComponentOf<SpringButton>,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerExitHandler,
                           public engine::IPointerEnterHandler {
public:
    static constexpr float kPressedScale = 1.1f;
    static constexpr float kGrowTime = 0.2f;
    static constexpr float kSettleTime = 0.5f;

    SpringButton() = default;
    // A copy animates itself: its running tweeners write its own scale.
    SpringButton(const SpringButton& other);

    const char* typeName() const override { return "SpringButton"; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnPointerEnter(const engine::PointerEventData& e) override;

    // Plucks the spring (bound to a button's event in the scene, if anywhere).
    void Active();
    // The node's local scale becomes originScale times `value` (z is 0).
    void UpdateScale(float value);

    // Settings, set in the scene.
    float pullForce = 0.1f;
    float stiffness = 100;
    float dampening = 10;
    engine::Vec2 originScale{1, 1};

    // State.
    Spring spring{1, 100, 10};
    bool isInteracting = false;
    std::optional<SimpleTweener> down_tweener;
    std::optional<SimpleTweener> up_tweener;

private:
    bool Ignored() const;
    SimpleTweener Grow();
    SimpleTweener Settle();
};

}  // namespace SimpleTween
