#include "app/DesktopApp.h"

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/FrameReport.h"
#include "app/LevelBot.h"
#include "app/ToolSceneSetup.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/ScreenFit.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/platform/posix/DesktopServices.h"
#include "engine/platform/posix/StopSignals.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/art/BirdArt.h"
#include "game/art/GameArt.h"
#include "game/scenes/GameScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

engine::Camera* SceneCamera(engine::Engine& engine, engine::Ref<engine::Camera>& cache) {
    if (engine::Camera* c = cache.get()) return c;
    engine::Camera* c = engine.FindObjectOfType<engine::Camera>();
    cache = c;
    return c;
}

// A pointer sample in framebuffer pixels to the event system: the mouse's
// way in, which the scripted taps take as well.
void Deliver(engine::Engine& engine, engine::Camera* cam, const engine::PointerSample& p) {
    const engine::Vec3 world = engine::DesignScreen::ScreenToWorld(engine, cam, {p.x, p.y});
    switch (p.kind) {
        case engine::PointerSample::Kind::Down:
            engine.eventSystem().PointerDown(world);
            break;
        case engine::PointerSample::Kind::Move:
            engine.eventSystem().PointerMove(world);
            break;
        case engine::PointerSample::Kind::Up:
            engine.eventSystem().PointerUp(world);
            break;
    }
}

bool WriteReport(const std::string& file, const nlohmann::json& report) {
    const std::string text = report.dump(1);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written) std::fprintf(stderr, "perch: cannot write the report %s\n", file.c_str());
    return written;
}

void PrintPeakMemory() {
    std::fprintf(stderr, "perch: peak memory (VmHWM) %.1f MiB\n",
                 double(LevelBot::StatusKiB("VmHWM")) / 1024.0);
}

void PrintNoDisplayHelp(const std::string& error) {
    std::fprintf(stderr,
                 "perch: %s\n"
                 "perch: no display to open a window on. Run it under Xvfb, for example:\n"
                 "  xvfb-run -a -s \"-screen 0 1280x2400x24\" perch --screenshot shot.png "
                 "--frames 300\n"
                 "or play headless: perch --headless --control\n",
                 error.c_str());
}

}  // namespace

int RunDesktop(const AppOptions& options) {
    const Clock::time_point start = Clock::now();
    const bool screenshot = !options.screenshot.empty();
    std::string error;

    engine::GlfwWindow window;
    if (!window.Open({.title = "Perch",
                      .width = screenshot ? std::min(options.width, 540) : options.width,
                      .height = screenshot ? std::min(options.height, 960) : options.height,
                      .visible = !screenshot},
                     error)) {
        PrintNoDisplayHelp(error);
        return 1;
    }
    engine::GlRenderer renderer;
    if (!renderer.Init(window.gles(), error)) {
        std::fprintf(stderr, "perch: the renderer cannot start: %s\n", error.c_str());
        return 1;
    }
    const std::unique_ptr<game::art::GameArt> art = game::art::BuildGameArt();
    if (!art->problems.empty()) std::fprintf(stderr, "perch: art: %s\n", art->problems.c_str());
    renderer.Upload(art->atlas);
    art->atlas.DropPixels();  // the textures hold them now

    engine::DesktopServicesOptions so;
    if (!options.dataDir.empty()) so.dataFolder = options.dataDir;
    if (!options.levelsDir.empty()) so.levelsFolder = options.levelsDir;
    so.seed = options.seed;
    engine::DesktopServices services(so);
    // The store's latest changes are written before the game ends.
    auto flushStore = [&services] {
        if (services.prefs.Flush()) return true;
        const std::string line = "[Prefs] the last save could not be written (" +
                                 services.prefs.lastSaveError() +
                                 "); the latest changes are not kept";
        services.log.Error(line);
        return false;
    };
    const engine::StopSignalWatcher stop([&](int signal) {
        std::fprintf(stderr, "perch: stopping on %s\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
        return flushStore() ? 0 : kExitNotSaved;
    });
    engine::Engine engine(services.services());
    engine.eventSystem().touchMode = false;  // a mouse stays where it was released
    const int shotW = options.width, shotH = options.height;
    engine.SetScreenSize(screenshot ? shotW : window.framebufferWidth(),
                         screenshot ? shotH : window.framebufferHeight());
    game::GameSceneOptions sceneOptions;
    sceneOptions.startLevel = options.level;
    sceneOptions.developerMenu = options.developer;
    sceneOptions.birdSkeleton = game::art::BirdSkeletonData();
    if (options.tools) {
        game::LoadToolScene(engine, ToolSceneOptionsFor(options));
    } else {
        game::LoadGameScene(engine, sceneOptions);
    }

    engine::SceneDrawer drawer(art->atlas, &art->font);
    engine::DrawList list;
    engine::Ref<engine::Camera> camera;

    if (screenshot) {
        engine::GlOffscreenTarget target;
        if (!target.Create(shotW, shotH, error)) {
            std::fprintf(stderr, "perch: %s\n", error.c_str());
            return 1;
        }
        for (int frame = 0; frame < options.frames; ++frame) {
            for (const ScriptedTap& tap : options.taps)
                if (tap.frame == frame) {
                    const engine::Vec2 pixel =
                        engine::DesignScreen::ToPixels({tap.x, tap.y}, shotW, shotH);
                    for (auto kind :
                         {engine::PointerSample::Kind::Down, engine::PointerSample::Kind::Up})
                        Deliver(engine, SceneCamera(engine, camera), {kind, pixel.x, pixel.y});
                }
            engine.Step(1.0f / 60.0f);
        }
        drawer.Build(engine, list);
        target.Bind();
        renderer.Draw(list, shotW, shotH);
        const engine::Bitmap image = renderer.ReadPixels(shotW, shotH);
        engine::GlOffscreenTarget::BindScreen();
        if (!engine::WritePng(image, options.screenshot, error)) {
            std::fprintf(stderr, "perch: %s\n", error.c_str());
            return 1;
        }
        if (!options.report.empty()) {
            nlohmann::json report = DescribeFrame(engine, drawer, list.view);
            report["drawCalls"] = renderer.drawCallsLastFrame();
            report["quads"] = list.quadCount();
            if (!WriteReport(options.report, report)) return 1;
        }
        std::fprintf(
            stderr,
            "perch: wrote %s (%dx%d) after %d frames: %d draw calls, %d quads; art %.1f ms "
            "(font %.1f, pack %.1f); start to written frame %.1f ms\n",
            options.screenshot.c_str(), shotW, shotH, options.frames, renderer.drawCallsLastFrame(),
            list.quadCount(), art->totalMs() - art->fontMs, art->fontMs, art->packMs,
            MsSince(start));
        for (const std::string& name : drawer.missingSprites())
            std::fprintf(stderr, "perch: no artwork for sprite \"%s\"\n", name.c_str());
        PrintPeakMemory();
        return flushStore() ? 0 : kExitNotSaved;
    }

    bool first = true;
    int drawn = 0;
    double last = window.time();
    while (!window.shouldClose()) {
        const double frameStart = window.time();
        window.PollEvents();
        // Minimised: no frames and no game time; the clock resumes where it stopped.
        if (window.iconified()) {
            window.WaitEvents();
            last = window.time();
            continue;
        }
        const int w = window.framebufferWidth(), h = window.framebufferHeight();
        if (w <= 0 || h <= 0) {
            window.WaitEvents();
            last = window.time();
            continue;
        }
        if (w != engine.screenWidth() || h != engine.screenHeight()) engine.SetScreenSize(w, h);
        for (const engine::PointerSample& p : window.TakePointer())
            Deliver(engine, SceneCamera(engine, camera), p);
        for (const engine::KeySample& k : window.TakeKeys()) {
            if (k.kind == engine::KeySample::Kind::Text) engine.eventSystem().TypeText(k.text);
            if (k.kind == engine::KeySample::Kind::Backspace) engine.eventSystem().Backspace();
            if (k.kind == engine::KeySample::Kind::Enter) engine.eventSystem().Enter();
        }
        const double now = window.time();
        // A long stall (a dragged window) counts as one tenth of a second.
        engine.Step(float(std::min(now - last, 0.1)));
        last = now;
        drawer.Build(engine, list);
        renderer.Draw(list, w, h);
        window.SwapBuffers();
        if (first) {
            first = false;
            std::fprintf(stderr, "perch: first frame drawn %.1f ms after start (art %.1f ms)\n",
                         MsSince(start), art->totalMs());
        }
        if (options.quitAfter > 0 && ++drawn >= options.quitAfter) {
            std::fprintf(stderr, "perch: quitting after %d frames (%.1f s of game time)\n", drawn,
                         double(engine.time().time));
            if (!options.report.empty()) {
                nlohmann::json report = DescribeFrame(engine, drawer, list.view);
                report["drawCalls"] = renderer.drawCallsLastFrame();
                report["quads"] = list.quadCount();
                if (!WriteReport(options.report, report)) return 1;
            }
            break;
        }
        // Vsync paces the frames; on a faster screen, keep to the game's rate.
        const int target = engine.time().targetFrameRate;
        if (target > 0) {
            const double left = 1.0 / target - (window.time() - frameStart);
            if (left > 0.002)
                std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
        }
    }
    if (options.quitAfter > 0 && drawn < options.quitAfter)
        std::fprintf(stderr, "perch: the window was closed after %d of %d frames%s\n", drawn,
                     options.quitAfter, options.report.empty() ? "" : "; no report written");
    PrintPeakMemory();
    return flushStore() ? 0 : kExitNotSaved;
}
