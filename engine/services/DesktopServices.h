// The real platform services of the desktop (and of the headless app when it
// keeps its data on disk): console log, the JSON file store in the data
// folder, the system clock, the machine's interfaces, xdg-open and the asset
// files; the analytics events appended to "analytics.jsonl" in the data
// folder, the remote values read from "remote-config.json" there (or the
// file the player names), and a vibrator that records. The sound device is
// the null one until the app opens a real one (engine/audio/openal).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/IAudioDevice.h"
#include "engine/platform/ConsoleLog.h"
#include "engine/platform/FileTextResources.h"
#include "engine/platform/SeededRandom.h"
#include "engine/platform/Services.h"
#include "engine/platform/SystemClock.h"
#include "engine/platform/posix/DataFolder.h"
#include "engine/platform/posix/InterfaceNetwork.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/platform/posix/XdgLinkOpener.h"
#include "engine/sdk/AppServices.h"
#include "engine/sdk/RecordingVibrator.h"
#include "engine/sdk/RemoteSource.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/sdk/SimulatedReviewService.h"

namespace engine {

struct DesktopServicesOptions {
    std::filesystem::path dataFolder = DefaultDataFolder();  // --data-dir
    MovedFolder movedText{};  // the game's level files from --levels; none: all in the assets
    std::filesystem::path assetsRoot = FileTextResources::DefaultRoot();
    std::optional<std::uint64_t> seed{};       // a fresh seed when absent
    bool keepLogLines = false;                 // for the control protocol
    std::filesystem::path remoteConfigFile{};  // --remote-config; empty: in the data folder
    std::vector<std::string> progressKeys{};   // the game's (JsonFileStoreOptions)
};

class DesktopServices {
public:
    explicit DesktopServices(const DesktopServicesOptions& options = {})
        : log(stderr, options.keepLogLines),
          prefs(JsonFileStoreOptions{
              .folder = options.dataFolder, .log = &log, .progressKeys = options.progressKeys}),
          random(options.seed.value_or(SeededRandom::FreshSeed())),
          links(&log),
          text(options.assetsRoot, options.movedText),
          remote(options.remoteConfigFile.empty() ? options.dataFolder / sdk::kRemoteConfigFileName
                                                  : options.remoteConfigFile,
                 &log,
                 options.remoteConfigFile.empty() ? sdk::JsonFileRemoteSource::Origin::DataFolder
                                                  : sdk::JsonFileRemoteSource::Origin::Named),
          app({.analytics = sdk::AnalyticsOptionsFor(options.dataFolder, 0, &clock, &log),
               .remoteSource = &remote,
               .clock = &clock}),
          vibrator(&clock) {}
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    ConsoleLog log;
    JsonFilePreferenceStore prefs;
    SeededRandom random;
    SystemClock clock;
    InterfaceNetwork network;
    XdgLinkOpener links;
    FileTextResources text;
    audio::NullAudioDevice audio;
    sdk::JsonFileRemoteSource remote;
    sdk::AppServices app;
    sdk::RecordingVibrator vibrator;
    sdk::SimulatedAdSdk ads;
    sdk::SimulatedReviewService review;

    Services services() {
        Services table{&prefs, &log,   &random, &clock,    &network, &links,
                       &text,  &audio, &app,    &vibrator, &ads,     &review};
        table.engineServices = {&ads, &review};
        return table;
    }
};

}  // namespace engine
