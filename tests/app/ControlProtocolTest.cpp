// The control protocol end to end: the headless game as a separate process,
// spoken to line by line, as a QA tool would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/harness/GameHost.h"
#include "app/harness/control/ControlSession.h"
#include "tests/helpers/ChildProcess.h"

using nlohmann::json;
using perch_test::ChildProcess;

namespace {

std::filesystem::path FreshFolder(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(PERCH_TEST_TMP) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class Game {
public:
    explicit Game(std::vector<std::string> args)
        : process_([&] {
              args.insert(args.begin(), {PERCH_APP, "--headless", "--control"});
              return args;
          }()) {}

    json Call(json request) {
        request["id"] = ++id_;
        EXPECT_TRUE(process_.WriteLine(request.dump()));
        std::string line;
        EXPECT_TRUE(process_.ReadLine(line)) << "no reply to " << request.dump();
        json reply = json::parse(line, nullptr, false);
        EXPECT_FALSE(reply.is_discarded()) << line;
        EXPECT_EQ(reply["id"], id_);
        return reply;
    }
    json Ok(json request) {
        json reply = Call(request);
        EXPECT_TRUE(reply.value("ok", false)) << request.dump() << " -> " << reply.dump();
        return reply["result"];
    }
    std::string RawLine(const std::string& line) {
        process_.WriteLine(line);
        std::string reply;
        process_.ReadLine(reply);
        return reply;
    }
    int Finish() {
        process_.CloseInput();
        return process_.Wait();
    }

private:
    ChildProcess process_;
    int id_ = 0;
};

int BirdsOn(const json& state, int stack) {
    return static_cast<int>(state["stacks"][size_t(stack)]["birds"].size());
}

bool Contains(const json& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(ControlProtocol, PlaysLevelOneToItsWinAndKeepsTheProgress) {
    const auto dir = FreshFolder("control-e2e");
    int coins = 0;
    {
        Game game({"--data-dir", dir.string(), "--seed", "7"});
        game.Ok({{"cmd", "step"}, {"seconds", 5}});
        json s = game.Ok({{"cmd", "state"}});
        ASSERT_EQ(s["level"], 0);
        EXPECT_EQ(s["mode"], "Classic");
        EXPECT_FALSE(s["inputBlocked"].get<bool>());
        EXPECT_EQ(s["numUndo"], 5);
        EXPECT_EQ(BirdsOn(s, 0), 4);
        EXPECT_EQ(BirdsOn(s, 3), 0);
        EXPECT_EQ(s["texts"]["level"], "LEVEL 1");
        json prefs = game.Ok({{"cmd", "prefs"}});
        EXPECT_EQ(prefs["level"], 0);
        EXPECT_EQ(prefs["coin"], 0);
        // Nothing but the services' start: the remote values fetched and
        // activated in the first frame, the ad SDK started and its first video
        // loaded, the switches copied once loaded.
        std::vector<std::string> startLines;
        const json startLog = game.Ok({{"cmd", "log"}, {"since", 0}});
        for (const json& l : startLog["lines"]) startLines.push_back(l["text"]);
        EXPECT_EQ(
            startLines,
            (std::vector<std::string>{
                "Remote config ready!", "Fetching data...", "Fetch completed successfully!",
                "Remote data loaded and ready (last fetch time 2026-01-01 00:00:00).",
                "Ad SDK initialized", "Rewarded ad loaded", "ads_skip: False", "_adsHint: False"}));
        EXPECT_TRUE(Contains(game.Ok({{"cmd", "events"}}), "start_level1"));

        // The tutorial's moves finish the first level. Each moves the top run
        // of its branch; a branch made full of one kind flies off. Nothing is
        // paid before the win.
        struct Move {
            int from, to;
            int birds[4];  // on branches 0 to 3 once the birds have landed
        };
        const Move moves[] = {{0, 3, {2, 4, 0, 2}}, {1, 3, {2, 2, 0, 0}}, {0, 1, {0, 0, 0, 0}}};
        for (const Move& m : moves) {
            game.Ok({{"cmd", "tap_stack"}, {"index", m.from}});
            s = game.Ok({{"cmd", "state"}});
            EXPECT_TRUE(s["selection"]["choosed"].get<bool>());
            EXPECT_EQ(s["selection"]["stack"], m.from);
            game.Ok({{"cmd", "tap_stack"}, {"index", m.to}});
            game.Ok({{"cmd", "step"}, {"seconds", 4}});
            s = game.Ok({{"cmd", "state"}});
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(BirdsOn(s, i), m.birds[i]) << m.from << "->" << m.to << " branch " << i;
            if (!s["finish"].get<bool>()) {
                EXPECT_EQ(s["coins"], 0);
            }
        }
        s = game.Ok({{"cmd", "state"}});
        EXPECT_TRUE(s["finish"].get<bool>());
        EXPECT_EQ(s["countMove"], 3);
        EXPECT_TRUE(s["panels"]["win"].get<bool>());
        EXPECT_TRUE(Contains(game.Ok({{"cmd", "events"}}), "win_level1"));

        // The win pays at once: the state, the store and the log agree.
        coins = s["coins"];
        EXPECT_GT(coins, 0);
        prefs = game.Ok({{"cmd", "prefs"}});
        EXPECT_EQ(prefs["coin"], coins);
        EXPECT_EQ(prefs["level"], 0);  // the level moves on with the continue button
        const json log = game.Ok({{"cmd", "log"}, {"since", 0}});
        ASSERT_FALSE(log["lines"].empty());
        EXPECT_EQ(log["lines"].back()["text"], "add coin : " + std::to_string(coins)) << log.dump();
        const int next = log["next"];
        EXPECT_EQ(next, int(log["lines"].size()));
        // `since` reads only what came after.
        const json tail = game.Ok({{"cmd", "log"}, {"since", next - 1}});
        ASSERT_EQ(tail["lines"].size(), 1u);
        EXPECT_EQ(tail["lines"][0]["index"], next - 1);

        // The double-reward button plays a video; finished with its reward and closed, it
        // pays the offer on top of the win.
        json ads = game.Ok({{"cmd", "ads"}});
        ASSERT_TRUE(ads["ready"].get<bool>()) << ads.dump();
        game.Ok({{"cmd", "press"}, {"button", "btnX2Reward"}});
        game.Ok({{"cmd", "frames"}, {"n", 1}});
        ads = game.Ok({{"cmd", "ads"}});
        EXPECT_EQ(ads["video"], "playing");
        EXPECT_TRUE(game.Ok({{"cmd", "query"}, {"path", "AdVideo/Countdown"}})["active"]);
        EXPECT_EQ(game.Call({{"cmd", "ads"}, {"close", "yes"}})["error"]["type"], "bad_argument");
        ads = game.Ok({{"cmd", "ads"}, {"finish", true}});
        EXPECT_EQ(ads["video"], "ended");
        EXPECT_TRUE(ads["rewarded"].get<bool>());
        game.Ok({{"cmd", "frames"}, {"n", 1}});
        EXPECT_GT(game.Ok({{"cmd", "state"}})["coins"], coins);
        EXPECT_EQ(game.Call({{"cmd", "ads"}, {"finish", true}})["error"]["type"], "unavailable");
        ads = game.Ok({{"cmd", "ads"}, {"close", true}});
        EXPECT_EQ(ads["video"], "none");
        EXPECT_EQ(ads["earlyCloses"], 0);
        coins = game.Ok({{"cmd", "state"}})["coins"];

        // The win panel offers to go on; the next level is stored.
        game.Ok({{"cmd", "step"}, {"seconds", 5}});
        game.Ok({{"cmd", "press"}, {"button", "btnContinue"}});
        game.Ok({{"cmd", "step"}, {"seconds", 2}});
        s = game.Ok({{"cmd", "state"}});
        EXPECT_EQ(s["level"], 1);
        EXPECT_EQ(s["coins"], coins);
        EXPECT_EQ(game.Ok({{"cmd", "prefs"}})["level"], 1);
        EXPECT_TRUE(Contains(game.Ok({{"cmd", "events"}}), "start_level2"));
        EXPECT_FALSE(game.Ok({{"cmd", "sounds"}}).empty());
        EXPECT_EQ(game.Finish(), 0);
    }
    // A new process on the same data folder starts where the player left off.
    Game again({"--data-dir", dir.string()});
    const json prefs = again.Ok({{"cmd", "prefs"}});
    EXPECT_EQ(prefs["level"], 1);
    EXPECT_EQ(prefs["coin"], coins);
    // It plays level 2 with the balance kept.
    again.Ok({{"cmd", "step"}, {"seconds", 5}});
    const json s = again.Ok({{"cmd", "state"}});
    EXPECT_EQ(s["level"], 1);
    EXPECT_EQ(s["texts"]["level"], "LEVEL 2");
    EXPECT_EQ(s["coins"], coins);
    EXPECT_GT(BirdsOn(s, 0), 0);
    EXPECT_EQ(again.Finish(), 0);
}

TEST(ControlProtocol, BadRequestsGetErrorRepliesAndTheGameGoesOn) {
    Game game({});
    struct Case {
        std::string line;
        std::string type;
    };
    const std::vector<Case> cases = {
        {"this is not json", "parse_error"},
        {"[1,2,3]", "parse_error"},
        {R"({"id":1})", "bad_argument"},
        {R"({"id":1,"cmd":42})", "bad_argument"},
        {R"({"id":1,"cmd":"fly_to_the_moon"})", "unknown_command"},
        {R"({"id":1,"cmd":"frames"})", "bad_argument"},
        {R"({"id":1,"cmd":"frames","n":-1})", "bad_argument"},
        {R"({"id":1,"cmd":"frames","n":1e9})", "bad_argument"},
        {R"({"id":1,"cmd":"frames","n":"ten"})", "bad_argument"},
        {R"({"id":1,"cmd":"step","seconds":"soon"})", "bad_argument"},
        {R"({"id":1,"cmd":"tap"})", "bad_argument"},
        {R"({"id":1,"cmd":"tap","path":"Canvas/Nowhere"})", "not_found"},
        {R"({"id":1,"cmd":"press","button":"btnMoon"})", "not_found"},
        {R"({"id":1,"cmd":"tap_stack","index":99})", "not_found"},
        {R"({"id":1,"cmd":"set_text","path":"Canvas","text":"1"})", "bad_argument"},
        {R"({"id":1,"cmd":"pref_set","key":"coin"})", "bad_argument"},
        {R"({"id":1,"cmd":"pref_set","key":"coin","int":99999999999})", "bad_argument"},
        {R"({"id":1,"cmd":"network","online":"yes"})", "bad_argument"},
        {R"({"id":1,"cmd":"tap","x":1e300,"y":10})", "bad_argument"},
        {R"({"id":1,"cmd":"pref_set","key":"f","float":1e300})", "bad_argument"},
        {R"({"id":1,"cmd":"screenshot","file":"/tmp/x.png"})", "bad_argument"},
        {R"({"id":1,"cmd":"screenshot","file":"shots/../../x.png"})", "bad_argument"},
        {R"({"id":1,"cmd":"screenshot","file":"x.png"})", "unavailable"},
        // An id nested far deeper than the reply writer could echo.
        {"{\"id\":" + std::string(300000, '[') + std::string(300000, ']') + ",\"cmd\":\"state\"}",
         "parse_error"},
        // A line longer than the session takes, and one that never ends before the next.
        {"{\"id\":1,\"cmd\":\"log\",\"pad\":\"" + std::string(ControlSession::kMaxLine, 'x') +
             "\"}",
         "parse_error"},
    };
    for (const Case& c : cases) {
        const std::string shown = c.line.substr(0, 120);
        const json reply = json::parse(game.RawLine(c.line), nullptr, false);
        ASSERT_FALSE(reply.is_discarded()) << shown;
        EXPECT_FALSE(reply.value("ok", true)) << shown;
        EXPECT_EQ(reply["error"]["type"], c.type) << shown << " -> " << reply.dump();
    }
    EXPECT_EQ(game.Ok({{"cmd", "frames"}, {"n", 2}})["frame"], 2);
    EXPECT_EQ(game.Finish(), 0);
}

// Every button the game holds by name can be pressed through the event
// system, and the state shows each of them.
TEST(ControlProtocol, PressesTheGamesButtonsByTheirFieldNames) {
    Game game({});
    game.Ok({{"cmd", "step"}, {"seconds", 5}});
    const json names = game.Ok({{"cmd", "buttons"}});
    const json state = game.Ok({{"cmd", "state"}});
    for (const char* want : {"btnUndo", "btnAddStack", "btnReset", "btnRemoveFog", "btnX2Reward",
                             "btnContinue", "btnSkip", "btnShop", "btnSettings", "btnCloseRate"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
    }
    for (const json& n : names) EXPECT_TRUE(state["buttons"].contains(n)) << n;

    EXPECT_FALSE(state["panels"]["settings"].get<bool>());
    EXPECT_EQ(game.Ok({{"cmd", "press"}, {"button", "btnSettings"}})["hit"],
              "Canvas/MainPanel/TopBar/BtnSettings");
    EXPECT_TRUE(game.Ok({{"cmd", "state"}})["panels"]["settings"].get<bool>());
    // The panel now covers the board: a tap on a branch lands on the panel.
    EXPECT_NE(game.Ok({{"cmd", "tap_stack"}, {"index", 0}})["hit"], "Canvas/Board/BoxLeft/Stack_0");
    game.Ok({{"cmd", "press"}, {"button", "btnCloseSetting"}});
    EXPECT_FALSE(game.Ok({{"cmd", "state"}})["panels"]["settings"].get<bool>());
    EXPECT_EQ(game.Finish(), 0);
}

// The settings' switches, the shop's tabs, cells and popup as a tester reads
// and presses them.
TEST(ControlProtocol, ShowsTheSwitchesAndTheShopAndPressesTheirButtons) {
    Game game({});
    game.Ok({{"cmd", "step"}, {"seconds", 5}});
    const json names = game.Ok({{"cmd", "buttons"}});
    for (const char* want :
         {"btnMusic", "btnSound", "btnVibrate", "btnInfo", "btnStar1", "btnStar5", "btnRate",
          "btnNo", "btnCloseShop", "btnTabBG", "btnTabStack", "btnConfirm", "btnClosePopup",
          "BackGround_001", "Stack_006"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
    json s = game.Ok({{"cmd", "state"}});
    EXPECT_TRUE(s["switches"]["music"].get<bool>());
    EXPECT_TRUE(s["switches"]["sound"].get<bool>());
    EXPECT_TRUE(s["switches"]["vibrate"].get<bool>());
    EXPECT_EQ(s["rating"]["stars"], 0);
    game.Ok({{"cmd", "press"}, {"button", "btnSettings"}});
    game.Ok({{"cmd", "press"}, {"button", "btnMusic"}});
    game.Ok({{"cmd", "press"}, {"button", "btnVibrate"}});
    s = game.Ok({{"cmd", "state"}});
    EXPECT_FALSE(s["switches"]["music"].get<bool>());
    EXPECT_FALSE(s["switches"]["vibrate"].get<bool>());
    EXPECT_EQ(game.Ok({{"cmd", "prefs"}})["music"], 0);
    game.Ok({{"cmd", "press"}, {"button", "btnCloseSetting"}});

    game.Ok({{"cmd", "pref_set"}, {"key", "coin"}, {"int", 200}});
    game.Ok({{"cmd", "press"}, {"button", "btnShop"}});
    game.Ok({{"cmd", "frames"}, {"n", 1}});
    s = game.Ok({{"cmd", "state"}});
    EXPECT_TRUE(s["panels"]["shop"].get<bool>());
    EXPECT_EQ(s["shop"]["tab"], "backgrounds");
    EXPECT_EQ(s["shop"]["background"], 5);
    EXPECT_EQ(s["shop"]["branchStyle"], 0);
    ASSERT_EQ(s["shop"]["cells"].size(), 12u);
    for (const json& cell : s["shop"]["cells"]) {
        const bool owned = cell["name"] == "BackGround_006" || cell["name"] == "Stack_001";
        EXPECT_EQ(cell["state"], owned ? "selected" : "locked") << cell.dump();
        EXPECT_EQ(cell["label"], owned ? json("Selected") : json(cell["price"].dump()))
            << cell.dump();
    }
    game.Ok({{"cmd", "press"}, {"button", "btnTabStack"}});
    game.Ok({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(game.Ok({{"cmd", "state"}})["shop"]["tab"], "branches");
    EXPECT_EQ(game.Ok({{"cmd", "press"}, {"button", "Stack_002"}})["hit"],
              "Canvas/ShopPanel/Card/StackScroll/Content/Stack_002");
    s = game.Ok({{"cmd", "state"}});
    EXPECT_TRUE(s["panels"]["popup"].get<bool>());
    EXPECT_EQ(s["shop"]["popup"]["title"], "Buy this?");
    EXPECT_EQ(s["shop"]["popup"]["price"], "200");
    game.Ok({{"cmd", "press"}, {"button", "btnConfirm"}});
    s = game.Ok({{"cmd", "state"}});
    EXPECT_FALSE(s["panels"]["popup"].get<bool>());
    EXPECT_EQ(s["shop"]["popup"], nullptr);
    EXPECT_EQ(s["shop"]["branchStyle"], 1);
    EXPECT_EQ(s["coins"], 0);
    for (const json& cell : s["shop"]["cells"])
        if (cell["name"] == "Stack_002" || cell["name"] == "Stack_001") {
            EXPECT_EQ(cell["state"], cell["name"] == "Stack_002" ? "selected" : "owned");
        }
    game.Ok({{"cmd", "press"}, {"button", "btnCloseShop"}});
    EXPECT_FALSE(game.Ok({{"cmd", "state"}})["panels"]["shop"].get<bool>());
    EXPECT_EQ(game.Finish(), 0);
}

// The same options and requests give the same replies, run after run: moves
// (one of them looked at in mid-flight), an undo, a tap on nothing, a second
// undo, and every record the game keeps.
// The second level's guidance as a tester follows it: the step, where the hand points, and the
// overlay that leaves the extra-branch button the one thing to press.
TEST(ControlProtocol, ShowsTheTutorialStepAndPressesTheButtonItPointsAt) {
    Game game({"--data-dir", FreshFolder("control-tutorial").string(), "--level", "1"});
    game.Ok({{"cmd", "step"}, {"seconds", 5}});
    json s = game.Ok({{"cmd", "state"}});
    EXPECT_EQ(s["tutorial"]["step"], 1);
    EXPECT_EQ(s["tutorial"]["hand"]["stack"], 1);
    EXPECT_TRUE(s["tutorial"]["hand"]["shown"].get<bool>());
    EXPECT_FALSE(s["tutorial"]["overlay"].get<bool>());
    EXPECT_EQ(s["texts"]["tutorial"], "Tap and Move the birds");
    game.Ok({{"cmd", "tap_stack"}, {"index", 1}});
    game.Ok({{"cmd", "tap_stack"}, {"index", 2}});
    game.Ok({{"cmd", "step"}, {"seconds", 2}});
    s = game.Ok({{"cmd", "state"}});
    EXPECT_EQ(s["tutorial"]["step"], 3);
    EXPECT_EQ(s["tutorial"]["hand"]["button"], "btnAddStack");
    EXPECT_TRUE(s["tutorial"]["overlay"].get<bool>());
    EXPECT_EQ(s["texts"]["tutorial"], "Stuck? Time to add more branch");
    for (const json& st : s["stacks"])
        EXPECT_FALSE(st["active"].get<bool>() && st["pressable"].get<bool>());
    EXPECT_TRUE(s["buttons"]["btnAddStack"]["pressable"].get<bool>());
    // The overlay takes a tap on a branch; the button above it takes the press.
    EXPECT_EQ(game.Ok({{"cmd", "tap_stack"}, {"index", 0}})["hit"],
              "Canvas/MainPanel/BottomBar/OverlayTut");
    EXPECT_EQ(game.Ok({{"cmd", "press"}, {"button", "btnAddStack"}})["hit"],
              "Canvas/MainPanel/BottomBar/BtnAddStack");
    s = game.Ok({{"cmd", "state"}});
    EXPECT_EQ(s["tutorial"]["step"], 4);
    EXPECT_FALSE(s["tutorial"]["hand"]["shown"].get<bool>());
    EXPECT_EQ(s["tutorial"]["hand"]["button"], nullptr);
    EXPECT_FALSE(s["tutorial"]["overlay"].get<bool>());
    EXPECT_EQ(s["texts"]["tutorial"], "Now finish the game");
    int pressable = 0;
    for (const json& st : s["stacks"])
        pressable += st["active"].get<bool>() && st["pressable"].get<bool>();
    EXPECT_EQ(pressable, 4);
    EXPECT_EQ(game.Finish(), 0);
}

TEST(ControlProtocol, TwoRunsOfOneScriptReplyIdentically) {
    const std::vector<json> script = {
        {{"cmd", "frames"}, {"n", 300}},
        {{"cmd", "hash"}},
        {{"cmd", "tap_stack"}, {"index", 0}},
        {{"cmd", "tap_stack"}, {"index", 4}},
        {{"cmd", "frames"}, {"n", 60}},
        {{"cmd", "tap_stack"}, {"index", 2}},
        {{"cmd", "tap_stack"}, {"index", 5}},
        {{"cmd", "step"}, {"seconds", 1}},
        {{"cmd", "tap_stack"}, {"index", 3}},
        {{"cmd", "tap_stack"}, {"index", 5}},
        {{"cmd", "frames"}, {"n", 17}},
        {{"cmd", "hash"}},  // 11: birds in the air
        {{"cmd", "frames"}, {"n", 60}},
        {{"cmd", "state"}},  // 13
        {{"cmd", "press"}, {"button", "btnUndo"}},
        {{"cmd", "frames"}, {"n", 60}},
        {{"cmd", "state"}},  // 16
        {{"cmd", "hash"}},
        {{"cmd", "tap"}, {"x", 540}, {"y", 1500}},
        {{"cmd", "press"}, {"button", "btnUndo"}},
        {{"cmd", "frames"}, {"n", 90}},
        {{"cmd", "events"}},
        {{"cmd", "sounds"}},
        {{"cmd", "log"}, {"since", 0}},
        {{"cmd", "prefs"}},  // 24
        {{"cmd", "hash"}},
    };
    auto run = [&] {
        Game game({"--seed", "42", "--level", "7"});
        std::vector<std::string> replies;  // as the game printed them
        for (size_t i = 0; i < script.size(); ++i) {
            json request = script[i];
            request["id"] = i;
            replies.push_back(game.RawLine(request.dump()));
            EXPECT_TRUE(json::parse(replies.back(), nullptr, false).value("ok", false))
                << request.dump() << " -> " << replies.back();
        }
        EXPECT_EQ(game.Finish(), 0);
        return replies;
    };
    const std::vector<std::string> first = run();
    const std::vector<std::string> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "request " << i;

    // The script plays: three moves, then each undo takes one back and costs one.
    auto result = [&](size_t i) { return json::parse(first[i])["result"]; };
    EXPECT_EQ(result(13)["history"], 3);
    EXPECT_EQ(result(16)["history"], 2);
    EXPECT_EQ(result(16)["numUndo"], 4);
    EXPECT_EQ(result(24)["numUndo"], 3);
    EXPECT_FALSE(result(22).empty());  // sounds
    // The hash follows the game: it changes as the level plays and with each undo.
    EXPECT_NE(result(1)["hash"], result(11)["hash"]);
    EXPECT_NE(result(11)["hash"], result(17)["hash"]);
    EXPECT_NE(result(17)["hash"], result(25)["hash"]);
}

}  // namespace
