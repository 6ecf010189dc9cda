// The remove-fog power-up: its button states, the advert and free paths, the
// wind and the fog flying off, and the level after it.
#include "game/modes/FogMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/modes/Tutorial.h"
#include "game/services/AdManager.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::LevelJson;

constexpr int kFogLevel = 9;  // a fog level without the first fog level's gift and tutorial

// Four mixed branches (their lower birds under fog), two empty.
const std::string kBoard = LevelJson(6, {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2});

game::FogMode& Fog() {
    return *game::FogMode::Instance();
}

// A fog level, set up, with the remote switch for help adverts as given.
void StartFogLevel(GameFixture& game, bool adsHint) {
    game.SetLevel(kFogLevel, kBoard);
    game.Start();
    game.gm()._adsHint = adsHint;
}

struct ButtonLook {
    std::string label;
    bool ads;
    bool pressable;
    bool operator==(const ButtonLook&) const = default;
};

ButtonLook Look() {
    game::FogMode& f = Fog();
    return {f.txtNumRemoveFog->text(), f.imgAdsFog->gameObject()->activeSelf(),
            f.btnRemoveFog->interactable()};
}

std::vector<game::Bird*> Fogged(GameFixture& game) {
    std::vector<game::Bird*> out;
    for (game::Stack* s : game.gm().LstStack())
        for (game::Bird* b : s->lstCurBird)
            if (b->Fog()->activeSelf()) out.push_back(b);
    return out;
}

TEST(FogModeTest, OnlyFogLevelsShowTheButtonAndTheFirstOneGivesARemoval) {
    struct Case {
        int level;
        bool shown;
        int stock;
    };
    for (const Case c :
         {Case{3, false, 0}, Case{4, true, 1}, Case{9, true, 0}, Case{14, true, 0}}) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        GameFixture game(AtLevel(c.level));
        game.SetLevel(c.level, kBoard);
        game.Start();
        EXPECT_EQ(Fog().btnRemoveFog->gameObject()->activeInHierarchy(), c.shown);
        EXPECT_EQ(Fog().numRemoveFog, c.stock);
        EXPECT_EQ(Fog().txtNumRemoveFog->text(), std::to_string(c.stock));
        EXPECT_EQ(Fog().imgAdsFog->gameObject()->activeSelf(), c.stock == 0);
        EXPECT_EQ(game.gm().modePlay == game::ModePlay::Fog, c.shown);
        EXPECT_EQ(Fogged(game).size(), c.shown ? 12u : 0u);
    }
}

TEST(FogModeTest, AdvertPathPaysOneRemovalThenTheButtonIsSpent) {
    GameFixture game(AtLevel(kFogLevel));
    StartFogLevel(game, true);
    game::AdManager& ads = *game::AdManager::instance;
    EXPECT_EQ(Look(), (ButtonLook{"0", true, true}));  // the advert offer
    game.Tap(*Fog().btnRemoveFog);
    EXPECT_TRUE(ads.removeFog);
    EXPECT_EQ(ads.videoRequests(), 1);
    EXPECT_EQ(game.gm().modePlay, game::ModePlay::Fog);
    EXPECT_EQ(Fogged(game).size(), 12u);
    EXPECT_EQ(game.Events().back(), "hint_level10");
    // The video plays to its end and pays: one removal in stock.
    game.Frames(1);
    ASSERT_EQ(game.services().ads.status().video, engine::sdk::AdVideoState::Playing);
    game.Seconds(game.services().ads.options().videoSeconds + 0.1f);
    ASSERT_TRUE(game.services().ads.CloseVideo());
    game.Frames(1);
    EXPECT_FALSE(ads.removeFog);
    EXPECT_TRUE(Fog().usedRemoveFog);
    EXPECT_EQ(Look(), (ButtonLook{"1", false, true}));
    game.Tap(*Fog().btnRemoveFog);
    EXPECT_EQ(game.gm().modePlay, game::ModePlay::Classic);
    EXPECT_EQ(Look(), (ButtonLook{"0", true, false}));  // spent for the level
    EXPECT_EQ(ads.videoRequests(), 1);
    game.Seconds(2.1f);
    EXPECT_TRUE(Fogged(game).empty());
    // The next fog level offers the advert again.
    game.SetLevel(kFogLevel + 5, kBoard);
    game.gm().txtLevelCheat->text(std::to_string(kFogLevel + 6));
    game.gm().CheatLevel();
    EXPECT_EQ(Look(), (ButtonLook{"0", true, true}));
}

TEST(FogModeTest, WithTheAdvertSwitchOffTheRemovalIsFreeAndTheOfferStays) {
    GameFixture game(AtLevel(kFogLevel));
    StartFogLevel(game, false);
    game.Tap(*Fog().btnRemoveFog);
    EXPECT_EQ(game::AdManager::instance->videoRequests(), 0);
    EXPECT_EQ(game.gm().modePlay, game::ModePlay::Classic);
    EXPECT_EQ(Look(), (ButtonLook{"0", true, true}));
    game.Seconds(2.1f);
    EXPECT_TRUE(Fogged(game).empty());
    // A mixed branch that loses its top bird afterwards stays uncovered: the level is classic.
    game.TapStack(0);
    game.TapStack(4);
    game.Seconds(1.5f);
    EXPECT_EQ(game.Types(0), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Fogged(game).empty());
    // And an undo brings no fog back.
    game.Tap(*game.gm().btnUndo);
    game.Seconds(1.5f);
    EXPECT_TRUE(Fogged(game).empty());
}

TEST(FogModeTest, OfflineWithAnEmptyStockOnlyCountsTheClick) {
    GameFixture game(AtLevel(kFogLevel));
    StartFogLevel(game, true);
    game.services().network.reachable(false);
    game.Tap(*Fog().btnRemoveFog);
    EXPECT_FALSE(game::AdManager::instance->removeFog);
    EXPECT_EQ(game::AdManager::instance->videoRequests(), 0);
    EXPECT_EQ(game.gm().modePlay, game::ModePlay::Fog);
    EXPECT_EQ(Look(), (ButtonLook{"0", true, true}));
    EXPECT_EQ(game.Events().back(), "hint_level10");
}

// The wind of each branch: even branches blow left, odd ones right, 3 units over 2 s.
TEST(FogModeTest, EvenBranchesBlowTheirFogLeftOddOnesRightAndTheBlockFallsAfterTwoSeconds) {
    GameFixture game(AtLevel(kFogLevel));
    StartFogLevel(game, false);
    struct Cloud {
        game::Bird* bird;
        int branch;
        engine::Vec3 start;
    };
    std::vector<Cloud> clouds;
    for (int i = 0; i < 4; ++i)
        for (game::Bird* b : game.stack(i).lstCurBird)
            if (b->Fog()->activeSelf()) clouds.push_back({b, i, b->Fog()->transform()->position()});
    ASSERT_EQ(clouds.size(), 12u);

    game.Tap(*Fog().btnRemoveFog);
    EXPECT_TRUE(game.ui().inputBlocked());
    // Every branch in play shows its wind, one unit above it, turned to its side.
    ASSERT_EQ(Fog().lstFx_Wind.size(), game.gm().LstStack().size());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("wind of branch " + std::to_string(i));
        engine::GameObject* fx = Fog().lstFx_Wind[size_t(i)].get();
        ASSERT_TRUE(fx);
        EXPECT_TRUE(fx->activeSelf());
        const engine::Vec3 r = fx->transform()->localEulerAngles();
        EXPECT_FLOAT_EQ(r.x, -90);
        EXPECT_FLOAT_EQ(r.z, i % 2 == 0 ? 180 : 0);
        const engine::Vec3 p = fx->transform()->position();
        EXPECT_NEAR(p.x, 0, 1e-4);
        EXPECT_NEAR(p.y, game.stack(i).transform()->position().y + 1, 1e-4);
    }
    EXPECT_FALSE(Fog().lstFx_Wind[6]->activeSelf());  // branches out of play get none

    game.Seconds(1.0f);
    for (const Cloud& c : clouds) {
        const float dx = c.branch % 2 == 0 ? -1.5f : 1.5f;
        EXPECT_NEAR(c.bird->Fog()->transform()->position().x, c.start.x + dx, 0.03f);
        EXPECT_NEAR(c.bird->Fog()->transform()->position().y, c.start.y, 1e-3);
        EXPECT_TRUE(c.bird->Fog()->activeSelf());
    }
    EXPECT_TRUE(game.ui().inputBlocked());
    const int landed = game.StepUntil([&] { return !game.ui().inputBlocked(); }, 2);
    EXPECT_NEAR(60 + landed, 120, 1);
    for (const Cloud& c : clouds) {
        const float dx = c.branch % 2 == 0 ? -3.0f : 3.0f;
        EXPECT_NEAR(c.bird->Fog()->transform()->position().x, c.start.x + dx, 1e-3);
        EXPECT_FALSE(c.bird->Fog()->activeSelf());
    }
    // The birds that were covered can be moved now: the top of branch 0 and the bird under it.
    game.TapStack(0);
    game.TapStack(4);
    game.Seconds(1.5f);
    game.TapStack(0);
    game.TapStack(5);
    EXPECT_EQ(game.Types(5), std::vector<int>{2});
}

// With no fog left on the board the removal lowers its block at once: no flight would land.
TEST(FogModeTest, ARemovalWithoutFogLeftLowersTheBlockAtOnce) {
    GameFixture game(AtLevel(kFogLevel));
    StartFogLevel(game, false);
    game.Tap(*Fog().btnRemoveFog);
    game.Seconds(2.1f);
    ASSERT_TRUE(Fogged(game).empty());
    ASSERT_TRUE(Fog().btnRemoveFog->interactable());
    game.Tap(*Fog().btnRemoveFog);
    EXPECT_FALSE(game.ui().inputBlocked());
    EXPECT_EQ(Fog().windFlights(), 0);
    game.TapStack(0);
    EXPECT_TRUE(game.gm().Choosed());
}

// Taps on every frame of the wind change nothing; leaving the level mid-wind stops it.
TEST(FogModeTest, TapsDuringTheWindAreSwallowedAndARestartStopsIt) {
    GameFixture game(AtLevel(kFogLevel));
    StartFogLevel(game, false);
    game::GameManager& gm = game.gm();
    game.Tap(*Fog().btnRemoveFog);
    for (int f = 0; f < 119; ++f) {
        game.TapStack(f % 6);
        game.Tap(*Fog().btnRemoveFog);
        game.Tap(*gm.btnReset);
        game.Frames(1);
    }
    EXPECT_EQ(gm.countMove, 0);
    EXPECT_FALSE(gm.Choosed());
    game.Frames(2);
    EXPECT_FALSE(game.ui().inputBlocked());
    EXPECT_TRUE(Fogged(game).empty());

    // A restart half-way through the wind: the new setup's fog is not blown off by the old wind.
    game.Tap(*Fog().btnRemoveFog);
    game.Seconds(0.5f);
    gm.OnResetLevel();
    EXPECT_EQ(Fog().windFlights(), 0);
    game.Seconds(4.5f);
    EXPECT_EQ(gm.modePlay, game::ModePlay::Fog);
    EXPECT_EQ(Fogged(game).size(), 12u);
    for (game::Bird* b : Fogged(game)) {
        const engine::Vec3 local = b->Fog()->transform()->localPosition();
        EXPECT_NEAR(local.x, 0, 1e-3);
    }
    EXPECT_FALSE(game.ui().inputBlocked());
}

// Both controllers of the modes use the singleton's own creation and destroy steps.
template <class T>
void ExpectBaseSingletonSteps(const std::string& name) {
    SCOPED_TRACE(name);
    GameFixture game(AtLevel(kFogLevel));
    game.SetLevel(kFogLevel, kBoard);
    game.Start();
    T* first = T::Instance();
    game.engine().CreateObject("Another " + name)->AddComponent<T>();
    game.Frames(1);
    EXPECT_EQ(T::Instance(), first);
    EXPECT_EQ(game.engine().template FindObjectsOfType<T>().size(), 1u);
    game.engine().Destroy(first->gameObject());
    game.Frames(1);
    EXPECT_EQ(T::Instance()->gameObject()->name(), "(singleton) " + name);
}

TEST(FogModeTest, TheModesControllersRemoveTheirCopiesAndForgetDestroyedOnes) {
    ExpectBaseSingletonSteps<game::FogMode>("FogMode");
    ExpectBaseSingletonSteps<game::Tutorial>("Tutorial");
}

}  // namespace
