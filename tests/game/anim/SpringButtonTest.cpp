/*
 * Presses, drags and releases a pointer over a SpringButton in an engine with headless services,
 * then checks the node's scale and which of the component's two tweeners exists. The fixture
 * builds one button on a canvas, and the tests alternate pointer events with fixed 1/60 s frames,
 * since the scale is written as frames run. The last test steps a Spring by hand, with no engine.
 */
#include "engine/core/ScreenFit.h"
#include "game/anim/SpringButton.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/services/HeadlessServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/anim/Spring.h"

namespace SimpleTween {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const engine::Vec3 kOn{0, 0, 0};
// The node is 200 units square, so 600 along both axes is well clear of it.
const engine::Vec3 kOff{600, 600, 0};

float OutBack(float x) {
    // The table is indexed by the enum's numeric value, so its order has to match EaseType.
    return SimpleTween::tweenMap()[static_cast<size_t>(EaseType::OutBack)](x);
}

class SpringButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.LoadScene("Game", [&](engine::Scene& scene) {
            auto* canvas = engine.CreateObject("Canvas", scene);
            canvas->AddComponent<engine::Canvas>();
            canvas->transform()->sizeDelta(engine::DesignScreen::kSize);
            node = engine.CreateObject("Play", canvas->transform());
            node->transform()->sizeDelta({200, 200});
            node->AddComponent<engine::Image>();
            button = node->AddComponent<engine::Button>();
            spring = node->AddComponent<SpringButton>();
        });
        // This frame lets the component write its scale before a test body starts; the first test
        // reads {1, 1, 0} without stepping.
        engine.Step(kFrame);
    }
    float ScaleX() const { return node->transform()->localScale().x; }
    void Frames(int n) { engine.StepFrames(n, kFrame); }

    engine::HeadlessServices services;
    // Built from services and then used to bind events, so these three members must keep this
    // order.
    engine::Engine engine{services.services()};
    engine::EventSystem& events = engine.eventSystem();
    engine::GameObject* node = nullptr;
    engine::Button* button = nullptr;
    SpringButton* spring = nullptr;
};

TEST_F(SpringButtonTest, AtRestItIsWrittenAtItsRestScaleEveryFrame) {
    EXPECT_EQ(node->transform()->localScale(), (engine::Vec3{1, 1, 0}));
    spring->originScale = {2, 0.5f};
    node->transform()->localScale({7, 7, 7});
    Frames(1);
    EXPECT_EQ(node->transform()->localScale(), (engine::Vec3{2, 0.5f, 0}));
}

TEST_F(SpringButtonTest, HoldingGrowsWithOvershootThenStaysAtTenPerCentMore) {
    events.PointerDown(kOn);
    EXPECT_TRUE(spring->isInteracting);
    float peak = 0;
    // 30 frames are 0.5 s, enough to pass the peak and come to rest. A peak above 1.105 means
    // overshooting the 0.1 of growth by more than 5%.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        peak = std::max(peak, ScaleX());
    }
    EXPECT_GT(peak, 1.105f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(node->transform()->localScale().y, 1.1f);
    EXPECT_EQ(node->transform()->localScale().z, 0);

    events.PointerUp(kOn);
    EXPECT_FALSE(spring->isInteracting);
    float low = 2;
    // 45 frames are 0.75 s, longer than the 0.5 s settle, which dips below 1 before ending there.
    for (int i = 0; i < 45; ++i) {
        Frames(1);
        low = std::min(low, ScaleX());
    }
    EXPECT_LT(low, 0.995f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    ASSERT_TRUE(spring->up_tweener);  // finished, still writing its end value
    node->transform()->localScale({3, 3, 3});
    Frames(1);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(SpringButtonTest, AQuickReleaseSettlesFromTheFullSize) {
    events.PointerDown(kOn);
    Frames(3);
    EXPECT_LT(ScaleX(), 1.1f);
    events.PointerUp(kOn);
    EXPECT_FALSE(spring->down_tweener);
    Frames(1);
    // One frame into the 0.5 s settle, progress is 1/30. The curve starts from 1.1 although the
    // scale had not reached it at release.
    EXPECT_FLOAT_EQ(ScaleX(), 1.1f + OutBack(kFrame / 0.5f) * (1 - 1.1f));
}

TEST_F(SpringButtonTest, PressExitEnterAndReleaseFollowTheTable) {
    struct Step {
        const char* what;
        engine::Vec3 at;
        bool interacting;
        bool growing;
        bool settling;
    };
    // Leaving while pressed settles but keeps the press; coming back grows
    // again; releasing outside ends the press without a second settle.
    const Step steps[] = {
        {"move", kOff, false, false, false},  // hovering over nothing: ignored
        {"down", kOn, true, true, false},    {"move", kOff, true, false, true},
        {"move", kOn, true, true, false},    {"move", kOff, true, false, true},
        {"up", kOff, false, false, true},    {"move", kOn, false, false, true},
    };
    for (const Step& s : steps) {
        const std::string what = s.what;
        if (what == "down") events.PointerDown(s.at);
        if (what == "move") events.PointerMove(s.at);
        if (what == "up") events.PointerUp(s.at);
        SCOPED_TRACE(what + " at x " + std::to_string(s.at.x));
        // Checked before any frame runs, so the pointer event itself must change the state.
        EXPECT_EQ(spring->isInteracting, s.interacting);
        EXPECT_EQ(spring->down_tweener.has_value(), s.growing);
        EXPECT_EQ(spring->up_tweener.has_value(), s.settling);
        Frames(6);
    }
}

TEST_F(SpringButtonTest, ReleaseOutsideKeepsTheSettleThatLeavingStarted) {
    events.PointerDown(kOn);
    Frames(12);
    events.PointerMove(kOff);
    Frames(6);
    const float settled = spring->up_tweener->timePassed;
    EXPECT_NEAR(settled, 6 * kFrame, 1e-5);
    events.PointerUp(kOff);
    Frames(1);
    // The clock goes from 0.1 s to about 0.117 s; a settle restarted by the release would read
    // about 0.017 s.
    EXPECT_NEAR(spring->up_tweener->timePassed, settled + kFrame, 1e-5);
    // Every later leave or entry is ignored once the press has ended.
    events.PointerMove(kOn);
    EXPECT_FALSE(spring->down_tweener);
}

TEST_F(SpringButtonTest, ALockedButtonIgnoresThePressAndABareNodeTakesIt) {
    button->interactable(false);
    events.PointerDown(kOn);
    EXPECT_FALSE(spring->isInteracting);
    EXPECT_FALSE(spring->down_tweener);
    // A press that was refused leaves nothing to settle, so its release starts no tweener.
    events.PointerUp(kOn);
    EXPECT_FALSE(spring->up_tweener);
    Frames(20);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);

    engine.Destroy(button);
    Frames(1);
    ASSERT_EQ(node->GetComponent<engine::Button>(), nullptr);
    events.PointerDown(kOn);
    EXPECT_TRUE(spring->isInteracting);
    EXPECT_TRUE(spring->down_tweener);
}

TEST_F(SpringButtonTest, AtTimeScaleZeroThePressPlaysAndTheSpringStands) {
    // Both tweeners still run at time scale zero, while the spring's own motion stops.
    engine.time().timeScale = 0;
    events.PointerDown(kOn);
    Frames(15);
    EXPECT_FLOAT_EQ(ScaleX(), 1.1f);
    events.PointerUp(kOn);
    Frames(40);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);

    // Plucked, the spring holds its value while the game stands still...
    spring->up_tweener.reset();
    // The finished settle had to be cleared first, because it goes on writing its end value over
    // the spring's.
    spring->Active();
    Frames(10);
    EXPECT_FLOAT_EQ(spring->spring.x, 1.1f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.1f);
    // ...and rings back to rest once it runs.
    engine.time().timeScale = 1;
    Frames(120);
    EXPECT_NEAR(spring->spring.x, 1.0f, 1e-3);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-3);
}

TEST_F(SpringButtonTest, HidingMidPressResetsTheSizeButNotThePress) {
    spring->Active();
    events.PointerDown(kOn);
    Frames(3);
    node->SetActive(false);
    // Hiding writes z as 1, unlike the 0 written by the running component.
    EXPECT_EQ(node->transform()->localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(spring->isInteracting);
    EXPECT_FALSE(spring->down_tweener);
    EXPECT_FALSE(spring->up_tweener);
    // Active() had displaced the spring, so this shows that hiding puts it back on target with no
    // velocity.
    EXPECT_EQ(spring->spring.x, spring->spring.target);
    EXPECT_EQ(spring->spring.v, 0);
}

TEST_F(SpringButtonTest, ACopyMadeMidPressAnimatesItself) {
    events.PointerDown(kOn);
    Frames(3);
    engine::GameObject* copy = engine.Instantiate(*node, node->transform()->parent());
    auto* copied = copy->GetComponent<SpringButton>();
    ASSERT_TRUE(copied->down_tweener);
    // With its own tweener gone, the original would show any write by the copy's tweener to the
    // wrong node.
    spring->down_tweener.reset();
    node->transform()->localScale({5, 5, 5});
    Frames(20);
    EXPECT_FLOAT_EQ(copy->transform()->localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);  // the original's own spring, not the copy's tweener
}

TEST(Spring, StepsSemiImplicitly) {
    Spring s(1, 100, 10);
    EXPECT_EQ(s.GetValue(), 1);
    // Pull adds 0.1 to the position and replaces stiffness and damping with 50 and 4.
    s.Pull(0.1f, 50, 4);
    EXPECT_FLOAT_EQ(s.x, 1.1f);
    EXPECT_EQ(s.k, 50);
    EXPECT_EQ(s.d, 4);
    s.Update(0.01f);
    const float v = 0.01f * (-50 * (1.1f - 1));
    EXPECT_FLOAT_EQ(s.v, v);
    // The position moves by the new velocity: v = 0.01 * -50 * 0.1 = -0.05, so x = 1.1 - 0.0005 =
    // 1.0995.
    EXPECT_FLOAT_EQ(s.x, 1.1f + 0.01f * v);
    s.Update(0.01f);
    // Damping now counts, using the old velocity: -50 * 0.0995 + 4 * 0.05 = -4.775, so v becomes
    // -0.09775.
    EXPECT_FLOAT_EQ(s.v, v + 0.01f * (-50 * (1.1f + 0.01f * v - 1) - 4 * v));
    s.ResetValue();
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.v, 0);
    EXPECT_EQ(s.origin, 1);
}

}  // namespace
}  // namespace SimpleTween
