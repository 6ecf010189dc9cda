// The page: the game in a phone's browser. main() opens the canvas and the
// page's services and hands the browser one callback per animation frame:
// first the start-up steps, one a frame behind the page's loading bar (the
// first pixels come early), then GameLoop::Frame(). The store is written
// after a frame that changed it, and at once when the page is hidden or
// closed. Everything runs on the page's one thread; the game's sounds are
// rendered in the idle time between frames.
//
// The browser tests' build (perch_test, PERCH_TEST_HOOK) also gives the page
// window.perch: the control protocol's state, query, tap and frames, the
// frame times and the report of what the last frame showed. The page a player gets has none of it.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameLoop.h"
#include "app/SoundDevice.h"
#include "app/harness/GameHost.h"
#ifdef PERCH_TEST_HOOK
#include "app/harness/FrameReport.h"
#include "app/harness/control/ControlSession.h"
#endif
#include "engine/platform/web/WebCanvas.h"
#include "engine/services/WebServices.h"
#include "game/art/BirdArt.h"
#include "game/art/SoundArt.h"

namespace {

// What the page's script shows and measures (index.html).
EM_JS(void, perch_page_progress, (double share), {
    if (Module.onStartProgress) Module.onStartProgress(share);
});
EM_JS(void, perch_page_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, perch_page_ready, (), {
    if (Module.onGameReady) Module.onGameReady();
});
// The store's trouble, for the page to tell the player: 0 none, 1 it cannot
// be saved (a full quota), 2 another tab has stored newer progress.
EM_JS(void, perch_page_store, (int trouble), {
    if (Module.onStoreTrouble) Module.onStoreTrouble(trouble);
});
EM_JS(void, perch_page_failed, (const char* why), {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(why));
});
// Work for the page's idle time between frames (requestIdleCallback, or a
// short timer where a browser has none): perch_idle_work(ms) runs as long as
// it answers that more is left.
EM_JS(void, perch_page_idle_work, (), {
    var step = function(deadline) {
        // The idle time until the next frame is due, less a little for the
        // browser and at most 10 ms: a frame that comes early never waits long.
        var ms = deadline ? Math.max(1, Math.min(10, deadline.timeRemaining() - 2)) : 4;
        if (Module["_perch_idle_work"](ms)) schedule();
    };
    var schedule = function() {
        if (typeof requestIdleCallback == "function")
            requestIdleCallback(step, {timeout : 200});
        else
            setTimeout(step, 0);
    };
    schedule();
});
#ifdef PERCH_TEST_HOOK
// The tests' window on the game.
EM_JS(void, perch_page_test_hook, (), {
    function control(request) {
        var reply = JSON.parse(
            Module.ccall("perch_control", "string", ["string"], [JSON.stringify(request)]));
        if (!reply.ok) throw new Error(reply.error.type + ": " + (reply.error.message || ""));
        return reply.result;
    }
    function number(v, name) {
        if (typeof v != "number" || !isFinite(v)) throw new Error(name + " must be a number");
        return v;
    }
    window.perch = {state : function(){return control({cmd : "state"}); },
        query : function(path) {
    if (typeof path != "string") throw new Error("path must be a text");
    return control({cmd : "query", path : path});
        },
        tap : function(x, y) {
    return control({cmd : "tap", x : number(x, "x"), y : number(y, "y")}); },
        frames : function(n) {
    return control({cmd : "frames", n : number(n, "n")}); },
        frameTimes : function() {
    return JSON.parse(Module.ccall("perch_frame_times", "string", [], []));
        },
        report : function() {
    return JSON.parse(Module.ccall("perch_frame_report", "string", [], []));
        }
};
});

// The frame callback's own cost, the time between frames and when each
// callback began (the page's clock, performance.now()), the last ten seconds
// of them, and the birds in the air after each frame (read once the frame's
// time is taken), for the benchmark.
struct FrameTimes {
    static constexpr size_t kKeep = 600;
    std::vector<float> callbackMs, intervalMs, flying;
    std::vector<double> atMs;
    template <class T>
    static void Add(std::vector<T>& v, T value) {
        if (v.size() >= kKeep) v.erase(v.begin());
        v.push_back(value);
    }
};
#endif

struct WebApp {
    engine::WebCanvas canvas;
    engine::WebServices services;
    // Web Audio through OpenAL; the browser starts it on the first tap (index.html).
    std::unique_ptr<engine::audio::IAudioDevice> sound;
    std::unique_ptr<GameLoop> loop;
#ifdef PERCH_TEST_HOOK
    std::unique_ptr<GameHost> view;  // the test hook's window on the game
    std::unique_ptr<ControlSession> session;
    FrameTimes times;
    std::string reply;
#endif
    bool firstFrame = true;
    double last = 0;
    int storeTrouble = 0;  // what the page was last told (perch_page_store)
};

WebApp* app = nullptr;

// Tells the page when the store's trouble changes.
void TellStore(WebApp& a) {
    const engine::TextSlotPreferenceStore& prefs = a.services.prefs;
    const int trouble = prefs.elsewhere() ? 2 : prefs.failing() ? 1 : 0;
    if (trouble == a.storeTrouble) return;
    a.storeTrouble = trouble;
    perch_page_store(trouble);
}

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
#ifdef PERCH_TEST_HOOK
            a.view = std::make_unique<GameHost>(a.loop->engine());
            a.session = std::make_unique<ControlSession>(*a.view);
            perch_page_test_hook();
#endif
            perch_page_ready();
            // The sounds are rendered while the page is idle, so no frame waits for them.
            perch_page_idle_work();
        }
        a.last = t0;
        return;
    }
    a.loop->engine().safeInsets(a.canvas.safeInsets());
    a.loop->Frame(a.canvas.TakeInput(), w, h, (t0 - a.last) / 1000.0);
    a.services.prefs.WriteIfChanged();
    TellStore(a);
#ifdef PERCH_TEST_HOOK
    const double t1 = emscripten_get_now();
    FrameTimes::Add(a.times.intervalMs, float(t0 - a.last));
    FrameTimes::Add(a.times.callbackMs, float(t1 - t0));
    FrameTimes::Add(a.times.atMs, t0);
    FrameTimes::Add(a.times.flying, float(a.view->Flying()));
#endif
    a.last = t0;
}

#ifdef PERCH_TEST_HOOK
// The commands the page's test hook answers; the rest of the protocol
// drives the fake services of the headless game and means nothing here.
// What the protocol would refuse is refused here first: the page's build
// catches exceptions only in the session's outermost call, and a refusal
// thrown through the rest would skip their clean-up.
std::string HookRefusal(const std::string& line, engine::Engine& e) {
    const engine::BoundedJson read = engine::ReadBoundedJson(line, ControlSession::kRequestBounds);
    if (read.refusal == engine::BoundedJson::Refusal::TooLong ||
        read.refusal == engine::BoundedJson::Refusal::TooDeep)
        return "the request is " + read.error;
    const nlohmann::json& req = read.value;
    if (!req.is_object()) return "the request is not a JSON object";
    const auto cmd = req.find("cmd");
    if (cmd == req.end() || !cmd->is_string()) return "the request has no \"cmd\" text";
    if (*cmd != "state" && *cmd != "query" && *cmd != "tap" && *cmd != "frames")
        return "the page answers state, query, tap and frames";
    if (const auto path = req.find("path"); path != req.end())
        if (!path->is_string() || !e.Find(path->get<std::string>()))
            return "no object at that \"path\"";
    for (const char* axis : {"x", "y"})
        if (const auto v = req.find(axis); v != req.end())
            if (!v->is_number() || std::abs(v->get<double>()) > ControlSession::kMaxCoordinate)
                return std::string("\"") + axis + "\" is out of range";
    if (*cmd == "tap" && !req.contains("path") && !(req.contains("x") && req.contains("y")))
        return "a tap needs a \"path\" or \"x\" and \"y\"";
    if (*cmd == "query" && !req.contains("path")) return "a query needs a \"path\"";
    if (*cmd == "frames") {
        const auto n = req.find("n");
        if (n == req.end() || !n->is_number_integer() || n->get<long long>() < 0 ||
            n->get<long long>() > ControlSession::kMaxFrames)
            return "\"n\" must be a whole number of frames from 0 to " +
                   std::to_string(ControlSession::kMaxFrames);
    }
    return {};
}

#endif

}  // namespace

extern "C" {

// The page's idle-time work: renders the game's sounds for about `ms`;
// nonzero while some are left.
EMSCRIPTEN_KEEPALIVE int perch_idle_work(double ms) {
    // A rendered clip goes onto the sound device now, not in the frame that first plays it.
    return game::art::RenderPendingSounds(ms,
                                          [](const engine::audio::ClipRef& clip) {
                                              if (app && app->sound) app->sound->Prepare(clip);
                                          })
               ? 1
               : 0;
}

#ifdef PERCH_TEST_HOOK
// One request line of the control protocol; the reply line.
EMSCRIPTEN_KEEPALIVE const char* perch_control(const char* line) {
    if (!app || !app->session) return "{\"ok\":false,\"error\":{\"type\":\"unavailable\"}}";
    const std::string request = line ? line : "";
    if (const std::string why = HookRefusal(request, app->loop->engine()); !why.empty()) {
        app->reply =
            nlohmann::json{{"ok", false}, {"error", {{"type", "bad_argument"}, {"message", why}}}}
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return app->reply.c_str();
    }
    app->reply = app->session->HandleLine(request);
    return app->reply.c_str();
}

// What the last frame drawn shows (app/harness/FrameReport.h), in drawing-buffer pixels.
EMSCRIPTEN_KEEPALIVE const char* perch_frame_report() {
    if (!app || !app->session) return "{}";
    app->reply = DescribeFrame(app->loop->engine(), app->loop->drawer(), app->loop->list().view)
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return app->reply.c_str();
}

// The frame times kept so far as JSON, then forgotten:
// {"callbackMs":[…],"intervalMs":[…],"atMs":[…],"flying":[…]}.
EMSCRIPTEN_KEEPALIVE const char* perch_frame_times() {
    if (!app) return "{}";
    nlohmann::json j = {{"callbackMs", app->times.callbackMs},
                        {"intervalMs", app->times.intervalMs},
                        {"atMs", app->times.atMs},
                        {"flying", app->times.flying}};
    app->times = {};
    app->reply = j.dump();
    return app->reply.c_str();
}

#endif

}  // extern "C"

int main() {
    app = new WebApp;  // lives as long as the page
    std::string error;
    if (!app->canvas.Open(error)) {
        std::fprintf(stderr, "perch: %s\n", error.c_str());
        perch_page_failed(error.c_str());
        return 1;
    }
    // Leaving the page is a last chance to store: a write that failed is tried again.
    app->canvas.OnHidden([] {
        app->services.prefs.Save();
        TellStore(*app);
    });
    GameLoopOptions lo;
    lo.services = app->services.services();
    app->sound = OpenSoundDevice(&app->services.log);
    if (app->sound) lo.services.audio = app->sound.get();
    lo.scene.birdSkeleton = game::art::BirdSkeletonData();
    lo.gles = true;
    lo.touchMode = true;  // a finger leaves the screen when it lifts
    lo.width = app->canvas.width();
    lo.height = app->canvas.height();
    app->loop = std::make_unique<GameLoop>(std::move(lo));
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
