// Placeholder: the bar fills evenly over 100 frames and then raises onDone; the loading screen's
// own look and timing are not built yet.
//
// The start-up loading bar.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace game {

class LoadingBar final : public engine::ComponentOf<LoadingBar> {
public:
    static constexpr int kFrames = 100;
    const char* typeName() const override { return "LoadingBar"; }

    void Update() override;
    bool done() const { return done_; }
    engine::SceneEvent& onDone() { return onDone_; }

    engine::Ref<engine::Image> fill;

private:
    int frames_ = 0;
    bool done_ = false;
    engine::SceneEvent onDone_;
};

}  // namespace game
