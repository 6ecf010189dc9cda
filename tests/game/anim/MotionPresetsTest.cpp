// The motion presets of the tween registry: what each one animates, where it
// is filed, its delay, and the presets with steps of their own (jumps, the
// branch wobble, curved flights, shakes, flips, the pulsing highlight, spins
// and punches).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScreenFit.h"
#include "engine/core/Transform.h"
#include "engine/services/HeadlessServices.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/TweenControl.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;

// A power of two, so a float holds it exactly and frame times add up without rounding: 32 frames
// are exactly 0.5 s and 64 exactly 1 s. The exact comparisons below rely on this; a step such as
// 1/60 would end tweens a little early or late.
constexpr float kStep = 1.0f / 64;

// googletest builds a new fixture for each test, so the engine, its nodes and the log start fresh.
// Nothing moves between calls to Frames or StepFrames, which lets a test look at what a preset did
// at once, before the first step.
class MotionPresetsTest : public ::testing::Test {
protected:
    void Frames(int n) { engine.StepFrames(n, kStep); }
    GameObject* Object(const char* name = "node") { return engine.CreateObject(name); }
    // The registry keeps two lists per node, and a preset files its tween in one of them: the
    // jumps land in this one, the other presets tested here in the one Tweeners counts. Finished
    // entries may stay until the next filing, so a count is not the number of running tweens.
    std::size_t Tweens(Transform* node) { return tc->GetTween(node).size(); }
    std::size_t Tweeners(Transform* node) { return tc->GetTweener(node).size(); }

    engine::HeadlessServices services;
    // Members are built in the order they are declared: the engine takes the services, so they
    // must stand above it, and the registry is asked for only once the engine exists.
    engine::Engine engine{services.services()};
    TweenControl* tc = TweenControl::GetInstance();
    // Callbacks append their names here, so one comparison checks both which ones ran and in what
    // order.
    std::vector<std::string> log;
};

TEST_F(MotionPresetsTest, PlainPresetsAnimateTheirPropertyAndFileAsTweeners) {
    GameObject* canvas = Object("canvas");
    canvas->transform()->sizeDelta(engine::DesignScreen::kSize);
    // One row of the table: start launches the preset with a completion callback, and reached
    // tells whether the node is exactly at the target given in start. The two must be changed
    // together.
    struct Case {
        const char* name;
        std::function<Tween(TweenControl&, Transform*, TweenControl::Callback)> start;
        std::function<bool(Transform*)> reached;
    };
    // Every row lasts 0.5 s, because the loop below steps a fixed 32 frames for each; a row with
    // another duration would fail the checks after it.
    const Case cases[] = {
        {"Move",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.Move(t, {1, 2, 3}, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             return t->position() == Vec3{1, 2, 3};
         }},
        {"MoveLocal",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.MoveLocal(t, {4, 5, 6}, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             return t->localPosition() == Vec3{4, 5, 6};
         }},
        {"MoveRect",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.MoveRect(t, {7, 8, 9}, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             // The target's third value, 9, is dropped: the anchored position has only x and y.
             return t->anchoredPosition() == Vec2{7, 8};
         }},
        {"MoveRectLoop",
         [](TweenControl& c, Transform* t, auto cb) {
             // In spite of its name it makes a single pass here: the loop below expects one
             // callback and an inactive tween after 0.5 s.
             return c.MoveRectLoop(t, {7, 8, 9}, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             return t->anchoredPosition() == Vec2{7, 8};
         }},
        {"MoveRectXY",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.MoveRectXY(t, {-3, 3}, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             return t->anchoredPosition() == Vec2{-3, 3};
         }},
        {"MoveRectNew",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.MoveRectNew(t, {0, -40}, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             return t->anchoredPosition() == Vec2{0, -40};
         }},
        {"MoveRect2",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.MoveRect2(t, {2, 2, 0}, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             // Unlike MoveRect, this one is checked on the node's position, not on its anchored
             // position.
             return t->position() == Vec3{2, 2, 0};
         }},
        {"MoveRectX",
         [](TweenControl& c, Transform* t, auto cb) {
             // The X and Y forms move one coordinate of the position, while X2 and Y2 move one of
             // the anchored position. Each row also checks that the other coordinate keeps its
             // starting 0.5.
             return c.MoveRectX(t, 9, 0.5f, std::move(cb));
         },
         [](Transform* t) { return t->position().x == 9 && t->position().y == 0.5f; }},
        {"MoveRectY",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.MoveRectY(t, 9, 0.5f, std::move(cb));
         },
         [](Transform* t) { return t->position().y == 9 && t->position().x == 0.5f; }},
        {"MoveRectX2",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.MoveRectX2(t, 9, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             return t->anchoredPosition() == Vec2{9, 0.5f};
         }},
        {"MoveRectY2",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.MoveRectY2(t, 9, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             return t->anchoredPosition() == Vec2{0.5f, 9};
         }},
        {"ChangeRectSize",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.ChangeRectSize(t, {30, 40}, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             return t->sizeDelta() == Vec2{30, 40};
         }},
        {"Scale",
         [](TweenControl& c, Transform* t, auto cb) {
             return c.Scale(t->gameObject(), {2, 3, 1}, 0.5f, std::move(cb));
         },
         [](Transform* t) {
             return t->localScale() == Vec3{2, 3, 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = engine.CreateObject(c.name, canvas->transform())->transform();
        // A start away from zero, so that a single-axis preset that reset the other coordinate
        // would be caught. 0.5 is exact in a float, which keeps the comparisons in the table
        // exact.
        t->anchoredPosition({0.5f, 0.5f});
        int done = 0;
        Tween tween = c.start(*tc, t, [&] { ++done; });
        // Filing happens inside the preset's call, before any frame has run.
        EXPECT_EQ(Tweeners(t), 1u);
        EXPECT_EQ(Tweens(t), 0u);
        Frames(32);
        EXPECT_TRUE(c.reached(t));
        EXPECT_EQ(done, 1);
        // The handle outlives the tween: after completion it can still be asked, and it answers
        // that it is not active.
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(MotionPresetsTest, DelayHoldsThePropertyAndAKillDuringItCancelsEverything) {
    Transform* t = Object()->transform();
    int done = 0;
    // 0.5 s of delay, then 0.5 s of linear travel to 8: after 32 frames x is still 0, after 48 it
    // is halfway at 4, and after 64 the callback has run.
    tc->Move(
        t, {8, 0, 0}, 0.5f, [&] { ++done; }, EaseType::Linear, 0.5f);
    Frames(32);
    EXPECT_EQ(t->position().x, 0);
    Frames(16);
    EXPECT_FLOAT_EQ(t->position().x, 4);
    Frames(16);
    EXPECT_EQ(done, 1);

    Transform* u = Object("killed")->transform();
    tc->Move(
        u, {8, 0, 0}, 0.5f, [&] { ++done; }, EaseType::Linear, 0.5f);
    Frames(16);
    // 0.25 s in, so still within the delay. With false the kill neither jumps to the target nor
    // runs the callback.
    tc->KillTweener(u, false);
    // A full second, longer than the 0.75 s the killed move had left, so a survivor would have
    // shown itself in x or in done.
    Frames(64);
    EXPECT_EQ(u->position().x, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(MotionPresetsTest, TwoMovesOfOneRectangleRunSideBySide) {
    Transform* t = Object()->transform();
    Tween first = tc->MoveRect(t, {10, 0, 0}, 1, [&] { log.push_back("first"); });
    Frames(16);
    // Starts 0.25 s into the first move and lasts 0.25 s, so it ends at 0.5 s while the first runs
    // on to 1 s. Filing it must not replace or stop the first.
    Tween second = tc->MoveRect(t, {0, 20, 0}, 0.25f, [&] { log.push_back("second"); });
    Frames(8);
    EXPECT_TRUE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(Tweeners(t), 2u);
    // Brings the total to 80 frames, 1.25 s, past both ends; the log then shows that the shorter
    // move finished first.
    Frames(56);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
}

TEST_F(MotionPresetsTest, ScaleFromZeroShowsAndScaleFromOneDoesNotHide) {
    GameObject* hidden = Object("hidden");
    hidden->SetActive(false);
    hidden->transform()->localScale({5, 5, 5});
    tc->ScaleFromZero(hidden, 0.5f);
    // Both effects come with the call itself: the node is switched on and its old scale of 5 is
    // replaced by 0, so no frame shows it at full size.
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_EQ(hidden->transform()->localScale(), (Vec3{0, 0, 0}));
    Frames(16);
    EXPECT_FLOAT_EQ(hidden->transform()->localScale().x, 0.5f);
    Frames(16);
    EXPECT_EQ(hidden->transform()->localScale(), (Vec3{1, 1, 1}));

    GameObject* big = Object("big");
    // The form with a target of its own ends at 2 instead of the default 1. It shares the 32
    // frames below with the shrinking node.
    tc->ScaleFromZero(big, {2, 2, 2}, 0.5f);
    GameObject* shrinking = Object("shrinking");
    shrinking->transform()->localScale({3, 3, 3});
    tc->ScaleFromOne(shrinking, 0.5f);
    // The old scale of 3 is dropped at once: shrinking starts from 1 whatever the node had.
    EXPECT_EQ(shrinking->transform()->localScale(), (Vec3{1, 1, 1}));
    Frames(32);
    EXPECT_EQ(big->transform()->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(shrinking->transform()->localScale(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(shrinking->activeSelf());
}

TEST_F(MotionPresetsTest, CoinJumpIsFiledAsATweenAndLandsOnItsTarget) {
    Transform* coin = Object("coin")->transform();
    coin->position({0, 1, 0});
    int done = 0;
    // The height of the hop is -3 and there is one hop, so halfway, at 0.25 s, x is 1 and y is 1 -
    // 3 = -2. It ends exactly on the target, with the hop fully undone.
    tc->Jump(
        coin, {2, 1, 0}, -3, 1, 0.5f, false, [&] { ++done; }, EaseType::Linear, 0);
    EXPECT_EQ(Tweens(coin), 1u);
    EXPECT_EQ(Tweeners(coin), 0u);
    Frames(16);
    EXPECT_NEAR(coin->position().x, 1, 1e-5);
    EXPECT_NEAR(coin->position().y, -2, 1e-5);  // hops downwards
    Frames(16);
    EXPECT_EQ(coin->position(), (Vec3{2, 1, 0}));
    EXPECT_EQ(done, 1);

    // The rectangle's jump works on the anchored position.
    Transform* rect = Object("rect")->transform();
    // Two hops within the 0.5 s; the target's third value, 99, has no place in the anchored
    // position.
    tc->JumpRect(rect, {30, 40, 99}, 10, 2, 0.5f);
    EXPECT_EQ(Tweens(rect), 1u);
    Frames(32);
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{30, 40}));
}

TEST_F(MotionPresetsTest, BranchWobbleTiltsAndComesBackIn04Seconds) {
    Transform* branch = Object("branch")->transform();
    // The way back is started from the first turn's callback, so the two run one after the other,
    // 0.2 s each.
    tc->LocalRotateFast(
        branch, {0, 0, 5}, 0.2f,
        [&] {
            log.push_back("tilted");
            tc->LocalRotateFast(
                branch, {0, 0, 0}, 0.2f, [&] { log.push_back("back"); }, EaseType::Linear);
        },
        EaseType::Linear);
    // 0.109 s, about the middle of the tilt. As 0.2 s is not a whole number of steps, each turn
    // ends on the first frame past its time, the 13th and the 26th.
    Frames(7);
    EXPECT_GT(branch->eulerAngles().z, 0);
    Frames(6);  // 0.203 s
    EXPECT_EQ(log, (std::vector<std::string>{"tilted"}));
    Frames(13);  // 0.406 s
    EXPECT_EQ(log, (std::vector<std::string>{"tilted", "back"}));
    EXPECT_NEAR(branch->eulerAngles().z, 0, 1e-5);
    // The first turn was still completing when its callback filed the second, so it was not
    // dropped then, and nothing has been filed since.
    EXPECT_EQ(Tweeners(branch), 2u);
    // Shortest way: from 350 to 10 turns 20 degrees forward, not 340 back.
    branch->localEulerAngles({0, 0, 350});
    tc->LocalRotateFast(branch, {0, 0, 10}, 0.5f);
    Frames(16);
    // Halfway from 350 to 370. The angle is read back as it was written, not wrapped to 0.
    EXPECT_NEAR(branch->eulerAngles().z, 360, 1e-3);
}

TEST_F(MotionPresetsTest, FadesAndColoursWorkOnTheGraphicAndFileUnderItsNode) {
    GameObject* o = Object("label");
    auto* text = o->AddComponent<engine::Text>();
    GameObject* p = Object("picture");
    auto* image = p->AddComponent<engine::Image>();
    tc->FadeAnfaText(text, 0, 0.5f);
    // Colour bytes become fractions: 255 gives 1 and 51 gives 51 / 255 = 0.2. The target alpha is
    // 0, which the fade on the next line overrides, since both write alpha and the later one has
    // the last word each frame.
    tc->ColorTo(image, Color32{255, 0, 51, 0}, 0.5f);
    tc->FadeAnfa(image, 0.5f, 0.5f, {}, engine::Ease::InQuad);  // steps after: alpha is its
    GameObject* b = Object("bird");
    auto* view = b->AddComponent<engine::SkeletonGraphic>();
    tc->FadeAnfaSkeleton(view, 0.25f, 0.5f, {}, engine::Ease::Linear, 0.5f);
    // The presets were handed a component, yet the entry is found under the node that carries it;
    // the picture has two, the colour and the fade.
    EXPECT_EQ(Tweeners(o->transform()), 1u);
    EXPECT_EQ(Tweeners(p->transform()), 2u);
    EXPECT_EQ(Tweeners(b->transform()), 1u);
    Frames(16);
    EXPECT_FLOAT_EQ(text->color().a, 0.5f);
    Frames(16);
    EXPECT_EQ(text->color().a, 0);
    EXPECT_EQ(image->color().r, 1);
    EXPECT_EQ(image->color().g, 0);
    EXPECT_NEAR(image->color().b, 0.2f, 1e-6);
    EXPECT_EQ(image->color().a, 0.5f);
    EXPECT_EQ(view->color().a, 1);  // still waiting out its delay
    // The skeleton's 0.5 s delay ended with the previous frame, so these 32 frames are its whole
    // fade.
    Frames(32);
    EXPECT_FLOAT_EQ(view->color().a, 0.25f);
    // The other skeleton form, back to opaque.
    tc->FadeAnfa(view, 1, 0.5f, [&] { log.push_back("shown"); });
    Frames(32);
    EXPECT_FLOAT_EQ(view->color().a, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"shown"}));
    EXPECT_EQ(Tweeners(b->transform()), 1u);  // the finished fade made way for the second
}

TEST_F(MotionPresetsTest, CurvedFlightArrivesOnTimeAndRunsItsCallbackOnce) {
    Transform* coin = Object("coin")->transform();
    int done = 0;
    // The rise takes 0.3 s and the fall 0.2 s, while x crosses evenly over the whole 0.5 s. At the
    // apex x is therefore 200 * 0.3 / 0.5 = 120, and the 99 given for the middle point is not
    // used.
    tc->MoveFollowBenzier(coin->gameObject(), {99, 300, 7}, {200, 100, 7}, 0.3f, 0.2f,
                          [&] { ++done; });
    // One entry for x over the whole flight and one for the rise of y; the fall is filed only when
    // the rise completes.
    EXPECT_EQ(Tweeners(coin), 2u);
    engine.StepFrames(3, 0.1f);
    EXPECT_NEAR(coin->anchoredPosition().y, 300, 1e-3);  // the apex
    EXPECT_NEAR(coin->anchoredPosition().x, 120, 1e-3);
    EXPECT_EQ(Tweeners(coin), 3u);  // the fall is filed too
    engine.StepFrames(2, 0.1f);
    EXPECT_NEAR(coin->anchoredPosition().x, 200, 1e-3);
    EXPECT_NEAR(coin->anchoredPosition().y, 100, 1e-3);
    EXPECT_EQ(done, 1);
    // Stepping on well past the end shows that the callback does not run again.
    engine.StepFrames(5, 0.1f);
    EXPECT_EQ(done, 1);

    // The horizontal one; killing during the rise cancels the rest.
    Transform* other = Object("other")->transform();
    // The axes change places: x goes out to 50 in 0.3 s and would then return to 10, while y
    // crosses evenly and stands at 20 * 0.3 / 0.5 = 12 at the turn.
    tc->MoveFollowBenzierHorizontal(other->gameObject(), {50, 0, 0}, {10, 20, 0}, 0.3f, 0.2f,
                                    [&] { ++done; });
    engine.StepFrames(3, 0.1f);
    EXPECT_NEAR(other->anchoredPosition().x, 50, 1e-3);
    EXPECT_NEAR(other->anchoredPosition().y, 12, 1e-3);
    tc->KillTweener(other, false);
    engine.StepFrames(5, 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(other->anchoredPosition().x, 50, 1e-3);
}

TEST_F(MotionPresetsTest, ShakesByTypeAndAnUnknownTypeDoesNothing) {
    GameObject* o = Object("shaken");
    // A fractional start makes the snapping visible: a node that had not moved would still be at
    // 0.5 and fail the whole-number check below.
    o->transform()->position({0.5f, 0.5f, 0});
    Tween pos = tc->Shake(o, 0.5f, {2, 2, 0}, 20, ShakeType::ShakeTypePosition, 90, true, true);
    Frames(5);
    EXPECT_EQ(o->transform()->position().x, std::round(o->transform()->position().x));
    Frames(40);
    EXPECT_FALSE(pos.IsActive());

    // A rotation shake ignores snapping.
    bool fraction = false;
    tc->Shake(o, 0.5f, {0, 0, 30}, 20, ShakeType::ShakeTypeRotate, 90, true, true,
              [&] { log.push_back("rotated"); });
    // Looks at every frame, since a single one might happen to fall on a whole angle. The 40
    // frames, 0.625 s, also outlast the shake, so the callback and the return to zero can be
    // checked.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        const float z = o->transform()->eulerAngles().z;
        fraction = fraction || z != std::round(z);
    }
    EXPECT_TRUE(fraction);
    EXPECT_EQ(log, (std::vector<std::string>{"rotated"}));
    EXPECT_EQ(o->transform()->eulerAngles(), (Vec3{0, 0, 0}));

    tc->Shake(o, 0.5f, {1, 1, 1}, 10, ShakeType::ShakeTypeScale, 90, false, false);
    // Counted after the scale shake is filed, so an equal count later means that the unknown type
    // filed nothing.
    const std::size_t filed = Tweeners(o->transform());
    EXPECT_TRUE(tc->Shake(o, 0.5f, {1, 1, 1}, 10, static_cast<ShakeType>(3), 90, false, false, [&] {
                      log.push_back("never");
                  }).IsNull());
    EXPECT_EQ(Tweeners(o->transform()), filed);
    Frames(64);
    EXPECT_EQ(o->transform()->localScale(), (Vec3{1, 1, 1}));
    // Only "rotated" is there: the refused shake never ran its callback.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MotionPresetsTest, FlipTurnsAndItsLoopNeverEnds) {
    GameObject* card = Object("card");
    int done = 0;
    // Two turns in 0.5 s make 720 degrees, so the halfway reading is 360.
    tc->Flip(card, NameAxis::numZ, 2, 0.5f, false, [&] { ++done; });
    Frames(16);
    EXPECT_NEAR(card->transform()->eulerAngles().z, 360, 1e-3);  // full angles: no shortcut
    Frames(16);
    EXPECT_NEAR(card->transform()->eulerAngles().z, 720, 1e-3);
    EXPECT_EQ(done, 1);
    // Another axis value: no turn, but the time and the callback still run.
    GameObject* still = Object("still");
    tc->Flip(still, static_cast<NameAxis>(7), 1, 0.25f, false, [&] { ++done; });
    Frames(16);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(still->transform()->eulerAngles(), (Vec3{0, 0, 0}));

    GameObject* spinner = Object("spinner");
    tc->Flip(
        spinner, NameAxis::numY, 1, 0.25f, true, [&] { ++done; }, EaseType::Linear, 0.25f);
    Frames(64 * 2);  // four turns of half a second each (delay included)
    // Still the two from before: a looping flip does not run the callback it was given, even after
    // four turns.
    EXPECT_EQ(done, 2);
    // Each turn files the next one while it completes; the finished turns
    // are dropped from the list as the next is filed.
    EXPECT_EQ(Tweeners(spinner->transform()), 2u);
    EXPECT_NEAR(spinner->transform()->eulerAngles().y, 4 * 360, 1e-2);
    // Stops the spin for good: the waiting turn is cancelled, no other is filed, the list is
    // emptied and the angle stays where the fourth turn left it.
    tc->KillTweener(spinner->transform());
    Frames(64);
    EXPECT_EQ(Tweeners(spinner->transform()), 0u);
    EXPECT_NEAR(spinner->transform()->eulerAngles().y, 4 * 360, 1e-2);
}

TEST_F(MotionPresetsTest, HighlightPulsesForWholePassesThenSettles) {
    GameObject* tile = Object("tile");
    int done = 0;
    // Pulses between 1 and 1.5 in passes of 0.3 s for at most 1 s. Only whole passes count, and 1
    // / 0.3 gives three, so it ends at 0.9 s, settles at scale 0.8 and runs the callback.
    tc->HightLight(tile, 1, 1.5f, 0.3f, true, 1.0f, 0.8f, [&] { ++done; });
    EXPECT_EQ(tile->transform()->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Tweeners(tile->transform()), 1u);  // the timer is not filed
    engine.StepFrames(3, 0.1f);
    EXPECT_NEAR(tile->transform()->localScale().x, 1.5f, 1e-4);
    engine.StepFrames(5, 0.1f);  // 0.8 s: still pulsing
    EXPECT_EQ(done, 0);
    engine.StepFrames(1, 0.1f);  // 0.9 s: three passes
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tile->transform()->localScale(), (Vec3{0.8f, 0.8f, 0.8f}));
    // The whole entry is gone from the registry, not just the finished tween.
    EXPECT_FALSE(TweenControl::tweenerDic().Contains(tile->transform()->id()));
    engine.StepFrames(10, 0.1f);
    EXPECT_EQ(tile->transform()->localScale(), (Vec3{0.8f, 0.8f, 0.8f}));

    GameObject* endless = Object("endless");
    // With false there is no time limit: after 10 s, forty passes, it still runs and done keeps
    // the 1 of the first tile.
    tc->HightLight(endless, 1, 2, 0.25f, false, 0, 0, [&] { ++done; });
    Frames(64 * 10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tc->GetTweener(endless->transform())[0].IsActive(), true);
    tc->KillTweener(endless->transform());
}

TEST_F(MotionPresetsTest, RotateLoopsSpinPassByPass) {
    Transform* wheel = Object("wheel")->transform();
    Transform* fan = Object("fan")->transform();
    // Four passes of 0.25 s fit into the second; the last argument gives the direction, so 4 * 90
    // reads as -360.
    tc->LocalRotateLoop(wheel, 90, 0.25f, -1);
    // The delay comes before every pass, not just the first: a pass takes 0.5 s, two fit, and the
    // angle is 90. A delay paid once would have given three passes and 135.
    tc->LocalRotateLoopY(fan, 45, 0.25f, 1, engine::Ease::Linear, 0.25f);
    Frames(64);
    EXPECT_NEAR(wheel->eulerAngles().z, -360, 1e-3);
    EXPECT_NEAR(fan->eulerAngles().y, 90, 1e-3);
    // One filing per pass; a pass is dropped once it has finished and the
    // one after the next is filed, so the lists stay short however long they spin.
    EXPECT_EQ(Tweeners(wheel), 2u);
    EXPECT_EQ(Tweeners(fan), 2u);
    tc->KillTweener(wheel);
    Frames(64);
    EXPECT_NEAR(wheel->eulerAngles().z, -360, 1e-3);
    // LocalRotate turns through the whole difference, without a delay.
    Transform* dial = Object("dial")->transform();
    tc->LocalRotate(dial, {0, 0, 540}, 0.5f, [&] { log.push_back("dial"); });
    Frames(32);
    EXPECT_NEAR(dial->eulerAngles().z, 540, 1e-3);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MotionPresetsTest, PunchesAreFiledUnderTheRegistrysOwnNode) {
    Transform* own = tc->transform();
    Transform* button = Object("button")->transform();
    int done = 0;
    Tween punch = tc->PunchScale(button, {0.5f, 0.5f, 0}, 0.25f, 5, 1, 2, engine::LoopType::Restart,
                                 [&] { ++done; });
    // The entry is under the registry's node although the button is what moves, so looking up the
    // button finds nothing.
    EXPECT_EQ(Tweeners(own), 1u);
    EXPECT_EQ(Tweeners(button), 0u);
    EXPECT_EQ(tc->GetTweener(own)[0], punch);
    Frames(16);
    // The first of the two passes has just ended; the callback belongs to the last one.
    EXPECT_EQ(done, 0);  // two passes
    Frames(16);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(button->localScale(), (Vec3{1, 1, 1}));

    // Back and forth without end; it stops when the tweens that target the
    // node are killed.
    Transform* arrow = Object("arrow")->transform();
    // Each way takes 0.25 s: at 4 after 16 frames, back at 0 after 32, and on the way out again 8
    // frames later, so the kill below catches it in motion.
    tc->PunchPosition(arrow, {0, 4, 0}, 0.25f);
    Frames(16);
    EXPECT_NEAR(arrow->position().y, 4, 1e-4);
    Frames(16);
    EXPECT_NEAR(arrow->position().y, 0, 1e-4);
    Frames(8);
    EXPECT_GT(arrow->position().y, 0.5f);
    EXPECT_EQ(Tweeners(own), 1u);  // the finished punch made way for the back and forth
    tc->Scale(arrow->gameObject(), {1, 1, 1}, 1);  // gives the node an entry
    // Reaches the back and forth too, though that is filed under the registry's node: y must then
    // hold exactly the value read next for a whole second.
    tc->KillTweener(arrow);
    const float y = arrow->position().y;
    Frames(64);
    EXPECT_EQ(arrow->position().y, y);
}

}  // namespace
}  // namespace game
