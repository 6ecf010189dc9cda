/*
 * Takes one JSON request line at a time, runs it against the host's game and returns one JSON
 * reply line. HandleLine checks the text's length and nesting, parses it and passes the object to
 * Dispatch, which picks the command by name. The argument and lookup helpers stop a bad request by
 * throwing ControlError, which HandleLine turns into an error reply, so a command can use what
 * they return without further checks. The game lives on between requests: what one command
 * changes, the next one sees.
 */
#include "app/control/ControlSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/HeadlessServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using nlohmann::json;

namespace {

// Being noreturn, it lets callers write a check as a plain if and go on with the value below it.
// The throw ends in HandleLine, where type and message become the reply's error.
[[noreturn]] void Fail(std::string type, std::string message) {
    throw ControlError{std::move(type), std::move(message)};
}

// The reference points into req and is valid only as long as the request is. A name given as null
// counts as present here; the caller's type check refuses it.
const json& Arg(const json& req, const char* name) {
    auto it = req.find(name);
    if (it == req.end()) Fail("bad_argument", std::string("missing \"") + name + "\"");
    return *it;
}

int IntArg(const json& req, const char* name, int min, int max) {
    const json& v = Arg(req, name);
    // A JSON 3.0 is stored as a floating-point number, so it is refused here just as "3" is.
    if (!v.is_number_integer())
        Fail("bad_argument", std::string("\"") + name + "\" must be a whole number");
    // Read as 64 bits and compared before the narrowing: cast first, 4294967297 would become 1 and
    // pass as a small number.
    const auto n = v.get<long long>();
    if (n < min || n > max)
        Fail("bad_argument", std::string("\"") + name + "\" must be between " +
                                 std::to_string(min) + " and " + std::to_string(max));
    return static_cast<int>(n);
}

double NumberArg(const json& req, const char* name) {
    const json& v = Arg(req, name);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        Fail("bad_argument", std::string("\"") + name + "\" must be a number");
    return v.get<double>();
}

// A number the game keeps as a float: it must fit one.
float FloatArg(const json& req, const char* name, double limit) {
    const double d = NumberArg(req, name);
    // The range is tested on the double, since converting a double outside float's range is
    // undefined. With a limit of 3.4e38, 1e39 stops here.
    if (d < -limit || d > limit) {
        char range[64];
        std::snprintf(range, sizeof range, "between %g and %g", -limit, limit);
        Fail("bad_argument", std::string("\"") + name + "\" must be " + range);
    }
    return static_cast<float>(d);
}

// The deepest nesting of arrays and objects in a JSON text (strings skipped).
// Echoing an id nested deeper than the reply writer's stack can take would
// end the game, so such lines are refused before they are parsed.
size_t NestingDepth(std::string_view text) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    // One pass without recursion, so the scan itself cannot run out of stack. In {"a":["]"]} the
    // brace makes depth 1 and the bracket 2, the quoted bracket is skipped, and the answer is 2.
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closer with nothing open is not counted, as the unsigned depth would wrap; the
            // parser refuses such text later.
            --depth;
        }
    }
    return deepest;
}

// A screenshot's file: a plain relative name below the data folder, never
// an absolute path or one that climbs out with "..".
std::string ScreenshotFile(const std::string& file) {
    if (file.empty()) Fail("bad_argument", "\"file\" must not be empty");
    const std::filesystem::path p(file);
    // The three tests differ: on Windows "C:x" has a root name and "\x" a root directory, yet
    // neither is absolute.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        Fail("bad_argument",
             "\"file\" must be a name inside the data folder, not an absolute path");
    // Whole path parts are compared, so "a..b.png" passes while "shots/../x.png" is refused.
    for (const auto& part : p)
        if (part == "..")
            Fail("bad_argument", "\"file\" must stay inside the data folder (no \"..\")");
    if (file.find('\0') != std::string::npos) Fail("bad_argument", "\"file\" holds a NUL byte");
    return file;
}

std::string StringArg(const json& req, const char* name) {
    const json& v = Arg(req, name);
    if (!v.is_string()) Fail("bad_argument", std::string("\"") + name + "\" must be a string");
    return v.get<std::string>();
}

json ColorJson(engine::Color c) {
    return json::array({c.r, c.g, c.b, c.a});
}
json VecJson(engine::Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

// Never returns null, so callers may dereference the result at once; a path without an object ends
// the command as not_found.
engine::GameObject* FindPath(engine::Engine& e, const std::string& path) {
    engine::GameObject* o = e.Find(path);
    if (!o) Fail("not_found", "no object at \"" + path + "\"");
    return o;
}

// A press and release through the event system at a world point, as a finger makes it.
void TapAt(engine::Engine& e, engine::Vec3 world) {
    e.eventSystem().Tap(world);
}

// Takes the middle of the rectangle in the object's own space and carries it into world space, so
// the point is right even where the object's position is not its centre.
engine::Vec3 CentreOf(engine::GameObject& o) {
    const engine::Rect r = o.transform()->rect();
    return o.transform()->TransformPoint(engine::Vec3(r.center()));
}

json PrefsJson(engine::IPreferenceStore& prefs) {
    // Starts as an object so that an empty store gives {} and not null. The JSON object sorts its
    // keys, so the text does not depend on the order of the entries.
    json out = json::object();
    // Each stored alternative keeps its type: the integer 1 is written as 1 and the text "1" as
    // "1".
    for (const engine::PrefEntry& e : prefs.Entries())
        std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
    return out;
}

uint64_t Fnv1a(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    // Bytes are read unsigned: a signed char above 127 would be sign-extended and flip the upper
    // 56 bits too, giving another hash where char is signed.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Appends an object and then its children, depth first, so the order of siblings is part of the
// text. Inactive objects are included, marked by the 0 or 1 after the name.
void TreeDigest(const engine::GameObject& o, std::string& out) {
    const engine::Transform* t = o.transform();
    char buf[160];
    const engine::Vec3 p = t->localPosition(), s = t->localScale(), r = t->localEulerAngles();
    // Rounding hides tiny float differences: x of 1.00001 and 1.00002 both print as 1.0000. Scale
    // along z and turns about x and y are not part of the line.
    std::snprintf(buf, sizeof buf, "%d|%.4f,%.4f,%.4f|%.4f,%.4f|%.3f;", o.activeSelf() ? 1 : 0, p.x,
                  p.y, p.z, s.x, s.y, r.z);
    out += o.name();
    out += buf;
    for (const auto& c : o.components()) {
        if (auto* txt = dynamic_cast<const engine::Text*>(c.get())) out += txt->text() + ";";
        if (auto* img = dynamic_cast<const engine::Image*>(c.get())) out += img->sprite() + ";";
    }
    for (int i = 0; i < o.childCount(); ++i) TreeDigest(*o.child(i), out);
}

}  // namespace

std::string ControlSession::HandleLine(std::string_view line) {
    // Declared outside the try so that the catch blocks can echo it. It stays null when a line is
    // refused before its id is read.
    json id = nullptr;
    json reply;
    try {
        // Length comes first, so the nesting scan never walks an overlong line.
        if (line.size() > kMaxLine) Fail("parse_error", "request line is too long");
        if (NestingDepth(line) > kMaxDepth)
            Fail("parse_error",
                 "request is nested more than " + std::to_string(kMaxDepth) + " levels deep");
        // Without exceptions, bad text yields a discarded value and is answered as parse_error; a
        // throw would reach the json::exception handler below and be answered as bad_argument.
        json req = json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (req.is_discarded()) Fail("parse_error", "request is not valid JSON");
        if (!req.is_object()) Fail("parse_error", "request must be a JSON object");
        // Read before the command is checked, so that a refused command still carries its id. A
        // value of any JSON type is echoed as it came.
        if (auto it = req.find("id"); it != req.end()) id = *it;
        auto cmd = req.find("cmd");
        if (cmd == req.end() || !cmd->is_string()) Fail("bad_argument", "missing \"cmd\" text");
        // The reply is filled only after the command has returned, so a throw halfway leaves no
        // partial success in it.
        json result = Dispatch(cmd->get<std::string>(), req);
        reply = {{"id", id}, {"ok", true}, {"result", std::move(result)}};
    } catch (const ControlError& e) {
        reply = {{"id", id}, {"ok", false}, {"error", {{"type", e.type}, {"message", e.message}}}};
    } catch (const json::exception& e) {
        reply = {{"id", id},
                 {"ok", false},
                 {"error", {{"type", "bad_argument"}, {"message", e.what()}}}};
    }
    // Invalid UTF-8 in an echoed id or text is replaced, never thrown.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Compares the name with one command after another; a block that matches ends in a return or a
// Fail. Arguments are checked before the call that changes the game, so a bad argument leaves it
// as it was.
json ControlSession::Dispatch(const std::string& cmd, const json& req) {
    engine::Engine& e = host_.engine();
    engine::HeadlessServices& sv = host_.services();

    if (cmd == "frames") {
        const int n = IntArg(req, "n", 0, maxFrames_);
        host_.StepFrames(n);
        return {{"frame", e.time().frameCount}};
    }
    if (cmd == "step") {
        const double s = NumberArg(req, "seconds");
        if (s < 0 || s > maxFrames_ / 60.0)
            Fail("bad_argument",
                 "\"seconds\" must be between 0 and " + std::to_string(maxFrames_ / 60.0));
        // Rounds to the nearest frame: 0.03 s is 1.8 frames and runs 2, 0.008 s is 0.48 and runs
        // none. The reply's "frames" tells how many ran. The limit above keeps n within
        // maxFrames_.
        const int n = static_cast<int>(std::lround(s * 60.0));
        host_.StepFrames(n);
        return {{"frame", e.time().frameCount}, {"frames", n}};
    }
    if (cmd == "tap") {
        engine::Vec3 world;
        if (req.contains("path")) {
            // A path wins over x and y when both are given. It only chooses the point: an object
            // lying over that centre may take the tap instead, which "hit" then shows.
            world = CentreOf(*FindPath(e, StringArg(req, "path")));
        } else {
            const float x = FloatArg(req, "x", kMaxCoordinate),
                        y = FloatArg(req, "y", kMaxCoordinate);
            world = host_.DesignToWorld(x, y);
        }
        // What the finger lands on, named before the tap changes the screen.
        engine::Graphic* hit = e.eventSystem().Raycast(world);
        // Held as text and not as a pointer, because the tap may remove the object; null means
        // that nothing was under the point.
        const json hitPath = hit ? json(hit->gameObject()->path()) : json(nullptr);
        TapAt(e, world);
        return {{"hit", hitPath}};
    }
    if (cmd == "press") {
        const std::string name = StringArg(req, "button");
        engine::Button* b = host_.ButtonField(name);
        if (!b) Fail("not_found", "no button field \"" + name + "\"");
        // The button is tapped at its centre, not called directly, so whatever covers it counts as
        // it would for a finger. That is why the reply gives both "hit" and "path".
        const engine::Vec3 world = CentreOf(*b->gameObject());
        // What the finger lands on, named before the tap changes the screen.
        engine::Graphic* hit = e.eventSystem().Raycast(world);
        const json hitPath = hit ? json(hit->gameObject()->path()) : json(nullptr);
        TapAt(e, world);
        return {{"hit", hitPath}, {"path", b->gameObject()->path()}};
    }
    if (cmd == "tap_stack") {
        // The range only bounds the number; StackButton decides whether such a branch exists, so
        // an index in range can still end as not_found.
        const int i = IntArg(req, "index", 0, 1000);
        engine::Button* b = host_.StackButton(i);
        if (!b) Fail("not_found", "no branch " + std::to_string(i));
        const engine::Vec3 world = CentreOf(*b->gameObject());
        // What the finger lands on, named before the tap changes the screen.
        engine::Graphic* hit = e.eventSystem().Raycast(world);
        const json hitPath = hit ? json(hit->gameObject()->path()) : json(nullptr);
        TapAt(e, world);
        return {{"hit", hitPath}};
    }
    if (cmd == "query") {
        engine::GameObject* o = FindPath(e, StringArg(req, "path"));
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
        // The centre in design coordinates, the kind tap takes as x and y, whereas "position" is
        // the object's own place in the world.
        const engine::Vec2 d = host_.WorldToDesign(CentreOf(*o));
        r["screen"] = json::array({d.x, d.y});
        // The keys from here to "pressable" appear only when the object has a matching component,
        // so a missing key tells that there is none. An input field's text replaces that of a Text
        // on the same object.
        if (auto* t = o->GetComponent<engine::Text>()) r["text"] = t->text();
        if (auto* f = o->GetComponent<engine::InputField>()) r["text"] = f->text();
        // Image is tried first for its extra keys; another graphic reports only its colour.
        if (auto* img = o->GetComponent<engine::Image>()) {
            r["sprite"] = img->sprite();
            r["color"] = ColorJson(img->color());
            r["fillAmount"] = img->fillAmount();
        } else if (auto* g = o->GetComponent<engine::Graphic>()) {
            r["color"] = ColorJson(g->color());
        }
        if (auto* b = o->GetComponent<engine::Button>()) r["pressable"] = b->interactable();
        json children = json::array();
        // Only direct children are named, so the reply does not grow with the whole tree below.
        for (int i = 0; i < o->childCount(); ++i) children.push_back(o->child(i)->name());
        r["children"] = std::move(children);
        return r;
    }
    if (cmd == "state") return host_.State();
    if (cmd == "set_text") {
        engine::GameObject* o = FindPath(e, StringArg(req, "path"));
        auto* f = o->GetComponent<engine::InputField>();
        if (!f) Fail("bad_argument", "\"" + o->path() + "\" is not an input field");
        f->text(StringArg(req, "text"));
        f->EndEdit();
        // Read back from the field after the edit has ended, so the reply shows what the field
        // holds and not merely what was sent.
        return {{"text", f->text()}};
    }
    if (cmd == "prefs") return PrefsJson(*e.services().prefs);
    if (cmd == "pref_set") {
        const std::string key = StringArg(req, "key");
        if (key.empty()) Fail("bad_argument", "\"key\" must not be empty");
        if (req.contains("int")) {
            // operator[] on a const object requires the key to exist, which contains has just
            // established. If several kinds are given, int wins over float and float over string.
            const json& v = req["int"];
            // Compared as 64 bits: 2147483647 is accepted and 2147483648 refused, where a direct
            // read as int would change it unnoticed.
            if (!v.is_number_integer() || v.get<long long>() < INT32_MIN ||
                v.get<long long>() > INT32_MAX)
                Fail("bad_argument", "\"int\" must be a 32-bit whole number");
            e.services().prefs->SetInt(key, v.get<int>());
        } else if (req.contains("float")) {
            e.services().prefs->SetFloat(key, FloatArg(req, "float", 3.4e38));
        } else if (req.contains("string")) {
            e.services().prefs->SetString(key, StringArg(req, "string"));
        } else {
            Fail("bad_argument", "give one of \"int\", \"float\" or \"string\"");
        }
        return PrefsJson(*e.services().prefs);
    }
    if (cmd == "pref_delete") {
        e.services().prefs->DeleteKey(StringArg(req, "key"));
        return PrefsJson(*e.services().prefs);
    }
    if (cmd == "log") {
        // The lower bound of 0 matters for the cast to size_t below, where -1 would become a huge
        // index. Sending back the last reply's "next" as "since" asks for the newer lines.
        const int since = req.contains("since") ? IntArg(req, "since", 0, INT32_MAX) : 0;
        json lines = json::array();
        for (const engine::LogLine& l : sv.log.Lines(size_t(since)))
            lines.push_back({{"index", l.index},
                             {"level", std::string(engine::LogLevelName(l.level))},
                             {"text", l.text}});
        return {{"lines", std::move(lines)}, {"next", sv.log.NextIndex()}};
    }
    if (cmd == "events") return host_.Events();
    if (cmd == "sounds") return host_.Sounds();
    if (cmd == "vibrations") return host_.Vibrations();
    if (cmd == "links") {
        json out = json::array();
        for (const engine::LinkRequest& l : sv.links.requests())
            out.push_back({{"url", l.url}, {"opened", l.opened}});
        return out;
    }
    if (cmd == "network") {
        const json& v = Arg(req, "online");
        // Only a real JSON boolean passes; 0 and "false" are refused, not converted.
        if (!v.is_boolean()) Fail("bad_argument", "\"online\" must be true or false");
        sv.network.reachable(v.get<bool>());
        return {{"online", sv.network.reachable()}};
    }
    if (cmd == "buttons") {
        json out = json::array();
        for (const std::string& n : host_.ButtonFieldNames()) out.push_back(n);
        return out;
    }
    if (cmd == "screenshot") {
        const std::string file = ScreenshotFile(StringArg(req, "file"));
        std::string error;
        // A bad name is reported as bad_argument before the host is asked; a capture that fails is
        // unavailable, with the host's own reason.
        if (!host_.Screenshot(file, error)) Fail("unavailable", error);
        return {{"file", file}};
    }
    if (cmd == "hash") return Hash();
    // Fail does not return, so no value is needed after it.
    Fail("unknown_command", "unknown command \"" + cmd + "\"");
}

// Joins the host's state, the preferences and the object trees into one text and hashes that, so
// two runs can be compared by one short value.
json ControlSession::Hash() {
    engine::Engine& e = host_.engine();
    std::string digest = host_.State().dump();
    digest += PrefsJson(*e.services().prefs).dump();
    for (const auto& s : e.scenes())
        for (int i = 0; i < s->rootCount(); ++i) TreeDigest(*s->root(i), digest);
    const engine::Scene& kept = e.persistentScene();
    for (int i = 0; i < kept.rootCount(); ++i) TreeDigest(*kept.root(i), digest);
    char hex[17];
    // Sixteen padded digits and the closing NUL fill the 17 bytes: 0x1f becomes 000000000000001f.
    // As text the value survives JSON readers that keep numbers as doubles, which are exact only
    // up to 2^53.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(digest)));
    return {{"hash", hex}, {"frame", e.time().frameCount}};
}
