// The vibrator of a machine that has none (the desktop, the headless game):
// it keeps each buzz asked for, with the local clock's time, so a player's
// log and a test can tell what a phone would have done. The record keeps the
// latest kKeep buzzes.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/platform/IClock.h"
#include "engine/platform/ILog.h"
#include "engine/sdk/IVibrator.h"

namespace engine::sdk {

struct VibrationRecord {
    double time = 0;  // the local clock's seconds
    int milliseconds = 0;
};

class RecordingVibrator final : public IVibrator {
public:
    static constexpr std::size_t kKeep = 1000;
    explicit RecordingVibrator(const IClock* clock = nullptr) : clock_(clock) {}

    void Vibrate(int milliseconds) override;
    std::vector<VibrationRecord> records() const;
    void Clear();

private:
    const IClock* clock_;
    mutable std::mutex mutex_;
    std::deque<VibrationRecord> records_;
};

}  // namespace engine::sdk
