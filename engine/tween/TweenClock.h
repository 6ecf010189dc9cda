// The component that ties a TweenManager to one engine: it lives on an object
// kept across scene loads, and when it goes (the engine shuts down, or the
// object is destroyed) it takes the manager out of that engine's frame.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class TweenManager;

class TweenClock final : public ComponentOf<TweenClock> {
public:
    TweenClock() = default;
    explicit TweenClock(TweenManager* manager) : manager_(manager) {}
    const char* typeName() const override { return "TweenClock"; }
    void OnDestroy() override;
    // A copy of the object does not drive the manager.
    void OnCloned(const CloneMap&) override { manager_ = nullptr; }

private:
    TweenManager* manager_ = nullptr;
};

}  // namespace engine
