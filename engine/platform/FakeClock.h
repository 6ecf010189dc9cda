// A clock a test sets and moves by hand, forwards or back.
#pragma once

#include "engine/platform/IClock.h"

namespace engine {

class FakeClock final : public IClock {
public:
    // 2026-01-01 00:00:00 local: far from 0, which the game reads as "never".
    static constexpr double kDefaultStart = 1767225600.0;

    explicit FakeClock(double start = kDefaultStart) : now_(start) {}

    double LocalNowSeconds() const override { return now_; }
    void Set(double seconds) { now_ = seconds; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

}  // namespace engine
