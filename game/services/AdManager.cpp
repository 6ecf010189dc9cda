/*
 * Runs rewarded videos from the ad SDK's events. Start subscribes to the SDK and starts it; its
 * initialised event adds the ad listeners and asks for the first video. showRewardVideo then notes
 * the armed flags and pauses the game, OnReward pays by those flags, and OnHidden clears them and
 * asks for the next video. OnReward leaves the flags set, so payment depends on the reward event
 * coming before the hidden one. Events for another ad unit are ignored.
 */
#include "game/services/AdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/IAdSdk.h"
#include "game/anim/TweenControl.h"
#include "game/core/GameManager.h"
#include "game/modes/FogMode.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/UIController.h"
#include "game/util/Debug.h"

namespace game {

using engine::sdk::AdErrorCode;
using engine::sdk::AdErrorName;

void AdManager::Awake() {
    // The first instance wins. A later copy, for example from a scene loaded again, removes its
    // own object and must return before it can take over the shared reference.
    if (instance && instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void AdManager::Start() {
    // A copy that Awake has rejected must not start the SDK or subscribe a second time if its
    // Start still runs.
    if (instance.get() != this) return;
    InitAdSdk();
}

void AdManager::OnDestroy() {
    Unsubscribe();
    // The test keeps a rejected copy, when destroyed, from clearing the reference to the live
    // service.
    if (instance.get() == this) instance.reset();
}

engine::sdk::IAdSdk* AdManager::Sdk() const {
    return engine().services().ads;
}

float AdManager::RetryDelay(int failures) {
    // Doubles per failure with the exponent held between 0 and 6: 1 gives 2 seconds, 3 gives 8,
    // and 6 or more gives 64. The upper bound keeps a long offline spell from growing the wait
    // without end.
    return float(std::pow(2.0, std::min(6, std::max(failures, 0))));
}

void AdManager::InitAdSdk() {
    addStack = undo = skip = rewardX2 = watchAdsBG = removeFog = false;
    engine::sdk::IAdSdk* sdk = Sdk();
    if (!sdk) {
        Debug::LogWarning("No ad SDK on this platform; rewarded videos are off");
        return;
    }
    settings_ = LoadServiceSettings().ads;
    // Leaving here, before subscribed_ is set, is what turns videos off: VideoRewardIsLoaded then
    // stays false and LoadRewardedAd only counts.
    if (!settings_.valid()) {
        Debug::LogError(
            "The ad settings are missing or of the wrong form; rewarded videos are off");
        return;
    }
    // Drops listeners from an earlier call, so that running the set-up again does not deliver each
    // event twice.
    Unsubscribe();
    subscribed_ = sdk;
    engine::Ref<AdManager> self(this);
    // Subscribed before InitializeSdk, so the event is not missed even if the SDK raises it during
    // that call.
    initHandle_ = sdk->onSdkInitialized.AddListener([self] {
        if (AdManager* ads = self.get()) ads->InitializeRewardedAds();
    });
    sdk->SetSdkKey(settings_.sdkKey);
    sdk->InitializeSdk();
}

void AdManager::InitializeRewardedAds() {
    engine::sdk::IAdSdk* sdk = subscribed_;
    // Filled handles mean the ad listeners are already in place. A repeated initialised event
    // would otherwise add a second set, and each reward would be paid twice.
    if (!sdk || !handles_.empty()) return;
    Debug::Log("Ad SDK initialized");
    engine::Ref<AdManager> self(this);
    // Turns a member function into a listener that passes on the event's arguments, whatever their
    // number, and drops the event once this service is gone.
    auto on = [self](auto method) {
        return [self, method](const auto&... args) {
            if (AdManager* ads = self.get()) (ads->*method)(args...);
        };
    };
    // The order matters: Unsubscribe pairs each handle with its event by position. A new event
    // needs an entry here, a matching removal there and a new count in its size test.
    handles_ = {
        sdk->onRewardedAdLoaded.AddListener(on(&AdManager::OnLoaded)),
        sdk->onRewardedAdLoadFailed.AddListener(on(&AdManager::OnLoadFailed)),
        sdk->onRewardedAdDisplayFailed.AddListener(on(&AdManager::OnDisplayFailed)),
        sdk->onRewardedAdDisplayed.AddListener(on(&AdManager::OnDisplayed)),
        sdk->onRewardedAdClicked.AddListener(on(&AdManager::OnClicked)),
        sdk->onRewardedAdHidden.AddListener(on(&AdManager::OnHidden)),
        sdk->onRewardedAdReceivedReward.AddListener(on(&AdManager::OnReward)),
    };
    LoadRewardedAd();
}

void AdManager::Unsubscribe() {
    engine::sdk::IAdSdk* sdk = subscribed_;
    if (!sdk) return;
    sdk->onSdkInitialized.RemoveListener(initHandle_);
    // The list is still empty when the SDK never reported that it was initialised; then only the
    // first listener has to go.
    if (handles_.size() == 7) {
        sdk->onRewardedAdLoaded.RemoveListener(handles_[0]);
        sdk->onRewardedAdLoadFailed.RemoveListener(handles_[1]);
        sdk->onRewardedAdDisplayFailed.RemoveListener(handles_[2]);
        sdk->onRewardedAdDisplayed.RemoveListener(handles_[3]);
        sdk->onRewardedAdClicked.RemoveListener(handles_[4]);
        sdk->onRewardedAdHidden.RemoveListener(handles_[5]);
        sdk->onRewardedAdReceivedReward.RemoveListener(handles_[6]);
    }
    handles_.clear();
    initHandle_ = 0;
    subscribed_ = nullptr;
}

void AdManager::LoadRewardedAd() {
    ++loadRequests_;
    if (subscribed_) subscribed_->LoadRewardedAd(settings_.rewardedAdUnitId);
}

bool AdManager::VideoRewardIsLoaded() const {
    return subscribed_ && subscribed_->IsRewardedAdReady(settings_.rewardedAdUnitId);
}

void AdManager::RequestLoadAll() {
    if (adsLoaded()) return;  // once per online period
    Singleton<AnalyticsController>::Instance()->ShowData();
    adsLoaded(true);
    if (!VideoRewardIsLoaded()) LoadRewardedAd();
}

void AdManager::showRewardVideo() {
    ++videoRequests_;
    // showing_ is tested first, so a request made during a video does not run the connection check
    // at all.
    if (!showing_ && Singleton<UIController>::Instance()->CheckInternetConnection() &&
        VideoRewardIsLoaded()) {
        showing_ = true;
        // Noted now because a request made while the video plays changes the live flags; the
        // refusal below puts them back from this copy.
        shownFor_ = ArmedFlags();
        ++videosShown_;
        subscribed_->ShowRewardedAd(settings_.rewardedAdUnitId);
        Singleton<GameManager>::Instance()->pause(true);
        Singleton<AnalyticsController>::Instance()->LogClickReward();
        return;
    }
    // No video plays for this request: its flag goes now, so that a later video pays only
    // what it was shown for. A video already on screen keeps its own flags.
    SetFlags(showing_ ? shownFor_ : Flags{});
}

AdManager::Flags AdManager::ArmedFlags() const {
    // Filled by position, so the order must match the members of Flags. All are bool, so the
    // compiler would not notice a swap.
    return {watchAdsGetCoin, addStack, undo, skip, rewardX2, watchAdsBG, removeFog};
}

void AdManager::SetFlags(const Flags& f) {
    watchAdsGetCoin = f.watchAdsGetCoin;
    addStack = f.addStack;
    undo = f.undo;
    skip = f.skip;
    rewardX2 = f.rewardX2;
    watchAdsBG = f.watchAdsBG;
    removeFog = f.removeFog;
}

void AdManager::ClearFlags() {
    SetFlags({});
    // Flags does not carry the item index, so it is reset separately.
    indexItemWatchAds = 0;
}

void AdManager::OnLoaded(const std::string& unit) {
    if (!OurUnit(unit)) return;
    Debug::Log("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void AdManager::OnLoadFailed(const std::string& unit, AdErrorCode code) {
    if (!OurUnit(unit)) return;
    // Counted before the delay is worked out, so the first failure waits 2 seconds and not 1.
    ++rewardedRetryAttempt;
    const float delay = RetryDelay(rewardedRetryAttempt);
    Debug::Log("Rewarded ad failed to load with error code: " + std::string(AdErrorName(code)));
    engine::Ref<AdManager> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), delay, [self] {
        if (AdManager* ads = self.get()) ads->LoadRewardedAd();
    });
}

void AdManager::OnDisplayFailed(const std::string& unit, AdErrorCode code) {
    if (!OurUnit(unit)) return;
    Debug::Log("Rewarded ad failed to display with error code: " + std::string(AdErrorName(code)));
    // The video could not be shown: nothing it was asked for can be paid any more.
    showing_ = false;
    ClearFlags();
    Singleton<GameManager>::Instance()->pause(false);
    // Loads at once, unlike a failed load, which waits for its retry delay.
    LoadRewardedAd();
}

void AdManager::OnDisplayed(const std::string& unit) {
    if (OurUnit(unit)) Debug::Log("Rewarded ad displayed");
}

void AdManager::OnClicked(const std::string& unit) {
    if (OurUnit(unit)) Debug::Log("Rewarded ad clicked");
}

void AdManager::Paid(const char* what) {
    rewardsPaid_.push_back(what);
    if (rewardsPaid_.size() > kRecordLimit) rewardsPaid_.pop_front();
}

void AdManager::OnReward(const std::string& unit, const engine::sdk::AdReward&) {
    if (!OurUnit(unit)) return;
    GameManager& gm = *Singleton<GameManager>::Instance();
    Singleton<UIController>::Instance()->ActiveContinue(true);
    // Skip is only noted here; OnHidden changes the level once the video has closed. The other
    // rewards are granted at once. The tests are independent, so several armed flags are all paid.
    if (skip) {
        gm.rewardSkip = true;
        Paid("skip");
    }
    if (rewardX2) {
        gm.GetCoinX2Reward();
        Paid("rewardX2");
    }
    if (addStack) {
        gm.RewardAddStack();
        Paid("addStack");
    }
    if (undo) {
        gm.RewardUndo();
        Paid("undo");
    }
    if (watchAdsGetCoin) {
        gm.GetCoinWatchAds();
        Paid("watchAdsGetCoin");
    }
    if (removeFog) {
        Singleton<FogMode>::Instance()->RewardRemoveFog();
        Paid("removeFog");
    }
    Debug::Log("Rewarded ad received reward");
}

void AdManager::OnHidden(const std::string& unit) {
    if (!OurUnit(unit)) return;
    showing_ = false;
    LoadRewardedAd();
    GameManager& gm = *Singleton<GameManager>::Instance();
    if (skip) {
        skip = false;
        gm.pause(false);
        // Still false when the video was closed before its reward: the game resumes on the same
        // level. It is reset before NextLevel so that one reward skips one level.
        if (gm.rewardSkip) {
            gm.rewardSkip = false;
            Debug::Log("skip");
            gm.NextLevel(true);
            Singleton<AnalyticsController>::Instance()->LogReward(true);
        }
    }
    if (rewardX2) {
        rewardX2 = false;
        gm.watchX2Reward(true);
    }
    // skip and rewardX2 are already false by now, so after this line no flag stays armed for the
    // next video.
    addStack = undo = watchAdsBG = watchAdsGetCoin = removeFog = false;
    indexItemWatchAds = 0;
    Debug::Log("Closed reward");
}

}  // namespace game
