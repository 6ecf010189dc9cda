#include "app/AppOptions.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// --size WIDTHxHEIGHT: each side from 1 to kMaxSizeSide pixels.
bool ReadSize(std::string_view v, int& width, int& height, std::string& error) {
    const size_t x = v.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) ||
        !ParseNumber(v.substr(x + 1), h) || w < 1 || h < 1 || w > kMaxSizeSide ||
        h > kMaxSizeSide) {
        error = "--size takes WIDTHxHEIGHT in pixels, each side from 1 to " +
                std::to_string(kMaxSizeSide) + ", like 540x960";
        return false;
    }
    width = w;
    height = h;
    return true;
}

// --levels DIR: the folder must be there, or every level would quietly be
// made up in its place.
bool CheckLevelsFolder(std::string_view dir, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(dir), ec)) return true;
    error = "--levels: \"" + std::string(dir) + "\" is not a folder" +
            (std::filesystem::exists(std::filesystem::path(dir), ec) ? "" : " (it does not exist)");
    return false;
}

}  // namespace

std::optional<AppOptions> ParseAppOptions(int argc, char** argv, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](auto& out) {
            std::string_view v;
            if (!value(v)) return false;
            if (!ParseNumber(v, out)) {
                error = std::string(a) + " takes a whole number, not \"" + std::string(v) + "\"";
                return false;
            }
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--control") {
            o.control = true;
        } else if (a == "--developer") {
            o.developer = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--tools") {
            o.tools = true;
        } else if (a == "--audio") {
            o.audio = true;
        } else if (a == "--remote-config") {
            if (!value(v)) return std::nullopt;
            o.remoteConfig = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--levels") {
            if (!value(v) || !CheckLevelsFolder(v, error)) return std::nullopt;
            o.levelsDir = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--report") {
            if (!value(v)) return std::nullopt;
            o.report = v;
        } else if (a == "--seed") {
            if (!number(o.seed)) return std::nullopt;
        } else if (a == "--level") {
            int n = 0;
            if (!number(n)) return std::nullopt;
            if (n < 0) {
                error = "--level takes a level index of 0 or more";
                return std::nullopt;
            }
            o.level = n;
        } else if (a == "--frames") {
            if (!number(o.frames)) return std::nullopt;
            if (o.frames < 1) {
                error = "--frames takes a count of 1 or more";
                return std::nullopt;
            }
        } else if (a == "--quit-after") {
            if (!number(o.quitAfter)) return std::nullopt;
            if (o.quitAfter < 1) {
                error = "--quit-after takes a count of 1 or more frames";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v) || !ReadSize(v, o.width, o.height, error)) return std::nullopt;
        } else if (a == "--tap") {
            if (!value(v)) return std::nullopt;
            const size_t colon = v.find(':'), comma = v.find(',');
            ScriptedTap tap;
            if (colon == std::string_view::npos || comma == std::string_view::npos ||
                comma < colon || !ParseNumber(v.substr(0, colon), tap.frame) ||
                !ParseNumber(v.substr(colon + 1, comma - colon - 1), tap.x) ||
                !ParseNumber(v.substr(comma + 1), tap.y) || tap.frame < 0) {
                error = "--tap takes FRAME:X,Y (design units), like 120:300,900";
                return std::nullopt;
            }
            o.taps.push_back(tap);
        } else if (a == "--press") {
            if (!value(v)) return std::nullopt;
            const size_t colon = v.find(':');
            ScriptedPress press;
            if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), press.frame) ||
                press.frame < 0 || colon + 1 == v.size()) {
                error = "--press takes FRAME:BUTTON, like 120:btnSettings";
                return std::nullopt;
            }
            press.button = std::string(v.substr(colon + 1));
            o.presses.push_back(press);
        } else if (a == "--monkey") {
            if (!number(o.monkey)) return std::nullopt;
            if (o.monkey < 1) {
                error = "--monkey takes a count of 1 or more sequences";
                return std::nullopt;
            }
        } else if (a == "--ad-fill") {
            if (!number(o.adFillPercent)) return std::nullopt;
            if (o.adFillPercent < 0 || o.adFillPercent > 100) {
                error = "--ad-fill takes the share of video loads that fill, 0 to 100 (percent)";
                return std::nullopt;
            }
        } else if (a == "--from") {
            if (!number(o.botFrom)) return std::nullopt;
        } else if (a == "--to") {
            if (!number(o.botTo)) return std::nullopt;
        } else {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
    }
    if ((o.control || o.bot || o.monkey > 0) && !o.headless) o.headless = true;
    if (int(o.control) + int(o.bot) + int(o.monkey > 0) > 1) {
        error = o.monkey > 0 ? "--monkey runs alone, without --control or --bot"
                             : "--control and --bot cannot run together";
        return std::nullopt;
    }
    if (!o.report.empty() && o.screenshot.empty() && o.quitAfter == 0) {
        error =
            "--report describes a screenshot or the last frame: give --screenshot FILE or "
            "--quit-after N too";
        return std::nullopt;
    }
    if (o.botFrom < 0 || o.botTo < o.botFrom) {
        error = "--from and --to take level indices with from <= to";
        return std::nullopt;
    }
    return o;
}
