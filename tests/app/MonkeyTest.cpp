// The randomized play test in the suite: a dozen seeded sequences of taps and
// presses on the board, the panels and the videos at random frames on shipped
// levels, each checked as it plays and once the game has settled
// (app/harness/Monkey.h); scripts/monkey plays a longer run. A failing sequence prints
// the control lines that reproduce it.
#include "app/harness/Monkey.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/core/Stack.h"
#include "game/scenes/GameScene.h"

namespace {

constexpr int kSequences = 12;

TEST(MonkeyTest, RandomPlaySettlesIntoASoundBoard) {
    const Monkey monkey;
    const MonkeySummary summary = monkey.RunMany(1, kSequences);
    EXPECT_EQ(summary.sequences, kSequences);
    for (const MonkeyResult& r : summary.failures) ADD_FAILURE() << Monkey::Reproduction(r);
}

TEST(MonkeyTest, ASequenceIsItsSeedAndItsLinesReplayIt) {
    const Monkey monkey;
    const MonkeyResult a = monkey.Run(7), b = monkey.Run(7), c = monkey.Run(8);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.level, b.level);
    EXPECT_NE(a.lines, c.lines);
    // Every input is a control line, ending with the settling frames and a state.
    ASSERT_GE(a.lines.size(), 3u);
    for (size_t i = 0; i < a.lines.size(); ++i)
        EXPECT_EQ(nlohmann::json::parse(a.lines[i]).value("id", 0), int(i) + 1);
    EXPECT_EQ(nlohmann::json::parse(a.lines.back()).value("cmd", ""), "state");
    const std::string text = Monkey::Reproduction(a);
    EXPECT_NE(text.find("perch --headless --control --seed 7 --level " + std::to_string(a.level)),
              std::string::npos);
    for (int level : Monkey::Levels()) EXPECT_TRUE(level != 0 && level != 1 && level != 4);
}

TEST(MonkeyTest, TheSettledChecksNameWhatAPlayerWouldSeeWrong) {
    // Each case plants one fault on a settled level; the checks name it, and find nothing on
    // the level as it is.
    struct Case {
        const char* fault;
        std::function<void(perch_test::GameFixture&)> plant;
        const char* named;
    };
    const Case cases[] = {
        {"none", [](perch_test::GameFixture&) {}, ""},
        {"the undo stock's label", [](perch_test::GameFixture& g) { g.gm().txtNumUndo->text("9"); },
         "the undo button shows \"9\" where 5 are held"},
        {"the extra branch's video mark",
         [](perch_test::GameFixture& g) { g.gm().imgAdsAdd->gameObject()->SetActive(false); },
         "the extra branch button's video mark is hidden with 0 held"},
        {"a stored balance the top bar has not shown yet",
         [](perch_test::GameFixture& g) { g.prefs().SetInt("coin", 77); },
         "the top bar shows \"0\" coins where 77 are stored"},
        {"an item stored as in use",
         [](perch_test::GameFixture& g) { g.prefs().SetString("BackGround_003", "selected"); },
         "the shop shows BackGround_003 as locked"},
        {"the music switch's look",
         [](perch_test::GameFixture& g) { g.ui().musicOb->SetActive(false); },
         "the music switch shows off where music is on"},
        {"a branch in another style than the one in use",
         [](perch_test::GameFixture& g) { g.stack(1).img->sprite("another"); },
         "branch 1 wears \"another\" where branch style 0 is in use"},
        {"a bird off its perch",
         [](perch_test::GameFixture& g) {
             g.stack(0).lstCurBird[0]->transform()->localPosition({0.5f, 0, 0});
         },
         "branch 0's bird 0 is not standing on its perch"},
        {"the input block left up", [](perch_test::GameFixture& g) { g.ui().BlockInput(true); },
         "the input block is up and no panel shows"},
        // What the frame shows (app/harness/FrameChecks.h).
        {"the guidance drawn over the settings",
         [](perch_test::GameFixture& g) {
             g.ui().OpenSetting();
             engine::Transform* hand = g.engine().Find("Canvas/Tutorial/Hand")->transform();
             g.engine().Find("Canvas/Tutorial")->transform()->SetAsLastSibling();
             hand->gameObject()->SetActive(true);
             hand->position(
                 g.engine().Find("Canvas/SettingPanel/Card/Title")->transform()->position());
         },
         "of the open panel Canvas/SettingPanel is under Canvas/Tutorial/Hand"},
        {"a label squeezed below a readable size",
         [](perch_test::GameFixture& g) {
             g.engine().Find("Canvas/MainPanel/TopBar/TxtLevel")->transform()->sizeDelta({90, 80});
         },
         "(Canvas/MainPanel/TopBar/TxtLevel) is drawn"},
        {"a button too small for a finger",
         [](perch_test::GameFixture& g) {
             engine::GameObject* b = g.engine().Find(game::paths::kBtnSettings);
             b->transform()->sizeDelta({60, 60});
             b->GetComponent<engine::Image>()->raycastPadding(0);
         },
         "button Canvas/MainPanel/TopBar/BtnSettings takes presses over 60 x 60 units"},
    };
    for (const Case& c : cases) {
        perch_test::GameFixture game;
        game.prefs().SetInt("level", 2);
        game.Start();
        c.plant(game);
        const std::string found = Monkey::CheckSettled(game.host());
        if (std::string(c.named).empty())
            EXPECT_EQ(found, "") << c.fault;
        else
            EXPECT_NE(found.find(c.named), std::string::npos) << c.fault << ": " << found;
    }
}

}  // namespace

// The sequences outside testers found on shipped levels, replayed line by line: each
// used to end in a soft-lock, a hovering, tilted or misplaced bird, a branch that never
// flew away or a cleared board that was not won.
#include "app/harness/GameHost.h"
#include "app/harness/control/ControlSession.h"

namespace {

using nlohmann::json;

struct Replay {
    explicit Replay(std::uint64_t seed, int level) : host(Setup(seed, level)), session(host) {}
    static GameHostSetup Setup(std::uint64_t seed, int level) {
        GameHostSetup s;
        s.seed = seed;
        s.scene.startLevel = level;
        return s;
    }
    // Sends "frames 30", "tap 2", "press btnUndo", "query PATH" or "state"; the result.
    json operator()(const std::string& step) {
        const size_t space = step.find(' ');
        const std::string verb = step.substr(0, space), arg = step.substr(space + 1);
        json req = {{"id", ++id}};
        if (verb == "frames") req.update({{"cmd", "frames"}, {"n", std::stoi(arg)}});
        if (verb == "tap") req.update({{"cmd", "tap_stack"}, {"index", std::stoi(arg)}});
        if (verb == "press") req.update({{"cmd", "press"}, {"button", arg}});
        if (verb == "query") req.update({{"cmd", "query"}, {"path", arg}});
        if (verb == "state") req["cmd"] = "state";
        const json reply = json::parse(session.HandleLine(req.dump()));
        EXPECT_TRUE(reply.value("ok", false)) << step << ": " << reply.dump();
        return reply.value("result", json());
    }
    json Run(const std::vector<std::string>& steps) {
        json last;
        for (const std::string& s : steps) last = (*this)(s);
        return last;
    }
    GameHost host;
    ControlSession session;
    int id = 0;
};

const char* kStack5 = "Canvas/Board/BoxRight/Stack_5/";

TEST(KnownFaultsTest, UndoInsideAMovesFlightLetsTapsThroughAgain) {
    // Undo 15 frames and 25 to 50 frames after the second tap of a 52-frame move.
    for (int wait : {15, 25, 30, 40, 50}) {
        Replay r(1, 2);
        r.Run({"frames 230", "tap 0", "tap 2", "frames " + std::to_string(wait), "press btnUndo",
               "frames 1200"});
        EXPECT_EQ(r("tap 1")["hit"], "Canvas/Board/BoxRight/Stack_1") << wait;
        EXPECT_FALSE(r("state")["inputBlocked"]) << wait;
    }
}

TEST(KnownFaultsTest, ABirdPickedUpBeforeItsEntryStillFliesToItsPerch) {
    // Picked up and put down at moments of the entrance, some while a take-off is pending.
    for (int at = 64; at <= 134; at += 5) {
        Replay r(1, 5);
        r.Run({"frames " + std::to_string(at), "tap 0", "tap 0", "frames 600"});
        for (int i = 0; i < 4; ++i) {
            const std::string slot = "Canvas/Board/BoxLeft/Stack_0/Slot_" + std::to_string(i);
            const json perch = r("query " + slot);
            const json bird = r("query " + slot + "/Bird");
            EXPECT_NEAR(bird["screen"][0].get<double>(), perch["screen"][0].get<double>(), 1.0)
                << at << " perch " << i;
            EXPECT_NEAR(bird["screen"][1].get<double>(), perch["screen"][1].get<double>(), 10.0)
                << at << " perch " << i;
        }
    }
}

TEST(KnownFaultsTest, AfterAnUndoAPartialMoveLeavesNoGapBelowABird) {
    Replay r(1507655201, 170);
    r.Run({"frames 600", "tap 5", "tap 10", "press btnUndo", "frames 600", "tap 2", "tap 9",
           "tap 5", "tap 2", "frames 600"});
    const size_t listed = r("state")["stacks"][5]["birds"].size();
    ASSERT_EQ(listed, 3u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(
            r(std::string("query ") + kStack5 + "Slot_" + std::to_string(i))["children"].size(),
            i < listed ? 1u : 0u)
            << i;
}

TEST(KnownFaultsTest, RestartDuringTheEntranceThenACompletionStillFliesAway) {
    Replay r(54699935, 17);
    const json s = r.Run({"frames 116", "press btnReset", "tap 1", "tap 3", "tap 2", "tap 3",
                          "frames 600", "state"});
    EXPECT_TRUE(s["stacks"][3]["birds"].empty());
    EXPECT_FALSE(s["stacks"][3]["moveFinish"]);
    EXPECT_TRUE(s["buttons"]["btnReset"]["pressable"]);
}

TEST(KnownFaultsTest, ABirdPickedUpFromAWobblingBranchLandsUpright) {
    Replay r(1, 2);
    r.Run({"frames 600", "tap 1", "tap 2", "frames 78", "tap 2", "tap 3", "frames 600"});
    const json bird = r("query Canvas/Board/BoxRight/Stack_3/Slot_0/Bird");
    const json perch = r("query Canvas/Board/BoxRight/Stack_3/Slot_0");
    EXPECT_EQ(bird["worldRotation"], 0.0);
    EXPECT_NEAR(bird["screen"][0].get<double>(), perch["screen"][0].get<double>(), 0.01);
}

TEST(KnownFaultsTest, ABranchCompletedTwiceFarApartStaysLockedAndTheBoardIsWon) {
    Replay r(1, 2);
    const json s =
        r.Run({"frames 600", "tap 0",         "tap 2",      "frames 52", "tap 1", "tap 2",
               "frames 61",  "tap 1",         "tap 3",      "frames 42", "tap 1", "tap 2",
               "frames 159", "tap 0",         "tap 2",      "frames 55", "tap 3", "tap 2",
               "frames 77",  "press btnUndo", "frames 600", "state"});
    for (const json& b : s["stacks"]) EXPECT_TRUE(b["birds"].empty()) << b.dump();
    EXPECT_TRUE(s["finish"]);
    // Level 3 without a rating given opens the rating prompt in place of the win panel.
    EXPECT_TRUE(s["panels"]["win"].get<bool>() || s["panels"]["rate"].get<bool>());
}

// The branches of a state that take a tap.
std::vector<int> PressableIn(const json& state) {
    std::vector<int> out;
    for (const json& b : state["stacks"])
        if (b.value("active", false) && b.value("pressable", false)) out.push_back(b["index"]);
    return out;
}

TEST(KnownFaultsTest, ATapWhileTheRestartedFirstLevelWaitsLeavesItsGuideInStep) {
    Replay r(1, 0);
    // The tap on branch 3 comes 30 frames after the restart, in the guide's wait. Of the taps
    // after the wait only the one on branch 0, where the hand points, is taken.
    json s = r.Run({"frames 242", "tap 0", "frames 30", "press btnReset", "frames 30", "tap 3",
                    "frames 200", "tap 3", "frames 45", "tap 1", "frames 45", "tap 3", "frames 45",
                    "tap 0", "frames 45", "tap 1", "frames 45", "frames 600", "state"});
    EXPECT_EQ(s["tutorial"]["step"], 2);
    EXPECT_EQ(s["tutorial"]["hand"]["stack"], 3);
    EXPECT_EQ(PressableIn(s), std::vector<int>{3});
    // Following the hand from here wins the level.
    for (int taps = 0; taps < 10 && s["tutorial"]["hand"]["stack"].is_number(); ++taps)
        s = r.Run({"tap " + std::to_string(s["tutorial"]["hand"]["stack"].get<int>()), "frames 45",
                   "state"});
    s = r.Run({"frames 600", "state"});
    EXPECT_EQ(s["tutorial"]["step"], 7);
    EXPECT_TRUE(s["finish"]);
}

TEST(KnownFaultsTest, ASkipWhileABirdFliesLeavesTheNextBoardAlone) {
    Replay r(1, 7);
    r.Run({"frames 400", "tap 3", "tap 4", "press btnSkip"});
    const game::GameManager* gm = r.host.engine().FindObjectOfType<game::GameManager>();
    ASSERT_EQ(gm->indexLevel(), 8);
    const engine::Transform* branch = gm->LstStack()[4]->transform();
    for (int f = 0; f < 150; ++f) {
        r("frames 1");
        ASSERT_NEAR(branch->localEulerAngles().z, 0, 1e-4) << "frame " << f;
    }
}

}  // namespace
