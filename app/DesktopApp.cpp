#include "app/DesktopApp.h"

#include <malloc.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/GameLoop.h"
#include "app/SoundDevice.h"
#include "app/ToolSceneSetup.h"
#include "app/harness/FrameReport.h"
#include "app/harness/LevelBot.h"
#include "engine/core/Engine.h"
#include "engine/core/ScreenFit.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/platform/posix/StopSignals.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/DesktopServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/art/BirdArt.h"
#include "game/art/GameArt.h"
#include "game/core/GameManager.h"
#include "game/core/LevelFile.h"
#include "game/scenes/GameScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Success needs the file to open, the full text to be taken and the close to succeed. The close
// counts because buffered bytes may reach the disk only then, so a full disk can show up there
// first.
bool WriteReport(const std::string& file, const nlohmann::json& report) {
    const std::string text = report.dump(1);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written) std::fprintf(stderr, "perch: cannot write the report %s\n", file.c_str());
    return written;
}

// Call this after a draw: the view, the draw calls and the quads all come from the last frame
// drawn.
nlohmann::json Report(GameLoop& loop) {
    nlohmann::json report = DescribeFrame(loop.engine(), loop.drawer(), loop.list().view);
    report["drawCalls"] = loop.renderer().drawCallsLastFrame();
    report["quads"] = loop.list().quadCount();
    return report;
}

// The status value is in KiB, so 204800 prints as 200.0 MiB.
void PrintPeakMemory() {
    std::fprintf(stderr, "perch: peak memory (VmHWM) %.1f MiB\n",
                 double(LevelBot::StatusKiB("VmHWM")) / 1024.0);
}

// A stop signal's request to the window's loop to end, and the loop's answer
// that the sound device is closed.
class WindowStop {
public:
    // On the signal's thread: asks the loop to end, once a device is open,
    // and waits at most `limit` for the device to close.
    void AskAndWait(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        if (!running_) return;
        asked_ = true;
        closed_.wait_for(lock, limit, [&] { return soundClosed_; });
    }
    // A device is open: from now on a stop waits for it to close.
    void Arm() {
        std::lock_guard lock(mutex_);
        running_ = true;
    }
    bool asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

    // Says the device is closed when it goes (declare it before the device).
    class SoundClosed {
    public:
        explicit SoundClosed(WindowStop& stop) : stop_(stop) {}
        ~SoundClosed() {
            std::lock_guard lock(stop_.mutex_);
            stop_.soundClosed_ = true;
            stop_.closed_.notify_all();
        }
        SoundClosed(const SoundClosed&) = delete;
        SoundClosed& operator=(const SoundClosed&) = delete;

    private:
        WindowStop& stop_;
    };

private:
    mutable std::mutex mutex_;
    std::condition_variable closed_;
    bool running_ = false, asked_ = false, soundClosed_ = false;
};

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
#ifdef __GLIBC__
    // The game's threads (the art's painters, the sound) share one heap: a
    // heap a thread has of its own keeps what that thread freed, and the
    // start-up's peak memory with it.
    mallopt(M_ARENA_MAX, 1);
#endif
    // The art is painted on workers while the window and the renderer start.
    auto artJob = std::make_shared<std::future<std::unique_ptr<game::art::GameArt>>>(
        std::async(std::launch::async, [] { return game::art::BuildGameArt(); }));

    engine::GlfwWindow window;
    if (!window.Open({.title = "Perch",
                      .width = screenshot ? std::min(options.width, 540) : options.width,
                      .height = screenshot ? std::min(options.height, 960) : options.height,
                      .visible = !screenshot},
                     error)) {
        PrintNoDisplayHelp(error);
        return 1;
    }
    engine::DesktopServicesOptions so;
    if (!options.dataDir.empty()) so.dataFolder = options.dataDir;
    if (!options.levelsDir.empty())
        so.movedText = {std::string(game::kLevelResourceFolder), options.levelsDir};
    so.seed = options.seed;
    if (!options.remoteConfig.empty()) so.remoteConfigFile = options.remoteConfig;
    so.progressKeys = game::GameManager::ProgressKeys();
    engine::DesktopServices services(so);
    services.ads.options().fillRate = options.adFillPercent / 100.0;
    // The store's latest changes are written for the last time as the game ends.
    auto flushStore = [&services] {
        if (services.prefs.Close()) return true;
        const std::string line = "[Prefs] the last save could not be written (" +
                                 services.prefs.lastSaveError() +
                                 "); the latest changes are not kept";
        services.log.Error(line);
        return false;
    };
    // A stop signal writes the player's data out at once; then, while the
    // window's loop runs, it asks the loop to end so that the game closes its
    // sound device as at any other end (a recording's header is finished),
    // and waits a little for that.
    WindowStop windowStop;
    const engine::StopSignalWatcher stop([&](int signal) {
        std::fprintf(stderr, "perch: stopping on %s\n", engine::StopSignalName(signal));
        const int status = flushStore() ? 0 : kExitNotSaved;
        windowStop.AskAndWait(std::chrono::seconds(10));
        return status;
    });
    // Declared before the device, so that it says the device is closed
    // once the device is gone.
    const WindowStop::SoundClosed soundClosed(windowStop);
    // A screenshot is silent; the window plays through the machine's sound device.
    const std::unique_ptr<engine::audio::IAudioDevice> sound =
        screenshot ? nullptr : OpenSoundDevice(&services.log);
    if (sound) windowStop.Arm();
    const int shotW = options.width, shotH = options.height;
    GameLoopOptions lo;
    lo.services = services.services();
    if (sound) lo.services.audio = sound.get();
    lo.scene.startLevel = options.level;
    lo.scene.developerMenu = options.developer;
    lo.scene.birdSkeleton = game::art::BirdSkeletonData();
    lo.gles = window.gles();
    lo.touchMode = false;  // a mouse stays where it was released
    lo.art = [artJob] { return artJob->get(); };
    lo.width = screenshot ? shotW : window.framebufferWidth();
    lo.height = screenshot ? shotH : window.framebufferHeight();
    if (options.tools) {
        const game::ToolSceneOptions tools = ToolSceneOptionsFor(options);
        lo.loadScene = [tools](engine::Engine& e) { game::LoadToolScene(e, tools); };
    }
    GameLoop loop(std::move(lo));
    if (!loop.StartAll(error)) {
        std::fprintf(stderr, "perch: the renderer cannot start: %s\n", error.c_str());
        return 1;
    }
    const game::art::GameArt& art = loop.art();
    if (!art.problems.empty()) std::fprintf(stderr, "perch: art: %s\n", art.problems.c_str());
    engine::Engine& engine = loop.engine();
    engine::GlRenderer& renderer = loop.renderer();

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
                        loop.Deliver({kind, pixel.x, pixel.y});
                }
            for (const ScriptedPress& press : options.presses)
                if (press.frame == frame) {
                    engine::Button* b = game::FindGameButton(engine, press.button);
                    if (!b || !b->Press())
                        std::fprintf(stderr, "perch: frame %d: no pressable button \"%s\"\n", frame,
                                     press.button.c_str());
                }
            engine.Step(1.0f / 60.0f);
            // A scripted run is the same run on any machine: what the outside
            // services were asked for in a frame (the remote values' fetch and
            // activation) has landed before the next, as in the headless game.
            services.app.WaitIdle();
        }
        target.Bind();
        loop.Draw(shotW, shotH);
        const engine::Bitmap image = renderer.ReadPixels(shotW, shotH);
        engine::GlOffscreenTarget::BindScreen();
        if (!engine::WritePng(image, options.screenshot, error)) {
            std::fprintf(stderr, "perch: %s\n", error.c_str());
            return 1;
        }
        if (!options.report.empty()) {
            if (!WriteReport(options.report, Report(loop))) return 1;
        }
        std::fprintf(
            stderr,
            "perch: wrote %s (%dx%d) after %d frames: %d draw calls, %d quads; art %.1f ms "
            "(font %.1f, pack %.1f); start to written frame %.1f ms\n",
            options.screenshot.c_str(), shotW, shotH, options.frames, renderer.drawCallsLastFrame(),
            loop.list().quadCount(), art.totalMs() - art.fontMs, art.fontMs, art.packMs,
            MsSince(start));
        for (const std::string& name : loop.drawer().missingSprites())
            std::fprintf(stderr, "perch: no artwork for sprite \"%s\"\n", name.c_str());
        PrintPeakMemory();
        return flushStore() ? 0 : kExitNotSaved;
    }

    bool first = true;
    int drawn = 0;
    double last = window.time();
    while (!window.shouldClose() && !windowStop.asked()) {
        const double frameStart = window.time();
        window.PollEvents();
        // Minimised: no frames and no game time; the clock resumes where it stopped.
        if (window.iconified()) {
            window.WaitEvents();
            last = window.time();
            continue;
        }
        if (options.resizeFrame > 0 && drawn + 1 == options.resizeFrame)
            window.Resize(options.resizeWidth, options.resizeHeight);
        const int w = window.framebufferWidth(), h = window.framebufferHeight();
        if (w <= 0 || h <= 0) {
            window.WaitEvents();
            last = window.time();
            continue;
        }
        const double now = window.time();
        loop.Frame(window.TakeInput(), w, h, now - last);
        last = now;
        window.SwapBuffers();
        if (first) {
            first = false;
            std::fprintf(stderr, "perch: first frame drawn %.1f ms after start (art %.1f ms)\n",
                         MsSince(start), art.totalMs());
        }
        if (options.quitAfter > 0 && ++drawn >= options.quitAfter) {
            std::fprintf(stderr, "perch: quitting after %d frames (%.1f s of game time)\n", drawn,
                         double(engine.time().time));
            if (!options.report.empty()) {
                if (!WriteReport(options.report, Report(loop))) return 1;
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
    // Stopped by a signal: its thread has written the store and ends the
    // game with its status once the device is closed (on the way out).
    if (windowStop.asked()) return 0;
    if (options.quitAfter > 0 && drawn < options.quitAfter)
        std::fprintf(stderr, "perch: the window was closed after %d of %d frames%s\n", drawn,
                     options.quitAfter, options.report.empty() ? "" : "; no report written");
    PrintPeakMemory();
    return flushStore() ? 0 : kExitNotSaved;
}
