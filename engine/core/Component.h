// The base of everything that lives on a scene object and takes part in the
// frame: creation (Awake), first frame (Start), frame tick (Update, then
// LateUpdate), shown/hidden (OnEnable/OnDisable) and destroy (OnDestroy).
//
// Rules, as the game expects them:
//  - Awake runs when the component is created on an active object, or when
//    its object is first shown; while a scene is being built, every Awake
//    waits until the whole scene exists.
//  - Start runs once, at the beginning of the next frame, before the first
//    Update, and only while the component is active.
//  - Update runs only for active components (object active in the hierarchy,
//    component enabled).
//  - Destroying is deferred to the end of the frame; OnDestroy runs then, for
//    components whose Awake has run.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class CloneMap;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Engine& engine() const;

    // The enabled flag of the component itself; a disabled component gets no
    // frame tick and counts as inactive.
    bool enabled() const { return enabled_; }
    void enabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A copy for a cloned object. References that point inside the cloned
    // hierarchy are moved to the copies afterwards, in OnCloned.
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void OnCloned(const CloneMap&) {}

    // Readable class name, for logs and the control protocol.
    virtual const char* typeName() const { return "Component"; }

    // The frame ticks a class has of its own: the engine calls only those (a
    // scene holds many components that tick nothing).
    struct Ticks {
        bool update = true, lateUpdate = true;
    };
    virtual Ticks ownTicks() const { return {}; }

    // What the scene drawer does with it, read without a type test (it looks
    // at every component of every object drawn, each frame).
    enum class DrawRole : unsigned char { None, Image, Text, OtherGraphic, ScrollView };
    virtual DrawRole drawRole() const { return DrawRole::None; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    // From ownTicks(), when the component starts.
    bool updates_ = true, lateUpdates_ = true;
};

// Gives a component class its copy-based Clone. Usage:
//   class Bird : public ComponentOf<Bird> { ... };
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    // A tick T (or a base between it and Component) does not declare is the
    // empty one of Component.
    Component::Ticks ownTicks() const override {
        return {!std::is_same_v<decltype(&T::Update), void (Component::*)()>,
                !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>};
    }
};

}  // namespace engine
