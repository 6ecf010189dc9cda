/*
 * Drives animation tracks by hand and checks what they report and how they pose a skeleton. The
 * fixture's listeners write starts, completions and named events into one list, so tests can
 * compare order as well as counts. SetAnimation chooses what plays, Update moves time and raises
 * the reports, and Apply then writes the pose to the bones and slots. A pose is therefore read
 * after an Update followed by an Apply.
 */
#include "engine/skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/MemoryLog.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/LiveHeap.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace engine {
namespace {

// Members are built in the order declared, so the log and the data must stay above the skeleton
// and the state that use them. The listeners capture this fixture and append to its list whenever
// Update reports.
class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.start().AddListener(
            [this](const TrackEntry& e) { heard.push_back("start " + e.animationName()); });
        state.complete().AddListener(
            [this](const TrackEntry& e) { heard.push_back("complete " + e.animationName()); });
        state.event().AddListener([this](const TrackEntry&, const EventData& ev) {
            heard.push_back(ev.name);
            if (ev.name == "blink") {
                EXPECT_EQ(ev.intValue, 7);
            }
        });
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), what));
    }
    // Steps of a sixtieth of a second, so 60 frames make about one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) state.Update(1.0f / 60.0f);
    }

    MemoryLog log;
    std::shared_ptr<SkeletonData> data = skeleton_test::MakeBirdData();
    Skeleton skeleton{data, &log};
    AnimationState state{data, &log};
    std::vector<std::string> heard;
};

TEST_F(AnimationStateTest, ALoopCompletesOncePerPassAtFrameSteps) {
    state.SetAnimation(0, "idle1", true);
    EXPECT_TRUE(heard.empty());  // reported from the update, not from the call
    Frames(200);                 // 3.33 passes
    EXPECT_EQ(Count("start idle1"), 1);
    EXPECT_EQ(Count("complete idle1"), 3);
    EXPECT_EQ(Count("blink"), 3);  // at 0.5, 1.5 and 2.5
    EXPECT_EQ(heard.size(), 1u + 3 + 3);
    EXPECT_EQ(heard[0], "start idle1");
    EXPECT_EQ(heard[1], "blink");
    EXPECT_EQ(heard[2], "complete idle1");
}

TEST_F(AnimationStateTest, ALongFrameReportsEveryPassInOrder) {
    state.SetAnimation(0, "idle1", true);
    // Passes end at 1 and 2 seconds and blinks fall at 0.5, 1.5 and 2.5, which leaves 0.6 seconds
    // into the third pass.
    state.Update(2.6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"start idle1", "blink", "complete idle1", "blink",
                                               "complete idle1", "blink"}));
    EXPECT_NEAR(state.GetCurrent(0)->animationTime(), 0.6f, 1e-5);
}

// A stalled frame reports many passes at once; the room it took for them is
// given back, so a bird's state does not keep the largest frame's room.
TEST_F(AnimationStateTest, AStalledFrameGivesBackTheRoomItsReportsTook) {
    if (!perch_test::LiveHeapCounted()) GTEST_SKIP() << "the sanitizer's allocator counts the heap";
    // Reserved before measuring, so that growth of this list is not counted as memory held by the
    // state.
    heard.reserve(1000);
    state.SetAnimation(0, "idle1", true);
    // Lets the start be reported and the state settle before the heap is measured.
    Frames(2);
    const long long before = perch_test::LiveHeapBytes();
    state.Update(40.5f);  // 40 passes, each with its blink
    EXPECT_EQ(Count("complete idle1"), 40);
    // Ordinary frames after the stall, before the heap is measured again.
    Frames(2);
    EXPECT_LE(perch_test::LiveHeapBytes(), before);
}

TEST_F(AnimationStateTest, OnceCompletesOnceAndHoldsItsLastPose) {
    state.SetAnimation(0, "flap", false);
    state.Update(0);  // events at the very start fire on the first update
    EXPECT_EQ(heard, (std::vector<std::string>{"start flap", "down"}));
    // A second is twice the length of "flap", yet it completes once. The event at 0.5 sits exactly
    // on the end and is still reported, ahead of the completion.
    Frames(60);
    EXPECT_EQ(heard, (std::vector<std::string>{"start flap", "down", "end", "complete flap"}));

    state.SetAnimation(0, "fly1", false);
    state.Update(0.1f);
    state.Apply(skeleton);
    // At 0.1 seconds the next key, at 0.25, has not been reached; a blended key would already have
    // moved above 1.
    EXPECT_EQ(skeleton.FindBone("wing")->scaleX, 1);  // stepped key holds until the next
    state.Update(2.0f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("body")->y, 20);
    // The translation is added to the setup position: x stays 10 + 0, while y becomes 0 + 20.
    EXPECT_FLOAT_EQ(skeleton.FindBone("body")->x, 10);
    EXPECT_FLOAT_EQ(skeleton.FindBone("wing")->scaleX, 2);
    EXPECT_FLOAT_EQ(skeleton.FindBone("wing")->scaleY, 0.5f);
    EXPECT_EQ(Count("complete fly1"), 1);
}

TEST_F(AnimationStateTest, AListenerMayReplaceTheTrackAndTheOldEntryFallsSilent) {
    // Replaces the track from inside Update, while passes of the old entry are still to be
    // reported. The remaining 1.4 passes must stay silent.
    state.complete().AddListener([this](const TrackEntry& e) {
        if (e.animationName() == "flap") state.SetAnimation(0, "idle1", true);
    });
    state.SetAnimation(0, "flap", true);
    state.Update(1.2f);  // 2.4 passes of flap, replaced at the end of the first
    // The new animation is already current, but its start is not heard until the next Update.
    EXPECT_EQ(heard, (std::vector<std::string>{"start flap", "down", "end", "complete flap"}));
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle1");
    state.Update(0.1f);
    EXPECT_EQ(heard.back(), "start idle1");
}

TEST_F(AnimationStateTest, ApplyPosesBonesAndRestoresSlotsTheLastAnimationKeyed) {
    state.SetAnimation(0, "flap", true);
    state.Update(0.3f);
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.FindSlot("wing")->attachment->sprite, "wing_up");
    // Red falls from 1 to 0 over 0.5 seconds, so at 0.3 it is 1 - 0.3 / 0.5 = 0.4. The wing image
    // changed at 0.25.
    EXPECT_NEAR(skeleton.FindSlot("body")->color.r, 0.4f, 1e-5);

    state.SetAnimation(0, "idle1", true);
    state.Update(0.25f);
    state.Apply(skeleton);
    // Halfway to the key of 30 degrees at 0.5 seconds. This animation keys neither slot, so the
    // image and colour left by "flap" must return to their setup values.
    EXPECT_FLOAT_EQ(skeleton.FindBone("wing")->rotation, 15);
    EXPECT_EQ(skeleton.FindSlot("wing")->attachment->sprite, "wing_down");
    EXPECT_EQ(skeleton.FindSlot("body")->color, (Color{1, 1, 1, 1}));

    // With no track left, Apply must still undo the rotation written before.
    state.ClearTracks();
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("wing")->rotation, 0);
}

TEST_F(AnimationStateTest, UnknownNamesAndBadTimesChangeNothing) {
    state.SetAnimation(0, "idle1", true);
    // A refused request returns null, logs the reason and leaves the current entry playing.
    EXPECT_EQ(state.SetAnimation(0, "idle3", true), nullptr);
    EXPECT_EQ(state.SetAnimation(9, "idle1", true), nullptr);
    EXPECT_TRUE(log.Contains("no animation named \"idle3\""));
    EXPECT_TRUE(log.Contains("no track 9"));
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle1");
    // Neither a NaN nor a negative step may move the track time, which would otherwise be spoiled
    // for later updates.
    state.Update(std::nanf(""));
    state.Update(-5);
    EXPECT_EQ(state.GetCurrent(0)->trackTime(), 0);
    // The step is scaled: 0.25 * 2 = 0.5, which lands exactly on the blink and reports it once.
    state.timeScale = 2;
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(static_cast<float>(state.GetCurrent(0)->trackTime()), 0.5f);
    EXPECT_EQ(Count("blink"), 1);
}

}  // namespace
}  // namespace engine
