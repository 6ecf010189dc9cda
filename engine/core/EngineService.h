// A platform service that works on the engine's main thread (the ad SDK, the
// review service): the engine attaches it when the engine starts and detaches
// it as the engine ends, so the service can tick with the frames and show
// its own screens, and never outlives the engine it drew into.
#pragma once

namespace engine {

class Engine;

class IEngineService {
public:
    virtual ~IEngineService() = default;
    virtual void Attach(Engine& engine) = 0;
    // The engine's scenes are gone by now; drop every handle into them.
    virtual void Detach() = 0;
};

}  // namespace engine
