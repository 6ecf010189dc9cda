/*
 * Turns one request line into one JSON reply. HandleLine parses the text within bounds, finds the
 * named command in kCommands and calls its handler with the host, the request and the frame limit;
 * what the handler returns becomes "result". Handlers read their arguments through the small Arg
 * functions, which throw a ControlError by way of Fail, and HandleLine alone turns that into an
 * error reply. A handler therefore has to check its arguments before it changes the game, since
 * nothing is rolled back after a throw.
 */
#include "app/harness/control/ControlSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/audio/IAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/BoundedJson.h"
#include "engine/sdk/RemoteSource.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/services/HeadlessServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using nlohmann::json;

namespace {

// Being noreturn, it lets callers such as Arg and FindPath use the checked value right after the
// test, with no branch for the failed case. The type is the short word a client can switch on, the
// message the text for a person.
[[noreturn]] void Fail(std::string type, std::string message) {
    throw ControlError{std::move(type), std::move(message)};
}

// The reference points into the request, so it must not outlive it. A key that is present with the
// value null counts as given and is left to the caller's type check.
const json& Arg(const json& req, const char* name) {
    auto it = req.find(name);
    if (it == req.end()) Fail("bad_argument", std::string("missing \"") + name + "\"");
    return *it;
}

int IntArg(const json& req, const char* name, int min, int max) {
    const json& v = Arg(req, name);
    // The JSON type decides, not the value: 5 passes, 5.0 is a floating-point number to the parser
    // and is refused.
    if (!v.is_number_integer())
        Fail("bad_argument", std::string("\"") + name + "\" must be a whole number");
    // Read as 64 bits so that the range test comes before the narrowing: 4294967296 is refused
    // instead of turning into 0.
    const auto n = v.get<long long>();
    if (n < min || n > max)
        Fail("bad_argument", std::string("\"") + name + "\" must be between " +
                                 std::to_string(min) + " and " + std::to_string(max));
    return static_cast<int>(n);
}

// Whole numbers pass as well as fractions. The finite test matters to the callers' range checks: a
// NaN compares false with both limits and would slip through them.
double NumberArg(const json& req, const char* name) {
    const json& v = Arg(req, name);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        Fail("bad_argument", std::string("\"") + name + "\" must be a number");
    return v.get<double>();
}

// A number the game keeps as a float: it must fit one.
float FloatArg(const json& req, const char* name, double limit) {
    const double d = NumberArg(req, name);
    // The test is made on the double, since converting a value outside float's range is undefined
    // behaviour. Both limits themselves are allowed.
    if (d < -limit || d > limit) {
        char range[64];
        std::snprintf(range, sizeof range, "between %g and %g", -limit, limit);
        Fail("bad_argument", std::string("\"") + name + "\" must be " + range);
    }
    return static_cast<float>(d);
}

// A screenshot's file: a plain relative name below the data folder, never
// an absolute path or one that climbs out with "..".
std::string ScreenshotFile(const std::string& file) {
    if (file.empty()) Fail("bad_argument", "\"file\" must not be empty");
    const std::filesystem::path p(file);
    // A root name alone, such as a drive letter, or a leading separator alone does not make a path
    // absolute on every platform, so each is asked for separately.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        Fail("bad_argument",
             "\"file\" must be a name inside the data folder, not an absolute path");
    // Whole path parts are compared, so "shots/../a.png" is refused while "a..b.png" is a plain
    // name and passes.
    for (const auto& part : p)
        if (part == "..")
            Fail("bad_argument", "\"file\" must stay inside the data folder (no \"..\")");
    // A std::string carries on past a NUL but a C file call ends the name there, so the name
    // opened would differ from the one checked and echoed in the reply.
    if (file.find('\0') != std::string::npos) Fail("bad_argument", "\"file\" holds a NUL byte");
    return file;
}

std::string StringArg(const json& req, const char* name) {
    const json& v = Arg(req, name);
    if (!v.is_string()) Fail("bad_argument", std::string("\"") + name + "\" must be a string");
    return v.get<std::string>();
}

// An ad error code by its name.
engine::sdk::AdErrorCode AdErrorArg(const json& v) {
    // A value that is no string and a string that names no code both fall through to the message
    // below, which lists the valid names from the same table of codes and so stays in step with
    // it.
    if (v.is_string())
        if (auto code = engine::sdk::AdErrorFromName(v.get<std::string>())) return *code;
    std::string names;
    for (engine::sdk::AdErrorCode c : engine::sdk::kAdErrorCodes)
        names += (names.empty() ? "" : ", ") + std::string(engine::sdk::AdErrorName(c));
    Fail("bad_argument", "an ad error must be one of " + names);
}

json ColorJson(engine::Color c) {
    return json::array({c.r, c.g, c.b, c.a});
}
json VecJson(engine::Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

// Never returns nullptr, so handlers can use the result directly; a path without an object ends
// the command with "not_found".
engine::GameObject* FindPath(engine::Engine& e, const std::string& path) {
    engine::GameObject* o = e.Find(path);
    if (!o) Fail("not_found", "no object at \"" + path + "\"");
    return o;
}

// A press and release through the event system at a world point, as a finger makes it.
void TapAt(engine::Engine& e, engine::Vec3 world) {
    e.eventSystem().Tap(world);
}

json PrefsJson(engine::IPreferenceStore& prefs) {
    // Starts as an object so that an empty store is sent as {} and not as null.
    json out = json::object();
    // The visit keeps each entry's stored type: a string "5" stays a JSON string and an int 5 a
    // JSON number, so the two can be told apart in the reply.
    for (const engine::PrefEntry& e : prefs.Entries())
        std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
    return out;
}

uint64_t Fnv1a(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    // Bytes are taken as unsigned, so text beyond ASCII gives the same result whether the
    // platform's char is signed or not.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Appends an object and then its children in sibling order, so a change of order changes the
// digest too. Inactive objects are included, with their flag as 0. An active "Bird" at (1.5, 0, 0)
// with scale 1 and no turn gives "Bird1|1.5000,0.0000,0.0000|1.0000,1.0000|0.000;". Of the scale
// only x and y count, of the rotation only z.
void TreeDigest(const engine::GameObject& o, std::string& out) {
    const engine::Transform* t = o.transform();
    char buf[160];
    const engine::Vec3 p = t->localPosition(), s = t->localScale(), r = t->localEulerAngles();
    // Fixed decimals keep the text comparable and drop tiny differences: a shift in the fifth
    // decimal place shows only where it changes the rounded fourth.
    std::snprintf(buf, sizeof buf, "%d|%.4f,%.4f,%.4f|%.4f,%.4f|%.3f;", o.activeSelf() ? 1 : 0, p.x,
                  p.y, p.z, s.x, s.y, r.z);
    out += o.name();
    out += buf;
    for (const auto& c : o.components()) {
        // Text and sprite are added where an object has them, so a changed label or picture shows
        // in the digest even when nothing has moved.
        if (auto* txt = dynamic_cast<const engine::Text*>(c.get())) out += txt->text() + ";";
        if (auto* img = dynamic_cast<const engine::Image*>(c.get())) out += img->sprite() + ";";
    }
    for (int i = 0; i < o.childCount(); ++i) TreeDigest(*o.child(i), out);
}

// What the finger lands on, named before the tap changes the screen; then the tap.
json TapReply(engine::Engine& e, engine::Vec3 world) {
    engine::Graphic* hit = e.eventSystem().Raycast(world);
    // The path is copied out as text here, because the tap may change or remove the object that
    // was hit. It is null when the point hits no graphic.
    json hitPath = hit ? json(hit->gameObject()->path()) : json(nullptr);
    TapAt(e, world);
    return hitPath;
}

// With the machine's sound (`--audio`), a reply after frames also says how
// far the device's output has gone: where a recording of it is now.
json WithSoundAt(engine::Engine& e, json reply) {
    if (const engine::audio::IAudioDevice* device = e.services().audio) {
        // A negative position leaves "sound_at" out of the reply, just as a missing device does,
        // so a client must treat the field as optional.
        if (const double at = device->outputSeconds(); at >= 0) reply["sound_at"] = at;
    }
    return reply;
}

json Frames(ControlCall& c) {
    // Zero is allowed and reports the current frame without advancing; the upper limit bounds the
    // work a single request can ask for.
    const int n = IntArg(c.req, "n", 0, c.maxFrames);
    c.host.StepFrames(n);
    return WithSoundAt(c.host.engine(), {{"frame", c.host.engine().time().frameCount}});
}

json Step(ControlCall& c) {
    const double s = NumberArg(c.req, "seconds");
    // The frame limit expressed as time: with maxFrames 90 up to 1.5 seconds are allowed. Dividing
    // by 60.0 and not 60 keeps the half second, and the test also keeps the rounding below within
    // an int.
    if (s < 0 || s > c.maxFrames / 60.0)
        Fail("bad_argument",
             "\"seconds\" must be between 0 and " + std::to_string(c.maxFrames / 60.0));
    // Rounds to the nearest frame: 0.1 s gives 6 frames, 0.01 s (0.6 of a frame) gives 1 and 0.008
    // s (0.48) gives 0. The reply's "frames" tells the client how many were really run.
    const int n = static_cast<int>(std::lround(s * 60.0));
    c.host.StepFrames(n);
    return WithSoundAt(c.host.engine(),
                       {{"frame", c.host.engine().time().frameCount}, {"frames", n}});
}

json Tap(ControlCall& c) {
    engine::Engine& e = c.host.engine();
    engine::Vec3 world;
    // When a request holds both a path and coordinates, the path wins and x and y are not even
    // checked.
    if (c.req.contains("path")) {
        // The path only chooses the point. The tap still goes through the event system there, so
        // "hit" can name another object that lies over the one asked for.
        world = FindPath(e, StringArg(c.req, "path"))->transform()->WorldCentre();
    } else {
        const float x = FloatArg(c.req, "x", ControlSession::kMaxCoordinate),
                    y = FloatArg(c.req, "y", ControlSession::kMaxCoordinate);
        world = c.host.DesignToWorld(x, y);
    }
    return {{"hit", TapReply(e, world)}};
}

json Press(ControlCall& c) {
    const std::string name = StringArg(c.req, "button");
    engine::Button* b = c.host.ButtonField(name);
    if (!b) Fail("not_found", "no button field \"" + name + "\"");
    // A finger's tap on the button's centre, not a direct call of its action. Comparing "hit" with
    // "path" in the reply shows whether something else, such as a panel on top, was in the way.
    const json hit = TapReply(c.host.engine(), b->transform()->WorldCentre());
    return {{"hit", hit}, {"path", b->gameObject()->path()}};
}

json TapStack(ControlCall& c) {
    // The limit of 1000 only keeps the number sensible; whether the branch exists is decided by
    // StackButton returning a button.
    const int i = IntArg(c.req, "index", 0, 1000);
    engine::Button* b = c.host.StackButton(i);
    if (!b) Fail("not_found", "no branch " + std::to_string(i));
    return {{"hit", TapReply(c.host.engine(), b->transform()->WorldCentre())}};
}

json Buttons(ControlCall& c) {
    json out = json::array();
    for (const std::string& n : c.host.ButtonFieldNames()) out.push_back(n);
    return out;
}

json SetText(ControlCall& c) {
    engine::GameObject* o = FindPath(c.host.engine(), StringArg(c.req, "path"));
    auto* f = o->GetComponent<engine::InputField>();
    if (!f) Fail("bad_argument", "\"" + o->path() + "\" is not an input field");
    // The argument is read before the field is touched, so a missing or non-string "text" leaves
    // the old content and the edit as they were.
    f->text(StringArg(c.req, "text"));
    // Ends the edit after the new text is in place, so whatever reacts to the end of an edit finds
    // the new text.
    f->EndEdit();
    // Read back from the field and not echoed from the request, so the client sees what the field
    // holds after the edit ended.
    return {{"text", f->text()}};
}

json Query(ControlCall& c) {
    engine::GameObject* o = FindPath(c.host.engine(), StringArg(c.req, "path"));
    // These keys are in every reply; text, sprite, colour and the like are added further down only
    // for components the object has, so their absence means there is no such component.
    json r = {{"path", o->path()},
              {"name", o->name()},
              {"tag", o->tag()},
              {"active", o->activeInHierarchy()},
              {"activeSelf", o->activeSelf()},
              {"position", VecJson(o->transform()->position())},
              // Degrees about the board's z axis: its own, and as drawn (summed up the tree).
              {"rotation", o->transform()->localEulerAngles().z},
              {"worldRotation", o->transform()->eulerAngles().z},
              {"screen", nullptr},
              {"size", json::array({o->transform()->size().x, o->transform()->size().y})}};
    // In design-screen units, the same ones in which tap takes its x and y, and for the same
    // centre point a tap by path aims at.
    const engine::Vec2 d = c.host.WorldToDesign(o->transform()->WorldCentre());
    r["screen"] = json::array({d.x, d.y});
    if (auto* t = o->GetComponent<engine::Text>()) r["text"] = t->text();
    // Comes after the plain text on purpose: on an object with both components, the input field's
    // content replaces the label's under the same key.
    if (auto* f = o->GetComponent<engine::InputField>()) r["text"] = f->text();
    // An image is looked for first because it has more to tell. Any other graphic gives its colour
    // alone, and an object with an image reports the image's colour.
    if (auto* img = o->GetComponent<engine::Image>()) {
        r["sprite"] = img->sprite();
        r["color"] = ColorJson(img->color());
        r["fillAmount"] = img->fillAmount();
    } else if (auto* g = o->GetComponent<engine::Graphic>()) {
        r["color"] = ColorJson(g->color());
    }
    if (auto* b = o->GetComponent<engine::Button>()) r["pressable"] = b->interactable();
    json children = json::array();
    for (int i = 0; i < o->childCount(); ++i) children.push_back(o->child(i)->name());
    r["children"] = std::move(children);
    return r;
}

json State(ControlCall& c) {
    return c.host.State();
}

json Prefs(ControlCall& c) {
    return PrefsJson(*c.host.engine().services().prefs);
}

json PrefSet(ControlCall& c) {
    engine::IPreferenceStore& prefs = *c.host.engine().services().prefs;
    const std::string key = StringArg(c.req, "key");
    if (key.empty()) Fail("bad_argument", "\"key\" must not be empty");
    // The first of "int", "float" and "string" that is present decides the stored type; further
    // ones in the same request are ignored.
    if (c.req.contains("int")) {
        const json& v = c.req["int"];
        if (!v.is_number_integer() || v.get<long long>() < INT32_MIN ||
            v.get<long long>() > INT32_MAX)
            Fail("bad_argument", "\"int\" must be a 32-bit whole number");
        prefs.SetInt(key, v.get<int>());
    } else if (c.req.contains("float")) {
        // The limit lies just under the largest float, about 3.4028e38, so the narrowing cannot
        // overflow.
        prefs.SetFloat(key, FloatArg(c.req, "float", 3.4e38));
    } else if (c.req.contains("string")) {
        prefs.SetString(key, StringArg(c.req, "string"));
    } else {
        Fail("bad_argument", "give one of \"int\", \"float\" or \"string\"");
    }
    // The whole store is sent back after the change, so the client needs no second request to see
    // the result.
    return PrefsJson(prefs);
}

json PrefDelete(ControlCall& c) {
    engine::IPreferenceStore& prefs = *c.host.engine().services().prefs;
    // No check is made that the key exists; the store in the reply shows what is left.
    prefs.DeleteKey(StringArg(c.req, "key"));
    return PrefsJson(prefs);
}

json Log(ControlCall& c) {
    engine::MemoryLog& log = c.host.services().log;
    // Without "since" the reading starts at index 0, that is, with the oldest line still held.
    const int since = c.req.contains("since") ? IntArg(c.req, "since", 0, INT32_MAX) : 0;
    json lines = json::array();
    for (const engine::LogLine& l : log.Lines(size_t(since)))
        lines.push_back({{"index", l.index},
                         {"level", std::string(engine::LogLevelName(l.level))},
                         {"text", l.text}});
    return {{"lines", std::move(lines)}, {"next", log.NextIndex()}};
}

json Events(ControlCall& c) {
    return c.host.Events();
}

json Sounds(ControlCall& c) {
    return c.host.Sounds();
}

json Links(ControlCall& c) {
    json out = json::array();
    for (const engine::LinkRequest& l : c.host.services().links.requests())
        out.push_back({{"url", l.url}, {"opened", l.opened}});
    return out;
}

json Vibrations(ControlCall& c) {
    return c.host.Vibrations();
}

json Hash(ControlCall& c) {
    engine::Engine& e = c.host.engine();
    // Equal states must give equal text for the hash to be comparable. The JSON library's default
    // object keeps its keys sorted, so the order of insertion does not matter here.
    std::string digest = c.host.State().dump();
    digest += PrefsJson(*e.services().prefs).dump();
    for (const auto& s : e.scenes())
        for (int i = 0; i < s->rootCount(); ++i) TreeDigest(*s->root(i), digest);
    // The persistent scene is asked for separately and comes after the loaded ones. The order of
    // all these parts belongs to the result: swapping two of them would change each hash and break
    // comparison with recorded ones.
    const engine::Scene& kept = e.persistentScene();
    for (int i = 0; i < kept.rootCount(); ++i) TreeDigest(*kept.root(i), digest);
    // Sixteen hex digits and the closing NUL. Leading zeros are kept, so hashes have one length
    // and compare as plain text.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(digest)));
    return {{"hash", hex}, {"frame", e.time().frameCount}};
}

json Network(ControlCall& c) {
    engine::FakeNetwork& network = c.host.services().network;
    const json& v = Arg(c.req, "online");
    if (!v.is_boolean()) Fail("bad_argument", "\"online\" must be true or false");
    network.reachable(v.get<bool>());
    // The state is read back from the fake network, so the reply is what it now reports and not an
    // echo of the request.
    return {{"online", network.reachable()}};
}

json Screenshot(ControlCall& c) {
    const std::string file = ScreenshotFile(StringArg(c.req, "file"));
    std::string error;
    // The host's own reason is passed on as the message; a name that breaks the rules has already
    // failed as "bad_argument" before the host is asked.
    if (!c.host.Screenshot(file, error)) Fail("unavailable", error);
    return {{"file", file}};
}

// One load outcome by name: "fill", or the name of an error code.
engine::sdk::AdOutcome OutcomeArg(const json& v) {
    if (!v.is_string()) Fail("bad_argument", "a load outcome must be \"fill\" or an error name");
    const std::string name = v.get<std::string>();
    // Handled ahead of the error codes because a filled load is a success and has no code of its
    // own.
    if (name == "fill") return engine::sdk::AdOutcome::Fill();
    return engine::sdk::AdOutcome::Fail(AdErrorArg(v));
}

const char* VideoStateName(engine::sdk::AdVideoState s) {
    // There is no default case, so a compiler can warn when a state is added; the return below the
    // switch still gives such a value a name.
    switch (s) {
        case engine::sdk::AdVideoState::Playing:
            return "playing";
        case engine::sdk::AdVideoState::Ended:
            return "ended";
        case engine::sdk::AdVideoState::None:
            break;
    }
    return "none";
}

json AdsJson(const engine::sdk::SimulatedAdSdk& sdk) {
    // One copy of the status serves the whole reply, so its fields belong to the same moment.
    const engine::sdk::SimulatedAdStatus s = sdk.status();
    return {{"initialized", s.initialized},
            {"loading", s.loading},
            {"ready", s.ready > 0},
            {"video", VideoStateName(s.video)},
            {"elapsed", s.elapsed},
            {"remaining", s.remaining},
            {"rewarded", s.rewarded},
            {"scriptedLoads", s.scriptedLoads},
            {"scriptedDisplayFailures", s.scriptedShows},
            {"fillRate", sdk.options().fillRate},
            {"failCode", std::string(engine::sdk::AdErrorName(sdk.options().failCode))},
            {"loads", s.loads},
            {"fills", s.fills},
            {"loadFailures", s.loadFailures},
            {"shows", s.shows},
            {"displayFailures", s.displayFailures},
            {"rewards", s.rewards},
            {"clicks", s.clicks},
            {"closes", s.closes},
            {"earlyCloses", s.earlyCloses}};
}

json Ads(ControlCall& c) {
    // The cast gives nullptr for another kind of SDK and for no SDK at all, so both end in the
    // same "unavailable" reply.
    auto* scripted = dynamic_cast<engine::sdk::SimulatedAdSdk*>(c.host.engine().services().ads);
    if (!scripted) Fail("unavailable", "this game's ad SDK cannot be scripted");
    engine::sdk::SimulatedAdSdk& sdk = *scripted;
    const json& req = c.req;
    // Everything is checked before anything changes, so a bad request changes nothing.
    std::vector<engine::sdk::AdOutcome> loads;
    if (req.contains("loads")) {
        if (!req["loads"].is_array() || req["loads"].size() > 1000)
            Fail("bad_argument", "\"loads\" must be a list of at most 1000 outcomes");
        for (const json& v : req["loads"]) loads.push_back(OutcomeArg(v));
    }
    std::vector<engine::sdk::AdErrorCode> failures;
    if (req.contains("displayFailures")) {
        if (!req["displayFailures"].is_array() || req["displayFailures"].size() > 1000)
            Fail("bad_argument", "\"displayFailures\" must be a list of at most 1000 error names");
        for (const json& v : req["displayFailures"]) failures.push_back(AdErrorArg(v));
    }
    std::optional<double> fillRate;
    if (req.contains("fillRate")) {
        fillRate = NumberArg(req, "fillRate");
        if (*fillRate < 0 || *fillRate > 1) Fail("bad_argument", "\"fillRate\" must be 0 to 1");
    }
    std::optional<engine::sdk::AdErrorCode> failCode;
    if (req.contains("failCode")) failCode = AdErrorArg(req["failCode"]);
    // Three cases have to be told apart: absent (leave the video alone), true (end it with the
    // reward) and false (end it without). For "close" a plain bool is enough, since false and
    // absent both mean doing nothing.
    std::optional<bool> finish;
    if (req.contains("finish")) {
        if (!req["finish"].is_boolean())
            Fail("bad_argument", "\"finish\" must be true (with the reward) or false (without)");
        finish = req["finish"].get<bool>();
    }
    bool close = false;
    if (req.contains("close")) {
        if (!req["close"].is_boolean()) Fail("bad_argument", "\"close\" must be true or false");
        close = req["close"].get<bool>();
    }
    // Taken before the request has any effect, so "finish" and "close" are judged by the video
    // that is on screen when the request arrives.
    const engine::sdk::AdVideoState video = sdk.status().video;
    if (finish && video != engine::sdk::AdVideoState::Playing)
        Fail("unavailable", "no video is playing");
    // Closing is allowed while the video plays, which is an early close, as well as after it has
    // ended; only with no video at all is it refused.
    if (close && video == engine::sdk::AdVideoState::None)
        Fail("unavailable", "no video is showing");

    sdk.QueueLoads(loads);
    sdk.QueueDisplayFailures(failures);
    if (fillRate) sdk.options().fillRate = *fillRate;
    if (failCode) sdk.options().failCode = *failCode;
    // Finishing goes before closing so that one request with both takes a playing video to its end
    // and then closes it. The other way round, there would be no playing video left to finish.
    if (finish) sdk.FinishVideo(*finish);
    if (close) sdk.CloseVideo();
    return AdsJson(sdk);
}

const char* FetchStatusName(engine::sdk::FetchStatus s) {
    switch (s) {
        case engine::sdk::FetchStatus::Success:
            return "success";
        case engine::sdk::FetchStatus::Failure:
            return "failure";
        case engine::sdk::FetchStatus::Pending:
            break;
    }
    return "pending";
}

const char* FailureReasonName(engine::sdk::FetchFailureReason r) {
    switch (r) {
        case engine::sdk::FetchFailureReason::Throttled:
            return "throttled";
        case engine::sdk::FetchFailureReason::Error:
            return "error";
        case engine::sdk::FetchFailureReason::Invalid:
            break;
    }
    return "other";
}

json ValuesJson(const engine::sdk::ConfigValues& values) {
    json out = json::object();
    for (const auto& [k, v] : values) out[k] = v;
    return out;
}

json RemoteJson(engine::HeadlessServices& sv) {
    const engine::sdk::RemoteConfigService& remote = sv.app.remoteConfig();
    const engine::sdk::ConfigInfo info = remote.Info();
    json last = {{"status", FetchStatusName(info.lastFetchStatus)}};
    // The reason is given only beside a failure; after a success or while pending it would say
    // nothing about the last fetch.
    if (info.lastFetchStatus == engine::sdk::FetchStatus::Failure)
        last["reason"] = FailureReasonName(info.lastFetchFailureReason);
    // Left out until a fetch has happened, so a client does not mistake an unset time for a real
    // one.
    if (remote.HasFetched()) last["time"] = info.fetchTime;
    // "server" is what the fake server holds for a fetch to deliver, "active" what the
    // configuration holds now. They can differ after a "set" without a "fetch", which lets a test
    // look at the game before new values arrive.
    return {{"server", ValuesJson(sv.remote.values())},
            {"active", ValuesJson(remote.active())},
            {"defaults", ValuesJson(remote.defaults())},
            {"fetches", sv.remote.fetches()},
            {"lastFetch", std::move(last)},
            {"ads_skip", remote.GetValue("ads_skip").BooleanValue()},
            {"ads_hint", remote.GetValue("ads_hint").BooleanValue()}};
}

bool BoolArg(const json& req, const char* name) {
    const json& v = Arg(req, name);
    if (!v.is_boolean())
        Fail("bad_argument", std::string("\"") + name + "\" must be true or false");
    return v.get<bool>();
}

// The remote configuration's server side: the values the next fetch gets,
// a failure for the next fetch, a fetch now, the switches copied now.
json Remote(ControlCall& c) {
    engine::HeadlessServices& sv = c.host.services();
    const json& req = c.req;
    // Everything is checked before anything changes, so a bad request changes nothing.
    if (req.contains("set")) {
        const json& set = req["set"];
        if (!set.is_object() || set.size() > 1000)
            Fail("bad_argument", "\"set\" must be an object of at most 1000 keys");
        for (const auto& [key, value] : set.items()) {
            if (key.empty()) Fail("bad_argument", "a remote key must not be empty");
            // Only single values are taken. Null is let through here because it has a meaning of
            // its own below: it erases the key.
            if (value.is_object() || value.is_array())
                Fail("bad_argument",
                     "the value of \"" + key + "\" must be true, false, a number, a text or null");
        }
    }
    std::optional<engine::sdk::RemoteFetch> failure;
    if (req.contains("fail")) {
        // Comparing the JSON value itself with a text is simply false for a number, a list or
        // null, so those reach the refusal at the end without a type check of their own.
        const json& f = req["fail"];
        if (f == "error")
            failure = engine::sdk::RemoteFetch{.outcome = engine::sdk::RemoteFetch::Outcome::Error,
                                               .why = "failed as asked"};
        else if (f == "throttled")
            failure = engine::sdk::RemoteFetch{
                .outcome = engine::sdk::RemoteFetch::Outcome::Throttled, .throttleSeconds = 3600};
        else
            Fail("bad_argument", "\"fail\" must be \"error\" or \"throttled\"");
    }
    // An absent key means no, but a key that is present must hold a real boolean: "fetch":1 is
    // refused and not taken as true.
    const bool fetch = req.contains("fetch") && BoolArg(req, "fetch");
    const bool show = req.contains("show") && BoolArg(req, "show");

    if (req.contains("set"))
        for (const auto& [key, value] : req["set"].items()) {
            // Null removes the key from the server's values instead of storing a null there.
            if (value.is_null())
                sv.remote.Erase(key);
            else
                sv.remote.Set(key, value);
        }
    // The order of these steps lets one request do a whole round: new values go to the server, a
    // failure is armed, the fetch runs, then the switches are copied into the game. With "fail"
    // and "fetch" together, the failure is in place before this request's own fetch.
    if (failure) sv.remote.FailNext(*failure);
    if (fetch) c.host.FetchRemoteConfig();
    if (show) c.host.ShowRemoteData();
    return RemoteJson(sv);
}

// Declared ahead because the table below names Help, while Help itself walks the table.
json Help(ControlCall&);

// The protocol's commands, grouped as docs/control-protocol.md lists them.
constexpr ControlCommand kCommands[] = {
    // Time
    {"frames", Frames, "{\"n\":N}: advance exactly N frames of 1/60 s"},
    {"step", Step, "{\"seconds\":S}: advance S seconds, rounded to whole frames"},
    // Input
    {"tap", Tap, "{\"path\":…} or {\"x\":…,\"y\":…}: a finger's tap; names what it landed on"},
    {"press", Press, "{\"button\":name}: taps a button by its controller's field name"},
    {"buttons", Buttons, "the field names press knows"},
    {"tap_stack", TapStack, "{\"index\":i}: taps branch i of the board"},
    {"set_text", SetText, "{\"path\":…,\"text\":…}: types into an input field and ends the edit"},
    // Reading
    {"query", Query, "{\"path\":…}: one object as the scene holds it"},
    {"state", State, "what a player and a tester look at"},
    {"prefs", Prefs, "the whole preference store"},
    {"pref_set", PrefSet, "{\"key\":…,\"int\"|\"float\"|\"string\":…}: changes the live store"},
    {"pref_delete", PrefDelete, "{\"key\":…}: deletes a key of the live store"},
    {"log", Log, "{\"since\":k}: log lines from index k, and the next index"},
    {"events", Events, "analytics events sent, oldest first"},
    {"sounds", Sounds, "sounds played, loops started and stopped"},
    {"links", Links, "links asked to open, and whether they opened"},
    {"vibrations", Vibrations, "buzzes asked of the vibrator"},
    {"hash", Hash, "a digest of the game state, to compare a run with its replay"},
    {"help", Help, "every command with one line of help"},
    // Outside services
    {"network", Network, "{\"online\":bool}: the reachability the game sees"},
    {"ads", Ads,
     "{\"loads\":[\"fill\"|error…],\"fillRate\":r,\"failCode\":error,"
     "\"displayFailures\":[error…],\"finish\":bool,\"close\":bool}: scripts the rewarded videos"},
    {"remote", Remote,
     "{\"set\":{key:value|null…},\"fail\":\"error\"|\"throttled\",\"fetch\":bool,\"show\":bool}: "
     "the remote values, before or after the fetch"},
    {"screenshot", Screenshot, "{\"file\":…}: a PNG of the frame inside the data folder"},
};

json Help(ControlCall&) {
    json out = json::array();
    for (const ControlCommand& c : kCommands)
        out.push_back({{"cmd", std::string(c.name)}, {"help", std::string(c.help)}});
    return out;
}

// Names must match exactly, including case. The pointer leads into the constant table and stays
// valid for the whole run; nullptr means there is no such command.
const ControlCommand* FindCommand(std::string_view name) {
    for (const ControlCommand& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

// The reply has no line break in it: it is written without indentation, and breaks inside strings
// are escaped, so one request line gives one reply line.
std::string ControlSession::HandleLine(std::string_view line) {
    // Kept outside the try block so that the error replies can echo it. It stays null when the
    // line could not be parsed or carries no id.
    json id = nullptr;
    json reply;
    try {
        engine::BoundedJson read = engine::ReadBoundedJson(line, kRequestBounds);
        if (read.refusal == engine::BoundedJson::Refusal::TooLong)
            Fail("parse_error", "request line is too long");
        if (!read.ok()) Fail("parse_error", "request is " + read.error);
        json req = std::move(read.value);
        if (!req.is_object()) Fail("parse_error", "request must be a JSON object");
        // Taken before the command is looked at, so that even a reply about a missing or unknown
        // "cmd" can be matched to its request. It is copied as it is, whatever its JSON type.
        if (auto it = req.find("id"); it != req.end()) id = *it;
        auto cmd = req.find("cmd");
        if (cmd == req.end() || !cmd->is_string()) Fail("bad_argument", "missing \"cmd\" text");
        const std::string name = cmd->get<std::string>();
        const ControlCommand* command = FindCommand(name);
        if (!command) Fail("unknown_command", "unknown command \"" + name + "\"");
        ControlCall call{host_, req, maxFrames_};
        json result = command->handler(call);
        reply = {{"id", id}, {"ok", true}, {"result", std::move(result)}};
    } catch (const ControlError& e) {
        reply = {{"id", id}, {"ok", false}, {"error", {{"type", e.type}, {"message", e.message}}}};
    } catch (const json::exception& e) {
        // Errors thrown by the JSON library inside a handler are reported as a bad argument. Just
        // this kind and ControlError are caught; any other exception passes on to the caller.
        reply = {{"id", id},
                 {"ok", false},
                 {"error", {{"type", "bad_argument"}, {"message", e.what()}}}};
    }
    // Runs after the reply is built, so a command that reads the records gets them before the
    // oldest are dropped, and runs after failed requests too.
    host_.KeepNewestRecords(kMaxRecords);
    // Invalid UTF-8 in an echoed id or text is replaced, never thrown.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A view of the constant table, which lives as long as the program, so callers may keep it.
std::span<const ControlCommand> ControlCommands() {
    return kCommands;
}
