// The screen around the board on every phone shape: the top bar at the top,
// the bottom bar at the bottom, each clear of a notch or a home indicator on
// tall phones, the board centred between them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/GameFixture.h"

namespace {

using perch_test::GameFixture;

struct Shape {
    const char* name;
    int width, height;
    bool tall;  // taller than 16:9: a notch and a home indicator to keep clear of
};

// World y of an object's top and bottom edges.
struct Span {
    float top, bottom, centreX;
};
Span SpanOf(engine::Engine& e, const std::string& path) {
    const engine::Transform& t = *e.Find(path)->transform();
    const engine::Rect r = t.rect();
    const engine::Vec3 lo = t.TransformPoint({r.x, r.y, 0});
    const engine::Vec3 hi = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    return {hi.y, lo.y, (lo.x + hi.x) / 2};
}

class ScreenEdgesTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenEdgesTest, BarsSitAtTheEdgesWithASafeMarginAndTheBoardBetween) {
    const Shape& s = GetParam();
    GameFixture game;
    game.engine().SetScreenSize(s.width, s.height);
    game.Start();
    engine::Engine& e = game.engine();
    const auto* cam = e.Find("Main Camera")->GetComponent<engine::Camera>();
    const float screenTop = cam->visibleHeight() / 2, screenBottom = -screenTop;
    constexpr float kUnit = 0.01f;  // world units per UI unit
    const Span top = SpanOf(e, "Canvas/MainPanel/TopBar");
    const Span bottom = SpanOf(e, game::paths::kBottomBar);
    const Span board = SpanOf(e, game::paths::kBoard);
    const Span box = SpanOf(e, "Canvas/BoxCoin");
    const float gapAbove = (screenTop - top.top) / kUnit;
    const float gapBelow = (bottom.bottom - screenBottom) / kUnit;
    // On the screen, with no empty band beyond the margin.
    EXPECT_GE(gapAbove, 0) << s.name;
    EXPECT_LE(gapAbove, 20 + 90 + 1) << s.name;
    EXPECT_GE(gapBelow, 80 - 1) << s.name;
    EXPECT_LE(gapBelow, 80 + 40 + 1) << s.name;
    if (s.tall) {
        EXPECT_GE(gapAbove, 90) << s.name << ": clear of a notch";
        EXPECT_GE(gapBelow, 80 + 30) << s.name << ": clear of a home indicator";
    }
    // The balance box stands over the top bar's balance.
    EXPECT_NEAR((box.top + box.bottom) / 2, (top.top + top.bottom) / 2, 0.001f) << s.name;
    // The board in the middle, between the bars.
    EXPECT_NEAR(board.centreX, 0, 0.001f) << s.name;
    EXPECT_LT(board.top, top.bottom) << s.name;
    EXPECT_GT(board.bottom, bottom.top) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenEdgesTest,
                         ::testing::Values(Shape{"Ratio16x9", 1080, 1920, false},
                                           Shape{"Ratio19_5x9", 1080, 2340, true},
                                           Shape{"Ratio20x9", 1080, 2400, true},
                                           Shape{"Ratio4x3", 1536, 2048, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A notch the platform names: the bars keep below the safe area's top inset
// and above its bottom one (pixels), on a phone that already leaves a margin
// and on one that has no room above the design screen at all.
struct Notch {
    const char* name;
    int width, height;
    float top, bottom;  // the safe area's insets, in the screen's pixels
};

class ScreenEdgesNotchTest : public ::testing::TestWithParam<Notch> {};

TEST_P(ScreenEdgesNotchTest, TheBarsKeepInsideTheSafeArea) {
    const Notch& n = GetParam();
    GameFixture game;
    game.engine().SetScreenSize(n.width, n.height);
    game.engine().safeInsets({n.top, 0, n.bottom, 0});
    game.Start();
    game.Frames(1);
    engine::Engine& e = game.engine();
    const auto* cam = e.Find("Main Camera")->GetComponent<engine::Camera>();
    const float screenTop = cam->visibleHeight() / 2, screenBottom = -screenTop;
    const float worldPerPixel = cam->visibleHeight() / float(n.height);
    const Span top = SpanOf(e, "Canvas/MainPanel/TopBar");
    const Span box = SpanOf(e, "Canvas/BoxCoin");
    const Span bottom = SpanOf(e, game::paths::kBottomBar);
    EXPECT_LE(top.top, screenTop - n.top * worldPerPixel + 0.001f) << n.name;
    EXPECT_LE(box.top, screenTop - n.top * worldPerPixel + 0.001f) << n.name;
    EXPECT_GE(bottom.bottom, screenBottom + n.bottom * worldPerPixel - 0.001f) << n.name;
    // No further in than the inset asks, where it asks for more than the margin.
    const float gapAbove = (screenTop - top.top) / worldPerPixel;
    EXPECT_LE(gapAbove, n.top + 20 * (float(n.height) / (cam->visibleHeight() * 100)) + 1)
        << n.name;
}

INSTANTIATE_TEST_SUITE_P(Notches, ScreenEdgesNotchTest,
                         ::testing::Values(Notch{"Tall59", 780, 1688, 118, 68},
                                           Notch{"Ratio16x9Notch", 1080, 1920, 150, 60},
                                           Notch{"Tall59AtRatio3", 1170, 2532, 177, 102}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenEdgesInsets, NegativeOrMissingInsetsAreNone) {
    engine::Engine e;
    e.safeInsets({-5, std::nanf(""), 12, 0});
    EXPECT_EQ(e.safeInsets(), (engine::ScreenInsets{0, 0, 12, 0}));
}

// Every dim, and the input block, covers the whole screen: on a landscape
// tablet or a desktop the design screen is a column in the middle, and a dim
// over the column alone would leave the page beside it bright and pressable.
class ScreenEdgesCoverTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenEdgesCoverTest, EveryDimCoversTheWholeScreen) {
    const Shape& s = GetParam();
    GameFixture game;
    game.engine().SetScreenSize(s.width, s.height);
    game.Start();
    game.Frames(1);
    engine::Engine& e = game.engine();
    const auto* cam = e.Find("Main Camera")->GetComponent<engine::Camera>();
    const float halfW = cam->visibleWidth() / 2, halfH = cam->visibleHeight() / 2;
    int dims = 0;
    std::function<void(engine::GameObject&, const std::string&)> visit =
        [&](engine::GameObject& o, const std::string& path) {
            const std::string here = path + "/" + o.name();
            if (o.name() == "Dim" || o.name() == "OverlayTut" || o.name() == "InputBlock") {
                ++dims;
                const Span span = SpanOf(e, here.substr(1));
                const engine::Transform& t = *o.transform();
                const engine::Rect r = t.rect();
                const float left = t.TransformPoint({r.x, r.y, 0}).x;
                const float right = t.TransformPoint({r.x + r.width, r.y, 0}).x;
                EXPECT_GE(span.top, halfH) << s.name << " " << here;
                EXPECT_LE(span.bottom, -halfH) << s.name << " " << here;
                EXPECT_LE(left, -halfW) << s.name << " " << here;
                EXPECT_GE(right, halfW) << s.name << " " << here;
            }
            for (int i = 0; i < o.childCount(); ++i) visit(*o.child(i), here);
        };
    visit(*e.Find("Canvas"), "");
    // The settings, win, rate, shop and confirm panels, the notices, the tutorial and the block.
    EXPECT_GE(dims, 6) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenEdgesCoverTest,
                         ::testing::Values(Shape{"Phone", 780, 1688, true},
                                           Shape{"TabletLandscape", 2360, 1640, false},
                                           Shape{"Desktop", 1920, 1080, false},
                                           Shape{"UltraWide", 3840, 1080, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
