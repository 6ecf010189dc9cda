// A float tween that its owner steps by hand once a frame. It never stops by
// itself: past its end every step yields the end value and runs onFinish
// again, until the owner drops it.
#pragma once

#include "game/anim/SimpleTween.h"

namespace SimpleTween {

class SimpleTweener {
public:
    SimpleTweener(float start, float finish, float duration, SimpleTween::UpdateCallback onUpdate,
                  EaseType easeType, SimpleTween::Callback onStart = nullptr,
                  SimpleTween::Callback onFinish = nullptr);

    // One step of `dt` seconds.
    void Update(float dt);
    // One step of the frame's real (unscaled) time; the game's time scale
    // does not slow it.
    void Update();

    float timePassed = 0;
    TweenFunc func;
    float start;
    float finish;
    float current;
    float duration;
    float distance;
    SimpleTween::UpdateCallback onUpdate;
    SimpleTween::Callback onStart;
    SimpleTween::Callback onFinish;
};

}  // namespace SimpleTween
