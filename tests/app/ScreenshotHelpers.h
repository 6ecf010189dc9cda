// What the screenshot tests look at a shot with: the game run to write a PNG
// and its frame report, pixels read and compared with colours, the checks
// every shot goes through, and the player's data folder prepared or read.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game::art {
struct GameArt;
}
namespace perch_test {
class ChildProcess;
}

namespace perch_test::shots {

namespace fs = std::filesystem;
using nlohmann::json;

// The game's artwork, painted once for the whole test program.
const game::art::GameArt& Art();

// --- pixels ---

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb FromHex(unsigned hex);
Rgb RgbOf(engine::Color c);
float Distance(Rgb a, Rgb b);

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Rgb at(int x, int y) const {
        const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return {float(p[0]), float(p[1]), float(p[2])};
    }
};

bool ReadPng(const fs::path& file, Png& out);
// The share of pixels within `tolerance` of `colour`, over a disc or a box.
float ShareInDisc(const Png& png, float cx, float cy, float r, Rgb colour, float tolerance);
int CountInBox(const Png& png, const json& bounds, Rgb colour, float tolerance, bool near);
float ShareOfColour(const Png& png, Rgb colour, float tolerance);

// A sprite as it is painted: the mean colour of its opaque texels (with `inset`, only of those
// that far inside its edge, so a rim does not count) and the share of its rectangle the opaque
// texels cover.
struct SpriteLook {
    Rgb mean;
    float coverage = 0;
    float aspect = 1;  // width / height
};

SpriteLook LookOf(const std::string& sprite, int inset = 0);

// --- shots ---

struct Size {
    int width, height;
};

struct Shot {
    Png png;
    json report;
    std::string log;
    fs::path data;  // the player's data folder the game ran with, as it left it
};

fs::path ShotDir();
std::string SizeName(Size s);

// A game under way writing `name`.png and its report.
struct PendingShot {
    fs::path png, report;
    std::shared_ptr<perch_test::ChildProcess> game;
};
// Starts the game that writes `name`.png and its report (the arguments as TakeShot's), so that
// several can draw at once; FinishShot waits for it and reads what it wrote.
PendingShot StartShot(const std::string& name, Size size, std::vector<std::string> extra, Shot& out,
                      const std::function<void(const fs::path&)>& seed = {});
bool FinishShot(PendingShot& p, Shot& out, std::string& error);

// Runs the game to write `name`.png and its report; false with the reason in `error`.
// `seed`, when given, fills the player's data folder before the game starts.
bool TakeShot(const std::string& name, Size size, std::vector<std::string> extra, Shot& out,
              std::string& error, const std::function<void(const fs::path&)>& seed = {});

// --- the checks, each adding what it found wrong to `problems` ---

void CheckNotBlank(const Png& png, std::vector<std::string>& problems);
void CheckBranches(const Shot& s, std::vector<std::string>& problems);
// Birds in full view (on the screen, nothing drawn over their body) must
// show their skin's colour; fogged ones the fog's instead.
int CheckBirds(const Shot& s, bool wantFlying, std::vector<std::string>& problems);
void CheckLabels(const Shot& s, std::vector<std::string>& problems);
// The level label in the top bar: shown, with the level the player is on, and
// nothing drawn over it.
void CheckLevelLabel(const Shot& s, std::vector<std::string>& problems);
// The rules every frame keeps (app/harness/FrameChecks.h).
void CheckFrame(const Shot& s, std::vector<std::string>& problems);
std::string Join(const std::vector<std::string>& lines);

// --- what a shot's report says ---

// The label at that path in a shot's report, or null.
const json* LabelAt(const Shot& s, const std::string& path);
// A label's centre in the design units --tap takes.
std::string TapOnLabel(const json& label, Size size, int frame);
// Labels of a panel that are drawn and not covered.
int LabelsUnder(const Shot& s, const std::string& prefix);

// The bottom bar's stock label of a button, and whether its advert icon lies over it.
struct Badge {
    std::string text;
    bool advert = false;
};

Badge BadgeOf(const Shot& s, const std::string& button);
std::vector<std::vector<int>> Board(const Shot& s);
int Fogged(const Shot& s);

// --- the player's data folder and the game's files ---

// What the game stored under `key` by the end of a shot's run (INT_MIN: nothing).
int Stored(const Shot& s, std::string_view key);
// Whether the player's data folder holds an analytics event of that name.
bool EventSent(const Shot& s, const std::string& name);
// Inputs that give the game a remote configuration with `key` switched on.
std::vector<std::string> RemoteSwitchOn(const std::string& key, const std::string& test, Size size);
// A fog level's file written to `dir`, with the birds under the fog of every branch turned
// round by `turn` places (0: as the game ships it).
void FogLevelFile(const fs::path& dir, int level, int turn);
// A player with coins to spend.
void Rich(const fs::path& data);
void NoUndoLeft(const fs::path& data);

}  // namespace perch_test::shots
