// The phone's vibrator from the page: navigator.vibrate, where the browser
// has it (others, and a desktop browser, simply do not buzz). Each buzz is
// also kept, as the desktop's recording vibrator keeps it. Web build only.
#pragma once

#include "engine/sdk/RecordingVibrator.h"

namespace engine::sdk {

class WebVibrator final : public IVibrator {
public:
    explicit WebVibrator(const IClock* clock) : record_(clock) {}
    void Vibrate(int milliseconds) override;
    const RecordingVibrator& record() const { return record_; }

private:
    RecordingVibrator record_;
};

}  // namespace engine::sdk
