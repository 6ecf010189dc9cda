// The screen around the board on every phone shape: the top bar at the top,
// the bottom bar at the bottom, each clear of a notch or a home indicator on
// tall phones, the board centred between them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Camera.h"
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

}  // namespace
