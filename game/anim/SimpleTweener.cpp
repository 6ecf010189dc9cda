/*
 * Steps a float from start to finish by elapsed time, eased by a curve chosen at construction. The
 * owner drives it by calling Update, which reports each new value through onUpdate.
 */
#include "game/anim/SimpleTweener.h"

#include "engine/core/Engine.h"

namespace SimpleTween {

SimpleTweener::SimpleTweener(float start_, float finish_, float duration_,
                             SimpleTween::UpdateCallback onUpdate_, EaseType easeType,
                             SimpleTween::Callback onStart_, SimpleTween::Callback onFinish_)
    : func(SimpleTween::Get(easeType)),
      start(start_),
      finish(finish_),
      current(start_),
      duration(duration_),
      distance(finish_ - start_),
      onUpdate(std::move(onUpdate_)),
      onStart(std::move(onStart_)),
      onFinish(std::move(onFinish_)) {}

void SimpleTweener::Update(float dt) {
    if (timePassed == 0 && onStart) onStart();
    timePassed += dt;
    // A tweener of no length sits at its start until time passes, instead of
    // handing the curve 0 / 0.
    const float progress = duration > 0 ? timePassed / duration : (timePassed > 0 ? 1.0f : 0.0f);
    current = start + func(progress) * distance;
    // Progress is not clamped, so a step past the end is corrected here: from 0 to 10 linearly
    // over 1 second, 1.1 seconds gives 11, which becomes 10. onFinish runs before that last value
    // reaches onUpdate.
    if (timePassed > duration) {
        current = start + distance;
        if (onFinish) onFinish();
    }
    if (onUpdate) onUpdate(current);
}

void SimpleTweener::Update() {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    // Unscaled time keeps the tween independent of the engine's time scale; with no engine running
    // the step is 0.
    Update(running ? running->time().unscaledDeltaTime : 0.0f);
}

}  // namespace SimpleTween
