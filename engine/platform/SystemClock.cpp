/*
 * Turns the realtime clock into seconds of local wall time.
 */
#include "engine/platform/SystemClock.h"

#include <ctime>

namespace engine {

double SystemClock::LocalNowSeconds() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    long offset = 0;
    // Seconds east of UTC; if the conversion fails, UTC is returned.
    if (localtime_r(&seconds, &local)) offset = local.tm_gmtoff;
    return static_cast<double>(now.tv_sec + offset) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace engine
