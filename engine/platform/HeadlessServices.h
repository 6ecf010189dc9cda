// One fake of every platform service, for tests and the headless runner:
// memory log and store, seeded random, a clock and a network switch the test
// sets, recorded links, and text resources a test can add to, falling back to
// the game's real asset files.
#pragma once

#include <cstdint>

#include "engine/platform/FakeClock.h"
#include "engine/platform/FakeNetwork.h"
#include "engine/platform/FileTextResources.h"
#include "engine/platform/MemoryLog.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/MemoryTextResources.h"
#include "engine/platform/RecordingLinkOpener.h"
#include "engine/platform/SeededRandom.h"
#include "engine/platform/Services.h"
#include "engine/sdk/SimulatedAdSdk.h"

namespace engine {

class HeadlessServices {
public:
    explicit HeadlessServices(std::uint64_t seed = 1) : random(seed) {}
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

    MemoryLog log;
    MemoryPreferenceStore prefs{&log};
    SeededRandom random;
    FakeClock clock;
    FakeNetwork network;
    RecordingLinkOpener links{&log};
    FileTextResources assets;
    MemoryTextResources text{&assets};
    sdk::SimulatedAdSdk ads;

    // The table to hand the engine; valid while this bundle lives.
    Services services() {
        return Services{&prefs, &log, &random, &clock, &network, &links, &text, &ads};
    }
};

}  // namespace engine
