// Start-up, level setup and the level-wide operations of GameManager.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "game/GameFixture.h"
#include "game/modes/FogMode.h"
#include "game/services/AdManager.h"
#include "game/tools/LevelDesigner.h"
#include "game/ui/RandomReward.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::GameFixtureOptions;
using perch_test::LevelJson;

// Level indices count from 0, while labels, file names and most events count from 1, so index 6
// appears below as level_7, "reset_level7" and the like. It is neither a fog level nor one of the
// first two levels that start with an extra branch.
constexpr int kLevel = 6;

// Reads the types back off the dealt branches in branch order, which makes the result comparable
// with birdType. The last two branches of a level are dealt empty, so a board of 5 yields branches
// 0 to 2, 12 types. It fits a board as dealt; birds moved onto the last two branches would be
// missed.
std::vector<int> BoardTypes(GameFixture& game) {
    std::vector<int> all;
    const int count = game.gm().currentLevel().numStack;
    for (int j = 0; j < count - 2; ++j)
        for (int t : game.Types(j)) all.push_back(t);
    return all;
}

TEST(GameManagerTest, FreshStartStoresDefaultsAndSetsUpLevelOneASecondLater) {
    GameFixture game;
    game.Load();
    game::GameManager& gm = game.gm();
    // The default of -1 tells a stored 0 from an absent key, so this proves that the start-up
    // wrote the level.
    EXPECT_EQ(game.prefs().GetInt("level", -1), 0);
    EXPECT_EQ(game.prefs().GetInt("numUndo"), 5);
    EXPECT_EQ(game.prefs().GetString("BackGround_006"), "selected");
    EXPECT_EQ(game.prefs().GetString("Stack_001"), "selected");
    EXPECT_EQ(gm.numAddStack, 1);
    EXPECT_EQ(game.engine().time().targetFrameRate, 60);
    EXPECT_FALSE(game.engine().time().multiTouchEnabled);
    // 48 birds are enough for twelve branches of four.
    EXPECT_EQ(gm.PoolBird().size(), 48u);
    EXPECT_TRUE(game.Shown(game::paths::kLoading));
    game.Frames(1);
    EXPECT_TRUE(game.ui().inputBlocked());  // the first level's tutorial releases it
    // One second is 60 frames. After 1 + 58 = 59 frames the board must still be empty, and after
    // 61 it must be dealt, which leaves one frame of slack on either side.
    game.Frames(58);
    EXPECT_TRUE(game.Types(0).empty());
    game.Frames(2);
    EXPECT_EQ(game.Types(0), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(game.Events(), std::vector<std::string>{"start_level1"});
    EXPECT_EQ(game.engine().Find(game::paths::kLevelLabel)->GetComponent<engine::Text>()->text(),
              "LEVEL 1");
    ASSERT_GT(game.StepUntil([&] { return gm.loadDone(); }, 2), 0);
    EXPECT_FALSE(game.Shown(game::paths::kLoading));
}

TEST(GameManagerTest, AReturningPlayersStoredValuesAreKept) {
    GameFixture game;
    engine::IPreferenceStore& prefs = game.prefs();
    // The values are chosen to differ from the fresh-start defaults, such as 2 undos against 5 and
    // the first skins unselected instead of selected, so a default written over them would show.
    prefs.SetInt("level", 8);
    prefs.SetInt("numUndo", 2);
    prefs.SetInt("coin", 35);
    prefs.SetInt("Rated", 4);
    prefs.SetString("BackGround_006", "unselect");
    prefs.SetString("BackGround_002", "selected");
    prefs.SetString("Stack_001", "unselect");
    prefs.SetString("Stack_003", "selected");
    game.Start();
    EXPECT_EQ(game.gm().indexLevel(), 8);
    EXPECT_EQ(game.engine().Find(game::paths::kLevelLabel)->GetComponent<engine::Text>()->text(),
              "LEVEL 9");
    EXPECT_EQ(game.gm().txtNumUndo->text(), "2");
    EXPECT_EQ(prefs.GetInt("coin"), 35);
    EXPECT_EQ(prefs.GetInt("Rated"), 4);
    EXPECT_EQ(prefs.GetString("BackGround_006"), "unselect");
    EXPECT_EQ(prefs.GetString("Stack_001"), "unselect");
    EXPECT_EQ(game.gm().numAddStack, 0);  // only the first two levels start with an extra branch
}

TEST(GameManagerTest, TapsBeforeTheSetupAreSwallowed) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, LevelJson(4, {0, 1, 0, 1, 1, 0, 1, 0}));
    game.Load();
    // The level is dealt about one second after loading, so at 1.2 s there are birds to tap but
    // the tap must be dropped. At 2.2 s the same tap on the same branch picks up, which shows that
    // only the timing made the difference.
    game.Seconds(1.2f);
    ASSERT_FALSE(game.Types(0).empty());
    game.TapStack(0);  // the loading screen is still up
    EXPECT_FALSE(game.gm().Choosed());
    game.Seconds(1);
    game.TapStack(0);
    EXPECT_TRUE(game.gm().Choosed());
}

struct SpacingCase {
    int numStack;
    // Added to the column's own spacing. The cases sit on both sides of the limit: 9 branches
    // still get 70 more, 10 get nothing.
    float extra;
};

class SpacingTest : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(SpacingTest, SmallBoardsSpreadTheirRows) {
    GameFixture game(AtLevel(kLevel));
    const int n = GetParam().numStack, filled = n - 2;
    std::vector<int> types;
    // Shifts the types by one per branch: 4 branches give two filled ones, 0 1 0 1 and 1 0 1 0.
    // Each type occurs exactly four times, and no branch is dealt with a single type.
    for (int j = 0; j < filled; ++j)
        for (int k = 0; k < 4; ++k) types.push_back((j + k) % filled);
    game.SetLevel(kLevel, LevelJson(n, types));
    game.Start();
    const float expected = game.gm().columnSpacing() + GetParam().extra;
    EXPECT_FLOAT_EQ(game.gm().boxLeft->spacing().y, expected);
    EXPECT_FLOAT_EQ(game.gm().boxRight->spacing().y, expected);
    // The scene holds twelve branches whatever the level uses; those from index n on must be
    // hidden.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(game.stack(i).gameObject()->activeSelf(), i < n) << i;
}

INSTANTIATE_TEST_SUITE_P(Boards, SpacingTest,
                         ::testing::Values(SpacingCase{4, 70}, SpacingCase{9, 70},
                                           SpacingCase{10, 0}, SpacingCase{12, 0}),
                         [](const auto& info) {
                             return "Branches" + std::to_string(info.param.numStack);
                         });

struct FogCase {
    // Counted from 0: index 4 is level 5 and index 9 is level 10, both foggy, while index 5 is
    // level 6 and is not.
    int level;
    bool fog;
    int removeFogStock;
    bool removeFogPressable;
};

class FogLevelTest : public ::testing::TestWithParam<FogCase> {};

// Level 5 starts with one fog removal in stock and a button that cannot be pressed yet. Level 10
// starts with none, so its button is open and carries the advert image. On level 6 the button is
// hidden, yet its stock, pressable state and image are still set and are checked too.
TEST_P(FogLevelTest, EveryFifthLevelIsFoggy) {
    const FogCase& c = GetParam();
    GameFixture game(AtLevel(c.level));
    game.Start();
    EXPECT_EQ(game.gm().modePlay == game::ModePlay::Fog, c.fog);
    EXPECT_EQ(game.Shown(game::paths::kBtnRemoveFog), c.fog);
    EXPECT_EQ(game::FogMode::Instance()->numRemoveFog, c.removeFogStock);
    EXPECT_EQ(game::FogMode::Instance()->btnRemoveFog->interactable(), c.removeFogPressable);
    EXPECT_EQ(game::FogMode::Instance()->imgAdsFog->gameObject()->activeSelf(),
              c.removeFogStock <= 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, FogLevelTest,
                         ::testing::Values(FogCase{4, true, 1, false}, FogCase{9, true, 0, true},
                                           FogCase{5, false, 0, true}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level + 1);
                         });

TEST(GameManagerTest, RestartKeepsTheStockAndReopensTheLevel) {
    GameFixture game(AtLevel(kLevel));
    // Types are listed from the bottom of a branch to its top. Branch 1 therefore has a single 0
    // on top, and tapping it and then the empty branch 2 moves just that bird, a move that
    // completes nothing and so leaves undo open.
    const std::string text = LevelJson(4, {1, 0, 0, 0, 1, 1, 1, 0});
    game.SetLevel(kLevel, text);
    game.prefs().SetInt("numUndo", 1);
    game.Start();
    game.TapStack(1);
    game.TapStack(2);
    game.Seconds(2);
    // Spends the only undo in stock. The restart below must leave the stock at 0 and not hand the
    // undo back, although it clears usedUndo.
    game.Tap(*game.gm().btnUndo);
    ASSERT_TRUE(game.gm().usedUndo);
    // Gives the returning bird time to land before the next button is tried.
    game.Seconds(2);
    game.Tap(*game.gm().btnAddStack);  // the level's free extra branch (empty stock, switch off)
    ASSERT_TRUE(game.gm().usedAddStack);
    ASSERT_FALSE(game.gm().btnAddStack->interactable());
    game.Tap(game::paths::kBtnReset);
    EXPECT_TRUE(game.gm().btnAddStack->interactable());
    // The level has four branches, 0 to 3, so index 4 is the extra one. The restart takes it away
    // again and reopens its button.
    EXPECT_FALSE(game.stack(4).gameObject()->activeSelf());
    EXPECT_EQ(game.gm().numUndo(), 0);
    EXPECT_FALSE(game.gm().usedUndo);
    EXPECT_TRUE(game.gm().history.empty());
    EXPECT_EQ(game.gm().countMove, 0);
    EXPECT_EQ(game.Types(1), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(game.Events().back(), "reset_level7on_click_reset");
    EXPECT_TRUE(game.gm().btnUndo->interactable());  // the advert-paid undo is open again
}

struct CheatCase {
    const char* name;
    // Typed as a player-facing number, counted from 1: "300" leads to index 299. Surrounding
    // spaces are accepted, so " 12 " gives 11. For 0, negative numbers, an empty field and
    // anything past 300 the expected index is the current one.
    const char* text;
    int level;  // expected index afterwards
};

class CheatLevelTest : public ::testing::TestWithParam<CheatCase> {};

TEST_P(CheatLevelTest, DeveloperJumpTakesOnlyShippedLevelNumbers) {
    const CheatCase& c = GetParam();
    GameFixtureOptions options = AtLevel(kLevel);
    // The option must be set before the fixture is constructed, because the fixture takes its
    // options in the constructor.
    options.scene.developerMenu = true;
    GameFixture game(options);
    game.SetLevel(kLevel, LevelJson(4, {1, 0, 0, 0, 1, 1, 1, 0}));
    game.Start();
    // This move marks the running level: one history entry and a single 0 on branch 2. If both
    // survive the cheat, the level was left alone; an empty history shows that it was set up anew.
    game.TapStack(1);
    game.TapStack(2);  // a move in the level being played
    ASSERT_EQ(game.gm().history.size(), 1u);
    // Only log lines written from here on count, so messages from the start-up cannot affect the
    // check at the end.
    const size_t mark = game.log().NextIndex();
    game.Tap(game::paths::kBtnSettings);
    game.Tap(game::paths::kBtnDeveloper);
    ASSERT_TRUE(game.Shown(game::paths::kDevMenu));
    game.engine()
        .Find(game::paths::kTxtLevelCheat)
        ->GetComponent<engine::InputField>()
        ->text(c.text);
    game.Tap(game::paths::kBtnCheat);
    EXPECT_FALSE(game.Shown(game::paths::kDevMenu));
    EXPECT_EQ(game.gm().indexLevel(), c.level);
    EXPECT_EQ(game.engine().Find(game::paths::kLevelLabel)->GetComponent<engine::Text>()->text(),
              "LEVEL " + std::to_string(c.level + 1));
    const bool jumped = c.level != kLevel;
    // A jump sets the level up afresh from its own file; any other text leaves the level as it is.
    EXPECT_EQ(game.gm().history.size(), jumped ? 0u : 1u);
    if (jumped) {
        const game::LevelData& dealt = game.gm().currentLevel();
        // Compares just the entries that the board deals, four for each branch but the last two.
        // For 5 branches these are the first 12.
        EXPECT_EQ(BoardTypes(game),
                  std::vector<int>(dealt.birdType.begin(),
                                   dealt.birdType.begin() + 4 * (dealt.numStack - 2)));
    } else {
        EXPECT_EQ(game.Types(2), std::vector<int>{0});
    }
    for (const auto& line : game.log().Lines(mark))
        EXPECT_EQ(line.text.find("cannot be played"), std::string::npos) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, CheatLevelTest,
                         ::testing::Values(CheatCase{"Zero", "0", kLevel}, CheatCase{"One", "1", 0},
                                           CheatCase{"LastShipped", "300", 299},
                                           CheatCase{"PastTheLast", "301", kLevel},
                                           CheatCase{"Empty", "", kLevel},
                                           CheatCase{"Negative", "-3", kLevel},
                                           CheatCase{"Spaced", " 12 ", 11}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadLevelCase {
    const char* name;
    const char* text;  // nullptr: no file at all
    // Text that must stand in the same log line as the file's path, so that the message names both
    // the file and what is wrong with it.
    const char* problem;
};

class BadLevelFileTest : public ::testing::TestWithParam<BadLevelCase> {};

TEST_P(BadLevelFileTest, IsLoggedAndReplacedByTheGeneratedLevel) {
    const BadLevelCase& c = GetParam();
    GameFixture game(AtLevel(kLevel));
    // An entry with text replaces the level's file. Without text the fallback source is removed as
    // well, since otherwise the shipped level_7 would load and nothing would be missing.
    if (c.text)
        game.SetLevel(kLevel, c.text);
    else
        game.services().text.fallback(nullptr);  // not even the shipped files
    game.Start();
    bool named = false;
    // Both parts have to be found in one line; two separate messages do not count. In the Missing
    // case the problem text "level_7" is already part of the path, so there the check only
    // requires that the file is named.
    for (const auto& line : game.log().Lines())
        named |= line.text.find("Data/Levels/level_7") != std::string::npos &&
                 line.text.find(c.problem) != std::string::npos;
    EXPECT_TRUE(named) << c.problem;
    // Generated a second time for the comparison, which works only because the same index gives
    // the same level on each call.
    const game::LevelData fallback = game::FallbackLevel(kLevel);
    EXPECT_EQ(game.gm().currentLevel(), fallback);
    EXPECT_EQ(BoardTypes(game), fallback.birdType);
}

// The two branch counts lie just outside the usable range: the scene has 12 branches, and with 2
// there would be none left to fill. ShortList has 7 entries where 4 branches need 4 * (4 - 2) = 8.
// TypeWithoutSkin has the right length and four birds of each type, so only the type itself can be
// rejected.
INSTANTIATE_TEST_SUITE_P(
    Files, BadLevelFileTest,
    ::testing::Values(
        BadLevelCase{"Missing", nullptr, "level_7"}, BadLevelCase{"NotJson", "numStack: 5", "JSON"},
        BadLevelCase{"TooManyBranches", R"({"numStack":13,"birdType":[]})", "numStack 13"},
        BadLevelCase{"TooFewBranches", R"({"numStack":2,"birdType":[]})", "numStack 2"},
        BadLevelCase{"ShortList", R"({"numStack":4,"birdType":[0,0,0,0,1,1,1]})", "birdType"},
        BadLevelCase{"TypeWithoutSkin", R"({"numStack":4,"birdType":[0,0,0,0,10,10,10,10]})",
                     "skin"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameManagerTest, AfterTheLastShippedLevelTheGeneratedLevelIsPlayed) {
    // Index 299 is level 300, the last one with a shipped file. The next step asks for level_301,
    // which is not there, and the generated level takes its place.
    GameFixture game(AtLevel(299));
    game.Start();
    game.gm().NextLevel(false);
    EXPECT_EQ(game.gm().indexLevel(), 300);
    EXPECT_TRUE(game.log().Contains("Data/Levels/level_301"));
    EXPECT_EQ(game.gm().currentLevel(), game::FallbackLevel(300));
    EXPECT_EQ(game.Events().back(), "start_level301");
}

TEST(GameManagerTest, PlusCoinTakesNegativeAmounts) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    game.prefs().SetInt("coin", 120);
    game.gm().PlusCoin(-50);
    EXPECT_EQ(game.prefs().GetInt("coin"), 70);
    // The log line carries the new balance, 120 - 50 = 70, not the amount that was added.
    EXPECT_TRUE(game.log().Contains("add coin : 70"));
    game.prefs().DeleteKey("coin");
    game.gm().PlusCoin(20);  // an absent balance counts as 0
    EXPECT_EQ(game.prefs().GetInt("coin"), 20);
}

// An edited or damaged store can hold any int; the counters stay at their ends instead of
// wrapping around.
TEST(GameManagerTest, BalanceAndUndoStockStayAtTheEndsOfTheirRange) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, LevelJson(4, {0, 0, 0, 0, 1, 1, 1, 1}));
    // Both values sit where one more step would overflow: a win adds to the balance and an undo
    // takes from the stock.
    game.prefs().SetInt("coin", INT_MAX);
    game.prefs().SetInt("numUndo", INT_MIN);
    game.Start();
    game::GameManager& gm = game.gm();
    game.TapStack(0);
    game.TapStack(2);
    game.Seconds(5);  // flown away, buttons open again: the free undo of an empty stock
    ASSERT_TRUE(gm.btnUndo->interactable());
    game.Tap(*gm.btnUndo);
    EXPECT_EQ(game.Types(0), (std::vector<int>{0, 0, 0, 0}));
    // A stock at or below zero is not charged, so the undo works and the number stays as it was,
    // in the label too.
    EXPECT_EQ(gm.numUndo(), INT_MIN);
    EXPECT_EQ(gm.txtNumUndo->text(), std::to_string(INT_MIN));
    // Lets the four birds fly home, so that branch 2 is free for the winning moves.
    game.Seconds(3);
    // The level is won by taps; the win pays onto a full balance.
    for (auto [from, to] : std::vector<std::pair<int, int>>{{0, 2}, {1, 3}}) {
        // Each pass moves a whole branch of one type onto an empty one and so completes it. The
        // win comes once both sets of birds have left.
        game.TapStack(from);
        game.TapStack(to);
        game.Seconds(1);
    }
    ASSERT_GT(game.StepUntil([&] { return game.Shown(game::paths::kWinPanel); }, 6), 0);
    EXPECT_EQ(game.prefs().GetInt("coin"), INT_MAX);
    EXPECT_TRUE(game.log().Contains("add coin : " + std::to_string(INT_MAX)));
    EXPECT_TRUE(game.log().Contains("is beyond what it can hold"));
    ASSERT_FALSE(game.ui().coinFlights().empty());
    // The coin animation must end at the capped balance as well, not at a sum that has wrapped.
    EXPECT_EQ(game.ui().coinFlights().back().to, INT_MAX);
    // Only 10 above the lower end, so taking 50 away has to stop at INT_MIN.
    game.prefs().SetInt("coin", INT_MIN + 10);
    gm.PlusCoin(-50);
    EXPECT_EQ(game.prefs().GetInt("coin"), INT_MIN);
}

struct StoredLevelCase {
    const char* name;
    int stored;
    int played;  // the index set up
};

class StoredLevelTest : public ::testing::TestWithParam<StoredLevelCase> {};

TEST_P(StoredLevelTest, IndexOutsideTheGamesRangePlaysTheNearestLevel) {
    const StoredLevelCase& c = GetParam();
    GameFixture game;
    game.prefs().SetInt("level", c.stored);
    game.Start();
    EXPECT_EQ(game.gm().indexLevel(), c.played);
    EXPECT_TRUE(
        game.log().Contains("Level index " + std::to_string(c.stored) + " is out of range"));
    EXPECT_EQ(game.engine().Find(game::paths::kLevelLabel)->GetComponent<engine::Text>()->text(),
              "LEVEL " + std::to_string(c.played + 1));
    EXPECT_EQ(game.Events().back(), "start_level" + std::to_string(c.played + 1));
    game.gm().NextLevel(false);  // the level after the last one the game counts is itself
    // From the stored -7 the game plays index 0, and the next level is 1. From the largest index
    // the step leads nowhere, and min() yields the same index again.
    EXPECT_EQ(game.gm().indexLevel(), std::min(c.played + 1, game::GameManager::kMaxLevelIndex));
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredLevelTest,
                         ::testing::Values(StoredLevelCase{"Negative", -7, 0},
                                           StoredLevelCase{"Largest", INT_MAX,
                                                           game::GameManager::kMaxLevelIndex}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameManagerTest, EventNamesCountTheLevelShownPastTheIntRange) {
    // A stored index at the end of the int range, read before the setup clamps it.
    GameFixture game;
    game.prefs().SetInt("level", INT_MAX);
    // Load returns before the level setup, which runs about a second later. Start would run past
    // it, and the index would already be clamped.
    game.Load();
    game::AnalyticsController& analytics = *game::AnalyticsController::Instance();
    analytics.LogClickHint();
    analytics.LogClickSkip();
    analytics.LogEndLevel(true);
    analytics.LogClickReset();
    // This event names the index itself while the others name index + 1. In play it is sent once
    // the index has moved on: leaving index 6 gives "next_level7", the level just left. That is
    // why the expected number here is one lower than in the other four.
    analytics.LogNextLevel();
    EXPECT_EQ(game.Events(),
              (std::vector<std::string>{
                  "hint_level2147483648", "skip_level2147483648", "win_level2147483648",
                  "reset_level2147483648on_click_reset", "next_level2147483647"}));
    // The addition has to happen in a type wider than int. INT_MIN + 1 is -2147483647, and INT_MAX
    // + 1, as in the names above, would not fit an int.
    EXPECT_EQ(game::GameManager::LevelNumber(INT_MIN), -2147483647LL);
}

TEST(GameManagerTest, DoubledRewardPaysTheOfferAndShowsContinueLater) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, LevelJson(3, {0, 0, 0, 0}));
    game.Start();
    game.TapStack(0);
    game.TapStack(1);
    ASSERT_GT(game.StepUntil([&] { return game.Shown(game::paths::kWinPanel); }, 6), 0);
    EXPECT_EQ(game.prefs().GetInt("coin"), 20);
    engine::Text& offer = *game::RandomReward::Instance()->txt;
    // The offer keeps changing, so the test waits for a known value before it presses. The payout
    // is what the label shows, 60 on top of the win's 20, which makes 80.
    ASSERT_GT(game.StepUntil([&] { return offer.text() == "60"; }, 3), 0);
    game.Tap(*game.gm().btnX2Reward);
    EXPECT_TRUE(game::AdManager::instance->rewardX2);
    EXPECT_FALSE(game::RandomReward::Instance()->play);
    game.Seconds(1);  // the video plays; the offer stays where it stopped
    EXPECT_EQ(offer.text(), "60");
    // Called directly in place of the end of the video. The press alone only marks the request and
    // stops the offer; the coins come with this call.
    game.gm().GetCoinX2Reward();
    EXPECT_EQ(game.prefs().GetInt("coin"), 80);
    EXPECT_FALSE(game.gm().btnX2Reward->interactable());
    EXPECT_FALSE(game.Shown(game::paths::kBtnContinue));
    // Together with the next wait this brackets the delay: the continue button is still hidden 1.1
    // s after the payout and shown by 1.3 s.
    game.Seconds(1.1f);
    EXPECT_FALSE(game.Shown(game::paths::kBtnContinue));
    game.Seconds(0.2f);
    EXPECT_TRUE(game.Shown(game::paths::kBtnContinue));
    ASSERT_FALSE(game.ui().coinFlights().empty());
    EXPECT_EQ(game.ui().coinFlights().back().from, 20);
    EXPECT_EQ(game.ui().coinFlights().back().to, 80);
}

TEST(GameManagerTest, OfflineRewardPressChangesNothing) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, LevelJson(3, {0, 0, 0, 0}));
    game.Start();
    game.TapStack(0);
    game.TapStack(1);
    ASSERT_GT(game.StepUntil([&] { return game.Shown(game::paths::kWinPanel); }, 6), 0);
    // The connection is cut only after the win panel has opened, so the win is already paid and
    // the press is the only step made offline.
    game.services().network.reachable(false);
    game.Tap(*game.gm().btnX2Reward);
    EXPECT_TRUE(game::RandomReward::Instance()->play);
    EXPECT_FALSE(game::AdManager::instance->rewardX2);
    EXPECT_EQ(game::AdManager::instance->videoRequests(), 0);
    // The offer label keeps changing.
    const std::string shown = game::RandomReward::Instance()->txt->text();
    // A label that still changes within a second proves that the offer is really running, beyond
    // the play flag.
    ASSERT_GT(
        game.StepUntil([&] { return game::RandomReward::Instance()->txt->text() != shown; }, 1), 0);
    EXPECT_EQ(game.prefs().GetInt("coin"), 20);
}

TEST(GameManagerTest, WatchedAdvertCoinsFlyInLater) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    game.prefs().SetInt("coin", 30);
    // Flights are counted relative to this number, so the test does not depend on any that were
    // started earlier.
    const long long flights = game.ui().coinFlightCount();
    game.gm().GetCoinWatchAds();
    const int paid = game.gm().coinWatchAds();
    // The balance rises at once; only the animation waits. It must not have begun after 1.1 s and
    // must have begun by 1.3 s.
    EXPECT_EQ(game.prefs().GetInt("coin"), 30 + paid);
    EXPECT_TRUE(game.log().Contains("add coin : " + std::to_string(30 + paid)));
    game.Seconds(1.1f);
    EXPECT_EQ(game.ui().coinFlightCount(), flights);
    game.Seconds(0.2f);
    ASSERT_EQ(game.ui().coinFlightCount(), flights + 1);
    ASSERT_FALSE(game.ui().coinFlights().empty());
    const game::UIController::CoinFlight& f = game.ui().coinFlights().back();
    EXPECT_EQ(f.posBegin.x, 0);
    EXPECT_EQ(f.posBegin.y, 0);
    // The flight starts from the balance before the payout, although the stored balance was raised
    // long before the animation begins.
    EXPECT_EQ(f.from, 30);
    EXPECT_EQ(f.to, 30 + paid);
}

// Payout after payout (a win or a watched video each level), the record of
// the coin flights keeps its size: the latest few, oldest first, and a count.
TEST(GameManagerTest, PayoutAfterPayoutTheCoinFlightRecordKeepsItsSize) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    // Starting from 0 makes each payout recognisable: number n flies from (n - 1) * paid to n *
    // paid.
    game.prefs().SetInt("coin", 0);
    const long long flights = game.ui().coinFlightCount();
    const int paid = game.gm().coinWatchAds();
    constexpr int kPayouts = 40;
    for (int i = 0; i < kPayouts; ++i) {
        game.gm().GetCoinWatchAds();
        // Longer than the delay before a flight, so each payout's flight is recorded before the
        // next payout is made.
        game.Seconds(1.3f);
    }
    EXPECT_EQ(game.ui().coinFlightCount(), flights + kPayouts);
    const std::vector<game::UIController::CoinFlight>& kept = game.ui().coinFlights();
    ASSERT_EQ(kept.size(), game::UIController::kKeptCoinFlights);
    for (size_t i = 0; i < kept.size(); ++i) {
        // Converts a place in the record to the number of the payout, counted from 1. If 8 of the
        // 40 were kept, place 0 would be payout 33 and place 7 payout 40, so the oldest kept
        // flight comes first and the newest last.
        const int payout = kPayouts - int(kept.size()) + int(i) + 1;
        EXPECT_EQ(kept[i].to, payout * paid);
        EXPECT_EQ(kept[i].from, (payout - 1) * paid);
    }
}

TEST(GameManagerTest, EachFilledBranchWobblesOnceAsItsBirdsLand) {
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, LevelJson(5, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
    // Load is used instead of Start so that the frames in which the birds land are stepped here,
    // one at a time, and no wobble passes unseen.
    game.Load();
    std::vector<int> wobbles(12, 0);
    std::vector<bool> tilted(12, false);
    for (int f = 0; f < int(GameFixture::kLevelReady * 60); ++f) {
        game.Frames(1);
        for (int i = 0; i < 12; ++i) {
            const bool now = std::fabs(game.stack(i).transform()->localEulerAngles().z) > 1e-4f;
            // Counts only the change from upright to tilted. A branch that stays tilted for many
            // frames adds one, and a second wobble after it has come to rest would add another.
            if (now && !tilted[size_t(i)]) ++wobbles[size_t(i)];
            tilted[size_t(i)] = now;
        }
    }
    // Of the five branches only 0 to 2 are dealt birds. The two empty ones and the seven unused
    // ones must not move at all.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(wobbles[size_t(i)], i < 3 ? 1 : 0) << i;
}

TEST(GameManagerTest, OfflineFramesShowTheNotice) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    ASSERT_TRUE(game.gm().loadDone());
    EXPECT_FALSE(game.Shown(game::paths::kNoInternet));
    game.services().network.reachable(false);
    // A single frame is enough in both directions, because the connection is looked at while the
    // game runs and not only at start-up.
    game.Frames(1);
    EXPECT_TRUE(game.Shown(game::paths::kNoInternet));
    EXPECT_TRUE(game.gm().pause());
    EXPECT_FALSE(game::AdManager::instance->adsLoaded());
    game.services().network.reachable(true);
    game.Frames(1);
    EXPECT_FALSE(game.Shown(game::paths::kNoInternet));
    EXPECT_TRUE(game::AdManager::instance->adsLoaded());
}

TEST(GameManagerTest, SkipIsFreeWithTheSwitchOffAndLogsBoth) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    game.Tap(game::paths::kBtnSkip);
    EXPECT_EQ(game.gm().indexLevel(), kLevel + 1);
    const std::vector<std::string>& ev = game.Events();
    // Has to be an ASSERT: with fewer than three events, end() - 3 below would point before the
    // start of the list.
    ASSERT_GE(ev.size(), 3u);
    // The order shows that the new level is set up before the skip is logged, so the skip carries
    // number 8. "next_level7" names the level that was left.
    EXPECT_EQ(std::vector<std::string>(ev.end() - 3, ev.end()),
              (std::vector<std::string>{"next_level7", "start_level8", "skip_level8"}));
}

}  // namespace

namespace {

// The skip carries the advert mark exactly while the remote switch puts it behind a video.
TEST(GameManagerTest, TheSkipShowsTheAdvertMarkWhileItPlaysAVideo) {
    GameFixture game(AtLevel(kLevel));
    game.Start();
    // The mark is a child object of the skip button, reached by extending the button's path.
    const std::string mark = std::string(game::paths::kBtnSkip) + "/Ads";
    // Off, on and off again, so that the mark must disappear as well as appear. One frame after
    // each change is enough for it to follow the switch.
    for (const bool video : {false, true, false}) {
        game.gm()._adsSkip = video;
        game.Frames(1);
        EXPECT_EQ(game.Shown(mark), video) << "ads_skip " << video;
    }
}

}  // namespace
