/*
 * Checks where bones end up in the world, which images and colours a skin shows, and how faulty
 * data is handled. Each test builds a skeleton from the shared bird data, changes bones, skins or
 * slots, and reads back transforms or the list that Drawn collects. Changes to bones need
 * UpdateWorldTransform before world positions follow, while a skin switch shows in the next draw.
 */
#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/MemoryLog.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace engine {
namespace {

using skeleton_test::kBlue;
using skeleton_test::kRed;
using skeleton_test::MakeBirdData;

void ExpectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
}

// Lists sprites in the order ForEachDrawn visits them. Colours are appended, so a caller reusing
// its vector must clear it first.
std::vector<std::string> Drawn(const Skeleton& s, std::vector<Color>* colors = nullptr) {
    std::vector<std::string> sprites;
    s.ForEachDrawn([&](const Slot&, const Attachment& a, const BoneWorld&, Color c) {
        sprites.push_back(a.sprite);
        if (colors) colors->push_back(c);
    });
    return sprites;
}

TEST(Skeleton, WorldTransformsFollowTheHierarchy) {
    Skeleton s(MakeBirdData());
    const BoneWorld& wing = s.FindBone("wing")->world;
    // The body stands at (10, 0). Its quarter turn takes the wing's offset (5, 0) to (0, 5),
    // giving (10, 5).
    ExpectNear({wing.x, wing.y}, {10, 5});  // body turned a quarter carries the wing up
    ExpectNear(wing.Apply({1, 0}), {10, 6});

    // The wing image is 4 by 2, so its first corner is (-2, -1) from the centre; the quarter turn
    // makes that (1, -2), hence (11, 3). The others follow anticlockwise.
    const auto corners = AttachmentCorners(wing, *s.FindSlot("wing")->attachment);
    ExpectNear(corners[0], {11, 3});
    ExpectNear(corners[1], {11, 7});
    ExpectNear(corners[2], {9, 7});
    ExpectNear(corners[3], {9, 3});

    s.scaleX = -1;  // mirrored, as a bird flying the other way
    // Unturned, the wing lies at 10 + 5 = 15, and the mirror makes it -15.
    s.FindBone("body")->rotation = 0;
    s.UpdateWorldTransform();
    ExpectNear({s.FindBone("wing")->world.x, s.FindBone("wing")->world.y}, {-15, 0});
}

TEST(Skeleton, ASkinSwitchChangesAttachmentsAndColours) {
    MemoryLog log;
    Skeleton s(MakeBirdData(), &log);
    EXPECT_EQ(Drawn(s), (std::vector<std::string>{"wing_down"}));  // no skin: only the default's

    ASSERT_TRUE(s.SetSkin("bird1"));
    s.SetSlotsToSetupPose();
    std::vector<Color> colors;
    EXPECT_EQ(Drawn(s, &colors), (std::vector<std::string>{"body_red", "wing_down"}));
    EXPECT_EQ(colors[0], kRed);
    EXPECT_EQ(colors[1], (Color{1, 1, 1, 1}));

    ASSERT_TRUE(s.SetSkin("bird2"));  // takes effect at once for what is shown
    colors.clear();
    s.color = {1, 1, 1, 0.5f};
    EXPECT_EQ(Drawn(s, &colors), (std::vector<std::string>{"body_blue", "wing_down"}));
    // The slot's blue is multiplied by the skeleton's colour, so the half alpha carries through.
    EXPECT_EQ(colors[0], (Color{0, 0, 1, 0.5f}));

    EXPECT_FALSE(s.SetSkin("bird9"));
    EXPECT_EQ(s.skin()->name(), "bird2");
    EXPECT_TRUE(log.Contains("no skin named \"bird9\""));

    EXPECT_TRUE(s.SetAttachment("wing", "wing_up"));
    EXPECT_EQ(s.FindSlot("wing")->attachment->sprite, "wing_up");
    // An unknown attachment name empties the slot, whereas an unknown skin name above left the old
    // skin in place.
    EXPECT_FALSE(s.SetAttachment("wing", "wing_sideways"));
    EXPECT_EQ(s.FindSlot("wing")->attachment, nullptr);
    s.SetSlotsToSetupPose();
    EXPECT_EQ(s.FindSlot("wing")->attachment->sprite, "wing_down");
    EXPECT_EQ(s.FindSlot("body")->color, kBlue);
}

TEST(SkeletonData, ValidateNamesEveryProblemAndTheSkeletonStillStands) {
    EXPECT_EQ(MakeBirdData()->Validate(), "");
    auto data = MakeBirdData();
    // The bird has bones 0 to 2 and this becomes 3, so parent 7 does not exist.
    data->AddBone({.name = "loop", .parent = 7});
    const int ghost = data->AddSlot({.name = "ghost", .bone = 42, .attachment = "shade"});
    data->AddSkin("bird1");
    data->AddSkin("ghostly").SetAttachment(ghost, {.name = "shade", .sprite = "shade"});
    data->AddAnimation("broken", -1).Rotate(99, {{0, 1}});
    const std::string problems = data->Validate();
    for (const char* expected :
         {"bone \"loop\": parent 7", "slot \"ghost\": bone 42", "skin \"bird1\" is defined twice",
          "animation \"broken\": duration -1", "keys bone 99"})
        EXPECT_NE(problems.find(expected), std::string::npos) << expected << "\n" << problems;

    Skeleton s(data);  // poses what it can, draws nothing on a missing bone
    ASSERT_TRUE(s.SetSkin("ghostly"));
    s.SetSlotsToSetupPose();
    s.UpdateWorldTransform();
    ASSERT_NE(s.FindSlot("ghost")->attachment, nullptr);
    // The bone index 42 is out of range and is kept as -1. The attachment is set all the same, so
    // it is the missing bone that keeps the ghost out of the drawn list.
    EXPECT_EQ(s.FindSlot("ghost")->bone, -1);
    EXPECT_EQ(Drawn(s), (std::vector<std::string>{"wing_down"}));
    // Null data gives a skeleton without bones instead of a crash.
    EXPECT_EQ(Skeleton(nullptr).bones().size(), 0u);
}

}  // namespace
}  // namespace engine
