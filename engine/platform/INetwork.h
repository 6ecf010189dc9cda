// Whether the device can reach the network at all; the game shows its
// no-internet notice and skips advert loads while it cannot.
#pragma once

namespace engine {

class INetwork {
public:
    virtual ~INetwork() = default;
    virtual bool IsReachable() const = 0;
};

}  // namespace engine
