// The analytics controller over our services: the start-up check, defaults
// and fetch with their log lines, the remote switches copied into the game,
// and the event names.
#include "game/services/AnalyticsController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"

namespace {

using engine::sdk::DependencyStatus;
using engine::sdk::RemoteFetch;
using perch_test::AtLevel;
using perch_test::GameFixture;
using perch_test::GameFixtureOptions;

// The lines the analytics controller writes (the ad service writes its own meanwhile).
std::vector<std::string> Texts(GameFixture& game) {
    // Lines come back in log order, so a test that compares the whole vector checks the sequence
    // as well as the texts. A line with a prefix outside this list is dropped unseen, so a new
    // kind of line needs its prefix added here before a test can expect it.
    std::vector<std::string> out;
    for (const engine::LogLine& l : game.log().Lines()) {
        const std::string& t = l.text;
        if (t.starts_with("Remote ") || t.starts_with("Fetch") || t.starts_with("Latest Fetch") ||
            t.starts_with("ads_skip: ") || t.starts_with("_adsHint: ") ||
            t.starts_with("Could not resolve"))
            out.push_back(t);
    }
    return out;
}

// Steps until the switches have been copied once more (the first online frame after loading).
void StepUntilShown(GameFixture& game) {
    // Either value may be copied, so both spellings are added up. Comparing with the count from
    // before the call lets a test use this helper again after an earlier copy.
    const std::size_t before =
        game.log().Count("_adsHint: True") + game.log().Count("_adsHint: False");
    // A failed ASSERT in a helper returns from the helper only; the calling test still runs its
    // remaining checks.
    ASSERT_GT(game.StepUntil([&] {
        return game.log().Count("_adsHint: True") + game.log().Count("_adsHint: False") > before;
    }),
              0);
}

TEST(AnalyticsControllerTest, StartUpFetchesActivatesAndCopiesTheRemoteSwitches) {
    GameFixture game;
    // The values are set before Load because the fetch under test runs as part of start-up.
    game.services().remote.Set("ads_skip", true);
    game.services().remote.Set("ads_hint", true);
    game.Load();
    StepUntilShown(game);
    // The full comparison also fixes the order: the fetched data is ready before the two switches
    // are copied, which is why both read True here.
    EXPECT_EQ(Texts(game),
              (std::vector<std::string>{
                  "Remote config ready!", "Fetching data...", "Fetch completed successfully!",
                  "Remote data loaded and ready (last fetch time 2026-01-01 00:00:00).",
                  "ads_skip: True", "_adsHint: True"}));
    EXPECT_TRUE(game.gm()._adsSkip);
    EXPECT_TRUE(game.gm()._adsHint);
    // The local defaults were handed over; the two switches have none.
    const engine::sdk::ConfigValues defaults = game.services().app.remoteConfig().defaults();
    EXPECT_EQ(defaults.at("config_test_string"), "default local string");
    EXPECT_EQ(defaults.at("config_test_int"), 1);
    EXPECT_EQ(defaults.at("config_test_float"), 1.0);
    EXPECT_EQ(defaults.at("config_test_bool"), false);
    // With the four keys above present, a size of 4 leaves no room for a fifth, so neither
    // ads_skip nor ads_hint can have a default.
    EXPECT_EQ(defaults.size(), 4u);
    EXPECT_EQ(game.services().remote.fetches(), 1);
}

TEST(AnalyticsControllerTest, AFirstLaunchBeforeTheFetchCompletesCopiesTheServicesAnswers) {
    GameFixtureOptions options;
    // Both scene values start as true so that the false found later proves a copy took place;
    // starting from false, the checks would pass even if nothing had been written.
    options.scene.adsSkip = true;  // what the scene says until the service answers
    options.scene.adsHint = true;
    GameFixture game(options);
    game.services().remote.Set("ads_skip", true);
    game.services().remote.Set("ads_hint", true);
    // The hold has to be in place before Load, or the start-up fetch could complete ahead of the
    // first copy.
    game.services().remote.Hold(true);
    game.Load();
    StepUntilShown(game);
    // No value fetched yet and no local default: the service answers false.
    EXPECT_FALSE(game.gm()._adsSkip);
    EXPECT_FALSE(game.gm()._adsHint);
    EXPECT_EQ(game.log().Count("Fetch completed successfully!"), 0u);

    game.services().remote.Hold(false);
    // The released fetch must run to its end before the log is counted and before the next online
    // period copies its values.
    game.services().app.WaitIdle();
    EXPECT_EQ(game.log().Count("Fetch completed successfully!"), 1u);
    // The next online period copies the activated values.
    game.services().network.reachable(false);
    // The frame between the two calls lets the game run once while offline. Switching off and on
    // again with no frame between would leave it no drop to notice, and so no new online period.
    game.Frames(1);
    game.services().network.reachable(true);
    StepUntilShown(game);
    EXPECT_TRUE(game.gm()._adsSkip);
    EXPECT_TRUE(game.gm()._adsHint);
}

// One way a fetch can fail and the log lines it must leave. The name becomes the suffix of the
// generated test, so it must be unique and hold only letters, digits and underscores.
struct FetchFailureCase {
    const char* name;
    RemoteFetch failure;
    std::vector<std::string> lines;  // after "Fetching data..."
};

class FetchFailureTest : public ::testing::TestWithParam<FetchFailureCase> {};

TEST_P(FetchFailureTest, IsOnlyLoggedAndTheSwitchesKeepWhatTheServiceSays) {
    GameFixture game;
    // The service holds true for the hint, so the False expected below can only mean that the
    // failed fetch brought nothing over.
    game.services().remote.Set("ads_hint", true);
    game.services().remote.FailNext(GetParam().failure);
    game.Load();
    StepUntilShown(game);
    // The expected log is built in three parts: the two opening lines, the lines of this case,
    // then the two switches. Both cases add two lines, which makes six, and nothing else may stand
    // between them.
    std::vector<std::string> expected = {"Remote config ready!", "Fetching data..."};
    expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
    expected.insert(expected.end(), {"ads_skip: False", "_adsHint: False"});
    EXPECT_EQ(Texts(game), expected);
    EXPECT_FALSE(game.gm()._adsHint);
}

// Both failures share their first line and differ in the second. The throttled case turns a
// duration into a clock time: 90 seconds from the test clock's midnight start is logged as
// 00:01:30.
INSTANTIATE_TEST_SUITE_P(
    Failures, FetchFailureTest,
    ::testing::Values(
        FetchFailureCase{"Error",
                         {.outcome = RemoteFetch::Outcome::Error, .why = "no connection"},
                         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        FetchFailureCase{
            "Throttled",
            {.outcome = RemoteFetch::Outcome::Throttled, .throttleSeconds = 90},
            {"Fetch encountered an error.", "Fetch throttled until 2026-01-01 00:01:30"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyticsControllerTest, UnavailableServicesGetNoDefaultsAndNoFetch) {
    GameFixture game;
    game.services().remote.Set("ads_skip", true);
    // The status is set before Load since the dependency check belongs to start-up; set later, it
    // would find the fetch already made.
    game.services().app.dependencyStatus(DependencyStatus::UnavailableMissing);
    game.Load();
    StepUntilShown(game);
    const std::vector<engine::LogLine> lines = game.log().Lines();
    // Stops the test here on an empty log, since lines[0] is read next. That check looks at the
    // unfiltered log, so the error must be the very first line of the run.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(Texts(game), (std::vector<std::string>{
                               "Could not resolve all service dependencies: UnavailableMissing",
                               // ShowData still asks the service.
                               "ads_skip: False", "_adsHint: False"}));
    EXPECT_EQ(game.services().remote.fetches(), 0);
    EXPECT_TRUE(game.services().app.remoteConfig().defaults().empty());
}

TEST(AnalyticsControllerTest, FetchRemoteConfigFetchesAgainAndTheNextOnlinePeriodCopiesIt) {
    GameFixture game;
    // Start already includes the start-up fetch, which is why the count below is 2 after a single
    // explicit call.
    game.Start();
    EXPECT_FALSE(game.gm()._adsSkip);
    // The value is sent as the text "true", not as a bool, so this test also covers the reading of
    // a switch from a string.
    game.services().remote.Set("ads_skip", "true");
    game::AnalyticsController::Instance()->FetchRemoteConfig();
    game.services().app.WaitIdle();
    EXPECT_EQ(game.services().remote.fetches(), 2);
    EXPECT_FALSE(game.gm()._adsSkip);  // copied only when the ad service starts its work
    game.services().network.reachable(false);
    game.Frames(1);
    game.services().network.reachable(true);
    StepUntilShown(game);
    EXPECT_TRUE(game.gm()._adsSkip);
}

// Every event of the analytics table, sent on level 12 (index 11).
struct EventCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything. Each takes
    // its controller as auto& and is converted to this signature.
    void (*send)(game::AnalyticsController&);
    const char* event;
};

class EventNameTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventNameTest, CarriesTheLevelAsTheTableSays) {
    GameFixture game(AtLevel(11));
    game.Start();
    // Starting the game may send events of its own, so the test counts from here and expects
    // exactly one more.
    const std::size_t before = game.Events().size();
    GetParam().send(*game::AnalyticsController::Instance());
    const std::vector<std::string>& events = game.Events();
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back(), GetParam().event);
}

// The level is not written the same way throughout. With index 11, the start, win, fail, skip,
// hint, reset and reward-click events carry 12, the index plus one, while next_level and the two
// reward results carry 11 itself. The reset and reward-click names also run straight into their
// suffix with no separator. These strings are compared exactly, so tidying one in the controller
// breaks its row.
INSTANTIATE_TEST_SUITE_P(
    Table, EventNameTest,
    ::testing::Values(
        EventCase{"StartLevel", [](auto& a) { a.LogStartLevel(); }, "start_level12"},
        EventCase{"Win", [](auto& a) { a.LogEndLevel(true); }, "win_level12"},
        EventCase{"Fail", [](auto& a) { a.LogEndLevel(false); }, "fail_level12"},
        EventCase{"NextLevel", [](auto& a) { a.LogNextLevel(); }, "next_level11"},
        EventCase{"Skip", [](auto& a) { a.LogClickSkip(); }, "skip_level12"},
        EventCase{"Hint", [](auto& a) { a.LogClickHint(); }, "hint_level12"},
        EventCase{"Reset", [](auto& a) { a.LogClickReset(); }, "reset_level12on_click_reset"},
        EventCase{"RewardComplete", [](auto& a) { a.LogReward(true); }, "reward_complete_level_11"},
        EventCase{"RewardFail", [](auto& a) { a.LogReward(false); }, "reward_fail_level_11"},
        EventCase{"ClickReward", [](auto& a) { a.LogClickReward(); },
                  "reward_click_level_12on_click_reward"},
        EventCase{"Event", [](auto& a) { a.LogEvent("shop_open"); }, "shop_open"},
        EventCase{"RevenueMap",
                  [](auto& a) {
                      // The argument type is spelled out to choose the map overload, which puts
                      // the whole map into the event name as JSON. A std::map is ordered by key,
                      // so network comes before value whatever the order here.
                      a.LogRevenue(std::map<std::string, engine::sdk::AnalyticsParameter::Value>{
                          {"network", std::string("sim")}, {"value", 0.5}});
                  },
                  "impression_revenue_{\"network\":\"sim\",\"value\":0.5}"},
        EventCase{"RevenueParameters",
                  [](auto& a) {
                      // The vector overload keeps a fixed event name; its values travel as
                      // parameters instead.
                      a.LogRevenue(std::vector<engine::sdk::AnalyticsParameter>{{"value", 0.5}});
                  },
                  "ad_revenue"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyticsControllerTest, RevenueIsAlsoWrittenToTheLog) {
    GameFixture game;
    game.Start();
    game::AnalyticsController& a = *game::AnalyticsController::Instance();
    // A vector keeps its order, so the log line shows value before currency, and currency is
    // parameter 1 in the check below.
    a.LogRevenue(std::vector<engine::sdk::AnalyticsParameter>{{"value", 0.5},
                                                              {"currency", std::string("USD")}});
    // The integer 2LL must be written as 2, without a decimal part.
    a.LogRevenue(std::map<std::string, engine::sdk::AnalyticsParameter::Value>{{"value", 2LL}});
    EXPECT_EQ(game.log().Count("ad_revenue:[value=0.5, currency=USD]"), 1u);
    EXPECT_EQ(game.log().Count("impression_revenue:{\"value\":2}"), 1u);
    const auto recent = game.services().app.analytics().Recent();
    // Guards the subtraction below: with fewer than two events, the unsigned size minus 2 would
    // wrap round. The newest event is last, so the vector call, made first, sits second from the
    // end.
    ASSERT_GE(recent.size(), 2u);
    const engine::sdk::AnalyticsEvent& revenue = recent[recent.size() - 2];
    EXPECT_EQ(revenue.name, "ad_revenue");
    ASSERT_EQ(revenue.parameters.size(), 2u);
    EXPECT_EQ(revenue.parameters[1].name, "currency");
}

TEST(AnalyticsControllerTest, OneControllerStaysAcrossSceneLoads) {
    GameFixture game;
    game.Start();
    game::AnalyticsController* first = game::AnalyticsController::instance.get();
    // Without this check, two null pointers would compare equal below and the test would pass with
    // no controller at all.
    ASSERT_NE(first, nullptr);
    game.Load();  // the game scene again
    game.Frames(2);
    EXPECT_EQ(game::AnalyticsController::instance.get(), first);
    // The equal pointer alone would not show a second controller brought in by the reloaded scene;
    // the count of one rules that out.
    EXPECT_EQ(game.engine().FindObjectsOfType<game::AnalyticsController>().size(), 1u);
    // The check and the fetch ran once for the run.
    EXPECT_EQ(game.services().remote.fetches(), 1);
}

}  // namespace
