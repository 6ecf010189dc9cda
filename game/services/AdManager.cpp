#include "game/services/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/AnalyticsController.h"

namespace game {

void AdManager::Awake() {
    if (instance && instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void AdManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void AdManager::RequestLoadAll() {
    if (adsLoaded) return;  // once per online period
    Singleton<AnalyticsController>::Instance()->ShowData();
    adsLoaded = true;
    ++loadRequests_;
}

void AdManager::showRewardVideo() {
    ++videoRequests_;
}

void AdManager::ClearFlags() {
    undo = addStack = removeFog = skip = rewardX2 = watchAdsGetCoin = false;
}

}  // namespace game
