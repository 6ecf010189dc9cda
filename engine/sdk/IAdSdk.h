// The ad mediation SDK as the game sees it: set the SDK key, initialise (an
// event says when that has finished), and for a rewarded ad unit load,
// is-ready and show, with the unit's events. Every event is delivered on the
// engine's main thread, from the frame loop, never from inside the call that
// caused it; for a video that earned its reward, the reward comes before the
// video is hidden.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/EngineService.h"
#include "engine/core/Event.h"
#include "engine/sdk/AdError.h"

namespace engine::sdk {

// What the ad network pays a player for a watched video.
struct AdReward {
    std::string label;
    int amount = 0;
};

class IAdSdk : public IEngineService {
public:
    void Attach(Engine&) override {}
    void Detach() override {}

    virtual void SetSdkKey(std::string_view key) = 0;
    virtual void InitializeSdk() = 0;

    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;

    Event<> onSdkInitialized;
    // Each rewarded event names its ad unit.
    Event<const std::string&> onRewardedAdLoaded;
    Event<const std::string&, AdErrorCode> onRewardedAdLoadFailed;
    Event<const std::string&, AdErrorCode> onRewardedAdDisplayFailed;
    Event<const std::string&> onRewardedAdDisplayed;
    Event<const std::string&> onRewardedAdClicked;
    Event<const std::string&> onRewardedAdHidden;
    Event<const std::string&, const AdReward&> onRewardedAdReceivedReward;
};

}  // namespace engine::sdk
