// The backgrounds' moving layers: sprites drift, wrap around their area and
// twinkle; the scene gives every background its own layer and shows the one
// of the background in use; the bottom bar keeps its shown buttons centred.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/GameFixture.h"
#include "game/art/SpriteNames.h"
#include "game/core/AnimBGController.h"
#include "game/ui/BackgroundMotion.h"

namespace {

using perch_test::GameFixture;

// The layer is advanced by hand with chosen times, so the expected places can be worked out
// exactly. The area is 1000 wide and centred on x 0, so its right edge is at 500 and a sprite
// wraps once it is more than the margin of 100 beyond that.
TEST(BackgroundMotion, DriftsWrapsAroundItsAreaAndTwinkles) {
    GameFixture game;
    game.Load();
    engine::Engine& e = game.engine();
    engine::GameObject* host = e.CreateObject("Layer", e.Find(game::paths::kCanvas)->transform());
    auto* motion = host->AddComponent<game::BackgroundMotion>();
    motion->area = {1000, 800};
    motion->margin = 100;
    engine::GameObject* cloud = e.CreateObject("Cloud", host->transform());
    auto* img = cloud->AddComponent<engine::Image>();
    motion->Add({.object = cloud, .velocity = {100, 0}}, {500, 0});
    engine::GameObject* star = e.CreateObject("Star", host->transform());
    auto* starImg = star->AddComponent<engine::Image>();
    motion->Add({.object = star, .velocity = {}, .frequency = 1, .twinkle = 0.8f}, {0, 300});

    motion->Advance(0.5f);
    // 500 plus half a second at 100 a second is 550: beyond the area's edge but still inside the
    // margin, so no wrap yet.
    EXPECT_FLOAT_EQ(cloud->transform()->localPosition().x, 550);
    // Past the right edge and its margin (600): back in from the left.
    motion->Advance(1.0f);
    // Another second would reach 650. The wrap takes off the full span of 1000 + 2 * 100 = 1200,
    // which gives -550, so the 50 units of overshoot are kept.
    EXPECT_NEAR(cloud->transform()->localPosition().x, -550, 1e-3f);
    EXPECT_FLOAT_EQ(img->color().a, 1);
    // A star stays put and dims between full and a fifth.
    EXPECT_FLOAT_EQ(star->transform()->localPosition().y, 300);
    float lo = 1, hi = 0;
    // 40 steps of 0.025 make one second, a full twinkle at frequency 1, so both the dimmest and
    // the brightest moment fall among the samples. The dimmest is 1 - 0.8 = 0.2.
    for (int i = 0; i < 40; ++i) {
        motion->Advance(0.025f);
        lo = std::min(lo, starImg->color().a);
        hi = std::max(hi, starImg->color().a);
    }
    EXPECT_NEAR(lo, 0.2f, 0.02f);
    EXPECT_NEAR(hi, 1.0f, 0.02f);
    // A destroyed sprite is skipped.
    e.Destroy(cloud);
    game.Frames(2);
    motion->Advance(1.0f);
}

// Index 5 is the background of a fresh start and needs nothing stored; index 2 has to come from
// the store.
TEST(BackgroundMotion, EveryBackgroundHasItsLayerAndTheOneInUseShows) {
    for (int chosen : {5, 2}) {
        GameFixture game;
        if (chosen != 5) {
            game.prefs().SetString("BackGround_006", "bought");
            // Keys count from one and layers from zero: index 2 is "BackGround_003". It is stored
            // before Load, so the scene comes up with that choice.
            game.prefs().SetString("BackGround_00" + std::to_string(chosen + 1), "selected");
        }
        game.Load();
        game.Frames(2);
        const auto& layers = game::AnimBGController::Instance()->lstAnimBG;
        ASSERT_EQ(layers.size(), game::sprites::kBackgrounds.size());
        for (size_t i = 0; i < layers.size(); ++i) {
            ASSERT_TRUE(layers[i]) << i;
            EXPECT_EQ(layers[i]->activeSelf(), int(i) == chosen) << i;
            EXPECT_GT(layers[i]->transform()->childCount(), 0) << i;
            EXPECT_NE(layers[i]->GetComponent<game::BackgroundMotion>(), nullptr) << i;
        }
        // Something in the shown layer moves.
        engine::Transform* first = layers[size_t(chosen)]->transform()->GetChild(0);
        const engine::Vec3 before = first->localPosition();
        game.Seconds(1);
        const engine::Vec3 after = first->localPosition();
        // Adding both axes lets a layer pass whichever way its first sprite drifts.
        EXPECT_GT(std::fabs(after.x - before.x) + std::fabs(after.y - before.y), 1) << chosen;
    }
}

TEST(BottomBar, ShownButtonsStandInACentredRow) {
    GameFixture game;
    game.Start();
    // Takes the middle between the leftmost and rightmost shown buttons. Hidden ones are skipped,
    // since a place they still hold is no part of the row.
    auto rowCentre = [&] {
        float lo = 1e9f, hi = -1e9f;
        int shown = 0;
        for (const char* path :
             {game::paths::kBtnUndo, game::paths::kBtnAddStack, game::paths::kBtnRemoveFog,
              game::paths::kBtnReset, game::paths::kBtnSkip}) {
            engine::GameObject* b = game.engine().Find(path);
            if (!b->activeInHierarchy()) continue;
            ++shown;
            lo = std::min(lo, b->transform()->localPosition().x);
            hi = std::max(hi, b->transform()->localPosition().x);
        }
        return std::pair{shown, (lo + hi) / 2};
    };
    const auto [shown, centre] = rowCentre();
    EXPECT_EQ(shown, 4);
    EXPECT_NEAR(centre, 0, 1);
    game.engine().Find(game::paths::kBtnRemoveFog)->SetActive(true);
    // The bar needs a frame to lay the row out again for five buttons.
    game.Frames(1);
    const auto [shownFog, centreFog] = rowCentre();
    EXPECT_EQ(shownFog, 5);
    EXPECT_NEAR(centreFog, 0, 1);
    // With five shown, the fog button is the third, so it stands on the centre itself.
    EXPECT_NEAR(game.engine().Find(game::paths::kBtnRemoveFog)->transform()->localPosition().x, 0,
                1);
}

}  // namespace
