// The game's frame, one for the desktop window and the page: a few start-up
// steps (the renderer, the art a piece at a time, the scene), then Frame():
// the keys and the pointer's samples to the event system, the screen size, one step of
// the game and the draw. The desktop runs the start-up at once and calls
// Frame() in its loop; the page runs a start-up step per animation frame
// behind its loading bar, so its first pixels come early, then Frame().
// Needs a current GL context; the window backend provides it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/platform/InputSample.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/art/GameArt.h"
#include "game/scenes/GameScene.h"

struct GameLoopOptions {
    engine::Services services;
    game::GameSceneOptions scene;
    // Loads another scene in place of the game's (the level tools); empty: the game.
    std::function<void(engine::Engine&)> loadScene;
    // The art when it is made elsewhere (the desktop paints it on workers while
    // its window and renderer start), asked for once; empty: made here a step
    // at a time.
    std::function<std::unique_ptr<game::art::GameArt>()> art;
    bool gles = true;                 // the context speaks GLSL ES (ES 2.0, WebGL)
    bool touchMode = false;           // a finger, which leaves the screen: no hover after a release
    int width = 1080, height = 1920;  // the screen until the first frame says otherwise
};

class GameLoop {
public:
    enum class Start { More, Done, Failed };

    explicit GameLoop(GameLoopOptions options);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Runs the next start-up step. Failed (with `error`) when the renderer
    // cannot start; Done once the scene is loaded.
    Start StartStep(std::string& error);
    // Everything at once (the desktop).
    bool StartAll(std::string& error);
    bool started() const { return engine_ != nullptr; }
    // Share of the start-up done, 0 to 1.
    float startProgress() const;

    // One frame: the keys, resize, the pointer, step, draw into the bound
    // framebuffer of `width` x `height` pixels. Before the scene is loaded it
    // only clears (the input is dropped).
    void Frame(const engine::InputSamples& input, int width, int height, double seconds);
    // Its parts, for runners that step without drawing (screenshots).
    void Deliver(const engine::PointerSample& sample);
    void Deliver(const engine::KeySample& sample);
    void Draw(int width, int height);

    engine::Engine& engine() { return *engine_; }
    engine::GlRenderer& renderer() { return renderer_; }
    engine::SceneDrawer& drawer() { return *drawer_; }
    const engine::DrawList& list() const { return list_; }
    const game::art::GameArt& art() const { return *art_; }
    // Start-up time spent on the art so far, ms.
    double artMs() const;

private:
    engine::Camera* SceneCamera();

    GameLoopOptions options_;
    int step_ = 0;
    engine::GlRenderer renderer_;
    game::art::GameArtBuilder artBuilder_;
    std::unique_ptr<game::art::GameArt> art_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SceneDrawer> drawer_;
    engine::DrawList list_;
    engine::Ref<engine::Camera> camera_;
};
