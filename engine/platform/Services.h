// The platform services the engine and the game reach through narrow
// interfaces. The runner (desktop, web, headless or a test) owns the real or
// fake implementations and hands the engine this table of pointers.
#pragma once

#include <vector>

#include "engine/platform/IClock.h"
#include "engine/platform/ILinkOpener.h"
#include "engine/platform/ILog.h"
#include "engine/platform/INetwork.h"
#include "engine/platform/IPreferenceStore.h"
#include "engine/platform/IRandom.h"
#include "engine/platform/ITextResources.h"

namespace engine {

class IEngineService;
class IPackageHost;

namespace audio {
class IAudioDevice;
}
namespace sdk {
class IAdSdk;
class IReviewService;
class IAppServices;
class IVibrator;
}  // namespace sdk

struct Services {
    IPreferenceStore* prefs = nullptr;
    ILog* log = nullptr;
    IRandom* random = nullptr;
    IClock* clock = nullptr;
    INetwork* network = nullptr;
    ILinkOpener* links = nullptr;
    ITextResources* text = nullptr;
    audio::IAudioDevice* audio = nullptr;  // none: silence
    sdk::IAppServices* app = nullptr;      // analytics and remote configuration
    sdk::IVibrator* vibrator = nullptr;
    sdk::IAdSdk* ads = nullptr;             // rewarded videos; none: no video ever shows
    sdk::IReviewService* review = nullptr;  // the store's in-app review; none: no store
    IPackageHost* packages = nullptr;       // the host's installed apps; none on desktop and web
    // The services above that work on the engine's main thread (the ads, the
    // review): the engine attaches each as it starts and detaches each as it
    // ends, in this order, without knowing what they are.
    std::vector<IEngineService*> engineServices{};
};

}  // namespace engine
