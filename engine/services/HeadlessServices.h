// One fake of every platform service, for tests and the headless runner:
// memory log and store, seeded random, a clock and a network switch the test
// sets, recorded links, and text resources a test can add to, falling back to
// the game's real asset files; a null audio device (silence), the analytics
// events kept in memory (and written to the data folder, when there is one, as
// the desktop writes them), remote values the test sets, and a recording vibrator.
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/audio/IAudioDevice.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/FakeNetwork.h"
#include "engine/platform/FileTextResources.h"
#include "engine/platform/MemoryLog.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/MemoryTextResources.h"
#include "engine/platform/RecordingLinkOpener.h"
#include "engine/platform/SeededRandom.h"
#include "engine/platform/Services.h"
#include "engine/sdk/AppServices.h"
#include "engine/sdk/RecordingVibrator.h"
#include "engine/sdk/RemoteSource.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/sdk/SimulatedReviewService.h"

namespace engine {

class HeadlessServices {
public:
    // The latest analytics events the memory record keeps.
    static constexpr std::size_t kEventsKept = 10000;

    // `dataFolder`: where the analytics events are written too (none when empty).
    explicit HeadlessServices(std::uint64_t seed = 1, const std::filesystem::path& dataFolder = {})
        : random(seed),
          app({.analytics = sdk::AnalyticsOptionsFor(dataFolder, kEventsKept, &clock, &log),
               .remoteSource = &remote,
               .clock = &clock}) {}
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
    audio::NullAudioDevice audio;
    sdk::MemoryRemoteSource remote;
    sdk::AppServices app;
    sdk::RecordingVibrator vibrator{&clock};
    sdk::SimulatedAdSdk ads;
    sdk::SimulatedReviewService review;

    // The table to hand the engine; valid while this bundle lives.
    Services services() {
        Services table{&prefs, &log,   &random, &clock,    &network, &links,
                       &text,  &audio, &app,    &vibrator, &ads,     &review};
        table.engineServices = {&ads, &review};
        return table;
    }
};

}  // namespace engine
