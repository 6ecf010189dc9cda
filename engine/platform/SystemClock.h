// The device's clock, read with the local time zone in force at each call.
#pragma once

#include "engine/platform/IClock.h"

namespace engine {

class SystemClock final : public IClock {
public:
    double LocalNowSeconds() const override;
};

}  // namespace engine
