/*
 * Translates error codes to names and back, with AdErrorName as the single table that both
 * directions read.
 */
#include "engine/sdk/AdError.h"

namespace engine::sdk {

std::string_view AdErrorName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::NetworkError:
            return "NetworkError";
        case AdErrorCode::Timeout:
            return "Timeout";
        case AdErrorCode::InvalidAdUnit:
            return "InvalidAdUnit";
        case AdErrorCode::NotInitialized:
            return "NotInitialized";
        case AdErrorCode::AdNotReady:
            return "AdNotReady";
        case AdErrorCode::AdAlreadyShowing:
            return "AdAlreadyShowing";
        case AdErrorCode::InternalError:
            return "InternalError";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "InternalError";
}

// Compares exactly, so "timeout" finds nothing. A new code needs a case above as well as a place
// in kAdErrorCodes: without the case it would answer to "InternalError".
std::optional<AdErrorCode> AdErrorFromName(std::string_view name) {
    for (AdErrorCode c : kAdErrorCodes)
        if (AdErrorName(c) == name) return c;
    return std::nullopt;
}

}  // namespace engine::sdk
