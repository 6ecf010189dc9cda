// Routes the pointer to the UI: a press goes to the topmost active raycast
// target under it (the last one drawn), so a full-screen input block swallows
// every tap. Down, up, enter, exit and click reach the nearest handler from
// the object hit up through its parents. One pointer at a time.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;
class InputField;

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // The topmost active raycast target under a world point (the last one in
    // drawing order, engine/ui/DrawOrder.h), or nullptr.
    Graphic* Raycast(Vec3 world) const;

    // A finger lifts after release, so the pointer leaves what it was over;
    // a mouse stays (false).
    bool touchMode = true;

    void PointerDown(Vec3 world);
    void PointerMove(Vec3 world);
    void PointerUp(Vec3 world);
    // A press and release at one point.
    void Tap(Vec3 world) {
        PointerDown(world);
        PointerUp(world);
    }
    GameObject* hovered() const;
    GameObject* pressed() const;

    // The keyboard: a press on an input field gives it the keys, a press
    // anywhere else takes them away (and ends its edit).
    InputField* focusedField() const;
    void TypeText(std::string_view utf8);
    void Backspace();
    void Enter();

private:
    void UpdateHover(GameObject* over, const PointerEventData& e);

    Engine& engine_;
    std::vector<Ref<GameObject>> hoverChain_;  // the object hovered and its parents
    Ref<GameObject> press_;
    Ref<InputField> focus_;
    bool down_ = false;
};

}  // namespace engine
