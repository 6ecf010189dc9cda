// Singleton<T>: the base of every scene-wide single controller. Any code
// reaches the one live controller of class T through Singleton<T>::Instance()
// without holding a reference to it:
//
//   class GameManager : public Singleton<GameManager> { ... };
//   GameManager::Instance()->PlusCoin(10);
//
// Instance() returns the remembered controller while it lives; otherwise it
// looks for an active one in the loaded scenes and, when there is none, makes
// an empty one on a new object "(singleton) <class name>" that is kept across
// scene loads. It never returns null (it needs a running Engine).
//
// The base creation step (Awake) registers the controller or, for a second
// copy, destroys that copy's object; the base destroy step (OnDestroy) forgets
// the controller. A subclass may replace either step or call the base's
// from its own: `void Awake() override { Singleton::Awake(); ... }`.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/ClassName.h"
#include "game/util/Debug.h"

namespace game {

// The class name of T as written in the code, without namespaces:
// "GameManager" for game::GameManager.
template <class T>
const std::string& ReadableClassName() {
    static const std::string name = UnqualifiedClassName(typeid(T).name());
    return name;
}

template <class T>
class Singleton : public engine::ComponentOf<T> {
public:
    static constexpr const char* kDuplicateError =
        "[Singleton] Something went really wrong  - there should never be more than 1 "
        "singleton! Reopenning the scene might fix it.";

    static T* Instance() {
        if (T* live = _instance.get()) return live;
        engine::Engine& engine = engine::Engine::Current();
        const std::vector<T*> found = engine.FindObjectsOfType<T>();
        _instance = found.empty() ? nullptr : found.front();
        if (found.size() >= 2) {
            Debug::LogError(kDuplicateError);
            return _instance.get();
        }
        if (!_instance) {
            engine::GameObject* holder =
                engine.CreateObject("(singleton) " + ReadableClassName<T>());
            // Its creation step may already have looked itself up; either way
            // the new controller is the one.
            _instance = holder->AddComponent<T>();
            engine.DontDestroyOnLoad(holder);
        }
        return _instance.get();
    }

    const char* typeName() const override { return ReadableClassName<T>().c_str(); }

    void Awake() override {
        if (!_instance) {
            _instance = Instance();
        } else if (_instance.get() != static_cast<T*>(this)) {
            // A second copy removes itself. Switched off first, so that it
            // takes no first-frame step or tick before the end of the frame.
            this->enabled(false);
            this->engine().Destroy(this->gameObject());
        }
    }

    void OnDestroy() override {
        if (_instance.get() == static_cast<T*>(this)) _instance.reset();
    }

protected:
    // Absent until the first lookup or creation step, and again once the
    // controller's object is destroyed.
    static inline engine::Ref<T> _instance;
};

}  // namespace game
