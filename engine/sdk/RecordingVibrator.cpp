/*
 * Keeps requested vibrations in a bounded queue under a mutex and hands out copies, so a caller
 * can walk the records while new ones arrive.
 */
#include "engine/sdk/RecordingVibrator.h"

namespace engine::sdk {

void RecordingVibrator::Vibrate(int milliseconds) {
    std::lock_guard lock(mutex_);
    // Drops the oldest first, so the queue never exceeds kKeep.
    if (records_.size() >= kKeep) records_.pop_front();
    records_.push_back({clock_ ? clock_->LocalNowSeconds() : 0.0, milliseconds});
}

std::vector<VibrationRecord> RecordingVibrator::records() const {
    std::lock_guard lock(mutex_);
    return {records_.begin(), records_.end()};
}

void RecordingVibrator::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace engine::sdk
