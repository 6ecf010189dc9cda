// How the game ends: a stop signal writes the player's data out and exits
// cleanly, and a store that could not be written shows in the exit status
// and the log.
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/harness/GameHost.h"
#include "engine/platform/posix/JsonFilePreferenceStore.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/helpers/ChildProcess.h"

namespace {

class StopSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalTest, WritesTheLatestChangeAndExitsWithZero) {
    perch_test::TempFolder folder;
    perch_test::ChildProcess game(
        {PERCH_APP, "--headless", "--control", "--data-dir", folder.path().string()});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WriteLine(R"({"id":1,"cmd":"pref_set","key":"coin","int":4321})"));
    std::string reply;
    ASSERT_TRUE(game.ReadLine(reply));
    ASSERT_NE(reply.find("4321"), std::string::npos) << reply;
    // At once: well inside the store's write delay.
    game.Signal(GetParam());
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "the game died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    engine::JsonFilePreferenceStore store(engine::JsonFileStoreOptions{.folder = folder.path()});
    EXPECT_EQ(store.GetInt("coin"), 4321);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST(UnsavedStoreTest, TheExitStatusSaysTheLastSaveCouldNotBeWritten) {
    perch_test::TempFolder folder;
    std::ofstream(folder / "plain-file") << "x";
    perch_test::ChildProcess game({PERCH_APP, "--headless", "--frames", "5", "--data-dir",
                                   (folder / "plain-file" / "perch").string()});
    ASSERT_TRUE(game.started());
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitNotSaved);
}

TEST(UnsavedStoreTest, TheLogSaysTheLastSaveCouldNotBeWritten) {
    perch_test::TempFolder folder;
    std::ofstream(folder / "plain-file") << "x";
    AppOptions options;
    options.headless = true;
    options.dataDir = (folder / "plain-file" / "perch").string();
    GameHost host(options);
    host.StepFrames(3);
    EXPECT_FALSE(host.FlushStore());
    EXPECT_TRUE(host.services().log.Contains("the last save could not be written"));
}

}  // namespace
