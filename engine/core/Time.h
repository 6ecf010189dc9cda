// Frame time as the game reads it: scaled and unscaled delta, the time scale,
// the frame count and the frame rate the game asks for.
#pragma once

namespace engine {

struct Time {
    float deltaTime = 0;          // scaled by timeScale
    float unscaledDeltaTime = 0;  // real time of the frame
    float timeScale = 1;
    double time = 0;          // scaled time since start
    double unscaledTime = 0;  // real time since start
    long frameCount = 0;
    int targetFrameRate = -1;  // -1: the platform's default
    bool multiTouchEnabled = true;
};

}  // namespace engine
