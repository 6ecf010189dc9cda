// How the game's own code reaches the platform services of the running
// engine (Engine::Current()). Each call looks the service up anew, so tests
// that swap engines or services are always honoured. Where the engine has no
// such service the store and clock answers are null; random numbers and the
// log fall back to a fixed-seed generator and stderr, so nothing crashes.
#pragma once

#include "engine/platform/IClock.h"
#include "engine/platform/ILinkOpener.h"
#include "engine/platform/ILog.h"
#include "engine/platform/INetwork.h"
#include "engine/platform/IPackageHost.h"
#include "engine/platform/IPreferenceStore.h"
#include "engine/platform/IRandom.h"
#include "engine/platform/ITextResources.h"

namespace game {

struct GameServices {
    static engine::IPreferenceStore* Prefs();
    static engine::IClock* Clock();
    static engine::INetwork* Network();
    static engine::ILinkOpener* Links();
    static engine::ITextResources* Text();
    static engine::IPackageHost* Packages();
    static engine::IRandom& Random();
    static engine::ILog& Log();
};

}  // namespace game
