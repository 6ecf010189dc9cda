#include "tests/app/ScreenshotHelpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>

#include "app/harness/FrameChecks.h"
#include "engine/core/ScreenFit.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "engine/render/SpriteAtlas.h"
#include "game/art/GameArt.h"
#include "game/art/Palette.h"
#include "game/art/SpriteNames.h"
#include "game/core/LevelFile.h"
#include "tests/helpers/ChildProcess.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace perch_test::shots {
namespace {

using perch_test::ChildProcess;

}  // namespace

const game::art::GameArt& Art() {
    static const std::unique_ptr<game::art::GameArt> art = game::art::BuildGameArt();
    return *art;
}

Rgb FromHex(unsigned hex) {
    return {float((hex >> 16) & 0xFF), float((hex >> 8) & 0xFF), float(hex & 0xFF)};
}

float Distance(Rgb a, Rgb b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

bool ReadPng(const fs::path& file, Png& out) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &out.width, &out.height, &channels, 3);
    if (!data) return false;
    out.rgb.assign(data, data + size_t(out.width) * size_t(out.height) * 3);
    stbi_image_free(data);
    return true;
}

// The share of pixels within `tolerance` of `colour`, over a disc or a box.
float ShareInDisc(const Png& png, float cx, float cy, float r, Rgb colour, float tolerance) {
    int near = 0, all = 0;
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            if (x < 0 || y < 0 || x >= png.width || y >= png.height) continue;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
            ++all;
            if (Distance(png.at(x, y), colour) <= tolerance) ++near;
        }
    return all ? float(near) / float(all) : 0;
}

int CountInBox(const Png& png, const json& bounds, Rgb colour, float tolerance, bool near) {
    const int x0 = std::max(0, int(bounds[0].get<float>())),
              y0 = std::max(0, int(bounds[1].get<float>()));
    const int x1 = std::min(png.width, int(bounds[2].get<float>())),
              y1 = std::min(png.height, int(bounds[3].get<float>()));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((Distance(png.at(x, y), colour) <= tolerance) == near) ++n;
    return n;
}

SpriteLook LookOf(const std::string& sprite, int inset) {
    const engine::SpriteAtlas& atlas = Art().atlas;
    const int id = atlas.Find(sprite);
    if (id == engine::SpriteAtlas::kNone) return {};
    const engine::SpriteFrame& f = atlas.frame(id);
    const engine::Bitmap& page = atlas.pages()[size_t(f.page)];
    const int x0 = int(f.u0 * float(page.width)), x1 = int(f.u1 * float(page.width));
    const int y0 = int(f.v0 * float(page.height)), y1 = int(f.v1 * float(page.height));
    const int top = std::min(y0, y1), bottom = std::max(y0, y1);
    auto solid = [&](int x, int y) {
        return x >= x0 && x < x1 && y >= top && y < bottom && page.at(x, y)[3] >= 200;
    };
    double r = 0, g = 0, b = 0;
    int opaque = 0, all = 0, inner = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = page.at(x, y);
            ++all;
            if (p[3] < 200) continue;
            ++opaque;  // premultiplied, so nearly opaque texels are nearly their colour
            if (inset > 0 && !(solid(x - inset, y) && solid(x + inset, y) && solid(x, y - inset) &&
                               solid(x, y + inset)))
                continue;
            ++inner;
            r += p[0], g += p[1], b += p[2];
        }
    if (!inner) return {};
    return {{float(r / inner), float(g / inner), float(b / inner)},
            float(opaque) / float(all),
            float(x1 - x0) / float(std::max(1, std::abs(y1 - y0)))};
}

fs::path ShotDir() {
    const fs::path dir = fs::path(PERCH_TEST_TMP).parent_path() / "screenshots";
    fs::create_directories(dir);
    return dir;
}

std::string SizeName(Size s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Runs the game to write `name`.png and its report; false with the reason in `error`.
// `seed`, when given, fills the player's data folder before the game starts.
PendingShot StartShot(const std::string& name, Size size, std::vector<std::string> extra, Shot& out,
                      const std::function<void(const fs::path&)>& seed) {
    PendingShot p{ShotDir() / (name + "_" + SizeName(size) + ".png"),
                  ShotDir() / (name + "_" + SizeName(size) + ".json"),
                  {}};
    const fs::path data = fs::path(PERCH_TEST_TMP) / ("shot_" + name + "_" + SizeName(size));
    fs::remove_all(data);
    fs::create_directories(data);
    if (seed) seed(data);
    out.data = data;
    fs::remove(p.png);
    fs::remove(p.report);
    std::vector<std::string> argv = {PERCH_APP,      "--screenshot",    p.png.string(),
                                     "--report",     p.report.string(), "--size",
                                     SizeName(size), "--data-dir",      data.string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // The game writes its summary on stderr; the child's stdout is a pipe.
    p.game = std::make_shared<ChildProcess>(argv);
    return p;
}

bool FinishShot(PendingShot& p, Shot& out, std::string& error) {
    if (!p.game->started()) {
        error = "cannot start " + std::string(PERCH_APP);
        return false;
    }
    const int status = p.game->Wait(180000);
    if (status != 0) {
        error =
            (status < 0            ? std::string("the game did not end")
             : WIFEXITED(status)   ? "the game exited with " + std::to_string(WEXITSTATUS(status))
             : WIFSIGNALED(status) ? "the game died of signal " + std::to_string(WTERMSIG(status))
                                   : "the game stopped with status " + std::to_string(status)) +
            " writing " + p.png.string();
        return false;
    }
    if (!ReadPng(p.png, out.png)) {
        error = "no readable PNG at " + p.png.string();
        return false;
    }
    std::ifstream in(p.report);
    out.report = json::parse(in, nullptr, false);
    if (out.report.is_discarded()) {
        error = "no readable report at " + p.report.string();
        return false;
    }
    return true;
}

bool TakeShot(const std::string& name, Size size, std::vector<std::string> extra, Shot& out,
              std::string& error, const std::function<void(const fs::path&)>& seed) {
    PendingShot p = StartShot(name, size, std::move(extra), out, seed);
    return FinishShot(p, out, error);
}

// --- the checks, each adding what it found wrong to `problems` ---

void CheckNotBlank(const Png& png, std::vector<std::string>& problems) {
    std::map<unsigned, int> counts;  // colours at four bits a channel
    for (int y = 0; y < png.height; y += 2)
        for (int x = 0; x < png.width; x += 2) {
            const Rgb c = png.at(x, y);
            counts[(unsigned(c.r) >> 4) << 8 | (unsigned(c.g) >> 4) << 4 | (unsigned(c.b) >> 4)]++;
        }
    int most = 0, all = 0;
    for (const auto& [colour, n] : counts) {
        most = std::max(most, n);
        all += n;
    }
    if (counts.size() < 200)
        problems.push_back("only " + std::to_string(counts.size()) + " distinct colours");
    if (most > all / 2)
        problems.push_back("one colour fills " + std::to_string(100 * most / all) +
                           "% of the frame");
}

void CheckBranches(const Shot& s, std::vector<std::string>& problems) {
    const json& stacks = s.report["stacks"];
    if (stacks.empty()) problems.push_back("no branch in play");
    const Rgb fog = LookOf(std::string(game::sprites::kFog)).mean;
    for (const json& st : stacks) {
        // The bark's own colour, inside the rim every branch is drawn with.
        const SpriteLook look = LookOf(st.value("sprite", ""), 5);
        if (look.coverage <= 0) {
            problems.push_back("branch " + st["index"].dump() + " has no painted sprite");
            continue;
        }
        // Branches keep their sprite's aspect inside their rectangle.
        const json& b = st["bounds"];
        const float w = b[2].get<float>() - b[0].get<float>(),
                    h = b[3].get<float>() - b[1].get<float>();
        const float fill = w / h > look.aspect ? h * look.aspect / w : w / look.aspect / h;
        const float expected = look.coverage * fill * w * h;
        int bark = CountInBox(s.png, b, look.mean, 45, true);
        // The clouds over fogged birds hide most of their branch: there the
        // fog's colour stands for the bark it covers.
        if (st.value("fogged", 0) > 0) bark += CountInBox(s.png, b, fog, 30, true);
        // The bark's shading spreads around its mean colour, and the birds'
        // feet, tails and fog stand over it: a tenth of the painted area in that
        // colour means the branch is there.
        if (float(bark) < 0.1f * expected)
            problems.push_back("branch " + st["index"].dump() + ": " + std::to_string(bark) +
                               " pixels in its colour where about " +
                               std::to_string(int(expected)) + " are painted");
    }
}

// Birds in full view (on the screen, nothing drawn over their body) must
// show their skin's colour; fogged ones the fog's instead.
int CheckBirds(const Shot& s, bool wantFlying, std::vector<std::string>& problems) {
    const SpriteLook fog = LookOf(std::string(game::sprites::kFog));
    int checked = 0;
    for (const json& b : s.report["birds"]) {
        const float x = b["x"], y = b["y"], r = b["radius"];
        if (x - r < 0 || y - r < 0 || x + r > float(s.png.width) || y + r > float(s.png.height))
            continue;
        if (!b["coveredBy"].is_null() || (wantFlying && !b["flying"].get<bool>())) continue;
        const int type = b["type"];
        const Rgb skin = FromHex(game::art::kBirdBody[size_t(type)]);
        const std::string where = b["skin"].get<std::string>() + " at (" + std::to_string(int(x)) +
                                  ", " + std::to_string(int(y)) + ")";
        if (b["fog"].get<bool>()) {
            const float share = ShareInDisc(s.png, x, y, r, fog.mean, 40);
            if (share < 0.5f)
                problems.push_back(where + " is under fog but only " +
                                   std::to_string(int(100 * share)) + "% of it is fog");
            if (Distance(skin, fog.mean) > 80 && ShareInDisc(s.png, x, y, r, skin, 40) > 0.05f)
                problems.push_back(where + " shows its colour through the fog");
        } else {
            const float share = ShareInDisc(s.png, x, y, r, skin, 50);
            if (share < 0.3f)
                problems.push_back(where + ": only " + std::to_string(int(100 * share)) +
                                   "% of its body in its skin's colour");
        }
        ++checked;
    }
    return checked;
}

void CheckLabels(const Shot& s, std::vector<std::string>& problems) {
    for (const json& l : s.report["labels"]) {
        if (!l["coveredBy"].is_null()) continue;
        const json& c = l["color"];
        if (c[3].get<float>() < 0.9f) continue;
        const Rgb ink{255 * c[0].get<float>(), 255 * c[1].get<float>(), 255 * c[2].get<float>()};
        const float height = l["bounds"][3].get<float>() - l["bounds"][1].get<float>();
        // Strokes of the label's colour and something else around them.
        const int inked = CountInBox(s.png, l["ink"], ink, 60, true);
        const int rest = CountInBox(s.png, l["ink"], ink, 60, false);
        const int needed = int(0.5f * height);
        if (inked < needed || rest < needed)
            problems.push_back("label \"" + l["text"].get<std::string>() + "\" (" +
                               l["path"].get<std::string>() + "): " + std::to_string(inked) +
                               " pixels of its colour, " + std::to_string(rest) + " others");
    }
}

// The level label in the top bar: shown, with the level the player is on, and
// nothing drawn over it.
void CheckLevelLabel(const Shot& s, std::vector<std::string>& problems) {
    const std::string want = "LEVEL " + std::to_string(s.report["level"].get<int>() + 1);
    for (const json& l : s.report["labels"])
        if (l["path"] == "Canvas/MainPanel/TopBar/TxtLevel") {
            if (l["text"] != want) problems.push_back("level label says " + l["text"].dump());
            if (!l["coveredBy"].is_null())
                problems.push_back("level label \"" + l["text"].get<std::string>() +
                                   "\" is under " + l["coveredBy"].get<std::string>());
            return;
        }
    problems.push_back("no level label drawn");
}

// The rules every frame keeps (app/harness/FrameChecks.h): panels over everything else, numbers
// clear of decorations, labels readable and on the screen, buttons a finger can press.
void CheckFrame(const Shot& s, std::vector<std::string>& problems) {
    for (std::string& p : FrameProblems(s.report)) problems.push_back(std::move(p));
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// The label at that path in a shot's report, or null.
const json* LabelAt(const Shot& s, const std::string& path) {
    for (const json& l : s.report["labels"])
        if (l["path"] == path) return &l;
    return nullptr;
}

// A label's centre in the design units --tap takes.
std::string TapOnLabel(const json& label, Size size, int frame) {
    const json& b = label["bounds"];
    const engine::Vec2 design = engine::DesignScreen::FromPixels(
        {(b[0].get<float>() + b[2].get<float>()) / 2, (b[1].get<float>() + b[3].get<float>()) / 2},
        size.width, size.height);
    return std::to_string(frame) + ":" + std::to_string(int(design.x)) + "," +
           std::to_string(int(design.y));
}

float ShareOfColour(const Png& png, Rgb colour, float tolerance) {
    long near = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) near += Distance(png.at(x, y), colour) <= tolerance;
    return float(near) / float(std::max(1, png.width * png.height));
}

Rgb RgbOf(engine::Color c) {
    return {255 * c.r, 255 * c.g, 255 * c.b};
}

// What the game stored under `key` by the end of a shot's run (INT_MIN: nothing).
int Stored(const Shot& s, std::string_view key) {
    const engine::JsonFilePreferenceStore store({.folder = s.data});
    return store.GetInt(key, INT_MIN);
}

// Whether the player's data folder holds an analytics event of that name.
bool EventSent(const Shot& s, const std::string& name) {
    std::ifstream in(s.data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const json event = json::parse(line, nullptr, false);
        if (!event.is_discarded() && event.value("event", "") == name) return true;
    }
    return false;
}

// Inputs that give the game a remote configuration with `key` switched on.
std::vector<std::string> RemoteSwitchOn(const std::string& key, const std::string& test,
                                        Size size) {
    const fs::path file = fs::path(PERCH_TEST_TMP) / (test + "_remote_" + SizeName(size) + ".json");
    std::ofstream(file) << json{{key, true}}.dump();
    return {"--remote-config", file.string()};
}

// A fog level's file written to `dir`, with the birds under the fog of every branch turned
// round by `turn` places (0: as the game ships it). The birds on top and the number of each
// type stay, so the level plays the same while every hidden bird is another one.
void FogLevelFile(const fs::path& dir, int level, int turn) {
    std::ifstream in(fs::path(PERCH_ASSETS_DIR) / game::kLevelResourceFolder /
                     game::LevelFileName(level + 1));
    json file = json::parse(in);
    std::vector<int> birds = file["birdType"];
    for (size_t branch = 0; branch + 4 <= birds.size(); branch += 4) {
        const auto hidden = birds.begin() + std::ptrdiff_t(branch);
        std::rotate(hidden, hidden + turn, hidden + 3);
    }
    file["birdType"] = birds;
    fs::create_directories(dir);
    std::ofstream(dir / game::LevelFileName(level + 1)) << file.dump();
}

// A player with coins to spend.
void Rich(const fs::path& data) {
    engine::JsonFilePreferenceStore store({.folder = data});
    store.SetInt("coin", 5000);
    store.Flush();
}

// Labels of a panel that are drawn and not covered.
int LabelsUnder(const Shot& s, const std::string& prefix) {
    int n = 0;
    for (const json& l : s.report["labels"])
        n += l["path"].get<std::string>().starts_with(prefix) && l["coveredBy"].is_null();
    return n;
}

Badge BadgeOf(const Shot& s, const std::string& button) {
    const std::string path = "Canvas/MainPanel/BottomBar/" + button + "/Badge/Text";
    const json* l = LabelAt(s, path);
    if (!l) return {"(no label)", false};
    return {(*l)["text"], (*l)["coveredBy"] == "Canvas/MainPanel/BottomBar/" + button + "/Ads"};
}

std::vector<std::vector<int>> Board(const Shot& s) {
    std::vector<std::vector<int>> types;
    for (const json& st : s.report["stacks"]) types.push_back(st["types"].get<std::vector<int>>());
    return types;
}

void NoUndoLeft(const fs::path& data) {
    engine::JsonFilePreferenceStore store({.folder = data});
    store.SetInt("numUndo", 0);
    store.Flush();
}

int Fogged(const Shot& s) {
    int n = 0;
    for (const json& b : s.report["birds"]) n += b["fog"].get<bool>();
    return n;
}

}  // namespace perch_test::shots
