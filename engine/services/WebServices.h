// The real platform services of the page: the console as the log, the
// store in localStorage, the system clock, navigator.onLine, links in a new
// tab, the game's files from the data package, navigator.vibrate, the
// simulated rewarded videos (as on the desktop), and analytics kept in
// memory and the log. The remote values come from "remote-config.json"
// beside the page, fetched from the page's own origin as the page starts
// (none there: the defaults). Web build only.
#pragma once

#include <memory>

#include "engine/audio/IAudioDevice.h"
#include "engine/platform/ConsoleLog.h"
#include "engine/platform/FileTextResources.h"
#include "engine/platform/SeededRandom.h"
#include "engine/platform/Services.h"
#include "engine/platform/SystemClock.h"
#include "engine/platform/TextSlotPreferenceStore.h"
#include "engine/platform/web/LocalStorageSlots.h"
#include "engine/platform/web/WebLinkOpener.h"
#include "engine/platform/web/WebNetwork.h"
#include "engine/sdk/AppServices.h"
#include "engine/sdk/RemoteSource.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/sdk/web/PageRemoteSource.h"
#include "engine/sdk/web/WebVibrator.h"

namespace engine {

class WebServices {
public:
    // The localStorage key of the player's data (and, with ".1" and ".2", its backups).
    static constexpr const char* kStoreKey = "perch.prefs";

    WebServices()
        : log(stderr),
          prefs(std::make_unique<LocalStorageSlots>(), kStoreKey, &log),
          random(SeededRandom::FreshSeed()),
          links(&log),
          remote(sdk::kRemoteConfigFileName, &log),
          app({.analytics = {.keepInMemory = 100, .clock = &clock, .log = &log},
               .remoteSource = &remote,
               .clock = &clock}),
          vibrator(&clock) {}
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;

    ConsoleLog log;
    TextSlotPreferenceStore prefs;
    SeededRandom random;
    SystemClock clock;
    WebNetwork network;
    WebLinkOpener links;
    FileTextResources text;
    audio::NullAudioDevice audio;
    sdk::PageRemoteSource remote;
    sdk::AppServices app;
    sdk::WebVibrator vibrator;
    sdk::SimulatedAdSdk ads;

    Services services() {
        Services table{&prefs, &log,   &random, &clock,    &network, &links,
                       &text,  &audio, &app,    &vibrator, &ads};
        table.engineServices = {&ads};
        return table;
    }
};

}  // namespace engine
