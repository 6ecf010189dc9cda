/*
 * Drives a SkeletonAnimator on a headless engine and watches the skeleton view it controls.
 * Callbacks are stored by animation name and looked up when the view's animation state reports a
 * start or a completion, so they also answer to animations the view starts by itself. That works
 * only once the animator listens to the state: at set-up, after one retry in the first frame, or
 * when new data is set through the animator. The tests set animations, step frames and count the
 * calls, then vary the order in which data, view and animator appear or go away.
 */
#include "game/anim/SkeletonAnimator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/services/HeadlessServices.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "tests/LiveHeap.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace game {
namespace {

using engine::SkeletonGraphic;

// Fixture for one bird. Each test must call Build, or make its own animator, before using the
// pointers, which are null until then.
class SkeletonAnimatorTest : public ::testing::Test {
protected:
    // A bird: its view (with or without data) and the animator, on one node
    // or with the view on a child.
    void Build(bool withData, bool viewOnChild = false) {
        engine.LoadScene("Game", [&](engine::Scene& scene) {
            bird = engine.CreateObject("Bird", scene);
            engine::GameObject* viewNode =
                viewOnChild ? engine.CreateObject("Skeleton", bird->transform()) : bird;
            // Here the animator is added while the child has no view yet, so the view can be found
            // only after this call has returned. In the other layout the view is already there.
            if (viewOnChild) animator = bird->AddComponent<SkeletonAnimator>();
            view = viewNode->AddComponent<SkeletonGraphic>();
            if (withData) view->skeletonDataAsset(data);
            view->initialSkinName("bird1");
            if (!viewOnChild) animator = bird->AddComponent<SkeletonAnimator>();
        });
    }
    // Turns seconds into whole frames at 60 a second, rounding to the nearest: 1.5 becomes 90
    // frames.
    void Seconds(float s) { engine.StepFrames(static_cast<int>(std::lround(s * 60))); }
    const engine::TrackEntry* Playing() const { return view->animationState()->GetCurrent(0); }
    const engine::Slot& Body() const { return *view->skeleton()->FindSlot("body"); }

    // Must stay above the engine, which is built from these services: members are constructed in
    // order and destroyed in reverse, so the services outlive it.
    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
    std::shared_ptr<engine::SkeletonData> data = skeleton_test::MakeBirdData();
    engine::GameObject* bird = nullptr;
    SkeletonGraphic* view = nullptr;
    SkeletonAnimator* animator = nullptr;
};

TEST_F(SkeletonAnimatorTest, ACompletionRunsUntilTheNameIsSetAgain) {
    Build(true);
    int done = 0;
    animator->SetAnimation(
        "fly1", false, [&] { ++done; }, nullptr);
    Seconds(1);
    EXPECT_EQ(done, 1);
    // Set again by name, the new callback replaces the old one; other names keep theirs.
    int other = 0;
    animator->SetAnimation(
        "idle1", false, [&] { ++other; }, nullptr);
    animator->SetAnimation(
        "fly1", false, [&] { done += 10; }, nullptr);
    Seconds(1);
    // 1 + 10: the old fly1 callback would have made it 12. The idle1 callback has not run, as fly1
    // took its place before it could complete.
    EXPECT_EQ(done, 11);
    // Goes past the animator straight to the state, and the callback stored earlier for idle1
    // still runs.
    view->animationState()->SetAnimation(0, "idle1", false);
    Seconds(1.5f);
    EXPECT_EQ(other, 1);
    animator->SetAnimation("fly1", false, nullptr, nullptr);
    Seconds(1);
    EXPECT_EQ(done, 11);
    // Setting null callbacks silences fly1 but keeps its entry, so both names still count.
    EXPECT_EQ(animator->storedNames(), 2u);
}

// A pooled bird plays some of its animations for the first time only in a
// late level: their callbacks find the room made when it was set up, so the
// heap does not grow from level to level as more birds come into play.
TEST_F(SkeletonAnimatorTest, FirstPlaysOfItsAnimationsLeaveTheHeapAsItWas) {
    if (!perch_test::LiveHeapCounted()) GTEST_SKIP() << "the sanitizer's allocator counts the heap";
    Build(true);
    engine.StepFrames(1);
    animator->SetAnimation("idle1", true);  // the view's first entry
    engine.StepFrames(1);
    int done = 0;
    // Measured only after a frame and a first animation, so that what the view allocates for its
    // first entry is already in the baseline.
    const long long before = perch_test::LiveHeapBytes();
    for (const engine::Animation& a : data->animations()) {
        animator->SetAnimation(
            a.name, false, [&done] { ++done; }, [&done] { ++done; });
        engine.StepFrames(1);
    }
    animator->SetAnimation(
        "bird2", "fly1", false, [&done] { ++done; }, nullptr, true);
    Seconds(1);
    EXPECT_LE(perch_test::LiveHeapBytes(), before);
    // The skin form reuses the fly1 entry made in the loop, so there is one entry for each
    // animation and no more.
    EXPECT_EQ(animator->storedNames(), data->animations().size());
    EXPECT_GT(done, 0);
}

TEST_F(SkeletonAnimatorTest, ALoopRunsItsCompletionOncePerLoop) {
    Build(true);
    int loops = 0;
    animator->SetAnimation("idle1", true, [&] { ++loops; });
    Seconds(3.5f);
    // One pass of idle1 lasts a second, so completions fall at 1, 2 and 3 s; the next second adds
    // the one at 4 s.
    EXPECT_EQ(loops, 3);
    Seconds(1);
    EXPECT_EQ(loops, 4);
}

TEST_F(SkeletonAnimatorTest, TakeOffChainsIntoTheFlightFromItsOwnCompletion) {
    Build(true);
    std::vector<std::string> steps;
    animator->SetAnimation(
        "bird2", "fly1", false,
        [&] {
            steps.push_back("took off");
            // Replaces the running name's entries from inside its own dispatch.
            animator->SetAnimation("bird2", "fly1", false, nullptr, nullptr, true);
            // The captures are still used here, after the stored fly1 callback has been replaced,
            // so the dispatch must keep the running function alive until it returns.
            animator->SetAnimation(
                "bird2", "idle1", true, nullptr, [&] { steps.push_back("idle"); }, false);
        },
        nullptr, true);
    // The skin is applied within the call itself: no frame has been stepped yet.
    EXPECT_EQ(Body().attachment->sprite, "body_blue");
    EXPECT_EQ(Body().color, skeleton_test::kBlue);
    Seconds(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"took off", "idle"}));
    EXPECT_EQ(Playing()->animationName(), "idle1");
    // The entry stays and holds an empty function, so a caller has to test both the pointer and
    // the function before calling it.
    ASSERT_NE(animator->endCallback("fly1"), nullptr);
    EXPECT_FALSE(*animator->endCallback("fly1"));
}

TEST_F(SkeletonAnimatorTest, StartCallbacksRunForEveryStartOfTheirName) {
    Build(true);
    int starts = 0;
    animator->SetAnimation("idle1", true, nullptr, [&] { ++starts; });
    engine.StepFrames(1);
    EXPECT_EQ(starts, 1);
    Seconds(2);  // loops are not starts
    EXPECT_EQ(starts, 1);
    // Rebuilt by the view itself with idle1 as its first animation: the stored
    // callback still answers to the name.
    view->startingAnimation("idle1");
    animator->SetSkeletonDataAsset(data);
    engine.StepFrames(1);
    EXPECT_EQ(starts, 2);
    animator->SetAnimation(
        "bird1", "idle1", true, nullptr, [&] { starts += 10; }, false);
    engine.StepFrames(1);
    // 2 + 10: the replaced callback did not run as well, which would have given 13.
    EXPECT_EQ(starts, 12);
}

TEST_F(SkeletonAnimatorTest, SkinChangesKeepTheAnimationGoing) {
    Build(true);
    EXPECT_EQ(Body().attachment->sprite, "body_red");
    animator->SetAnimation("idle1", true);
    Seconds(0.5f);
    const engine::TrackEntry* entry = Playing();
    animator->ChangeSkin("bird2");
    EXPECT_EQ(Body().attachment->sprite, "body_blue");
    animator->SetSkin("bird1");
    EXPECT_EQ(Body().color, skeleton_test::kRed);
    engine.StepFrames(1);
    // The same entry with its time past 0.5 shows that neither skin call restarted the animation;
    // a restart would begin again near 0.
    EXPECT_EQ(Playing(), entry);
    EXPECT_GT(entry->trackTime(), 0.5);
}

TEST_F(SkeletonAnimatorTest, AViewOnAChildIsFoundAndDriven) {
    Build(true, true);
    EXPECT_EQ(animator->thisSkeletonControl(), view);
    // The rect is that of the animator's own node, even when the view sits on a child.
    EXPECT_EQ(animator->thisRect(), bird->transform());
    int done = 0;
    animator->SetAnimation("flap", false, [&] { ++done; });
    Seconds(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Playing()->animationName(), "flap");
}

TEST_F(SkeletonAnimatorTest, AnAnimatorRemovedFromAPlayingViewRunsNothingMore) {
    Build(true);
    int done = 0, starts = 0;
    animator->onEventAction = [&](const engine::EventData&) { ++done; };
    animator->SetAnimation(
        "idle1", true, [&] { ++done; }, [&] { ++starts; });
    engine.StepFrames(1);
    EXPECT_EQ(starts, 1);
    // The view outlives the animator here, so the animator must take its listeners off the state
    // when it goes; otherwise the state would call into a destroyed object.
    engine.Destroy(animator);
    engine.StepFrames(1);
    ASSERT_EQ(bird->GetComponent<SkeletonAnimator>(), nullptr);
    view->animationState()->SetAnimation(0, "flap", true);
    Seconds(2.5f);  // the view loops on, with starts, completions and events
    EXPECT_EQ(Playing()->animationName(), "flap");
    EXPECT_EQ(starts, 1);
    // Counts both completions and user events. It was still 0 at removal, because idle1 had run
    // for only a frame, far short of its one-second pass.
    EXPECT_EQ(done, 0);
}

TEST_F(SkeletonAnimatorTest, WithoutAViewEveryCallSaysNullSkeleton) {
    engine.LoadScene("Game", [&](engine::Scene& scene) {
        animator = engine.CreateObject("Bird", scene)->AddComponent<SkeletonAnimator>();
    });
    engine.StepFrames(2);
    animator->SetAnimation(
        "fly1", false, [] {}, nullptr);
    animator->SetAnimation("idle1", true, nullptr, nullptr);
    EXPECT_EQ(services.log.Count("null skeleton"), 2u);
    // The skin form does not crash either; it reports the same way.
    animator->SetAnimation(
        "bird1", "fly1", false, [] {}, nullptr, true);
    EXPECT_EQ(services.log.Count("null skeleton"), 3u);
    // Callbacks passed while there is no view are dropped, not kept for a view that might come
    // later.
    EXPECT_EQ(animator->storedNames(), 0u);
    EXPECT_FALSE(services.log.Contains("add fail!!"));  // nothing to attach to: no retry
}

TEST_F(SkeletonAnimatorTest, AStateThatComesTooLateMeansNoCallbacks) {
    Build(false);
    EXPECT_FALSE(animator->listening());
    engine.StepFrames(1);
    EXPECT_EQ(services.log.Count("add fail!!"), 1u);
    engine.StepFrames(5);
    EXPECT_EQ(services.log.Count("add fail!!"), 1u);  // one retry only

    // The single retry is spent by now. Giving the data to the view directly makes the animation
    // play, but the animator is not told of the new state, so neither callback runs.
    view->skeletonDataAsset(data);
    view->Initialize(false);
    int done = 0;
    animator->SetAnimation(
        "fly1", false, [&] { ++done; }, [&] { ++done; });
    Seconds(1);
    EXPECT_EQ(Playing()->animationName(), "fly1");
    EXPECT_EQ(done, 0);
}

TEST_F(SkeletonAnimatorTest, AStateReadyByTheEndOfTheFirstFrameIsListenedTo) {
    Build(false);
    // The same two calls as in the late case, but made before the first frame, so the retry in
    // that frame finds a state and attaches.
    view->skeletonDataAsset(data);
    view->Initialize(false);
    engine.StepFrames(1);
    EXPECT_TRUE(animator->listening());
    EXPECT_FALSE(services.log.Contains("add fail!!"));
    int done = 0;
    animator->SetAnimation("fly1", false, [&] { ++done; });
    Seconds(1);
    EXPECT_EQ(done, 1);
}

TEST_F(SkeletonAnimatorTest, NewDataDuringTheWaitIsListenedToOnce) {
    Build(false);
    animator->SetSkeletonDataAsset(data);  // attaches at once; the pending retry must not again
    engine.StepFrames(1);
    int done = 0;
    animator->SetAnimation("idle1", true, [&] { ++done; });
    Seconds(2.5f);
    // Two passes end within 2.5 s. Listening twice to the same state would count each of them
    // twice and give 4.
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(services.log.Contains("add fail!!"));
}

TEST_F(SkeletonAnimatorTest, ACloneListensToItsOwnViewWithNoCallbacksOfTheTemplate) {
    Build(true);
    int templateDone = 0, cloneDone = 0;
    animator->SetAnimation("idle1", true, [&] { ++templateDone; });
    engine::GameObject* copy = engine.Instantiate(*bird);
    auto* copied = copy->GetComponent<SkeletonAnimator>();
    EXPECT_EQ(copied->thisSkeletonControl(), copy->GetComponent<SkeletonGraphic>());
    // Stored callbacks are not carried over to the copy, since they capture what belongs to the
    // template's user.
    EXPECT_EQ(copied->storedNames(), 0u);
    copied->SetAnimation("fly1", false, [&] { ++cloneDone; });
    Seconds(1.5f);
    EXPECT_EQ(cloneDone, 1);
    // In 1.5 s the template's idle1 ends one pass, at 1 s. Each count stays at 1, so neither
    // animator answers for the other's view.
    EXPECT_EQ(templateDone, 1);
}

TEST_F(SkeletonAnimatorTest, UserEventsReachTheEventAction) {
    Build(true);
    std::vector<std::string> events;
    animator->onEventAction = [&](const engine::EventData& e) { events.push_back(e.name); };
    animator->SetAnimation("flap", true);
    Seconds(1.1f);
    // The pair repeats with each pass of the loop, and time runs out after the first event of the
    // third pass.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "end", "down", "end", "down"}));
    animator->RemoveCallBack("flap", nullptr);
    // After this call with a null callback the name is still stored, so a non-null endCallback
    // does not mean there is something to run.
    EXPECT_NE(animator->endCallback("flap"), nullptr);
}

}  // namespace
}  // namespace game
