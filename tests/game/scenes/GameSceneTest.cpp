// The game scene as built, and a whole first level played through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../../engine/platform/TempFolder.h"
#include "engine/sdk/AppServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/GameFixture.h"
#include "game/art/SpriteNames.h"

namespace {

using perch_test::GameFixture;
using perch_test::GameFixtureOptions;

TEST(GameSceneTest, BoardHasTwelveBranchesInTwoColumns) {
    GameFixture game;
    game.Load();
    game::GameManager& gm = game.gm();
    ASSERT_EQ(gm.LstStack().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        game::Stack& s = game.stack(i);
        const bool left = i % 2 == 0;
        EXPECT_EQ(game.engine().Find(game::StackPath(i)), s.gameObject()) << i;
        EXPECT_EQ(s.gameObject()->CompareTag("stack_left"), left) << i;
        EXPECT_EQ(s.LstSlot().size(), 4u);
        EXPECT_EQ(s.transform()->localScale().x, left ? 1 : -1);
        // Left branches lie left of the screen's middle, and perch 0 sits at the screen edge.
        game.Frames(1);
        const float x0 = s.LstSlot()[0]->position().x, x3 = s.LstSlot()[3]->position().x;
        EXPECT_EQ(s.transform()->position().x < 0, left) << i;
        EXPECT_EQ(x0 < x3, left) << i;
        EXPECT_EQ(s.img->sprite(), std::string(game::sprites::kBranchDefault));
    }
    EXPECT_FLOAT_EQ(gm.distanceBirdStand, 80);
    for (const game::NamedButton& named : game::kButtons)
        EXPECT_NE(game::FindGameButton(game.engine(), named.name), nullptr) << named.name;
    EXPECT_EQ(game::FindGameButton(game.engine(), "btnUndo"), gm.btnUndo.get());
    EXPECT_EQ(game::FindGameButton(game.engine(), "nothing"), nullptr);
    // Every sprite the scene puts on an image is one the art draws.
    const std::set<std::string> known(game::sprites::kAll.begin(), game::sprites::kAll.end());
    for (engine::Image* img :
         game.engine().Find(game::paths::kCanvas)->GetComponentsInChildren<engine::Image>(true))
        if (!img->sprite().empty()) {
            EXPECT_TRUE(known.count(img->sprite())) << img->sprite();
            // Bars, cards, wide buttons and fields stretch between fixed ends.
            EXPECT_EQ(img->type() == engine::Image::Type::Sliced,
                      game::sprites::IsSliced(img->sprite()))
                << img->gameObject()->name() << " shows " << img->sprite();
        }
}

// On a tablet the screen shows 180 UI units more at each side: every branch
// in play reaches on to the edge, in its own style, and no further.
TEST(GameSceneTest, BranchesReachTheEdgeOfAWideScreen) {
    GameFixtureOptions options;
    options.scene.startLevel = 0;  // four branches
    GameFixture game(options);
    game.engine().SetScreenSize(1536, 2048);
    game.Start();
    engine::GameObject* node =
        game.engine().Find(std::string(game::paths::kBoard) + "/BranchRoots");
    ASSERT_NE(node, nullptr);
    const float edge = 7.2f;  // world units: half of the 1440 UI units shown
    int shown = 0;
    for (int i = 0; i < 12; ++i) {
        game::Stack& s = game.stack(i);
        auto* root = node->transform()->GetChild(i)->gameObject()->GetComponent<engine::Image>();
        ASSERT_NE(root, nullptr);
        const bool inPlay = s.gameObject()->activeInHierarchy();
        EXPECT_EQ(root->gameObject()->activeSelf(), inPlay) << i;
        if (!inPlay) continue;
        ++shown;
        EXPECT_FALSE(root->raycastTarget());
        EXPECT_EQ(root->sprite(), s.img->sprite());
        // The drawn part runs from the branch's root to the screen's edge.
        const engine::Rect r = root->transform()->rect();
        const engine::Transform* t = root->transform();
        const float from = t->TransformPoint({r.x, 0, 0}).x;
        const float to = t->TransformPoint({r.x + r.width * root->fillAmount(), 0, 0}).x;
        const engine::Rect br = s.transform()->rect();
        const float rootX = s.transform()->TransformPoint({br.x, 0, 0}).x;
        EXPECT_NEAR(from, rootX, 1e-3f) << i;
        EXPECT_NEAR(to, i % 2 == 0 ? -edge : edge, 1e-3f) << i;
        EXPECT_NEAR(t->position().y, s.transform()->TransformPoint({0, br.y + br.height / 2, 0}).y,
                    1e-3f)
            << i;
    }
    EXPECT_EQ(shown, 4);
    // A new branch style reaches the extension on the next frame.
    game.stack(0).img->sprite(std::string(game::sprites::kBranches[3]));
    game.Frames(1);
    EXPECT_EQ(node->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite(),
              std::string(game::sprites::kBranches[3]));
}

TEST(GameSceneTest, BranchButtonsAreReachedThroughTheBoard) {
    GameFixture game;
    game.Start();
    // The middle of each of the first level's branches hits that branch.
    for (int i = 0; i < 4; ++i) {
        engine::Graphic* hit =
            game.engine().eventSystem().Raycast(game.stack(i).transform()->WorldCentre());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject()->GetComponentInParent<game::Stack>(), &game.stack(i)) << i;
    }
    // The input block covers everything.
    game.ui().BlockInput(true);
    engine::Graphic* hit =
        game.engine().eventSystem().Raycast(game.stack(0).transform()->WorldCentre());
    EXPECT_EQ(hit->gameObject(), game.engine().Find(game::paths::kInputBlock));
}

// A player's settings card has no developer button: every spot of the open
// card is the card's own or its close and sound buttons'.
TEST(GameSceneTest, APlayersSettingsHaveNoWayToTheLevelJump) {
    GameFixture game;
    game.Start();
    game.Tap(game::paths::kBtnSettings);
    ASSERT_TRUE(game.Shown(game::paths::kSettingPanel));
    EXPECT_FALSE(game.Shown(game::paths::kBtnDeveloper));
    game.Tap(game::paths::kBtnDeveloper);
    EXPECT_FALSE(game.Shown(game::paths::kDevMenu));
}

// On a developer's start the level jump sits in its own menu behind the
// settings: nothing a player taps while playing reaches it, and closing it
// leaves the level as it was.
TEST(GameSceneTest, LevelJumpIsOnlyBehindTheSettingsDeveloperButton) {
    constexpr int kLevel = 6;  // no tutorial here or on the next level
    GameFixtureOptions options = perch_test::AtLevel(kLevel);
    options.scene.developerMenu = true;
    GameFixture game(options);
    game.SetLevel(kLevel, perch_test::LevelJson(3, {0, 0, 0, 0}));
    game.Start();
    engine::Engine& engine = game.engine();
    engine::GameObject* devMenu = engine.Find(game::paths::kDevMenu);
    auto inDevMenu = [&](const char* path) {
        engine::Graphic* hit =
            engine.eventSystem().Raycast(engine.Find(path)->transform()->WorldCentre());
        for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == devMenu) return true;
        return false;
    };
    auto jumpReachable = [&] {
        return inDevMenu(game::paths::kTxtLevelCheat) || inDevMenu(game::paths::kBtnCheat);
    };
    EXPECT_FALSE(game.Shown(game::paths::kDevMenu));
    EXPECT_FALSE(jumpReachable());
    // A level played, won and continued never brings it up.
    game.TapStack(0);
    game.TapStack(1);
    ASSERT_GT(game.StepUntil([&] { return game.Shown(game::paths::kBtnContinue); }, 8), 0);
    EXPECT_FALSE(jumpReachable());
    game.Tap(game::paths::kBtnContinue);
    game.Seconds(5);
    ASSERT_EQ(game.gm().indexLevel(), kLevel + 1);
    EXPECT_FALSE(jumpReachable());
    // The settings alone do not show it; their developer button does.
    game.Tap(game::paths::kBtnSettings);
    ASSERT_TRUE(game.Shown(game::paths::kSettingPanel));
    EXPECT_FALSE(jumpReachable());
    game.Tap(game::paths::kBtnCloseSetting);
    EXPECT_FALSE(game.Shown(game::paths::kSettingPanel));
    EXPECT_FALSE(game.Shown(game::paths::kDevMenu));
    game.Tap(game::paths::kBtnSettings);
    game.Tap(game::paths::kBtnDeveloper);
    EXPECT_FALSE(game.Shown(game::paths::kSettingPanel));
    EXPECT_TRUE(jumpReachable());
    // While it is open the board takes no taps.
    game.TapStack(0);
    EXPECT_FALSE(game.gm().Choosed());
    game.Tap(game::paths::kBtnCloseDev);
    EXPECT_FALSE(game.Shown(game::paths::kDevMenu));
    EXPECT_EQ(game.gm().indexLevel(), kLevel + 1);
    game.TapStack(0);
    EXPECT_TRUE(game.gm().Choosed());
}

// The events a game wrote to its data folder: each line's name and time stamp.
std::vector<std::pair<std::string, double>> WrittenEvents(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, double>> out;
    std::ifstream in(folder / engine::sdk::kAnalyticsFileName);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        out.emplace_back(e.is_object() ? e.value("event", "(no name)") : "(not JSON)",
                         e.is_object() ? e.value("time", -1.0) : -1.0);
    }
    return out;
}

// The headless game with a data folder keeps the player's progress and writes the analytics
// events there as the desktop game does, one run after another.
TEST(GameSceneTest, FirstLevelWonThenNextLevelIsWhereTheNextRunStartsAndTheEventsAreKept) {
    perch_test::TempFolder folder;
    GameFixtureOptions options;
    options.dataFolder = folder.path();
    std::vector<std::pair<std::string, double>> sent;
    {
        GameFixture game(options);
        game.Start();
        EXPECT_EQ(game.gm().indexLevel(), 0);
        EXPECT_EQ(game.Shown(game::paths::kMainPanel), true);
        // The first level's guided moves: 0 to 3, 1 to 3, 0 to 1.
        for (auto [from, to] : std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {0, 1}}) {
            game.TapStack(from);
            game.TapStack(to);
            game.Seconds(3);
        }
        ASSERT_GT(game.StepUntil([&] { return game.Shown(game::paths::kWinPanel); }, 6), 0);
        EXPECT_EQ(game.prefs().GetInt("coin"), 20);
        ASSERT_GT(game.StepUntil([&] { return game.Shown(game::paths::kBtnContinue); }, 4), 0);
        game.Tap(game::paths::kBtnContinue);
        EXPECT_EQ(game.gm().indexLevel(), 1);
        EXPECT_EQ(game.Events().back(), "start_level2");
        for (const engine::sdk::AnalyticsEvent& e : game.services().app.analytics().Recent())
            sent.emplace_back(e.name, e.time);
    }
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(WrittenEvents(folder.path()), sent);
    GameFixture again(options);
    again.Start();
    const std::vector<std::string> later = again.Events();
    ASSERT_FALSE(later.empty());
    const std::vector<std::pair<std::string, double>> written = WrittenEvents(folder.path());
    ASSERT_EQ(written.size(), sent.size() + later.size()) << "the next run appends its events";
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), written.begin()));
    EXPECT_EQ(written.back().first, later.back());
    EXPECT_EQ(again.gm().indexLevel(), 1);
    EXPECT_EQ(again.prefs().GetInt("coin"), 20);
    EXPECT_EQ(again.prefs().GetInt("numUndo"), 5);
    EXPECT_EQ(again.engine().Find(game::paths::kLevelLabel)->GetComponent<engine::Text>()->text(),
              "LEVEL 2");
}

}  // namespace
