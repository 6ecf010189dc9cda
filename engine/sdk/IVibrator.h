// The device vibrator: one operation, vibrate for a number of milliseconds.
#pragma once

namespace engine::sdk {

class IVibrator {
public:
    virtual ~IVibrator() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace engine::sdk
