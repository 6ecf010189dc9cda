// A pressable button: a click (press and release over it) runs its actions
// while it is pressable (`interactable`).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Button final : public ComponentOf<Button>, public IPointerClickHandler {
public:
    const char* typeName() const override { return "Button"; }

    bool interactable() const { return interactable_; }
    void interactable(bool v) { interactable_ = v; }
    Event<>& onClick() { return onClick_; }

    void OnPointerClick(const PointerEventData&) override { Press(); }
    // What a click does; also used by the control protocol's "press".
    bool Press() {
        if (!interactable_ || !isActiveAndEnabled()) return false;
        onClick_.Invoke();
        return true;
    }

private:
    bool interactable_ = true;
    Event<> onClick_;
};

}  // namespace engine
