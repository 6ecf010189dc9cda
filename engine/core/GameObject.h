// A scene object: a name, a tag, an active flag, a Transform and components.
// It owns its children; the scene owns the objects at its root. Children
// follow their parent's active flag, and sibling order is draw and hit order.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Engine;
class Transform;

class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }
    const std::string& tag() const { return tag_; }
    void tag(std::string value) { tag_ = std::move(value); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    Engine& engine() const { return *engine_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Makes room now for `count` children (a perch that holds a bird now and
    // then), so that the first child given later needs no new room.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    GameObject* child(int i) const { return children_[static_cast<size_t>(i)].get(); }
    // Looks a child up by a slash-separated path of names ("Board/Stack_3").
    GameObject* Find(std::string_view path) const;
    // The path of names from the scene root, as Find takes it.
    std::string path() const;
    // Marked for destruction at the end of this frame.
    bool destroying() const { return destroying_; }
    // This object or one of its parents is marked for destruction.
    bool destroyingInHierarchy() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (o->destroying_) return true;
        return false;
    }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This object first, then its children depth first, in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> c);
    // Moves this object under a new parent (or to the root of `scene`).
    void Reparent(GameObject* newParent, Scene* rootScene, int index = -1);
    std::unique_ptr<GameObject> DetachSelf();
    void SetSceneRecursive(Scene* s);
    // Runs OnEnable/OnDisable (and first Awake) after the hierarchy's active state changed.
    void PropagateActive(bool nowActive);

    Engine* engine_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroying_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
