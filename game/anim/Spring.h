// A damped spring value: pulled towards `target` with stiffness k and
// damping d, stepped with semi-implicit Euler. The spring button steps one
// every frame on game time, and Pull plucks it.
#pragma once

class Spring {
public:
    Spring(float origin, float stiffness, float dampening);

    // One step of `dt` seconds (no clamping of dt or of the values).
    void Update(float dt);
    // One step of the frame's game time: at time scale 0 the spring stands still.
    void Update();
    // New stiffness and damping, and the value moved by `force` (velocity kept).
    void Pull(float force, float stiffness, float dampening);
    float GetValue() const { return x; }
    // At rest on the target.
    void ResetValue();

    float x;
    float k;
    float d;
    float target;
    float v = 0;
    float origin;

private:
    void OnUpdate(float dt);
};
