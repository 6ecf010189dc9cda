/*
 * Brings up the renderer, the art and the scene one StartStep at a time, then runs frames against
 * them. step_ counts finished pieces for the progress bar, while engine_ doubles as the started
 * flag: as long as it is null, Deliver drops input and Draw only clears the screen. The art comes
 * either whole from options_.art or piece by piece from artBuilder_, and both ways meet at the
 * scene step. After that Frame takes input, steps the engine and draws.
 */
#include "app/GameLoop.h"

#include <algorithm>

#include "engine/core/ScreenFit.h"
#include "engine/ui/EventSystem.h"

namespace {

// Start-up steps: the renderer, then the art's own steps, then the scene.
constexpr int kRendererStep = 0;

}  // namespace

GameLoop::GameLoop(GameLoopOptions options) : options_(std::move(options)) {}

// Members go in reverse order of declaration, so the drawer is destroyed before the engine and
// before the art whose font it was given.
GameLoop::~GameLoop() = default;

float GameLoop::startProgress() const {
    // One step for the renderer, one per art piece and one for the scene: with 5 pieces the total
    // is 7, and the renderer alone gives 1/7.
    const int total = 1 + artBuilder_.stepCount() + 1;
    return std::min(1.0f, float(step_) / float(total));
}

double GameLoop::artMs() const {
    return art_ ? art_->totalMs() : 0.0;
}

GameLoop::Start GameLoop::StartStep(std::string& error) {
    if (engine_) return Start::Done;
    const int step = step_;
    if (step == kRendererStep) {
        if (!renderer_.Init(options_.gles, error)) return Start::Failed;
        ++step_;
        return Start::More;
    }
    if (!art_ && options_.art) {
        art_ = options_.art();
        // Art that arrives whole counts as all its pieces, so the progress reaches the same total
        // either way.
        step_ += artBuilder_.stepCount();
        return Start::More;
    }
    if (!art_ && artBuilder_.stepsDone() < artBuilder_.stepCount()) {
        artBuilder_.Step();
        ++step_;
        return Start::More;
    }
    // The scene: the art on the GPU, then the game as a player starts it.
    if (!art_) art_ = artBuilder_.Take();
    // The upload needs the pixels, so it must come before DropPixels.
    renderer_.Upload(art_->atlas);
    art_->atlas.DropPixels();  // the textures hold them now
    engine_ = std::make_unique<engine::Engine>(options_.services);
    engine_->eventSystem().touchMode = options_.touchMode;
    engine_->SetScreenSize(options_.width, options_.height);
    if (options_.loadScene) {
        options_.loadScene(*engine_);
    } else {
        game::LoadGameScene(*engine_, options_.scene);
    }
    drawer_ = std::make_unique<engine::SceneDrawer>(art_->atlas, &art_->font);
    ++step_;
    return Start::Done;
}

bool GameLoop::StartAll(std::string& error) {
    for (;;) {
        switch (StartStep(error)) {
            case Start::More:
                break;
            case Start::Done:
                return true;
            case Start::Failed:
                return false;
        }
    }
}

engine::Camera* GameLoop::SceneCamera() {
    if (engine::Camera* c = camera_.get()) return c;
    engine::Camera* c = engine_->FindObjectOfType<engine::Camera>();
    // Kept for later samples; the search runs again whenever the reference is empty, and its
    // result may be null.
    camera_ = c;
    return c;
}

void GameLoop::Deliver(const engine::PointerSample& p) {
    if (!engine_) return;
    const engine::Vec3 world =
        engine::DesignScreen::ScreenToWorld(*engine_, SceneCamera(), {p.x, p.y});
    switch (p.kind) {
        case engine::PointerSample::Kind::Down:
            engine_->eventSystem().PointerDown(world);
            break;
        case engine::PointerSample::Kind::Move:
            engine_->eventSystem().PointerMove(world);
            break;
        case engine::PointerSample::Kind::Up:
            engine_->eventSystem().PointerUp(world);
            break;
    }
}

void GameLoop::Deliver(const engine::KeySample& k) {
    if (!engine_) return;
    switch (k.kind) {
        case engine::KeySample::Kind::Text:
            engine_->eventSystem().TypeText(k.text);
            break;
        case engine::KeySample::Kind::Backspace:
            engine_->eventSystem().Backspace();
            break;
        case engine::KeySample::Kind::Enter:
            engine_->eventSystem().Enter();
            break;
    }
}

void GameLoop::Draw(int width, int height) {
    if (!engine_) {
        // The loading screen's colour until the scene is there.
        list_.Clear();
        renderer_.Draw(list_, width, height);
        return;
    }
    drawer_->Build(*engine_, list_);
    renderer_.Draw(list_, width, height);
}

// The size is set before the pointer samples, so Deliver maps them with the engine already at this
// frame's size. The step is clamped: 0.5 s counts as 0.1 and a negative time as 0.
void GameLoop::Frame(const engine::InputSamples& input, int width, int height, double seconds) {
    if (engine_) {
        for (const engine::KeySample& k : input.keys) Deliver(k);
        if (width != engine_->screenWidth() || height != engine_->screenHeight())
            engine_->SetScreenSize(width, height);
        for (const engine::PointerSample& p : input.pointer) Deliver(p);
        // A long stall (a dragged window, a hidden tab) counts as one tenth of a second.
        engine_->Step(float(std::clamp(seconds, 0.0, 0.1)));
    }
    Draw(width, height);
}
