// The remote-configuration service: local defaults, a fetch of the values the
// server holds, their activation, the record of the last fetch, and a value
// by key. Set-defaults, fetch and activate are asynchronous; their tasks may
// finish on another thread.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/sdk/Task.h"

namespace engine::sdk {

enum class FetchStatus { Success, Failure, Pending };
// Why the last fetch failed; Invalid stands for any other reason.
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    double fetchTime = 0;         // local clock seconds of the last successful fetch
    double throttledEndTime = 0;  // local clock seconds the throttle ends at
};

enum class ValueSource { Static, Default, Remote };

// One value as the game reads it. A key with no value reads as the static
// value: false, 0 and the empty text.
struct ConfigValue {
    nlohmann::json value;  // null for a static value
    ValueSource source = ValueSource::Static;

    // true for the boolean true, a non-zero number and the texts "true",
    // "1", "yes" and "on" (any case); false for everything else.
    bool BooleanValue() const;
    long long LongValue() const;
    double DoubleValue() const;
    std::string StringValue() const;
};

using ConfigValues = std::map<std::string, nlohmann::json, std::less<>>;

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    virtual Task<bool> SetDefaultsAsync(ConfigValues defaults) = 0;
    // Fetches anew unless the last successful fetch is younger than `cacheSeconds`.
    virtual Task<bool> FetchAsync(double cacheSeconds) = 0;
    // Makes the last fetched values the ones GetValue answers; true when they changed.
    virtual Task<bool> ActivateAsync() = 0;
    virtual ConfigInfo Info() const = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace engine::sdk
