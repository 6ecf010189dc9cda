/*
 * Turns the command line into one options object by means of a table whose rows pair an option's
 * texts with the function that stores its value. The parser looks an argument up, takes the
 * following argument as the value where the row names one, and hands it to that function. These
 * functions share one convention: an empty string means success, and any other text is the reason,
 * which the parser puts after the option's name. Unless help was asked for, a last pass then
 * checks the options against each other. The usage line and the help text are built from the same
 * table.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// Succeeds only when the number takes up the whole text, so an empty text, a leading space, a
// leading plus sign and "12px" all fail. For "12px" the 12 has already been written to `out` when
// false comes back, so callers must not rely on `out` being untouched after a failure.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A whole number into `out`: empty, or why the value is not one.
template <class T>
std::string WholeNumber(std::string_view v, T& out) {
    // The target's type matters: for an unsigned one such as the seed, "-1" is refused, because
    // from_chars takes a minus sign only for signed types.
    if (ParseNumber(v, out)) return {};
    return "takes a whole number, not \"" + std::string(v) + "\"";
}

// A whole number of at least `least` into `out`: empty, or `why` (or that it is no number).
template <class T>
std::string AtLeast(std::string_view v, T& out, T least, const char* why) {
    // A number that is too small has already been stored in `out` when the reason is returned, so
    // a caller has to drop the result on any reason, as ParseAppOptions does.
    if (std::string e = WholeNumber(v, out); !e.empty()) return e;
    return out < least ? why : std::string();
}

// Each side from 1 to kMaxSizeSide pixels.
static_assert(kMaxSizeSide == 8192, "the --size line of the table names the largest side");
// WIDTHxHEIGHT, each side 1 to kMaxSizeSide pixels; false when `v` is not that.
bool ParseSize(std::string_view v, int& w, int& h) {
    // The split is at the first 'x', and each half must be a number to its end: "540x960" gives
    // 540 and 960, while "540x960x2" fails on its second half, "960x2".
    const size_t x = v.find('x');
    return x != std::string_view::npos && ParseNumber(v.substr(0, x), w) &&
           ParseNumber(v.substr(x + 1), h) && w >= 1 && h >= 1 && w <= kMaxSizeSide &&
           h <= kMaxSizeSide;
}

// Parses into locals first, because ParseSize may have filled in one side before it finds the
// other wrong; the options change only when both are good.
std::string Size(AppOptions& o, std::string_view v) {
    int w = 0, h = 0;
    if (!ParseSize(v, w, h))
        return "takes WIDTHxHEIGHT in pixels, each side from 1 to " + std::to_string(kMaxSizeSide) +
               ", like 540x960";
    o.width = w;
    o.height = h;
    return {};
}

// The frame starts from 1 here, unlike the frames of Tap and Press, which start from 0: a stored
// resizeFrame of 0 means that the window is never resized.
std::string Resize(AppOptions& o, std::string_view v) {
    const size_t colon = v.find(':');
    int frame = 0, w = 0, h = 0;
    if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), frame) || frame < 1 ||
        !ParseSize(v.substr(colon + 1), w, h))
        return "takes FRAME:WIDTHxHEIGHT, a frame of 1 or more and each side from 1 to " +
               std::to_string(kMaxSizeSide) + " pixels, like 60:540x1200";
    o.resizeFrame = frame;
    o.resizeWidth = w;
    o.resizeHeight = h;
    return {};
}

// The folder must be there, or every level would quietly be made up in its place.
std::string LevelsFolder(AppOptions& o, std::string_view v) {
    const std::filesystem::path dir(v);
    std::error_code ec;
    // The error_code overload reports a failed lookup as "not a folder" instead of throwing out of
    // the parser.
    if (!std::filesystem::is_directory(dir, ec))
        return "\"" + std::string(v) + "\" is not a folder" +
               (std::filesystem::exists(dir, ec) ? "" : " (it does not exist)");
    o.levelsDir = v;
    return {};
}

// For "120:300,900" the colon is at 3 and the comma at 7, so x is the 3 characters from position
// 4, "300". A comma before the colon is refused first, which keeps that length from wrapping
// round. The finite check is needed because from_chars also reads "inf" and "nan" as floats. Each
// use of the option adds another tap to the list.
std::string Tap(AppOptions& o, std::string_view v) {
    const size_t colon = v.find(':'), comma = v.find(',');
    ScriptedTap tap;
    if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon ||
        !ParseNumber(v.substr(0, colon), tap.frame) ||
        !ParseNumber(v.substr(colon + 1, comma - colon - 1), tap.x) ||
        !ParseNumber(v.substr(comma + 1), tap.y) || tap.frame < 0 || !std::isfinite(tap.x) ||
        !std::isfinite(tap.y))
        return "takes FRAME:X,Y (design units), like 120:300,900";
    o.taps.push_back(tap);
    return {};
}

// Everything after the first colon is the button's name. It must not be empty, but whether such a
// button exists is not known yet at this point, so an unknown name still parses.
std::string Press(AppOptions& o, std::string_view v) {
    const size_t colon = v.find(':');
    ScriptedPress press;
    if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), press.frame) ||
        press.frame < 0 || colon + 1 == v.size())
        return "takes FRAME:BUTTON, like 120:btnSettings";
    press.button = std::string(v.substr(colon + 1));
    o.presses.push_back(press);
    return {};
}

using O = AppOptions&;
using V = std::string_view;

// The options in the order the usage line and --help list them.
constexpr AppFlag kFlags[] = {
    {"--help", "", "print every option with a line of help, and exit",
     [](O o, V) { return (o.help = true, std::string()); }},
    {"--headless", "", "run the game without a window",
     [](O o, V) { return (o.headless = true, std::string()); }},
    {"--control", "", "headless: speak the control protocol on stdin and stdout",
     [](O o, V) { return (o.control = true, std::string()); }},
    {"--bot", "", "headless: play the levels with the solver, through taps",
     [](O o, V) { return (o.bot = true, std::string()); }},
    {"--from", "I", "the first level index the bot plays (default 0)",
     [](O o, V v) { return WholeNumber(v, o.botFrom); }},
    {"--to", "J", "the last level index the bot plays (default 299)",
     [](O o, V v) { return WholeNumber(v, o.botTo); }},
    {"--monkey", "N", "headless: play N randomized sequences, seeds from --seed on",
     [](O o, V v) { return AtLeast(v, o.monkey, 1, "takes a count of 1 or more sequences"); }},
    {"--tools", "", "the level designers' tool scene instead of the game",
     [](O o, V) { return (o.tools = true, std::string()); }},
    {"--data-dir", "DIR",
     "where the player's data lives (default $XDG_DATA_HOME/perch or ~/.local/share/perch)",
     [](O o, V v) { return (o.dataDir = v, std::string()); }},
    {"--levels", "DIR", "read the level files from DIR instead of the shipped ones", LevelsFolder},
    {"--seed", "N", "seed the game's one random generator (default 1)",
     [](O o, V v) { return WholeNumber(v, o.seed); }},
    {"--level", "N", "start on level index N, as if it were stored",
     [](O o, V v) {
         // Goes through a local because the option is an optional: it stays unset unless a good
         // index was given, and index 0 remains distinct from no index at all.
         int n = 0;
         std::string e = AtLeast(v, n, 0, "takes a level index of 0 or more");
         if (e.empty()) o.level = n;
         return e;
     }},
    {"--developer", "", "the settings card shows the developer's level jump",
     [](O o, V) { return (o.developer = true, std::string()); }},
    {"--size", "WxH", "the window's size in pixels, each side 1 to 8192 (default 540x960)", Size},
    {"--remote-config", "FILE",
     "the remote values the game starts with (default remote-config.json in the data folder)",
     [](O o, V v) { return (o.remoteConfig = v, std::string()); }},
    {"--audio", "", "headless: sound through the machine's device, in real time",
     [](O o, V) { return (o.audio = true, std::string()); }},
    {"--ad-fill", "PERCENT", "the share of rewarded-video loads that fill, 0 to 100 (default 100)",
     [](O o, V v) {
         std::string e = WholeNumber(v, o.adFillPercent);
         if (e.empty() && (o.adFillPercent < 0 || o.adFillPercent > 100))
             e = "takes the share of video loads that fill, 0 to 100 (percent)";
         return e;
     }},
    {"--screenshot", "FILE", "write a PNG of the frame after --frames frames, then quit",
     [](O o, V v) { return (o.screenshot = v, std::string()); }},
    {"--frames", "N", "with --screenshot: the frames drawn first (default 1)",
     [](O o, V v) { return AtLeast(v, o.frames, 1, "takes a count of 1 or more"); }},
    {"--tap", "FRAME:X,Y", "with --screenshot: tap at X,Y (design units) at the start of FRAME",
     Tap},
    {"--press", "FRAME:BUTTON",
     "with --screenshot: press a button by its control-protocol name at the start of FRAME", Press},
    {"--resize", "FRAME:WxH",
     "in the window: make the window WxH pixels at the start of FRAME, as a player dragging its "
     "corner",
     Resize},
    {"--quit-after", "N", "play N frames in the window, then quit",
     [](O o, V v) { return AtLeast(v, o.quitAfter, 1, "takes a count of 1 or more frames"); }},
    {"--report", "FILE",
     "with --screenshot or --quit-after: write a JSON of what the last frame shows",
     [](O o, V v) { return (o.report = v, std::string()); }},
};

// Matches the whole argument exactly, so "--seed=5" is unknown; the value has to be an argument of
// its own. The pointer is into the constant table and stays valid for the whole run.
const AppFlag* FindFlag(std::string_view name) {
    for (const AppFlag& f : kFlags)
        if (f.name == name) return &f;
    return nullptr;
}

// What the options say together; empty when they agree.
std::string CheckTogether(AppOptions& o) {
    // Control, bot and monkey runs imply headless. This has to be settled before the --resize
    // check below, which looks at the headless flag alone to cover them all.
    if ((o.control || o.bot || o.monkey > 0) && !o.headless) o.headless = true;
    if (int(o.control) + int(o.bot) + int(o.monkey > 0) > 1)
        return o.monkey > 0 ? "--monkey runs alone, without --control or --bot"
                            : "--control and --bot cannot run together";
    if (!o.report.empty() && o.screenshot.empty() && o.quitAfter == 0)
        return "--report describes a screenshot or the last frame: give --screenshot FILE or "
               "--quit-after N too";
    // Checked even when no bot was asked for. Equal ends are fine and play one level, but "--from
    // 300" alone fails, since the last index is still its default of 299.
    if (o.botFrom < 0 || o.botTo < o.botFrom)
        return "--from and --to take level indices with from <= to";
    if (o.resizeFrame > 0 && (o.headless || !o.screenshot.empty()))
        return "--resize changes the window: not with --headless, --control, --bot, --monkey or "
               "--screenshot (which draw without one)";
    return {};
}

}  // namespace

std::span<const AppFlag> AppFlags() {
    return kFlags;
}

std::string AppUsage() {
    std::string line = "usage: perch";
    for (const AppFlag& f : kFlags) {
        line += " [" + std::string(f.name);
        if (!f.value.empty()) line += " " + std::string(f.value);
        line += "]";
    }
    return line + "\n(perch --help says what each option does)\n";
}

std::string AppHelp() {
    std::string text = "usage: perch [OPTION]...\n";
    constexpr size_t kColumn = 28;
    for (const AppFlag& f : kFlags) {
        std::string left = "  " + std::string(f.name);
        if (!f.value.empty()) left += " " + std::string(f.value);
        // Pads the left part to the help column: "  --seed N" is 10 characters long and gets 18
        // spaces. A left part of 28 characters or more would still get one space before its help.
        left.resize(std::max(left.size() + 1, kColumn), ' ');
        text += left + std::string(f.help) + "\n";
    }
    return text;
}

std::optional<AppOptions> ParseAppOptions(int argc, char** argv, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const AppFlag* flag = FindFlag(a);
        if (!flag) {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
        std::string_view value;
        // The next argument is taken as the value whatever it looks like: "--report --seed" names
        // a report file called "--seed".
        if (!flag->value.empty()) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return std::nullopt;
            }
            value = argv[++i];
        }
        if (std::string why = flag->apply(o, value); !why.empty()) {
            error = std::string(a) + " " + why;
            return std::nullopt;
        }
        // Help is all that is asked for: the rest of the line is not read.
        if (o.help) return o;
    }
    // The assignment also clears whatever text the caller's `error` held when the options agree.
    if (error = CheckTogether(o); !error.empty()) return std::nullopt;
    return o;
}
