/*
 * Turns pointer events into grow and settle tweens and writes the node's scale every frame. Update
 * writes the spring's value first and the tween's after it, so a tween overrides the spring for as
 * long as it is held. Starting one tween drops the other, and a finished tween stays in place
 * until the next pointer event that replaces it or until OnDisable.
 */
#include "game/anim/SpringButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace SimpleTween {

SpringButton::SpringButton(const SpringButton& other)
    : ComponentOf(other),
      engine::IPointerDownHandler(other),
      engine::IPointerUpHandler(other),
      engine::IPointerExitHandler(other),
      engine::IPointerEnterHandler(other),
      pullForce(other.pullForce),
      stiffness(other.stiffness),
      dampening(other.dampening),
      originScale(other.originScale),
      spring(other.spring),
      isInteracting(other.isInteracting),
      down_tweener(other.down_tweener),
      up_tweener(other.up_tweener) {
    // The copied tweeners still carry callbacks that captured the source's `this`; without new
    // ones the copy would scale the source's node.
    auto rebind = [this](std::optional<SimpleTweener>& t) {
        if (t) t->onUpdate = [this](float v) { UpdateScale(v); };
    };
    rebind(down_tweener);
    rebind(up_tweener);
}

void SpringButton::Awake() {
    spring = Spring(1, 100, 10);
}

void SpringButton::Update() {
    spring.Update();
    UpdateScale(spring.x);
    const float dt = engine().time().unscaledDeltaTime;
    if (down_tweener) down_tweener->Update(dt);
    if (up_tweener) up_tweener->Update(dt);
}

void SpringButton::OnDisable() {
    down_tweener.reset();
    up_tweener.reset();
    spring.ResetValue();
    transform()->localScale({1, 1, 1});
}

// A node without a Button component is not ignored; only a Button that is not interactable is.
bool SpringButton::Ignored() const {
    const engine::Button* button = gameObject()->GetComponent<engine::Button>();
    return button && !button->interactable();
}

SimpleTweener SpringButton::Grow() {
    return SimpleTween::Create(
        1, kPressedScale, kGrowTime, [this](float v) { UpdateScale(v); }, EaseType::OutBack);
}

SimpleTweener SpringButton::Settle() {
    return SimpleTween::Create(
        kPressedScale, 1, kSettleTime, [this](float v) { UpdateScale(v); }, EaseType::OutBack);
}

void SpringButton::OnPointerDown(const engine::PointerEventData&) {
    if (Ignored()) return;
    up_tweener.reset();
    down_tweener = Grow();
    isInteracting = true;
}

void SpringButton::OnPointerUp(const engine::PointerEventData&) {
    if (Ignored()) return;
    down_tweener.reset();
    // When the pointer left before the release, OnPointerExit has already started settling; a
    // second start would jump the scale back to 1.1.
    if (!up_tweener) up_tweener = Settle();
    isInteracting = false;
}

void SpringButton::OnPointerExit(const engine::PointerEventData&) {
    // Leaving and entering count only between a press and its release, so plain hovering does not
    // animate the button.
    if (!isInteracting) return;
    down_tweener.reset();
    up_tweener = Settle();
}

void SpringButton::OnPointerEnter(const engine::PointerEventData&) {
    if (!isInteracting) return;
    up_tweener.reset();
    down_tweener = Grow();
}

void SpringButton::Active() {
    spring.Pull(pullForce, stiffness, dampening);
}

void SpringButton::UpdateScale(float value) {
    transform()->localScale({originScale.x * value, originScale.y * value, 0});
}

}  // namespace SimpleTween
