// Reachability from the machine's network interfaces: reachable while any
// interface other than loopback is up and has an IPv4 or IPv6 address. It
// cannot tell whether the far side answers; neither can a phone's flag.
#pragma once

#include "engine/platform/INetwork.h"

namespace engine {

class InterfaceNetwork final : public INetwork {
public:
    bool IsReachable() const override;
};

}  // namespace engine
