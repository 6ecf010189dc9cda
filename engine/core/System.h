// Something the engine advances once a frame after the frame ticks: the tween
// registry, skeleton animations, animators.
#pragma once

namespace engine {

struct Time;

class ISystem {
public:
    virtual ~ISystem() = default;
    virtual void Tick(const Time& time) = 0;
};

}  // namespace engine
