// The page's reachability: the browser's navigator.onLine. Web build only.
#pragma once

#include "engine/platform/INetwork.h"

namespace engine {

class WebNetwork final : public INetwork {
public:
    bool IsReachable() const override;
};

}  // namespace engine
