// The real platform services of the page: the console as the log, the
// store in localStorage, the system clock, navigator.onLine, links in a new
// tab and the game's files from the data package. Web build only.
#pragma once

#include <memory>

#include "engine/platform/ConsoleLog.h"
#include "engine/platform/FileTextResources.h"
#include "engine/platform/SeededRandom.h"
#include "engine/platform/Services.h"
#include "engine/platform/SystemClock.h"
#include "engine/platform/TextSlotPreferenceStore.h"
#include "engine/platform/web/LocalStorageSlot.h"
#include "engine/platform/web/WebLinkOpener.h"
#include "engine/platform/web/WebNetwork.h"

namespace engine {

class WebServices {
public:
    // The localStorage key of the player's data.
    static constexpr const char* kStoreKey = "perch.prefs";

    WebServices()
        : log(stderr),
          prefs(std::make_unique<LocalStorageSlot>(kStoreKey), &log),
          random(SeededRandom::FreshSeed()),
          links(&log) {}
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;

    ConsoleLog log;
    TextSlotPreferenceStore prefs;
    SeededRandom random;
    SystemClock clock;
    WebNetwork network;
    WebLinkOpener links;
    FileTextResources text;

    Services services() { return Services{&prefs, &log, &random, &clock, &network, &links, &text}; }
};

}  // namespace engine
