/*
 * Resolves slash-separated object paths, starting from the scene's roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so a miss below one goes on to the next.
        if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
