// The headless game: fake platform services (when a data folder is given, the
// file store and the analytics events written there), the engine and the game scene, stepped at a
// fixed 1/60 s. The control protocol, the bot and the tests (tests/game/GameFixture.h) drive the
// game through it.
//
// The local clock moves with the frames, so every run with the same options
// and the same requests is the same run.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/harness/control/ControlHost.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/ILog.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/services/HeadlessServices.h"
#include "game/scenes/GameScene.h"

namespace game {
class GameManager;
class UIController;
class FogMode;
class Tutorial;
class ShopController;
}  // namespace game

// What the headless game starts with.
struct GameHostSetup {
    std::uint64_t seed = 1;  // the one random generator's seed
    std::string dataDir;     // empty: the store lives in memory
    std::string levelsDir;   // empty: the shipped level files
    game::GameSceneOptions scene;
    // Off: the scene waits for LoadScene(), so that level files and stored
    // values can be set up first.
    bool loadScene = true;
    // Sound through the device this opens (the null device when it opens
    // none); frames then keep pace with real time, as the sound does. Empty:
    // silent, at full speed.
    std::function<std::unique_ptr<engine::audio::IAudioDevice>(engine::ILog*)> openSound;
    // The remote values the services hold at start: this file, else
    // remote-config.json in the data folder when there is one.
    std::string remoteConfig;
    // The share of rewarded-video loads that fill (0 to 100); the others fail with NoFill.
    int adFillPercent = 100;
    // The store's file system in the data folder (tests make it fail); the
    // real one when null.
    engine::IFileLayer* storeFiles = nullptr;
};

class GameHost final : public ControlHost {
public:
    explicit GameHost(GameHostSetup setup);
    // A view of a game that runs elsewhere (the page's): the protocol's
    // reading and tapping on that engine; its fake services stay unused.
    explicit GameHost(engine::Engine& running);
    ~GameHost() override;
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Loads the game scene with the set-up's options (again, when it was loaded).
    void LoadScene();

    engine::Engine& engine() override { return *engine_; }
    engine::HeadlessServices& services() override { return headless_; }
    void StepFrames(int n) override;
    engine::Vec3 DesignToWorld(float x, float y) override;
    engine::Vec2 WorldToDesign(engine::Vec3 world) override;
    BoardView Board() override;
    // The birds in the air (Board().flying), counted without the rest of the board.
    int Flying();
    nlohmann::json State() override;
    engine::Button* ButtonField(std::string_view name) override;
    std::vector<std::string> ButtonFieldNames() override;
    engine::Button* StackButton(int index) override;
    nlohmann::json Events() override;
    nlohmann::json Sounds() override;
    nlohmann::json Vibrations() override;
    void FetchRemoteConfig() override;
    void ShowRemoteData() override;
    void ClearRecords() override;
    void KeepNewestRecords(std::size_t keep) override;
    bool Screenshot(const std::string& file, std::string& error) override;

    // Writes what the store holds to its file for the last time, as the
    // program ends: nothing is written after it (a no-op for the memory
    // store). False when it could not be written: then the log and stderr
    // say so, and the program should exit with kExitNotSaved.
    bool CloseStore();

private:
    void LoadRemoteValues();
    void KeepPace();

    GameHostSetup setup_;
    engine::HeadlessServices headless_;
    std::unique_ptr<engine::JsonFilePreferenceStore> filePrefs_;
    std::unique_ptr<engine::audio::IAudioDevice> sound_;
    std::chrono::steady_clock::time_point paceStart_{};
    long pacedFrames_ = 0;
    std::unique_ptr<engine::Engine> owned_;
    engine::Engine* engine_ = nullptr;
    // The scene's controllers, found once and found again when the scene changes.
    template <class T>
    T* Cached(engine::Ref<T>& slot);
    // The shop's tab, the items in use, every cell and the open popup.
    static nlohmann::json ShopJson(game::ShopController& shop);
    engine::Ref<game::GameManager> gm_;
    engine::Ref<game::UIController> ui_;
    engine::Ref<game::FogMode> fog_;
    engine::Ref<game::Tutorial> tut_;
    engine::Ref<game::ShopController> shop_;
};
