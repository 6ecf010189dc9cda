// The local wall clock: UTC seconds plus the zone's offset.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FakeClock.h"
#include "engine/platform/SystemClock.h"

namespace engine {
namespace {

// Compares the system clock with std::time under three time zones, and steps the fake clock by
// hand. ZoneScope sets TZ while it lives, then puts the old value back, or removes the variable if
// there was none. Each change is followed by tzset so that the C library takes it up. TZ belongs
// to the whole process, so scopes must not overlap across threads.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // Copied into a string, because setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(SystemClockTest, AddsTheLocalOffsetToUtc) {
    struct Case {
        const char* zone;
        double offset;
    };
    // POSIX zone strings count west as positive: "EEE-3" is three hours east.
    for (const Case c : {Case{"UTC0", 0.0}, Case{"EEE-3", 10800.0}, Case{"WWW+5:30", -19800.0}}) {
        ZoneScope zone(c.zone);
        const double before = static_cast<double>(std::time(nullptr));
        const double local = SystemClock().LocalNowSeconds();
        // std::time drops the fraction: a clock read at 100.9 must still pass when this call
        // returns 100.
        const double after = static_cast<double>(std::time(nullptr)) + 1.0;
        EXPECT_GE(local - c.offset, before) << c.zone;
        EXPECT_LE(local - c.offset, after) << c.zone;
    }
}

TEST(FakeClockTest, MovesOnlyWhenTold) {
    FakeClock clock;
    EXPECT_EQ(clock.LocalNowSeconds(), FakeClock::kDefaultStart);
    clock.Advance(90.5);
    EXPECT_EQ(clock.LocalNowSeconds(), FakeClock::kDefaultStart + 90.5);
    clock.Set(1000.0);
    clock.Advance(-10.0);
    EXPECT_EQ(clock.LocalNowSeconds(), 990.0);
}

}  // namespace
}  // namespace engine
