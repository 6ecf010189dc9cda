/*
 * Keeps a tree of objects whose effective active state depends on each ancestor, and runs
 * component callbacks when that state changes. SetActive and Reparent compare the state before and
 * after their change and hand a difference to PropagateActive, which visits components first, then
 * children. Attach and PropagateActive both look at the engine's building_ count, so creation
 * steps do not run while a build is open.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children go first, then our own components; no callbacks run here
    // (the engine ran them before letting go of the object).
    children_.clear();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    const bool was = activeInHierarchy();
    activeSelf_ = value;
    // Under an inactive parent both readings are false: the flag is stored, but no callback runs
    // until the parent becomes active.
    const bool now = activeInHierarchy();
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    // A callback may destroy this object, so the id is copied first and looked up afterwards
    // without touching members. The loops use indexes because a callback may also add components
    // or children and reallocate the vectors.
    const ObjectId self = id();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (nowActive) {
            if (!c->awoken_) {
                if (engine_->building_ == 0) engine_->RunAwake(c);
            } else if (c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        if (!Object::Find(self)) return;
        // A callback may have flipped our state again; it then propagated itself.
        if (activeInHierarchy() != nowActive) return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i].get();
        if (ch->activeSelf_) ch->PropagateActive(nowActive);
        if (!Object::Find(self) || activeInHierarchy() != nowActive) return;
    }
}

GameObject* GameObject::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& ch : children_) {
        if (ch->name_ != head) continue;
        if (slash == std::string_view::npos) return ch.get();
        // Siblings may share a name: if the rest of the path is not under this one, the loop goes
        // on to the next match.
        if (GameObject* found = ch->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    if (!transform_)
        if (auto* t = dynamic_cast<Transform*>(raw)) transform_ = t;
    components_.push_back(std::move(c));
    engine_->Register(raw);
    // Outside a build, a component added to an inactive object is only registered; PropagateActive
    // runs its Awake on activation.
    if (engine_->building_ > 0)
        engine_->pendingAwake_.push_back(raw->id());
    else if (activeInHierarchy())
        engine_->RunAwake(raw);
}

std::unique_ptr<GameObject> GameObject::DetachSelf() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_) ch->SetSceneRecursive(s);
}

void GameObject::Reparent(GameObject* newParent, Scene* rootScene, int index) {
    // Must be read before DetachSelf, which clears parent_ and so changes the answer.
    const bool was = activeInHierarchy();
    std::unique_ptr<GameObject> self = DetachSelf();
    auto& list = newParent ? newParent->children_ : rootScene->roots_;
    // The index counts siblings after removal: moving A to 2 in A, B, C gives B, C, A. A negative
    // or too large index appends.
    const size_t at = index < 0 ? list.size() : std::min(list.size(), size_t(index));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
    parent_ = newParent;
    SetSceneRecursive(newParent ? newParent->scene_ : rootScene);
    const bool now = activeInHierarchy();
    if (was != now) PropagateActive(now);
}

}  // namespace engine
