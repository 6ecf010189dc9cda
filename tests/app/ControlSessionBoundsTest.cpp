// A long control session: what it records for the driver stays bounded, and
// a reply that cannot be written ends the session with an error.
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/HostSetup.h"
#include "app/harness/GameHost.h"
#include "app/harness/control/ControlSession.h"
#include "engine/core/Engine.h"
#include "game/services/AnalyticsController.h"
#include "game/services/SoundController.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/helpers/ChildProcess.h"

namespace {

TEST(ControlSessionBoundsTest, RecordsNobodyReadsStayBoundedAndTheNewestAreKept) {
    AppOptions options;
    options.headless = true;
    GameHost host(HostSetupOf(options));
    ControlSession session(host);
    session.HandleLine(R"({"id":1,"cmd":"frames","n":5})");
    auto* analytics = host.engine().FindObjectOfType<game::AnalyticsController>();
    auto* sound = host.engine().FindObjectOfType<game::SoundController>();
    ASSERT_TRUE(analytics && sound);
    const std::size_t many = ControlSession::kMaxRecords * 3;
    for (std::size_t i = 0; i < many; ++i) {
        const std::string n = std::to_string(i);
        analytics->LogEvent("event" + n);
        sound->PlaySound("sound" + n);
        host.services().log.Info("line " + n);
        // A request now and then, as a driver's taps come.
        if (i % 1000 == 0) session.HandleLine(R"({"id":2,"cmd":"state"})");
    }
    session.HandleLine(R"({"id":3,"cmd":"state"})");
    EXPECT_LE(host.Events().size(), ControlSession::kMaxRecords);
    EXPECT_LE(host.Sounds().size(), ControlSession::kMaxRecords);
    const auto lines = host.services().log.Lines();
    EXPECT_LE(lines.size(), ControlSession::kMaxRecords);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "line " + std::to_string(many - 1));
    // The log keeps counting, so "since" still means the same line.
    const auto reply =
        nlohmann::json::parse(session.HandleLine(R"({"id":4,"cmd":"log","since":0})"));
    EXPECT_GE(reply["result"]["next"].get<std::size_t>(), many);
    EXPECT_LE(reply["result"]["lines"].size(), ControlSession::kMaxRecords);
}

TEST(ControlSessionBoundsTest, AReplyThatCannotBeWrittenEndsTheSessionWithAnError) {
    perch_test::TempFolder folder;
    perch_test::ChildProcess game(
        {PERCH_APP, "--headless", "--control", "--data-dir", folder.path().string()});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WriteLine(R"({"id":1,"cmd":"state"})"));
    std::string reply;
    ASSERT_TRUE(game.ReadLine(reply));
    game.CloseOutput();
    // The input stays open: the game must notice by itself.
    ASSERT_TRUE(game.WriteLine(R"({"id":2,"cmd":"pref_set","key":"coin","int":77})"));
    const int status = game.Wait(20000);
    ASSERT_NE(status, -1) << "the game went on with nobody to hear it";
    ASSERT_TRUE(WIFEXITED(status)) << "the game died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kExitReplyFailed);
}

}  // namespace
