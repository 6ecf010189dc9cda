// The page: the game in a phone's browser. main() opens the canvas and the
// page's services and hands the browser one callback per animation frame:
// first the start-up steps, one a frame behind the page's loading bar (the
// first pixels come early), then GameLoop::Frame(). The store is written
// after a frame that changed it, and at once when the page is hidden or
// closed. Everything runs on the page's one thread.
//
// With "test" in the page's query (index.html?test) the page also answers
// the control protocol's state, query, tap and frames through
// Module.perchControl(line) for the browser tests.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/GameLoop.h"
#include "app/control/ControlSession.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebServices.h"
#include "game/art/BirdArt.h"

namespace {

// What the page's script shows and measures (index.html).
EM_JS(void, perch_page_progress, (double share), {
    if (Module.onStartProgress) Module.onStartProgress(share);
});
EM_JS(void, perch_page_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, perch_page_ready, (int testHook), {
    if (Module.onGameReady) Module.onGameReady(testHook != 0);
});
EM_JS(void, perch_page_failed, (const char* why), {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(why));
});
EM_JS(int, perch_page_test_flag, (),
      { return new URLSearchParams(window.location.search).has("test") ? 1 : 0; });

// The frame callback's own cost and the time between frames, the last few
// seconds of them, for the page's frame meter and the benchmark.
struct FrameTimes {
    static constexpr size_t kKeep = 600;
    std::vector<float> callbackMs, intervalMs;
    void Add(std::vector<float>& v, float ms) {
        if (v.size() >= kKeep) v.erase(v.begin());
        v.push_back(ms);
    }
};

struct WebApp {
    engine::WebCanvas canvas;
    engine::WebServices services;
    std::unique_ptr<GameLoop> loop;
    std::unique_ptr<GameHost> view;  // the test hook's window on the game
    std::unique_ptr<ControlSession> session;
    bool testHook = false;
    bool firstFrame = true;
    double last = 0;
    FrameTimes times;
    std::string reply;
};

WebApp* app = nullptr;

void Frame() {
    const double t0 = emscripten_get_now();
    WebApp& a = *app;
    a.canvas.FitViewport();
    const int w = a.canvas.width(), h = a.canvas.height();
    if (!a.loop->started()) {
        std::string error;
        const GameLoop::Start r = a.loop->StartStep(error);
        if (r == GameLoop::Start::Failed) {
            std::fprintf(stderr, "perch: the renderer cannot start: %s\n", error.c_str());
            perch_page_failed(error.c_str());
            emscripten_cancel_main_loop();
            return;
        }
        a.loop->Draw(w, h);
        perch_page_progress(a.loop->startProgress());
        if (a.firstFrame) {
            a.firstFrame = false;
            perch_page_first_frame();
        }
        if (r == GameLoop::Start::Done) {
            std::fprintf(stderr, "perch: started (art %.1f ms)\n", a.loop->artMs());
            if (a.testHook) {
                a.view = std::make_unique<GameHost>(a.loop->engine());
                a.session = std::make_unique<ControlSession>(*a.view);
            }
            perch_page_ready(a.testHook ? 1 : 0);
        }
        a.last = t0;
        return;
    }
    a.loop->Frame(a.canvas.TakePointer(), w, h, (t0 - a.last) / 1000.0);
    a.services.prefs.WriteIfChanged();
    const double t1 = emscripten_get_now();
    a.times.Add(a.times.intervalMs, float(t0 - a.last));
    a.times.Add(a.times.callbackMs, float(t1 - t0));
    a.last = t0;
}

// The commands the page's test hook answers; the rest of the protocol
// drives the fake services of the headless game and means nothing here.
bool HookCommand(const std::string& line) {
    const nlohmann::json req = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!req.is_object()) return false;
    const auto cmd = req.find("cmd");
    if (cmd == req.end() || !cmd->is_string()) return false;
    for (const char* known : {"state", "query", "tap", "frames"})
        if (*cmd == known) return true;
    return false;
}

}  // namespace

extern "C" {

// One request line of the control protocol; the reply line. Test pages only.
EMSCRIPTEN_KEEPALIVE const char* perch_control(const char* line) {
    if (!app || !app->session) return "{\"ok\":false,\"error\":{\"type\":\"unavailable\"}}";
    const std::string request = line ? line : "";
    if (!HookCommand(request))
        return "{\"ok\":false,\"error\":{\"type\":\"unknown_command\",\"message\":\"the page "
               "answers state, query, tap and frames\"}}";
    app->reply = app->session->HandleLine(request);
    return app->reply.c_str();
}

// The frame times kept so far as JSON, then forgotten: {"callbackMs":[…],"intervalMs":[…]}.
EMSCRIPTEN_KEEPALIVE const char* perch_frame_times() {
    if (!app) return "{}";
    nlohmann::json j = {{"callbackMs", app->times.callbackMs},
                        {"intervalMs", app->times.intervalMs}};
    app->times.callbackMs.clear();
    app->times.intervalMs.clear();
    app->reply = j.dump();
    return app->reply.c_str();
}

}  // extern "C"

int main() {
    app = new WebApp;  // lives as long as the page
    app->testHook = perch_page_test_flag() != 0;
    std::string error;
    if (!app->canvas.Open(error)) {
        std::fprintf(stderr, "perch: %s\n", error.c_str());
        perch_page_failed(error.c_str());
        return 1;
    }
    app->canvas.OnHidden([] { app->services.prefs.WriteIfChanged(); });
    GameLoopOptions lo;
    lo.services = app->services.services();
    lo.scene.birdSkeleton = game::art::BirdSkeletonData();
    lo.gles = true;
    lo.touchMode = true;  // a finger leaves the screen when it lifts
    lo.width = app->canvas.width();
    lo.height = app->canvas.height();
    app->loop = std::make_unique<GameLoop>(std::move(lo));
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
