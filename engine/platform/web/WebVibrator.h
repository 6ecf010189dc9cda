// The phone's vibrator from the page: navigator.vibrate, where the browser
// has it (others, and a desktop browser, simply do not buzz). Each buzz is
// also kept, as the desktop's recording vibrator keeps it. Web build only.
#pragma once

#include "engine/sdk/RecordingVibrator.h"

namespace engine {

class WebVibrator final : public sdk::IVibrator {
public:
    explicit WebVibrator(const IClock* clock) : record_(clock) {}
    void Vibrate(int milliseconds) override;
    const sdk::RecordingVibrator& record() const { return record_; }

private:
    sdk::RecordingVibrator record_;
};

}  // namespace engine
