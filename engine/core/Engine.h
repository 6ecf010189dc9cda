// The engine context: the loaded scenes, frame time, the event system, the
// platform services and the frame loop. One exists per running game (or per
// test); Engine::Current() reaches it from anywhere on the main thread.
//
// One frame, Step(dt): first-frame steps of new components → frame ticks →
// systems (tweens, skeletons, animators) → late ticks (layouts) → deferred
// destroys. Input is dispatched between frames, when it arrives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Time.h"
#include "engine/platform/Services.h"

namespace engine {

class ISystem;
class Transform;
class EventSystem;
class CloneMap;

class Engine {
public:
    explicit Engine(Services services = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game; aborts with a clear message when none exists.
    static Engine& Current();
    static Engine* CurrentOrNull();

    Services& services() { return services_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    EventSystem& eventSystem() { return *eventSystem_; }

    // The screen in pixels (the window, the browser canvas, or a chosen size headless).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);
    // The screen's safe area (none unless the platform says so; negative insets count as none).
    const ScreenInsets& safeInsets() const { return safeInsets_; }
    void safeInsets(ScreenInsets insets);

    // --- scenes ---
    // Builds a scene: `build` creates its objects and wires their references;
    // every creation step runs after it returns, in creation order. A single
    // load unloads the other scenes first (objects kept across loads stay).
    Scene& LoadScene(const std::string& name, const std::function<void(Scene&)>& build,
                     bool additive = false);
    void UnloadScene(Scene& scene);
    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }
    const Scene& persistentScene() const { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Finds an object by path in the loaded scenes (the kept scene last).
    GameObject* Find(std::string_view path) const;

    // --- objects ---
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    GameObject* CreateObject(const std::string& name, Scene& scene);
    // Copies a template object with its components and children.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    template <class T>
    T* Instantiate(const T& originalComponent, Transform* parent = nullptr) {
        GameObject* copy = Instantiate(*originalComponent.gameObject(), parent);
        return copy->GetComponent<T>();
    }
    // Destroyed at the end of the frame (or of the next frame when called between frames).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // Active components of a class in the loaded scenes, in hierarchy order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponent(
            [&](Component* c) {
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            },
            includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachComponent(
            [&](Component* c) {
                if (!found) found = dynamic_cast<T*>(c);
            },
            includeInactive);
        return found;
    }

    // --- frame ---
    void Step(float unscaledDelta);
    // Headless runner: n frames of a fixed time step.
    void StepFrames(int n, float dt = 1.0f / 60.0f);
    bool inFrame() const { return inFrame_; }
    // Systems tick in ascending order; equal orders tick in the order added.
    void AddSystem(ISystem* system, int order = 0);
    void RemoveSystem(ISystem* system);

private:
    friend class GameObject;
    friend class Component;

    std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneMap& map,
                                          std::vector<Component*>& cloned);
    void ForEachComponent(const std::function<void(Component*)>& fn, bool includeInactive) const;
    void Register(Component* c);
    // Leaves a build (scene or clone); the outermost one runs the creation steps it held back.
    void EndBuilding();
    void RunAwake(Component* c);
    void DestroyNow(GameObject* object);
    void FlushDestroys();

    Services services_;
    Time time_;
    std::unique_ptr<EventSystem> eventSystem_;
    int screenWidth_ = DesignScreen::kWidth;
    int screenHeight_ = DesignScreen::kHeight;
    ScreenInsets safeInsets_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<ObjectId> components_;  // every component, in creation order
    std::vector<ObjectId> pendingAwake_;
    std::vector<ObjectId> destroyQueue_;
    struct SystemEntry {
        ISystem* system;
        int order;
    };
    std::vector<SystemEntry> systems_;
    int building_ = 0;
    bool inFrame_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
