// The ad SDK's error codes, each with the name the SDK reports it by.
#pragma once

#include <optional>
#include <string_view>

namespace engine::sdk {

enum class AdErrorCode {
    NoFill,            // no ad network had a video to give
    NetworkError,      // the device could not reach the ad networks
    Timeout,           // the networks did not answer in time
    InvalidAdUnit,     // the ad unit id is empty or not one of this app's
    NotInitialized,    // a load or show before the SDK's initialisation finished
    AdNotReady,        // a show with no loaded video for the unit
    AdAlreadyShowing,  // a show while another video is on screen
    InternalError,     // anything else
};

inline constexpr AdErrorCode kAdErrorCodes[] = {
    AdErrorCode::NoFill,           AdErrorCode::NetworkError,   AdErrorCode::Timeout,
    AdErrorCode::InvalidAdUnit,    AdErrorCode::NotInitialized, AdErrorCode::AdNotReady,
    AdErrorCode::AdAlreadyShowing, AdErrorCode::InternalError,
};

std::string_view AdErrorName(AdErrorCode code);
// The code of that name, or nothing.
std::optional<AdErrorCode> AdErrorFromName(std::string_view name);

}  // namespace engine::sdk
