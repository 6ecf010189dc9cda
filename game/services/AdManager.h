// Placeholder: showRewardVideo only counts the requests (no video plays, so no reward or close ever
// follows) and RequestLoadAll only marks the ads as loaded; the mediation SDK, its events and the
// reward handlers' calls are not built yet.
//
// The rewarded-video service. A feature arms its flag, then asks for a video;
// when the video pays, the armed feature's reward handler runs. The one
// instance is reached through AdManager::instance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class AdManager final : public engine::ComponentOf<AdManager> {
public:
    const char* typeName() const override { return "AdManager"; }

    // Reads as absent once the service is gone.
    static inline engine::Ref<AdManager> instance;

    void Awake() override;
    void OnDestroy() override;

    void RequestLoadAll();
    void showRewardVideo();
    // Clears every armed flag (what closing a video does).
    void ClearFlags();

    int videoRequests() const { return videoRequests_; }
    int loadRequests() const { return loadRequests_; }

    // Which feature the next paid video rewards.
    bool undo = false;
    bool addStack = false;
    bool removeFog = false;
    bool skip = false;
    bool rewardX2 = false;
    bool watchAdsGetCoin = false;
    // The start-up work has been done for this online period.
    bool adsLoaded = false;

private:
    int videoRequests_ = 0;
    int loadRequests_ = 0;
};

}  // namespace game
