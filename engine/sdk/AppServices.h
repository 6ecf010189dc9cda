// Our analytics and remote-configuration services with their worker thread.
// A game with a data folder (the desktop, the headless game given one) writes
// the events to "analytics.jsonl" there (AnalyticsOptionsFor); the desktop
// reads the remote values from "remote-config.json" there (or the file the
// player names). The headless game and the tests also keep the latest events
// in memory and set the remote values themselves (HeadlessServices).
#pragma once

#include <atomic>
#include <filesystem>

#include "engine/platform/Worker.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/IAppServices.h"
#include "engine/sdk/RemoteConfigService.h"

namespace engine::sdk {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";
inline constexpr const char* kRemoteConfigFileName = "remote-config.json";

// Where the events go: one JSON line each appended to "analytics.jsonl" in the data folder
// (no file without a folder), and the latest `keepInMemory` kept for readers.
AnalyticsServiceOptions AnalyticsOptionsFor(const std::filesystem::path& dataFolder,
                                            std::size_t keepInMemory, const IClock* clock,
                                            ILog* log);

struct AppServicesOptions {
    AnalyticsServiceOptions analytics{};
    IRemoteSource* remoteSource = nullptr;  // lives longer than the services
    const IClock* clock = nullptr;
};

class AppServices final : public IAppServices {
public:
    explicit AppServices(AppServicesOptions options);
    ~AppServices() override;
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    AnalyticsService& analytics() override { return analytics_; }
    RemoteConfigService& remoteConfig() override { return remote_; }

    // What the next check answers (Available unless a test says otherwise).
    void dependencyStatus(DependencyStatus s) { status_ = s; }
    // Blocks until the check, fetches and activations asked for so far have finished.
    void WaitIdle() { worker_.WaitIdle(); }

private:
    IRemoteSource* source_;
    AnalyticsService analytics_;
    RemoteConfigService remote_;
    std::atomic<DependencyStatus> status_{DependencyStatus::Available};
    engine::Worker worker_;  // last: stopped first, before what its jobs use
};

}  // namespace engine::sdk
