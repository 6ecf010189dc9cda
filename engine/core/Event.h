// An event with a list of actions: the ones set up with the scene
// (persistent) and the ones the game adds at run time, which it can remove
// one by one or all at once. Invoking runs a snapshot, so an action may add
// or remove actions, or invoke again, safely.
#pragma once

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Action = std::function<void(Args...)>;

    // Returns a handle for RemoveListener.
    int AddListener(Action a) {
        listeners_.push_back({++nextId_, std::move(a), false});
        return nextId_;
    }
    void RemoveListener(int handle) {
        std::erase_if(listeners_, [&](const L& l) { return l.id == handle && !l.persistent; });
    }
    // Removes the run-time actions; the scene's own stay.
    void RemoveAllListeners() {
        std::erase_if(listeners_, [](const L& l) { return !l.persistent; });
    }
    // An action configured with the scene.
    void AddPersistentListener(Action a) { listeners_.push_back({++nextId_, std::move(a), true}); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        const std::vector<L> snapshot = listeners_;
        for (const L& l : snapshot)
            if (l.fn) l.fn(args...);
    }

private:
    struct L {
        int id;
        Action fn;
        bool persistent;
    };
    std::vector<L> listeners_;
    int nextId_ = 0;
};

// The scene-configured event of a component: a list of actions set in the scene.
using SceneEvent = Event<>;

}  // namespace engine
