/*
 * Runs the life of a game: it keeps the scenes, builds and clones object trees, calls the
 * components' creation, tick and destroy callbacks, and advances time. Building is counted in
 * building_, and the Awake calls held back in pendingAwake_ run when the outermost build ends.
 * Step starts, updates and late-updates components from one list in creation order, ticks the
 * systems in between, and then empties the destroy queue. The lists hold ids instead of pointers
 * because a callback may delete objects, so an id is looked up again before its component is used.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/IAudioDevice.h"
#include "engine/core/CloneMap.h"
#include "engine/core/EngineService.h"
#include "engine/core/System.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// The cast is unchecked, so the id must be a component's. An id whose component is gone gives
// null, which callers test for.
Component* AsComponent(ObjectId id) {
    return static_cast<Component*>(Object::Find(id));
}
}  // namespace

Engine::Engine(Services services)
    : services_(services),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      previous_(g_current) {
    // Set first, so that Current() already gives this engine while the event system is built and
    // the services attach. The engine it replaces is kept in previous_ and put back by the
    // destructor, so nested engines must end in reverse order of creation.
    g_current = this;
    eventSystem_ = std::make_unique<EventSystem>(*this);
    for (IEngineService* service : services_.engineServices) service->Attach(*this);
}

Engine::~Engine() {
    // Scenes go in reverse load order; each object's destroy steps run.
    while (!scenes_.empty()) UnloadScene(*scenes_.back());
    while (persistent_->rootCount() > 0)
        DestroyNow(persistent_->root(persistent_->rootCount() - 1));
    // Services detach only after both the loaded and the persistent objects are gone. g_current is
    // restored last, so OnDestroy and Detach can still call Current().
    for (IEngineService* service : services_.engineServices) service->Detach();
    eventSystem_.reset();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) {
        std::fputs("engine: no engine is running\n", stderr);
        std::abort();
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::SetScreenSize(int width, int height) {
    // At least one pixel each way, because Camera divides by both sizes: 0 x 0 becomes 1 x 1.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void Engine::safeInsets(ScreenInsets insets) {
    // NaN and negative insets are none.
    const auto clear = [](float v) { return v > 0 ? v : 0.0f; };
    safeInsets_ = {clear(insets.top), clear(insets.right), clear(insets.bottom),
                   clear(insets.left)};
}

Scene& Engine::LoadScene(const std::string& name, const std::function<void(Scene&)>& build,
                         bool additive) {
    if (!additive)
        while (!scenes_.empty()) UnloadScene(*scenes_.back());
    // The scene joins the list before build runs, so activeScene() is already the new one and
    // objects created without a parent land in it.
    scenes_.push_back(std::make_unique<Scene>(*this, name));
    Scene& scene = *scenes_.back();
    ++building_;
    build(scene);
    EndBuilding();
    return scene;
}

// Destroys roots from last to first and reads the count again each time, because a callback may
// change it. A loaded scene is freed at the end, so the caller's reference dangles; the persistent
// scene is not in scenes_ and is only emptied.
void Engine::UnloadScene(Scene& scene) {
    while (scene.rootCount() > 0) DestroyNow(scene.root(scene.rootCount() - 1));
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) scenes_.erase(it);
}

// The last scene in load order. With none loaded an empty one is made, so there is a scene to
// return.
Scene& Engine::activeScene() {
    if (scenes_.empty()) scenes_.push_back(std::make_unique<Scene>(*this, "Untitled"));
    return *scenes_.back();
}

GameObject* Engine::Find(std::string_view path) const {
    for (const auto& s : scenes_)
        if (GameObject* o = s->Find(path)) return o;
    return persistent_->Find(path);
}

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    if (parent) {
        auto owned = std::make_unique<GameObject>(*this, name);
        GameObject* raw = owned.get();
        raw->Attach(std::make_unique<Transform>());
        GameObject* p = parent->gameObject();
        p->children_.push_back(std::move(owned));
        raw->parent_ = p;
        // The child takes its parent's scene, which may be the persistent one and not the active
        // one.
        raw->scene_ = p->scene_;
        return raw;
    }
    return CreateObject(name, activeScene());
}

GameObject* Engine::CreateObject(const std::string& name, Scene& scene) {
    auto owned = std::make_unique<GameObject>(*this, name);
    GameObject* raw = owned.get();
    raw->Attach(std::make_unique<Transform>());
    scene.roots_.push_back(std::move(owned));
    raw->scene_ = &scene;
    return raw;
}

// Copies depth first, an object's components before its children, and records each original with
// its copy. Flags are written straight to the fields, so SetActive and the enabled setter do not
// run on a half-built tree.
std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& src, CloneMap& map,
                                              std::vector<Component*>& cloned) {
    auto copy = std::make_unique<GameObject>(*this, src.name());
    copy->tag_ = src.tag_;
    copy->activeSelf_ = src.activeSelf_;
    map.Add(src, *copy);
    for (const auto& c : src.components()) {
        std::unique_ptr<Component> cc = c->Clone();
        cc->enabled_ = c->enabled_;
        map.Add(*c, *cc);
        cloned.push_back(cc.get());
        copy->Attach(std::move(cc));
    }
    for (const auto& ch : src.children_) {
        auto chCopy = CloneTree(*ch, map, cloned);
        chCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(chCopy));
    }
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent,
                                bool worldPositionStays) {
    CloneMap map;
    std::vector<Component*> cloned;
    ++building_;  // no creation step before the copy is whole and its references moved
    std::unique_ptr<GameObject> copy = CloneTree(original, map, cloned);
    GameObject* raw = copy.get();
    if (parent) {
        GameObject* p = parent->gameObject();
        raw->parent_ = p;
        raw->SetSceneRecursive(p->scene_);
        p->children_.push_back(std::move(copy));
    } else {
        Scene& s = activeScene();
        raw->SetSceneRecursive(&s);
        s.roots_.push_back(std::move(copy));
    }
    if (worldPositionStays) {
        raw->transform()->position(original.transform()->position());
        raw->transform()->eulerAngles(original.transform()->eulerAngles());
    }
    // Waits until the whole tree is in the map, since a component may refer to an object copied
    // after it. It comes before EndBuilding so that Awake sees the moved references.
    for (Component* c : cloned) c->OnCloned(map);
    EndBuilding();
    return raw;
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    object->destroying_ = true;
    destroyQueue_.push_back(object->id());
}

void Engine::Destroy(Component* component) {
    // A Transform cannot be destroyed alone; it goes with its object.
    if (!component || component->destroying_ || dynamic_cast<Transform*>(component)) return;
    component->destroying_ = true;
    destroyQueue_.push_back(component->id());
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, not just the given object, because a scene owns only roots.
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    if (root->scene() != persistent_.get()) root->Reparent(nullptr, persistent_.get());
}

// An inactive object hides its whole subtree unless includeInactive is set; a component's own
// enabled flag is not looked at. The live vectors are walked, so fn must not add or remove objects
// or components.
void Engine::ForEachComponent(const std::function<void(Component*)>& fn,
                              bool includeInactive) const {
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        if (o.destroying_ || (!includeInactive && !o.activeSelf_)) return;
        for (const auto& c : o.components_)
            if (!c->destroying_) fn(c.get());
        for (const auto& ch : o.children_) visit(*ch);
    };
    for (const auto& s : scenes_)
        for (const auto& r : s->roots_) visit(*r);
    for (const auto& r : persistent_->roots_) visit(*r);
}

void Engine::Register(Component* c) {
    components_.push_back(c->id());
}

void Engine::EndBuilding() {
    // An Instantiate inside a LoadScene build takes the count from 2 to 1 and returns here; the
    // scene's own call reaches 0 and runs the Awakes.
    if (--building_ != 0) return;
    std::vector<ObjectId> pending;
    // Swapped out because an Awake may build more objects, which would change the list during the
    // walk.
    pending.swap(pendingAwake_);
    for (ObjectId id : pending) {
        Component* c = AsComponent(id);
        if (c && !c->awoken_ && c->gameObject()->activeInHierarchy()) RunAwake(c);
    }
}

void Engine::RunAwake(Component* c) {
    const ObjectId id = c->id();
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed its own object, and then c dangles.
    if (!Object::Find(id)) return;
    if (c->isActiveAndEnabled() && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

// Works in passes over the subtree: collect ids, every OnDisable, every OnDestroy, then free. So
// during OnDestroy the other components of the tree normally still exist. Each flag is cleared
// before its callback, so a nested destroy does not call it twice.
void Engine::DestroyNow(GameObject* object) {
    const ObjectId target = object->id();
    std::vector<ObjectId> comps;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        o.destroying_ = true;
        for (auto& c : o.components_) comps.push_back(c->id());
        for (auto& ch : o.children_) collect(*ch);
    };
    collect(*object);
    for (ObjectId id : comps)
        if (Component* c = AsComponent(id); c && c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    for (ObjectId id : comps)
        if (Component* c = AsComponent(id); c && c->awoken_) {
            c->awoken_ = false;  // OnDestroy runs once
            c->OnDestroy();
        }
    // A callback may already have freed the object, so it is looked up again before it is detached
    // from its owner and deleted.
    auto* alive = dynamic_cast<GameObject*>(Object::Find(target));
    if (alive) alive->DetachSelf().reset();
}

void Engine::FlushDestroys() {
    // Repeats because OnDestroy may queue more. If a parent and its child are both queued, the
    // child's id finds nothing once the parent is gone, both casts give null and it is skipped.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> queue;
        queue.swap(destroyQueue_);
        for (ObjectId id : queue) {
            Object* o = Object::Find(id);
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                if (c->awoken_) {
                    c->awoken_ = false;
                    c->OnDestroy();
                }
                if (!Object::Find(id)) continue;
                auto& list = c->gameObject()->components_;
                std::erase_if(list, [&](const auto& p) { return p.get() == c; });
            }
        }
    }
}

void Engine::AddSystem(ISystem* system, int order) {
    // upper_bound places a new entry after its equals: adding order 0 to 0, 0, 10 gives 0, 0, 0,
    // 10. The pointer is not owned, so a system must be removed before it dies.
    auto it = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const SystemEntry& e) { return o < e.order; });
    systems_.insert(it, SystemEntry{system, order});
}

void Engine::RemoveSystem(ISystem* system) {
    std::erase_if(systems_, [&](const SystemEntry& e) { return e.system == system; });
}

void Engine::Step(float unscaledDelta) {
    time_.unscaledDeltaTime = unscaledDelta;
    // With a timeScale of 0.5, a 0.02 s step adds 0.01 to time and 0.02 to unscaledTime.
    time_.deltaTime = unscaledDelta * time_.timeScale;
    time_.unscaledTime += unscaledDelta;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    inFrame_ = true;

    // The count is taken before the loop, so components registered by a Start wait for the next
    // frame. Indexes are used because registering may reallocate the vector.
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = AsComponent(components_[i]);
        // Something already marked for destruction never starts.
        if (c && c->awoken_ && !c->started_ && c->isActiveAndEnabled() && !c->destroying_ &&
            !c->gameObject()->destroyingInHierarchy()) {
            c->started_ = true;
            const Component::Ticks ticks = c->ownTicks();
            c->updates_ = ticks.update;
            c->lateUpdates_ = ticks.lateUpdate;
            c->Start();
        }
    }
    n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = AsComponent(components_[i]);
        // destroying_ is not tested, so a component marked for destruction keeps ticking until
        // FlushDestroys.
        if (c && c->started_ && c->updates_ && c->isActiveAndEnabled()) c->Update();
    }
    // A system may remove itself while ticking: walk a copy.
    const std::vector<SystemEntry> systems = systems_;
    // A system removed by an earlier one in this frame is skipped, as its pointer may be dead; one
    // added now first ticks next frame.
    for (const SystemEntry& e : systems)
        if (std::any_of(systems_.begin(), systems_.end(),
                        [&](const SystemEntry& s) { return s.system == e.system; }))
            e.system->Tick(time_);
    n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = AsComponent(components_[i]);
        if (c && c->started_ && c->lateUpdates_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    FlushDestroys();
    // After the flush, so ids freed in this frame go too; the rest keep their creation order.
    std::erase_if(components_, [](ObjectId id) { return Object::Find(id) == nullptr; });
    // Sounds whose clips finished rendering this frame start now.
    if (services_.audio) services_.audio->Update();
    inFrame_ = false;
}

void Engine::StepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Step(dt);
}

}  // namespace engine
