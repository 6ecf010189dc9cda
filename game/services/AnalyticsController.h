// The game's link to the analytics and remote-configuration services.
//
// On its first frame it runs the services' dependency check; when they are
// available it hands the remote configuration the local defaults and starts a
// fetch whose completion activates the fetched values. The check's and the
// fetch's completions may run on the services' worker thread: they touch only
// the services and the log, never the game. ShowData, on the main thread,
// copies the remote switches "ads_skip" and "ads_hint" into GameManager.
//
// Analytics events by name. L is the stored level index at the moment of
// sending; L + 1 is the level number the player sees.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/sdk/IAppServices.h"
#include "engine/sdk/Task.h"
#include "game/core/Singleton.h"

namespace engine {
class ILog;
}

namespace game {

class AnalyticsController final : public Singleton<AnalyticsController> {
public:
    // The first instance created; the one that stays.
    static inline engine::Ref<AnalyticsController> instance;
    // Set at construction; nothing updates or reads it.
    engine::sdk::DependencyStatus dependencyStatus =
        engine::sdk::DependencyStatus::UnavailableOther;

    void Awake() override;
    void Start() override;

    void InitializeServices();
    engine::sdk::Task<bool> FetchDataAsync();
    void FetchRemoteConfig();
    void ShowData();

    void LogStartLevel();           // "start_level" + (L + 1)
    void LogEndLevel(bool win);     // "win_level" / "fail_level" + (L + 1)
    void LogNextLevel();            // "next_level" + L
    void LogClickSkip();            // "skip_level" + (L + 1)
    void LogClickHint();            // "hint_level" + (L + 1)
    void LogClickReset();           // "reset_level" + (L + 1) + "on_click_reset"
    void LogReward(bool complete);  // "reward_complete_level_" / "reward_fail_level_" + L
    void LogClickReward();          // "reward_click_level_" + (L + 1) + "on_click_reward"
    void LogEvent(const std::string& eventName);
    // "impression_revenue_" + the map as JSON text.
    void LogRevenue(const std::map<std::string, engine::sdk::AnalyticsParameter::Value>& revenue);
    // "ad_revenue" with the parameters.
    void LogRevenue(const std::vector<engine::sdk::AnalyticsParameter>& parameters);

    // What the start-up steps work with, handed to completions on other threads by value.
    struct Link {
        engine::sdk::IAppServices* app = nullptr;
        engine::ILog* log = nullptr;
    };

private:
    int Level() const;
    static Link Services();
    static void Initialize(Link link);
    static engine::sdk::Task<bool> Fetch(Link link);
};

}  // namespace game
