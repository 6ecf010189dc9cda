// The rewarded-video service. It starts the ad SDK, keeps one rewarded video
// loaded (a failed load is tried again after 2, 4, 8, 16, 32 and then 64
// seconds, back to 2 after a success), shows a video when a feature asks,
// and hands the reward to the feature that asked. A feature arms its flag,
// then calls showRewardVideo; the reward handler runs every armed feature's
// reward in a fixed order, and the close clears the flags. A flag armed for
// a video that cannot be shown (offline, none loaded, or the SDK could not
// display it) is cleared at once, so a later video never pays an old request.
//
// The one instance is reached through AdManager::instance and lives on
// across scene loads. The SDK key and the ad unit id come from the game's
// settings file and are written to no log.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/sdk/AdError.h"
#include "game/services/ServiceSettings.h"

namespace engine::sdk {
class IAdSdk;
struct AdReward;
}  // namespace engine::sdk

namespace game {

class AdManager final : public engine::ComponentOf<AdManager> {
public:
    const char* typeName() const override { return "AdManager"; }

    // Reads as absent once the service is gone.
    static inline engine::Ref<AdManager> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts the SDK; its initialised event sets up rewarded videos.
    void InitAdSdk();
    // The start-up work of an online period: the remote switches, then a video if none is ready.
    void RequestLoadAll();
    // Shows a rewarded video for the armed flags when one is ready and the device is online.
    void showRewardVideo();
    bool VideoRewardIsLoaded() const;
    void LoadRewardedAd();

    // The start-up work has been done for this online period.
    bool adsLoaded() const { return _adsLoaded; }
    void adsLoaded(bool value) { _adsLoaded = value; }
    // Clears every armed flag.
    void ClearFlags();

    // showRewardVideo calls and LoadRewardedAd calls since the service started.
    int videoRequests() const { return videoRequests_; }
    int loadRequests() const { return loadRequests_; }
    // Videos shown, and the rewards they paid, by the armed flag's name
    // ("undo", "addStack", "skip", "rewardX2", "watchAdsGetCoin", "removeFog"),
    // oldest first; the latest kRecordLimit are kept.
    int videosShown() const { return videosShown_; }
    const std::deque<std::string>& rewardsPaid() const { return rewardsPaid_; }
    void ClearRewardsPaid() { rewardsPaid_.clear(); }
    static constexpr size_t kRecordLimit = 256;
    // The wait before the next load after `failures` failed loads in a row.
    static float RetryDelay(int failures);
    // The settings in use (empty when the settings file had none of the right form).
    const AdSettings& settings() const { return settings_; }

    // Which feature the next paid video rewards.
    bool watchAdsGetCoin = false;  // the shop's coins for watching
    bool addStack = false;
    bool undo = false;
    bool skip = false;
    bool rewardX2 = false;
    bool watchAdsBG = false;  // nothing arms it; a close clears it
    bool removeFog = false;
    int indexItemWatchAds = 0;
    // Failed loads in a row; 0 after a successful load.
    int rewardedRetryAttempt = 0;

private:
    struct Flags {
        bool watchAdsGetCoin = false, addStack = false, undo = false, skip = false,
             rewardX2 = false, watchAdsBG = false, removeFog = false;
    };
    Flags ArmedFlags() const;
    void SetFlags(const Flags& f);
    engine::sdk::IAdSdk* Sdk() const;
    bool OurUnit(const std::string& unit) const { return unit == settings_.rewardedAdUnitId; }
    void InitializeRewardedAds();
    void OnLoaded(const std::string& unit);
    void OnLoadFailed(const std::string& unit, engine::sdk::AdErrorCode code);
    void OnDisplayFailed(const std::string& unit, engine::sdk::AdErrorCode code);
    void OnDisplayed(const std::string& unit);
    void OnClicked(const std::string& unit);
    void OnReward(const std::string& unit, const engine::sdk::AdReward& reward);
    void OnHidden(const std::string& unit);
    void Paid(const char* what);
    void Unsubscribe();

    bool _adsLoaded = false;
    AdSettings settings_;
    // The SDK this service subscribed to, and its handles (to unsubscribe).
    engine::sdk::IAdSdk* subscribed_ = nullptr;
    std::vector<int> handles_;
    int initHandle_ = 0;
    // A video is on screen: the flags it was shown for.
    bool showing_ = false;
    Flags shownFor_;
    int videoRequests_ = 0;
    int loadRequests_ = 0;
    int videosShown_ = 0;
    std::deque<std::string> rewardsPaid_;
};

}  // namespace game
