// A loaded scene: the root objects of one built level of content. The engine
// keeps a list of loaded scenes plus one scene of objects kept across loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Scene {
public:
    Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* root(int i) const { return roots_[static_cast<size_t>(i)].get(); }
    // "Canvas/Board/Stack_3": the first root with the first name, then down.
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;
    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
