// Our remote-configuration service. Defaults are kept at once; a fetch reads
// the source on the worker thread and finishes its task there; activation
// makes the fetched values the ones GetValue answers. GetValue answers the
// active value of a key, else its default, else the static value. Every
// member may be called from any thread.
#pragma once

#include <mutex>
#include <optional>

#include "engine/platform/IClock.h"
#include "engine/platform/Worker.h"
#include "engine/sdk/IRemoteConfig.h"
#include "engine/sdk/RemoteSource.h"

namespace engine::sdk {

struct RemoteConfigOptions {
    IRemoteSource* source = nullptr;   // none: every fetch fails
    engine::Worker* worker = nullptr;  // required
    const IClock* clock = nullptr;     // fetch times; none: 0
};

class RemoteConfigService final : public IRemoteConfig {
public:
    explicit RemoteConfigService(RemoteConfigOptions options) : options_(options) {}

    Task<bool> SetDefaultsAsync(ConfigValues defaults) override;
    Task<bool> FetchAsync(double cacheSeconds) override;
    Task<bool> ActivateAsync() override;
    ConfigInfo Info() const override;
    ConfigValue GetValue(std::string_view key) const override;

    // What is active now (the control protocol shows it).
    ConfigValues active() const;
    ConfigValues defaults() const;
    bool HasFetched() const;

private:
    double Now() const { return options_.clock ? options_.clock->LocalNowSeconds() : 0.0; }
    void RunFetch(const Task<bool>& task);

    RemoteConfigOptions options_;
    mutable std::mutex mutex_;
    ConfigValues defaults_, active_;
    std::optional<ConfigValues> fetched_;  // fetched, not yet activated
    ConfigInfo info_;
    bool everFetched_ = false;
};

}  // namespace engine::sdk
