// Reachability as a switch the test sets; online unless told otherwise.
#pragma once

#include "engine/platform/INetwork.h"

namespace engine {

class FakeNetwork final : public INetwork {
public:
    bool IsReachable() const override { return reachable_; }
    bool reachable() const { return reachable_; }
    void reachable(bool value) { reachable_ = value; }

private:
    bool reachable_ = true;
};

}  // namespace engine
