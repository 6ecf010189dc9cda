// The tween registry: delayed calls, the two registries and their kill,
// pause, play and time-scale operations, the instance's lifetime.
#include "game/anim/TweenControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/HeadlessServices.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

using engine::Transform;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;

constexpr float kStep = 1.0f / 64;  // exact in binary: n frames add up to n/64 s

// The registries are static and reached through an instance that lives in the engine, so tc is
// declared after engine and fetched anew for each test.
class TweenControlTest : public ::testing::Test {
protected:
    void Frames(int n) { engine.StepFrames(n, kStep); }
    Transform* Node(const char* name = "node") { return engine.CreateObject(name)->transform(); }
    // Delayed calls are counted by Tweens, moves and scales by Tweeners. Both counts include
    // finished or killed tweens that have not been cleared from the list yet.
    std::size_t Tweens(Transform* node) { return tc->GetTween(node).size(); }
    std::size_t Tweeners(Transform* node) { return tc->GetTweener(node).size(); }
    // Asks for the node's entry itself, which an empty or finished list does not answer: some
    // kills drop the entry, others leave it behind.
    bool HasTweenEntry(Transform* node) { return TweenControl::tweenDic().Contains(node->id()); }
    bool HasTweenerEntry(Transform* node) {
        return TweenControl::tweenerDic().Contains(node->id());
    }

    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
    TweenControl* tc = TweenControl::GetInstance();
    std::vector<std::string> log;
    int fired = 0;
};

TEST_F(TweenControlTest, DelayCallRunsOnceAfterItsDelayUnlessKilledBefore) {
    Transform* node = Node();
    tc->DelayCall(node, 1, [&] { ++fired; });
    // 63/64 of a second is one frame short of the delay; the next frame reaches exactly 1.
    Frames(63);
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
    Frames(128);
    EXPECT_EQ(fired, 1);
    // The list keeps the finished call; operations on it do nothing.
    ASSERT_EQ(Tweens(node), 1u);
    EXPECT_FALSE(tc->GetTween(node)[0].IsActive());
    tc->PauseTween(node);
    tc->SetTimeScaleTrans(node, 3);

    Transform* other = Node("other");
    tc->DelayCall(other, 1, [&] { log.push_back("never"); });
    Frames(32);
    // With false the call is dropped without running its callback, and the node's entry goes with
    // it.
    tc->KillTween(other, false);
    EXPECT_FALSE(HasTweenEntry(other));
    Frames(128);
    EXPECT_TRUE(log.empty());
}

// A node that lives as long as the game (a pooled bird) files a tween for
// every move it makes: its lists keep its running tweens, not every tween it
// ever ran, and the ones still running are all reached by a kill.
TEST_F(TweenControlTest, ALongLivedNodesListsDoNotGrowWithItsFinishedTweens) {
    Transform* node = Node();
    for (int i = 0; i < 200; ++i) {
        tc->DelayCall(node, 0.25f, [&] { ++fired; });
        // The target alternates between 1 and 2, so every round has a real change to animate.
        tc->Scale(node->gameObject(), {1.0f + float(i % 2), 1, 1}, 0.25f);
        // 16 frames are exactly 0.25 seconds: both tweens have finished when the next round files
        // its own.
        Frames(16);
    }
    EXPECT_EQ(fired, 200);
    // Filing clears out finished tweens, so what remains is the last round's, which nothing has
    // been filed after.
    EXPECT_EQ(Tweens(node), 1u);
    EXPECT_EQ(Tweeners(node), 1u);

    const Tween slow = tc->Scale(node->gameObject(), {3, 3, 3}, 2);
    const Tween slower = tc->Move(node, {0, 5, 0}, 4);
    tc->DelayCall(node, 1, [&] { ++fired; });
    EXPECT_EQ(Tweeners(node), 2u);  // the two running, the finished scale dropped
    EXPECT_EQ(Tweens(node), 1u);
    // Half a second in, all three are still running, the shortest being the call of one second, so
    // the kill has to reach every one of them.
    Frames(32);
    tc->KillAllTweenTrans(node, false);
    EXPECT_FALSE(slow.IsActive());
    EXPECT_FALSE(slower.IsActive());
    Frames(128);
    EXPECT_EQ(fired, 200);
}

// A node is in the air while a move filed under it runs: not before, not after it ends,
// not once it is killed, and never for a node with no entry or only a finished move.
TEST_F(TweenControlTest, IsTweeningWhileAMoveFiledUnderTheNodeRuns) {
    Transform* node = Node();
    EXPECT_FALSE(tc->IsTweening(node));
    tc->Move(node, {4, 0, 0}, 1);
    EXPECT_TRUE(tc->IsTweening(node));
    Frames(70);
    EXPECT_FALSE(tc->IsTweening(node));
    EXPECT_EQ(Tweeners(node), 1u);  // a finished move still listed does not count

    tc->Move(node, {0, 0, 0}, 1);
    Frames(16);
    EXPECT_TRUE(tc->IsTweening(node));
    tc->KillTweener(node, false);
    EXPECT_FALSE(tc->IsTweening(node));
}

TEST_F(TweenControlTest, KillTweenOnANodeWithOnlyTweenersStopsNothing) {
    Transform* node = Node();
    Tween move = tc->Move(node, {4, 0, 0}, 1);
    Frames(16);
    // The lookup starts with the tween registry. The node has no entry there, so the kill stops
    // before it looks for tweens by target.
    tc->KillTween(node, false);
    EXPECT_TRUE(move.IsActive());
    Frames(64);
    EXPECT_FLOAT_EQ(node->position().x, 4);

    // With both: the kill by target stops the moves, their entry stays.
    Transform* both = Node("both");
    Tween scale = tc->Scale(both->gameObject(), {2, 2, 2}, 1);
    tc->DelayCall(both, 1, [&] { ++fired; });
    Frames(16);
    // This time the delayed call gives the node an entry, so the kill goes on to everything that
    // targets the node, the scale included.
    tc->KillTween(both, false);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(HasTweenEntry(both));
    EXPECT_TRUE(HasTweenerEntry(both));
    // The dead scale is still listed; it is cleared when another tweener is filed or the entry is
    // dropped.
    EXPECT_EQ(Tweeners(both), 1u);
    Frames(128);
    EXPECT_EQ(fired, 0);
}

TEST_F(TweenControlTest, KillAllTweenTransFindsNothingOnItsLastStep) {
    Transform* node = Node();
    tc->Move(node, {1, 0, 0}, 1);
    // Completing the first call files a second one under the node. KillTween
    // drops the node's entry after it, so KillDelayCall, last, finds no entry
    // and the second call lives on.
    tc->DelayCall(node, 5, [&] {
        log.push_back("first");
        tc->DelayCall(node, 0.5f, [&] { log.push_back("second"); });
    });
    // Completing runs the first callback inside this call, so the second call is filed while the
    // kill is still in progress.
    tc->KillAllTweenTrans(node, true);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(HasTweenEntry(node));
    EXPECT_FALSE(HasTweenerEntry(node));
    EXPECT_FLOAT_EQ(node->position().x, 1);  // the move was completed
    // 0.625 seconds, enough for the surviving call's delay of 0.5.
    Frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenControlTest, KillDelayCallAndKillFadeAnfaLeaveTheEntry) {
    Transform* node = Node();
    auto* image = node->gameObject()->AddComponent<engine::Image>();
    tc->DelayCall(node, 0.5f, [&] { log.push_back("killed call"); });
    tc->FadeAnfa(image, 0, 0.5f, [&] { log.push_back("killed fade"); });
    // These kills end the tweens but keep the node's lists, unlike KillTween, which removes the
    // entry.
    tc->KillDelayCall(node, false);
    tc->KillFadeAnfa(node, false);
    EXPECT_EQ(Tweens(node), 1u);
    EXPECT_EQ(Tweeners(node), 1u);
    tc->DelayCall(node, 0.5f, [&] { log.push_back("new call"); });
    EXPECT_EQ(Tweens(node), 1u);  // the killed call made way for the new one
    Frames(64);
    EXPECT_EQ(log, (std::vector<std::string>{"new call"}));
    // The fade was killed before a frame had run and without completing, so the alpha was never
    // touched.
    EXPECT_EQ(image->color().a, 1);
    // Completing: the completion runs inside the kill call.
    tc->FadeAnfa(image, 0, 0.5f, [&] { log.push_back("fade done"); });
    tc->KillFadeAnfa(node, true);
    log.push_back("after kill");
    EXPECT_EQ(image->color().a, 0);
    // The order shows that a completing kill runs the callback before it returns.
    EXPECT_EQ(log, (std::vector<std::string>{"new call", "fade done", "after kill"}));
}

TEST_F(TweenControlTest, SetTimeScaleTransSlowsWhatIsFiledOnly) {
    Transform* node = Node();
    tc->DelayCall(node, 1, [&] { log.push_back("slowed"); });
    tc->MoveLocal(node, {2, 0, 0}, 1);
    // Applied to the tweens in the lists at this moment; the call filed on the next line keeps its
    // normal speed.
    tc->SetTimeScaleTrans(node, 0.5f);
    tc->DelayCall(node, 1, [&] { log.push_back("filed after"); });
    Frames(64);
    EXPECT_EQ(log, (std::vector<std::string>{"filed after"}));
    // One second at half speed is half of the move, so 1 of 2.
    EXPECT_FLOAT_EQ(node->localPosition().x, 1);
    Frames(64);
    EXPECT_EQ(log, (std::vector<std::string>{"filed after", "slowed"}));
    EXPECT_FLOAT_EQ(node->localPosition().x, 2);
    // The engine's time scale stretches delayed calls as well; real-time ones are not.
    engine.time().timeScale = 0.5f;
    // At an engine scale of 0.5 this one-second delay takes 128 frames, while the real-time call
    // below takes 64.
    tc->DelayCall(node, 1, [&] { log.push_back("scaled"); });
    tc->DelayCall(
        node, 1, [&] { log.push_back("real"); }, {}, true);
    Frames(64);
    EXPECT_EQ(log.back(), "real");
    Frames(64);
    EXPECT_EQ(log.back(), "scaled");
}

TEST_F(TweenControlTest, PauseAndPlayByNodeAndInAll) {
    Transform* node = Node();
    tc->DelayCall(node, 0.5f, [&] { ++fired; });
    tc->MoveRect(node, {64, 0, 0}, 1);
    // Pausing by PauseTween reaches the delayed call and not the move, which belongs to the other
    // registry and arrives at 64.
    tc->PauseTween(node);
    Frames(64);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(node->anchoredPosition().x, 64);
    tc->PlayTween(node);
    tc->MoveRect(node, {0, 0, 0}, 1);
    // The mirror case: the move is held at 64 while the resumed call runs out its half second.
    tc->PauseTweener(node);
    Frames(32);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(node->anchoredPosition().x, 64);
    tc->PlayTweener(node);
    tc->DelayCall(node, 0.25f, [&] { ++fired; });
    tc->PauseAll();
    Frames(32);
    EXPECT_EQ(fired, 1);
    tc->PlayAll();
    Frames(16);
    EXPECT_EQ(fired, 2);
    // A quarter of the way from 64 back to 0, with no progress made while all was paused.
    EXPECT_FLOAT_EQ(node->anchoredPosition().x, 48);
}

TEST_F(TweenControlTest, PlayTweenerWithACallbackReplacesTheCompletions) {
    Transform* node = Node();
    tc->MoveRect(node, {10, 0, 0}, 0.5f, [&] { log.push_back("own 1"); });
    tc->Move(node, {0, 3, 0}, 0.5f, [&] { log.push_back("own 2"); });
    Transform* kept = Node("kept");
    tc->MoveRect(kept, {10, 0, 0}, 0.5f, [&] { log.push_back("kept"); });
    tc->PauseTweener(node);
    tc->PauseTweener(kept);
    // The callback is set on each of the node's tweeners, so with two of them it runs twice, and
    // neither of their own completions does.
    tc->PlayTweener(node, [&] { log.push_back("replaced"); });
    tc->PlayTweener(kept);  // no callback: the completion stays
    Frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"replaced", "replaced", "kept"}));
}

TEST_F(TweenControlTest, ClearDicLeavesTweensRunningButOutOfReach) {
    Transform* node = Node();
    tc->DelayCall(node, 0.5f, [&] { ++fired; });
    Tween move = tc->Move(node, {2, 0, 0}, 1);
    // Forgets the tweens without stopping them. The two kills below find no entry, and both tweens
    // run to their end.
    tc->ClearDic();
    EXPECT_EQ(Tweens(node), 0u);
    tc->KillTween(node, false);
    tc->KillTweener(node, false);
    Frames(64);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(node->position().x, 2);
    // Something new filed under the node makes it reachable again.
    Tween pending = tc->DelayCall(node, 1, [&] { ++fired; });
    Tween again = tc->Move(node, {0, 0, 0}, 1);
    // The new call gives the node an entry again; the move is then caught because it targets the
    // node.
    tc->KillTween(node, false);
    EXPECT_FALSE(pending.IsActive());
    EXPECT_FALSE(again.IsActive());
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenControlTest, KillSequenceKillsWhatTargetsTheNodeAndDropsTheEntry) {
    Transform* node = Node();
    Tween jump = tc->Jump(node, {3, 0, 0}, 1, 1, 0.5f, false, [&] { log.push_back("jump"); });
    tc->DelayCall(node, 0.25f, [&] { log.push_back("call"); });
    Transform* empty = Node("empty");
    Tween move = tc->Move(empty, {1, 1, 0}, 0.5f);
    // The move is left running because this registry has no entry for its node, the same condition
    // as for KillTween.
    tc->KillSequence(empty);  // no tweenDic entry: nothing
    tc->KillSequence(node);
    EXPECT_FALSE(jump.IsActive());
    EXPECT_TRUE(move.IsActive());
    EXPECT_FALSE(HasTweenEntry(node));
    Frames(40);
    // The call was no longer listed when it ran, but dropping the entry does not stop it.
    EXPECT_EQ(log, (std::vector<std::string>{"call"}));  // a delayed call has no target
}

TEST_F(TweenControlTest, KillAllCompletesWhenAskedAndEmptiesBothRegistries) {
    Transform* a = Node("a");
    Transform* b = Node("b");
    tc->DelayCall(a, 3, [&] { log.push_back("call"); });
    tc->Move(b, {5, 0, 0}, 3, [&] { log.push_back("move"); });
    tc->KillAll(true);
    // Completions run inside KillAll, in the order in which the tweens were filed.
    EXPECT_EQ(log, (std::vector<std::string>{"call", "move"}));
    EXPECT_FLOAT_EQ(b->position().x, 5);
    EXPECT_EQ(TweenControl::tweenDic().size(), 0u);
    EXPECT_EQ(TweenControl::tweenerDic().size(), 0u);
    tc->DelayCall(a, 3, [&] { log.push_back("never"); });
    tc->KillAll(false);
    // Four seconds, past the delay of three, so a call that had survived would have shown up.
    Frames(256);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenControlTest, ValueToForms) {
    Transform* node = Node();
    float value = 10;
    int updates = 0;
    // This form reads its start from the getter, runs from 10 to 20 and is filed with the delayed
    // calls, so KillTween and PauseTween apply to it.
    tc->ValueTo(
        node, [&] { return value; }, [&](float v) { value = v; }, 20, 0.5f, [&] { ++updates; },
        [&] { log.push_back("getter form"); }, EaseType::OutQuad);
    EXPECT_EQ(Tweens(node), 1u);
    EXPECT_EQ(Tweeners(node), 0u);
    Frames(16);
    EXPECT_FLOAT_EQ(value, 17.5f);  // OutQuad at half way: three quarters
    EXPECT_EQ(updates, 16);
    Frames(16);
    EXPECT_FLOAT_EQ(value, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"getter form"}));

    float other = 0;
    // This form is given both ends, 4 and 8, and is filed with the tweeners; half way on a linear
    // curve it stands at 6.
    tc->ValueTo(
        node, [&](float v) { other = v; }, 4, 8, 0.5f, [&] { log.push_back("setter form"); },
        EaseType::Linear);
    EXPECT_EQ(Tweeners(node), 1u);
    Frames(16);
    EXPECT_FLOAT_EQ(other, 6);
    Frames(16);
    EXPECT_EQ(log.back(), "setter form");
}

TEST_F(TweenControlTest, EaseTypesMapToTheLibraryCurvesOfTheSameName) {
    for (int v = 0; v <= 6; ++v) {
        const auto type = static_cast<EaseType>(v);
        // Compared by name, so the check does not depend on the two enums being numbered alike.
        EXPECT_STREQ(engine::EaseName(ToLibraryEase(type)), EaseTypeName(type));
        EXPECT_NE(std::string(EaseTypeName(type)), "");
    }
    EXPECT_EQ(ToLibraryEase(EaseType::InOutQuad), engine::Ease::InOutQuad);
    // A value outside the enum maps to the library's default instead of failing.
    EXPECT_EQ(ToLibraryEase(static_cast<EaseType>(99)), engine::kDefaultEase);
}

TEST_F(TweenControlTest, TheInstanceIsKeptAcrossScenesAndRemadeWhenDestroyed) {
    engine::GameObject* object = tc->gameObject();
    EXPECT_EQ(object->name(), TweenControl::NAME);
    EXPECT_EQ(TweenControl::GetInstance(), tc);
    engine.LoadScene("next", [](engine::Scene&) {});
    EXPECT_EQ(TweenControl::GetInstance(), tc);

    Transform* node = Node();
    tc->DelayCall(node, 0.5f, [&] { ++fired; });
    // Destroys at once, without waiting for a frame, so the next GetInstance has to cope with the
    // old instance being gone.
    engine.DestroyImmediate(object);
    TweenControl* fresh = TweenControl::GetInstance();
    EXPECT_NE(fresh, nullptr);
    // The registries were emptied along with the old instance, so the pending call can no longer
    // be reached through the node, though it still runs.
    EXPECT_EQ(fresh->GetTween(node).size(), 0u);
    Frames(40);
    EXPECT_EQ(fired, 1);  // the library's tweens are not affected
}

TEST_F(TweenControlTest, DestroyedNodesDoNotCrashAnything) {
    engine::GameObject* bird = engine.CreateObject("bird");
    Transform* node = bird->transform();
    engine::Ref<Transform> ref(node);
    tc->MoveRect(node, {5, 5, 0}, 1, [&] { log.push_back("move"); });
    tc->LocalRotateLoop(node, 90, 0.25f, 1);
    tc->HightLight(bird, 1, 1.2f, 0.2f, true, 1, 1);
    // The reference is captured by value and tested inside: the call has no target, so it outlives
    // the node, and a plain pointer would then point at a destroyed object.
    tc->DelayCall(node, 0.5f, [&, ref] {
        if (ref) log.push_back("alive");
        ++fired;
    });
    // An eighth of a second, so the move is under way when its node is destroyed.
    Frames(8);
    engine.Destroy(bird);
    Frames(64);
    EXPECT_EQ(fired, 1);
    // Neither the move's completion nor the "alive" branch ran: the move ended with its node, and
    // the reference reads as empty.
    EXPECT_TRUE(log.empty());
    // The operations on all tweens come last, to pass over whatever the destroyed node left
    // behind, with completion asked for as well.
    tc->KillAll(true);
    tc->PauseAll();
    tc->PlayAll();
    Frames(8);
}

}  // namespace
}  // namespace game
