// The guided levels 1, 2 and 5 step by step, played by taps the way a new
// player meets them, and the hints of the other levels.
#include "game/modes/Tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/modes/FogMode.h"
#include "game/modes/GuideScript.h"
#include "game/tools/LevelSolver.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::LevelJson;

game::Tutorial& Tut() {
    return *game::Tutorial::Instance();
}

// The shipped first, second and fifth levels.
const std::string kFirstLevel = LevelJson(4, {0, 0, 1, 1, 0, 0, 1, 1});
const std::string kSecondLevel = LevelJson(4, {0, 1, 1, 0, 0, 1, 1, 0});
const std::string kFifthLevel = LevelJson(6, {3, 1, 2, 2, 1, 2, 3, 0, 2, 3, 1, 0, 0, 3, 1, 0});

// The branches whose buttons take a tap now.
std::vector<int> Pressable(GameFixture& game) {
    std::vector<int> out;
    for (game::Stack* s : game.gm().LstStack())
        if (s->gameObject()->activeInHierarchy() && s->btn->interactable()) out.push_back(s->index);
    return out;
}

int ActiveCount(GameFixture& game) {
    int n = 0;
    for (game::Stack* s : game.gm().LstStack()) n += s->gameObject()->activeSelf();
    return n;
}

std::string Line() {
    const engine::Text* t = Tut().txtTut.get();
    return t->gameObject()->activeInHierarchy() ? t->text() : "";
}

bool White() {
    const engine::Color c = Tut().txtTut->color();
    return c.r == 1 && c.g == 1 && c.b == 1;
}

bool HandShown() {
    return Tut().handTut->activeInHierarchy();
}

bool Logged(GameFixture& game, const std::string& text) {
    for (const auto& line : game.log().Lines())
        if (line.text == text) return true;
    return false;
}

// Where the hand stands beside branch b: 250 units towards the middle of the board.
void ExpectHandBeside(GameFixture& game, int b) {
    ASSERT_TRUE(HandShown());
    EXPECT_EQ(Tut().handStack(), b);
    engine::Transform* hand = Tut().handTut->transform();
    engine::Transform* parent = hand->parent();
    const engine::Vec3 branch =
        parent->InverseTransformPoint(game.stack(b).transform()->position());
    EXPECT_NEAR(hand->localPosition().x - branch.x, b % 2 == 0 ? 250.0f : -250.0f, 0.01f);
    EXPECT_NEAR(hand->localPosition().y, branch.y, 0.01f);
}

TEST(TutorialTest, FirstLevelGuidesThreeMovesOneBranchAtATime) {
    GameFixture game(AtLevel(0));
    game.SetLevel(0, kFirstLevel);
    game.Load();
    // The birds settle for three seconds after the setup, under the input block.
    game.Seconds(3.9f);
    EXPECT_TRUE(game.ui().inputBlocked());
    EXPECT_EQ(Line(), "");
    game.Seconds(0.2f);
    EXPECT_FALSE(game.ui().inputBlocked());
    EXPECT_EQ(Line(), "Tap and Move the birds");
    EXPECT_FALSE(White());
    EXPECT_EQ(Tut().CountTut(), 1);
    EXPECT_EQ(Pressable(game), std::vector<int>{0});
    ExpectHandBeside(game, 0);
    game.Seconds(1.0f);  // every bird has landed

    // A tap where the hand does not point is refused.
    game.TapStack(1);
    EXPECT_EQ(Tut().CountTut(), 1);
    EXPECT_FALSE(game.gm().Choosed());

    struct Step {
        int tap;
        int next;  // the one branch pressable afterwards, where the hand now points
    };
    const Step steps[] = {{0, 3}, {3, 1}, {1, 3}, {3, 0}, {0, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE("tap on branch " + std::to_string(s.tap));
        game.TapStack(s.tap);
        EXPECT_EQ(Pressable(game), std::vector<int>{s.next});
        ExpectHandBeside(game, s.next);
        // The hand taps in place, facing its branch, pressing in once within a second.
        float smallest = 1;
        for (int f = 0; f < 60; ++f) {
            game.Frames(1);
            const engine::Vec3 scale = Tut().handTut->transform()->localScale();
            EXPECT_EQ(scale.x < 0, s.next % 2 == 1);
            smallest = std::min(smallest, std::fabs(scale.x));
        }
        EXPECT_LT(smallest, 0.9f);
        game.Seconds(0.5f);
    }
    EXPECT_EQ(game.gm().countMove, 2);
    // The last tap ends the third move; the line and the hand go, and the level is won.
    game.TapStack(1);
    EXPECT_EQ(Tut().CountTut(), 7);
    EXPECT_EQ(Line(), "");
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(game.gm().countMove, 3);
    ASSERT_GT(game.StepUntil([&] { return game.gm().finish(); }, 5), 0);
}

TEST(TutorialTest, SecondLevelStartsOneBranchShortAndTeachesTheExtraBranch) {
    GameFixture game(AtLevel(1));
    game.SetLevel(1, kSecondLevel);
    game.Start();
    game::GameManager& gm = game.gm();
    EXPECT_EQ(ActiveCount(game), 3);
    EXPECT_FALSE(gm.btnAddStack->interactable());
    EXPECT_EQ(Line(), "Tap and Move the birds");
    EXPECT_EQ(Pressable(game), std::vector<int>{1});
    ExpectHandBeside(game, 1);

    game.TapStack(1);
    EXPECT_EQ(Pressable(game), std::vector<int>{2});
    ExpectHandBeside(game, 2);
    game.TapStack(2);
    EXPECT_EQ(game.Types(2), std::vector<int>{0});
    // Stuck on three branches: the extra-branch step, over the overlay.
    EXPECT_TRUE(Logged(game, "Show tut add stack"));
    EXPECT_EQ(Line(), "Stuck? Time to add more branch");
    EXPECT_TRUE(White());
    EXPECT_TRUE(Tut().overlayTutAddStack->activeInHierarchy());
    EXPECT_TRUE(Pressable(game).empty());
    EXPECT_TRUE(gm.btnAddStack->interactable());
    EXPECT_EQ(Tut().handButton(), gm.btnAddStack.get());
    EXPECT_NEAR(Tut().handTut->transform()->eulerAngles().z, Tut().rotateZ, 0.01f);
    game.Seconds(1.5f);
    // The overlay takes the taps meant for anything but the button.
    game.TapStack(0);
    game.Tap(*gm.btnReset);
    EXPECT_FALSE(gm.Choosed());
    EXPECT_EQ(Tut().CountTut(), 3);

    game.Tap(*gm.btnAddStack);
    EXPECT_EQ(ActiveCount(game), 4);
    EXPECT_TRUE(game.stack(3).lstCurBird.empty());
    EXPECT_EQ(Line(), "Now finish the game");
    EXPECT_FALSE(White());
    EXPECT_FALSE(Tut().overlayTutAddStack->activeInHierarchy());
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Pressable(game), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(gm.numAddStack, 0);

    // A restart gives the same start: the file's branches, the last hidden again, count 1.
    game.Tap(*gm.btnReset);
    EXPECT_EQ(ActiveCount(game), 3);
    EXPECT_EQ(Tut().CountTut(), 0);
    game.Seconds(3.1f);
    EXPECT_EQ(Tut().CountTut(), 1);
    EXPECT_EQ(Pressable(game), std::vector<int>{1});
}

TEST(TutorialTest, FifthLevelGuidesAMoveLeavesOneFreeThenTheRemoveFogButton) {
    GameFixture game(AtLevel(4));
    game.SetLevel(4, kFifthLevel);
    game.Start();
    game::GameManager& gm = game.gm();
    game::FogMode& fog = *game::FogMode::Instance();
    EXPECT_TRUE(Logged(game, "level 5"));
    EXPECT_TRUE(Logged(game, "---level 5"));
    const std::string reveal =
        "To reveal the bird behind the fog simply move the bird that stand in front of it";
    EXPECT_EQ(Line(), reveal);
    EXPECT_EQ(gm.modePlay, game::ModePlay::Fog);
    // The level's gift: one removal, shown but held back by the tutorial.
    EXPECT_EQ(fog.numRemoveFog, 1);
    EXPECT_TRUE(fog.btnRemoveFog->gameObject()->activeInHierarchy());
    EXPECT_FALSE(fog.btnRemoveFog->interactable());
    EXPECT_EQ(Pressable(game), std::vector<int>{1});
    ExpectHandBeside(game, 1);

    game.TapStack(1);
    EXPECT_EQ(Pressable(game), std::vector<int>{4});
    ExpectHandBeside(game, 4);
    game.TapStack(4);
    EXPECT_EQ(game.Types(4), std::vector<int>{0});
    // One free move: every branch, no line, no hand.
    EXPECT_EQ(Pressable(game), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Line(), "");
    EXPECT_FALSE(HandShown());
    game.Seconds(1.5f);
    game.TapStack(0);
    EXPECT_FALSE(Tut().overlayTutAddStack->activeInHierarchy());
    game.TapStack(5);
    EXPECT_EQ(game.Types(5), std::vector<int>{2});
    // The tap that ends the free move brings the remove-fog step.
    EXPECT_EQ(Line(), "Tap this button to remove all the fog");
    EXPECT_TRUE(White());
    EXPECT_TRUE(Tut().overlayTutAddStack->activeInHierarchy());
    EXPECT_TRUE(fog.btnRemoveFog->interactable());
    EXPECT_TRUE(Pressable(game).empty());
    // The extra-branch button goes under the overlay, the remove-fog button and the hand above.
    EXPECT_EQ(gm.btnAddStack->transform()->GetSiblingIndex(), 0);
    engine::Transform* button = fog.btnRemoveFog->transform();
    EXPECT_EQ(button->GetSiblingIndex(), button->parent()->childCount() - 1);
    engine::Transform* hand = Tut().handTut->transform();
    EXPECT_EQ(hand->GetSiblingIndex(), hand->parent()->childCount() - 1);
    game.Frames(2);
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(Tut().handButton(), fog.btnRemoveFog.get());
    EXPECT_NEAR(hand->position().x, button->position().x, 0.001f);
    EXPECT_NEAR(hand->position().y, button->position().y, 0.001f);

    game.Seconds(1.5f);
    game.Tap(*fog.btnRemoveFog);
    EXPECT_EQ(Tut().CountTut(), 6);
    EXPECT_EQ(fog.numRemoveFog, 0);
    EXPECT_EQ(gm.modePlay, game::ModePlay::Classic);
    EXPECT_EQ(Line(), reveal);
    EXPECT_FALSE(White());
    EXPECT_FALSE(Tut().overlayTutAddStack->activeInHierarchy());
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Pressable(game), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Only the tutorial ever makes the button pressable on this level.
    EXPECT_FALSE(fog.btnRemoveFog->interactable());
    game.Seconds(2.1f);
    EXPECT_FALSE(game.ui().inputBlocked());
    for (game::Stack* s : gm.LstStack())
        for (game::Bird* b : s->lstCurBird) EXPECT_FALSE(b->Fog()->activeSelf());
    EXPECT_EQ(Line(), reveal);
}

// The hints point at the undo and extra-branch buttons from level 3 on, level 5 aside.
TEST(TutorialTest, HintsOnTheFourthLevel) {
    constexpr int kLevel = 3;
    GameFixture game(AtLevel(kLevel));
    // Tops 3, 0, 1, 2 over mixed branches; two empty branches.
    game.SetLevel(kLevel, LevelJson(6, {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2}));
    game.Start();
    game::GameManager& gm = game.gm();
    auto move = [&](int from, int to) {
        const int before = gm.countMove;
        game.TapStack(from);
        game.TapStack(to);
        ASSERT_EQ(gm.countMove, before + 1);
        game.Seconds(1.5f);
    };
    EXPECT_FALSE(HandShown());
    move(0, 4);
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(Tut().handButton(), gm.btnUndo.get());
    EXPECT_NEAR(Tut().handTut->transform()->eulerAngles().z, Tut().rotateZ, 0.01f);
    move(3, 0);
    EXPECT_EQ(Tut().handButton(), gm.btnUndo.get());
    // From the third move on the hand ends at the extra-branch button.
    move(1, 5);
    EXPECT_EQ(Tut().handButton(), gm.btnAddStack.get());
    // After an undo the undo hint stays off for the level.
    game.Tap(*gm.btnUndo);
    EXPECT_FALSE(HandShown());
    game.Seconds(1.5f);
    move(1, 5);
    EXPECT_EQ(Tut().handButton(), gm.btnAddStack.get());
    // After the extra branch the hand is gone for good.
    game.Tap(*gm.btnAddStack);
    EXPECT_FALSE(HandShown());
    move(2, 6);
    EXPECT_FALSE(HandShown());
    // The next setup of the level brings the hints back.
    gm.OnResetLevel();
    game.Seconds(4.5f);
    move(0, 4);
    EXPECT_EQ(Tut().handButton(), gm.btnUndo.get());
}

// The guided levels show no hints: after each guided move the hand is where the guide puts it,
// never on the undo button (pressable on level 5) or on the extra-branch button as a hint.
TEST(TutorialTest, NoHintsOnTheGuidedLevels) {
    struct Case {
        int level;
        std::string board;
        int from, to;
        int handStack;  // where the guide points next, or -1
        bool handOnAdd;
    };
    const Case cases[] = {{0, kFirstLevel, 0, 3, 1, false},
                          {1, kSecondLevel, 1, 2, -1, true},
                          {4, kFifthLevel, 1, 4, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        GameFixture game(AtLevel(c.level));
        game.SetLevel(c.level, c.board);
        game.Start();
        game::GameManager& gm = game.gm();
        game.TapStack(c.from);
        game.TapStack(c.to);
        ASSERT_EQ(gm.countMove, 1);
        EXPECT_NE(Tut().handButton(), gm.btnUndo.get());
        EXPECT_EQ(Tut().handStack(), c.handStack);
        EXPECT_EQ(Tut().handButton() == gm.btnAddStack.get(), c.handOnAdd);
        if (c.level == 4) {
            EXPECT_TRUE(gm.btnUndo->interactable());
            EXPECT_FALSE(HandShown());
        }
    }
}

// A restart within the three seconds of a guided start must not run two starts.
TEST(TutorialTest, RestartDuringTheGuidedStartBeginsAgainFromTheFirstStep) {
    GameFixture game(AtLevel(0));
    game.SetLevel(0, kFirstLevel);
    game.Load();
    game.Seconds(2.0f);
    game.gm().OnResetLevel();
    game.Seconds(2.5f);
    EXPECT_EQ(Tut().CountTut(), 0);
    game.Seconds(1.0f);
    EXPECT_EQ(Tut().CountTut(), 1);
    EXPECT_EQ(Pressable(game), std::vector<int>{0});
    // A jump to a later level within the three seconds leaves it unguided.
    game.gm().OnResetLevel();
    game.gm().txtLevelCheat->text("7");
    game.gm().CheatLevel();
    game.Seconds(4.0f);
    EXPECT_EQ(Tut().CountTut(), 0);
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(Pressable(game).size(), size_t(game.gm().currentLevel().numStack));
}

// Taps where the hand points, branch or button, until it is gone; the taps made.
int FollowHand(GameFixture& game, int most = 20) {
    int taps = 0;
    for (; taps < most && HandShown(); ++taps) {
        if (Tut().handStack() >= 0)
            game.TapStack(Tut().handStack());
        else if (Tut().handButton())
            game.Tap(*Tut().handButton());
        else
            break;
        game.Frames(45);
    }
    return taps;
}

struct StrayTapCase {
    const char* name;
    int level;
    const std::string* file;
    friend void PrintTo(const StrayTapCase& c, std::ostream* os) { *os << c.name; }
};

class StrayTapTest : public ::testing::TestWithParam<StrayTapCase> {};

// A restart lowers the input block at once; a tap in the three seconds before the first step
// (on the branch the last step left pressable) must not count as a step.
TEST_P(StrayTapTest, ATapWhileTheRestartedGuideWaitsIsRefused) {
    const StrayTapCase& c = GetParam();
    GameFixture game(AtLevel(c.level));
    game.SetLevel(c.level, *c.file);
    game.Start();
    ASSERT_EQ(Tut().CountTut(), 1);
    game.TapStack(Tut().handStack());
    const int pointed = Tut().handStack();
    ASSERT_GE(pointed, 0);
    game.Frames(30);
    game.Tap(*game.gm().btnReset);
    game.Frames(30);
    EXPECT_FALSE(game.ui().inputBlocked());
    EXPECT_TRUE(Pressable(game).empty());
    game.TapStack(pointed);
    EXPECT_EQ(Tut().CountTut(), 0);
    EXPECT_FALSE(game.gm().Choosed());
    game.Frames(200);
    // The guide starts again from its first step, and following the hand plays it through.
    EXPECT_EQ(Tut().CountTut(), 1);
    EXPECT_EQ(Pressable(game), std::vector<int>{Tut().handStack()});
    FollowHand(game);
    if (c.level == 0) {
        EXPECT_EQ(Tut().CountTut(), 7);
        EXPECT_GT(game.StepUntil([&] { return game.gm().finish(); }, 5), 0);
    } else if (c.level == 1) {
        EXPECT_EQ(Line(), "Now finish the game");
        EXPECT_EQ(Pressable(game), (std::vector<int>{0, 1, 2, 3}));
    } else {
        // The guided move is made; one move is free.
        EXPECT_EQ(Tut().CountTut(), 3);
        EXPECT_EQ(game.gm().countMove, 1);
        EXPECT_EQ(Pressable(game).size(), 6u);
    }
}

INSTANTIATE_TEST_SUITE_P(GuidedLevels, StrayTapTest,
                         ::testing::Values(StrayTapCase{"First", 0, &kFirstLevel},
                                           StrayTapCase{"Second", 1, &kSecondLevel},
                                           StrayTapCase{"Fifth", 4, &kFifthLevel}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MisfitCase {
    const char* name;
    int level;
    std::string file;
    friend void PrintTo(const MisfitCase& c, std::ostream* os) { *os << c.name; }
};

class MisfitTest : public ::testing::TestWithParam<MisfitCase> {};

// A level file the game accepts but the guide's script does not fit is played without the
// guide, as any other level, and can be won.
TEST_P(MisfitTest, IsPlayedWithoutTheGuideAndWon) {
    const MisfitCase& c = GetParam();
    GameFixture game(AtLevel(c.level));
    game.SetLevel(c.level, c.file);
    game.Start();
    game::GameManager& gm = game.gm();
    ASSERT_EQ(gm.indexLevel(), c.level);
    bool said = false;
    for (const auto& line : game.log().Lines())
        said = said || line.text.find("Level " + std::to_string(c.level + 1) +
                                      " is played without its guide") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_FALSE(Tut().Guided());
    EXPECT_FALSE(game.ui().inputBlocked());
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Line(), "");
    // Every branch of the file is on the board and takes a tap.
    const int branches = gm.currentLevel().numStack;
    EXPECT_EQ(ActiveCount(game), branches);
    EXPECT_EQ(int(Pressable(game).size()), branches);
    if (c.level == 4) {
        EXPECT_TRUE(game::FogMode::Instance()->btnRemoveFog->interactable());
    }

    const game::SolveResult plan = game::LevelSolver::Solve(
        gm.currentLevel(), c.level == 4 ? game::PlayRules::Fog : game::PlayRules::Classic);
    ASSERT_TRUE(plan.solved());
    for (const game::LevelMove& m : plan.moves) {
        game.TapStack(m.from);
        game.TapStack(m.to);
        game.Seconds(2.0f);
    }
    EXPECT_GT(game.StepUntil([&] { return gm.finish(); }, 5), 0);
}

INSTANTIATE_TEST_SUITE_P(GuidedLevels, MisfitTest,
                         ::testing::Values(
                             // No branch 3 for the first guided move.
                             MisfitCase{"FirstWithThreeBranches", 0, LevelJson(3, {0, 0, 0, 0})},
                             // The three moves are possible but leave birds on the board.
                             MisfitCase{"FirstNotClearedByTheMoves", 0, kSecondLevel},
                             // One branch hidden leaves no branch 2.
                             MisfitCase{"SecondWithThreeBranches", 1, LevelJson(3, {0, 0, 0, 0})},
                             MisfitCase{"FifthWithThreeBranches", 4, LevelJson(3, {0, 0, 0, 0})},
                             // No branch 4.
                             MisfitCase{"FifthWithFourBranches", 4,
                                        LevelJson(4, {0, 1, 0, 1, 1, 0, 1, 0})}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
