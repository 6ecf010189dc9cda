// Start-up options shared by the desktop, headless and bot modes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A tap the desktop game plays by itself before a screenshot: at the start
// of frame `frame`, at (x, y) in design units (1080 x 1920, origin top left).
struct ScriptedTap {
    int frame = 0;
    float x = 0, y = 0;
};

// A button the desktop game presses by itself before a screenshot, at the
// start of frame `frame`, by the name the control protocol's press takes.
struct ScriptedPress {
    int frame = 0;
    std::string button;
};

// The exit status when the player's latest changes could not be written.
inline constexpr int kExitNotSaved = 3;
// The exit status of a control session whose reply could not be written.
inline constexpr int kExitReplyFailed = 4;

// The largest side --size takes, in pixels: a window or a screenshot twice
// the largest phone screens, within what a desktop's graphics draw (X caps a
// window at 32767, GL drivers a picture at 8192 to 16384).
inline constexpr int kMaxSizeSide = 8192;

struct AppOptions {
    std::string dataDir;       // empty: $XDG_DATA_HOME/perch (or ~/.local/share/perch)
    std::string levelsDir;     // empty: the shipped level files
    uint64_t seed = 1;         // the one random generator's seed
    std::optional<int> level;  // developer start: this level index, as if it were stored
    std::string screenshot;    // write a PNG of the frame after `frames` frames, then quit
    std::string report;        // with --screenshot or --quit-after: a JSON of what the frame shows
                               // (FrameReport.h)
    int frames = 1;
    int quitAfter = 0;  // the window: quit after this many frames drawn (0: when it is closed)
    std::vector<ScriptedTap> taps;       // --tap FRAME:X,Y (with --screenshot)
    std::vector<ScriptedPress> presses;  // --press FRAME:BUTTON (with --screenshot)
    int width = 540, height = 960;       // window size in pixels
    // --resize FRAME:WxH: the window: made this size at the start of this frame, as a player
    // dragging its corner (frame 0: never)
    int resizeFrame = 0, resizeWidth = 0, resizeHeight = 0;
    int adFillPercent = 100;  // the share of rewarded-video loads that fill; the rest fail
    bool headless = false;
    bool control = false;          // headless: speak the control protocol on stdin/stdout
    bool developer = false;        // the settings card shows the developer's level jump
    bool bot = false;              // headless: play levels with the solver
    bool tools = false;            // the level designers' tool scene instead of the game
    int botFrom = 0, botTo = 299;  // level indices the bot plays
    int monkey = 0;                // headless: play this many randomized sequences (Monkey.h),
                                   // seeds from --seed on
    bool audio = false;            // headless: sound through the machine's device, in real time
    std::string remoteConfig;      // the remote values file; empty: remote-config.json in the
                                   // data folder
    bool help = false;             // print every option with its help and exit
};

// One command-line option: its name, the value it takes (empty: none), its line
// of help, and what it does to the options (empty, or why the value is wrong,
// after the option's name: "takes a whole number, not \"x\"").
struct AppFlag {
    std::string_view name;
    std::string_view value;
    std::string_view help;
    std::string (*apply)(AppOptions& options, std::string_view value);
};

// Every option, in the order the usage line and --help list them: the one table
// the parser reads.
std::span<const AppFlag> AppFlags();
// The usage line: every option with its value.
std::string AppUsage();
// What --help prints: every option with its value and its line of help.
std::string AppHelp();

// Parses the command line by the table; on a bad option returns nothing and
// writes why to `error`. With --help, returns at once with `help` set.
std::optional<AppOptions> ParseAppOptions(int argc, char** argv, std::string& error);
