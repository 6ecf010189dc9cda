/*
 * Turns checked level rows into one bitmap: a title, a legend and three stacked panels that share
 * the same horizontal slots, so a level sits at the same x in each. Draw first scans the rows for
 * their largest values, since these set the vertical scales, then paints back to front: paper,
 * frames, bars, average line, size marks, level numbers. Later shapes overwrite earlier ones,
 * because Canvas writes opaque pixels without blending. Panel turns values into pixel rows, and
 * RunningDifficulty supplies the line over the difficulty bars.
 */
#include "game/tools/DifficultyReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "game/tools/ChartFont.h"

namespace game {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kPaper{0xFB, 0xF7, 0xEF};
constexpr Rgb kInk{0x4A, 0x34, 0x26};
constexpr Rgb kGrid{0xE4, 0xDC, 0xCE};
constexpr Rgb kMoves{0x56, 0x8F, 0xC4};
constexpr Rgb kFog{0x8E, 0x6B, 0xB8};
constexpr Rgb kBad{0xD6, 0x3B, 0x3B};
constexpr Rgb kDifficulty{0xF0, 0xB8, 0x6A};
constexpr Rgb kAverage{0xB0, 0x4A, 0x10};
constexpr Rgb kBranches{0x2E, 0x8B, 0x57};
constexpr Rgb kTypes{0x9A, 0x9A, 0x9A};

// With the 40 pixels Draw adds below kTop, the panels take rows 130 to 560, 630 to 930 and 1000 to
// 1130. That leaves 70 of the 1200 rows for the last level numbers and the caption, so a taller
// panel or gap has to fit into that rest.
constexpr int kLeft = 110, kRight = 40, kTop = 90;
constexpr int kPanelGap = 70;
constexpr int kMovesHeight = 430, kDifficultyHeight = 300, kSizeHeight = 130;
constexpr int kTextScale = 2;

// Lines and labels are built from Rect, which clips, so they may be given coordinates outside the
// bitmap. The canvas holds a reference, so the bitmap must outlive it.
class Canvas {
public:
    explicit Canvas(engine::Bitmap& bmp) : bmp_(bmp) {}

    // x1 and y1 are exclusive. A rectangle wholly outside the bitmap, or one with x1 <= x0, leaves
    // the loops empty.
    void Rect(int x0, int y0, int x1, int y1, Rgb c) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, bmp_.width);
        y1 = std::min(y1, bmp_.height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = bmp_.at(x, y);
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        }
    }
    // A line `width` pixels thick from (x0, y0) to (x1, y1).
    void Line(double x0, double y0, double x1, double y1, int width, Rgb c) {
        // Stepping along the longer axis keeps neighbouring stamps at most about a pixel apart, so
        // steep lines have no holes. At least one step avoids dividing by zero when both ends
        // coincide.
        const double length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        const int steps = std::max(1, int(std::ceil(length)));
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            const int x = int(std::lround(x0 + (x1 - x0) * t)) - width / 2;
            const int y = int(std::lround(y0 + (y1 - y0) * t)) - width / 2;
            Rect(x, y, x + width, y + width, c);
        }
    }
    // A label with its top-left corner at (x, y).
    void Label(int x, int y, std::string_view text, Rgb c, int scale = kTextScale) {
        for (const char ch : text) {
            const auto& rows = ChartFont::Glyph(ch);
            for (int r = 0; r < ChartFont::kHeight; ++r) {
                for (int col = 0; col < ChartFont::kWidth; ++col) {
                    // Column 0 tests bit 4 (0x10) and column 4 tests bit 0; each set bit becomes a
                    // square of scale by scale pixels.
                    if (rows[size_t(r)] & (0x10 >> col)) {
                        Rect(x + col * scale, y + r * scale, x + (col + 1) * scale,
                             y + (r + 1) * scale, c);
                    }
                }
            }
            x += ChartFont::kAdvance * scale;
        }
    }
    // Two characters are 2 * 6 - 1 = 11 font pixels wide, 22 at kTextScale, so the text ends just
    // before right. The width assumes kTextScale, which must stay Label's default scale.
    void LabelRight(int right, int y, std::string_view text, Rgb c) {
        Label(right - ChartFont::Width(text) * kTextScale, y, text, c);
    }
    void LabelCentred(int centre, int y, std::string_view text, Rgb c) {
        Label(centre - ChartFont::Width(text) * kTextScale / 2, y, text, c);
    }

private:
    engine::Bitmap& bmp_;
};

// One panel: a plot box with its title, value axis and grid.
struct Panel {
    int top, height, left, right;
    double maxValue;

    int bottom() const { return top + height; }
    // Rows grow downwards, so larger values give smaller results: in the difficulty panel, with
    // its bottom at 930 and height 300, a value of 25 lies at 930 - 75 = 855. Values beyond the
    // scale are held at the panel's edge. maxValue must be above zero.
    double Y(double value) const {
        return bottom() - std::clamp(value / maxValue, 0.0, 1.0) * height;
    }
};

void DrawFrame(Canvas& canvas, const Panel& panel, std::string_view title, double tickStep) {
    canvas.Label(panel.left, panel.top - 28, title, kInk);
    // The small tolerance keeps the topmost tick when repeated addition lands a hair above
    // maxValue.
    for (double v = 0; v <= panel.maxValue + 1e-9; v += tickStep) {
        const int y = int(std::lround(panel.Y(v)));
        canvas.Rect(panel.left, y, panel.right, y + 1, kGrid);
        char text[16];
        std::snprintf(text, sizeof text, "%.0f", v);
        canvas.LabelRight(panel.left - 10, y - ChartFont::kHeight * kTextScale / 2, text, kInk);
    }
    canvas.Rect(panel.left, panel.top, panel.left + 2, panel.bottom(), kInk);
    canvas.Rect(panel.left, panel.bottom(), panel.right, panel.bottom() + 2, kInk);
}

// Ticks of 10, 20, 50, 100 … so that about eight labels fit.
double NiceStep(double span, int labels) {
    // Picks the first round multiple that is not below the raw step. A span of 85 with 6 labels
    // gives raw 14.17 and power 10; 10 is too small, so the step is 20. Raw steps under 1 use
    // power 1, so the result is never below 1.
    const double raw = span / std::max(1, labels);
    const double power = std::pow(10.0, std::floor(std::log10(std::max(raw, 1.0))));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10 * power;
}

// Moves x past the swatch, its text and a 40 pixel gap, so successive calls lay the legend out
// from left to right.
void SwatchLabel(Canvas& canvas, int& x, int y, Rgb c, std::string_view text) {
    canvas.Rect(x, y, x + 22, y + 14, c);
    canvas.Label(x + 30, y, text, kInk);
    x += 30 + ChartFont::Width(text) * kTextScale + 40;
}

}  // namespace

std::vector<double> DifficultyReport::RunningDifficulty(const std::vector<LevelCheckRow>& rows) {
    std::vector<double> average;
    std::deque<double> window;
    double sum = 0;
    for (const LevelCheckRow& row : rows) {
        // Rows without a solved level leave the window alone, so the average reaches back over ten
        // measured levels, not ten rows. The eleventh measured score pushes out the first.
        if (row.solvable()) {
            window.push_back(row.difficulty.difficulty);
            sum += row.difficulty.difficulty;
            if (window.size() > size_t(kAverageSpan)) {
                sum -= window.front();
                window.pop_front();
            }
        }
        // One value is added per row, solvable or not, because Draw indexes the result by row.
        // Rows before the first solvable one get 0.
        average.push_back(window.empty() ? 0 : sum / double(window.size()));
    }
    return average;
}

engine::Bitmap DifficultyReport::Draw(const std::vector<LevelCheckRow>& rows) {
    engine::Bitmap bmp(kWidth, kHeight);
    Canvas canvas(bmp);
    canvas.Rect(0, 0, kWidth, kHeight, kPaper);

    // At least one slot, so an empty list still draws its frames without dividing by zero.
    const int n = std::max<int>(1, static_cast<int>(rows.size()));
    const int left = kLeft, right = kWidth - kRight;
    const double slot = double(right - left) / n;
    // Each edge is rounded from the exact slot width, so rounding errors do not add up. With 200
    // levels a slot is 8.25 pixels and the edges fall at 110, 118 and 127; one bar's end is the
    // next one's start.
    const auto x0 = [&](int i) { return left + int(std::lround(i * slot)); };
    const auto xMid = [&](int i) { return left + (i + 0.5) * slot; };
    // Slots narrower than 4 pixels get no gap, which would otherwise eat up most of the bar.
    const int barGap = slot >= 4 ? 1 : 0;

    // These starting values keep the scales sensible when there are no rows or just tiny levels.
    int mostMoves = 10, mostBranches = 4;
    for (const LevelCheckRow& row : rows) {
        mostMoves = std::max(mostMoves, row.difficulty.moves);
        mostBranches = std::max(mostBranches, row.data.numStack);
    }
    const double movesStep = NiceStep(mostMoves, 6);
    // Rounds the scale up to a whole number of steps, so the top grid line is the panel's edge: 85
    // moves with a step of 20 give a scale of 100.
    const double movesTop = std::ceil(mostMoves / movesStep) * movesStep;

    // Title and legend.
    std::string title = "LEVEL DIFFICULTY";
    if (!rows.empty()) {
        title += ", LEVELS " + std::to_string(rows.front().level) + " TO " +
                 std::to_string(rows.back().level);
    }
    canvas.Label(left, 20, title, kInk, 3);
    int legendX = left;
    SwatchLabel(canvas, legendX, 60, kMoves, "LEVEL");
    SwatchLabel(canvas, legendX, 60, kFog, "FOG LEVEL");
    SwatchLabel(canvas, legendX, 60, kBad, "NOT PLAYABLE OR NOT WON");
    SwatchLabel(canvas, legendX, 60, kAverage, "10-LEVEL AVERAGE");

    int top = kTop + 40;
    const Panel moves{top, kMovesHeight, left, right, movesTop};
    top += kMovesHeight + kPanelGap;
    const Panel difficulty{top, kDifficultyHeight, left, right, 100};
    top += kDifficultyHeight + kPanelGap;
    const Panel size{top, kSizeHeight, left, right, double(std::max(12, mostBranches))};

    DrawFrame(canvas, moves, "FEWEST MOVES (SOLVER)", movesStep);
    DrawFrame(canvas, difficulty, "DIFFICULTY: RANDOM GAMES NOT WON (%)", 25);
    DrawFrame(canvas, size, "BRANCHES (GREEN) AND BIRD TYPES (GREY)", 4);

    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const LevelCheckRow& row = rows[size_t(i)];
        // A bar is at least one pixel wide, so a level stays visible even when there are more
        // levels than pixels.
        const int a = x0(i) + barGap, b = std::max(a + 1, x0(i + 1) - barGap);
        // Such a row has no solved figures to plot, so a full-height red bar marks it in both
        // upper panels.
        if (!row.solvable()) {
            canvas.Rect(a, moves.top, b, moves.bottom(), kBad);
            canvas.Rect(a, difficulty.top, b, difficulty.bottom(), kBad);
            continue;
        }
        canvas.Rect(a, int(moves.Y(row.difficulty.moves)), b, moves.bottom(),
                    row.fog ? kFog : kMoves);
        canvas.Rect(a, int(difficulty.Y(row.difficulty.difficulty)), b, difficulty.bottom(),
                    row.fog ? kFog : kDifficulty);
    }
    const std::vector<double> average = RunningDifficulty(rows);
    // Each pass joins a row to the one before it, so a single row draws no line.
    for (int i = 1; i < static_cast<int>(rows.size()); ++i) {
        canvas.Line(xMid(i - 1), difficulty.Y(average[size_t(i - 1)]), xMid(i),
                    difficulty.Y(average[size_t(i)]), 3, kAverage);
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const LevelCheckRow& row = rows[size_t(i)];
        // Unlike the bars above, this needs just a readable file: an unsolvable level still has a
        // board size to show.
        if (!row.readable()) continue;
        const int a = x0(i), b = std::max(a + 1, x0(i + 1));
        const int yBranches = int(size.Y(row.data.numStack));
        const int yTypes = int(size.Y(row.types));
        // The grey mark goes first, so green stays on top where the two values meet.
        canvas.Rect(a, yTypes - 1, b, yTypes + 2, kTypes);
        canvas.Rect(a, yBranches - 1, b, yBranches + 2, kBranches);
    }

    // Level numbers under each panel, about every fortieth part of the width.
    const int every = std::max(1, int(NiceStep(double(rows.size()), 20)));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int level = rows[size_t(i)].level;
        // Labels follow the level number, not the row, so gaps in the numbering keep round labels.
        // The first row is labelled too: levels 1 to 200 give 1, 10, 20 and so on.
        if (level % every != 0 && i != 0) continue;
        const int x = int(std::lround(xMid(i)));
        for (const Panel* panel : {&moves, &difficulty, &size}) {
            canvas.Rect(x, panel->bottom(), x + 2, panel->bottom() + 8, kInk);
            canvas.LabelCentred(x, panel->bottom() + 12, std::to_string(level), kInk);
        }
    }
    canvas.LabelRight(right, size.bottom() + 36, "LEVEL NUMBER", kInk);
    return bmp;
}

}  // namespace game
