/*
 * Turns a frame's JSON report into sentences that name each broken rule. One pass over the labels
 * looks at what lies over them, their line height and the screen edges; a second pass over the
 * buttons looks at the size of their press area. All judgements rest on paths and pixel numbers in
 * the report, so no engine object is needed here. A width or scale missing from the report reads
 * as zero, which switches off the check that depends on it.
 */
#include "app/harness/FrameChecks.h"

#include <algorithm>
#include <string_view>

using nlohmann::json;

namespace {

// The slash test keeps similar names apart: for the root "Canvas/Shop", "Canvas/Shop/Buy" is under
// it and "Canvas/Shopping" is not.
bool Under(std::string_view path, std::string_view root) {
    return path == root ||
           (path.starts_with(root) && path.size() > root.size() && path[root.size()] == '/');
}

// What decorates the board and the panels: drawn for the show, never over a number. (The
// guidance is not: its hand points at a button, stock and all.)
bool Decoration(std::string_view path) {
    for (std::string_view d : {"Canvas/BoxWind", "Canvas/CoinsFly"})
        if (Under(path, d)) return true;
    for (std::string_view part : {"/FxWin", "/FxFinish"})
        if (path.find(part) != std::string_view::npos) return true;
    return path == "Canvas/FxWin";
}

// A count, a price or a stock: digits with at most a sign or a times sign around them.
bool Number(std::string_view text) {
    int digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c != '+' && c != '-' && c != 'x' && c != ',' && c != '.' && c != ' ')
            return false;
    }
    // At least one digit is required: "x3" and "1,250" are numbers, "+" and an empty text are not.
    return digits > 0;
}

std::string Quote(const json& label) {
    return "\"" + label.value("text", std::string()) + "\" (" + label.value("path", std::string()) +
           ")";
}

}  // namespace

std::vector<std::string> FrameProblems(const json& report) {
    std::vector<std::string> problems;
    const float width = report.value("width", 0.0f), height = report.value("height", 0.0f);
    std::vector<std::string> open;
    for (const json& p : report.value("openPanels", json::array())) open.push_back(p);
    // Stays zero when the report has no guidance line; each label is then measured against its own
    // size alone.
    const float guidance = report.value("guidanceLineHeight", 0.0f);
    for (const json& label : report.value("labels", json::array())) {
        const std::string path = label.value("path", std::string());
        const json& coverers = label.value("coverers", json::array());
        // A panel's labels: only the panel itself, or a panel over it, lies on them.
        for (const std::string& root : open) {
            if (!Under(path, root)) continue;
            for (const json& c : coverers) {
                const std::string by = c;
                const bool panel = std::any_of(open.begin(), open.end(),
                                               [&](const auto& r) { return Under(by, r); });
                if (!panel) {
                    problems.push_back("label " + Quote(label) + " of the open panel " + root +
                                       " is under " + by);
                    // The first foreign coverer is enough: one sentence per label and open panel.
                    break;
                }
            }
        }
        if (Number(label.value("text", std::string())))
            for (const json& c : coverers)
                if (Decoration(c.get<std::string>())) {
                    problems.push_back("number " + Quote(label) + " is under the decoration " +
                                       c.get<std::string>());
                    break;
                }
        if (label.contains("lineHeight")) {
            // Both heights are read unchecked, so a report that writes lineHeight must write
            // designLineHeight too.
            const float line = label["lineHeight"], own = label["designLineHeight"];
            // With a guidance line of 40 px and an own line of 30 px the yardstick is 30, so 24 px
            // are needed; the half pixel of tolerance lets 23.6 pass.
            const float yardstick = guidance > 0 ? std::min(guidance, own) : own;
            if (line + 0.5f < kReadableShare * yardstick)
                problems.push_back("label " + Quote(label) + " is drawn " +
                                   std::to_string(int(line)) + " px a line, below " +
                                   std::to_string(int(kReadableShare * yardstick)) + " px");
        }
        const json& ink = label["ink"];
        if (width > 0 && (ink[0].get<float>() < -1 || ink[1].get<float>() < -1 ||
                          ink[2].get<float>() > width + 1 || ink[3].get<float>() > height + 1))
            problems.push_back("label " + Quote(label) + " reaches off the screen");
    }
    const float ppu = report.value("pixelsPerUnit", 0.0f);
    if (ppu > 0)
        for (const json& b : report.value("hits", json::array())) {
            const json& h = b["hit"];
            // Pixels become design units: a hit 88 px wide at 2 px per unit is 44 units wide. The
            // smaller side decides below.
            const float w = (h[2].get<float>() - h[0].get<float>()) / ppu,
                        t = (h[3].get<float>() - h[1].get<float>()) / ppu;
            if (std::min(w, t) + 0.5f < engine::DesignScreen::kFingerUnits)
                problems.push_back("button " + b.value("path", std::string()) +
                                   " takes presses over " + std::to_string(int(w)) + " x " +
                                   std::to_string(int(t)) + " units, a finger needs " +
                                   std::to_string(int(engine::DesignScreen::kFingerUnits)));
        }
    return problems;
}
