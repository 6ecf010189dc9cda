// The wall clock the game stamps its timed actions with: seconds, with
// fraction, since 1970-01-01 00:00:00 on the device's local clock (UTC epoch
// seconds plus the local UTC offset). Not for frame timing.
#pragma once

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    virtual double LocalNowSeconds() const = 0;
};

}  // namespace engine
