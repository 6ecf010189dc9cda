// The screens around the board as a player meets them: the settings' music
// and sound switches, the store page, the rating popup's stars and its ways
// out, the win panel's headline and the reward offer on its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/services/SoundController.h"
#include "game/ui/RandomReward.h"
#include "game/ui/UIController.h"

namespace {

using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::LevelJson;

// Finished by tapping stack 0 and then stack 1. The rating tests below install it at a level index
// and rely on exactly those two taps to win.
const std::string kOneMove = LevelJson(3, {0, 0, 0, 0});

// Reads the object's own active flag, which is true or false whether or not its parents are
// active. That lets a test look at a switch inside a panel it has not opened. A path that finds
// nothing gives false instead of a null dereference.
bool ShownSelf(GameFixture& game, const std::string& path) {
    engine::GameObject* o = game.engine().Find(path);
    return o && o->activeSelf();
}

// One row per switch. The getter is held as a pointer to member, so the same test body can ask the
// sound controller about music or about effects.
struct SwitchCase {
    const char* name;
    const char* button;
    const char* key;
    bool (game::SoundController::*on)() const;
};

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

// Four views of the same state have to agree after each press: the stored number, the On look, the
// Off look and the sound controller's own answer.
TEST_P(SwitchTest, EachPressStoresWhatTheSwitchShowsAndTellsTheSound) {
    const SwitchCase& c = GetParam();
    GameFixture game;
    game.Start();
    game.Tap(game::paths::kBtnSettings);
    ASSERT_TRUE(game.Shown(game::paths::kSettingPanel));
    const std::string path = std::string("Canvas/SettingPanel/Card/") + c.button;
    game::SoundController& sound = *game::SoundController::Instance();
    // A start leaves both switches on, so the first press turns this one off. Three presses go
    // off, on, off and end on off, which the reopened panel must still show further down.
    for (bool expectOn : {false, true, false}) {
        game.Tap(path);
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(game.prefs().GetInt(c.key, -1), expectOn ? 1 : 0) << c.name;
        EXPECT_EQ(game.Shown(path + "/On"), expectOn) << c.name;
        EXPECT_EQ(game.Shown(path + "/Off"), !expectOn) << c.name;
        // The parentheses are needed because a call binds tighter than the pointer-to-member
        // operator.
        EXPECT_EQ((sound.*c.on)(), expectOn) << c.name;
    }
    // Closing and opening the settings again shows the stored look.
    game.Tap(game::paths::kBtnCloseSetting);
    EXPECT_FALSE(game.Shown(game::paths::kSettingPanel));
    game.Tap(game::paths::kBtnSettings);
    EXPECT_TRUE(game.Shown(path + "/Off"));
    EXPECT_FALSE(game.Shown(path + "/On"));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    ::testing::Values(SwitchCase{"Music", "BtnMusic", "music", &game::SoundController::Music},
                      SwitchCase{"Sound", "BtnSound", "sound", &game::SoundController::Sound}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored zeros have to be in place before Start, because the test is about Start overwriting
// them with 1.
TEST(Screens, EveryStartShowsBothSwitchesOnAndTheEffectsPlay) {
    GameFixture game;
    // Both switched off in an earlier run.
    game.prefs().SetInt("music", 0);
    game.prefs().SetInt("sound", 0);
    game.Start();
    EXPECT_EQ(game.prefs().GetInt("music"), 1);
    EXPECT_EQ(game.prefs().GetInt("sound"), 1);
    game::SoundController& sound = *game::SoundController::Instance();
    EXPECT_TRUE(sound.Music());
    EXPECT_TRUE(sound.Sound()) << "the switch shows on, so the effects are on";
    // The settings panel is never opened in this test, so the look is read from the objects' own
    // flags.
    EXPECT_TRUE(ShownSelf(game, std::string(game::paths::kBtnSound) + "/On"));
    EXPECT_FALSE(ShownSelf(game, std::string(game::paths::kBtnSound) + "/Off"));
    // Empties the record first, so the win sound found below can only come from ShowWin and not
    // from the start.
    sound.ClearPlayed();
    game.ui().ShowWin();
    const std::vector<std::string> played = game.Sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), game::UIController::kSoundWin), played.end());
}

TEST(Screens, TheInfoButtonOpensTheGamesStorePage) {
    GameFixture game;
    game.Start();
    game.Tap(game::paths::kBtnSettings);
    game.Tap(game::paths::kBtnInfo);
    const std::vector<std::string> opened = game.services().links.opened();
    // An assert, not an expect: the next line indexes the first entry and must not run on an empty
    // list.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("id=com.Quillmere.sorting.games"), std::string::npos) << opened[0];
}

// One of the four looks is taken away before the panel opens. OpenSetting must then still show the
// panel and write its log line, not stop at the missing reference.
TEST(Screens, SettingsMissingASwitchLookShowTheirPanelAndLogIt) {
    GameFixture game;
    game.Start();
    game::UIController& ui = game.ui();
    ui.musicOffOb.reset();
    ui.OpenSetting();
    EXPECT_TRUE(game.Shown(game::paths::kSettingPanel));
    EXPECT_TRUE(game.log().Contains(game::UIController::kLogMissingSettings));
}

TEST(Screens, LevelLabelShowsTheLevelPlusOne) {
    // Level indexes count from zero and the label from one: index 0 reads LEVEL 1 and index 99
    // reads LEVEL 100.
    for (int index : {0, 99}) {
        GameFixture game(AtLevel(index));
        game.Start();
        EXPECT_EQ(game.ui().level->text(), "LEVEL " + std::to_string(index + 1));
    }
}

TEST(Screens, WinHeadlinesDoNotRepeatBeforeEachHasBeenShown) {
    GameFixture game;
    game.Start();
    game::UIController& ui = game.ui();
    const size_t n = ui.lstStringTxtWin.size();
    std::set<std::string> seen;
    // Exactly as many wins as there are headlines. The set drops repeats, so it reaches size n
    // only if each win showed a different text. This also requires the list itself to hold no
    // duplicate.
    for (size_t i = 0; i < n; ++i) {
        ui.ShowWin();
        seen.insert(ui.txtWin->text());
    }
    EXPECT_EQ(seen.size(), n);
    EXPECT_EQ(seen, std::set<std::string>(ui.lstStringTxtWin.begin(), ui.lstStringTxtWin.end()));
}

TEST(Screens, WinPanelShowsContinueThreeSecondsAfterItOpens) {
    GameFixture game;
    game.Start();
    game.prefs().SetInt("coin", 100);
    game.ui().ShowWin();
    // The level's 20 coins are paid when the panel opens, before the continue button appears: 100
    // becomes 120.
    EXPECT_EQ(game.prefs().GetInt("coin"), 120);
    EXPECT_TRUE(game.Shown(game::paths::kWinPanel));
    EXPECT_FALSE(game.Shown(game::paths::kMainPanel));
    EXPECT_FALSE(game.Shown(game::paths::kBtnContinue));
    // The delay is checked from both sides, a tenth of a second before it ends and about a tenth
    // after, which leaves room for time moving in whole frames.
    game.Seconds(game::UIController::kContinueDelay - 0.1f);
    EXPECT_FALSE(game.Shown(game::paths::kBtnContinue));
    game.Seconds(0.2f);
    EXPECT_TRUE(game.Shown(game::paths::kBtnContinue));
}

// --- the rating popup ---

struct RateCase {
    const char* name;
    std::vector<const char*> taps;  // buttons of the popup, in order
    std::optional<int> rated;       // "Rated" afterwards; absent: no key
    int reviews;                    // store reviews asked for (each shows the review card)
};

class RatePathTest : public ::testing::TestWithParam<RateCase> {};

// Plays a level that asks for a rating, leaves the popup by the row's buttons, and then checks
// that the coins, the stored rating, the store review and the next level all follow.
TEST_P(RatePathTest, EveryWayOutLeadsOnToTheWinPanel) {
    const RateCase& c = GetParam();
    constexpr int kLevel = 2;
    GameFixture game(AtLevel(kLevel));
    game.SetLevel(kLevel, kOneMove);
    game.Start();
    game.TapStack(0);
    game.TapStack(1);
    game.Seconds(5);
    ASSERT_TRUE(game.Shown(game::paths::kRatePopup));
    EXPECT_FALSE(game.Shown(game::paths::kWinPanel));
    // The rating is already stored as 5 when the popup appears, before any star is pressed. This
    // is why the rows that press no star and do not decline end with 5.
    EXPECT_EQ(game.prefs().GetInt("Rated"), 5);
    // Read while the popup is up and the win panel is still hidden. The difference checked below
    // therefore shows that the way out pays the reward, and pays it once.
    const int coins = game.prefs().GetInt("coin");
    for (const char* button : c.taps) game.Tap(std::string("Canvas/RatePopup/Card/") + button);
    EXPECT_FALSE(game.Shown(game::paths::kRatePopup)) << c.name;
    EXPECT_TRUE(game.Shown(game::paths::kWinPanel)) << c.name;
    EXPECT_EQ(game.prefs().GetInt("coin"), coins + game.gm().coinReward()) << c.name;
    // The key's presence is checked apart from its value, since declining removes the key instead
    // of storing a low number.
    EXPECT_EQ(game.prefs().HasKey("Rated"), c.rated.has_value()) << c.name;
    if (c.rated) {
        EXPECT_EQ(game.prefs().GetInt("Rated"), *c.rated) << c.name;
    }
    // The store's review card comes up a moment later; the player closes it.
    game.Seconds(0.5f);
    EXPECT_EQ(game.services().review.status().launches, c.reviews) << c.name;
    EXPECT_EQ(game.services().review.status().cardShown, c.reviews > 0) << c.name;
    if (c.reviews > 0) game.Tap("ReviewCard/Card/BtnLater");
    EXPECT_TRUE(game.services().links.opened().empty()) << c.name;
    // The level goes on.
    game.Seconds(game::UIController::kContinueDelay + 0.1f);
    game.Tap(game::paths::kBtnContinue);
    game.Seconds(3);
    EXPECT_EQ(game.gm().indexLevel(), kLevel + 1) << c.name;
}

// Four or five stars and the rate button bring one store review, two stars none. The last star
// pressed counts, so two and then five stores 5. Closing also leaves 5 stored but asks for no
// review: the review depends on the rate button, not on the stored number alone.
INSTANTIATE_TEST_SUITE_P(
    Paths, RatePathTest,
    ::testing::Values(RateCase{"FiveStarsThenRate", {"BtnStar5", "BtnRate"}, 5, 1},
                      RateCase{"FourStarsThenRate", {"BtnStar4", "BtnRate"}, 4, 1},
                      RateCase{"TwoStarsThenRate", {"BtnStar2", "BtnRate"}, 2, 0},
                      RateCase{"RateWithoutAStar", {"BtnRate"}, 5, 1},
                      RateCase{
                          "TwoThenFiveStarsThenRate", {"BtnStar2", "BtnStar5", "BtnRate"}, 5, 1},
                      RateCase{"No", {"BtnStar3", "BtnNo"}, std::nullopt, 0},
                      RateCase{"Close", {"BtnClose"}, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RatePopup, StarsLightUpToTheOnePressedAndOtherNumbersChangeNothing) {
    GameFixture game;
    game.Start();
    game::UIController& ui = game.ui();
    ui.ShowRatePopup();
    auto lit = [&ui] {
        std::vector<bool> out;
        // A star counts as lit when its image is more than half opaque.
        for (const auto& star : ui.starImgs) out.push_back(star->color().a > 0.5f);
        return out;
    };
    EXPECT_EQ(lit(), std::vector<bool>(5, false));
    game.Tap("Canvas/RatePopup/Card/BtnStar3");
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false, false}));
    // Three stars do not set the flag. In the rows above, four stars lead to a store review and
    // two do not.
    EXPECT_FALSE(ui.gotoStore);
    // RatePopUP counts the five stars from zero, so -1 and 5 are the nearest numbers outside 0 to
    // 4. They must leave both the lit stars and the stored 3 alone.
    for (int outside : {-1, 5, 100}) {
        ui.RatePopUP(outside);
        EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false, false})) << outside;
        EXPECT_EQ(game.prefs().GetInt("Rated"), 3) << outside;
    }
    // A lower star pressed later puts out the ones above it and replaces the stored 3 with 1.
    game.Tap("Canvas/RatePopup/Card/BtnStar1");
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(game.prefs().GetInt("Rated"), 1);
}

// Declining removes the "Rated" key, and with the key gone the popup must come up again at level
// index 14. Both levels are replaced before the start, so each can be won with the same two taps.
TEST(RatePopup, DecliningMakesTheNextRatingLevelAskAgain) {
    GameFixture game(AtLevel(2));
    game.SetLevel(2, kOneMove);
    game.SetLevel(14, kOneMove);
    game.Start();
    game.TapStack(0);
    game.TapStack(1);
    game.Seconds(5);
    ASSERT_TRUE(game.Shown(game::paths::kRatePopup));
    game.Tap(game::paths::kBtnNo);
    EXPECT_FALSE(game.prefs().HasKey("Rated"));
    // Jumps straight to index 14 without playing the levels between. The index is set as well as
    // the level built, and the wait lets the level settle before the taps.
    game.gm().indexLevel(14);
    game.gm().InitLevel(14);
    game.Seconds(4);
    game.TapStack(0);
    game.TapStack(1);
    game.Seconds(5);
    EXPECT_TRUE(game.Shown(game::paths::kRatePopup));
}

// --- the reward offer ---

TEST(RandomReward, TheOfferStartsAtTheLevelsCoinsThenCyclesTwoThreeFourOne) {
    GameFixture game;
    game.Start();
    game::RandomReward& offer = *game::RandomReward::Instance();
    ASSERT_TRUE(offer.txt);
    // A whole number before the first step: a press at once pays the level's coins.
    EXPECT_EQ(offer.txt->text(), std::to_string(game.gm().coinReward()));
    game.ui().ShowWin();
    std::vector<std::string> shown;
    // Records the text only on frames that change it. The limit of 300 frames, five seconds at 60
    // a second, ends the loop if the offer stops stepping.
    for (int frame = 0; frame < 60 * 5 && shown.size() < 6; ++frame) {
        const std::string before = offer.txt->text();
        game.Frames(1);
        if (offer.txt->text() != before) shown.push_back(offer.txt->text());
    }
    // With a level reward of 20 the steps are twice, three times, four times and once the reward:
    // 40, 60, 80, 20, then round again.
    EXPECT_EQ(shown, (std::vector<std::string>{"40", "60", "80", "20", "40", "60"}));
    // Stopped, it keeps its text; the next win goes on where it stopped.
    offer.play = false;
    const std::string stopped = offer.txt->text();
    game.Seconds(2);
    EXPECT_EQ(offer.txt->text(), stopped);
    offer.play = true;
    game.StepUntil([&] { return offer.txt->text() != stopped; }, 2);
    // The offer stopped on 60, the sixth text recorded, so the step after it is 80 and not a
    // restart at 40.
    EXPECT_EQ(offer.txt->text(), "80");
}

TEST(RandomReward, StepsComeEveryDelayTimeAndPopTheLabel) {
    GameFixture game;
    game.Start();
    game::RandomReward& offer = *game::RandomReward::Instance();
    game.ui().ShowWin();
    const std::string first = offer.txt->text();
    const int frames = game.StepUntil([&] { return offer.txt->text() != first; }, 2);
    // The step comes on the first frame whose summed time is past delayTime (strictly).
    int expected = 0;
    // Adds up the frame time in the same float steps instead of dividing, so that rounding falls
    // the same way as in a running sum. A sum exactly equal to delayTime still costs one more
    // frame.
    for (float t = 0; t <= offer.delayTime; ++expected) t += GameFixture::kFrame;
    EXPECT_EQ(frames, expected);
    // At 60 frames a second this is half of the pop time, when the label's scale is away from 1.
    // The full pop time that follows takes it past the end, back to exactly 1.
    game.Frames(int(game::RandomReward::kPopTime * 30));
    EXPECT_NE(offer.txt->transform()->localScale().x, 1.0f) << "the label pops";
    game.Seconds(game::RandomReward::kPopTime);
    EXPECT_FLOAT_EQ(offer.txt->transform()->localScale().x, 1.0f);
}

TEST(RandomReward, APressPaysTheAmountShown) {
    GameFixture game;
    game.Start();
    game::RandomReward& offer = *game::RandomReward::Instance();
    game.prefs().SetInt("coin", 0);
    game.ui().ShowWin();
    game.StepUntil([&] { return offer.txt->text() == "60"; }, 5);
    // The press only stops the offer. The coins come from GetCoinX2Reward, called separately
    // below, so the text must still read 60 a second later.
    game.gm().OnClickX2Reward();
    EXPECT_FALSE(offer.play);
    game.Seconds(1);
    EXPECT_EQ(offer.txt->text(), "60");
    game.gm().GetCoinX2Reward();
    // Starting from 0, ShowWin pays the level's 20 and the offer adds the 60 on the label.
    EXPECT_EQ(game.prefs().GetInt("coin"), 20 + 60);
}

}  // namespace
