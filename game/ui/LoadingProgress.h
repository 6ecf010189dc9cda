// A progress display: the progress from 0 to 1, how it is drawn, and a callback
// that runs when the progress reaches 1.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace game {

class LoadingProgress : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Stores and draws `value`; at 1 or more runs onFinish (when there is one).
    void SetProgress(float value);
    bool IsFinished() const { return progress >= 1.0f; }
    float Progress() const { return progress; }

    Callback onFinish;

protected:
    // Draws `value`.
    virtual void UpdateProgress(float value) = 0;

    float progress = 0;
};

}  // namespace game
