/*
 * Runs a start-up chain in which each step begins when the one before reports back: dependency
 * check, defaults, fetch, then activation of what was fetched. The chain carries a Link, two
 * pointers passed by value, so its later steps can run off the main thread without the component.
 * Values reach the game only when ShowData is called, which copies them into GameManager. The
 * level events build a name from the stored level index and go out through LogEvent, which sends
 * nothing when the services are absent.
 */
#include "game/services/AnalyticsController.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/ILog.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

using engine::sdk::ConfigValues;
using engine::sdk::FetchFailureReason;
using engine::sdk::FetchStatus;
using engine::sdk::Task;

// The local clock's seconds as a date and time, "2026-01-01 00:00:05".
std::string ClockText(double seconds) {
    // The cast drops the fraction: 65.9 becomes 65 and prints as "1970-01-01 00:01:05".
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);  // the local clock already holds the local offset
    // A four-digit year gives 19 characters and a terminator, so 32 bytes leave room.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

void Say(engine::ILog* log, const std::string& text) {
    engine::LogTo(log, engine::LogLevel::Info, text);
}

// Step 5: the fetch's completion, on whichever thread finished it.
void OnFetchDone(AnalyticsController::Link link, const Task<bool>& task) {
    // The tests run from special to general, so the success line is written only for a task that
    // was neither canceled nor faulted.
    if (task.IsCanceled())
        Say(link.log, "Fetch canceled.");
    else if (task.IsFaulted())
        Say(link.log, "Fetch encountered an error.");
    else if (task.IsCompleted())
        Say(link.log, "Fetch completed successfully!");

    // The outcome above is only logged. What happens next depends on the service's own record of
    // its last fetch, so this part runs after a canceled or faulted task too. The app pointer is
    // used unchecked, because Fetch is only started with one.
    engine::sdk::IRemoteConfig& remote = link.app->remoteConfig();
    const engine::sdk::ConfigInfo info = remote.Info();
    switch (info.lastFetchStatus) {
        case FetchStatus::Success:
            // This is the one branch that asks for activation; a failed or pending fetch activates
            // nothing.
            remote.ActivateAsync();
            Say(link.log, "Remote data loaded and ready (last fetch time " +
                              ClockText(info.fetchTime) + ").");
            break;
        case FetchStatus::Failure:
            // A failure with a reason other than these two leaves no line of its own.
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Say(link.log, "Fetch throttled until " + ClockText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                Say(link.log, "Fetch failed for unknown reason");
            break;
        case FetchStatus::Pending:
            Say(link.log, "Latest Fetch call still pending.");
            break;
    }
}

std::string TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void AnalyticsController::Awake() {
    // Its own creation step, without the base's: the first instance stays, a later one goes.
    if (!instance) {
        // An instance that is gone reads as absent, so this branch also lets a new controller take
        // over after the first was destroyed.
        engine().DontDestroyOnLoad(gameObject());
        instance = this;
    } else if (instance.get() != this) {
        enabled(false);
        engine().Destroy(gameObject());
    }
}

// Looked up anew at each call, since the engine may not exist yet or any more. Without one both
// pointers are null, so callers test app before they use it.
AnalyticsController::Link AnalyticsController::Services() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return {};
    return {e->services().app, e->services().log};
}

void AnalyticsController::Start() {
    const Link link = Services();
    if (!link.app) return;  // a build without the services
    // The completion may come on the services' thread: it is given what it
    // needs by value and never reaches this component.
    link.app->CheckAndFixDependenciesAsync().ContinueWith(
        [link](const Task<engine::sdk::DependencyStatus>& task) {
            // A task that ended without a result counts as unavailable and so takes the error
            // branch instead of starting the configuration.
            const auto status =
                task.Result().value_or(engine::sdk::DependencyStatus::UnavailableOther);
            if (status == engine::sdk::DependencyStatus::Available) {
                Initialize(link);  // the default app instance is the services themselves
            } else {
                engine::LogTo(link.log, engine::LogLevel::Error,
                              "Could not resolve all service dependencies: " +
                                  std::string(engine::sdk::DependencyStatusName(status)));
            }
        });
}

// Sets the defaults and fetches again without repeating the dependency check that Start waits for.
void AnalyticsController::InitializeServices() {
    const Link link = Services();
    if (link.app) Initialize(link);
}

// Needs a non-null app, which its callers have tested. It is static so that a completion on a
// worker thread can call it without touching the controller.
void AnalyticsController::Initialize(Link link) {
    ConfigValues defaults;
    defaults["config_test_string"] = "default local string";
    defaults["config_test_int"] = 1;
    defaults["config_test_float"] = 1.0;
    defaults["config_test_bool"] = false;
    link.app->remoteConfig().SetDefaultsAsync(std::move(defaults));  // not waited for
    Say(link.log, "Remote config ready!");
    Fetch(link);
}

// The caller gets a task in every case. Without the services it is already canceled, so code that
// waits for its end is not left hanging.
Task<bool> AnalyticsController::FetchDataAsync() {
    const Link link = Services();
    if (!link.app) {
        Task<bool> none = Task<bool>::Make();
        none.Cancel();
        return none;
    }
    return Fetch(link);
}

Task<bool> AnalyticsController::Fetch(Link link) {
    Say(link.log, "Fetching data...");
    // A cache lifetime of zero: always fetch anew.
    Task<bool> task = link.app->remoteConfig().FetchAsync(0.0);
    // The completion step is attached here and not left to the caller, so fetched values are
    // activated even when the returned task is dropped, as FetchRemoteConfig does.
    task.ContinueWith([link](const Task<bool>& done) { OnFetchDone(link, done); });
    return task;
}

void AnalyticsController::FetchRemoteConfig() {
    FetchDataAsync();
}

// Takes a copy of the switches as they stand now: values activated later reach GameManager only at
// the next call. Without the services both flags keep their earlier values.
void AnalyticsController::ShowData() {
    const Link link = Services();
    if (!link.app) return;
    GameManager* gm = Singleton<GameManager>::Instance();
    engine::sdk::IRemoteConfig& remote = link.app->remoteConfig();
    gm->_adsSkip = remote.GetValue("ads_skip").BooleanValue();
    Say(link.log, "ads_skip: " + TrueFalse(gm->_adsSkip));
    gm->_adsHint = remote.GetValue("ads_hint").BooleanValue();
    Say(link.log, "_adsHint: " + TrueFalse(gm->_adsHint));
}

int AnalyticsController::Level() const {
    return Singleton<GameManager>::Instance()->indexLevel();
}

void AnalyticsController::LogStartLevel() {
    LogEvent("start_level" + std::to_string(GameManager::LevelNumber(Level())));
}

void AnalyticsController::LogEndLevel(bool win) {
    LogEvent((win ? "win_level" : "fail_level") +
             std::to_string(GameManager::LevelNumber(Level())));
}

void AnalyticsController::LogNextLevel() {
    // Uses the index itself, not the level number: with index 4 this sends "next_level4", while
    // LogStartLevel sends "start_level5".
    LogEvent("next_level" + std::to_string(Level()));
}

void AnalyticsController::LogClickSkip() {
    LogEvent("skip_level" + std::to_string(GameManager::LevelNumber(Level())));
}

void AnalyticsController::LogClickHint() {
    LogEvent("hint_level" + std::to_string(GameManager::LevelNumber(Level())));
}

void AnalyticsController::LogClickReset() {
    // The parts are joined without a separator: index 4 gives "reset_level5on_click_reset".
    LogEvent("reset_level" + std::to_string(GameManager::LevelNumber(Level())) + "on_click_reset");
}

void AnalyticsController::LogReward(bool complete) {
    LogEvent((complete ? "reward_complete_level_" : "reward_fail_level_") +
             std::to_string(Level()));
}

void AnalyticsController::LogClickReward() {
    LogEvent("reward_click_level_" + std::to_string(GameManager::LevelNumber(Level())) +
             "on_click_reward");
}

void AnalyticsController::LogEvent(const std::string& eventName) {
    if (const Link link = Services(); link.app) link.app->analytics().LogEvent(eventName);
}

void AnalyticsController::LogRevenue(
    const std::map<std::string, engine::sdk::AnalyticsParameter::Value>& revenue) {
    // Starting from an object makes an empty map print as "{}"; a default json value would print
    // as "null".
    nlohmann::json j = nlohmann::json::object();
    // Not a structured binding: the page's compiler cannot capture one in a lambda.
    for (const auto& entry : revenue)
        std::visit([&](const auto& x) { j[entry.first] = x; }, entry.second);
    // The indent of -1 keeps the text on one line. The replace handler puts a substitute character
    // for bytes that are not valid UTF-8, where the default handler would throw.
    const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    LogEvent("impression_revenue_" + text);
    Say(Services().log, "impression_revenue:" + text);
}

void AnalyticsController::LogRevenue(
    const std::vector<engine::sdk::AnalyticsParameter>& parameters) {
    // Sent straight to the service and not through LogEvent, which takes a name alone. The log
    // line below does not depend on the event having been sent.
    const Link link = Services();
    if (link.app) link.app->analytics().LogEvent("ad_revenue", parameters);
    Say(link.log, "ad_revenue:" + engine::sdk::ParametersText(parameters));
}

}  // namespace game
