// The game as a player meets it, headless: the headless game (app/harness/GameHost.h:
// the fake platform services with a seeded random, a memory store or a file
// store in a folder, the engine and the game scene), time stepped frame by
// frame at 1/60 s, and taps sent through the event system to the middle of
// what the player would touch, so the input block, the loading screen and
// pressable flags apply.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/harness/GameHost.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/HeadlessServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Bird.h"
#include "game/core/GameManager.h"
#include "game/core/Stack.h"
#include "game/scenes/GameScene.h"
#include "game/services/AnalyticsController.h"
#include "game/services/SoundController.h"
#include "game/ui/UIController.h"

namespace perch_test {

struct GameFixtureOptions {
    std::uint64_t seed = 1;
    // Empty: the store lives in memory. Otherwise the player's file store in that folder.
    std::filesystem::path dataFolder;
    game::GameSceneOptions scene;
};

class GameFixture {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    // From the scene load to a level whose birds have all landed: the 1 s
    // start delay, up to 1 s of random delay, the take-off and the 1.2 s flight.
    static constexpr float kLevelReady = 4.5f;

    explicit GameFixture(GameFixtureOptions options = {}) : host_(SetupOf(options)) {}
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    GameHost& host() { return host_; }
    engine::Engine& engine() { return host_.engine(); }
    engine::HeadlessServices& services() { return host_.services(); }
    engine::IPreferenceStore& prefs() { return *engine().services().prefs; }
    engine::MemoryLog& log() { return services().log; }

    // A level file of this game's own for the level index (zero-based).
    void SetLevel(int index, const std::string& json) {
        services().text.Set("Data/Levels/level_" + std::to_string(index + 1), json);
    }
    void Load() { host_.LoadScene(); }
    // Loads the scene and steps until the stored level is set up and its birds have landed.
    void Start() {
        Load();
        Seconds(kLevelReady);
    }

    void Frames(int n) { host_.StepFrames(n); }
    void Seconds(float s) { Frames(int(std::lround(s * 60.0f))); }
    // Steps until `done` holds (checked after every frame), at most `limit` seconds; the frames
    // taken.
    template <class F>
    int StepUntil(F done, float limit = 10.0f) {
        const int max = int(std::lround(limit * 60.0f));
        for (int i = 1; i <= max; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }

    game::GameManager& gm() { return *game::GameManager::Instance(); }
    game::UIController& ui() { return *game::UIController::Instance(); }
    game::Stack& stack(int i) { return *gm().LstStack()[size_t(i)]; }

    void TapAt(engine::Vec3 world) { engine().eventSystem().Tap(world); }
    void Tap(const engine::Component& c) { TapAt(c.transform()->WorldCentre()); }
    void Tap(const std::string& path) { TapAt(engine().Find(path)->transform()->WorldCentre()); }
    void TapStack(int i) { Tap(*stack(i).btn); }

    // Bird types of a branch as its list holds them, bottom first.
    std::vector<int> Types(int i) {
        std::vector<int> out;
        for (const game::Bird* b : stack(i).lstCurBird) out.push_back(b->type());
        return out;
    }
    // Bird types on a branch's perches as the player sees them, bottom perch first.
    std::vector<int> PerchTypes(int i) {
        std::vector<int> out;
        for (engine::Transform* slot : stack(i).LstSlot())
            for (int c = 0; c < slot->childCount(); ++c)
                if (auto* b = slot->GetChild(c)->gameObject()->GetComponent<game::Bird>())
                    out.push_back(b->type());
        return out;
    }
    // Names played once, without the birds' ambient chirps (they sing on a timer of their own).
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (std::string& n : game::SoundController::Instance()->soundNames())
            if (!n.starts_with(game::SoundController::kSoundChirp)) out.push_back(std::move(n));
        return out;
    }
    // The analytics events sent so far, as the service received them. The
    // same vector while no event came in between two reads.
    const std::vector<std::string>& Events() {
        std::vector<std::string> now = services().app.analytics().RecentNames();
        if (now != events_) events_ = std::move(now);
        return events_;
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = engine().Find(path);
        return o && o->activeInHierarchy();
    }

private:
    static GameHostSetup SetupOf(const GameFixtureOptions& options) {
        GameHostSetup setup;
        setup.seed = options.seed;
        setup.dataDir = options.dataFolder.string();
        setup.scene = options.scene;
        setup.loadScene = false;  // Load() or Start(), once the level files are set
        return setup;
    }

    GameHost host_;
    std::vector<std::string> events_;
};

// A game that starts on level index `index`, as if it had been stored.
inline GameFixtureOptions AtLevel(int index) {
    GameFixtureOptions o;
    o.scene.startLevel = index;
    return o;
}

// A level file's text.
inline std::string LevelJson(int numStack, const std::vector<int>& types) {
    std::string s = "{\"numStack\":" + std::to_string(numStack) + ",\"birdType\":[";
    for (size_t i = 0; i < types.size(); ++i) s += (i ? "," : "") + std::to_string(types[i]);
    return s + "]}";
}

}  // namespace perch_test
